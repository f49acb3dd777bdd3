// The shape and efficiency calibration of the workstation: the calibration in force (MCA 1's
// selected detector's table and its models, loaded from its .ush file), the width model the
// searches use, and the "Shape and Efficiency Calibration" window's state around it: its own
// copy of the table, the slot being filled, the source entries, the backup "Cancel" restores.
// The application owns one; the window shows it and runs its commands.
#pragma once

#include "analysis/efficiency_lookup.h"
#include "analysis/found_peak.h"
#include "analysis/peak_inputs.h"
#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/moment.h"
#include "core/workstation.h"
#include "library/nuclide_library.h"
#include "report/report_builder.h"
#include "report/report_header.h"
#include "shape/shape_calibration.h"
#include "shape/shape_capture.h"
#include "shape/shape_sources.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mca {

inline constexpr const char* kShapeCalNeedsClosedEnergyCal =
    "Cannot perform Shape Calibration while Energy Calibration Window is open.";
inline constexpr const char* kShapeCalNeedsEnergyCal =
    "Cannot perform Shape Calibration until Energy Calibration has been completed!";
inline constexpr const char* kShapeCalNeedsPeakSearch =
    "Cannot perform Shape calibration unless a current Peak Search is displayed!";
inline constexpr const char* kShapeClearAllQuestion =
    "This will completely clear all shape calibration data.  Are you sure you want to do this?";
// The settings key of the width model choice ("1": widths fitted against energy).
inline constexpr const char* kShapeWidthsByEnergyKey = "ShapeWidthsByEnergy";

// What the shape calibration reads of the rest of the application.
struct ShapeSessionSources {
    std::function<const FoundPeakList&()> foundPeaks;     // the last search's list
    std::function<CaptureInput()> capture;                // spectra and SmoothedSpectrum of that search
    std::function<DetectorRecord&()> detector;            // MCA 1's selected record
    std::function<ReportHeaderInputs()> header;           // the report's common header
    std::function<CountingTimes()> countingTimes;
    std::function<bool()> energyCalWindowOpen;            // empty: never open
    std::function<void()> showChannels;                   // the spectrum axis to channels; may be empty
};

class ShapeSession {
public:
    // Every argument must outlive the session.
    ShapeSession(Workstation& w, const EnergyCalibration& energy, const NuclideLibrary& library,
                 ShapeSessionSources sources);

    // ---- the calibration in force
    const ShapeCalibration& calibration() const { return m_calibration; }
    bool valid() const { return m_calibration.valid; }
    ShapeWidthModel widthModel() const { return m_widthModel; }
    // Stored in the settings at once unless `store` is false (FileError when it cannot be written).
    void setWidthModel(ShapeWidthModel model, bool store = true);
    // The width the searches use while the calibration is valid, in channels at a channel.
    double fwhmAtChannel(double channel) const;
    // What the peak search and re-analysis read: the valid flag and fwhmAtChannel.
    PeakShapeModel peakShapeModel() const;
    // The slots up to the first without an absolute efficiency, as the peak report reads them.
    std::vector<ShapeEfficiencyRow> efficiencyRows() const;
    // Absolute efficiency at an energy in keV while the calibration is valid (the isotope lines'
    // "Eff x"); nullopt otherwise.
    std::optional<std::function<double(double keV)>> efficiencyByEnergy() const;
    // MCA 1's detector's table file; nullopt when its key cannot name a file.
    std::optional<std::filesystem::path> tablePath() const;
    // Reads the detector's table into the session when the file exists, and applies it; a file
    // that cannot be read or is not a table is told to the operator and changes nothing.
    void loadForDetector();
    // Reads the table at `path` into the session and applies it; false, told to the operator, when
    // it cannot be read or is not a table (the session is then unchanged).
    bool loadFile(const std::filesystem::path& path);
    // Takes the width model from the settings file.
    void readSettings();

