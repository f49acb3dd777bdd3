// The offline workstation of mca-analyze.
#include "offline_session.h"

#include "core/errors.h"
#include "spectrumio/spectrum_commit.h"
#include "spectrumio/spectrum_file_writer.h"
#include "spectrumio/spectrum_record_reader.h"

#include <iostream>

namespace mca::analyze {

// m_quiet echoes to standard error what the operator would be told. The workstation is created in
// the body because it needs the quiet platform, which is already built by then.
OfflineSession::OfflineSession() : m_quiet(&std::cerr), m_spectrum(std::make_unique<SpectrumRecord>()) {
    m_workstation = std::make_unique<Workstation>(m_quiet.platform(), std::string(builtApplicationTitle()),
                                                  applicationFolder());
    if (const auto edition = editionFromTitle(m_workstation->applicationTitle)) m_workstation->state.edition = *edition;
    m_workstation->state.offline = true;
}

bool OfflineSession::load(const std::filesystem::path& file) {
    try {
        *m_spectrum = readSpectrumRecord(file);
    } catch (const FileError& e) {
        std::cerr << e.what() << "\n";
        return false;
    } catch (const SpectrumReadError& e) {
        std::cerr << e.what() << "\n";
        return false;
    }
    // A refusal is told through the quiet operator, which echoes it to standard error.
    SpectrumLoadTarget target{*m_workstation, 1, m_record, 0, {}, m_calibration, {}};
    return commitSpectrumRecord(target, *m_spectrum);
}

void OfflineSession::save(const std::filesystem::path& file) {
    // The ROI set named in the loaded detector record and the file's efficiency calibration file
    // go into the save; a FileError from SaveSpectrumFile reaches the caller.
    SpectrumFileSources sources{*m_workstation,  1, m_record, nullptr, m_calibration, m_record[field::kRoiSet],
                                m_spectrum->effCalFile, {}, {}};
    SaveSpectrumFile(sources, file);
}

}  // namespace mca::analyze
