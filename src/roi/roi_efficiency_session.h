// The efficiency table of the current ROI set: one record per slot, loaded from the set's .EfR
// for MCA 1's detector, kept row-aligned with the set as ROIs are killed, emptied with the set,
// and edited on the efficiency panel (nuclide, line, activity and its units, unknown ROIs) while
// Allow Edit is on. The ROI analysis reads its efficiencies from here.
#pragma once

#include "calibration/detector_databases.h"
#include "core/workstation.h"
#include "core/start_close_steps.h"
#include "roi/roi_efficiency_calibration.h"
#include "roi/roi_efficiency_file.h"
#include "roi/roi_efficiency_report.h"
#include "roi/roi_session.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mca {

inline constexpr const char* kSaveRoiSetBeforeCalibration =
    "You must save the ROI set before performing and efficiency calibration.";
inline constexpr const char* kEfficiencyDataIncomplete = "Efficiency data is incomplete!  Efficiency calibration aborted!";
inline constexpr const char* kReplaceEfficiencyCalibration =
    "This will replace the current efficiency calibration!  Continue?";
inline constexpr const char* kStopCountForEfficiencyCalibration =
    "Cannot perform this operation while spectrum is acquiring.  Stop the count and perform the ROI Efficiency "
    "Calibration?";
inline constexpr const char* kEfficiencyCalibrationNeedsData =
    "Spectrum must contain data to perform efficiency calibration!  Efficiency calibration has not been changed.";
inline constexpr const char* kRoiEfficiencyPanelRefused =
    "Energy Calibration must be completed and and ROI set loaded before performing Efficiency Calibration.";
// The .EfR is named after the set and MCA 1's detector; without either nothing can be written.
inline constexpr const char* kRoiEfficiencyNeedsSetName =
    "The ROI set has no file name to name its efficiency file after.  Save the ROI set, then try again.";
inline constexpr const char* kRoiEfficiencyNeedsDetectorKey =
    "The efficiency file cannot be named: the detector of MCA 1 has no manufacturer, serial number, description, "
    "cable or channel count to name it by, or these hold a path separator.  Nothing was written.";

// What the calibration reads of the application.
struct RoiEfficiencySources {
    // MCA 1's counts (with MCA 2's in the two-instrument sum), its background rate and times.
    std::function<RoiAnalysisInput()> spectrum;
    // The shape calibration's absolute efficiencies at a channel; nullopt without one.
    std::function<std::optional<AbsoluteEfficiencies>(double channel)> shapeEfficiency;
    // A file's last-modified time as the platform's date-time text.
    std::function<std::string(const std::filesystem::path&)> modifiedText;
    // The report's common header and the time of the calibration.
    std::function<RoiEfficiencyReportInputs()> report;
};

enum class RoiCalibrationOutcome {
    Calibrated,
    Refused,    // nothing changed (unsaved set, no file name, a question answered No)
    Aborted,    // the stored calibration stays in force (incomplete data, no counts, a bad line)
};

class RoiEfficiencySession {
public:
    // Every argument must outlive the session.
    RoiEfficiencySession(Workstation& w, DetectorDatabases& detectors, RoiSession& rois, StartCloseSteps& steps,
                         RoiEfficiencySources sources);

    // ---- state
    const RoiEfficiencyTable& table() const { return m_table; }
    // Record of slot 1..50; std::out_of_range otherwise.
    const RoiEfficiencyRecord& record(int slot) const { return m_table.at(static_cast<std::size_t>(slot - 1)); }
    const std::string& cell(int slot, int column) const { return record(slot).at(static_cast<std::size_t>(column)); }
    // The set's .EfR for MCA 1's detector; nullopt while no set is named or no detector key
    // can name the file.
    std::optional<std::filesystem::path> filePath() const;
    // What the ROI analysis takes of the table.
    RoiEfficiencies analysisEfficiencies() const { return mca::analysisEfficiencies(m_table); }
    // The slot's ROI efficiency as a percentage: general-6 of column 9 x 100, then "%"; empty
    // when the column holds no number.
    std::string efficiencyText(int slot) const;

    // ---- following the set
    // Slot `slot` was killed: the first 19 fields of every later record move down one and
    // record 50's empty; the count columns stay until the next calibration writes them.
    void roiKilled(int slot);
    void emptyTable();
    // The set's .EfR read when it exists (efficiency available then, cleared otherwise); an
    // unreadable file is reported and leaves the table empty.
    void loadStored();

    // ---- the panel
    // It opens on an energy calibration, a named set and an ROI 1 with an end channel.
    bool panelMayOpen() const;
    // Opening selects ROI 1.
    void openPanel() { m_rois.select(1); }
    bool allowEdit() const { return m_allowEdit; }
    // Off also disables Cancel.
    void setAllowEdit(bool on);
    bool cancelEnabled() const { return m_cancelEnabled; }
    // Index into kActivityUnits chosen for the whole set: the units of ROI 1 when loaded.
    int units() const { return m_units; }
    // The edits below change nothing and return false while Allow Edit is off.
    // "Choose units": column 14 of every record, and each dpm value that has an input activity
    // re-derived from it; an index outside the list is refused.
    bool chooseUnits(int index);
    // Column 0; the stored line stays until another is selected.
    bool selectNuclide(int slot, const std::string& nuclide);
    // Columns 1 and 19.
    bool selectLine(int slot, const std::string& lineText);
    // The activity in the chosen units: column 13 = general-6(value), column 2 = general-6(value
    // x unit factor). A text that is not a number is refused.
    bool enterActivity(int slot, const std::string& text);
    // Column 15 "1" and column 13 emptied; unchecking sets "0".
    bool assignUnknown(int slot, bool unknown);
    // "Cancel": the stored .EfR read again (the table empty without one); Cancel off.
    void cancel();

    // ---- "R&OI Eff. Cal!"
    // The set re-saved compacted and sorted by centre channel with an archive copy, the named
    // ROIs checked, the questions asked, the ROIs counted and the .EfR written.
    RoiCalibrationOutcome calibrate();
    bool reportEnabled() const { return m_reportEnabled; }
    // "Re&port...": the stored report with the viewer's caption; nullopt, told "Efficiency Report
    // not found.", when it is missing, or why no file can be named.
    std::optional<ReportBuilder> storedReport();
    // A calibration replaced the table: the ROI results no longer match it.
    Moment<> calibrated{"ROI efficiency calibrated"};

private:
    // filePath(), or nullopt with the operator told which of its two parts is missing.
    std::optional<std::filesystem::path> namedFile();
    bool archiveAndResave(const std::filesystem::path& efr);
    bool countRois(RoiEfficiencyTable& table) const;
    void unknownsFromShape(RoiEfficiencyTable& table) const;
    void applyUnits();
    void finish();
    RoiEfficiencyRecord& recordAt(int slot) { return m_table.at(static_cast<std::size_t>(slot - 1)); }
    bool edited();
    void unitsFromTable();

    Workstation& m_w;
    DetectorDatabases& m_detectors;
    RoiSession& m_rois;
    StartCloseSteps& m_steps;
    RoiEfficiencySources m_sources;
    RoiEfficiencyTable m_table;
    int m_units = 0;
    bool m_allowEdit = false;
    bool m_cancelEnabled = false;
    bool m_reportEnabled = false;
};

}  // namespace mca
