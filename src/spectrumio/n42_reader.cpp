// The N42 reader: the XML by pugixml, then every spectrum with what applies to it.
#include "spectrumio/n42_reader.h"

#include "spectrumio/n42_calibration.h"
#include "spectrumio/n42_values.h"
#include "spectrumio/n42_xml.h"

#include <algorithm>
#include <map>

namespace mca {

namespace {

using namespace n42xml;

// Parses N42 bytes with pugixml and turns every Spectrum element holding ChannelData into an
// N42Spectrum. parseN42Text reports XML errors with a line number from lineOf.
// DocumentReader::read then sets the edition from the root name, gathers the instrument text and
// calls spectrumOf for each spectrum in document order. spectrumOf keeps state across calls: the
// index used in error texts, the channel total that caps the whole document, and the list of
// measurements without an id, numbered from 1. Times, start and detector come from nearby
// elements, and the calibration comes from n42EnergyCalibration.
std::string lineOf(std::string_view bytes, std::ptrdiff_t offset) {
    // The offset is clamped into the buffer so any parse offset still counts the newlines before
    // it; an offset in the third line has two before it and gives "3".
    const auto end = bytes.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(bytes.size()));
    return std::to_string(1 + std::count(bytes.begin(), end, '\n'));
}

std::vector<pugi::xml_node> spectrumElements(pugi::xml_document& doc) {
    struct Finder : pugi::xml_tree_walker {
        std::vector<pugi::xml_node> found;
        bool for_each(pugi::xml_node& n) override {
            // A Spectrum without ChannelData is skipped without error.
            if (n.type() == pugi::node_element && localName(n) == "Spectrum" && child(n, {"ChannelData"})) {
                found.push_back(n);
            }
            return true;
        }
    } finder;
    doc.traverse(finder);
    return finder.found;
}

double seconds(pugi::xml_node node) {
    // An absent element means the time is unknown and reads as 0, as ImportedSpectrum expects; a
    // present but unreadable one throws.
    if (!node) return 0;
    const auto value = parseIsoDuration(text(node));
    if (!value) throw N42FormatError(std::string(localName(node)) + " holds \"" + text(node) + "\", which is not a duration");
    return *value;
}

std::optional<DateTime> startOf(pugi::xml_node spectrum) {
    const pugi::xml_node node = nearest(spectrum, {"StartDateTime", "StartTime"});
    // A missing start element leaves the start unknown rather than failing.
    if (!node) return std::nullopt;
    const auto t = parseIsoDateTime(text(node));
    if (!t) throw N42FormatError(std::string(localName(node)) + " holds \"" + text(node) + "\", which is not a date and time");
    return t;
}

bool countedZeroes(pugi::xml_node data) {
    // Either attribute name may carry the code, and sameText does the comparison.
    for (const char* name : {"compressionCode", "Compression"}) {
        if (sameText(data.attribute(name).value(), "CountedZeroes")) return true;
    }
    return false;
}

class DocumentReader {
public:
    DocumentReader(pugi::xml_document& doc) : m_doc(doc) {}

    N42Document read() {
        N42Document out;
        const pugi::xml_node root = m_doc.document_element();
        // Any root other than N42InstrumentData is taken as the 2011 edition.
        out.edition = localName(root) == "N42InstrumentData" ? 2006 : 2011;
        out.instrument = instrumentOf(root);
        for (const pugi::xml_node s : spectrumElements(m_doc)) out.spectra.push_back(spectrumOf(s));
        // Checked after every spectrum has been read, so errors inside a spectrum are reported
        // first.
        if (out.spectra.empty()) throw N42FormatError("the file holds no spectrum");
        return out;
    }

private:
    static std::string instrumentOf(pugi::xml_node root) {
        pugi::xml_node info = child(root, {"RadInstrumentInformation"});
        // 2006 documents keep the instrument information under Measurement.
        if (!info) info = child(child(root, {"Measurement"}), {"InstrumentInformation"});
        std::string out;
        for (const pugi::xml_node n : info.children()) {
            const std::string_view name = localName(n);
            // Children whose names contain Manufacturer, Model or Identifier, or are exactly
            // InstrumentID, are joined with ", " in document order.
            if (name.find("Manufacturer") == std::string_view::npos && name.find("Model") == std::string_view::npos &&
                name.find("Identifier") == std::string_view::npos && name != "InstrumentID") {
                continue;
            }
            if (!out.empty()) out += ", ";
            out += text(n);
        }
        return out;
    }

