// Where the shape calibration and the resolution measurement take part in the application: what
// they read of it, when the detector's shape table is loaded, and what they give the peak search,
// its report and the isotope lines.
#include "app/application.h"

#include "analysis/efficiency_lookup.h"
#include "analysis/peak_session_inputs.h"
#include "core/number_text.h"
#include "report/report_header.h"
#include "spectrumio/spectrum_file_writer.h"

namespace mca {

namespace {

// The counts the peak search analysed: MCA 2's are added in the combined view.
std::span<const double> summedCounts(const Workstation& w) {
    if (w.state.view.twoInstrumentView == TwoInstrumentView::Combined && w.session(2).open) {
        return std::span<const double>(w.session(2).spectrum.counts);
    }
    return {};
}

}  // namespace

ShapeSessionSources Application::shapeSources() {
    ShapeSessionSources sources;
    sources.foundPeaks = [this]() -> const FoundPeakList& { return m_peaks.analysis().peaks; };
    sources.capture = [this] {
        CaptureInput in;
        in.counts = std::span<const double>(m_workstation.session(1).spectrum.counts);
        in.summedCounts = summedCounts(m_workstation);
        in.smoothed = &m_peaks.analysis().smoothedSpectrum;
        in.calibration = m_energy;
        in.channelCount = m_workstation.state.channelCount;
        return in;
    };
    sources.detector = [this]() -> DetectorRecord& { return SelectedRecord(m_detectors, 1); };
    sources.header = [this] {
        return gatherReportHeaderInputs(m_workstation, SelectedRecord(m_detectors, 1), m_backgrounds.path());
    };
    sources.countingTimes = [this] {
        const BackgroundSpectrum& background = m_backgrounds.background(1);
        return CountingTimes{m_workstation.screen.elapsedTime,
                             background.record ? formatFull(background.countingSeconds) : std::string()};
    };
    sources.showChannels = [this] { m_workstation.commands.run("XAxis", {"channels"}); };
    return sources;
}

ResolutionSources Application::resolutionSources() {
    ResolutionSources sources;
    sources.input = [this] {
        ResolutionInput in;
        in.counts = std::span<const double>(m_workstation.session(1).spectrum.counts);
        in.twoInstrumentLayout = usesTwoInstrumentLayout(m_workstation, 1);
        if (in.twoInstrumentLayout) in.secondCounts = std::span<const double>(m_workstation.session(2).spectrum.counts);
        in.channelCount = m_workstation.state.channelCount;
        in.calibration = m_energy;
        return in;
    };
    sources.detector = [this]() -> DetectorRecord& { return SelectedRecord(m_detectors, 1); };
    sources.header = [this] {
        return gatherReportHeaderInputs(m_workstation, SelectedRecord(m_detectors, 1), m_backgrounds.path());
    };
    return sources;
}

void Application::registerShape() {
    const std::string shape = "shape calibration";
    Moments& moments = m_workstation.moments;
    m_steps.settingsLoaded.subscribe(shape, [this] { m_shape.readSettings(); });
    // The detector's table comes at start (online), with MCA 1's detector, and with a spectrum
    // loaded offline; selecting another detector keeps the table until one is found for it.
    m_steps.loadLastFiles.subscribe(shape, [this] {
        if (!m_workstation.state.offline) m_shape.loadForDetector();
    });
    moments.firstDetectorChosen.subscribe(shape, [this] { m_shape.loadForDetector(); });
    moments.spectrumLoaded.subscribe(shape, [this](int n) {
        if (n == 1 && m_workstation.state.offline) m_shape.loadForDetector();
    });
    m_peaks.setShapeCalibration({[this] { return m_shape.peakShapeModel(); }, [this] { return m_shape.efficiencyRows(); }});
    m_librarySession.setEfficiencyProvider([this] { return m_shape.efficiencyByEnergy(); });
    // The library-based analysis fits at the same widths and reads the same efficiencies.
    m_libraryAnalysis.setShape([this] { return m_shape.peakShapeModel(); });
    m_libraryAnalysis.setEfficiency([this](double channel) {
        EfficiencyTables tables;
        setShapeEfficiencies(tables, m_shape.peakShapeModel().valid, m_shape.efficiencyRows());
        return efficiencyAtChannel(tables, channel);
    });
    m_shape.changed.subscribe(shape, [this] { m_workstation.moments.viewChanged(); });
    m_resolution.changed.subscribe("resolution", [this] { m_workstation.moments.viewChanged(); });
}

}  // namespace mca
