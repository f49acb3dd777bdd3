// Chart titles from aliases.
#include "device/instrument/alias_chart_title.h"

namespace mca {

void showAliasChartTitle(Workstation& w, int n) {
    const std::string& alias = w.session(n).alias;
    // Without an alias the chart title stays as it was.
    if (alias.empty()) return;
    // For example, n 2 with alias "Lab" gives "MCA 2: Lab".
    const std::string title = "MCA " + std::to_string(n) + ": " + alias;
    if (n == 1) w.screen.chart1Title = title;
}

}  // namespace mca
