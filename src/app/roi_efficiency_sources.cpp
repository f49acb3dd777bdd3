// What the ROI efficiency calibration reads of the application: the ROI analysis's view of MCA 1's
// spectrum and background, the shape calibration's efficiency and a file's modification time.
#include "app/application.h"

#include "core/date_time.h"
#include "report/report_header.h"

namespace mca {

RoiEfficiencySources Application::roiEfficiencySources() {
    RoiEfficiencySources sources;
    sources.spectrum = [this] { return roiAnalysisSources().input(); };
    // The shape calibration keeps one absolute (peak) efficiency curve; it serves both forms.
    sources.shapeEfficiency = [this](double channel) -> std::optional<AbsoluteEfficiencies> {
        if (!m_shape.valid() || efficiencyPointCount(m_shape.calibration()) == 0) return std::nullopt;
        const double e = EfficiencyAtChannel(m_shape.calibration(), channel);
        return AbsoluteEfficiencies{e, e};
    };
    sources.modifiedText = [](const std::filesystem::path& file) {
        const auto t = fileModifiedTime(file.string());
        return t ? formatDateTimeText(*t) : std::string();
    };
    sources.report = [this] {
        RoiEfficiencyReportInputs in;
        in.header = gatherReportHeaderInputs(m_workstation, SelectedRecord(m_detectors, 1), m_backgrounds.path());
        in.performed = localDateTimeNow();
        return in;
    };
    return sources;
}

}  // namespace mca
