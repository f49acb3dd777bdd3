// The whole application with no instrument, no window and no one at the screen, for the
// subcommands that need its subsystems (the ROI set, the backgrounds) wired as the program wires
// them. A spectrum file goes into MCA 1 offline through the program's own load; what the operator
// would be told is kept for the command to tell, and questions take their last button.
#pragma once

#include "app/application.h"
#include "app/front_end.h"
#include "core/quiet_platform.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace mca::analyze {

class OfflineApplication {
public:
    OfflineApplication();

    // Loads the file (.usf or .spe) into MCA 1 as "Load Spectrum" does offline; false, the reason
    // told to the operator, when it cannot be read or is refused.
    bool load(const std::filesystem::path& file);

    Application& app() { return m_app; }
    Workstation& workstation() { return m_app.workstation(); }
    // Loads the file as MCA 1's background, as "Load Spectrum as Background..." does once the file
    // is chosen; false, the reason told to the operator, when it is refused.
    bool loadBackground(const std::filesystem::path& file);
    // Runs one step of a command on `file`. What the operator was told meanwhile goes to standard
    // error; a step that fails (returning false after telling the operator, or throwing a runtime
    // error: a file, a cell or an option it cannot use) tells only its reason, so that a failure
    // is one line.
    bool step(const std::filesystem::path& file, const std::function<bool()>& action);
    // Everything the operator was told or asked, in order.
    const std::vector<std::string>& told() const { return m_quiet.messages(); }

private:
    QuietPlatform m_quiet;
    HeadlessFrontEnd m_frontEnd;
    Application m_app;
};

}  // namespace mca::analyze
