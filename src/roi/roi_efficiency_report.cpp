// Building the ROI efficiency calibration report.
#include "roi/roi_efficiency_report.h"

#include "analysis/activity_units.h"
#include "core/number_text.h"
#include "roi/roi_efficiency_calibration.h"

namespace mca {

namespace {

namespace col = efficiency_column;

// kBold is used for each ROI's title paragraph; kBody is set for everything after the common
// header.
constexpr ReportStyle kBody{10, false};
constexpr ReportStyle kBold{10, true};

// A stored number in general-6; a text that is no number as it stands.
std::string g6(const std::string& text) {
    const auto value = parseFloat(text);
    return value ? formatGeneral(*value, 6) : text;
}
std::string g6(double value) { return formatGeneral(value, 6); }

// For example, "0.0823" gives "8.23%". A text that is not a number is shown as it stands with "%"
// added, so an empty cell shows "%" alone.
std::string percent(const std::string& fraction) {
    const auto value = parseFloat(fraction);
    return (value ? g6(*value * 100) : fraction) + "%";
}

// Each pair reads counts at a column and cpm at the next one. The lines run gross, Compton,
// background, net, which differs from the column order G, Bk, C, N.
void addCounts(ReportBuilder& r, const RoiEfficiencyRecord& e) {
    const auto pair = [&e](int counts) {
        return g6(e[static_cast<std::size_t>(counts)]) + " counts = " + g6(e[static_cast<std::size_t>(counts + 1)]) +
               " cpm";
    };
    r.addLine("ROI Gross counts = " + pair(col::kGross));
    r.addLine("ROI Compton background counts = " + pair(col::kGross + 4));
    r.addLine("ROI Background counts = " + pair(col::kGross + 2));
    r.addLine("ROI Net counts = " + pair(col::kGross + 6));
}

// A units index that is 0, unreadable or out of range prints the dpm value only. Any other index
// prints the entered activity with its unit text, then the dpm.
void addKnown(ReportBuilder& r, const RoiEfficiencyRecord& e) {
    addCounts(r, e);
    const auto units = parseInteger(e[col::kUnits]);
    const std::size_t u = units && *units > 0 && *units < static_cast<long long>(kActivityUnits.size())
                              ? static_cast<std::size_t>(*units)
                              : 0;
    if (u == 0) {
        r.addLine("Input activity = " + g6(e[col::kDpm]) + " dpm");
    } else {
        r.addLine("Input activity = " + g6(e[col::kInputActivity]) + std::string(kActivityUnits[u].text) + " = " +
                  g6(e[col::kDpm]) + " dpm");
    }
    r.addLine("Absolute efficiency (compton stripped) = " + percent(e[col::kAbsEfficiency]));
    r.addLine("Absolute efficiency (non-compton stripped) = " + percent(e[col::kAbsNcEfficiency]));
    r.addLine("ROI efficiency (compton stripped) = " + percent(e[col::kRoiEfficiency]));
    r.addLine("ROI efficiency (non-compton stripped) = " + percent(e[col::kRoiNcEfficiency]));
}

void addUnknown(ReportBuilder& r, const RoiEfficiencyRecord& e) {
    r.addLine("ROI is an unknown");
    r.addLine("Absolute Efficiency (compton stripped) = " + percent(e[col::kAbsEfficiency]));
    r.addLine("Absolute Efficiency (non-compton stripped) = " + percent(e[col::kAbsNcEfficiency]));
    r.addLine("ROI Efficiency (compton stripped) = " + percent(e[col::kRoiEfficiency]));
    r.addLine("ROI Efficiency (non-compton stripped) = " + percent(e[col::kRoiNcEfficiency]));
}

// Energies go through g6, so an unreadable energy appears as stored, while channels are printed as
// their stored text.
void addRoi(ReportBuilder& r, int slot, const Roi& roi, const RoiEfficiencyRecord& e) {
    r.addParagraph("ROI #" + std::to_string(slot) + " " + roi.name, kBold);
    r.addLine("Associated Nuclide: " + e[col::kNuclide]);
    r.addLine("Associated Peak: " + e[col::kLine]);
    r.addLine("ROI spans from " + g6(roi.startEnergy) + " keV to " + g6(roi.endEnergy) + " keV (chn " +
              roi.startChannel + " to chn " + roi.endChannel + ")");
    if (isUnknown(e)) {
        addUnknown(r, e);
    } else {
        addKnown(r, e);
    }
    r.addBlank();
}

}  // namespace

std::string roiEfficiencyReportCaption(const Edition& edition) {
    return std::string(edition.productName) + ": Efficiency Report";
}

// A record with no nuclide or no live time is left out. The live time is written only when an ROI
// is counted.
ReportBuilder roiEfficiencyReport(const RoiSet& set, const RoiEfficiencyTable& table,
                                  const RoiEfficiencyReportInputs& in) {
    ReportBuilder r(roiEfficiencyReportCaption(in.header.edition), kRoiEfficiencyReportFileName);
    r.addTitle(reportTitle(in.header.edition, kRoiEfficiencyReportName));
    addCommonHeader(r, in.header, {"Efficiency calibration performed " + formatDateTimeText(in.performed)});
    r.setStyle(kBody);
    for (int s = 1; s <= kRoiCount; ++s) {
        const RoiEfficiencyRecord& e = table[static_cast<std::size_t>(s - 1)];
        if (e[col::kNuclide].empty() || e[col::kLiveTime].empty()) continue;
        addRoi(r, s, set.slot(s), e);
    }
    return r;
}

}  // namespace mca
