// The peak analysis of the workstation: the found-peak list and its working arrays, the search and
// identification settings, the selected peak and the switches of what is drawn, with the commands
// that change them (search, clear, kill, move, select, add, defaults, report). The application owns
// one; the peak panel shows it and calls its commands, and the charts draw it through their layers.
// The search always analyses MCA 1 (summed with MCA 2 in the combined view).
#pragma once

#include "analysis/efficiency_lookup.h"
#include "analysis/identification_settings.h"
#include "analysis/peak_analysis_state.h"
#include "analysis/peak_editing.h"
#include "analysis/peak_search_settings.h"
#include "calibration/detector_databases.h"
#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/workstation.h"
#include "library/nuclide_library.h"
#include "report/report_builder.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace mca {

// What the operator switches on and off around the analysis: the curves drawn over chart 1, the
// labels, and the two kinds of manual editing.
enum class PeakSwitch { GaussFit, SecondDerivative, Expanded, Labels, AllowEdit, AllowAdd };

// The five fields of the panel read together before a search and whenever one changes.
struct PeakSearchFields {
    double sensitivity = 1.0;        // 0 .. 1000
    // 0 .. 1000: the classic search's minimum significance, or the noise-aware search's threshold
    // in standard deviations, whichever method is chosen.
    double minSignificance = 1.0;
    int lowCutoffChannel = 10;
    double keVSpread = 25.0;         // identification window, keV rule
    double percentSpread = 3.0;      // identification window, percent rule
};

class PeakSession {
public:
    // MCA 1's background: its rate in counts per second per channel (empty while none is loaded)
    // for the search, and its file for the report's header (empty: none).
    struct Background {
        std::function<std::span<const double>()> rate;
        std::function<std::string()> path;
    };

    // The shape calibration in force: the widths the search and the re-analysis use while it is
    // valid (width rule A), and the efficiency rows the report reads.
    struct ShapeCalibrationSource {
        std::function<PeakShapeModel()> widths;
        std::function<std::vector<ShapeEfficiencyRow>()> efficiencies;
    };

    // Every argument must outlive the session. The settings are read from `w.settings` now.
    PeakSession(Workstation& w, DetectorDatabases& detectors, const EnergyCalibration& calibration,
                const NuclideLibrary& library);
    ~PeakSession();
    PeakSession(const PeakSession&) = delete;
    PeakSession& operator=(const PeakSession&) = delete;

    // ---- state
    const PeakAnalysis& analysis() const { return *m_state; }
    const PeakSearchSettings& searchSettings() const { return m_search; }
    const IdentificationSettings& identificationSettings() const { return m_id; }
    // A search or an add left peaks: the list is worth drawing.
    bool peakSearchDone() const { return m_state->peaksPresent || !m_state->peaks.empty(); }
    bool switchOn(PeakSwitch which) const;
    // The peak panel is on screen: the shading shows and a double-click adds peaks.
    bool panelShown() const { return m_panelShown; }
    // The selected peak's edit fields; none on an empty list.
    std::optional<PeakEditFields> selectedPeakFields() const;
    // The input the peak functions read now (spectrum spans into the workstation).
    PeakAnalysisInput input() const;

    // ---- commands
    // True when the energy calibration converts channels; otherwise the operator is told
    // kPeakSearchNeedsCalibration and nothing changes.
    bool checkCalibration();
    // "Find &Peaks": refused with kPeakSearchNeedsCalibration (through the operator) while the
    // energy calibration converts no channel; otherwise the search and the identification. Names
    // the nuclides the identification skipped in a warning. Returns whether the search ran.
    bool findPeaks();
    // "C&lear Peaks".
    void clearPeaks();
    // "&Kill Peak": "Nothing to delete!" on an empty list, else the selected peak goes and the
    // rest are re-identified.
    void killPeak();
    // The edit buttons and keys: only with "&Allow Edit" on and a peak present.
    void movePeak(PeakMove move);
    void selectPeak(int number);
    void selectNextPeak();
    void selectPreviousPeak();
    // A double-click on the analysed chart at bottom-axis position `axisX` (a channel, or keV when
    // `energyAxis`): adds a peak there only while the panel is shown and "&Double Click Adds Peak"
    // is on. The operator hears the add's refusal.
    void doubleClicked(double axisX, bool energyAxis);
    // The axis changed between channels and energies: the list is re-analysed and re-identified.
    void reanalyse();

    // ---- settings
    // The fields as the operator left them; stored at once.
    void setFields(const PeakSearchFields& fields);
    PeakSearchFields fields() const;
    // The identification rule and the FWHM multiplier (0.01 .. 5, selects the FWHM rule); both
    // stored and the list relabelled.
    void setRule(IdWindowRule rule);
    void setFwhmMult(double value);
    // The panel's "Method": which search "Find &Peaks" runs; stored. The Significance field then
    // shows and sets that method's threshold.
    void setMethod(PeakSearchMethod method);
    PeakSearchMethod method() const { return m_search.method; }
    // "Defa&ults": smoothing width and identification spreads back, stored.
    void applyDefaults();
    void setSwitch(PeakSwitch which, bool on);
    void setPanelShown(bool shown) { m_panelShown = shown; }
    // Takes the stored thresholds, smoothing width and identification rule again (after the
    // settings file was read); the switches stay.
    void readSettings();
    // Writes the search keys and the identification rule into the settings store.
    void storeSettings();

    // ---- report
    bool reportAvailable() const { return m_state->listCommandsEnabled; }
    // "Peak-Based ID and Activity Report" of the list as it stands.
    ReportBuilder report() const;

    // ---- what other subsystems give and hear
    void setBackground(Background background) { m_background = std::move(background); }
    void setShapeCalibration(ShapeCalibrationSource shape) { m_shape = std::move(shape); }
    // The spectrum the list was found in is gone (Clear, or a file loaded): the list goes with it.
    void spectrumChanged();
    // Called after the list changed through spectrumChanged(), so a view that did not make the
    // change can redraw; one listener (null: none).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    DetectorRecord& record() const;
    void identify();

    Workstation& m_w;
    DetectorDatabases& m_detectors;
    const EnergyCalibration& m_calibration;
    const NuclideLibrary& m_library;
    std::unique_ptr<PeakAnalysis> m_state;   // large: kept on the heap
    PeakSearchSettings m_search;
    IdentificationSettings m_id;
    bool m_showLabels = false;
    bool m_panelShown = false;
    mutable DetectorRecord m_spareRecord;    // MCA 1 without a detector table
    Background m_background;
    ShapeCalibrationSource m_shape;
    std::function<void()> m_listener;
};

}  // namespace mca
