// mca-analyze peaks: search, re-analyse and identify the peaks of a saved spectrum offline.
#include "peaks_command.h"

#include "analysis_library.h"
#include "json_writer.h"
#include "offline_session.h"

#include "analysis/peak_identification.h"
#include "analysis/peak_labels.h"
#include "analysis/peak_search.h"
#include "analysis/snr_peak_list.h"
#include "analysis/peak_session_inputs.h"
#include "core/number_text.h"
#include "analysis/peak_report.h"
#include "core/errors.h"
#include "shape/shape_file.h"
#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>

namespace mca::analyze {

namespace {

constexpr int kUsageError = 2;
constexpr double kThresholdMax = 1000.0;   // Sensitivity and Significance: 0 .. 1000
// One becquerel is 60 disintegrations per minute; activityBq divides dpm by this.
constexpr double kDpmPerBq = 60.0;

struct PeaksOptions {
    std::filesystem::path file;
    std::optional<std::filesystem::path> library;
    PeakSearchSettings search;            // the panel's initial values
    IdentificationSettings identification;
    // Empty means the calibration loaded from the file is used.
    std::vector<double> calibration;      // keV = A0 + A1 ch (+ A2 ch^2), in the loaded channels
    std::optional<std::filesystem::path> shape;   // a shape calibration table (.ush)
    ShapeWidthModel widths = ShapeWidthModel::Channel;
    bool json = false;
};

// Both ends are allowed: "0" and "1000" are accepted; "1000.5", a negative value or text that does
// not parse is refused.
std::optional<double> thresholdFrom(const std::string& text) {
    const std::optional<double> v = parseFloat(text);
    if (!v || *v < 0 || *v > kThresholdMax) return std::nullopt;
    return v;
}

// "kev:15", "percent:3", "area", "fwhm:1"; a rule without its number keeps the current value.
bool applyRule(const std::string& text, IdentificationSettings& id) {
    // With no colon, substr(0, npos) takes the whole text as the name and value stays empty. For
    // example, "percent:3" sets the Percent rule with a 3 spread, and "kev" alone switches to KeV
    // but keeps the current keV spread.
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    std::optional<double> value;
    if (colon != std::string::npos) {
        value = parseFloat(text.substr(colon + 1));
        // Every given number must lie in 0..kSpreadMax whatever the rule; fwhm then also has its
        // own narrower range.
        if (!value || *value < 0 || *value > kSpreadMax) return false;
    }
    if (name == "kev") {
        id.window.rule = IdWindowRule::KeV;
        if (value) id.window.keVSpread = *value;
    } else if (name == "percent") {
        id.window.rule = IdWindowRule::Percent;
        if (value) id.window.percentSpread = *value;
    } else if (name == "area" && !value) {
        id.window.rule = IdWindowRule::Area;
    } else if (name == "fwhm") {
        if (value && (*value < kFwhmMultMin || *value > kFwhmMultMax)) return false;
        setFwhmMult(id, value.value_or(id.fwhmMult));
    } else {
        return false;
    }
    return true;
}

// Splits on commas and parses each field. For "10,0.5": the first field is "10", start moves to 3,
// the next comma is clamped to the length 6 giving "0.5", then start becomes 7 and the loop ends,
// giving {10, 0.5}.
std::optional<std::vector<double>> coefficientsFrom(const std::string& text) {
    std::vector<double> coefficients;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<double> v = parseFloat(text.substr(start, comma - start));
        if (!v) return std::nullopt;
        coefficients.push_back(*v);
        start = comma + 1;
    }
    // Only two or three coefficients are accepted, and a zero A1 is refused, so "10,0" fails.
    if (coefficients.size() < 2 || coefficients.size() > 3 || coefficients[1] == 0) return std::nullopt;
    return coefficients;
}

std::optional<PeaksOptions> parseOptions(const std::vector<std::string>& args) {
    PeaksOptions o;
    bool haveFile = false;
    // The threshold of whichever search runs: the classic minimum significance, or the
    // noise-aware search's significance in standard deviations.
    std::optional<double> significance;
    // An option that needs a value but is the last argument falls to the final branch and is
    // refused, as is any unknown option or a second file.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--json") {
            o.json = true;
        } else if (a == "--library" && hasValue) {
            o.library = args[++i];
        } else if (a == "--shape" && hasValue) {
            o.shape = args[++i];
        } else if (a == "--widths" && hasValue) {
            const std::string& model = args[++i];
            if (model != "channel" && model != "energy") return std::nullopt;
            o.widths = model == "energy" ? ShapeWidthModel::Energy : ShapeWidthModel::Channel;
        } else if (a == "--sensitivity" && hasValue) {
            const auto v = thresholdFrom(args[++i]);
            if (!v) return std::nullopt;
            o.search.sensitivity = *v;
        } else if (a == "--significance" && hasValue) {
            significance = thresholdFrom(args[++i]);
            if (!significance) return std::nullopt;
        } else if (a == "--method" && hasValue) {
            const std::optional<PeakSearchMethod> method = peakSearchMethodNamed(args[++i]);
            if (!method) return std::nullopt;
            o.search.method = *method;
        } else if (a == "--rule" && hasValue) {
            if (!applyRule(args[++i], o.identification)) return std::nullopt;
        } else if (a == "--calibration" && hasValue) {
            const auto c = coefficientsFrom(args[++i]);
            if (!c) return std::nullopt;
            o.calibration = *c;
        } else if (!haveFile && !a.starts_with("--")) {
            o.file = a;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    // Copied after the loop, so the search sees the final identification window however --rule and
    // the search options were ordered.
    o.search.idWindow = o.identification.window;
    // Applied after the loop so that the value lands on whichever method --method finally chose,
    // even when --significance came first.
    if (significance) o.search.methodSignificance() = *significance;
    if (!haveFile) return std::nullopt;
    return o;
}

// A calibration given on the command line, as the energy calibration window would leave it.
EnergyCalibration calibrationFrom(const std::vector<double>& c) {
    EnergyCalibration cal;
    cal.pointCount = static_cast<int>(c.size());
    cal.d = c[0];
    cal.k = c[1];
    cal.linearQuality = 1;
    cal.linearValid = true;
    if (c.size() == 3 && c[0] != 0 && c[2] != 0) {
        cal.a0 = c[0];
        cal.a1 = c[1];
        cal.a2 = c[2];
        cal.quadraticQuality = 1;
        cal.quadraticValid = true;
        cal.linearValid = false;
        cal.useLinear = false;
    }
    return cal;
}

// The activity, in Bq, of the nuclide a peak is identified with (its first primary label entry)
// from that peak: net rate / (yield x efficiency); none without an efficiency or a yield.
std::optional<double> activityBq(const FoundPeak& p, const NuclideLibrary& library, std::optional<double> efficiency) {
    const std::vector<std::string> names = primaryLabelEntries(p.label);
    if (!efficiency || names.empty()) return std::nullopt;
    // Only the first primary label entry is looked up; a name not in the search table gives no
    // activity.
    const SearchRow* row = library.findSearchRow(names.front());
    const std::optional<double> yieldPercent = row ? parseFloat(row->yieldPercent) : std::nullopt;
    // The negated comparison also refuses a yield that is not a number, as well as zero and
    // negative yields.
    if (!yieldPercent || !(*yieldPercent > 0)) return std::nullopt;
    const double dpm = p.netCpm / (*yieldPercent / 100.0 * *efficiency);
    return dpm / kDpmPerBq;
}

void numberOrNull(JsonWriter& j, const char* name, std::optional<double> value) {
    j.key(name);
    if (value) {
        j.number(*value);
    } else {
        j.null();
    }
}

// With a shape calibration each peak also has its efficiency and activity.
void writeJson(const PeaksOptions& o, const NuclideLibrary& library, const Workstation& w, const FoundPeakList& peaks,
               const EfficiencyTables& efficiencies) {
    JsonWriter j;
    j.beginObject();
    j.key("file");
    j.string(o.file.string());
    j.key("library");
    j.string(library.filePath().string());
    j.key("channels");
    j.number(w.state.channelCount);
    j.key("real_time");
    j.number(w.state.realTime);
    // The classic search's output stays as it always was; only the other method is named.
    const bool snr = o.search.method == PeakSearchMethod::Snr;
    if (snr) {
        j.key("method");
        j.string("snr");
    }
    j.key("peaks");
    j.beginArray();
    for (const FoundPeak& p : peaks) {
        j.beginObject();
        const std::pair<const char*, double> numbers[] = {
            {"centroid_channel", centroidOf(p)}, {"centroid_keV", p.centroidKeV.value_or(0)},
            {"left", p.leftChannel},             {"right", p.rightChannel},
            {"net_counts", p.netCounts},         {"net_cpm", p.netCpm},
            {"gross_counts", p.grossCounts},     {"compton_counts", p.comptonCounts},
            {"significance", p.significance}};
        for (const auto& [name, value] : numbers) {
            j.key(name);
            j.number(value);
        }
        if (snr) {
            j.key("net_counts_uncertainty");
            j.number(p.netCountsUncertainty);
        }
        j.key("label");
        j.string(labelAsLine(p.label));
        if (o.shape) {
            const std::optional<double> efficiency = efficiencyAtChannel(efficiencies, centroidOf(p));
            numberOrNull(j, "efficiency", efficiency);
            numberOrNull(j, "activity_bq", activityBq(p, library, efficiency));
        }
        j.endObject();
    }
    j.endArray();
    j.endObject();
    std::cout << j.text() << "\n";
}

// Reads and applies a shape calibration table; false, told on standard error, when it cannot.
bool loadShape(const std::filesystem::path& file, ShapeCalibration& shape) {
    try {
        shape.table = loadShapeCalibrationFile(file);
    } catch (const FileError& e) {
        std::cerr << e.what() << "\n";
        return false;
    } catch (const ShapeFileError& e) {
        std::cerr << e.what() << "\n";
        return false;
    }
    // The table is applied only once it has been read without error.
    ApplyShapeCalibration(shape);
    return true;
}

void writeReport(const ReportBuilder& report) {
    for (const ReportParagraph& p : report.paragraphs()) std::cout << p.text << "\n";
}

}  // namespace

