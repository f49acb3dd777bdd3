// Committing a spectrum record: the checks, the live path, and what both paths share. The offline
// path is in spectrum_commit_offline.cpp.
#include "spectrumio/spectrum_commit.h"

#include "core/number_text.h"
#include "spectrumio/spectrum_commit_offline.h"
#include "spectrumio/spectrum_commit_policy.h"

namespace mca {

namespace {

// Why the record cannot be taken, or empty when it can.
std::string refusal(const SpectrumLoadTarget& t, const SpectrumRecord& r) {
    const Workstation& w = t.workstation;
    // The detector is compared only live. Offline, only the counts decide.
    if (!w.state.offline && !sameDetector(r.detector, t.record)) return kDifferentDetectorMessage;
    const int needed = channelsNeeded(r, w.state.offline, w.state.channelCount);
    if (countsSufficient(r, w.state.offline, needed)) return {};
    const std::string why = partialCountsMessage(r, needed);
    // The file path, when known, prefixes the message so the operator sees which file fell short.
    return r.source.path.empty() ? why : r.source.path + ": " + why;
}

void commitLive(SpectrumLoadTarget& t, const SpectrumRecord& r) {
    // The settings warning is skipped in the quad layout; the counts are still taken.
    if (!t.workstation.state.quadLayout) warnOnDifferentSettings(t.workstation.op(), r.hardware, t.panel);
    // The screen's elapsed time shows the record's counting-time text unchanged.
    t.workstation.screen.elapsedTime = r.countingTime;
    takeSampleAndTimes(t.workstation, r);
    takeCounts(t.workstation, t.instrument, r);
    showLoadedTotals(t, r);
}

// This runs after either path, and only after a commit that was taken. The spectrum is marked as
// from a file and not unsaved before the moment fires.
void finishCommit(SpectrumLoadTarget& t) {
    Workstation& w = t.workstation;
    w.state.spectrumUnsaved = false;
    w.state.spectrumFromFile = true;
    w.moments.spectrumLoaded(t.instrument);
}

}  // namespace

void takeSampleAndTimes(Workstation& w, const SpectrumRecord& r) {
    w.sample.description = r.sample.description;
    w.sample.quantity = r.sample.quantity;
    // The units change only when the record carries them; a .spe record never does.
    if (r.sample.units) w.settings.sampleUnits = *r.sample.units;
    w.screen.spectrumFileName = r.source.path;
    w.state.startDateText = r.started;
    w.state.stopDateText = r.stopped;
}

void takeCounts(Workstation& w, int n, const SpectrumRecord& r) {
    Spectrum& s = w.session(n).spectrum;
    // Channels below kFirstTakenChannel are not copied from the record, and they keep what clear()
    // leaves. The workstation's channel count, not the record's, bounds the copy.
    s.clear();
    for (int ch = kFirstTakenChannel; ch < w.state.channelCount; ++ch) {
        s.counts[static_cast<std::size_t>(ch)] = r.counts[static_cast<std::size_t>(ch)];
    }
}

void showLoadedTotals(SpectrumLoadTarget& t, const SpectrumRecord& r) {
    Workstation& w = t.workstation;
    Spectrum& s = w.session(t.instrument).spectrum;
    const double total = s.sum(w.state.channelCount);
    // The cast truncates, so 1234.7 counts are stored as 1234.
    s.totalCounts = static_cast<std::int64_t>(total);
    // A counting time that does not read gives 0 seconds. The real time then becomes 0, and the
    // status texts below are left unchanged.
    const double seconds = parseFloat(r.countingTime).value_or(0.0);
    w.state.realTime = seconds;
    // Instruments are numbered from 1, while the status array starts at 0.
    auto& status = w.screen.instrumentStatus[static_cast<std::size_t>(t.instrument - 1)];
    if (seconds > 0) {
        status.counts = formatThousands(roundHalfEven(total)) + " cnts";
        w.screen.indicator = "Spectrum Loaded";
        // The rate is counts per minute, so 1200 counts over 30 s gives 2400 cpm.
        status.rate = formatFixed(total / seconds * 60.0, 0) + " cpm";
    }
}

bool commitSpectrumRecord(SpectrumLoadTarget& t, const SpectrumRecord& r) {
    Workstation& w = t.workstation;
    // The whole check runs before anything is taken, so a refused record leaves the session
    // unchanged.
    if (const std::string why = refusal(t, r); !why.empty()) {
        w.op().message(why, {}, MessageKind::Error);
        return false;
    }
    if (w.state.offline) commitOffline(t, r);
    else commitLive(t, r);
    finishCommit(t);
    return true;
}

}  // namespace mca
