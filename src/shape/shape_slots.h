// Moving the captured slots of the shape table up before a calibration.
#pragma once

#include "shape/shape_calibration.h"

namespace mca {

// Removes every slot without a captured peak (empty channel field) and keeps the order of the
// rest; the freed slots at the end are empty. Slots 2 and 5 become slots 1 and 2.
void compactSlots(ShapeTable& table);

// The number of slots holding a captured peak.
int capturedSlotCount(const ShapeTable& table);

}  // namespace mca
