// The freedesktop association of .usf files: shared-mime-info package and desktop entry.
#include "exchange/file_association.h"

#include "core/atomic_file.h"
#include "core/errors.h"

#include <cstdlib>
#include <system_error>

namespace mca {

namespace {

// Paths relative to the data home. removeAssociation deletes exactly these two.
constexpr const char* kMimePackage = "mime/packages/mca-usf.xml";
constexpr const char* kDesktopEntry = "applications/mca-usf.desktop";
// The cache updates are quick; a hung one must not hold the window.
constexpr int kUpdateTimeoutMilliseconds = 30000;

// A shared-mime-info package that declares kUsfMimeType for the *.usf glob, with the type
// description as its comment.
std::string mimePackage() {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"") +
           kUsfMimeType + "\">\n    <comment>" + kUsfTypeDescription +
           "</comment>\n"
           "    <glob pattern=\"*.usf\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// NoDisplay=true keeps the entry out of menus while it still serves as a handler for the MIME
// type. %f passes the opened file's path as one argument.
std::string desktopEntry(const std::filesystem::path& program, std::string_view productName) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(productName) + "\n"
           "Comment=" + kUsfTypeDescription + "\n"
           "Exec=" + desktopExecArgument(program.string()) + " %f\n"
           "MimeType=" + kUsfMimeType + ";\n"
           "Terminal=false\n"
           "NoDisplay=true\n";
}

void refreshCaches(ProgramRunner& runner, const std::filesystem::path& dataHome) {
    // Either program may be absent; the association then takes effect at the next login.
    runner.run("update-mime-database", {(dataHome / "mime").string()}, kUpdateTimeoutMilliseconds);
    runner.run("update-desktop-database", {(dataHome / "applications").string()}, kUpdateTimeoutMilliseconds);
}

}  // namespace

// Following the XDG base-directory rules, an unset or relative XDG_DATA_HOME is ignored. Without
// HOME the result is /tmp/.local/share.
std::filesystem::path userDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
}

// Worked examples: 50% becomes "50%%", and a single backslash becomes four, which the two levels
// of unescaping turn back into one. A path with none of these characters is only wrapped in
// quotes.
std::string desktopExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        // Inside the quotes ", `, $ and \ take a backslash; the key's own string escaping then
        // doubles every backslash, and % is the field-code sign.
        if (c == '"' || c == '`' || c == '$') {
            // Two backslash characters followed by the character itself. The key's string
            // unescaping leaves one backslash, which then escapes the character inside the quotes.
            quoted += "\\\\";
        } else if (c == '\\') {
            quoted += "\\\\\\";
        } else if (c == '%') {
            // A second % is added, so a literal % is not read as a field code.
            quoted += '%';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<AssociationFile> associationFiles(const std::filesystem::path& dataHome,
                                              const std::filesystem::path& program, std::string_view productName) {
    // Each file pairs its full path with its complete text. Installing writes them in this order,
    // package first.
    return {{dataHome / kMimePackage, mimePackage()},
            {dataHome / kDesktopEntry, desktopEntry(program, productName)}};
}

void installAssociation(ProgramRunner& runner, const std::filesystem::path& dataHome,
                        const std::filesystem::path& program, std::string_view productName) {
    for (const AssociationFile& file : associationFiles(dataHome, program, productName)) {
        std::error_code ec;
        // Missing folders are made first; a folder that already exists is no error.
        std::filesystem::create_directories(file.path.parent_path(), ec);
        if (ec) throw FileError("Cannot create file " + file.path.string() + " (" + ec.message() + ")");
        // Files are written one after another. If the desktop entry fails, the package is already
        // in place and the caches are not refreshed.
        writeFileAtomically(file.path, file.content);
    }
    refreshCaches(runner, dataHome);
}

void removeAssociation(ProgramRunner& runner, const std::filesystem::path& dataHome) {
    for (const char* relative : {kMimePackage, kDesktopEntry}) {
        const std::filesystem::path path = dataHome / relative;
        std::error_code ec;
        // Removing a file that is not there reports no error, so unassociating twice succeeds.
        // Only a file that exists but cannot be deleted throws.
        std::filesystem::remove(path, ec);
        if (ec) throw FileError("Cannot remove file " + path.string() + " (" + ec.message() + ")");
    }
    // Reached only when both removals succeeded; a throw above skips the refresh.
    refreshCaches(runner, dataHome);
}

}  // namespace mca
