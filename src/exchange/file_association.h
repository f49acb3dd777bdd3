// Associating spectrum files (.usf) with the workstation on a freedesktop desktop: a MIME type for
// *.usf and a desktop entry that opens such a file with this program, both in the user's data
// folder. Unassociating removes exactly those two files. The desktop's caches are refreshed after
// either, when its update programs are installed.
#pragma once

#include "exchange/program_runner.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mca {

inline constexpr const char* kUsfMimeType = "application/x-usf";
inline constexpr const char* kUsfTypeDescription = "Universal Spectrum File (usf) Type";

struct AssociationFile {
    std::filesystem::path path;
    std::string content;
};

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
std::filesystem::path userDataHome();

// The two files, under `dataHome`: mime/packages/mca-usf.xml and applications/mca-usf.desktop,
// the latter starting `program` with the file.
std::vector<AssociationFile> associationFiles(const std::filesystem::path& dataHome,
                                              const std::filesystem::path& program, std::string_view productName);

// A path as one argument of a desktop entry's Exec key: in double quotes, with the characters the
// key reserves escaped.
std::string desktopExecArgument(const std::string& path);

// "Associate usf files...": writes both files (making their folders) and refreshes the caches.
// Throws FileError when a file cannot be written.
void installAssociation(ProgramRunner& runner, const std::filesystem::path& dataHome,
                        const std::filesystem::path& program, std::string_view productName);
// "Unassociate file types...": removes both files (a file already gone is no error) and refreshes
// the caches. Throws FileError when a file exists but cannot be removed.
void removeAssociation(ProgramRunner& runner, const std::filesystem::path& dataHome);

}  // namespace mca
