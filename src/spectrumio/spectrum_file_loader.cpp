// Loading a spectrum file: read into a record, then commit.
#include "spectrumio/spectrum_file_loader.h"

#include "core/errors.h"
#include "spectrumio/spectrum_record_reader.h"

namespace mca {

// Only the two read errors are caught, each reported as an error message with false returned
// before commit; any other exception propagates. A refusal at commit is reported through
// commitSpectrumRecord's own result.
bool LoadSpectrumFile(SpectrumLoadTarget& target, const std::filesystem::path& path) {
    SpectrumRecord record;
    try {
        record = readSpectrumRecord(path);
    } catch (const FileError& e) {
        target.workstation.op().message(e.what(), {}, MessageKind::Error);
        return false;
    } catch (const SpectrumReadError& e) {
        target.workstation.op().message(e.what(), {}, MessageKind::Error);
        return false;
    }
    return commitSpectrumRecord(target, record);
}

}  // namespace mca
