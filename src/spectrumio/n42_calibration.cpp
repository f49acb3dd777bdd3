// Finding and reading the energy calibration of an N42 spectrum.
#include "spectrumio/n42_calibration.h"

#include "spectrumio/imported_spectrum.h"
#include "spectrumio/n42_reader.h"
#include "spectrumio/n42_values.h"
#include "spectrumio/n42_xml.h"

#include <sstream>

namespace mca {

namespace {

using namespace n42xml;

// Finds the energy calibration for one Spectrum element of an N42 document and turns it into a
// polynomial in channels. n42EnergyCalibration tries the 2011 layout first: the EnergyCalibration
// whose id equals the spectrum's energyCalibrationReference, or, when there is no reference, the
// document's single EnergyCalibration. Only when that finds nothing does it fall back to
// calibration2006. That function tries a Calibration child of the spectrum, then those named by
// CalibrationIDs, then Calibration elements on the way up. Both readers pass their numbers to
// polynomialOfCoefficients or polynomialThrough, and numbers throws N42FormatError for text that
// is not a list of numbers.
std::vector<double> numbers(pugi::xml_node node) {
    const auto values = parseNumberList(text(node));
    if (!values) {
        throw N42FormatError(std::string(localName(node)) + " holds \"" + text(node).substr(0, 40) +
                             "\", which is not a list of numbers");
    }
    return *values;
}

// 2011: CoefficientValues, or EnergyBoundaryValues (the lower edge of every channel, then the
// upper edge of the last).
std::optional<EnergyPolynomial> readEnergyCalibration(pugi::xml_node cal, long long channels) {
    // Coefficients are used ahead of boundaries when both are present, and channels lets
    // polynomialOfCoefficients fit any higher terms down to a parabola.
    if (const pugi::xml_node c = child(cal, {"CoefficientValues"})) return polynomialOfCoefficients(numbers(c), channels);
    if (const pugi::xml_node b = child(cal, {"EnergyBoundaryValues"})) {
        const std::vector<double> edges = numbers(b);
        std::vector<EnergyPoint> points;
        // Edge i is taken as the energy at channel i, so n channels give n+1 points, the last at
        // channel n; edges 0 0.5 1.0 give (0,0), (1,0.5), (2,1.0), a line of 0.5 keV per channel.
        for (std::size_t i = 0; i < edges.size(); ++i) points.push_back(EnergyPoint{static_cast<double>(i), edges[i]});
        return polynomialThrough(points);
    }
    return std::nullopt;
}

// A Calibration with no Type attribute counts as an energy calibration.
bool isEnergyCalibration(pugi::xml_node cal) {
    const char* type = cal.attribute("Type").value();
    return *type == '\0' || sameText(type, "Energy");
}

// 2006: Equation/Coefficients, or ArrayXY of PointXY (X channel, Y energy); EnergyUnits "MeV"
// scales to keV.
std::optional<EnergyPolynomial> readCalibration(pugi::xml_node cal, long long channels) {
    // The scale is applied to the coefficients after the fit, which scales them all alike, since a
    // least-squares fit is linear in the energies.
    const double scale = sameText(cal.attribute("EnergyUnits").value(), "MeV") ? 1000.0 : 1.0;
    std::optional<EnergyPolynomial> poly;
    // An Equation without Coefficients makes c empty, so the ArrayXY branch is tried instead.
    if (const pugi::xml_node c = child(child(cal, {"Equation"}), {"Coefficients"})) {
        poly = polynomialOfCoefficients(numbers(c), channels);
    } else if (const pugi::xml_node xy = child(cal, {"ArrayXY"})) {
        std::vector<EnergyPoint> points;
        for (pugi::xml_node p : xy.children()) {
            // Other children of ArrayXY are skipped; each PointXY must hold exactly one number in
            // X and one in Y, or the whole calibration fails.
            if (localName(p) != "PointXY") continue;
            const auto x = parseNumberList(text(child(p, {"X"})));
            const auto y = parseNumberList(text(child(p, {"Y"})));
            if (!x || !y || x->size() != 1 || y->size() != 1) throw N42FormatError("a calibration point does not read");
            points.push_back(EnergyPoint{x->front(), y->front()});
        }
        poly = polynomialThrough(points);
    }
    // For example, MeV coefficients 0.001 0.0005 0 become 1, 0.5 and 0 keV.
    if (poly) poly = EnergyPolynomial{poly->a0 * scale, poly->a1 * scale, poly->a2 * scale};
    return poly;
}

// Walks the whole document in order and returns the first element with that local name whose
// idAttribute equals id, or an empty node; const_cast is needed because pugixml's traverse is not
// a const member.
pugi::xml_node elementWithId(const pugi::xml_document& doc, std::string_view name, std::string_view idAttribute,
                             std::string_view id) {
    pugi::xml_node found;
    struct Finder : pugi::xml_tree_walker {
        std::string_view name, attribute, id;
        pugi::xml_node* out;
        bool for_each(pugi::xml_node& n) override {
            if (localName(n) == name && id == n.attribute(std::string(attribute).c_str()).value()) {
                *out = n;
                // Returning false ends the traversal at the first match.
                return false;
            }
            return true;
        }
    } finder;
    finder.name = name;
    finder.attribute = idAttribute;
    finder.id = id;
    finder.out = &found;
    const_cast<pugi::xml_document&>(doc).traverse(finder);
    return found;
}

// Counts every element with the local name, so two or more EnergyCalibration elements without a
// reference yield an empty node and no 2011 calibration.
pugi::xml_node onlyElement(const pugi::xml_document& doc, std::string_view name) {
    struct Counter : pugi::xml_tree_walker {
        std::string_view name;
        pugi::xml_node first;
        int count = 0;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_element && localName(n) == name && count++ == 0) first = n;
            return true;
        }
    } counter;
    counter.name = name;
    const_cast<pugi::xml_document&>(doc).traverse(counter);
    return counter.count == 1 ? counter.first : pugi::xml_node{};
}

