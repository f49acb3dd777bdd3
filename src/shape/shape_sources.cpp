// Source data, decay correction and efficiencies of the shape slots.
#include "shape/shape_sources.h"

#include "analysis/activity_units.h"
#include "core/number_text.h"

#include <cmath>

namespace mca {

namespace {

using namespace shape_field;

constexpr double kMillisecondsPerDay = 86400000.0;
// Date-times are counted in days from 1899-12-30, the count whose halves round to even days.
constexpr double kDayOf1970 = 25569.0;

long long wholeDay(const DateTime& t) {
    // Turns epoch milliseconds into the day count and rounds halves to even, so noon on day 45000
    // (45000.5) gives 45000 and noon on day 45001 (45001.5) gives 45002.
    return roundHalfEven(static_cast<double>(toMillisecondsSinceEpoch(t)) / kMillisecondsPerDay + kDayOf1970);
}

}  // namespace

std::optional<double> dpmPerShapeUnit(std::string_view unit) {
    // The position of the name in kShapeActivityUnits picks the entry of kActivityUnits, so both
    // lists must keep the same order; the match is exact, case included.
    for (std::size_t u = 0; u < kShapeActivityUnits.size(); ++u) {
        if (kShapeActivityUnits[u] == unit) return kActivityUnits[u].dpmPerUnit;
    }
    return std::nullopt;
}

std::optional<double> halfLifeInDays(double value, std::string_view unit) {
    // Unit names match exactly, case included; a year counts 365.25 days, so 2 years give 730.5
    // days.
    if (unit == "seconds") return value / 86400.0;
    if (unit == "minutes") return value / 1440.0;
    if (unit == "hours") return value / 24.0;
    if (unit == "days") return value;
    if (unit == "years") return value * 365.25;
    return std::nullopt;
}

std::string gammaLineText(const GammaLine& line) {
    // A missing energy or yield prints as 0.
    return formatGeneral(line.energyKeV().value_or(0), 4) + " keV @ " + formatGeneral(line.yieldPercent().value_or(0), 4) +
           "%";
}

std::vector<std::string> gammaLineTexts(const NuclideLibrary& library, std::string_view nuclide) {
    std::vector<std::string> texts;
    for (const GammaLine& line : library.enabledGammaLines(nuclide)) texts.push_back(gammaLineText(line));
    return texts;
}

std::string lineEnergyText(const std::string& line) {
    const std::size_t at = line.find("keV");
    // The space before "keV" is kept: "661.7 keV @ 85.1%" gives "661.7 ".
    return at == std::string::npos ? line : line.substr(0, at);
}

double lineYieldFraction(const std::string& line) {
    const std::size_t at = line.find("@ ");
    if (at == std::string::npos) return 0;
    // For "661.7 keV @ 85.1%" this leaves "85.1%"; dropping the last character (assumed to be "%")
    // gives 85.1, so the result is 0.851.
    std::string yield = line.substr(at + 2);
    // Guards an empty yield so pop_back is never called on an empty string.
    if (!yield.empty()) yield.pop_back();
    return parseFloat(yield).value_or(0.0) / 100.0;
}

void correctForDecay(SourceEntry& entry, const NuclideLibrary& library, const DateTime& acquisitionStart) {
    // A slot without a nuclide keeps every entry as it was, the applied activity included.
    if (entry.nuclide.empty()) return;
    if (!entry.decayCorrection) {
        // The certified text is copied as typed, even when it is not a number.
        entry.appliedActivity = entry.certifiedActivity;
        return;
    }
    const std::optional<NuclideInfo> info = library.nuclide(entry.nuclide);
    if (!info) return;
    const std::optional<double> value = parseFloat(info->halfLife);
    const std::optional<double> days = value ? halfLifeInDays(*value, info->halfLifeUnit) : std::nullopt;
    // The negated comparison also rejects a NaN half-life; in each early return the applied
    // activity stays as it was.
    if (!days || !(*days > 0)) return;
    // T is stored before the activity and date are checked, so it shows even when they do not
    // read.
    entry.halfLifeDays = formatFull(*days);
    const std::optional<double> certified = parseFloat(entry.certifiedActivity);
    const std::optional<DateTime> certificate = parseDateTimeText(entry.certificateDate);
    if (!certified || !(*certified > 0) || !certificate) return;
    // A certificate dated after the acquisition gives negative days and an applied activity above
    // the certified one.
    const double elapsedDays = static_cast<double>(wholeDay(acquisitionStart) - wholeDay(*certificate));
    // For example, certified 100 with T = 30 days after 60 days gives 100 x 2^-2 = 25.
    entry.appliedActivity = formatFull(*certified * std::pow(2.0, -elapsedDays / *days));
}

SourceEntries sourceEntriesFrom(const ShapeTable& table) {
    SourceEntries entries;
    // Table slot s fills entry s - 1; row 0 of the table is not read.
    for (int s = 1; s <= kShapeSlotCount; ++s) {
        const ShapeRow& row = table[static_cast<std::size_t>(s)];
        const auto cell = [&row](int f) { return row[static_cast<std::size_t>(f)]; };
        SourceEntry& e = entries[static_cast<std::size_t>(s - 1)];
        e.nuclide = cell(kNuclide);
        e.line = cell(kLine);
        e.appliedActivity = cell(kAppliedActivity);
        e.halfLifeDays = cell(kHalfLifeDays);
        // Only the exact text "1" turns the correction on.
        e.decayCorrection = cell(kDecayOn) == "1";
        e.certificateDate = cell(kCertificateDate);
        e.certifiedActivity = cell(kCertifiedActivity);
    }
    return entries;
}

std::string shapeUnitsFrom(const ShapeTable& table) {
    for (int s = 1; s <= kShapeSlotCount; ++s) {
        const std::string& units = table[static_cast<std::size_t>(s)][kUnits];
        // Empty or unknown unit texts are skipped; the fallback, the front of the list, is "dpm".
        if (dpmPerShapeUnit(units)) return units;
    }
    return std::string(kShapeActivityUnits.front());
}

namespace {

void storeEntry(ShapeRow& row, const SourceEntry& e, const std::string& units, const CountingTimes& times) {
    const auto set = [&row](int f, std::string text) { row[static_cast<std::size_t>(f)] = std::move(text); };
    set(kNuclide, e.nuclide);
    set(kLine, e.line);
    set(kLineEnergy, lineEnergyText(e.line));
    set(kYield, formatFull(lineYieldFraction(e.line)));
    set(kAppliedActivity, e.appliedActivity);
    set(kUnits, units);
    // Unreadable activity gives 0 dpm, which makes computeEfficiency throw when the slot has a net
    // rate; unknown units count as dpm.
    const double dpm = parseFloat(e.appliedActivity).value_or(0.0) * dpmPerShapeUnit(units).value_or(1.0);
    set(kAppliedDpm, formatFull(dpm));
    set(kCountingSeconds, times.spectrumSeconds);
    set(kBackgroundSeconds, times.backgroundSeconds);
    set(kHalfLifeDays, e.halfLifeDays);
    set(kDecayOn, e.decayCorrection ? "1" : "0");
    set(kCertificateDate, e.certificateDate);
    set(kCertifiedActivity, e.certifiedActivity);
}

void computeEfficiency(ShapeRow& row, int slot) {
    const auto value = [&row](int f) { return parseFloat(row[static_cast<std::size_t>(f)]); };
    const std::optional<double> netCpm = value(kNetCpm);
    // A slot without a readable net rate gets no efficiency and raises no error; its efficiency
    // fields stay as the caller cleared them.
    if (!netCpm) return;
    const double dpm = value(kAppliedDpm).value_or(0.0);
    const double yield = value(kYield).value_or(0.0);
    const std::string name = "Peak #" + std::to_string(slot) + " (" + row[kNuclide] + ")";
    // Both zero checks come before any division, so no infinite efficiency is ever stored.
    if (dpm == 0) throw EfficiencyDivisionError(name + " has no applied activity, so no efficiency can be computed.");
    if (yield == 0) throw EfficiencyDivisionError(name + " has a line without a yield, so no efficiency can be computed.");
    // For example, 850 cpm over 10000 dpm gives 0.085, and with a yield of 0.851 the absolute
    // efficiency is about 0.0999.
    const double peak = *netCpm / dpm;
    row[kPeakEfficiency] = formatFull(peak);
    row[kAbsoluteEfficiency] = formatFull(peak / yield);
}

}  // namespace

void storeSourcesAndEfficiencies(ShapeTable& table, const SourceEntries& entries, const std::string& units,
                                 const CountingTimes& times) {
    // Works on a copy that is assigned back only after every slot passes, so a throw from any slot
    // leaves the table as it was.
    ShapeTable result = table;
    for (int s = 1; s <= kShapeSlotCount; ++s) {
        ShapeRow& row = result[static_cast<std::size_t>(s)];
        // Uncaptured slots are not touched at all.
        if (row[kChannel].empty()) continue;
        const SourceEntry& e = entries[static_cast<std::size_t>(s - 1)];
        // Efficiencies are cleared first so that no value from an earlier run survives in a slot
        // that gets none now.
        row[kPeakEfficiency].clear();
        row[kAbsoluteEfficiency].clear();
        if (e.nuclide.empty()) {
            for (int f : {kNuclide, kLine, kLineEnergy, kYield, kAppliedActivity, kUnits, kAppliedDpm, kHalfLifeDays,
                          kDecayOn, kCertificateDate, kCertifiedActivity}) {
                row[static_cast<std::size_t>(f)].clear();
            }
            // A captured slot without a source still records the counting times.
            row[kCountingSeconds] = times.spectrumSeconds;
            row[kBackgroundSeconds] = times.backgroundSeconds;
            continue;
        }
        storeEntry(row, e, units, times);
        computeEfficiency(row, s);
    }
    table = result;
}

}  // namespace mca
