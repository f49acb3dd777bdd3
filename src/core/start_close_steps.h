// The steps of start-up and close that belong to subsystems (library, instruments, detectors,
// files, acquisition). The start and close routines take them in their fixed order; a subsystem
// takes part by subscribing to a step or answering it when the application registers it. A step
// nobody subscribed to does nothing; a question nobody answers is a wiring fault and throws.
#pragma once

#include "core/moment.h"

#include <filesystem>

namespace mca {

// The detector settings sent to MCA 1 at start, in this order.
enum class SettingStep { InputAndPolarity, ShapingTime, CoarseGain, FineGain, Threshold };

struct StartCloseSteps {
    // Start, in the order the start sequence takes them.
    // The settings file has been read: subsystems take their stored settings.
    Moment<> settingsLoaded{"settings loaded"};
    Moment<const std::filesystem::path&> loadLibrary{"load library"};
    // Every spectrum is empty: what was derived from the spectra is reset too.
    Moment<> spectraEmptied{"spectra emptied at start"};
    // Finds and opens MCA 1 (the -COM port, the port dialog or the search); true when found.
    Question<bool()> findInstrument{"find MCA 1"};
    // Serial number, alias, firmware, polarity and HV unit of MCA 1; false when the instrument
    // fell silent or could not be used, which counts as not found.
    Question<bool()> readIdentity{"read the identity of MCA 1"};
    Moment<int> loadDetectorTable{"load detector table"};
    // Lets the operator choose instrument n's detector; false when they cancelled, which ends the start.
    Question<bool(int instrument)> selectDetector{"select detector"};
    Question<void(SettingStep)> applySetting{"send detector setting to MCA 1"};
    // Sets and waits for the high voltage of an instrument (0 switches it off).
    Question<void(int instrument, double volts)> setHighVoltage{"set high voltage"};
    Moment<> loadLastFiles{"load last files"};
    Moment<> startBatteryPoll{"start battery poll"};
    Question<void(const std::filesystem::path&)> loadSpectrumFile{"load spectrum file at start"};
    // Start-up has ended and the workstation runs: later subsystems open their devices and
    // files here (field station, network mode, unattended starts).
    Moment<> started{"start-up ended"};

    // Acquisition, as the start and close sequences need it.
    Question<void()> clearSpectrum{"clear spectrum"};
    Question<void()> startAcquisition{"start acquisition"};
    Question<void()> stopAcquisition{"stop acquisition"};

    // Close, in order.
    Question<void()> saveSpectrumAs{"save spectrum at close"};
    // After the spectrum question: each subsystem with unsaved work of its own asks about it.
    Moment<> offerToSaveWork{"offer to save work at close"};
    Moment<> writeBackWorkingHighVoltage{"write back working high voltage"};
    // For every instrument at close; the database decides whether it has anything to save.
    // A handler may throw FileError: it is shown and the close goes on.
    Moment<int> saveDetectorTable{"save detector table"};
    Moment<> closeDevices{"close devices"};
};

}  // namespace mca
