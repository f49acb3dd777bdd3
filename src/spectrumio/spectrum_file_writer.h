// SaveSpectrumFile: the only writer of spectrum files. The session's side is gathered into a
// spectrum record (the instrument's session and selected detector record, and the session-wide
// values of the main display); the record is then written as the file's grid.
#pragma once

#include "calibration/detector_record.h"
#include "calibration/energy_calibration.h"
#include "core/csv_grid.h"
#include "core/workstation.h"
#include "spectrumio/spectrum_record.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mca {

struct SpectrumFileSources {
    const Workstation& workstation;
    int instrument = 1;
    DetectorRecord& record;                        // instrument n's selected record
    const DetectorRecord* secondRecord = nullptr;  // MCA 2's, for the two-instrument layout
    const EnergyCalibration& calibration;
    std::string roiFile;
    std::string effCalFile;
    std::optional<NetworkFileBlock> network;
    std::optional<WeatherFileBlock> weather;
};

// How a record's grid is labelled: without the labels of rows 0..61 with -SEC, and with the
// edition's product and instrument names.
struct UsfLabels {
    bool plainHeader = false;
    std::string_view productName;      // "TREL MCA" in "TREL MCA Version:"
    std::string_view instrumentName;   // "Model 415" in "Model 415 Serial Number:"
};

UsfLabels usfLabelsOf(const Workstation& w);
// The labels of the edition this program was built as, with the full header; its built title for
// both names when the title names no edition.
UsfLabels builtUsfLabels();

// The record of instrument n's session as the file will hold it. Fills empty record fields 44 and
// 45 of the selected detector record with their defaults first.
SpectrumRecord spectrumRecordOf(SpectrumFileSources& sources);

// The grid of a record: channelCount rows, five columns when the record has a second instrument,
// else three.
Grid spectrumFileGrid(const SpectrumRecord& record, const UsfLabels& labels);

// spectrumFileGrid(spectrumRecordOf(sources), usfLabelsOf(workstation)).
Grid buildSpectrumGrid(SpectrumFileSources& sources);

// Writes the record to `path` atomically, Windows-1252 with CR LF. Throws FileError
// ("Cannot create file " + path and the reason).
void writeSpectrumFile(const SpectrumRecord& record, const UsfLabels& labels, const std::filesystem::path& path);
// The session's record written to `path`, as above.
void SaveSpectrumFile(SpectrumFileSources& sources, const std::filesystem::path& path);

// Files are written in the two-instrument layout when MCA 2 is open beside MCA 1 and MCA 1 is saved.
bool usesTwoInstrumentLayout(const Workstation& w, int instrument);

// The label texts of the rows, exactly as they stand in files.
std::string headerLabel(const Workstation& w, int row);

}  // namespace mca
