// Small helpers over pugixml for documents whose elements may carry any namespace prefix.
#pragma once

#include <pugixml.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace mca::n42xml {

// The element's name without its namespace prefix.
std::string_view localName(pugi::xml_node node);

// The first child element of one of the names, or an empty node.
pugi::xml_node child(pugi::xml_node node, std::initializer_list<std::string_view> names);

// The first element of one of the names among the children of `node`, then of each ancestor's
// children up to the root: the nearest value that applies to `node`.
pugi::xml_node nearest(pugi::xml_node node, std::initializer_list<std::string_view> names);

// The nearest ancestor (or `node` itself) of one of the names.
pugi::xml_node ancestor(pugi::xml_node node, std::initializer_list<std::string_view> names);

// The element's text, blanks at either end trimmed.
std::string text(pugi::xml_node node);

// Case-insensitive comparison of ASCII texts.
bool sameText(std::string_view a, std::string_view b);

}  // namespace mca::n42xml
