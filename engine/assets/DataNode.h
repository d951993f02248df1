// A read-only view of one element of a data file (scene, template or table), so that the code
// reading fields does not depend on the XML library. Cheap to copy; valid while its document lives.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace dv {

class DataNode {
public:
    DataNode() = default;

    explicit operator bool() const { return node_ != nullptr; }
    std::string_view Name() const;
    /// Text content of the element as written (empty when it has none).
    std::string_view Text() const;
    std::optional<std::string_view> Attribute(std::string_view name) const;
    /// Every attribute in document order, as name and value.
    std::vector<std::pair<std::string_view, std::string_view>> Attributes() const;

    DataNode FirstChild() const;  ///< first child element
    DataNode NextSibling() const; ///< next sibling element
    /// Child elements in document order.
    std::vector<DataNode> Children() const;
    /// True when the element holds text besides its child elements (written by mistake, usually).
    bool HasText() const;

    /// Position of the element's name in the file's text; -1 when unknown.
    std::ptrdiff_t Offset() const;

    bool operator==(const DataNode& other) const { return node_ == other.node_; }

private:
    friend class DataDocument;
    explicit DataNode(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

} // namespace dv
