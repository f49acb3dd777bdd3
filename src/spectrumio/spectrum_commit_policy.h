// The rules by which a spectrum record read from a file is let into a session: what is refused,
// and what stands in for a header value the file does not hold. Each rule is named here so that
// it can be tested and changed on purpose.
#pragma once

#include "calibration/detector_record.h"
#include "core/hardware_settings.h"
#include "core/operator.h"
#include "spectrumio/spectrum_record.h"

#include <string>

namespace mca {

inline constexpr const char* kDifferentHvWarning = "Warning:  Spectrum taken using different high voltage.";
inline constexpr const char* kDifferentCoarseGainWarning = "Warning:  Spectrum taken using different coarse gain.";
inline constexpr const char* kDifferentThresholdWarning = "Warning:  Spectrum taken using different threshold.";

// The hardware panel's entries as shown (the HV and threshold entries' own texts, the coarse
// gain's list text), which a live load compares with the file's rows.
struct PanelTexts {
    std::string highVoltage;
    std::string coarseGain;
    std::string threshold;
};

// The detector check of a live load and of a background: the file's detector name, serial
// number, description, cable length and its units (fields 0..4) equal the selected record's, as
// exact texts.
bool sameDetector(const DetectorRecord& fromFile, const DetectorRecord& selected);

// The setting warnings: each of the file's high voltage, coarse gain and threshold texts that
// differs from the panel's is shown as its own message; the load goes on.
void warnOnDifferentSettings(Operator& op, const HardwareHeader& fromFile, const PanelTexts& panel);

// Channel 0 of a file is never taken: the session's channel 0 stays 0.
inline constexpr int kFirstTakenChannel = 1;

// Partial counts: a record is taken only when the counts of every channel the session will hold
// were read. Live that is the session's own channel count (the file's stated count is not
// consulted); offline it is the count the file states (4096 when it states none). A record read
// only in part is refused whole, so a damaged file changes nothing.
int channelsNeeded(const SpectrumRecord& record, bool offline, int sessionChannels);

// Short layout, offline only: a file whose counts run to its last line and whose number of lines
// is itself a channel count was saved while the instrument ran fewer channels than its detector
// record states; it is taken, the channels it lacks 0. A file that ends at any other line was cut
// short and is refused.
bool countsSufficient(const SpectrumRecord& record, bool offline, int channelsNeeded);

// Offline, the hardware panel of MCA 1 takes the file's settings, with these stand-ins: an input
// text the code table does not know selects code 0; an empty or unreadable high voltage is 0; an
// unknown coarse gain selects code 0; an empty or unreadable fine-gain factor is 1.0; an unknown
// shaping time selects code 2 ("1.0 µS"); an empty or unreadable threshold is 20. The offset and
// resolution mode stay as they were.
HardwareSettings offlineSettingsOf(const SpectrumRecord& record, HardwareSettings current);

// The elapsed-time display after an offline load: the counting time, or "0" when the file has none.
std::string offlineElapsedTime(const SpectrumRecord& record);

// The detector record an offline load puts in place of the selected one:
// - fields 0..7, 11, 12, 44..49 as the file holds them (field 5 keeps the input text);
// - fields 8, 9, 10 (MCA 1 only): the coarse-gain code, fine-gain position and shaping code the
//   panel just took; fields 11 and 12 are taken for MCA 1 only, the others' stay empty;
// - a calibration point whose channel or energy reads "0" is taken as empty;
// - field 42: the record's own row in the database;
// - empty fields 44 and 45 take "1" and "2.35";
// - derivedCalibrationPoints below, when the file has coefficients but no points.
DetectorRecord offlineDetectorRecord(const SpectrumRecord& record, int instrument, const HardwareSettings& panel,
                                     int recordRow);

// A file may carry an energy calibration as coefficients only (a .spe does). The session's
// calibration is always fitted from the detector record's points, so the record gets points on
// the file's curve: at 10 % and 90 % of the channels, and for a quadratic at 50 % too; a point
// whose energy would read "0" is left out. Nothing is done when the record has a point already or
// the coefficients are all 0.
void deriveCalibrationPoints(DetectorRecord& detector, const RecordedCalibration& calibration, int channelCount);

// The ROI set a file names (MCA 1, offline), as record field 41 keeps it: a stored path is cut to
// its file name.
std::string offlineRoiSetName(const SpectrumRecord& record);

}  // namespace mca
