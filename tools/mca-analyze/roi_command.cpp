// mca-analyze roi: load a spectrum, an ROI set and optionally a background and an efficiency file
// into the offline application, run Analyse ROIs for MCA 1 and print what it found: the Simple ROI
// Count Report, the ROI-Based Activity Report or the results table.
#include "roi_command.h"

#include "command_failure.h"
#include "json_writer.h"
#include "offline_application.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "report/report_files.h"
#include "roi/roi_analysis_session.h"
#include "roi/roi_edits.h"
#include "roi/roi_efficiency_file.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace mca::analyze {

namespace {

// Every question of the analysis answered: go on with changed ROIs, stop a count.
const RoiAnalysisAnswers kAnswerEverything{true, true};

struct RoiOptions {
    std::filesystem::path spectrum;
    std::filesystem::path roiSet;
    std::optional<std::filesystem::path> efficiencies;
    std::optional<std::filesystem::path> background;
    RoiAnalysisOptions analysis{true, false, false};
    bool smoothBackground = false;
    bool json = false;
    bool activityReport = false;   // --report activity; the Simple ROI Count Report otherwise
};

// --report's value: "count" or "activity".
bool activityReportChosen(const std::string& value) {
    if (value == "count") return false;
    if (value == "activity") return true;
    throw BadInput("--report takes count or activity, not '" + value + "'");
}

// The path options' values.
std::optional<std::filesystem::path>* pathOption(RoiOptions& o, const std::string& flag) {
    if (flag == "--efr") return &o.efficiencies;
    if (flag == "--background") return &o.background;
    return nullptr;
}

bool* switchOption(RoiOptions& o, const std::string& flag) {
    if (flag == "--strip-compton") return &o.analysis.stripCompton;
    if (flag == "--negative-as-zero") return &o.analysis.negativeAsZero;
    if (flag == "--smooth-background") return &o.smoothBackground;
    if (flag == "--json") return &o.json;
    return nullptr;
}

// Throws BadInput naming the first argument at fault.
RoiOptions parseOptions(const std::vector<std::string>& args) {
    RoiOptions o;
    std::optional<std::filesystem::path> roiSet;
    std::string spectrum;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool valueFollows = i + 1 < args.size() && !args[i + 1].empty() && !args[i + 1].starts_with("--");
        if (a == "--roi" || pathOption(o, a)) {
            if (!valueFollows) throw BadInput(a + " needs a file");
            (a == "--roi" ? roiSet : *pathOption(o, a)) = args[++i];
        } else if (a == "--report") {
            if (!valueFollows) throw BadInput("--report needs count or activity");
            o.activityReport = activityReportChosen(args[++i]);
        } else if (bool* on = switchOption(o, a)) {
            *on = true;
        } else if (a == "--no-compensated") {
            o.analysis.compensated = false;
        } else {
            takeFileArgument(spectrum, a, "spectrum");
        }
    }
    if (spectrum.empty()) throw BadInput("no spectrum file given");
    o.spectrum = spectrum;
    if (!roiSet) throw BadInput("no ROI set given (--roi SET.roi)");
    o.roiSet = *roiSet;
    if (o.activityReport && !o.efficiencies) throw BadInput("--report activity needs an efficiency file (--efr FILE.EfR)");
    return o;
}

// The energies whose channels lie on the spectrum: the half channels beyond its first and last.
std::pair<double, double> energySpan(const EnergyCalibration& calibration, int channelCount) {
    const double a = ChannelToKeV(calibration, -0.5);
    const double b = ChannelToKeV(calibration, channelCount - 0.5);
    return {std::min(a, b), std::max(a, b)};
}

// Every slot in use has its energies and lies on the spectrum. Channels are placed within the
// spectrum whatever the energy, so a set made for another calibration or channel count would
// otherwise be analysed as windows squeezed onto the first or last channel.
void checkSlots(const RoiSet& set, const EnergyCalibration& calibration, int channelCount) {
    const auto [low, high] = energySpan(calibration, channelCount);
    for (int q = 1; q <= kRoiCount; ++q) {
        const Roi& roi = set.slot(q);
        if (!roi.inUse()) continue;
        const std::string slot = "ROI " + std::to_string(q);
        double start = 0;
        double end = 0;
        // The load has read every channel already; a slot may still lack an energy.
        try {
            start = roiEnergyOf(roi.startEnergy);
            end = roiEnergyOf(roi.endEnergy);
        } catch (const RoiNumberError& e) {
            throw BadInput(slot + ": " + e.what());
        }
        if (std::min(start, end) < low || std::max(start, end) > high) {
            throw BadInput(slot + " spans " + roi.startEnergy + " to " + roi.endEnergy + " keV, outside the " +
                           formatGeneral(low, 4) + " to " + formatGeneral(high, 4) + " keV of the spectrum's " +
                           std::to_string(channelCount) + " channels");
        }
    }
}

