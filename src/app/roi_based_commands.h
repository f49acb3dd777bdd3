// The ROI-based analysis panel's commands, as the panel, the Analyze menu and scripts run them.
#pragma once

namespace mca {

class Commands;
class FrontEnd;
class RoiAnalysisSession;
class RoiBasedSession;

// Names: RoiBasedPanel (refused, with the reason, without the energy and efficiency calibrations),
// RoiBasedSelect n, RoiBasedNext, RoiBasedPrevious, RoiBasedUnits dpm|pCi|µCi|mCi|Bq|kBq|MBq|GBq,
// RoiActivityReport [word ...] (the report in the viewer) and WriteRoiActivityReport path
// [word ...] (saved, RTF or text by the extension, not shown). The words are AnalyseRois's; the
// reports are refused until an analysis has run.
void registerRoiBasedCommands(Commands& commands, RoiBasedSession& session, RoiAnalysisSession& analysis,
                              FrontEnd& frontEnd);

}  // namespace mca
