// The acquisition tick: decode, advance the real-time clock, dead time, accumulate, presets,
// rates. It runs every second while acquiring; a tick that comes less than 0.9 s after the last
// one only decodes, and a late tick adds all the time that has passed.
#include "device/engine/acquisition_engine.h"

#include "core/number_text.h"
#include "device/wire/event_decoder.h"

#include <algorithm>

namespace mca {

namespace {

// Minimum gap, in seconds, before a tick counts time. A timer that fires a little early therefore
// only decodes and adds no short second.
constexpr double kMinTickSeconds = 0.9;
// Period, in rounded seconds of real time, between battery requests.
constexpr long long kBatteryRequestSeconds = 123;

// Maps an instrument number to its zero-based status slot, e.g. MCA 2 to 1.
std::size_t slot(int n) { return static_cast<std::size_t>(n - 1); }

}  // namespace

void AcquisitionEngine::tick() {
    // A modal message inside the tick lets the event loop run timers; a second tick must wait.
    if (m_inTick || !m_w.state.acquiring) return;
    m_inTick = true;
    const Clock& clock = m_w.platform.clock;
    // In network mode nothing is decoded from the serial ports here.
    if (!m_w.state.networkMode) decodeAll();
    // Measured from lastTickSteadyMs, which only advanceClock moves, so short ticks do not restart
    // the gap. For example, ticks 0.5 s and 1.0 s after the last counted one: the first only
    // decodes, and the second counts the full 1.0 s.
    const double elapsed = static_cast<double>(clock.steadyMilliseconds() - m_w.state.lastTickSteadyMs) / 1000.0;
    // `acquiring` is tested again because decodeAll stops acquisition when no session is left
    // open.
    if (m_w.state.acquiring && elapsed >= kMinTickSeconds) {
        advanceClock(elapsed);
        requestBatteryRecords();
        updateDeadTime();
        accumulate();
        m_w.moments.tickCounted();
        // The presets are tested after accumulate, so this tick's counts and time count towards
        // them; the rates are still updated afterwards.
        if (presetReached()) endOfAcquisition();
        updateRates(elapsed);
        m_w.moments.tickEnded();
    }
    // The stabilization step runs on every tick, short ones included, and its counter grows with
    // each such call.
    if (m_w.settings.autoStab) m_w.moments.stabilizationTick(m_stabilizationTick++);
    m_inTick = false;
}

void AcquisitionEngine::decodeAll() {
    const int cap = m_w.state.eventCreditCap;
    for (int n = 1; n <= kInstrumentCount; ++n) {
        InstrumentSession& s = m_w.session(n);
        if (!s.open) continue;
        try {
            // Only MCA 1's events go to the event log, and only while logging is on.
            const bool logThis = n == 1 && m_eventLogOn;
            const DecodeResult r = decodeSessionInput(s, cap, logThis ? &m_eventLog : nullptr);
            // A battery reading is noted only when it is above kMinStreamBatteryReading.
            if (r.batteryReading && *r.batteryReading > kMinStreamBatteryReading) noteBattery(n);
        } catch (const SerialPortError& e) {
            // A port failure on one instrument goes to linkLost, and the loop carries on with the
            // others.
            linkLost(n, e);
        }
    }
    const bool anyOpen = std::any_of(m_w.sessions.begin(), m_w.sessions.end(), [](const auto& s) { return s.open; });
    if (!anyOpen) stopAcquisition();
}

void AcquisitionEngine::noteBattery(int instrument) {
    const InstrumentSession& s = m_w.session(instrument);
    // Only instruments 1 and 2 show battery text. The battery table grows only for MCA 1 while
    // trackBattery is set.
    if (instrument <= 2) m_w.screen.instrumentStatus[slot(instrument)].battery = formatFixed(s.battery.volts, 2);
    if (instrument == 1 && trackBattery) {
        m_batteryTable.push_back({formatDateTimeText(m_w.platform.clock.now()), formatFixed(s.battery.volts, 2),
                                  formatFixed(s.rate.displayedRate(), 0)});
    }
}

void AcquisitionEngine::advanceClock(double elapsedSeconds) {
    AppState& st = m_w.state;
    st.realTime += elapsedSeconds;
    // Real time is shown rounded half to even, e.g. 2.5 s as "2" and 3.5 s as "4".
    m_w.screen.elapsedTime = std::to_string(roundHalfEven(st.realTime));
    st.lastTickTime = m_w.platform.clock.now();
    st.lastTickSteadyMs = m_w.platform.clock.steadyMilliseconds();
}

void AcquisitionEngine::requestBatteryRecords() {
    const AppState& st = m_w.state;
    if (st.networkMode || st.realTime <= 0.0) return;
    // Sends "B" when rounded real time is a multiple of 123, e.g. at 123 or 246 s. A late tick
    // that jumps past a multiple sends nothing for it.
    if (roundHalfEven(st.realTime) % kBatteryRequestSeconds == 0) sendToOpenInstruments("B");
}

void AcquisitionEngine::updateDeadTime() {
    if (m_w.state.networkMode) return;
    for (int n = 1; n <= kInstrumentCount; ++n) {
        InstrumentSession& s = m_w.session(n);
        // Instruments with no events this tick keep their last serial factor and dead time.
        if (!s.open || s.spectrum.tickEvents == 0) continue;
        s.serialFactor = tickSerialFactor(s.spectrum);
        s.deadTimePercent = tickDeadTimePercent(s.spectrum);
        if (n <= 2) {
            m_w.screen.instrumentStatus[slot(n)].deadTime = deadTimeText(s.deadTimePercent, m_w.state.deadTimeCorrection);
        }
    }
}

// Adds the first channelCount channels of this tick into the spectrum and the stabilization sums.
// With keepLastTick it also keeps a copy of this tick's counts in lastTickCounts.
void AcquisitionEngine::addTickCounts(Spectrum& sp, bool keepLastTick) const {
    const auto channels = static_cast<std::size_t>(m_w.state.channelCount);
    for (std::size_t i = 0; i < channels; ++i) {
        const std::int32_t c = sp.tickCounts[i];
        sp.counts[i] += c;
        sp.stabilizationSums[i] += c;
        if (keepLastTick) sp.lastTickCounts[i] = c;
    }
    // Channels beyond the spectrum's length are not shown or saved; they must not linger.
    sp.tickCounts.fill(0);
    // The per-tick counters restart at zero after updateDeadTime has read them.
    sp.tickEvents = 0;
    sp.tickPulses = 0;
}

void AcquisitionEngine::accumulate() {
    if (m_w.state.networkMode) return;
    for (int n = 1; n <= kInstrumentCount; ++n) {
        InstrumentSession& s = m_w.session(n);
        // Only instruments 1 and 2 keep their last tick's counts.
        if (s.open) addTickCounts(s.spectrum, n <= 2);
    }
}

bool AcquisitionEngine::presetReached() const {
    const AppState& st = m_w.state;
    // The time preset compares accumulated real time; the counts preset uses MCA 1's total only.
    // With a preset of 300 s, the tick that brings realTime to 300.4 ends acquisition.
    const bool byTime = (st.presetRealTimeOn || st.fieldStation) && st.realTime >= st.presetRealTime;
    const bool byCounts = st.presetCountsOn && m_w.session(1).spectrum.totalCounts >= st.presetCounts;
    return byTime || byCounts;
}

double AcquisitionEngine::secondsSinceStart() const {
    // Uses the steady clock, so changes to the wall clock do not affect it.
    return static_cast<double>(m_w.platform.clock.steadyMilliseconds() - m_startSteadyMs) / 1000.0;
}

void AcquisitionEngine::updateRates(double elapsedSeconds) {
    const double since = secondsSinceStart();
    for (int n = 1; n <= kInstrumentCount; ++n) {
        InstrumentSession& s = m_w.session(n);
        if (!s.open) continue;
        // Counts per minute from this tick's credited counts, e.g. 50 counts over 1.0 s gives
        // 3000. The point is stamped with the seconds since start, and the credit is then cleared.
        s.rate.push(since, static_cast<double>(s.spectrum.tickCredited) / elapsedSeconds * 60.0);
        s.spectrum.tickCredited = 0;
        auto& status = m_w.screen.instrumentStatus[slot(n)];
        status.counts = formatThousands(s.spectrum.totalCounts) + " cnts";
        // The rate text is shown only outside network mode, once real time has begun.
        if (!m_w.state.networkMode && m_w.state.realTime > 0.0) status.rate = s.rate.displayedRateText();
    }
}

}  // namespace mca
