// The hardware panel's choice between the two instruments.
#include "device/instrument/discovery_panel_choice.h"

#include "core/workstation.h"
#include "device/instrument/hardware_control.h"

#include <stdexcept>

namespace mca {

void chooseHardwarePanelInstrument(Workstation& w, HardwareControl& control, int n) {
    // Checked before any state changes, e.g. n = 3 throws and leaves the panel and the view as
    // they were.
    if (n != 1 && n != 2) throw std::out_of_range("The hardware panel has no MCA " + std::to_string(n));
    w.state.view.hardwarePanelInstrument = n;
    control.showInstrument(n);
}

void selectTwoInstrumentView(Workstation& w, HardwareControl& control, HardwarePanelAccess& access,
                             TwoInstrumentView view) {
    // The view is stored first, for every choice, "Split" included.
    w.state.view.twoInstrumentView = view;
    switch (view) {
        case TwoInstrumentView::Mca1:
        case TwoInstrumentView::Mca2:
            access.combinedView = false;
            // Choosing MCA 1 or 2 turns combinedView off, so controlsEnabled() again depends on
            // editAllowed alone.
            chooseHardwarePanelInstrument(w, control, view == TwoInstrumentView::Mca1 ? 1 : 2);
            break;
        // "Combined" keeps the panel's current instrument and only blocks editing.
        case TwoInstrumentView::Combined: access.combinedView = true; break;
        case TwoInstrumentView::Split: break;
    }
}

bool hardwarePanelEditable(const Workstation& w, const HardwareControl& control, const HardwarePanelAccess& access) {
    // Editability follows the instrument hardware commands address, not necessarily the one the
    // panel shows.
    const InstrumentSession& s = w.session(addressedInstrument(w.state, w.sessions));
    return !w.state.offline && w.screen.hardwareControlsEnabled && !control.busy() && access.controlsEnabled() && s.open;
}

}  // namespace mca
