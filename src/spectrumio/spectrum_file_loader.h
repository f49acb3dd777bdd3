// LoadSpectrumFile: the only reader of spectrum files into an instrument. The file is read into a
// spectrum record (either format, chosen by extension or content) and the record is committed to
// the instrument (spectrum_commit.h); a file that cannot be read, or a record that is refused,
// changes nothing and the operator is told why.
#pragma once

#include "spectrumio/spectrum_commit.h"

#include <filesystem>

namespace mca {

// Reads `path` into the target instrument. True when loaded. Never throws for what a file holds.
bool LoadSpectrumFile(SpectrumLoadTarget& target, const std::filesystem::path& path);

}  // namespace mca
