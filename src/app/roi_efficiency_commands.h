// The ROI efficiency calibration's commands, as the efficiency panel and scripts run them.
#pragma once

namespace mca {

class Commands;
class FrontEnd;
class RoiEfficiencySession;

// Names: RoiEffAllowEdit on|off, RoiEffUnits dpm|pCi|µCi|mCi|Bq|kBq|MBq|GBq, RoiEffNuclide slot
// name, RoiEffLine slot text (as "661.7 keV @ 85.1%"), RoiEffActivity slot value, RoiEffUnknown
// slot on|off, CancelRoiEfficiency, CalibrateRoiEfficiency. The edits refuse while Allow Edit is off.
// RoiEfficiencyPanel (refused, saying why, without an energy calibration, a named set or an ROI 1
// with an end channel) selects ROI 1 and asks for the panel; RoiEfficiencyReport asks for the
// viewer when the stored report is found. The panel selects ROIs with SelectRoi, NextRoi and
// PreviousRoi, as the ROI panel does.
void registerRoiEfficiencyCommands(Commands& commands, RoiEfficiencySession& efficiency, FrontEnd& frontEnd);

}  // namespace mca
