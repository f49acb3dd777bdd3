// The ROI set's efficiency file (.EfR): 51 comma-separated lines of 30 fields, a line of column
// headers and one efficiency record per slot, written and read by the grid rules every grid file
// shares. The one reader and writer of the format: the calibration keeps whole records, the ROI
// analysis takes the nuclide, the line and the two ROI efficiencies from them.
#pragma once

#include "core/csv_grid.h"
#include "roi/roi_analysis.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace mca {

struct AppFolders;
struct DetectorRecord;

inline constexpr int kRoiEfficiencyFileColumns = 30;
inline constexpr int kRoiEfficiencyFileRows = kRoiCount + 1;

// The columns of an efficiency record, by what they hold.
namespace efficiency_column {
inline constexpr int kNuclide = 0;
inline constexpr int kLine = 1;             // "661.7 keV @ 85.1%"
inline constexpr int kDpm = 2;              // known activity, dpm
inline constexpr int kGrossCounts = 3;
inline constexpr int kLiveTime = 4;         // elapsed-time text of the calibration spectrum
inline constexpr int kBackgroundCpm = 5;
inline constexpr int kBackgroundTime = 6;   // Tb, seconds
inline constexpr int kComptonCounts = 7;
inline constexpr int kNetCpm = 8;
inline constexpr int kRoiEfficiency = 9;     // Compton stripped, fraction
inline constexpr int kCentroid = 10;         // centre channel, the sort key
inline constexpr int kAbsEfficiency = 11;
inline constexpr int kNetCpmPerDpm = 12;
inline constexpr int kInputActivity = 13;    // as entered, in the chosen units
inline constexpr int kUnits = 14;            // index into the activity units
inline constexpr int kUnknown = 15;          // "1" for an unknown ROI
inline constexpr int kRoiNcEfficiency = 16;  // not stripped, fraction
inline constexpr int kAbsNcEfficiency = 17;
inline constexpr int kRoiNcEfficiencyCopy = 18;
inline constexpr int kLineCopy = 19;
inline constexpr int kGross = 21;            // G, then G cpm, Bk, Bk cpm, C, C cpm, N, N cpm
}  // namespace efficiency_column

// The header of the first column, which opens every efficiency file.
inline constexpr const char* kRoiEfficiencyFirstHeader = "Nuclide 0";

// One slot's record, every value as text; an empty text is an empty field.
using RoiEfficiencyRecord = std::array<std::string, kRoiEfficiencyFileColumns>;
// Row-aligned with the ROI set: record i belongs to slot i + 1. Declare without braces: the
// value-initialised form of a table of string arrays is what some compilers' fuzz builds trip on.
using RoiEfficiencyTable = std::array<RoiEfficiencyRecord, kRoiCount>;

// The table as the file's 51 x 30 grid, headers first.
Grid roiEfficiencyGrid(const RoiEfficiencyTable& table);
// The records of slots 1..50 from lines 2..51: lines after the 51st are dropped, missing lines
// leave their records empty, fields beyond the thirtieth are ignored.
RoiEfficiencyTable readRoiEfficiencyTable(const Grid& grid);
// What the ROI analysis reads of each record.
RoiEfficiencies analysisEfficiencies(const RoiEfficiencyTable& table);
RoiEfficiencies readRoiEfficiencyGrid(const Grid& grid);

// A file whose first line is not the efficiency file's header (a set file given in its place).
class RoiEfficiencyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the table atomically; FileError on failure.
void saveRoiEfficiencyFile(const std::filesystem::path& path, const RoiEfficiencyTable& table);
// The whole records of the file; FileError when it cannot be read, RoiEfficiencyFileError when it
// is not an efficiency file.
RoiEfficiencyTable loadRoiEfficiencyTable(const std::filesystem::path& path);
// The same file as the analysis reads it.
RoiEfficiencies loadRoiEfficiencyFile(const std::filesystem::path& path);

// CalFiles/ + the set name without its last four characters (".roi") + DetectorKey + ".EfR";
// nullopt when that cannot name a file in CalFiles (no set name, a name of four characters or
// fewer, an empty key, or a path separator or NUL in either).
std::optional<std::filesystem::path> roiEfficiencyPath(const AppFolders& folders, const std::string& setName,
                                                       const DetectorRecord& detector);
// The efficiency report beside the .EfR: the same stem with ".rtf".
std::filesystem::path roiEfficiencyReportPath(const std::filesystem::path& efrFile);
// CalFiles/Archive/ + the set name without its extension + " " + stamp + ".roi", where the stamp
// is the replaced .EfR's modification time as text (empty on a first calibration).
std::filesystem::path roiArchivePath(const AppFolders& folders, const std::string& setName,
                                     const std::string& stamp);
// A date-time text made fit for a file name: every "/" and ":" becomes "-".
std::string archiveStamp(std::string dateTimeText);

// "ROI n: 'x' is not a valid floating point value" for the first record whose efficiency or NC
// efficiency holds text that is not a number; nothing when every one is empty or a number. (The
// analysis takes such a text as no efficiency at all, that is 100 %.)
std::optional<std::string> unreadableEfficiency(const RoiEfficiencies& efficiencies);

}  // namespace mca
