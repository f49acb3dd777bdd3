// What the fine-tune tool asks of the windows around it: the hardware panel, the main window, the
// spectrum view and saving. The window answers every one; tests record them.
#pragma once

namespace mca {

class Workstation;

class FineTuneHooks {
public:
    virtual ~FineTuneHooks() = default;

    virtual void showHardwarePanel(Workstation&) = 0;
    // The main window is disabled while the tool is open.
    virtual void setMainWindowEnabled(Workstation&, bool enabled) = 0;
    // "Save Spectrum as File...", when the operator wants the unsaved spectrum kept.
    virtual void saveSpectrumAs(Workstation&) = 0;
    virtual void showFullSpectrum(Workstation&) = 0;
    // The tool's window goes away.
    virtual void closeWindow(Workstation&) = 0;
};

}  // namespace mca