    N42Spectrum spectrumOf(pugi::xml_node s) {
        N42Spectrum out;
        ImportedSpectrum& sp = out.spectrum;
        const pugi::xml_node data = child(s, {"ChannelData"});
        try {
            // Each spectrum may take at most kMaxN42Channels and no more than the document total
            // leaves; after 16,000,000 channels, a spectrum may still take 777,216.
            const long long left = kMaxN42DocumentChannels - m_channels;
            sp.counts = decodeChannelData(text(data), countedZeroes(data), std::min(kMaxN42Channels, left));
            m_channels += static_cast<long long>(sp.counts.size());
        } catch (const SpectrumReadError& e) {
            // The decoder's message is rethrown with the spectrum's number from 1.
            throw N42FormatError("spectrum " + std::to_string(m_index + 1) + ": " + e.what());
        }
        if (sp.counts.empty()) throw N42FormatError("spectrum " + std::to_string(m_index + 1) + " has no channels");
        // The index counts only spectra that decoded, and it is raised before the time and
        // calibration readers, which do not use it.
        ++m_index;
        sp.liveSeconds = seconds(nearest(s, {"LiveTimeDuration", "LiveTime"}));
        sp.realSeconds = seconds(nearest(s, {"RealTimeDuration", "RealTime", "SampleRealTime"}));
        sp.start = startOf(s);
        sp.calibration = n42EnergyCalibration(m_doc, s, static_cast<long long>(sp.counts.size()));
        describe(s, out);
        return out;
    }

    void describe(pugi::xml_node s, N42Spectrum& out) {
        const pugi::xml_node measurement = ancestor(s, {"RadMeasurement", "Measurement"});
        const std::string id = measurement.attribute("id").value();
        // A measurement without an id is numbered by first appearance among such measurements, so
        // spectra of one measurement share a number.
        out.measurement = id.empty() ? measurementNumber(measurement) : id;
        out.measurementClass = text(nearest(s, {"MeasurementClassCode", "SourceType"}));
        const std::string reference = s.attribute("radDetectorInformationReference").value();
        // For 2011 the detector is the referenced RadDetectorInformation, and the spectrum is
        // gamma unless that detector's category is Neutron.
        if (!reference.empty()) {
            out.detector = reference;
            const pugi::xml_node info = m_doc.find_node([&](pugi::xml_node n) {
                return localName(n) == "RadDetectorInformation" && reference == n.attribute("id").value();
            });
            out.gamma = !sameText(text(child(info, {"RadDetectorCategoryCode"})), "Neutron");
            return;
        }
        const pugi::xml_node owner = ancestor(s, {"DetectorMeasurement"});
        // For 2006 the spectrum's own Detector attribute is used, else the Detector of the
        // enclosing DetectorMeasurement.
        out.detector = *s.attribute("Detector").value() ? s.attribute("Detector").value() : owner.attribute("Detector").value();
        const std::string type = text(child(s, {"DetectorType"})) + owner.attribute("DetectorType").value();
        // The spectrum's DetectorType text and the owner's attribute are joined and searched for
        // "eutron", which matches both Neutron and neutron.
        out.gamma = type.find("eutron") == std::string::npos;
    }

    std::string measurementNumber(pugi::xml_node measurement) {
        // A linear search; a node's position in m_measurements plus one is its number.
        const auto it = std::find(m_measurements.begin(), m_measurements.end(), measurement);
        if (it != m_measurements.end()) return std::to_string(it - m_measurements.begin() + 1);
        m_measurements.push_back(measurement);
        return std::to_string(m_measurements.size());
    }

    pugi::xml_document& m_doc;
    std::vector<pugi::xml_node> m_measurements;
    int m_index = 0;
    long long m_channels = 0;   // in the spectra read so far
};

}  // namespace

N42Document parseN42Text(std::string_view bytes) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default);
    if (!parsed) {
        throw N42FormatError("line " + lineOf(bytes, parsed.offset) + ": the file is not well-formed XML (" +
                             parsed.description() + ")");
    }
    // DocumentReader holds a reference to doc, which lives until read returns.
    return DocumentReader(doc).read();
}

}  // namespace mca
