// The common report headers the report tests build on: a soil sample counted on a lab detector (the
// peak and library reports) and a calibration source counted on the simulated detector (the
// calibration reports). Each test adds what its report shows beyond these.
#pragma once

#include "core/date_time.h"
#include "core/edition.h"
#include "report/report_header.h"

namespace mca::testing {

inline ReportHeaderInputs soilSampleHeader() {
    ReportHeaderInputs in;
    in.edition = *editionFromTitle("TREL MCA");
    in.spectrumFromFile = true;
    in.spectrumPath = "/home/op/Spectra/soil 7.usf";
    in.spectrumModified = DateTime{2026, 3, 4, 10, 20, 30, 0};
    in.sampleDescription = "Soil core 7";
    in.instrumentSerial = "415-0042";
    in.detectorSerial = "N3";
    in.detectorManufacturer = "Acme";
    in.detectorDescription = "2x2 NaI";
    in.cableLength = "2";
    in.cableUnits = "m";
    in.operatingVoltage = "850";
    in.threshold = "30";
    in.coarseGainText = "15";
    in.fineGainFactor = 1.25;
    in.elapsedSecondsText = "3725";
    in.elapsedSeconds = 3725;
    return in;
}

inline ReportHeaderInputs calibrationSourceHeader(const char* elapsedSeconds) {
    ReportHeaderInputs in;
    in.edition = *editionFromTitle("TREL MCA");
    in.spectrumFromFile = true;
    in.spectrumPath = "/data/Spectra/sources.usf";
    in.spectrumModified = DateTime{2026, 3, 20, 9, 30, 0, 0};
    in.instrumentSerial = "212345";
    in.detectorSerial = "D-7";
    in.detectorManufacturer = "NaI";
    in.detectorDescription = "2x2";
    in.cableLength = "10";
    in.cableUnits = "ft.";
    in.operatingVoltage = "800";
    in.threshold = "20";
    in.coarseGainText = "15";
    in.elapsedSecondsText = elapsedSeconds;
    in.elapsedSeconds = std::stod(elapsedSeconds);
    return in;
}

}  // namespace mca::testing
