// The offline application of mca-analyze.
#include "offline_application.h"

#include <string>

namespace mca::analyze {

OfflineApplication::OfflineApplication()
    : m_app(m_quiet.platform(), std::string(builtApplicationTitle()), applicationFolder(), m_frontEnd) {
    Workstation& w = m_app.workstation();
    if (const auto edition = editionFromTitle(w.applicationTitle)) w.state.edition = *edition;
    w.state.offline = true;
}

bool OfflineApplication::load(const std::filesystem::path& file) { return m_app.loadSpectrum(1, file); }

}  // namespace mca::analyze
