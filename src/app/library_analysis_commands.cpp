// The library-analysis commands by name, each a thin call into the library analysis session.
#include "app/library_analysis_commands.h"

#include "analysis/library_analysis_session.h"
#include "app/front_end.h"
#include "core/commands.h"
#include "core/number_text.h"
#include "report/report_files.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace mca {

namespace {

// A missing argument or text that parseFloat rejects, such as "abc", throws; any parsed number
// passes on to the session's own range check.
double numberArgument(const CommandArgs& a) {
    const std::optional<double> value = a.empty() ? std::nullopt : parseFloat(a[0]);
    if (!value) throw CommandArgumentError("The command needs a number.");
    return *value;
}

// A command that changes one setting; the session refuses a value outside its range, and then
// nothing changes.
void addSetting(Commands& commands, LibraryAnalysisSession& analysis, const char* name,
                std::function<void(LibraryAnalysisSettings&, const CommandArgs&)> change) {
    // Works on a copy of the current settings and hands the whole copy back; a non-empty answer
    // from setSettings becomes the argument error.
    commands.addWithArgs(name, [&analysis, change](const CommandArgs& a) {
        LibraryAnalysisSettings settings = analysis.settings();
        // An argument error thrown by change leaves the session's settings as they were, because
        // only the copy was touched.
        change(settings, a);
        if (const std::string problem = analysis.setSettings(settings); !problem.empty()) {
            throw CommandArgumentError(problem);
        }
    });
}

void registerSettingCommands(Commands& commands, LibraryAnalysisSession& analysis) {
    using S = LibraryAnalysisSettings;
    // All eight setting commands go through addSetting: the four numbers via numberArgument, the
    // four flags via onOffArgument.
    addSetting(commands, analysis, "LibraryFactor", [](S& s, const CommandArgs& a) { s.criticalLevelFactor = numberArgument(a); });
    addSetting(commands, analysis, "LibraryCorrelation", [](S& s, const CommandArgs& a) { s.yieldFractionPercent = numberArgument(a); });
    addSetting(commands, analysis, "LibraryPeakCorrelation", [](S& s, const CommandArgs& a) { s.peakCorrelation = numberArgument(a); });
    addSetting(commands, analysis, "LibraryPrimaryCorrelation",
               [](S& s, const CommandArgs& a) { s.primaryCorrelation = numberArgument(a); });
    addSetting(commands, analysis, "QualitativeIdOnly", [](S& s, const CommandArgs& a) { s.qualitativeOnly = onOffArgument(a); });
    addSetting(commands, analysis, "LibraryFullReport", [](S& s, const CommandArgs& a) { s.fullReport = onOffArgument(a); });
    addSetting(commands, analysis, "LibraryTerseReport", [](S& s, const CommandArgs& a) { s.terseReport = onOffArgument(a); });
    addSetting(commands, analysis, "SuppressLibraryReport", [](S& s, const CommandArgs& a) { s.suppressReport = onOffArgument(a); });
}

}  // namespace

void registerLibraryAnalysisCommands(Commands& commands, LibraryAnalysisSession& analysis, FrontEnd& frontEnd) {
    commands.add("LibraryAnalysisPanel", [&frontEnd] { frontEnd.showWindow("LibraryAnalysisPanel"); });
    commands.add("AnalyseLibrary", [&analysis, &frontEnd] {
        // The report window opens only when the analysis returns Analysed and the session wants a
        // report.
        if (analysis.analyse() == LibraryAnalysisOutcome::Analysed && analysis.reportWanted()) {
            frontEnd.showWindow("LibraryReport");
        }
    });
    commands.addWithArgs("WriteLibraryReport", [&analysis](const CommandArgs& a) {
        // Refuses before analysing when the path argument is missing or empty.
        if (a.empty() || a[0].empty()) throw CommandArgumentError("The command needs a report file.");
        const std::string path = a[0];
        // Analyses afresh each time and saves the report only when the outcome is Analysed;
        // otherwise the file is not written.
        if (analysis.analyse() == LibraryAnalysisOutcome::Analysed) saveReport(*analysis.report(), path);
    });
    // The result of the unattended analysis is not used by the command.
    commands.add("AnalyseLibraryUnattended", [&analysis] { analysis.analyseUnattended(); });
    commands.addWithArgs("AnalyseBatchTerse", [&analysis](const CommandArgs& a) {
        // With no argument the first entry of kBatchTerseUnits is used; any other unit must match
        // an entry exactly, and the error text lists the accepted ones.
        const std::string unit = a.empty() ? std::string(kBatchTerseUnits.front()) : a[0];
        if (std::find(kBatchTerseUnits.begin(), kBatchTerseUnits.end(), unit) == kBatchTerseUnits.end()) {
            throw CommandArgumentError("The unit must be one of cpm, dpm, pCi, µCi, mCi, Bq, kBq, MBq, GBq.");
        }
        analysis.analyseBatchTerse(unit);
    });
    // The setting commands register last, after the analysis commands.
    registerSettingCommands(commands, analysis);
}

}  // namespace mca
