// The ROI efficiency calibration's commands, as the efficiency panel and scripts run them.
#pragma once

namespace mca {

class Commands;
class RoiEfficiencySession;

// Names: RoiEffAllowEdit on|off, RoiEffUnits dpm|pCi|µCi|mCi|Bq|kBq|MBq|GBq, RoiEffNuclide slot
// name, RoiEffLine slot text (as "661.7 keV @ 85.1%"), RoiEffActivity slot value, RoiEffUnknown
// slot on|off, CancelRoiEfficiency, CalibrateRoiEfficiency. The edits refuse while Allow Edit is off.
void registerRoiEfficiencyCommands(Commands& commands, RoiEfficiencySession& efficiency);

}  // namespace mca