// Steps run in a fixed order: options (2), spectrum (1), library (1), calibration (1), counting
// time (1), shape table (2), then the search, identification and output.
int peaksCommand(const std::vector<std::string>& args) {
    const std::optional<PeaksOptions> options = parseOptions(args);
    if (!options) return kUsageError;
    const PeaksOptions& o = *options;

    OfflineSession session;
    if (!session.load(o.file)) return 1;
    Workstation& w = session.workstation();
    NuclideLibrary library;
    if (!loadAnalysisLibrary(library, w, o.library)) return 1;

    // The result is a copy, so a --calibration given on the command line serves this run without
    // changing the session's calibration.
    const EnergyCalibration calibration = o.calibration.empty() ? session.calibration() : calibrationFrom(o.calibration);
    if (!energyCalibrationDone(calibration)) {
        std::cerr << kPeakSearchNeedsCalibration << "\n(give one with --calibration A0,A1[,A2])\n";
        return 1;
    }
    PeakAnalysisInput input = peakAnalysisInput(w, calibration, session.record());
    if (input.realTimeSeconds <= 0) {
        std::cerr << "The spectrum has no counting time.\n";
        return 1;
    }
    ShapeCalibration shape;
    if (o.shape && !loadShape(*o.shape, shape)) return kUsageError;
    if (o.shape) {
        input.shape.valid = shape.valid;
        // Captures shape and calibration by reference; both are locals that live until the command
        // returns, so input must not be kept beyond that.
        input.shape.fwhmAtChannel = [&shape, &calibration, widths = o.widths](double channel) {
            return fwhmAtChannelFor(shape, widths, calibration, channel);
        };
    }
    // The width the file states (a .spe's $SHAPE_CAL) guides the noise-aware search when no shape
    // calibration is given; the classic search keeps its own width rules.
    const std::optional<RecordedWidths> fileWidths = session.spectrumRecord().widths;
    // The widths recorded in the file are used only when there is no --shape and the noise-aware
    // method was chosen.
    if (!o.shape && fileWidths && o.search.method == PeakSearchMethod::Snr) {
        input.shape.valid = true;
        input.shape.fwhmAtChannel = [widths = *fileWidths](double channel) { return widths.fwhmAt(channel); };
    }
    EfficiencyTables efficiencies;
    // Built even without --shape, so that the report always receives a table; efficiencies are
    // then used only when shapeCalibrationValid holds.
    efficiencies.shapeTable = shapeEfficiencyRows(shape);
    // A calibration of widths alone offers no efficiency.
    efficiencies.shapeCalibrationValid = shape.valid && !efficiencies.shapeTable.empty();

    auto state = std::make_unique<PeakAnalysis>();
    FindPeaksByMethod(*state, input, o.search);
    // Identification labels the peaks the search just stored in state, so it must run after
    // FindPeaksByMethod.
    IdentifyPeaks(*state, input, o.identification, library.searchTable());

    // JSON output replaces the report completely; the two are never both printed.
    if (o.json) {
        writeJson(o, library, w, state->peaks, efficiencies);
        return 0;
    }
    PeakReportInputs report = peakReportInputs(w, session.record(), o.identification);
    report.efficiency = efficiencies;
    report.noiseAware = state->noiseAware;
    writeReport(PeakReport(state->peaks, library.searchTable(), report));
    return 0;
}

}  // namespace mca::analyze