    // ---- the window
    // "Advanced Shape and Eff Calibrate...": refused (told) while the energy calibration window is
    // open, without a linear energy calibration, or without a found peak; otherwise shows the axis
    // in channels, copies the session's table, applies it, reads the source entries, selects slot
    // 1 and keeps the backup for "Cancel".
    bool open();
    bool shown() const { return m_shown; }
    // The window program tells whether its Energy Calibration window is open.
    void setEnergyCalWindowOpen(std::function<bool()> open) { m_sources.energyCalWindowOpen = std::move(open); }
    const ShapeCalibration& working() const { return m_working; }
    int selectedSlot() const { return m_selected; }
    // 1..9; other numbers change nothing.
    void selectSlot(int slot);
    // A double-click on the spectrum at channel t (fractional) captures the found peak there into
    // the selected slot; the operator hears why not.
    bool capture(double channel);
    // Captures found peak `index` (0-based, in list order) into the selected slot.
    bool captureFoundPeak(std::size_t index);
    // The last capture's measurement while the window shows it: "Shape Cal", clearing its slot,
    // Cancel and Close forget it.
    const std::optional<PeakMeasurement>& lastMeasurement() const { return m_measurement; }
    // That capture's baseline and Gaussian outline, while the window is shown.
    std::optional<CaptureMarks> marks() const;

    // The source entries of slot 1..9; each change runs the decay correction of that slot.
    const SourceEntry& entry(int slot) const;
    const SourceEntries& entries() const { return m_entries; }
    void setNuclide(int slot, const std::string& nuclide);
    void setLine(int slot, const std::string& line);
    void setCertifiedActivity(int slot, const std::string& activity);
    void setDecayCorrection(int slot, bool on);
    void setCertificateDate(int slot, const std::string& dateText);
    void setAppliedActivity(int slot, const std::string& activity);
    const std::string& units() const { return m_units; }
    // One of kShapeActivityUnits; false for any other text.
    bool setUnits(const std::string& units);
    // The gamma lines of a nuclide, as the line list offers them.
    std::vector<std::string> linesOf(const std::string& nuclide) const;

    // "Shape Cal": stores the sources and efficiencies (told and nothing changed on a division
    // error), compacts the slots, fits, makes the table the session's, writes the .ush and the
    // report; `file` in place of the detector's table file. Returns whether the calibration was
    // taken.
    bool shapeCal(const std::optional<std::filesystem::path>& file = std::nullopt);
    // The window's equations: the linear and quadratic FWHM models.
    const std::string& equations() const { return m_equations; }
    // "Clear All" and "Clear Selected", each after its question (`confirmed`: answered beforehand).
    void clearAll(std::optional<bool> confirmed = std::nullopt);
    void clearSelected();
    // "Cancel": the backup back into the window and the session, applied, and the window closes.
    void cancel();
    // "Close": the window closes keeping the session's table.
    void close();
    // "Report...": the stored report; nullopt, told "Efficiency Report not found.", when missing.
    std::optional<ReportBuilder> storedReport();

    // The window or the calibration in force changed.
    Moment<> changed{"shape calibration changed"};

private:
    SourceEntry& entryAt(int slot);
    void entryChanged(int slot);
    DateTime acquisitionStart() const;
    void writeFiles(const ShapeCalibration& cal, const std::optional<std::filesystem::path>& file);
    std::string caption() const;

    Workstation& m_w;
    const EnergyCalibration& m_energy;
    const NuclideLibrary& m_library;
    ShapeSessionSources m_sources;
    ShapeCalibration m_calibration;
    ShapeWidthModel m_widthModel = ShapeWidthModel::Channel;

    bool m_shown = false;
    ShapeCalibration m_working;
    ShapeTable m_backup;
    SourceEntries m_entries;
    std::string m_units = "dpm";
    int m_selected = 1;
    std::optional<PeakMeasurement> m_measurement;
    int m_measuredSlot = 0;
    std::string m_equations;
};

// The peak efficiency of a calibration at an energy: the channel of the energy under `energy`,
// then EfficiencyAtChannel.
double efficiencyAtEnergy(const ShapeCalibration& cal, const EnergyCalibration& energy, int channelCount,
                          double keV);

}  // namespace mca
