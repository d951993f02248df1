/*
 * Implements a nullable view over pugixml's raw node pointer. Each call wraps the pointer in a
 * pugi::xml_node again, and an empty view answers with an empty result, so a walk can run off the
 * end of the tree without checks. Navigation steps over anything that is not an element. The
 * returned string views point into the document's memory and must not outlive it.
 */
#include "engine/assets/DataNode.h"

#include <pugixml.hpp>

namespace dv {

namespace {

pugi::xml_node Xml(pugi::xml_node_struct* node) {
    return pugi::xml_node(node);
}

// Returns n itself when it is already an element, so callers pass the node after the current one;
// passing the current one would loop forever.
pugi::xml_node NextElement(pugi::xml_node n) {
    while (n && n.type() != pugi::node_element)
        n = n.next_sibling();
    return n;
}

} // namespace

std::string_view DataNode::Name() const {
    return node_ ? Xml(node_).name() : "";
}

std::string_view DataNode::Text() const {
    return node_ ? Xml(node_).child_value() : "";
}

// An attribute written as name="" gives an empty view, while an absent one gives nullopt, so
// callers can tell them apart.
std::optional<std::string_view> DataNode::Attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    for (pugi::xml_attribute a : Xml(node_).attributes())
        if (name == a.name()) return std::string_view(a.value());
    return std::nullopt;
}

std::vector<std::pair<std::string_view, std::string_view>> DataNode::Attributes() const {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    if (!node_) return out;
    for (pugi::xml_attribute a : Xml(node_).attributes())
        out.emplace_back(a.name(), a.value());
    return out;
}

DataNode DataNode::FirstChild() const {
    if (!node_) return {};
    return DataNode(NextElement(Xml(node_).first_child()).internal_object());
}

DataNode DataNode::NextSibling() const {
    if (!node_) return {};
    return DataNode(NextElement(Xml(node_).next_sibling()).internal_object());
}

std::vector<DataNode> DataNode::Children() const {
    std::vector<DataNode> out;
    // Ends on the empty view that NextSibling returns after the last element.
    for (DataNode c = FirstChild(); c; c = c.NextSibling())
        out.push_back(c);
    return out;
}

bool DataNode::HasText() const {
    if (!node_) return false;
    for (pugi::xml_node c : Xml(node_).children()) {
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
        // Line breaks and indentation around child elements are not text, so only a non-blank
        // character counts.
        for (const char* p = c.value(); *p; ++p)
            if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return true;
    }
    return false;
}

std::ptrdiff_t DataNode::Offset() const {
    return node_ ? Xml(node_).offset_debug() : -1;
}

} // namespace dv
