// Reading the sources file of roi-cal.
#include "roi_cal_sources.h"

#include "command_failure.h"
#include "source_table.h"

#include "core/csv_grid.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "roi/roi_set.h"

#include <algorithm>

namespace mca::analyze {

namespace {

// A row has exactly these cells: roi, nuclide, energy, yield, activity and units, as the header
// names them.
constexpr int kColumns = 6;

// Builds one source from row r, with every cell trimmed. A row missing its ROI number, nuclide,
// energy or yield, or with more than six columns, gets the header as its message. Every error is
// prefixed with `where`.
RoiCalSource sourceOf(const Grid& grid, int r, const std::string& where) {
    const auto cell = [&grid, r](int c) { return trimmedCell(grid.cell(r, c)); };
    const auto roi = parseInteger(cell(0));
    const auto energy = parseFloat(cell(2));
    const auto yield = parseFloat(cell(3));
    if (!roi || cell(1).empty() || !energy || !yield || grid.columnCount() > kColumns) {
        throw BadInput(where + ": expected " + kRoiSourcesHeader);
    }
    // Checked only after parsing, so "0" or "51" gets its own range message rather than the header
    // message.
    if (*roi < 1 || *roi > kRoiCount) throw BadInput(where + ": ROI " + cell(0) + " is not 1 to 50");
    if (!cell(4).empty() && !parseFloat(cell(4))) throw BadInput(where + ": activity '" + cell(4) + "' is not a number");
    RoiCalSource s;
    s.roi = static_cast<int>(*roi);
    s.nuclide = cell(1);
    s.unknown = s.nuclide == kUnknownNuclide;
    // For example, energy 661.657 and yield 85.1 give "661.7 keV @ 85.1%".
    s.lineText = formatGeneral(*energy, 4) + " keV @ " + formatGeneral(*yield, 4) + "%";
    s.activity = cell(4);
    // A known nuclide's line must name units. An unknown's line may leave them empty, but any text
    // it does give must still be a listed unit.
    if (!cell(5).empty() || !s.unknown) {
        s.units = sourceUnits(cell(5));
        if (s.units.empty()) throw BadInput(where + ": units '" + cell(5) + "' are not dpm, pCi, uCi, mCi, Bq, kBq, MBq or GBq");
    }
    return s;
}

}  // namespace

// Rows are taken in file order. `units` keeps the first units seen, and later lines must match
// them. Lines with empty units, possible only on unknowns, skip that check.
std::vector<RoiCalSource> readRoiCalSources(const std::filesystem::path& file) {
    std::vector<RoiCalSource> sources;
    std::string units;
    forEachSourceRow(file, kRoiSourcesHeader, [&](const Grid& grid, int r, const std::string& where) {
        RoiCalSource s = sourceOf(grid, r, where);
        // A linear scan over the rows kept so far, so the second line that names an ROI is the one
        // reported.
        if (std::any_of(sources.begin(), sources.end(), [&s](const RoiCalSource& o) { return o.roi == s.roi; })) {
            throw BadInput(where + ": ROI " + std::to_string(s.roi) + " is given twice");
        }
        if (!s.units.empty() && !units.empty() && s.units != units) {
            throw BadInput(where + ": units " + s.units + " differ from " + units + " (one unit serves the whole set)");
        }
        if (!s.units.empty()) units = s.units;
        sources.push_back(std::move(s));
    });
    // A file holding only its header is refused as well.
    if (sources.empty()) throw BadInput(file.string() + ": no source lines");
    return sources;
}

}  // namespace mca::analyze
