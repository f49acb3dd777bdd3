// The N42-2011 writer.
#include "spectrumio/n42_writer.h"

#include "calibration/energy_calibration.h"
#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "spectrumio/n42_values.h"
#include "spectrumio/spectrum_file_writer.h"

#include <pugixml.hpp>

#include <array>
#include <sstream>

namespace mca {

namespace {

// Builds an N42-2011 document for one SpectrumRecord and writes it to a file. Under one
// RadInstrumentData root, writeN42 adds the instrument, detector and measurement elements and one
// EnergyCalibration. The Spectrum element names its detector and calibration by fixed ids written
// by the other helpers, so those ids must stay in step. The manufacturer and model come from
// builtUsfLabels, and the calibration comes from the record or is recomputed from its detector
// fields. writeN42File writes the text with writeFileAtomically and rethrows FileError with the
// path.
constexpr const char* kNamespace = "http://physics.nist.gov/N42/2011/N42";

void leaf(pugi::xml_node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
}

std::string orUnknown(const std::string& s) { return s.empty() ? "unknown" : s; }

std::array<double, 3> coefficientsOf(const SpectrumRecord& r) {
    const RecordedCalibration& c = r.calibration;
    // A recorded calibration is used as stored: quadratic as a0, a1, a2, otherwise d and k as a
    // line. Without one it is recomputed from the detector fields, and any kind other than Linear
    // or Quadratic gives all zeros.
    if (c.present()) return c.quadratic ? std::array{c.a0, c.a1, c.a2} : std::array{c.d, c.k, 0.0};
    EnergyCalibration fitted;
    RecomputeEnergyCalibration(fitted, r.detector);
    switch (energyCalibrationKind(fitted)) {
    case EnergyCalibrationKind::Linear: return {fitted.d, fitted.k, 0.0};
    case EnergyCalibrationKind::Quadratic: return {fitted.a0, fitted.a1, fitted.a2};
    default: return {0.0, 0.0, 0.0};
    }
}

void characteristic(pugi::xml_node parent, const char* name, const std::string& value) {
    // An empty setting adds no Characteristic element at all.
    if (value.empty()) return;
    pugi::xml_node c = parent.append_child("Characteristic");
    leaf(c, "CharacteristicName", name);
    leaf(c, "CharacteristicValue", value);
    leaf(c, "CharacteristicValueUnits", "unit-less");
    leaf(c, "CharacteristicValueDataClassCode", "string");
}

void instrument(pugi::xml_node root, const SpectrumRecord& r, const UsfLabels& names) {
    const std::string product(names.productName);
    const std::string model(names.instrumentName);
    pugi::xml_node info = root.append_child("RadInstrumentInformation");
    info.append_attribute("id") = "RadInstrumentInformation-1";
    leaf(info, "RadInstrumentManufacturerName", product);
    // The identifier element is left out when there is no serial number.
    if (!r.hardware.serialNumber.empty()) leaf(info, "RadInstrumentIdentifier", r.hardware.serialNumber);
    leaf(info, "RadInstrumentModelName", model);
    leaf(info, "RadInstrumentClassCode", "Other");
    pugi::xml_node version = info.append_child("RadInstrumentVersion");
    leaf(version, "RadInstrumentComponentName", "Firmware");
    // An empty firmware version is written as "unknown".
    leaf(version, "RadInstrumentComponentVersion", orUnknown(r.hardware.firmware));
    const HardwareHeader& h = r.hardware;
    pugi::xml_node settings = info.append_child("RadInstrumentCharacteristics");
    characteristic(settings, "Input and Polarity", h.input);
    characteristic(settings, "High Voltage", h.highVoltage);
    characteristic(settings, "Coarse Gain", h.coarseGain);
    characteristic(settings, "Fine Gain", h.fineGain);
    characteristic(settings, "Shaping Time", h.shapingTime);
    characteristic(settings, "Threshold (mV)", h.threshold);
    // The characteristics element is removed when no setting had a value, so no empty element
    // remains.
    if (!settings.first_child()) info.remove_child(settings);
}

void detector(pugi::xml_node root, const SpectrumRecord& r) {
    pugi::xml_node det = root.append_child("RadDetectorInformation");
    det.append_attribute("id") = "RadDetectorInformation-1";
    if (!r.detector[field::kName].empty()) leaf(det, "RadDetectorName", r.detector[field::kName]);
    // The detector is always written as Gamma, so the reader of this file treats the spectrum as
    // gamma.
    leaf(det, "RadDetectorCategoryCode", "Gamma");
    leaf(det, "RadDetectorKindCode", "Other");
    std::string description = r.detector[field::kDescription];
    // The serial follows "#", with a blank only after a description: "HPGe #1234", or "#1234"
    // alone.
    if (!r.detector[field::kSerial].empty()) description += (description.empty() ? "#" : " #") + r.detector[field::kSerial];
    if (!description.empty()) leaf(det, "RadDetectorDescription", description);
}

std::string coefficientsText(const std::array<double, 3>& c) {
    return formatFull(c[0]) + " " + formatFull(c[1]) + " " + formatFull(c[2]);
}

// The start as the file states it, else the time it was saved.
std::optional<DateTime> startOf(const SpectrumRecord& r) {
    // started is tried before saved, and the first that parseDateTimeText reads is used.
    for (const std::string* text : {&r.started, &r.saved}) {
        if (const auto t = parseDateTimeText(*text)) return t;
    }
    return std::nullopt;
}

std::string channelData(const SpectrumRecord& r) {
    std::string out;
    // About six characters per count are reserved, to avoid repeated growth.
    out.reserve(static_cast<std::size_t>(r.channelCount) * 6);
    for (int ch = 0; ch < r.channelCount; ++ch) {
        // Sixteen counts per line, separated by blanks, with a newline before channels 16, 32 and
        // so on.
        if (ch > 0) out += ch % 16 == 0 ? '\n' : ' ';
        out += formatFull(r.counts[static_cast<std::size_t>(ch)]);
    }
    return out;
}

void measurement(pugi::xml_node root, const SpectrumRecord& r) {
    pugi::xml_node m = root.append_child("RadMeasurement");
    m.append_attribute("id") = "RadMeasurement-1";
    const auto start = startOf(r);
    // Without a start, a remark says so, and StartDateTime still holds a default-constructed
    // DateTime.
    if (!start) leaf(m, "Remark", "The start of the measurement is unknown.");
    if (!r.sample.description.empty()) leaf(m, "Remark", "Sample: " + r.sample.description);
    leaf(m, "MeasurementClassCode", "Foreground");
    leaf(m, "StartDateTime", isoDateTimeText(start.value_or(DateTime{})));
    // Real time falls back to live time when not above 0, and live time falls back to that result;
    // live 0 and real 12 write 12 for both.
    const double seconds = r.realSeconds > 0 ? r.realSeconds : r.liveSeconds;
    leaf(m, "RealTimeDuration", isoDurationText(seconds));
    pugi::xml_node s = m.append_child("Spectrum");
    s.append_attribute("id") = "Spectrum-1";
    s.append_attribute("radDetectorInformationReference") = "RadDetectorInformation-1";
    // These ids must match the ids given to RadDetectorInformation and EnergyCalibration in this
    // file.
    s.append_attribute("energyCalibrationReference") = "EnergyCalibration-1";
    leaf(s, "LiveTimeDuration", isoDurationText(r.liveSeconds > 0 ? r.liveSeconds : seconds));
    pugi::xml_node data = s.append_child("ChannelData");
    data.append_attribute("compressionCode") = "None";
    data.text().set(channelData(r).c_str());
}

}  // namespace

std::string writeN42(const SpectrumRecord& r) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("RadInstrumentData");
    // A default namespace puts every element of the document in the N42-2011 namespace.
    root.append_attribute("xmlns") = kNamespace;
    const UsfLabels names = builtUsfLabels();
    leaf(root, "RadInstrumentDataCreatorName", std::string(names.productName));
    instrument(root, r, names);
    detector(root, r);
    measurement(root, r);
    pugi::xml_node cal = root.append_child("EnergyCalibration");
    cal.append_attribute("id") = "EnergyCalibration-1";
    // All three coefficients are always written, with a2 as 0 for a line.
    leaf(cal, "CoefficientValues", coefficientsText(coefficientsOf(r)));
    std::ostringstream out;
    // Written with two-space indentation in UTF-8.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void writeN42File(const SpectrumRecord& record, const std::filesystem::path& path) {
    try {
        writeFileAtomically(path, writeN42(record));
    } catch (const FileError& e) {
        // The caught error's message is kept in parentheses after the path.
        throw FileError("Cannot create file " + path.string() + " (" + e.what() + ")");
    }
}

}  // namespace mca
