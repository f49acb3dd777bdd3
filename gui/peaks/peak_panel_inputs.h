// The menu's check before it shows the peak panel, answered by the core's peak inputs so the rule
// exists once.
#pragma once

#include "analysis/peak_session_inputs.h"
#include "app/application.h"

namespace mca::gui {

inline bool energyCalibrationDone(Application& app) { return mca::energyCalibrationDone(app.energyCalibration()); }

}  // namespace mca::gui
