// The common report header block and the gathering of its inputs from the workstation.
#include "report/report_header.h"

#include "core/hardware_codes.h"
#include "core/number_text.h"
#include "core/workstation.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace mca {

namespace {

// Builds "<label> saved <date>". A nullopt date, which fileModifiedTime returns when the file
// cannot be read, puts kFileNotFoundText where the date would go, so the saved line appears
// whenever its path line does.
std::string savedLine(const std::string& label, const std::optional<DateTime>& modified) {
    return label + " saved " + (modified ? formatDateTimeText(*modified) : std::string(kFileNotFoundText));
}

std::string acquisitionTimeLine(const ReportHeaderInputs& in) {
    // The seconds are shown as the screen's text, and the minutes are computed from the numeric
    // seconds with formatGeneral at precision 4, so 300 seconds gives 5 minutes.
    return "Acquisition Time = " + in.elapsedSecondsText + " seconds = " + formatGeneral(in.elapsedSeconds / 60.0, 4) +
           " minutes";
}

// Paragraph 2 of a document that opens with a title and its blank line, else the end.
std::size_t afterTitleBlank(const ReportBuilder& report) {
    const auto& p = report.paragraphs();
    // The title is recognised only by paragraph 0 having the title point size and paragraph 1
    // being empty. Any other document, including an empty one, gives its current size.
    if (p.size() >= 2 && p[0].style.sizePoints == kTitlePoints && p[1].text.empty()) return 2;
    return p.size();
}

}  // namespace

// Every report's addTitle uses this: the edition's product name, a colon and two spaces, then the
// report name.
std::string reportTitle(const Edition& edition, const std::string& name) {
    return std::string(edition.productName) + ":  " + name;
}

double sampleDivisor(const ReportHeaderInputs& in) {
    const std::optional<double> q = parseFloat(in.sampleQuantity);
    // A negative quantity is returned unchanged. The useSampleQuantity flag is not checked here,
    // so callers must test it before printing per-quantity lines.
    return q && *q != 0 ? *q : 1.0;
}

// The block ends with an empty string as its closing blank. The ROI activity report drops that
// blank before it appends its option lines.
std::vector<std::string> commonHeaderLines(const ReportHeaderInputs& in) {
    std::vector<std::string> lines;
    // The spectrum and the background each give either a path line and a saved line, or a single
    // placeholder line. The block's length therefore varies by up to two lines.
    if (in.spectrumFromFile) {
        lines.push_back("Spectrum File: " + in.spectrumPath);
        lines.push_back(savedLine("Spectrum File", in.spectrumModified));
    } else {
        lines.push_back("Spectrum File: (spectrum not saved)");
    }
    if (!in.backgroundPath.empty()) {
        lines.push_back("Background File: " + in.backgroundPath);
        lines.push_back(savedLine("Background File", in.backgroundModified));
    } else {
        lines.push_back("Background File: (no background was subtracted)");
    }
    lines.push_back("Sample Description:  " + (in.sampleDescription.empty() ? "None" : in.sampleDescription));
    lines.push_back("Sample Quantity:  " +
                    (in.useSampleQuantity ? in.sampleQuantity + " " + in.sampleUnits : std::string("None")));
    lines.emplace_back();
    lines.push_back(std::string(in.edition.instrumentName) + " s/n " + in.instrumentSerial);
    lines.push_back("Detector s/n " + in.detectorSerial + ", " + in.detectorManufacturer + " " +
                    in.detectorDescription + ", " + in.cableLength + " " + in.cableUnits + " cable");
    lines.push_back("Operating Voltage = " + in.operatingVoltage + "V");
    lines.push_back("Coarse Gain = " + in.coarseGainText);
    lines.push_back("Fine Gain = " + formatFixed(in.fineGainFactor, 3));
    // The overall gain is the coarse text parsed as a number times the fine factor. An empty or
    // unparsable coarse text gives 0, which gathering produces for an out-of-range index. For
    // example, coarse "4" with factor 0.5 prints 2.000.
    const double coarse = parseFloat(in.coarseGainText).value_or(0.0);
    lines.push_back("Overall Gain = " + formatFixed(coarse * in.fineGainFactor, 3));
    lines.push_back("Threshold = " + in.threshold + " mV");
    lines.push_back(acquisitionTimeLine(in));
    lines.emplace_back();
    return lines;
}

