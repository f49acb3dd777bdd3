// Fuzzes the binary .chn reader: any bytes either give a ChnFormatError or read into a spectrum
// whose record fits a valid channel count.
#include "spectrumio/chn_reader.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mca::ImportedSpectrum spectrum;
    try {
        spectrum = mca::parseChnBytes(bytes);
    } catch (const mca::ChnFormatError&) {
        return 0;
    }
    if (spectrum.counts.empty()) std::abort();
    // 32-bit counts in at most 131070 channels cannot overflow: the record never fails.
    const auto record = std::make_unique<mca::SpectrumRecord>(mca::importedRecord(spectrum, mca::SpectrumFormat::Chn));
    if (!mca::isValidChannelCount(record->channelCount)) std::abort();
    return 0;
}
