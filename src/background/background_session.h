// The reference spectra held beside the live ones: a background per instrument, kept as a count
// rate per channel that the charts subtract (scaled to the counting time) and the peak analyses
// take off, and MCA 1's static comparison spectrum. The session owns them, the shared background
// path and the status panel's text; the charts' "Show Background Subtracted" and "Show Static
// Spectrum" switches are the chart layers' own, which the session sets.
#pragma once

#include "core/moment.h"
#include "core/workstation.h"
#include "display/chart_layers.h"
#include "spectrumio/spectrum_commit_policy.h"
#include "spectrumio/spectrum_record.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace mca {

inline constexpr const char* kBackgroundDifferentDetector =
    "Spectrum taken using different detector.  Cannot be loaded as background.";
inline constexpr const char* kBackgroundWithoutTime =
    "The spectrum has no counting time.  Cannot be loaded as background.";
inline constexpr const char* kBackgroundSubtractedText = "Bkgd Subtracted";
inline constexpr const char* kBackgroundLoadedText = "Bkgd Loaded";

// One instrument's background.
struct BackgroundSpectrum {
    std::optional<SpectrumRecord> record;   // the file as read; none while not loaded
    double countingSeconds = 0;             // the file's counting time
    ChannelValues rawRate{};                // counts / counting time
    ChannelValues rate{};                   // what is subtracted: raw, or smoothed (MCA 1)
};

class BackgroundSession {
public:
    BackgroundSession(Workstation& w, ChartLayers& layers) : m_w(w), m_layers(layers) {}

    // Takes a background record into instrument n (1..4) after the detector check against the
    // instrument's selected record and, for MCA 1, the setting warnings. A refused record changes
    // nothing. On success the path is the record's, subtraction is shown and MCA 1's rate is
    // derived again.
    bool load(int n, const SpectrumRecord& record, const DetectorRecord& selected, const PanelTexts& panel);
    // "Clear Background": every instrument's background gone, subtraction off and not offered.
    void clear();
    // RederiveBackground: MCA 1's rate from its background at the current channel count,
    // smoothed while "Smooth Bkgd" (Settings::smoothBkgd) is checked.
    void rederive();
    // "Show Background Subtracted"; the status panel follows.
    void setSubtractionShown(bool on);

    bool loaded() const { return m_loaded; }
    const std::string& path() const { return m_path; }
    const BackgroundSpectrum& background(int n) const;
    // Instrument n's subtracted rate while it has a background; null otherwise.
    const ChannelValues* rate(int n) const;
    // MCA 1's rate for the analyses, which use it whether or not the charts subtract it.
    std::span<const double> analysisRate() const;

    // "Save Current Spectrum to Static Display": MCA 1's counts of channels 0 .. N-1, shown.
    void copyToStatic();
    // The static load: channels 1 .. 4095 of the record; the length becomes the first channel the
    // file does not hold, unless it holds them all. Channel 0 keeps its value.
    void loadStatic(const SpectrumRecord& record);
    void setStaticShown(bool on);
    // A spectrum file loaded for instrument n: MCA 1's file sets how many channels the static
    // trace draws, whether or not a static spectrum is held yet.
    void spectrumLoaded(int n);
    // Null until a static spectrum was copied or loaded.
    const StaticSpectrumData* staticSpectrum() const { return m_staticHeld ? &m_static : nullptr; }

    // Something the charts draw changed.
    Moment<> changed;

private:
    static std::size_t indexOf(int n);
    BackgroundSpectrum& slot(int n);

    Workstation& m_w;
    ChartLayers& m_layers;
    std::array<BackgroundSpectrum, kInstrumentCount> m_backgrounds;
    std::string m_path;
    bool m_loaded = false;
    StaticSpectrumData m_static;
    bool m_staticHeld = false;
};

// The charts' background and static layers from the session.
ChartLayerProvider backgroundChartLayer(const BackgroundSession& session);

}  // namespace mca