// The first matching Calibration at each stage is returned even when it reads as none, so a later
// candidate is not tried after one without slope.
std::optional<EnergyPolynomial> calibration2006(const pugi::xml_document& doc, pugi::xml_node spectrum,
                                                long long channels) {
    for (pugi::xml_node c : spectrum.children()) {
        if (localName(c) == "Calibration" && isEnergyCalibration(c)) return readCalibration(c, channels);
    }
    // CalibrationIDs is a blank-separated list; ids that name no energy Calibration are passed
    // over in order.
    std::istringstream ids(spectrum.attribute("CalibrationIDs").value());
    for (std::string id; ids >> id;) {
        const pugi::xml_node c = elementWithId(doc, "Calibration", "ID", id);
        if (c && isEnergyCalibration(c)) return readCalibration(c, channels);
    }
    // Climbs from the spectrum's parent to the document, so the nearest enclosing Calibration is
    // used.
    for (pugi::xml_node n = spectrum.parent(); n; n = n.parent()) {
        for (pugi::xml_node c : n.children()) {
            if (localName(c) == "Calibration" && isEnergyCalibration(c)) return readCalibration(c, channels);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<EnergyPolynomial> n42EnergyCalibration(const pugi::xml_document& doc, pugi::xml_node spectrum,
                                                     long long channels) {
    const std::string_view reference = spectrum.attribute("energyCalibrationReference").value();
    // A reference that names no element leaves cal empty and goes straight to the 2006 search; the
    // single-element rule applies only to spectra without a reference.
    pugi::xml_node cal = reference.empty() ? pugi::xml_node{} : elementWithId(doc, "EnergyCalibration", "id", reference);
    if (!cal && reference.empty()) cal = onlyElement(doc, "EnergyCalibration");
    if (cal) return readEnergyCalibration(cal, channels);
    return calibration2006(doc, spectrum, channels);
}

}  // namespace mca