void addCommonHeader(ReportBuilder& report, const ReportHeaderInputs& in, const std::vector<std::string>& extraLines) {
    // The position is taken before the header is appended. When the document holds only a title
    // and its blank, the position equals the header's start, so the extras land ahead of the whole
    // block. If other paragraphs follow the title, the extras go before those.
    const std::size_t extrasAt = afterTitleBlank(report);
    const ReportStyle regular{kBodyPoints, false};
    for (const std::string& line : commonHeaderLines(in)) report.addParagraph(line, regular);
    std::vector<ReportParagraph> extras;
    for (const std::string& line : extraLines) extras.push_back(ReportParagraph{line, regular});
    report.insertParagraphs(extrasAt, extras);
}

std::optional<DateTime> fileModifiedTime(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // Because the error_code overload is used, a missing file or any other filesystem error gives
    // nullopt instead of throwing.
    if (error) return std::nullopt;
    // The file clock is converted to system time and cast to system_clock's duration so that
    // to_time_t accepts it. Fractions of a second are dropped.
    const auto system = std::chrono::file_clock::to_sys(written);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    // localtime_r converts to the local time zone, and its failure also gives nullopt.
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    // tm counts years from 1900 and months from 0, hence the offsets. The last field is always 0.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
}

ReportHeaderInputs gatherReportHeaderInputs(const Workstation& w, const DetectorRecord& r,
                                            const std::string& backgroundPath) {
    // Serial number and gain settings always come from session 1.
    const InstrumentSession& mca1 = w.session(1);
    ReportHeaderInputs in;
    in.edition = w.state.edition;
    in.spectrumPath = w.screen.spectrumFileName;
    // A spectrum flagged as from a file but with no screen file name is treated as unsaved, so an
    // empty path is never printed.
    in.spectrumFromFile = w.state.spectrumFromFile && !in.spectrumPath.empty();
    // The date is read from disk when the inputs are gathered. A file deleted since it was saved
    // therefore shows the not-found text.
    if (in.spectrumFromFile) in.spectrumModified = fileModifiedTime(in.spectrumPath);
    in.backgroundPath = backgroundPath;
    if (!backgroundPath.empty()) in.backgroundModified = fileModifiedTime(backgroundPath);
    in.sampleDescription = w.sample.description;
    in.useSampleQuantity = w.sample.useQuantity;
    in.sampleQuantity = w.sample.quantity;
    in.sampleUnits = w.settings.sampleUnits;
    in.instrumentSerial = mca1.serialNumber;
    in.detectorSerial = r[field::kSerial];
    in.detectorManufacturer = r[field::kName];
    in.detectorDescription = r[field::kDescription];
    in.cableLength = r[field::kCableLength];
    in.cableUnits = r[field::kCableUnits];
    in.operatingVoltage = r[field::kHighVoltage];
    in.threshold = r[field::kThreshold];
    const auto coarse = static_cast<std::size_t>(mca1.settings.coarseGainIndex);
    // An index outside kCoarseGainTexts leaves the text empty. The header then prints a blank
    // coarse gain and an overall gain of 0.
    in.coarseGainText = coarse < kCoarseGainTexts.size() ? std::string(kCoarseGainTexts[coarse]) : std::string{};
    // Fine position p maps to (p + 1) / (kMaxFineGain + 1). The top position gives exactly 1.0,
    // and position 0 gives the smallest nonzero factor.
    in.fineGainFactor = (mca1.settings.fineGain + 1) / static_cast<double>(kMaxFineGain + 1);
    // The seconds text and the numeric seconds come from different sources: the screen field and
    // the state's real time.
    in.elapsedSecondsText = w.screen.elapsedTime;
    in.elapsedSeconds = w.state.realTime;
    return in;
}

}  // namespace mca
