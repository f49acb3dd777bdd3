// The Resolution Report: header and footer lines around the picture of a measured peak, their
// options (kept in section Values of the settings file) and the picture's height.
#pragma once

#include "calibration/detector_record.h"
#include "core/edition.h"
#include "report/report_header.h"
#include "shape/resolution_measurement.h"

#include <string>
#include <vector>

namespace mca {

class Workstation;

// The report options: the window's check boxes and the comment box ("Footer:").
struct ResolutionReportOptions {
    bool showNet = true;          // chkNet "Display shows net"
    bool serial = true;           // chkVORAData "Include MCA S/N"
    bool hardware = true;         // chkVORAHardware "Include MCA Hardware Settings"
    bool sums = true;             // chkSums "Include Peak Gross, Net, and Bkgd"
    bool detector = true;         // chkDetInfo "Include Detector Information"
    bool comment = true;          // chkComment "Include Comment"
    std::string commentText = "Howdy";   // memComment, one line per paragraph

    bool operator==(const ResolutionReportOptions&) const = default;
};

// The keys in section Values, in the order above, then the comment's.
inline constexpr const char* kResolutionOptionKeys[] = {"chkNet",   "chkVORAData", "chkVORAHardware",
                                                        "chkSums",  "chkDetInfo",  "chkComment"};
inline constexpr const char* kResolutionCommentKey = "memComment";

// Read from and written to the settings file now; a missing or unreadable key takes its default.
ResolutionReportOptions readResolutionReportOptions(const Workstation& w);
// Throws FileError.
void writeResolutionReportOptions(const Workstation& w, const ResolutionReportOptions& options);

// "VORA-II Resolution Report" (TREL: "TREL Resolution Report", OSKA alike), then the serial and
// hardware blocks the options ask for.
std::vector<std::string> resolutionHeaderLines(const ReportHeaderInputs& in, const ResolutionReportOptions& options);

// The resolution line (texts of the last refresh), then the sums, the detector and the comment
// as the options ask.
std::vector<std::string> resolutionFooterLines(const ResolutionState& s, const DetectorRecord& record,
                                               const ResolutionReportOptions& options);

// The picture's height: 400 pixels, 14 more for each header or footer line.
inline constexpr int kResolutionPictureHeight = 400;
inline constexpr int kResolutionLineHeight = 14;
int resolutionPictureHeight(std::size_t lines);

// The header and the footer as text: one line each, CR LF between lines.
std::string resolutionReportText(const std::vector<std::string>& header, const std::vector<std::string>& footer);

}  // namespace mca
