// Inside persistence/ only: reading values out of a parsed save document for the readers of every
// version. A missing element or attribute, or a value that does not read, throws SaveError naming
// the file and the element's path ("section/params/main"); the lenient forms warn and default.
#pragma once

#include "core/DateTime.h"
#include "engine/math/Vector3.h"
#include "items/SerializedItem.h"
#include "persistence/KeptElementData.h"
#include "persistence/SaveError.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

class ElementReader {
public:
    using Node = pugi::xml_node;

    /// One element whose attributes are looked up in the order a record writes them: each lookup
    /// starts after the attribute found last, so a record read in order compares each name once.
    class Element {
    public:
        Element(Node node) : node_(node), next_(node.first_attribute()) {} // NOLINT: a node is an element
        Node GetNode() const { return node_; }
        /// The attribute of that name, or an empty one.
        pugi::xml_attribute Find(const char* name) const;

    private:
        Node node_;
        mutable pugi::xml_attribute next_;
    };

    ElementReader(const std::string& file, std::shared_ptr<const pugi::xml_document> document,
                  size_t textSize, std::vector<std::string>& warnings)
        : file_(file), document_(std::move(document)), textSize_(textSize), warnings_(warnings) {}

    const std::string& File() const { return file_; }

    [[noreturn]] void Fail(SaveError::Failure failure, Node at, std::string_view what) const;
    void Warn(std::string line) const { warnings_.push_back(std::move(line)); }

    /// The first child element of that name; throws MissingElement.
    Node Child(Node parent, const char* name) const;
    /// The first child element of that name, or an empty node.
    static Node FindChild(Node parent, const char* name) { return parent.child(name); }

    /// The attribute's text; throws MissingAttribute.
    const char* Text(const Element& element, const char* name) const;
    int Int(const Element& element, const char* name) const;
    float Float(const Element& element, const char* name) const;
    bool Bool(const Element& element, const char* name) const;
    dv::Vector3 Vector(const Element& element, const char* name) const;
    /// Exactly "MM/dd/yyyy HH:mm:ss".
    DateTime ExactDate(const Element& element, const char* name) const;
    /// Any of the invariant date forms DateTime::Parse takes.
    DateTime Date(const Element& element, const char* name) const;

    /// Empty when the attribute is missing; throws BadValue when it is there but does not read.
    std::optional<int> IntIfPresent(const Element& element, const char* name) const;
    std::optional<dv::Vector3> VectorIfPresent(const Element& element, const char* name) const;

    /// The value, or empty with a warning when the attribute is missing or does not read.
    std::optional<int> OptionalInt(const Element& element, const char* name) const;
    std::optional<float> OptionalFloat(const Element& element, const char* name) const;

    /// An item list text: none for a missing or empty text; a bad entry ends the list, the entries
    /// before it are kept, and a warning says so.
    std::vector<SerializedItem> Items(const Element& element, const char* name) const;
    /// The item list only when every entry reads; none (warned) when one does not.
    std::optional<std::vector<SerializedItem>> WholeItems(const Element& element, const char* name) const;

    /// Keeps `element` (and with it the document) for a later save to copy unchanged.
    KeptElement Keep(Node element) const;

    /// "section/characters/l2_forest/npc3".
    static std::string PathOf(Node node);

    static std::optional<int> ParseInt(std::string_view text);
    /// As TypeConverter::TryStringToFloat reads it, bit for bit.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);

private:
    [[noreturn]] void BadValue(const Element& element, const char* name, const char* kind) const;
    template <class T, class Parse>
    std::optional<T> Optional(const Element& element, const char* name, Parse parse) const;

    const std::string& file_;
    std::shared_ptr<const pugi::xml_document> document_;
    size_t textSize_;
    std::vector<std::string>& warnings_;
};

} // namespace Duskvane
