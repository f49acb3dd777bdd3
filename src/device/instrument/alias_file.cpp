// Reading and writing alias files.
#include "device/instrument/alias_file.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/text_encoding.h"

namespace mca {

std::optional<std::filesystem::path> aliasFilePath(const AppFolders& folders, const std::string& serial) {
    // Rejects empty serial numbers and those holding '/', '\' or NUL, so the name stays a single
    // file in the application folder. The NUL is appended on its own because a string literal
    // would end at it.
    if (serial.empty() || serial.find_first_of(std::string("/\\") + '\0') != std::string::npos) return std::nullopt;
    return folders.application / (serial + "_Alias.txt");
}

std::string readAliasFile(const AppFolders& folders, const std::string& serial) {
    const auto path = aliasFilePath(folders, serial);
    if (!path) return {};
    const auto bytes = readFileIfExists(*path);
    if (!bytes) return {};
    // Keeps the bytes up to the first CR or LF; a file with no line end gives all its bytes.
    const std::string line = bytes->substr(0, bytes->find_first_of("\r\n"));
    return cp1252ToUtf8(line);
}

void writeAliasFile(const AppFolders& folders, const std::string& serial, const std::string& alias) {
    const auto path = aliasFilePath(folders, serial);
    if (!path) throw FileError("No alias file can be named after the serial number \"" + serial + "\".");
    // Converted back to Windows-1252 and ended with CR LF, the form readAliasFile reads.
    writeFileAtomically(*path, utf8ToCp1252(alias) + "\r\n");
}

}  // namespace mca
