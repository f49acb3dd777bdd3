// Fuzzes the two-column CSV reader and the choice of format by content: any bytes either give a
// SpectrumReadError or convert into a record that fits a valid channel count.
#include "spectrumio/csv_spectrum_reader.h"
#include "spectrumio/spectrum_import.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const mca::ImportedSpectrum csv = mca::parseCsvSpectrum(bytes);
        if (csv.counts.empty()) std::abort();
    } catch (const mca::CsvSpectrumFormatError&) {
    }
    try {
        const auto record = std::make_unique<mca::SpectrumRecord>(mca::importSpectrumBytes(bytes, "fuzz"));
        if (!mca::isValidChannelCount(record->channelCount)) std::abort();
    } catch (const mca::SpectrumReadError&) {
    }
    return 0;
}
