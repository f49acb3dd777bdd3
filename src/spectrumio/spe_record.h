// A .spe spectrum as a spectrum record:
// - counts: fitted into 256..4096 channels (spe_channels.h), all of them read;
// - real and live time from $MEAS_TIM; the counting time is the live time, or the real time when
//   the live time is 0: the .spe counts are not corrected for dead time, so counts over live time
//   is the rate our corrected counts over real time would give;
// - start and stop: $DATE_MEA in our date-time text, and it plus the real time (the text as it
//   stands when it does not read as a date);
// - sample description: $SPEC_ID, quantity "0" and no units; the detector's name: the
//   "DETDESC# " remark;
// - energy calibration: the file's polynomial in the new channel numbering, as coefficients. A
//   .spe has no calibration points; see the commit step for how a session gets them.
// - widths: $SHAPE_CAL in the new channel numbering (FWHM in new channels).
#pragma once

#include "spectrumio/spe_file_reader.h"
#include "spectrumio/spectrum_record.h"

namespace mca {

SpectrumRecord speRecord(const SpeSpectrum& spe);

}  // namespace mca
