// Fuzzes the N42 reader: any bytes either give a SpectrumReadError or read into spectra whose
// choice, sum and record fit a valid channel count, and whose record writes back as N42 that
// reads again.
#include "spectrumio/imported_spectrum.h"
#include "spectrumio/n42_reader.h"
#include "spectrumio/n42_selection.h"
#include "spectrumio/n42_writer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mca::N42Document doc;
    mca::SummedSpectrum sum;
    auto record = std::make_unique<mca::SpectrumRecord>();
    try {
        doc = mca::parseN42Text(bytes);
        (void)mca::n42Listing(doc);
        sum = mca::summedGammaSpectra(doc);
        if (sum.summed < 1 || sum.summed > sum.gamma) std::abort();
        *record = mca::importedRecord(sum.spectrum, mca::SpectrumFormat::N42);
    } catch (const mca::SpectrumReadError&) {
        return 0;
    }
    if (!mca::isValidChannelCount(record->channelCount)) std::abort();
    const mca::N42Document again = mca::parseN42Text(mca::writeN42(*record));
    if (again.spectra.size() != 1 || static_cast<int>(again.spectra[0].spectrum.counts.size()) != record->channelCount) {
        std::abort();
    }
    return 0;
}
