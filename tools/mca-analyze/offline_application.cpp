// The offline application of mca-analyze.
#include "offline_application.h"

#include "command_failure.h"

#include "calibration/detector_databases.h"
#include "spectrumio/spectrum_record_reader.h"

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

namespace mca::analyze {

// The members are built in their declared order (m_quiet, m_frontEnd, then m_app), so the
// application is handed a quiet platform and a headless front end that already exist.
OfflineApplication::OfflineApplication()
    : m_app(m_quiet.platform(), std::string(builtApplicationTitle()), applicationFolder(), m_frontEnd) {
    Workstation& w = m_app.workstation();
    // The edition is set only when the title names one; otherwise the workstation keeps the
    // edition it was built with.
    if (const auto edition = editionFromTitle(w.applicationTitle)) w.state.edition = *edition;
    w.state.offline = true;
}

bool OfflineApplication::load(const std::filesystem::path& file) { return m_app.loadSpectrum(1, file); }

// Errors thrown while reading the file are not caught here, so they reach the caller, for example
// the catch in step.
bool OfflineApplication::loadBackground(const std::filesystem::path& file) {
    const SpectrumRecord record = readSpectrumRecord(file);
    return m_app.backgrounds().load(1, record, SelectedRecord(m_app.detectors(), 1), m_app.shownPanelTexts());
}

// For example, with two messages told before and an action that tells two more and returns false,
// only the newest message is printed. On success every message told during the action is echoed,
// in order.
bool OfflineApplication::step(const std::filesystem::path& file, const std::function<bool()>& action) {
    const std::size_t before = told().size();
    std::optional<std::string> reason;
    try {
        // A failure that told nothing new still gets a reason, so it always prints exactly one
        // line.
        if (!action()) reason = told().size() > before ? told().back() : "cannot be used";
    } catch (const std::runtime_error& e) {
        reason = e.what();
    }
    if (reason) {
        std::cerr << aboutFile(file.string(), *reason) << "\n";
        return false;
    }
    for (std::size_t i = before; i < told().size(); ++i) std::cerr << aboutFile(file.string(), told()[i]) << "\n";
    return true;
}

}  // namespace mca::analyze
