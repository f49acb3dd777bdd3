// The ROI session's state, selection and edits. File work is in roi_session_files.cpp.
#include "roi/roi_session.h"

#include <algorithm>

namespace mca {

RoiSession::RoiSession(Workstation& w, DetectorDatabases& detectors, const EnergyCalibration& calibration,
                       StartCloseSteps& steps)
    : m_w(w), m_detectors(detectors), m_calibration(calibration), m_steps(steps) {}

// Any calibration kind other than None counts, so ROI energies can convert to channels.
bool RoiSession::calibrated() const { return energyCalibrationKind(m_calibration) != EnergyCalibrationKind::None; }

RoiConversion RoiSession::conversion() const { return RoiConversion{m_calibration, m_w.state.channelCount}; }

// MCA 1's selected detector record, whose kRoiSet field names the set and whose identity text is
// the set's label.
DetectorRecord& RoiSession::currentDetector() const { return SelectedRecord(m_detectors, 1); }

std::string RoiSession::currentDetectorLabel() const { return detectorIdentityText(currentDetector()); }

// Edits redraw the ROI at once, except while acquiring: the next tick redraws anyway.
void RoiSession::edited() {
    if (!m_w.state.acquiring) m_w.moments.viewChanged();
}

void RoiSession::edgeEdited() {
    m_edgesChanged = true;
    edited();
}

// The set's efficiency flag is cleared before the moment fires, so listeners see the set without
// efficiencies while emptying their tables.
void RoiSession::emptyTables() {
    m_set.efficiencyAvailable = false;
    tablesEmptied();
}

// Without a calibration every energy would convert to channel 0: the channels stay as they are.
void RoiSession::updateChannels() {
    if (calibrated()) mca::updateChannels(m_set, conversion());
    edited();
}

void RoiSession::recomputeCenters() { mca::recomputeCenters(m_set, conversion()); }

void RoiSession::makeFromPeaks(std::span<const FoundPeak> peaks) {
    // The answer is ignored: the peaks replace the table whether or not the old set was saved.
    if (m_set.modified) askToSave(kRoiSetUnsaved);
    makeRoisFromPeaks(m_set, peaks, conversion());
    startNewUnsaved();
}

void RoiSession::newSet() {
    if (m_set.modified) askToSave(kRoiSetUnsaved);
    m_set.emptyTable();
    startNewUnsaved();
}

// A new table stays unsaved until the operator names it through Save.
void RoiSession::startNewUnsaved() {
    emptyTables();
    m_selected = 1;
    // Marked modified so "Not Saved!" shows; a cancelled save below leaves it so.
    m_set.modified = true;
    edited();
    m_w.op().message(kNameNewRoiSet);
    save();
}

void RoiSession::killSelected() {
    // killRoi refuses a blank slot, and then nothing moves and no moment fires.
    if (!killRoi(m_set, m_selected)) {
        m_w.op().message(kNoRoiToDelete);
        return;
    }
    // Fired before edgeEdited so the efficiency table shifts in step with the killed slot.
    roiKilled(m_selected);
    edgeEdited();
}

// Out-of-range numbers stop at the ends: 0 selects 1, 51 selects 50.
void RoiSession::select(int n) { m_selected = std::clamp(n, 1, kRoiCount); }

void RoiSession::setEdge(RoiEdge edge, long long channel) {
    setRoiEdge(m_set, m_selected, edge, channel, conversion());
    edgeEdited();
}

void RoiSession::setDragSelectsRoi(bool on) {
    // Only switching on stops the count; switching off never restarts it.
    if (on && m_w.state.acquiring) m_steps.stopAcquisition();
    m_dragSelectsRoi = on;
}

void RoiSession::dragPressed(long long channel) {
    setRoiEdge(m_set, m_selected, RoiEdge::Start, channel, conversion());
    // Until release the ROI has a start and no end.
    m_set.slot(m_selected).endChannel.clear();
    edgeEdited();
}

void RoiSession::dragReleased(long long channel) {
    setRoiEdge(m_set, m_selected, RoiEdge::End, channel, conversion());
    // A leftward drag, pressed at 500 and released at 300, leaves the edges reversed until this
    // swap puts them right.
    swapReversedEdges(m_set.slot(m_selected));
    m_dragSelectsRoi = false;
    edgeEdited();
}

void RoiSession::nudge(RoiEdge edge, int delta) {
    nudgeRoiEdge(m_set, m_selected, edge, delta, conversion());
    edgeEdited();
}

void RoiSession::typeEnergy(RoiEdge edge, std::string text) {
    setRoiEnergy(m_set, m_selected, edge, std::move(text));
    edgeEdited();
}

void RoiSession::nameSelected(const std::string& name) {
    nameRoi(m_set, m_selected, name);
    // A name is no edge edit: edgesChanged stays as it was.
    edited();
}

}  // namespace mca
