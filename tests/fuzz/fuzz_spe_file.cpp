// Fuzzes the .spe reader and its offline commit: any bytes either give a SpeFormatError or read
// into a spectrum that fits a valid channel count and commits offline without fault.
#include "core/quiet_platform.h"
#include "core/text_encoding.h"
#include "spectrumio/spe_channels.h"
#include "spectrumio/spe_file_reader.h"
#include "spectrumio/spe_record.h"
#include "spectrumio/spectrum_commit.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

// Reads any bytes as a .spe file, then checks the fitted channel count and commits the result into
// an offline workstation; only a format refusal ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mca::SpeSpectrum spe;
    try {
        // The bytes are taken as Windows-1252 and turned into UTF-8 before parsing, so every byte
        // value reaches the parser as valid text.
        spe = mca::parseSpeText(mca::cp1252ToUtf8(bytes));
    } catch (const mca::SpeFormatError&) {
        return 0;
    }
    const mca::FittedChannels fitted = mca::fitChannels(spe);
    if (!mca::isValidChannelCount(fitted.channelCount)) std::abort();
    // The fitted channels must hold every count read: for 20000 counts and a summing factor of 2
    // the channel count must be at least 10000; the product is taken in long long so it cannot
    // overflow int.
    if (static_cast<long long>(fitted.summingFactor) * fitted.channelCount < static_cast<long long>(spe.counts.size())) {
        std::abort();
    }

    mca::QuietPlatform quiet;
    mca::Workstation w(quiet.platform(), "TREL MCA", "/nonexistent-mca-fuzz");
    // Marked offline before the commit, so the commit runs with no instrument behind it.
    w.state.offline = true;
    mca::DetectorRecord record;
    mca::EnergyCalibration calibration;
    mca::SpectrumLoadTarget target{w, 1, record, 0, {}, calibration, {}};
    const auto spectrum = std::make_unique<mca::SpectrumRecord>(mca::speRecord(spe));
    // Any spectrum the parser accepted must commit, and the window's channel count must then equal
    // the fitted one.
    if (!mca::commitSpectrumRecord(target, *spectrum)) std::abort();
    if (w.state.channelCount != fitted.channelCount) std::abort();
    (void)mca::ChannelToKeV(calibration, 100);
    (void)mca::KeVToChannel(calibration, 661.7, w.state.channelCount);
    return 0;
}
