// The chart title an alias gives its instrument: "MCA " + n + ": " + alias.
#pragma once

#include "core/workstation.h"

namespace mca {

// Titles chart 1 after MCA 1's alias ("MCA 1: " + alias); without an alias the title is left as
// it is. Charts 2 to 4 are titled from their instrument's alias by the window itself.
void showAliasChartTitle(Workstation& w, int n);

}  // namespace mca
