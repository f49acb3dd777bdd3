// The spreadsheet views: the energy sheet is the spectrum file's grid shifted one column right
// behind a keV column, with the panel's settings in place of the record's.
#include "exchange/export_sheets.h"

#include "core/hardware_codes.h"
#include "core/number_text.h"
#include "spectrumio/spectrum_file_layout.h"

namespace mca {

namespace {

template <std::size_t N>
std::string textAt(const std::array<std::string_view, N>& table, int index) {
    // An index outside the table yields empty text, so an unknown panel choice shows as a blank
    // cell.
    if (index < 0 || index >= static_cast<int>(N)) return {};
    return std::string(table[static_cast<std::size_t>(index)]);
}

constexpr const char* kShapedCaption = "Shaped";
// This shaping choice is captioned directly rather than looked up in kShapingTimeTexts.
constexpr int kShapedIndex = 8;

}  // namespace

ShownHardware shownHardwareOf(const HardwareSettings& panel) {
    // The fine-gain factor is (fineGain + 1) / (kMaxFineGain + 1), so the top setting gives
    // exactly 1 and lower settings a proportion of it.
    const double factor = (panel.fineGain + 1) / static_cast<double>(kMaxFineGain + 1);
    const int coarseIndex = panel.coarseGainIndex;
    const bool coarseKnown = coarseIndex >= 0 && coarseIndex < static_cast<int>(kCoarseGains.size());
    // An unknown coarse index counts as gain 0, so the overall gain then shows as zero.
    const double coarse = coarseKnown ? kCoarseGains[static_cast<std::size_t>(coarseIndex)] : 0.0;
    return ShownHardware{textAt(kInputTexts, panel.inputIndex), textAt(kCoarseGainTexts, coarseIndex),
                         formatFixed(factor, 3, 6), formatFixed(coarse * factor, 3, 6),
                         panel.shapingIndex == kShapedIndex ? std::string(kShapedCaption)
                                                            : textAt(kShapingTimeTexts, panel.shapingIndex)};
}

ShownHardware shownHardwareOf(const HardwareHeader& h) {
    // A file's texts are already formatted and are copied unchanged.
    return ShownHardware{h.input, h.coarseGain, h.fineGain, h.overallGain, h.shapingTime};
}

Grid plainSheet(const SpectrumRecord& record, const UsfLabels& labels) { return spectrumFileGrid(record, labels); }

// Only value cells change; the labels already in the sheet's label column stay.
void putShownHardware(Grid& sheet, int valueColumn, const ShownHardware& shown) {
    sheet.setCell(usf::kInput, valueColumn, shown.input);
    sheet.setCell(usf::kCoarseGain, valueColumn, shown.coarseGain);
    sheet.setCell(usf::kFineGain, valueColumn, shown.fineGain);
    sheet.setCell(usf::kOverallGain, valueColumn, shown.overallGain);
    sheet.setCell(usf::kShapingTime, valueColumn, shown.shapingTime);
}

Grid energySheet(const SpectrumRecord& record, const UsfLabels& labels, const ShownHardware& shown,
                 const EnergyCalibration& calibration) {
    // The network and weather blocks are cleared before the grid is built, so they do not appear.
    // The second instrument stays, unlike in the binned sheet.
    SpectrumRecord headerOnly = record;
    headerOnly.network.reset();
    headerOnly.weather.reset();
    UsfLabels labelled = labels;
    // plainHeader is cleared so that the header labels are written into the grid.
    labelled.plainHeader = false;
    const Grid file = spectrumFileGrid(headerOnly, labelled);
    // One extra column on the left; each cell of the file moves one column right.
    Grid sheet(file.rowCount(), file.columnCount() + 1);
    for (int r = 0; r < file.rowCount(); ++r) {
        // The row number is used as the channel. For example, row 100 shows ChannelToKeV at
        // channel 100 with one decimal.
        sheet.setCell(r, 0, formatFixed(ChannelToKeV(calibration, r), 1, 8));
        for (int c = 0; c < file.columnCount(); ++c) sheet.setCell(r, c + 1, file.cell(r, c));
    }
    // The value column moved right too, hence the +1. The panel's texts overwrite the record's
    // codes there.
    putShownHardware(sheet, usf::kValueColumn + 1, shown);
    return sheet;
}

}  // namespace mca
