// The background and static spectra's state and operations.
#include "background/background_session.h"

#include "background/background_rate.h"
#include "core/number_text.h"

#include <algorithm>
#include <cstddef>

namespace mca {
namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Why a background record cannot be taken, or empty when it can.
std::string unusable(const SpectrumRecord& record, double seconds, int channels) {
    // Written as !(seconds > 0) so that zero, negative and NaN times are all refused. A missing
    // time is reported before any count problem.
    if (!(seconds > 0)) return kBackgroundWithoutTime;
    if (countsComplete(record, channels)) return {};
    const std::string why = partialCountsMessage(record, channels);
    // The file's path is put in front of the reason only when the record came from a file.
    return record.source.path.empty() ? why : record.source.path + ": " + why;
}

}  // namespace

std::size_t BackgroundSession::indexOf(int n) {
    // Every accessor goes through here, so an instrument number outside 1..kInstrumentCount throws
    // WiringError instead of indexing out of the array.
    if (n < 1 || n > kInstrumentCount) throw WiringError("no instrument " + std::to_string(n) + " for a background");
    return at(n - 1);
}

BackgroundSpectrum& BackgroundSession::slot(int n) { return m_backgrounds[indexOf(n)]; }

const BackgroundSpectrum& BackgroundSession::background(int n) const { return m_backgrounds[indexOf(n)]; }

bool BackgroundSession::load(int n, const SpectrumRecord& record, const DetectorRecord& selected,
                             const PanelTexts& panel) {
    BackgroundSpectrum& b = slot(n);
    // This check comes first; a refused record leaves the slot, the path and the panel untouched.
    if (!sameDetector(record.detector, selected)) {
        m_w.op().message(kBackgroundDifferentDetector, {}, MessageKind::Error);
        return false;
    }
    // The setting warnings are given before the time and count checks, so MCA 1 can warn about a
    // record that is then refused.
    if (n == 1) warnOnDifferentSettings(m_w.op(), record.hardware, panel);
    // An unparseable counting time becomes 0, which unusable() then refuses.
    const double seconds = parseFloat(record.countingTime).value_or(0.0);
    if (const std::string why = unusable(record, seconds, m_w.state.channelCount); !why.empty()) {
        m_w.op().message(why, {}, MessageKind::Error);
        return false;
    }
    // There is one path for all instruments, so the last successful load of any instrument sets
    // it.
    m_path = record.source.path;
    b.record = record;
    b.countingSeconds = seconds;
    b.rawRate = rawBackgroundRate(record, seconds, m_w.state.channelCount);
    // Other instruments keep this raw rate, because rederive() only smooths MCA 1's slot.
    b.rate = b.rawRate;
    m_loaded = true;
    setSubtractionShown(true);
    rederive();
    return true;
}

void BackgroundSession::clear() {
    // Every instrument's background is reset. The static spectrum and its shown state are left as
    // they are.
    m_backgrounds = {};
    m_path.clear();
    m_loaded = false;
    m_layers.setBackgroundSubtracted(false);
    m_w.screen.backgroundPanel.clear();
    changed();
}

void BackgroundSession::rederive() {
    BackgroundSpectrum& b = slot(1);
    // Without an MCA 1 background only changed() fires.
    if (b.record) {
        const int n = m_w.state.channelCount;
        // The raw rate is rebuilt at the current channel count, which may differ from the count in
        // use when the file was loaded.
        b.rawRate = rawBackgroundRate(*b.record, b.countingSeconds, n);
        b.rate = smoothedBackgroundRate(b.rawRate, n, backgroundSmoothingWidth(n, m_w.settings.smoothBkgd));
    }
    changed();
}

void BackgroundSession::setSubtractionShown(bool on) {
    m_layers.setBackgroundSubtracted(on);
    m_w.screen.backgroundPanel = on ? kBackgroundSubtractedText : kBackgroundLoadedText;
    changed();
}

const ChannelValues* BackgroundSession::rate(int n) const {
    const BackgroundSpectrum& b = background(n);
    // Null follows whether a record is held, not whether subtraction is shown.
    return b.record ? &b.rate : nullptr;
}

std::span<const double> BackgroundSession::analysisRate() const {
    const ChannelValues* r = rate(1);
    return r ? std::span<const double>(*r) : std::span<const double>{};
}

void BackgroundSession::copyToStatic() {
    m_staticHeld = true;
    const auto& counts = m_w.session(1).spectrum.counts;
    const int n = std::clamp(m_w.state.channelCount, 0, kMaxChannels);
    // Only channels 0 .. N-1 are copied; higher channels keep what the static spectrum held
    // before. The length is set by spectrumLoaded(), not here.
    std::copy_n(counts.begin(), n, m_static.counts.begin());
    setStaticShown(true);
}

void BackgroundSession::loadStatic(const SpectrumRecord& record) {
    // A record that has countsEnd text but read fewer than kMaxChannels counts throws before any
    // state changes.
    if (!record.countsEnd.text.empty() && record.countsRead < kMaxChannels) {
        throw SpectrumReadError(record.source.path + ": " + partialCountsMessage(record, kMaxChannels));
    }
    m_staticHeld = true;
    // With countsRead 2048, channels 1..2047 are copied and the length becomes 2048. With 4096,
    // the length keeps its earlier value.
    const int held = std::clamp(record.countsRead, 1, kMaxChannels);
    for (int ch = 1; ch < held; ++ch) m_static.counts[at(ch)] = record.counts[at(ch)];
    if (held < kMaxChannels) m_static.length = held;
    setStaticShown(true);
}

void BackgroundSession::spectrumLoaded(int n) {
    if (n != 1) return;
    // The length is always reset, but the charts are told only while a static spectrum is held.
    m_static.length = std::clamp(m_w.state.channelCount, 1, kMaxChannels);
    if (m_staticHeld) changed();
}

void BackgroundSession::setStaticShown(bool on) {
    m_layers.setStaticShown(on);
    changed();
}

ChartLayerProvider backgroundChartLayer(const BackgroundSession& session) {
    ChartLayerProvider p;
    p.subsystem = "background";
    // The lambdas keep a reference to the session, so the provider must not outlive it.
    p.backgroundRate = [&session](int n) { return session.rate(n); };
    p.staticSpectrum = [&session] { return session.staticSpectrum(); };
    return p;
}

}  // namespace mca
