// The detector databases of MCA 1 to MCA 4 and their Dets.dat files. The main window owns one
// `DetectorDatabases` beside the Workstation for the life of the process.
#pragma once

#include "calibration/detector_database.h"
#include "core/instrument_session.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mca {

class Workstation;

class DetectorDatabases {
public:
    // Instrument n, 1..4. Throws std::out_of_range for any other number.
    DetectorDatabase& database(int n);
    const DetectorDatabase& database(int n) const;

    // The database was loaded this session, that is, its instrument was opened at some point.
    bool loaded(int n) const;
    void markLoaded(int n);

    // Instrument n's Dets.dat did not read cleanly: it is kept as it is and the database is saved
    // beside it (keptDetectorFileSide).
    bool keptAsItIs(int n) const;
    void setKeptAsItIs(int n, bool kept);
    // The operator has been told so for instrument n this session; true the first time it is asked.
    bool firstWarningOfKeptFile(int n);

private:
    std::array<DetectorDatabase, kInstrumentCount> m_databases;
    std::array<bool, kInstrumentCount> m_loaded{};
    std::array<bool, kInstrumentCount> m_kept{};
    std::array<bool, kInstrumentCount> m_keptWarned{};
};

// A Dets.dat reads cleanly when saving the database read from it would write the same lines
// (in any order: the database sorts its records), each ended by CR LF; an empty file reads
// cleanly. Anything else (short or long rows, blank rows, stray quotes, bytes without a character,
// other line ends) is something a rewrite would lose, so such a file is never rewritten.
bool detectorFileReadsCleanly(std::string_view bytes, const DetectorDatabase& database);

// Where the database of a kept Dets.dat is saved and, while the kept file stays as it is, read
// from: the same name with ".new" added (200123Dets.dat.new).
std::filesystem::path keptDetectorFileSide(const std::filesystem::path& detectorFile);

// What the operator is told, once a session, about a kept file.
std::string keptDetectorFileMessage(const std::filesystem::path& kept, const std::filesystem::path& side);

// The record at instrument n's selected index. Fields written into it (HV ramp options, NTE
// voltage, ROI set name, multipliers, calibration points and order) reach Dets.dat with the next
// save of the database.
DetectorRecord& SelectedRecord(DetectorDatabases& databases, int n);
const DetectorRecord& SelectedRecord(const DetectorDatabases& databases, int n);

// CalFiles/ + serial number + "Dets.dat" of instrument n; nullopt when the serial number cannot
// name a file (empty, or holding a path separator or a NUL).
std::optional<std::filesystem::path> detectorDatabasePath(const Workstation& w, int n);

// Reads instrument n's Dets.dat into its database, sorted, with the stored selection; a missing
// file gives a database without detectors. A file that does not read cleanly is kept as it is:
// the database comes from the file beside it when that exists (the records saved in an earlier
// session), else from what could be read, and the operator is told once. Marks the database
// loaded and mirrors the selection into the session's detectorRow. Throws FileError when the file
// exists but cannot be read; the database is then left as it was.
void LoadDetectorDatabase(Workstation& w, DetectorDatabases& databases, int n);

// Writes instrument n's database to its Dets.dat atomically, or beside it when that file is kept
// as it is. Returns false, writing nothing, when the serial number cannot name a file. Throws
// FileError when the file cannot be written.
bool SaveDetectorDatabase(const Workstation& w, const DetectorDatabases& databases, int n);

// Whether the close of the program saves instrument n's database: MCA 1's unless offline with
// MCA 1 not open, MCA 2's when a second instrument is or was open, MCA 3's and MCA 4's when open.
bool savesDetectorDatabaseAtClose(const Workstation& w, const DetectorDatabases& databases, int n);

// The close sequence's save of instrument n's database: saves it when the rule above says so.
// Returns whether a file was written; throws FileError when writing fails.
bool saveDetectorDatabaseAtClose(const Workstation& w, const DetectorDatabases& databases, int n);

// Sets instrument n's selected index (clamped, written into every record's field 42) and mirrors
// it into the session's detectorRow.
void selectDetectorRecord(Workstation& w, DetectorDatabases& databases, int n, int index);

// Copies instrument n's selected index into the session's detectorRow.
void mirrorDetectorRow(Workstation& w, const DetectorDatabases& databases, int n);

}  // namespace mca
