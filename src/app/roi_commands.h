// The ROI set's commands: the ROI panel, the set's file commands, Make ROI and Kill, the selected
// ROI and its edits, as the panel, the menus, the charts and scripts run them.
#pragma once

#include "core/commands.h"
#include "roi/roi_analysis_session.h"

#include <cstddef>

namespace mca {

class FrontEnd;
class PeakSession;

// Names: RoiPanel, NewRoiSet, LoadRoiSet, LoadRoiFile path, SaveRoiSet, CancelRoiSet, MakeRoiSet,
// KillRoi [n], SelectRoi n, NextRoi, PreviousRoi, SetRoiStart channel, SetRoiEnd channel,
// RoiDoubleClickEdge start|end, RoiDoubleClick channel, RoiDragMode roi|zoom, RoiDragPress channel,
// RoiDragRelease channel, NudgeRoiStart -10|-1|1|10, NudgeRoiEnd -10|-1|1|10, RoiStartEnergy keV,
// RoiEndEnergy keV, NameRoi text, UpdateRoiChannels, RecomputeRoiCenters.
void registerRoiCommands(Commands& commands, RoiSession& rois, const PeakSession& peaks, FrontEnd& frontEnd);

// AnalyseRois [word ...] and WriteRoiReport path [word ...], the file-only Simple ROI Count Report.
// Words: continue=yes|no and stop=yes|no answer the changed-ROI and running-acquisition questions
// beforehand; compensated=on|off, strip=on|off and negzero=on|off set the analysis options, which
// stay for the analyses that follow.
void registerRoiAnalysisCommands(Commands& commands, RoiAnalysisSession& analysis);

// Those words from args[first] on: the answers for this run, the options set on `analysis`. All
// are read before any is applied, so a bad word (CommandArgumentError) changes nothing.
RoiAnalysisAnswers roiAnalysisWords(const CommandArgs& args, std::size_t first, RoiAnalysisSession& analysis);

// The activity unit args[0] names (dpm, pCi, µCi, mCi, Bq, kBq, MBq, GBq) as its index in
// kActivityUnits; CommandArgumentError for anything else.
int activityUnitsArgument(const CommandArgs& args);

}  // namespace mca
