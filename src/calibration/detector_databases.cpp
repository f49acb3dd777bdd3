// The four detector databases and their files.
#include "calibration/detector_databases.h"

#include "core/atomic_file.h"
#include "core/text_encoding.h"
#include "core/workstation.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mca {

namespace {

std::size_t slot(int n) {
    // Every per-instrument accessor maps n through here, so a number outside 1..kInstrumentCount
    // throws std::out_of_range.
    if (n < 1 || n > kInstrumentCount) throw std::out_of_range("No instrument MCA " + std::to_string(n));
    return static_cast<std::size_t>(n - 1);
}

// The serial number comes from the instrument's reply; it must stay a plain file-name part.
bool namesAFile(const std::string& serial) {
    // The NUL is appended as a char because a string literal containing \0 would end at it.
    return !serial.empty() && serial.find_first_of(std::string("/\\") + '\0') == std::string::npos;
}

// The lines of a text, each without its CR LF; nullopt when a line ends otherwise.
std::optional<std::vector<std::string_view>> crLfLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // "a\r\nb\r\n" gives {"a", "b"}; "a\r\nb" gives nullopt because the last line has no CR LF.
    // Empty text gives an empty list.
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) return std::nullopt;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 2);
    }
    return lines;
}

DetectorDatabase readDetectorFile(const std::string& bytes) {
    // The file's bytes are decoded from CP1252 to UTF-8 before the grid is parsed.
    return DetectorDatabase::fromGrid(readGridText(cp1252ToUtf8(bytes)));
}

}  // namespace

bool detectorFileReadsCleanly(std::string_view bytes, const DetectorDatabase& database) {
    if (bytes.empty()) return true;
    // The database is written back through the same grid text and encoding, so the bytes can be
    // compared line for line with the file.
    const std::string written = utf8ToCp1252(writeGridText(database.toGrid()));
    auto read = crLfLines(bytes);
    auto rewritten = crLfLines(written);
    if (!read || !rewritten) return false;
    // Sorting both lists compares the lines as multisets, because the database reorders its
    // records. A duplicated or dropped line still makes them differ.
    std::sort(read->begin(), read->end());
    std::sort(rewritten->begin(), rewritten->end());
    return *read == *rewritten;
}

std::filesystem::path keptDetectorFileSide(const std::filesystem::path& detectorFile) {
    std::filesystem::path side = detectorFile;
    // ".new" is appended to the whole file name rather than replacing its extension.
    side += ".new";
    return side;
}

std::string keptDetectorFileMessage(const std::filesystem::path& kept, const std::filesystem::path& side) {
    return "The detector file " + kept.string() + " could not be read cleanly; it is kept as it is and new detector "
           "records are saved to " + side.string() + ".";
}

DetectorDatabase& DetectorDatabases::database(int n) { return m_databases[slot(n)]; }

const DetectorDatabase& DetectorDatabases::database(int n) const { return m_databases[slot(n)]; }

bool DetectorDatabases::loaded(int n) const { return m_loaded[slot(n)]; }

void DetectorDatabases::markLoaded(int n) { m_loaded[slot(n)] = true; }

bool DetectorDatabases::keptAsItIs(int n) const { return m_kept[slot(n)]; }

void DetectorDatabases::setKeptAsItIs(int n, bool kept) { m_kept[slot(n)] = kept; }

// std::exchange returns the old flag and sets it to true, so only the first call for each
// instrument returns true.
bool DetectorDatabases::firstWarningOfKeptFile(int n) { return !std::exchange(m_keptWarned[slot(n)], true); }

DetectorRecord& SelectedRecord(DetectorDatabases& databases, int n) { return databases.database(n).selected(); }

const DetectorRecord& SelectedRecord(const DetectorDatabases& databases, int n) {
    return databases.database(n).selected();
}

std::optional<std::filesystem::path> detectorDatabasePath(const Workstation& w, int n) {
    const std::string& serial = w.session(n).serialNumber;
    if (!namesAFile(serial)) return std::nullopt;
    return w.folders.calFiles / (serial + "Dets.dat");
}

void LoadDetectorDatabase(Workstation& w, DetectorDatabases& databases, int n) {
    DetectorDatabase loaded;
    bool kept = false;
    const auto path = detectorDatabasePath(w, n);
    // With no usable serial or no file, the database stays empty and kept stays false.
    if (const auto bytes = path ? readFileIfExists(*path) : std::nullopt) {
        loaded = readDetectorFile(*bytes);
        kept = !detectorFileReadsCleanly(*bytes, loaded);
    }
    if (kept) {
        // kept can be true only when a path existed and its file was read, so *path is set here.
        const auto side = keptDetectorFileSide(*path);
        // Records saved beside the file in an earlier session replace what was read from the kept
        // file; without a side file, the partial read is used.
        if (const auto sideBytes = readFileIfExists(side)) loaded = readDetectorFile(*sideBytes);
        if (databases.firstWarningOfKeptFile(n)) {
            w.op().message(keptDetectorFileMessage(*path, side), {}, MessageKind::Warning);
        }
    }
    // The stored database changes only after all reads have succeeded; a throwing read leaves the
    // old one in place.
    databases.database(n) = std::move(loaded);
    databases.setKeptAsItIs(n, kept);
    databases.markLoaded(n);
    mirrorDetectorRow(w, databases, n);
}

bool SaveDetectorDatabase(const Workstation& w, const DetectorDatabases& databases, int n) {
    const auto path = detectorDatabasePath(w, n);
    if (!path) return false;
    // The keptAsItIs flag decides the target, so a kept Dets.dat is never overwritten.
    saveGridFile(databases.keptAsItIs(n) ? keptDetectorFileSide(*path) : *path, databases.database(n).toGrid());
    return true;
}

bool savesDetectorDatabaseAtClose(const Workstation& w, const DetectorDatabases& databases, int n) {
    const bool open = w.session(n).open;
    switch (n) {
    // Online, MCA 1's database is always saved; offline, only when MCA 1 was opened.
    case 1: return !w.state.offline || open;
    case 2: return open || databases.loaded(2);
    default: return open;
    }
}

bool saveDetectorDatabaseAtClose(const Workstation& w, const DetectorDatabases& databases, int n) {
    // Because of the short-circuit, a database the rule excludes is not written and the function
    // returns false.
    return savesDetectorDatabaseAtClose(w, databases, n) && SaveDetectorDatabase(w, databases, n);
}

void selectDetectorRecord(Workstation& w, DetectorDatabases& databases, int n, int index) {
    databases.database(n).setSelectedIndex(index);
    mirrorDetectorRow(w, databases, n);
}

void mirrorDetectorRow(Workstation& w, const DetectorDatabases& databases, int n) {
    w.session(n).detectorRow = databases.database(n).selectedIndex();
}

}  // namespace mca
