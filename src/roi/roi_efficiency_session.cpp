// The efficiency table's life beside its ROI set, and the panel's edits of it.
#include "roi/roi_efficiency_session.h"

#include "analysis/activity_units.h"
#include "core/errors.h"
#include "core/number_text.h"

#include <algorithm>

namespace mca {

namespace {

namespace col = efficiency_column;
// Kill moves what the operator entered and the efficiencies; the count columns after these are
// written afresh by every calibration.
constexpr int kColumnsMovedByKill = 19;

std::string general6(double value) { return formatGeneral(value, 6); }

}  // namespace

// The workstation, databases, ROI session and steps are held by reference and must outlive the
// session; the sources are moved in.
RoiEfficiencySession::RoiEfficiencySession(Workstation& w, DetectorDatabases& detectors, RoiSession& rois,
                                           StartCloseSteps& steps, RoiEfficiencySources sources)
    : m_w(w), m_detectors(detectors), m_rois(rois), m_steps(steps), m_sources(std::move(sources)) {}

// The efficiency file's name depends on the first selected detector record as well as the set
// name, so changing either changes the file.
std::optional<std::filesystem::path> RoiEfficiencySession::filePath() const {
    return roiEfficiencyPath(m_w.folders, m_rois.set().name, SelectedRecord(m_detectors, 1));
}

// A stored fraction of "0.07" shows as "7%"; an empty or unreadable cell shows nothing.
std::string RoiEfficiencySession::efficiencyText(int slot) const {
    const auto value = parseFloat(cell(slot, col::kRoiEfficiency));
    return value ? general6(*value * 100) + "%" : std::string();
}

// Killing slot 3 moves slot 4's first 19 columns into slot 3, and so on up the table, and empties
// those columns in slot 50. Columns from 19 on stay with their slot.
void RoiEfficiencySession::roiKilled(int slot) {
    for (int s = slot; s <= kRoiCount; ++s) {
        RoiEfficiencyRecord& to = recordAt(s);
        for (std::size_t c = 0; c < kColumnsMovedByKill; ++c) to[c] = s < kRoiCount ? record(s + 1)[c] : std::string();
    }
}

// A set name of four characters or fewer gets the set-name message; every other failure gets the
// detector-key message.
std::optional<std::filesystem::path> RoiEfficiencySession::namedFile() {
    auto path = filePath();
    if (!path) {
        // A set name of four characters or fewer is only its extension, if that.
        m_w.op().message(m_rois.set().name.size() <= 4 ? kRoiEfficiencyNeedsSetName : kRoiEfficiencyNeedsDetectorKey);
    }
    return path;
}

// The report belongs to the table: a set without one has none to show.
void RoiEfficiencySession::emptyTable() {
    m_table = RoiEfficiencyTable();
    m_units = 0;
    m_reportEnabled = false;
}

// The table is emptied first, so a missing or unreadable file leaves no efficiencies and no
// report. Efficiencies, the report and the units are set only after a successful read.
void RoiEfficiencySession::loadStored() {
    emptyTable();
    m_rois.setEfficiencyAvailable(false);
    const auto path = filePath();
    if (!path || !std::filesystem::is_regular_file(*path)) return;
    try {
        m_table = loadRoiEfficiencyTable(*path);
    } catch (const FileError& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
        return;
    } catch (const RoiEfficiencyFileError& e) {
        m_w.op().message(e.what(), {}, MessageKind::Error);
        return;
    }
    m_rois.setEfficiencyAvailable(true);
    m_reportEnabled = true;
    unitsFromTable();
}

// The list shows ROI 1's units; the first unit when none (or no valid index) is stored.
void RoiEfficiencySession::unitsFromTable() {
    const auto index = parseInteger(cell(1, col::kUnits));
    m_units = index && *index >= 0 && *index < static_cast<long long>(kActivityUnits.size()) ? static_cast<int>(*index) : 0;
}

// The panel opens only for a set that is calibrated, named, and has an end channel in ROI 1.
bool RoiEfficiencySession::panelMayOpen() const {
    const RoiSet& set = m_rois.set();
    return m_rois.calibrated() && !set.name.empty() && !set.slot(1).endChannel.empty();
}

// Turning editing off also disables cancel, since nothing edited remains to undo.
void RoiEfficiencySession::setAllowEdit(bool on) {
    m_allowEdit = on;
    if (!on) m_cancelEnabled = false;
}

// Every edit passes through here: it is refused while editing is off and otherwise enables cancel.
bool RoiEfficiencySession::edited() {
    if (!m_allowEdit) return false;
    m_cancelEnabled = true;
    return true;
}

// The index is checked before edited(), so an out-of-range choice neither edits nor enables
// cancel.
bool RoiEfficiencySession::chooseUnits(int index) {
    if (index < 0 || index >= static_cast<int>(kActivityUnits.size()) || !edited()) return false;
    m_units = index;
    applyUnits();
    return true;
}

// Every record takes the unit index, even an empty one. The dpm is recomputed only where both dpm
// and input activity are present; for example, an input of 2 at 60 dpm per unit becomes "120". An
// unreadable input leaves the dpm as it was.
void RoiEfficiencySession::applyUnits() {
    const double factor = kActivityUnits[static_cast<std::size_t>(m_units)].dpmPerUnit;
    for (RoiEfficiencyRecord& r : m_table) {
        r[col::kUnits] = std::to_string(m_units);
        if (r[col::kDpm].empty() || r[col::kInputActivity].empty()) continue;
        if (const auto input = parseFloat(r[col::kInputActivity])) r[col::kDpm] = general6(*input * factor);
    }
}

bool RoiEfficiencySession::selectNuclide(int slot, const std::string& nuclide) {
    if (!edited()) return false;
    recordAt(slot)[col::kNuclide] = nuclide;
    return true;
}

bool RoiEfficiencySession::selectLine(int slot, const std::string& lineText) {
    if (!edited()) return false;
    recordAt(slot)[col::kLine] = lineText;
    recordAt(slot)[col::kLineCopy] = lineText;
    return true;
}

// An unreadable value or an unknown ROI is refused before edited(), so neither enables cancel.
bool RoiEfficiencySession::enterActivity(int slot, const std::string& text) {
    const auto value = parseFloat(text);
    if (!value || cell(slot, col::kUnknown) == "1" || !edited()) return false;
    RoiEfficiencyRecord& r = recordAt(slot);
    r[col::kInputActivity] = general6(*value);
    r[col::kDpm] = general6(*value * kActivityUnits[static_cast<std::size_t>(m_units)].dpmPerUnit);
    r[col::kUnits] = std::to_string(m_units);
    return true;
}

// Marking an ROI unknown clears its entered activity but leaves its dpm text. Unmarking stores
// "0".
bool RoiEfficiencySession::assignUnknown(int slot, bool unknown) {
    if (!edited()) return false;
    RoiEfficiencyRecord& r = recordAt(slot);
    r[col::kUnknown] = unknown ? "1" : "0";
    if (unknown) r[col::kInputActivity].clear();
    return true;
}

// Reloading the stored file throws away every edit since the last load or calibration.
void RoiEfficiencySession::cancel() {
    loadStored();
    m_cancelEnabled = false;
}

}  // namespace mca
