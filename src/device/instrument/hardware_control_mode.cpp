// The resolution mode, the ADC smoothing and the ADC corrections switch.
#include "device/instrument/hardware_control.h"

namespace mca {

namespace {

// This pause comes after the mode command, before the ADC smoothing is sent.
constexpr int kAfterModeMs = 500;

}  // namespace

// 4096 and 2048 channels give 4, and each halving below that drops one, down to 1 at 256. Any
// other value gives kMaxSmoothing.
int adcSmoothingFor(ResolutionMode mode) {
    switch (mode) {
    case ResolutionMode::Channels4096:
    case ResolutionMode::Channels2048: return 4;
    case ResolutionMode::Channels1024: return 3;
    case ResolutionMode::Channels512: return 2;
    case ResolutionMode::Channels256: return 1;
    }
    return kMaxSmoothing;
}

int modeAddressedInstrument(const AppState& state) {
    for (int n = 1; n <= kInstrumentCount; ++n) {
        // The lowest matching number wins. With hardwareTarget 3 and chooser 2, instrument 2 is
        // addressed, and with neither matching it is 1.
        if (state.hardwareTarget == n || static_cast<int>(state.view.chooser) == n) return n;
    }
    return 1;
}

ChartXAxis HardwareControl::xAxis(int n) const { return m_xAxis.at(static_cast<std::size_t>(n - 1)); }

bool HardwareControl::setMode(int m) {
    // m is the 1-based menu number, so m = 1 selects the mode with enum value 0.
    if (m < 1 || m > kModeCount) return false;
    return setModeOf(modeAddressedInstrument(m_w.state), static_cast<ResolutionMode>(m - 1));
}

bool HardwareControl::setModeOf(int n, ResolutionMode mode) {
    const Frame frame{.needsRecord = false, .restart = false};
    return runFramed(n, frame, [&] {
        const Link link = linkTo(n);
        const int channels = channelsOf(mode);
        // Stale bytes are purged before the mode command.
        link.port.purge();
        sendResolutionMode(link, mode);
        // The axis runs from -1 to channels − 2, so 1024 channels gives -1..1022.
        m_xAxis[static_cast<std::size_t>(n - 1)] = ChartXAxis{-1, channels - 2};
        m_boldModeButton = static_cast<int>(mode) + 1;
        m_w.session(n).settings.mode = mode;
        m_w.state.channelCount = channels;
        m_w.platform.waiter.pause(kAfterModeMs);
        // With corrections off, smoothing 0 is sent.
        sendAdcSmoothing(link, m_adcCorrections ? adcSmoothingFor(mode) : 0);
    });
}

bool HardwareControl::setAdcSmoothing(int digit) {
    if (digit < 0 || digit > kMaxSmoothing) return false;
    const int n = modeAddressedInstrument(m_w.state);
    if (!usable(n, Frame{.needsRecord = false})) return false;
    try {
        sendAdcSmoothing(linkTo(n), digit);
    } catch (const SerialPortError& e) {
        reportPortFailure(e);
    }
    // True is returned once the instrument was usable, even if the send failed and was reported.
    return true;
}

bool HardwareControl::setAdcCorrections(bool on) {
    // The flag is stored even when the smoothing send is then refused.
    m_adcCorrections = on;
    const int n = modeAddressedInstrument(m_w.state);
    return setAdcSmoothing(on ? adcSmoothingFor(m_w.session(n).settings.mode) : 0);
}

}  // namespace mca
