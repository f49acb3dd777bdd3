// Fuzzes the spectrum-file reader and the offline commit: any bytes either give a
// SpectrumReadError or read into a record that commits (or is refused) without fault; a committed
// record leaves a valid channel count and channel 0 empty, and saves again.
#include "core/quiet_platform.h"
#include "core/text_encoding.h"
#include "spectrumio/spectrum_commit.h"
#include "spectrumio/spectrum_commit_policy.h"
#include "spectrumio/spectrum_file_reader.h"
#include "spectrumio/spectrum_file_writer.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto record = std::make_unique<mca::SpectrumRecord>();
    try {
        *record = mca::parseUsfText(mca::cp1252ToUtf8(bytes));
    } catch (const mca::SpectrumReadError&) {
        return 0;
    }
    if (record->countsRead < 1 || record->countsRead > mca::kMaxChannels) std::abort();
    if (!mca::isValidChannelCount(record->channelCount)) std::abort();

    mca::QuietPlatform quiet;
    mca::Workstation w(quiet.platform(), "TREL MCA", "/nonexistent-mca-fuzz");
    w.state.offline = true;
    mca::DetectorRecord detector;
    mca::EnergyCalibration calibration;
    mca::SpectrumLoadTarget target{w, 1, detector, 0, {}, calibration, {}};
    const bool committed = mca::commitSpectrumRecord(target, *record);
    if (committed != mca::countsSufficient(*record, true, record->channelCount)) std::abort();
    if (!committed) {
        if (w.state.channelCount != mca::kMaxChannels || w.session(1).spectrum.sum() != 0.0) std::abort();
        return 0;
    }
    if (w.state.channelCount != record->channelCount) std::abort();
    if (w.session(1).spectrum.counts[0] != 0.0) std::abort();
    (void)mca::ChannelToKeV(calibration, 100);
    (void)mca::KeVToChannel(calibration, 661.7, w.state.channelCount);

    mca::SpectrumFileSources sources{w, 1, detector, nullptr, calibration, {}, {}, {}, {}};
    const mca::Grid again = mca::buildSpectrumGrid(sources);
    if (again.rowCount() != w.state.channelCount) std::abort();
    return 0;
}
