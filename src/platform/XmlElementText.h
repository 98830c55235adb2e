// An element's whole text, as XML means it: a comment or processing instruction inside the
// text splits it into several text nodes (and a CDATA section is one of its own), of which
// pugixml's text() and child_value() give only the first.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace fv {

inline std::string xmlElementText(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            text += n.value();
    return text;
}

}  // namespace fv
