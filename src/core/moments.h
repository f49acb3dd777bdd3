// The moments of the workstation's life that subsystems take part in. The workstation holds one
// set; a subsystem subscribes when the application registers it, and the part that owns a moment
// fires it (the engine its acquisition moments, the spectrum reader its load). Nothing is
// delivered through default methods: what did not subscribe is not called.
#pragma once

#include "core/moment.h"

#include <filesystem>

namespace mca {

struct Moments {
    // Acquisition, fired by the engine.
    Moment<> acquisitionStarted{"acquisition started"};
    Moment<> acquisitionStopped{"acquisition stopped"};
    // Clear: what other subsystems derived from the spectrum goes with it (found peaks, the
    // gain-stabilization log and extremes).
    Moment<> spectrumCleared{"spectrum cleared"};
    // Each acquisition tick once its counts are in the spectra and the clock has advanced: the
    // charts redraw.
    Moment<> tickCounted{"tick counted"};
    // The end of each acquisition tick that counted, after the presets and the rates: the
    // cursor read-out and the window's texts follow.
    Moment<> tickEnded{"tick ended"};
    // Every acquisition tick while gain stabilization is on; `tick` counts from 1 after Clear.
    Moment<int> stabilizationTick{"gain stabilization tick"};
    // The field station's analyses of an acquisition a preset ended (the peak search, the library
    // analysis): each that finds something (a peak, a nuclide) sets the flag.
    Moment<bool&> automaticAnalyses{"automatic analyses"};
    // "Ring Until Acknowledged": the acquisition ended and the "Done!" window is wanted.
    Moment<> doneWindowWanted{"done window wanted"};
    // "Save Complete Spectrum on End of Acquisition" and the like: instrument n's spectrum is
    // saved to a file. Throws FileError.
    Question<void(int instrument, const std::filesystem::path& file)> saveSpectrum{"save spectrum"};

    // MCA 1's detector was chosen ("Use this detector"): what belonged to the detector before
    // (the ROI set and its efficiency and activity tables) goes, before its energy calibration
    // is loaded.
    Moment<> firstDetectorChosen{"MCA 1 detector chosen"};

    // Instrument n now holds a spectrum read from a file; what was derived from the one before goes.
    Moment<int> spectrumLoaded{"spectrum loaded"};

    // Something the charts or the window show has changed outside a command; the view redraws.
    Moment<> viewChanged{"view changed"};
};

}  // namespace mca
