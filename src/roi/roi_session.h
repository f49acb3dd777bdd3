// The current ROI set and everything done to it: New, Load, Save, Cancel, Make ROI from found
// peaks, Kill, the selected ROI and its edge, energy and name edits, and what the set does when a
// detector is chosen, an instrument opens, a spectrum file is loaded and the program closes. The
// session talks to the operator through the workstation's Operator and knows nothing of windows.
#pragma once

#include "analysis/found_peak.h"
#include "calibration/detector_databases.h"
#include "calibration/energy_calibration.h"
#include "core/moment.h"
#include "core/start_close_steps.h"
#include "core/workstation.h"
#include "roi/roi_edits.h"
#include "roi/roi_set.h"

#include <filesystem>
#include <span>
#include <string>

namespace mca {

inline constexpr const char* kRoiPanelNeedsCalibration =
    "Energy Calibration must be performed before setting Regions of Interest.";
inline constexpr const char* kRoiLoadNeedsCalibration = "Energy Calibration must be performed before using Regions of Interest.";
inline constexpr const char* kNameNewRoiSet = "You should now name the new ROI set.";
inline constexpr const char* kNoRoiToDelete = "No ROI to delete!";
inline constexpr const char* kLoadOverUnsavedRoiSet = "Current ROI set has not been saved.  Would you like to save it?";
inline constexpr const char* kRoiSetUnsaved = "ROI set has not been saved.  Save now?";
inline constexpr const char* kRoiNotSaved = "Not Saved!";
inline constexpr const char* kRoiSetFilter = "ROI Set (*.roi)";

// Who asked for a set to be loaded: only the operator is shown the open dialog; a script is never
// asked about unsaved edits.
enum class RoiLoadOrigin { Operator, Script, Spectrum };

class RoiSession {
public:
    // Every argument must outlive the session. `steps` stops and restarts a running acquisition
    // around file work.
    RoiSession(Workstation& w, DetectorDatabases& detectors, const EnergyCalibration& calibration,
               StartCloseSteps& steps);

    // ---- state
    const RoiSet& set() const { return m_set; }
    int selected() const { return m_selected; }
    const Roi& selectedRoi() const { return m_set.slot(m_selected); }
    // "Not Saved!" while the set is modified, else empty.
    std::string notSavedText() const { return m_set.modified ? kRoiNotSaved : ""; }
    // The ROI panel and "Loa&d ROI Set..." need channels that convert to energies.
    bool calibrated() const;
    bool panelShown() const { return m_panelShown; }
    void setPanelShown(bool shown) { m_panelShown = shown; }
    // The detector label of MCA 1's selected detector.
    std::string currentDetectorLabel() const;

    // ---- the set
    void newSet();
    // "Loa&d ROI Set...": the open dialog; false when cancelled.
    bool load();
    // A set given by path (a script, a spectrum file). False when refused or unreadable.
    bool loadFile(const std::filesystem::path& path, RoiLoadOrigin origin);
    // "Sa&ve ROI Set": the save dialog; false when cancelled.
    bool save();
    // "C&ancel": the set and its efficiency re-read from their files.
    void cancel();
    // "&Make ROI": one ROI per found peak, then Save to name the set.
    void makeFromPeaks(std::span<const FoundPeak> peaks);
    // "&Kill ROI": "No ROI to delete!" on a blank slot.
    void killSelected();
    // Channels from energies; nothing while no calibration converts energies.
    void updateChannels();
    void recomputeCenters();
    // The efficiency calibration's compacted and sorted slots, which it saves to the set's file:
    // the set stays saved.
    void replaceRois(const std::array<Roi, kRoiCount>& rois) { m_set.rois = rois; }

    // ---- the selected ROI (1..50; the buttons and arrow keys stop at the ends)
    void select(int n);
    void selectNext() { select(m_selected + 1); }
    void selectPrevious() { select(m_selected - 1); }
    // Which edge a double-click sets; start by default.
    RoiEdge doubleClickEdge() const { return m_doubleClickEdge; }
    void setDoubleClickEdge(RoiEdge edge) { m_doubleClickEdge = edge; }
    void doubleClicked(long long channel) { setEdge(m_doubleClickEdge, channel); }
    // One edge of the selected ROI set to a channel.
    void setEdge(RoiEdge edge, long long channel);
    // Drag mode "ROI selection": choosing it stops a running acquisition.
    bool dragSelectsRoi() const { return m_dragSelectsRoi; }
    void setDragSelectsRoi(bool on);
    // Pressing sets the start and clears the end; releasing sets the end, puts reversed edges
    // right and returns the drag mode to zoom.
    void dragPressed(long long channel);
    void dragReleased(long long channel);
    void nudge(RoiEdge edge, int delta);
    void typeEnergy(RoiEdge edge, std::string text);
    void nameSelected(const std::string& name);

    // ---- the workstation's life
    // The first instrument session opened: the set `LastROISet` names, discarded when it was
    // saved for another detector.
    void loadRemembered();
    // MCA 1's detector was chosen: the set goes, whatever its label.
    void detectorChosen();
    // A spectrum file went into instrument n: offline, MCA 1's file brings the set it names.
    void spectrumLoaded(int instrument);
    // Close: offers to save a modified set, then remembers the set's name in `LastROISet`.
    void offerToSaveAtClose();

    // ---- what the efficiency and activity subsystems will hear
    // Slot n was killed: efficiency record n+1 onwards moves down one, record 50 empties.
    Moment<int> roiKilled{"ROI killed"};
    // The set was replaced or emptied: the efficiency and activity tables go.
    Moment<> tablesEmptied{"ROI tables emptied"};
    // A set was loaded or re-read from its file: its efficiency file is looked for (and
    // setEfficiencyAvailable called when found).
    Moment<> setLoaded{"ROI set loaded"};
    void setEfficiencyAvailable(bool available) { m_set.efficiencyAvailable = available; }

    // An edge, energy or Kill edit since the set was last loaded or saved, the last efficiency
    // calibration or the last completed ROI analysis: results may not match the efficiencies.
    bool edgesChanged() const { return m_edgesChanged; }
    void clearEdgesChanged() { m_edgesChanged = false; }

private:
    enum class LabelCheck { Replace, Discard };
    RoiConversion conversion() const;
    DetectorRecord& currentDetector() const;
    void edited();
    void edgeEdited();
    void emptyTables();
    bool askToSave(const char* question);
    void startNewUnsaved();
    void adopt(const RoiSet& read, const std::string& name, LabelCheck check);
    void discard();
    std::filesystem::path fileOf(const std::string& name) const;

    Workstation& m_w;
    DetectorDatabases& m_detectors;
    const EnergyCalibration& m_calibration;
    StartCloseSteps& m_steps;
    RoiSet m_set;
    int m_selected = 1;
    RoiEdge m_doubleClickEdge = RoiEdge::Start;
    bool m_dragSelectsRoi = false;
    bool m_panelShown = false;
    bool m_edgesChanged = false;
};

}  // namespace mca
