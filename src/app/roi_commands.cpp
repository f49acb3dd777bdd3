// The ROI set's commands by name, each a thin call into the ROI session.
#include "app/roi_commands.h"

#include "analysis/activity_units.h"
#include "analysis/peak_session.h"
#include "app/front_end.h"
#include "core/commands.h"
#include "roi/roi_analysis_session.h"
#include "roi/roi_session.h"

#include <optional>
#include <string>

namespace mca {

namespace {

// Registers the ROI set, ROI edit and ROI analysis commands, turning each command's words into
// checked arguments for the ROI, peak or analysis session. The small parsers here throw
// CommandArgumentError on anything outside their range or word list, so channel, nudge, edge,
// switch and unit arguments reach the sessions only within those. roiAnalysisWords is shared with
// the ROI-based report commands: it splits key=value words into per-run answers and options that
// persist on the analysis session.
constexpr int kLastChannel = 4095;

long long channelArgument(const CommandArgs& a) { return integerArgument(a, 0, 0, kLastChannel); }

int nudgeArgument(const CommandArgs& a) {
    // The range check rejects far values first, and the test below then rejects the values
    // between, so 5 passes the range but still throws.
    const int delta = integerArgument(a, 0, -10, 10);
    if (delta != -10 && delta != -1 && delta != 1 && delta != 10) {
        throw CommandArgumentError("An ROI edge moves by -10, -1, 1 or 10 channels.");
    }
    return delta;
}

RoiEdge edgeArgument(const CommandArgs& a) {
    if (!a.empty() && a[0] == "start") return RoiEdge::Start;
    if (!a.empty() && a[0] == "end") return RoiEdge::End;
    throw CommandArgumentError("Expected start or end.");
}

// Names and energies are free text; words given apart are joined by single spaces.
std::string textOf(const CommandArgs& a) {
    std::string text;
    // For example {"Cs", "137"} becomes "Cs 137"; no words give an empty string.
    for (const std::string& word : a) text += (text.empty() ? "" : " ") + word;
    return text;
}

void registerSetCommands(Commands& commands, RoiSession& rois, const PeakSession& peaks, FrontEnd& frontEnd) {
    // One check gates both the panel and LoadRoiSet, each refusing with its own message.
    const auto calibrated = [&rois] { return rois.calibrated(); };
    commands.add(
        "RoiPanel", [&frontEnd] { frontEnd.showWindow("RoiPanel"); }, calibrated,
        [] { return std::string(kRoiPanelNeedsCalibration); });
    commands.add("NewRoiSet", [&rois] { rois.newSet(); });
    commands.add(
        "LoadRoiSet", [&rois] { rois.load(); }, calibrated, [] { return std::string(kRoiLoadNeedsCalibration); });
    commands.addWithArgs("LoadRoiFile", [&rois](const CommandArgs& a) {
        // All words are joined, so a path split at its spaces is rebuilt, though runs of spaces
        // collapse to one.
        if (a.empty() || a[0].empty()) throw CommandArgumentError("The command needs an ROI set file.");
        rois.loadFile(textOf(a), RoiLoadOrigin::Script);
    });
    commands.add("SaveRoiSet", [&rois] { rois.save(); });
    // Enabled only while the set is marked modified.
    commands.add("CancelRoiSet", [&rois] { rois.cancel(); }, [&rois] { return rois.set().modified; });
    commands.add(
        "MakeRoiSet",
        [&rois, &peaks, &frontEnd] {
            // Builds ROIs from the peak analysis's peaks, then shows the panel; the command is
            // gated on the peak report being available.
            rois.makeFromPeaks(peaks.analysis().peaks);
            frontEnd.showWindow("RoiPanel");
        },
        [&peaks] { return peaks.reportAvailable(); });
    commands.addWithArgs("KillRoi", [&rois](const CommandArgs& a) {
        // With a slot, that ROI is selected first; without one, the current selection is killed.
        if (!a.empty()) rois.select(integerArgument(a, 0, 1, kRoiCount));
        rois.killSelected();
    });
    commands.add("UpdateRoiChannels", [&rois] { rois.updateChannels(); });
    commands.add("RecomputeRoiCenters", [&rois] { rois.recomputeCenters(); });
}

void registerEditCommands(Commands& commands, RoiSession& rois) {
    commands.addWithArgs("SelectRoi", [&rois](const CommandArgs& a) { rois.select(integerArgument(a, 0, 1, kRoiCount)); });
    commands.add("NextRoi", [&rois] { rois.selectNext(); });
    commands.add("PreviousRoi", [&rois] { rois.selectPrevious(); });
    commands.addWithArgs("SetRoiStart", [&rois](const CommandArgs& a) { rois.setEdge(RoiEdge::Start, channelArgument(a)); });
    commands.addWithArgs("SetRoiEnd", [&rois](const CommandArgs& a) { rois.setEdge(RoiEdge::End, channelArgument(a)); });
    commands.addWithArgs("RoiDoubleClickEdge", [&rois](const CommandArgs& a) { rois.setDoubleClickEdge(edgeArgument(a)); });
    commands.addWithArgs("RoiDoubleClick", [&rois](const CommandArgs& a) { rois.doubleClicked(channelArgument(a)); });
    commands.addWithArgs("RoiDragMode", [&rois](const CommandArgs& a) {
        if (a.empty() || (a[0] != "roi" && a[0] != "zoom")) throw CommandArgumentError("Expected roi or zoom.");
        // The check above leaves only roi or zoom, so this comparison maps them to true and false.
        rois.setDragSelectsRoi(a[0] == "roi");
    });
    commands.addWithArgs("RoiDragPress", [&rois](const CommandArgs& a) { rois.dragPressed(channelArgument(a)); });
    commands.addWithArgs("RoiDragRelease", [&rois](const CommandArgs& a) { rois.dragReleased(channelArgument(a)); });
    commands.addWithArgs("NudgeRoiStart", [&rois](const CommandArgs& a) { rois.nudge(RoiEdge::Start, nudgeArgument(a)); });
    commands.addWithArgs("NudgeRoiEnd", [&rois](const CommandArgs& a) { rois.nudge(RoiEdge::End, nudgeArgument(a)); });
    commands.addWithArgs("RoiStartEnergy", [&rois](const CommandArgs& a) { rois.typeEnergy(RoiEdge::Start, textOf(a)); });
    commands.addWithArgs("RoiEndEnergy", [&rois](const CommandArgs& a) { rois.typeEnergy(RoiEdge::End, textOf(a)); });
    commands.addWithArgs("NameRoi", [&rois](const CommandArgs& a) { rois.nameSelected(textOf(a)); });
}

bool switchWord(const std::string& value, const char* on, const char* off) {
    // Matches are exact and case-sensitive; an empty value matches neither word and throws.
    if (value == on) return true;
    if (value == off) return false;
    throw CommandArgumentError(std::string("Expected ") + on + " or " + off + ".");
}

}  // namespace

RoiAnalysisAnswers roiAnalysisWords(const CommandArgs& a, std::size_t first, RoiAnalysisSession& analysis) {
    RoiAnalysisAnswers answers;
    RoiAnalysisOptions options = analysis.options();
    for (std::size_t i = first; i < a.size(); ++i) {
        const auto eq = a[i].find('=');
        const std::string key = a[i].substr(0, eq);
        // A word with no '=' gets an empty value, so "strip" alone throws through switchWord,
        // while "strip=on" gives key strip and value on. A key given twice keeps its last value.
        const std::string value = eq == std::string::npos ? std::string{} : a[i].substr(eq + 1);
        if (key == "continue") answers.continueWithChangedRois = switchWord(value, "yes", "no");
        else if (key == "stop") answers.stopAcquisition = switchWord(value, "yes", "no");
        else if (key == "compensated") options.compensated = switchWord(value, "on", "off");
        else if (key == "strip") options.stripCompton = switchWord(value, "on", "off");
        else if (key == "negzero") options.negativeAsZero = switchWord(value, "on", "off");
        else throw CommandArgumentError("Unknown ROI analysis word: " + a[i]);
    }
    analysis.setOptions(options);
    return answers;
}

void registerRoiAnalysisCommands(Commands& commands, RoiAnalysisSession& analysis) {
    // Words start at index 0, and the options they set stay on the session after this run.
    commands.addWithArgs("AnalyseRois", [&analysis](const CommandArgs& a) { analysis.analyse(roiAnalysisWords(a, 0, analysis)); });
    commands.addWithArgs("WriteRoiReport", [&analysis](const CommandArgs& a) {
        if (a.empty() || a[0].empty()) throw CommandArgumentError("The command needs a report file.");
        const std::string path = a[0];
        // Words for WriteRoiReport start after the path, at index 1.
        analysis.writeReport(path, roiAnalysisWords(a, 1, analysis));
    });
}

void registerRoiCommands(Commands& commands, RoiSession& rois, const PeakSession& peaks, FrontEnd& frontEnd) {
    registerSetCommands(commands, rois, peaks, frontEnd);
    registerEditCommands(commands, rois);
}

int activityUnitsArgument(const CommandArgs& args) {
    // No argument gives nullopt, which reaches the same throw as an unknown unit.
    const std::optional<int> index = args.empty() ? std::nullopt : activityUnitIndex(args[0]);
    if (!index) throw CommandArgumentError("Expected one of dpm, pCi, µCi, mCi, Bq, kBq, MBq, GBq.");
    return *index;
}

}  // namespace mca
