// The acquisition engine's operations: Start, Stop, Clear, Clear-and-restart, the end of an
// acquisition and the idle battery poll. The tick itself is in acquisition_tick.cpp.
#include "device/engine/acquisition_engine.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "device/wire/protocol.h"

#include <algorithm>
#include <utility>

namespace mca {

namespace {

constexpr int kBeforeStartMs = 150;
constexpr int kAfterStartMs = 15;
constexpr int kAfterStopMs = 100;
constexpr int kBeforeRestartMs = 300;
// A raw idle battery reading must exceed this value (for MCA 1) or the next one (for the second
// instrument) to be shown.
constexpr int kMinIdleBatteryMca1 = 200;
constexpr int kMinIdleBatterySecond = 426;

// True when two charts are shown (not the four-chart layout) and MCA 2 is open.
bool twoInstrumentLayout(const Workstation& w) { return !w.state.quadLayout && w.session(2).open; }

}  // namespace

AcquisitionEngine::AcquisitionEngine(Workstation& workstation) : m_w(workstation) {}

AcquisitionEngine::~AcquisitionEngine() {
    // Both timers are stopped because their callbacks capture this engine.
    if (m_tickTimer) m_w.platform.scheduler.stopTimer(*m_tickTimer);
    stopIdlePoll();
}

// A field station counts as having real time armed. With no armed preset the result is false. For
// example, with real time armed at 300 s, realTime 300 and counts off, the result is true. With
// counts also armed at 1000 and a total of 900, it is false.
bool AcquisitionEngine::presetsAllMet() const {
    const AppState& st = m_w.state;
    const bool realTimeArmed = st.presetRealTimeOn || st.fieldStation;
    if (!realTimeArmed && !st.presetCountsOn) return false;
    const bool realTimeUnmet = realTimeArmed && st.realTime < st.presetRealTime;
    const bool countsUnmet = st.presetCountsOn && m_w.session(1).spectrum.totalCounts < st.presetCounts;
    return !realTimeUnmet && !countsUnmet;
}

void AcquisitionEngine::linkLost(int instrument, const std::exception& error) {
    InstrumentSession& s = m_w.session(instrument);
    // What was decoded but not yet accumulated belongs to the spectrum that is kept.
    addTickCounts(s.spectrum, false);
    s.port.reset();
    s.open = false;
    s.rxCarry.clear();
    m_w.op().message("MCA " + std::to_string(instrument) + " on COM" + std::to_string(s.comNumber) +
                         " stopped answering (" + error.what() + "). Its spectrum is kept.",
                     {}, MessageKind::Error);
}

void AcquisitionEngine::sendToOpenInstruments(const char* command) {
    for (int n = 1; n <= kInstrumentCount; ++n) {
        InstrumentSession& s = m_w.session(n);
        if (!s.open || !s.port) continue;
        // A failed write closes only that instrument, and the loop goes on to the rest.
        try {
            s.port->write(command);
        } catch (const SerialPortError& e) {
            linkLost(n, e);
        }
    }
}

void AcquisitionEngine::purgeOpenPorts() {
    for (InstrumentSession& s : m_w.sessions) {
        if (s.open && s.port) s.port->purge();
    }
}

bool AcquisitionEngine::startAcquisition() {
    AppState& st = m_w.state;
    if (st.acquiring) return false;
    if (presetsAllMet()) {
        m_w.platform.op.beep();
        m_w.op().message(kPresetMetMessage, std::string(st.edition.windowCaption), MessageKind::Warning);
        return false;
    }
    const bool anyOpen = std::any_of(m_w.sessions.begin(), m_w.sessions.end(), [](const auto& s) { return s.open; });
    if (!anyOpen) return false;
    // The idle poll is stopped before "G", so no battery request runs alongside the start.
    stopIdlePoll();
    m_w.platform.waiter.pause(kBeforeStartMs);
    sendToOpenInstruments("G");
    m_w.platform.waiter.pause(kAfterStartMs);
    m_tickTimer = m_w.platform.scheduler.startTimer(kTickMilliseconds, [this] { tick(); });
    st.acquiring = true;
    m_w.session(1).rate.reset();
    m_w.screen.instrumentStatus[0].rate.clear();
    const Clock& clock = m_w.platform.clock;
    // Kept when already set, so a restart after Stop without Clear keeps the first start date.
    // clearSpectrum empties it.
    if (st.startDateText.empty()) st.startDateText = formatDateTimeText(clock.now());
    st.startTime = st.lastTickTime = clock.now();
    // Elapsed time is measured from the steady clock, not the wall clock.
    m_startSteadyMs = st.lastTickSteadyMs = clock.steadyMilliseconds();
    m_w.screen.indicator = "Acquiring";
    st.spectrumUnsaved = true;
    m_w.screen.deadTimeMenuEnabled = false;
    m_w.moments.acquisitionStarted();
    return true;
}

void AcquisitionEngine::stopAcquisition() { stop(false); }

void AcquisitionEngine::stopByOperator() { stop(true); }

// Only an acquisition that ends (Stop or a preset) is saved on its end; a stop for a setting, a
// fine-tune step, Clear or "Save Spectrum as" would otherwise leave a file behind each time.
void AcquisitionEngine::stop(bool endsTheAcquisition) {
    AppState& st = m_w.state;
    // Stopping when idle does nothing, so the many callers that stop around their own work need no
    // check.
    if (!st.acquiring) return;
    if (m_tickTimer) m_w.platform.scheduler.stopTimer(*m_tickTimer);
    m_tickTimer.reset();
    sendToOpenInstruments("R");
    if (twoInstrumentLayout(m_w) && m_w.session(2).port) {
        try {
            m_w.session(2).port->write("R");
        } catch (const SerialPortError& e) {
            linkLost(2, e);
        }
    }
    // Pause, discard what arrived after "R", mark the engine idle, pause again, then resume the
    // idle poll. startIdlePoll does nothing offline.
    m_w.platform.waiter.pause(kAfterStopMs);
    purgeOpenPorts();
    st.acquiring = false;
    m_w.platform.waiter.pause(kAfterStopMs);
    startIdlePoll();
    m_w.session(1).rxCarry.clear();
    m_w.screen.indicator = "Acquisition Stopped";
    st.stopDateText = formatDateTimeText(m_w.platform.clock.now());
    if (endsTheAcquisition && saveOnEnd) saveCompleteSpectrum();
    for (int n = 1; n <= kInstrumentCount; ++n) {
        const InstrumentSession& s = m_w.session(n);
        // Counts are rounded half to even, so a sum of 1234.5 becomes 1234 before thousands
        // formatting.
        if (s.open) m_w.screen.instrumentStatus[static_cast<std::size_t>(n - 1)].counts =
            formatThousands(roundHalfEven(s.spectrum.sum())) + " cnts";
    }
    m_w.screen.loadCalFromSpectrumEnabled = false;
    m_w.moments.acquisitionStopped();
}

// The save is the spectrum file's business; a failure is the operator's to see, not the stop's.
void AcquisitionEngine::saveCompleteSpectrum() {
    // The file is MCA 1's spectrum in the Spectra folder, named by a time stamp with .usf. Only
    // FileError is caught and shown.
    const auto file = m_w.folders.spectra / (formatStamp(m_w.platform.clock.now(), kStampSpaced) + ".usf");
    try {
        m_w.moments.saveSpectrum(1, file);
    } catch (const FileError& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
    }
}

void AcquisitionEngine::clearInstrument(int n) {
    InstrumentSession& s = m_w.session(n);
    s.spectrum.clear();
    s.rate.reset();
    s.serialFactor = 0.0;
    // Index n-1, because the screen status array counts from 0 for instruments 1..4.
    auto& status = m_w.screen.instrumentStatus[static_cast<std::size_t>(n - 1)];
    status.counts.clear();
    status.rate.clear();
    status.deadTime.clear();
}

void AcquisitionEngine::clearSpectrum() {
    AppState& st = m_w.state;
    // In network mode the clear command goes to MCA 1 before acquisition is stopped.
    if (st.networkMode && m_w.session(1).open && m_w.session(1).port) {
        try {
            sendNetworkClear(Link{*m_w.session(1).port, m_w.platform.waiter, true});
        } catch (const SerialPortError& e) {
            linkLost(1, e);
        }
    }
    // Restarts the gain-stabilization count from 1.
    m_stabilizationTick = 1;
    // A non-saving stop, so Clear never leaves a spectrum file behind.
    stopAcquisition();
    st.realTime = 0.0;
    m_w.screen.elapsedTime = "0";
    const auto chosen = static_cast<int>(st.view.chooser);
    for (int n = 1; n <= kInstrumentCount; ++n) {
        // Outside the four-chart layout every instrument is cleared. In the four-chart layout only
        // the chooser's instrument is cleared, for example only instrument 3 when the chooser's
        // value is 3, unless the chooser is All.
        if (!st.quadLayout || st.view.chooser == InstrumentChooser::All || chosen == n) clearInstrument(n);
    }
    // Emptying the start date makes the next start stamp a new one.
    st.startDateText.clear();
    st.stopDateText.clear();
    st.spectrumUnsaved = false;
    m_w.screen.indicator = "Spectrum Clear";
    m_w.screen.spectrumFileName.clear();
    m_w.screen.loadCalFromSpectrumEnabled = false;
    m_w.screen.deadTimeMenuEnabled = true;
    m_w.moments.spectrumCleared();
}

void AcquisitionEngine::clearAndRestart() {
    clearSpectrum();
    // Pause between the clear and the new start.
    m_w.platform.waiter.pause(kBeforeRestartMs);
    startAcquisition();
}

void AcquisitionEngine::ring() {
    const Settings& s = m_w.settings;
    const bool fineTune = m_w.state.fineTuneActive;
    // noSound silences both kinds of alert. Neither kind rings during fine tuning.
    if (s.noSound) return;
    if (s.ringOnce && !fineTune) {
        m_w.platform.op.beep();
    } else if (s.ringUntil && !fineTune) {
        m_w.moments.doneWindowWanted();
    }
}

void AcquisitionEngine::endOfAcquisition() {
    // An ending stop, so saveOnEnd applies.
    stop(true);
    ring();
    if (m_w.state.fieldStation && !m_w.state.fineTuneActive) {
        bool found = false;
        // The subscribers report through found. Outside a field station, or during fine tuning,
        // the previous result is kept.
        m_w.moments.automaticAnalyses(found);
        m_positiveIdentification = found;
    }
}

void AcquisitionEngine::startIdlePoll() {
    // Idempotent: it does nothing when the poll already runs or the workstation is offline.
    if (m_idleTimer || m_w.state.offline) return;
    m_idleTimer = m_w.platform.scheduler.startTimer(kIdlePollMilliseconds, [this] { pollIdleBattery(); });
}

void AcquisitionEngine::stopIdlePoll() {
    if (m_idleTimer) m_w.platform.scheduler.stopTimer(*m_idleTimer);
    m_idleTimer.reset();
}

void AcquisitionEngine::pollIdleBattery() {
    if (m_w.state.networkMode || m_w.state.acquiring) return;
    for (int n : {1, 2}) {
        InstrumentSession& s = m_w.session(n);
        // Only MCA 1 and MCA 2 are polled, and MCA 2 only in the two-instrument layout.
        if (!s.open || !s.port || (n == 2 && !twoInstrumentLayout(m_w))) continue;
        try {
            const auto reading = readIdleBattery(Link{*s.port, m_w.platform.waiter, false});
            // The reading must exceed the threshold: for MCA 1, 200 is ignored and 201 is
            // accepted. A rejected or absent reading keeps the last shown battery value.
            if (reading && *reading > (n == 1 ? kMinIdleBatteryMca1 : kMinIdleBatterySecond)) {
                s.battery = BatteryReading{batteryVolts(*reading), *reading};
                m_w.screen.instrumentStatus[static_cast<std::size_t>(n - 1)].battery = formatFixed(s.battery.volts, 2);
            }
        } catch (const SerialPortError& e) {
            linkLost(n, e);
        }
    }
}

std::optional<std::filesystem::path> AcquisitionEngine::setEventLog(bool on) {
    // wasOn is the previous state. Turning the log on always starts it empty.
    const bool wasOn = std::exchange(m_eventLogOn, on);
    if (on) {
        m_eventLog.clear();
        return std::nullopt;
    }
    // Nothing is written when the log was already off or holds no events.
    if (!wasOn || m_eventLog.empty()) return std::nullopt;
    std::string text;
    text.reserve(m_eventLog.size() * 6);
    for (std::uint16_t channel : m_eventLog) text += std::to_string(channel) + "\r\n";
    const auto file = m_w.folders.spectra / (formatStamp(m_w.platform.clock.now(), kStampSpaced) + ".txt");
    writeFileAtomically(file, text);
    // Reached only after the write returns, so if the write throws, the events stay in the log.
    m_eventLog.clear();
    return file;
}

}  // namespace mca
