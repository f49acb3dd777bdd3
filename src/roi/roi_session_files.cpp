// The ROI session's file work: Load, Save and Cancel with the acquisition paused around them,
// the detector-label check, and the set's part in start-up, detector choice, spectrum loads and
// close.
#include "roi/roi_session.h"

#include "roi/roi_file.h"

#include <type_traits>

namespace mca {

namespace {

// A running acquisition stops for file work and starts again afterwards, also when the work fails
// (starting may fail on the wire, so it is not left to a destructor).
template <typename Action>
auto pausingAcquisition(Workstation& w, StartCloseSteps& steps, Action action) {
    const bool wasAcquiring = w.state.acquiring;
    if (wasAcquiring) steps.stopAcquisition();
    try {
        if constexpr (std::is_void_v<decltype(action())>) {
            action();
        } else {
            auto result = action();
            if (wasAcquiring) steps.startAcquisition();
            return result;
        }
    } catch (...) {
        if (wasAcquiring) steps.startAcquisition();
        throw;
    }
    if (wasAcquiring) steps.startAcquisition();
}

FileChoice roiFileChoice(const Workstation& w, const char* title, const std::string& name) {
    return FileChoice{title, w.folders.calFiles.string(), name, kRoiSetFilter, "roi"};
}

}  // namespace

std::filesystem::path RoiSession::fileOf(const std::string& name) const { return m_w.folders.calFiles / name; }

bool RoiSession::askToSave(const char* question) {
    const std::string title(m_w.state.edition.windowCaption);
    return m_w.op().question(question, title, kYesNo) == Answer::Yes && save();
}

bool RoiSession::load() {
    if (m_set.modified) askToSave(kLoadOverUnsavedRoiSet);
    const auto path = m_w.op().chooseOpenFile(roiFileChoice(m_w, "Load ROI Set", {}));
    if (!path) return false;
    return loadFile(*path, RoiLoadOrigin::Operator);
}

bool RoiSession::loadFile(const std::filesystem::path& path, RoiLoadOrigin origin) {
    if (origin == RoiLoadOrigin::Spectrum && m_set.modified) askToSave(kLoadOverUnsavedRoiSet);
    const RoiSet read = loadRoiSetFile(path);
    pausingAcquisition(m_w, m_steps, [&] { adopt(read, path.filename().string(), LabelCheck::Replace); });
    return true;
}

// The set read from file `name` becomes the current one: channels from its energies under the
// current calibration, the label checked, ROI 1 selected, the efficiency file looked for.
void RoiSession::adopt(const RoiSet& read, const std::string& name, LabelCheck check) {
    const std::string label = currentDetectorLabel();
    if (check == LabelCheck::Discard && !read.detectorLabel.empty() && read.detectorLabel != label) {
        discard();
        return;
    }
    m_set.name = name;
    m_set.rois = read.rois;
    m_set.detectorLabel = label;
    currentDetector()[field::kRoiSet] = name;
    for (Roi& roi : m_set.rois) {
        if (!calibrated() || roi.startEnergy.empty() || roi.endEnergy.empty()) continue;
        roi.startChannel = std::to_string(roiChannelOf(conversion(), roiEnergyOf(roi.startEnergy)));
        roi.endChannel = std::to_string(roiChannelOf(conversion(), roiEnergyOf(roi.endEnergy)));
    }
    m_selected = 1;
    m_set.modified = false;
    m_edgesChanged = false;
    emptyTables();
    setLoaded();
    recomputeCenters();
    updateChannels();
}

// Saved for another detector: the program starts with an empty, unnamed set.
void RoiSession::discard() {
    m_set.emptyTable();
    m_set.name.clear();
    m_set.modified = false;
    m_edgesChanged = false;
    m_selected = 1;
    emptyTables();
    edited();
}

bool RoiSession::save() {
    const auto path = m_w.op().chooseSaveFile(roiFileChoice(m_w, "Save ROI Set", m_set.name));
    if (!path) return false;
    const std::string name = std::filesystem::path(*path).filename().string();
    RoiSet saved = m_set;
    saved.detectorLabel = currentDetectorLabel();
    pausingAcquisition(m_w, m_steps, [&] { saveRoiSetFile(*path, saved); });
    m_set.detectorLabel = saved.detectorLabel;
    // The efficiency table belongs to the name it was made under.
    if (name != m_set.name) m_set.efficiencyAvailable = false;
    m_set.name = name;
    m_set.modified = false;
    m_edgesChanged = false;
    return true;
}

void RoiSession::cancel() {
    const RoiSet read = loadRoiSetFile(fileOf(m_set.name));
    pausingAcquisition(m_w, m_steps, [&] {
        m_set.rois = read.rois;
        m_set.detectorLabel = read.detectorLabel;
        m_selected = 1;
        m_set.modified = false;
        emptyTables();
        setLoaded();
        edited();
    });
}

void RoiSession::loadRemembered() {
    const std::string name = m_w.settings.lastRoiSet;
    if (name.empty() || !std::filesystem::is_regular_file(fileOf(name))) return;
    adopt(loadRoiSetFile(fileOf(name)), name, LabelCheck::Discard);
}

void RoiSession::detectorChosen() { discard(); }

void RoiSession::spectrumLoaded(int instrument) {
    if (instrument != 1 || !m_w.state.offline) return;
    const std::string name = currentDetector()[field::kRoiSet];
    if (name.empty() || !std::filesystem::is_regular_file(fileOf(name))) return;
    loadFile(fileOf(name), RoiLoadOrigin::Spectrum);
}

void RoiSession::offerToSaveAtClose() {
    if (m_set.modified) askToSave(kRoiSetUnsaved);
    // Offline no instrument opened to bring the remembered set: without a set of its own the
    // run keeps the remembered name for the next start.
    if (!m_w.state.offline || !m_set.name.empty()) m_w.settings.lastRoiSet = m_set.name;
}

}  // namespace mca
