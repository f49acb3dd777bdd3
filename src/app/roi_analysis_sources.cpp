// What ROI analysis reads of the application: MCA 1's spectrum (with MCA 2's in the combined view
// of two instruments), its elapsed time, MCA 1's background rate and counting time, and the
// report's common header; and what the activity report adds: the sample panel's report units.
#include "app/application.h"

#include "analysis/activity_units.h"
#include "report/report_header.h"

namespace mca {

RoiAnalysisSources Application::roiAnalysisSources() {
    RoiAnalysisSources sources;
    sources.input = [this] {
        const Workstation& w = m_workstation;
        RoiAnalysisInput in;
        in.counts = std::span<const double>(w.session(1).spectrum.counts);
        if (w.state.view.twoInstrumentView == TwoInstrumentView::Combined && w.session(2).open) {
            in.summedCounts = std::span<const double>(w.session(2).spectrum.counts);
        }
        in.backgroundRate = m_backgrounds.analysisRate();
        in.backgroundSeconds = m_backgrounds.background(1).countingSeconds;
        in.seconds = w.state.realTime;
        in.channelCount = w.state.channelCount;
        return in;
    };
    sources.report = [this] {
        RoiCountReportInputs in;
        in.header = gatherReportHeaderInputs(m_workstation, SelectedRecord(m_detectors, 1), m_backgrounds.path());
        in.seconds = m_workstation.state.realTime;
        in.backgroundLoaded = m_backgrounds.loaded();
        return in;
    };
    return sources;
}

RoiBasedSources Application::roiBasedSources() {
    return {[this] {
        RoiActivityReportInputs in;
        in.header = gatherReportHeaderInputs(m_workstation, SelectedRecord(m_detectors, 1), m_backgrounds.path());
        in.seconds = m_workstation.state.realTime;
        in.units = activityUnitsFrom(m_workstation.settings);
        return in;
    }};
}

}  // namespace mca
