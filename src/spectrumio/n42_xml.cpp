// Helpers over pugixml for prefixed N42 elements.
#include "spectrumio/n42_xml.h"

#include <algorithm>
#include <cctype>

namespace mca::n42xml {

// Only the first colon splits the name, so "n42:Spectrum" gives "Spectrum" and a name without a
// colon comes back whole. The view refers to the node's own name text and is not a copy.
std::string_view localName(pugi::xml_node node) {
    const std::string_view name = node.name();
    const auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

namespace {

// Only element nodes can match, so a text or comment node whose value equals one of the names is
// never taken.
bool named(pugi::xml_node node, std::initializer_list<std::string_view> names) {
    if (node.type() != pugi::node_element) return false;
    const std::string_view name = localName(node);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

pugi::xml_node child(pugi::xml_node node, std::initializer_list<std::string_view> names) {
    for (pugi::xml_node c : node.children()) {
        if (named(c, names)) return c;
    }
    return {};
}

// The nodes compared are the children of `node`, then the children of its parent, and so on
// upward; `node` itself is never compared. A value on a closer level therefore wins over the same
// name set further up.
pugi::xml_node nearest(pugi::xml_node node, std::initializer_list<std::string_view> names) {
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (const pugi::xml_node found = child(n, names)) return found;
    }
    return {};
}

// Unlike nearest, this compares the nodes on the path themselves, starting with `node`, so an
// element of a listed name is its own ancestor.
pugi::xml_node ancestor(pugi::xml_node node, std::initializer_list<std::string_view> names) {
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (named(n, names)) return n;
    }
    return {};
}

// Only direct text and CDATA children are joined, in document order; text inside child elements is
// left out. Text made only of blanks, tabs and line ends gives an empty string.
std::string text(pugi::xml_node node) {
    std::string out;
    for (pugi::xml_node c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    }
    const auto first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

bool sameText(std::string_view a, std::string_view b) {
    // Each char goes through unsigned char before tolower, so bytes above 127 are never passed as
    // negative values. Texts of unequal length differ at once, without comparing any characters.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace mca::n42xml
