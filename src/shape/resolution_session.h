// The resolution window's state ("FWHM and Shape Calibration"): the one measurement of the
// program, the m and w entries, the report options and comment, whether the window is shown and
// its controls enabled, and its commands: measure at a double-click, widen or narrow the region,
// "Shape Cal" into fields 44 and 45 of MCA 1's detector, and the three copies to the clipboard.
#pragma once

#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/moment.h"
#include "core/workstation.h"
#include "report/report_header.h"
#include "shape/resolution_measurement.h"
#include "shape/resolution_report.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mca {

inline constexpr const char* kResolutionNeedsClosedEnergyCal =
    "Cannot perform Shape Calibration while Energy Calibration Window is open.";
inline constexpr const char* kResolutionNeedsEnergyCal =
    "Cannot perform Shape Calibration until Energy Calibration has been completed!";
inline constexpr const char* kResolutionOffline =
    "MCA is offline.  This shape calibration will exist for the current session only.";
inline constexpr const char* kResolutionWindowCaption = "FWHM and Shape Calibration";
// The value "Shape Cal" stores in an empty w field, and the one showing the window writes there.
inline constexpr const char* kResolutionShownFwhmToPeak = "3.5";

// The report picture: what the picture shows besides the spectrum view's own trace.
struct ResolutionPicture {
    std::vector<std::string> header;
    std::vector<std::string> footer;
    ResolutionMarks marks;
    int heightPixels = kResolutionPictureHeight;
};

// What the window reads of the rest of the application.
struct ResolutionSources {
    std::function<ResolutionInput()> input;            // MCA 1's spectrum and the energy calibration
    std::function<DetectorRecord&()> detector;         // MCA 1's selected record
    std::function<ReportHeaderInputs()> header;
    std::function<bool()> energyCalWindowOpen;         // empty: never open
};

// The four width buttons: "Narrower, large steps" ... "Wider, large steps".
enum class WidthStep { NarrowerLarge, NarrowerSmall, WiderSmall, WiderLarge };
double widthStepSize(WidthStep step);

class ResolutionSession {
public:
    ResolutionSession(Workstation& w, ResolutionSources sources);

    // "Shape Calibrate...": refused (told) while the energy calibration window is open or with
    // neither energy fit valid; otherwise the window shows (see show()).
    bool open();
    // Showing: reads the options; fills MCA 1's record's empty fields 44 and 45 with "1" and
    // "3.5" and loads the entries from them; clears the marks.
    void show();
    // Hiding: writes the options and comment (FileError), disables the controls, clears the marks.
    void hide();
    bool shown() const { return m_shown; }
    // The window program tells whether its Energy Calibration window is open.
    void setEnergyCalWindowOpen(std::function<bool()> open) { m_sources.energyCalWindowOpen = std::move(open); }
    // Enabled by a measurement, disabled again by hiding.
    bool controlsEnabled() const { return m_controlsEnabled; }

    // A double-click on the main chart while shown, at a channel or (on an energy axis) at keV.
    void doubleClicked(double axisX, bool energyAxis);
    // MeasureResolution at a channel, then the controls are enabled.
    void measure(int channel);
    const ResolutionState& state() const { return m_state; }
    // The window's marks; none while hidden or before a measurement.
    std::optional<ResolutionMarks> marks() const;

    // The entries as shown.
    const std::string& sqrtToFwhmText() const { return m_mText; }
    const std::string& fwhmToPeakText() const { return m_wText; }
    // A typed m: used by the next refresh and stored by "Shape Cal". False for text that is not a
    // number (the entry keeps its value).
    bool setSqrtToFwhmText(const std::string& text);
    // A typed or stepped w within 0.001 .. 100 (clamped), then a refresh.
    bool setFwhmToPeak(double w);
    // A width button: w changes (a refresh) and the button refreshes once more.
    void stepWidth(WidthStep step);

    const ResolutionReportOptions& options() const { return m_options; }
    // A clicked option or the comment box losing the focus: a refresh.
    void setOptions(const ResolutionReportOptions& options);

    // "Shape Cal": offline the operator hears that it holds for this session only; then the m
    // and w entries go into fields 44 and 45 of MCA 1's record ("1" and "2.35" for empty ones).
    void shapeCal();

    std::vector<std::string> headerLines() const;
    std::vector<std::string> footerLines() const;
    // The report picture, or only the spectrum (no header or footer, 400 pixels high).
    ResolutionPicture picture(bool spectrumOnly) const;
    // "Copy Header and Footer Text to Clipboard".
    void copyText();
    // The window draws the picture into PNG bytes; none headless, and then nothing is copied.
    void setPictureRenderer(std::function<std::string(const ResolutionPicture&)> renderer) {
        m_renderer = std::move(renderer);
    }
    bool canCopyPicture() const { return m_controlsEnabled && static_cast<bool>(m_renderer); }
    // "Copy Entire Report to Clipboard (as Bitmap)" and "Copy Only Spectrum to Clipboard (as
    // Bitmap)"; the latter ends with a refresh.
    void copyPicture(bool spectrumOnly);

    // The measurement, entries, options or marks changed.
    Moment<> changed{"resolution changed"};

private:
    void refresh();
    std::string caption() const { return kResolutionWindowCaption; }

    Workstation& m_w;
    ResolutionSources m_sources;
    ResolutionState m_state;
    ResolutionReportOptions m_options;
    std::string m_mText = "1";
    std::string m_wText = kResolutionShownFwhmToPeak;
    bool m_shown = false;
    bool m_controlsEnabled = false;
    bool m_marksShown = false;
    std::function<std::string(const ResolutionPicture&)> m_renderer;
};

}  // namespace mca
