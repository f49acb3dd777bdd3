// The shape calibration's session: the calibration in force and the window's commands on it.
#include "shape/shape_session.h"

#include "core/errors.h"
#include "core/number_text.h"
#include "core/settings_store.h"
#include "report/report_files.h"
#include "report/rtf_report_reader.h"
#include "shape/shape_equations.h"
#include "shape/shape_file.h"
#include "shape/shape_report.h"
#include "shape/shape_slots.h"

namespace mca {

// Stores references to the workstation, energy calibration and library, and moves the sources in.
ShapeSession::ShapeSession(Workstation& w, const EnergyCalibration& energy, const NuclideLibrary& library,
                           ShapeSessionSources sources)
    : m_w(w), m_energy(energy), m_library(library), m_sources(std::move(sources)) {}

std::string ShapeSession::caption() const { return std::string(m_w.state.edition.windowCaption); }

// ---- the calibration in force

void ShapeSession::setWidthModel(ShapeWidthModel model, bool store) {
    m_widthModel = model;
    // The "1" / "0" values match what readSettings tests.
    if (store) writeSetting(m_w, kShapeWidthsByEnergyKey, model == ShapeWidthModel::Energy ? "1" : "0");
    changed();
}

void ShapeSession::readSettings() {
    // Any stored text other than "1", including the "0" default for a missing key, selects the
    // channel model.
    m_widthModel = readSetting(m_w, kShapeWidthsByEnergyKey, "0") == "1" ? ShapeWidthModel::Energy
                                                                        : ShapeWidthModel::Channel;
}

double ShapeSession::fwhmAtChannel(double channel) const {
    // The session's width model and energy calibration select and scale the width, so
    // setWidthModel changes what the searches get.
    return fwhmAtChannelFor(m_calibration, m_widthModel, m_energy, channel);
}

PeakShapeModel ShapeSession::peakShapeModel() const {
    PeakShapeModel model;
    model.valid = m_calibration.valid;
    // fwhmAtChannel stays empty while invalid. The lambda captures this, so it reads the
    // calibration at call time and needs the session alive.
    if (model.valid) model.fwhmAtChannel = [this](double channel) { return fwhmAtChannel(channel); };
    return model;
}

std::vector<ShapeEfficiencyRow> ShapeSession::efficiencyRows() const { return shapeEfficiencyRows(m_calibration); }

double efficiencyAtEnergy(const ShapeCalibration& cal, const EnergyCalibration& energy, int channelCount, double keV) {
    // The keV value is turned into a channel with the given channel count, and the efficiency is
    // read there.
    return EfficiencyAtChannel(cal, KeVToChannel(energy, keV, channelCount));
}

std::optional<std::function<double(double)>> ShapeSession::efficiencyByEnergy() const {
    // There is no function without a valid calibration and at least one efficiency point. The
    // channel count is read at each call.
    if (!m_calibration.valid || efficiencyPointCount(m_calibration) == 0) return std::nullopt;
    return [this](double keV) { return efficiencyAtEnergy(m_calibration, m_energy, m_w.state.channelCount, keV); };
}

std::optional<std::filesystem::path> ShapeSession::tablePath() const {
    // The detector record is read at call time, so selecting another detector changes the path.
    return shapeCalibrationPath(m_w.folders, m_sources.detector());
}

void ShapeSession::loadForDetector() {
    const std::optional<std::filesystem::path> path = tablePath();
    // A missing path or file is not reported and leaves the calibration in force as it is.
    if (path && std::filesystem::exists(*path)) loadFile(*path);
}

bool ShapeSession::loadFile(const std::filesystem::path& path) {
    try {
        // The table is assigned only if loading succeeds, so on either error m_calibration keeps
        // its old table and models.
        m_calibration.table = loadShapeCalibrationFile(path);
    } catch (const FileError& e) {
        m_w.op().message(e.what(), caption(), MessageKind::Error);
        return false;
    } catch (const ShapeFileError& e) {
        m_w.op().message(e.what(), caption(), MessageKind::Error);
        return false;
    }
    // Refits the models from the new table before listeners are told.
    ApplyShapeCalibration(m_calibration);
    changed();
    return true;
}

// ---- the window

bool ShapeSession::open() {
    // Checks run in order and the first failure is reported; an empty energyCalWindowOpen counts
    // as closed.
    if (m_sources.energyCalWindowOpen && m_sources.energyCalWindowOpen()) {
        m_w.op().message(kShapeCalNeedsClosedEnergyCal, caption());
        return false;
    }
    if (!m_energy.linearValid) {
        m_w.op().message(kShapeCalNeedsEnergyCal, caption());
        return false;
    }
    const FoundPeakList& peaks = m_sources.foundPeaks();
    // Only the first found peak's centroid energy is tested.
    if (peaks.empty() || !peaks.front().centroidKeV) {
        m_w.op().message(kShapeCalNeedsPeakSearch, caption());
        return false;
    }
    if (m_sources.showChannels) m_sources.showChannels();
    // The window works on its own copy. Searches keep using m_calibration until "Shape Cal" or
    // "Cancel" replaces it.
    m_working = m_calibration;
    ApplyShapeCalibration(m_working);
    m_entries = sourceEntriesFrom(m_working.table);
    m_units = shapeUnitsFrom(m_working.table);
    m_selected = 1;
    m_measurement.reset();
    m_equations = windowFwhmEquations(m_working.models);
    // The backup is taken after entries and units are read, from the same applied table.
    m_backup = m_working.table;
    m_shown = true;
    changed();
    return true;
}

void ShapeSession::selectSlot(int slot) {
    // Out-of-range slots are ignored without a message.
    if (slot < 1 || slot > kShapeSlotCount) return;
    m_selected = slot;
    changed();
}

bool ShapeSession::capture(double channel) {
    const FoundPeakList& peaks = m_sources.foundPeaks();
    if (peaks.empty()) {
        m_w.op().message(kCaptureNeedsFoundPeaks, caption());
        return false;
    }
    const CaptureInput input = m_sources.capture();
    // The peak is located with the calibration and channel count of the capture input, not the
    // session's.
    const std::optional<std::size_t> at = foundPeakAt(peaks, input.calibration, input.channelCount, channel);
    if (!at) {
        m_w.op().message(kCaptureFoundNoPeak, caption());
        return false;
    }
    return captureFoundPeak(*at);
}

bool ShapeSession::captureFoundPeak(std::size_t index) {
    const FoundPeakList& peaks = m_sources.foundPeaks();
    // The index is checked again because callers may pass an index from an older list.
    if (index >= peaks.size()) {
        m_w.op().message(kCaptureFoundNoPeak, caption());
        return false;
    }
    m_measurement = capturePeak(m_working.table, m_selected, peaks[index], m_sources.capture());
    // Records which slot the measurement belongs to, so clearSelected forgets it only when that
    // slot is cleared.
    m_measuredSlot = m_selected;
    // The slot holds another peak now: its source is entered again.
    m_entries[static_cast<std::size_t>(m_selected - 1)] = SourceEntry{};
    changed();
    return true;
}

SourceEntry& ShapeSession::entryAt(int slot) {
    // Slots are 1-based and entries 0-based; any other number throws out_of_range.
    if (slot < 1 || slot > kShapeSlotCount) throw std::out_of_range("shape slot " + std::to_string(slot));
    return m_entries[static_cast<std::size_t>(slot - 1)];
}

const SourceEntry& ShapeSession::entry(int slot) const {
    if (slot < 1 || slot > kShapeSlotCount) throw std::out_of_range("shape slot " + std::to_string(slot));
    return m_entries[static_cast<std::size_t>(slot - 1)];
}

DateTime ShapeSession::acquisitionStart() const {
    // A start-date text that parses takes precedence over the stored start time.
    if (const std::optional<DateTime> t = parseDateTimeText(m_w.state.startDateText)) return *t;
    return m_w.state.startTime;
}

void ShapeSession::entryChanged(int slot) {
    correctForDecay(entryAt(slot), m_library, acquisitionStart());
    changed();
}

void ShapeSession::setNuclide(int slot, const std::string& nuclide) {
    SourceEntry& e = entryAt(slot);
    e.nuclide = nuclide;
    // The line list is the new nuclide's: its first line is chosen.
    const std::vector<std::string> lines = linesOf(nuclide);
    // A nuclide with no gamma lines leaves the line empty.
    e.line = lines.empty() ? std::string() : lines.front();
    entryChanged(slot);
}

void ShapeSession::setLine(int slot, const std::string& line) {
    // Unlike the nuclide, certified activity, correction flag and certificate date setters, this
    // runs no decay correction.
    entryAt(slot).line = line;
    changed();
}

void ShapeSession::setCertifiedActivity(int slot, const std::string& activity) {
    entryAt(slot).certifiedActivity = activity;
    entryChanged(slot);
}

void ShapeSession::setDecayCorrection(int slot, bool on) {
    entryAt(slot).decayCorrection = on;
    entryChanged(slot);
}

void ShapeSession::setCertificateDate(int slot, const std::string& dateText) {
    entryAt(slot).certificateDate = dateText;
    entryChanged(slot);
}

void ShapeSession::setAppliedActivity(int slot, const std::string& activity) {
    entryAt(slot).appliedActivity = activity;
    changed();
}

bool ShapeSession::setUnits(const std::string& units) {
    // Unknown units are refused and m_units is left unchanged.
    if (!dpmPerShapeUnit(units)) return false;
    m_units = units;
    changed();
    return true;
}

std::vector<std::string> ShapeSession::linesOf(const std::string& nuclide) const {
    return gammaLineTexts(m_library, nuclide);
}

bool ShapeSession::shapeCal(const std::optional<std::filesystem::path>& file) {
    // Works on a copy, so a division error leaves both the window's and the in-force calibration
    // untouched.
    ShapeCalibration next = m_working;
    try {
        storeSourcesAndEfficiencies(next.table, m_entries, m_units, m_sources.countingTimes());
    } catch (const EfficiencyDivisionError& e) {
        m_w.op().message(std::string(e.what()) + "  Nothing was saved.", caption(), MessageKind::Error);
        return false;
    }
    // Slots are compacted before the fit, and the entries are re-read afterwards because slots may
    // have moved.
    compactSlots(next.table);
    ApplyShapeCalibration(next);
    m_working = next;
    m_measurement.reset();   // its slot may have moved up: the read-outs would name the wrong peak
    m_entries = sourceEntriesFrom(m_working.table);
    m_equations = windowFwhmEquations(m_working.models);
    // The calibration in force changes only here. Listeners are told before writing, and a write
    // failure does not undo the change or the true result.
    m_calibration = next;
    changed();
    writeFiles(next, file);
    return true;
}

void ShapeSession::writeFiles(const ShapeCalibration& cal, const std::optional<std::filesystem::path>& file) {
    // An explicit file takes precedence over the detector's table path.
    const std::optional<std::filesystem::path> path = file ? file : tablePath();
    if (!path) {
        m_w.op().message("The detector's key cannot name a file: the shape calibration holds for this session only.",
                         caption(), MessageKind::Warning);
        return;
    }
    ShapeReportInputs in{m_sources.header(), m_w.platform.clock.now(), m_energy, m_widthModel};
    try {
        saveShapeCalibrationFile(*path, cal.table);
        // The table is saved first; if it fails, the report is not written. The report path
        // follows whichever table path was used.
        saveReport(shapeCalibrationReport(cal, in), shapeReportPath(*path), ReportFormat::Rtf);
    } catch (const FileError& e) {
        m_w.op().message(e.what(), caption(), MessageKind::Error);
    }
}

void ShapeSession::clearAll(std::optional<bool> confirmed) {
    // The question is asked only when no answer was passed in.
    if (!confirmed) confirmed = m_w.op().question(kShapeClearAllQuestion, caption(), kYesNo) == Answer::Yes;
    if (!*confirmed) return;
    // Only the window's copy is cleared. The calibration in force and the backup stay as they
    // were, so "Cancel" restores them.
    clearShapeCalibration(m_working);
    const DateTime now = m_w.platform.clock.now();
    // Each cleared entry's certificate date is set to today at midnight.
    const std::string today = formatDateTimeText({now.year, now.month, now.day, 0, 0, 0, 0});
    for (SourceEntry& e : m_entries) {
        e = SourceEntry{};
        e.certificateDate = today;
    }
    m_measurement.reset();
    m_equations = windowFwhmEquations(m_working.models);
    changed();
}

void ShapeSession::clearSelected() {
    const std::string question = "This will completely clear all data for peak #" + std::to_string(m_selected) +
                                 ".  Are you sure you want to do this?";
    if (m_w.op().question(question, caption(), kYesNo) != Answer::Yes) return;
    // Row m_selected is slot m_selected, because row 0 is the table's unused row.
    m_working.table[static_cast<std::size_t>(m_selected)].fill(std::string());
    entryAt(m_selected) = SourceEntry{};
    if (m_measuredSlot == m_selected) m_measurement.reset();
    changed();
}

void ShapeSession::cancel() {
    // Restores the table from when the window opened into both copies, so a "Shape Cal" run since
    // then is reverted in the session, though its files stay written.
    m_working.table = m_backup;
    ApplyShapeCalibration(m_working);
    m_calibration = m_working;
    m_shown = false;
    m_measurement.reset();
    changed();
}

void ShapeSession::close() {
    // Both copies stay as they are; the next open replaces the working copy from the calibration
    // in force.
    m_shown = false;
    m_measurement.reset();
    changed();
}

std::optional<CaptureMarks> ShapeSession::marks() const {
    // Marks are shown only while the window is open and a capture has been measured.
    if (!m_shown || !m_measurement) return std::nullopt;
    return captureMarks(*m_measurement);
}

std::optional<ReportBuilder> ShapeSession::storedReport() {
    const std::optional<std::filesystem::path> path = tablePath();
    // The report is looked for beside the detector's table file; with no path it counts as
    // missing.
    if (!path || !std::filesystem::exists(shapeReportPath(*path))) {
        m_w.op().message(kShapeReportMissing, caption());
        return std::nullopt;
    }
    ReportBuilder stored = loadReport(shapeReportPath(*path));
    ReportBuilder report(shapeReportCaption(m_w.state.edition), kShapeReportFileName);
    // The stored paragraphs go at the start of a new builder, so the caption comes from the
    // current edition.
    report.insertParagraphs(0, stored.paragraphs());
    return report;
}

}  // namespace mca
