// The offline half of committing a spectrum record, and the steps both halves share. Only the
// commit step calls these, after the record has passed its checks.
#pragma once

#include "spectrumio/spectrum_commit.h"

namespace mca {

// The record's detector, settings, calibration and counts replace the session's.
void commitOffline(SpectrumLoadTarget& target, const SpectrumRecord& record);

// The sample data, the acquisition's start and stop texts and the file name.
void takeSampleAndTimes(Workstation& w, const SpectrumRecord& record);

// Instrument n's spectrum cleared, then channels 1 .. R-1 of the session's channel count R.
void takeCounts(Workstation& w, int instrument, const SpectrumRecord& record);

// Recounts the instrument's total, takes the real time from the record and shows counts, rate and
// "Spectrum Loaded".
void showLoadedTotals(SpectrumLoadTarget& target, const SpectrumRecord& record);

}  // namespace mca