// The spectrum into MCA 1; its energy calibration places the ROIs, as the ROI set's load from the
// menu requires.
bool loadSpectrum(OfflineApplication& offline, const std::filesystem::path& file) {
    if (!offline.load(file)) return false;
    if (!offline.app().rois().calibrated()) throw BadInput(kRoiLoadNeedsCalibration);
    return true;
}

// "LoadRoiFile" as a script runs it: channels from the energies under the spectrum's calibration.
bool loadRoiSet(Application& app, const std::filesystem::path& file) {
    if (app.commands().run("LoadRoiFile", {file.string()}) != CommandOutcome::Done) return false;
    checkSlots(app.rois().set(), app.energyCalibration(), app.workstation().state.channelCount);
    return true;
}

// "Load Spectrum as Background..." for MCA 1 with the file chosen, then "Smooth Bkgd" as asked.
bool loadBackground(OfflineApplication& offline, const std::filesystem::path& file, bool smooth) {
    if (!offline.loadBackground(file)) return false;
    return offline.app().commands().run("SmoothBackground", {smooth ? "on" : "off"}) == CommandOutcome::Done;
}

RoiEfficiencies readEfficiencies(const std::filesystem::path& file) {
    RoiEfficiencies efficiencies = loadRoiEfficiencyFile(file);
    if (const auto unreadable = unreadableEfficiency(efficiencies)) throw BadInput(*unreadable);
    return efficiencies;
}

// {"results": [...]}: the 50 slots in order, null for a slot not in use, else its twelve texts.
void writeJson(const RoiSet& set, const RoiResultTable& results) {
    JsonWriter j;
    j.beginObject();
    j.key("results");
    j.beginArray();
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!set.rois[i].inUse()) {
            j.null();
            continue;
        }
        j.beginObject();
        j.key("texts");
        j.beginArray();
        for (const std::string& text : results[i]) j.string(text);
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.endObject();
    std::cout << j.text() << "\n";
}

}  // namespace

int roiCommand(const std::vector<std::string>& args) {
    return reportingBadInput("roi", [&args] {
        const RoiOptions o = parseOptions(args);
        OfflineApplication offline;
        Application& app = offline.app();
        if (!offline.step(o.spectrum, [&] { return loadSpectrum(offline, o.spectrum); })) return kBadInputStatus;
        if (!offline.step(o.roiSet, [&] { return loadRoiSet(app, o.roiSet); })) return kBadInputStatus;
        if (o.background && !offline.step(*o.background, [&] { return loadBackground(offline, *o.background, o.smoothBackground); })) {
            return kBadInputStatus;
        }
        RoiEfficiencies efficiencies;   // every text starts empty
        if (o.efficiencies && !offline.step(*o.efficiencies, [&] {
                efficiencies = readEfficiencies(*o.efficiencies);
                return true;
            })) {
            return kBadInputStatus;
        }

        RoiAnalysisSession& analysis = app.roiAnalysis();
        analysis.setEfficiencySource([&efficiencies] { return efficiencies; });
        // The efficiency file stands for the set's calibration, as one loaded with the set would.
        if (o.efficiencies) app.rois().setEfficiencyAvailable(true);
        analysis.setOptions(o.analysis);
        if (!offline.step(o.spectrum, [&] { return analysis.analyse(kAnswerEverything) == RoiAnalysisOutcome::Analysed; })) {
            return kBadInputStatus;
        }
        // The activity report stores its uncertainties in the table before the table is written.
        const ReportBuilder report =
            o.activityReport ? app.roiBased().currentReport() : analysis.currentReport();
        if (o.json) {
            writeJson(app.rois().set(), analysis.results());
        } else {
            std::cout << textReportBytes(report.paragraphs());
        }
        return 0;
    });
}

}  // namespace mca::analyze
