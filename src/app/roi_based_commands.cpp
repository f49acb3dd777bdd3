// The ROI-based analysis panel's commands by name, each a thin call into its session.
#include "app/roi_based_commands.h"

#include "app/front_end.h"
#include "app/roi_commands.h"
#include "core/commands.h"
#include "report/report_files.h"
#include "roi/roi_based_session.h"

#include <string>

namespace mca {

namespace {

// Registers the ROI-based panel's commands in two groups, which registerRoiBasedCommands adds in
// turn. The panel command is passed the session's mayOpen check and openRefusal text along with
// its action. The select and units commands pass checked numbers to the session. Both report
// commands share one reportEnabled check, turn their trailing words into answers through
// roiAnalysisWords, and act only when buildReport yields a report.
void registerPanelCommands(Commands& commands, RoiBasedSession& s, FrontEnd& frontEnd) {
    commands.add(
        "RoiBasedPanel", [&frontEnd] { frontEnd.showWindow("RoiBasedPanel"); }, [&s] { return s.mayOpen(); },
        [&s] { return s.openRefusal(); });
    commands.addWithArgs("RoiBasedSelect", [&s](const CommandArgs& a) { s.select(integerArgument(a, 0, 1, kRoiCount)); });
    commands.add("RoiBasedNext", [&s] { s.selectNext(); });
    commands.add("RoiBasedPrevious", [&s] { s.selectPrevious(); });
    commands.addWithArgs("RoiBasedUnits", [&s](const CommandArgs& a) { s.chooseDisplayUnits(activityUnitsArgument(a)); });
}

void registerReportCommands(Commands& commands, RoiBasedSession& s, RoiAnalysisSession& analysis,
                            FrontEnd& frontEnd) {
    const auto enabled = [&s] { return s.reportEnabled(); };
    commands.addWithArgs(
        "RoiActivityReport",
        [&s, &analysis, &frontEnd](const CommandArgs& a) {
            if (s.buildReport(roiAnalysisWords(a, 0, analysis))) frontEnd.showWindow("RoiActivityReport");
        },
        enabled);
    commands.addWithArgs(
        "WriteRoiActivityReport",
        [&s, &analysis](const CommandArgs& a) {
            // The path comes first, so the analysis words are read from index 1, and a missing or
            // empty path throws before any word is read.
            if (a.empty() || a[0].empty()) throw CommandArgumentError("The command needs a report file.");
            const std::string path = a[0];
            if (const auto report = s.buildReport(roiAnalysisWords(a, 1, analysis))) saveReport(*report, path);
        },
        enabled);
}

}  // namespace

void registerRoiBasedCommands(Commands& commands, RoiBasedSession& session, RoiAnalysisSession& analysis,
                              FrontEnd& frontEnd) {
    registerPanelCommands(commands, session, frontEnd);
    registerReportCommands(commands, session, analysis, frontEnd);
}

}  // namespace mca
