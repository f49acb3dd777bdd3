// What the ROI tests share: a sound linear energy calibration.
#pragma once

#include "calibration/energy_calibration.h"

namespace mca::roi_test {

// keV = keVPerChannel x channel, from a sound two-point line.
inline EnergyCalibration linearCalibration(double keVPerChannel) {
    EnergyCalibration cal;
    cal.pointCount = 2;
    cal.k = keVPerChannel;
    cal.linearQuality = 1.0;
    cal.linearValid = true;
    return cal;
}

}  // namespace mca::roi_test
