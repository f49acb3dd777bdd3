// What only a window (or the terminal) can do for the application: run the modal Select Detector
// and Add New Detector dialogs and show the "Done!" window. The logic of each dialog is a core
// object; a front end only shows it and passes the operator's choices to its commands.
// HeadlessFrontEnd takes each dialog's preselected answer, for tests and unattended use.
#pragma once

#include "calibration/detector_select_dialog.h"

#include <string>
#include <string_view>
#include <vector>

namespace mca {

class DetectorAddDialog;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Shows the Select Detector dialog until it is closed or cancelled and returns what its
    // close() or cancel() said.
    virtual SelectDialogEnd runDetectorSelect(DetectorSelectDialog& dialog) = 0;
    // Shows Add New Detector until the operator adds or gives up.
    virtual void runDetectorAdd(DetectorAddDialog& dialog) = 0;
    virtual void showDoneWindow() = 0;
    // A command asked for one of the program's windows or panels by its command's name
    // ("EnergyCal", "PeakPanel", "About" ...); the core has checked that it may open.
    virtual void showWindow(std::string_view command) = 0;
};

class HeadlessFrontEnd : public FrontEnd {
public:
    // Uses the preselected detector and closes.
    SelectDialogEnd runDetectorSelect(DetectorSelectDialog& dialog) override;
    // Adds the preselected base (the Generic detector for an empty database).
    void runDetectorAdd(DetectorAddDialog& dialog) override;
    void showDoneWindow() override {}
    // Nothing to show; the names asked for are kept for tests.
    void showWindow(std::string_view command) override { windowsShown.emplace_back(command); }

    std::vector<std::string> windowsShown;
};

}  // namespace mca
