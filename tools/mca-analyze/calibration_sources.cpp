// Reading and matching the sources file of shape-cal.
#include "calibration_sources.h"

#include "command_failure.h"
#include "source_table.h"

#include "core/csv_grid.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "shape/shape_calibration.h"
#include "shape/shape_sources.h"

#include <cmath>

namespace mca::analyze {

namespace {

// The library's gamma line of the source: its nuclide's enabled line nearest the energy.
void matchLine(CalibrationSource& s, const NuclideLibrary& library, const std::string& where) {
    // An unknown nuclide gets its own message, apart from a known nuclide that has no matching
    // line.
    if (!library.nuclide(s.nuclide)) throw BadInput(where + ": nuclide " + s.nuclide + " is not in the library");
    const std::vector<GammaLine> lines = library.enabledGammaLines(s.nuclide);
    const GammaLine* match = nullptr;
    // Picks the line nearest the source energy among those within kSourceLineToleranceKeV. Lines
    // without an energy are skipped, and a tie keeps the first line found. For a source at 661.0
    // keV, lines at 661.7 and 660.5 are 0.7 and 0.5 away, so 660.5 is chosen.
    for (const GammaLine& line : lines) {
        const auto e = line.energyKeV();
        if (e && std::abs(*e - s.energyKeV) <= kSourceLineToleranceKeV &&
            (!match || std::abs(*e - s.energyKeV) < std::abs(*match->energyKeV() - s.energyKeV))) {
            match = &line;
        }
    }
    if (!match) {
        throw BadInput(where + ": " + s.nuclide + " has no line at " + formatGeneral(s.energyKeV, 6) +
                       " keV in the library");
    }
    s.lineText = gammaLineText(*match);
    // A library line without a yield gives 0.
    s.libraryYieldPercent = match->yieldPercent().value_or(0.0);
}

// Reads one row of the sources file as a source, before it is matched to the library.
CalibrationSource sourceOf(const Grid& grid, int r, const std::string& where) {
    CalibrationSource s;
    s.nuclide = trimmedCell(grid.cell(r, 0));
    const auto energy = parseFloat(grid.cell(r, 1));
    const auto yield = parseFloat(grid.cell(r, 2));
    const auto activity = parseFloat(grid.cell(r, 3));
    s.units = sourceUnits(trimmedCell(grid.cell(r, 4)));
    // A blank nuclide, a number that does not parse or a sixth column all give the same message
    // naming the expected columns.
    if (s.nuclide.empty() || !energy || !yield || !activity || grid.columnCount() > 5) {
        throw BadInput(where + ": expected nuclide,energy_keV,yield_percent,activity,units");
    }
    // sourceUnits gives an empty text for units it does not know.
    if (s.units.empty()) throw BadInput(where + ": units '" + grid.cell(r, 4) + "' are not dpm, pCi, uCi, mCi, Bq, kBq, MBq or GBq");
    // Written as !(x > 0) so that a NaN activity is refused as well as zero and negative ones.
    if (!(*activity > 0)) throw BadInput(where + ": the activity must be above 0");
    s.energyKeV = *energy;
    s.yieldPercent = *yield;
    // The activity is kept as the cell's trimmed text, not as the parsed number.
    s.activity = trimmedCell(grid.cell(r, 3));
    return s;
}

}  // namespace

std::vector<CalibrationSource> readCalibrationSources(const std::filesystem::path& file, const NuclideLibrary& library) {
    std::vector<CalibrationSource> sources;
    forEachSourceRow(file, kSourcesHeader, [&](const Grid& grid, int r, const std::string& where) {
        CalibrationSource s = sourceOf(grid, r, where);
        matchLine(s, library, where);
        // Every row is compared with the units of the first row.
        if (!sources.empty() && s.units != sources.front().units) {
            throw BadInput(where + ": units " + s.units + " differ from " + sources.front().units +
                           " (one unit serves all lines)");
        }
        sources.push_back(std::move(s));
    });
    // These counts are checked only after every row has passed, so a bad row is reported first.
    if (sources.empty()) throw BadInput(file.string() + ": no source lines");
    if (sources.size() > static_cast<std::size_t>(kShapeSlotCount)) {
        throw BadInput(file.string() + ": " + std::to_string(sources.size()) + " source lines; a calibration holds at most " +
                       std::to_string(kShapeSlotCount));
    }
    return sources;
}

}  // namespace mca::analyze
