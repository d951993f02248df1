/*
 * Decrypts a file, parses it with pugixml and returns one attribute as text. Both readers load
 * through LoadDocument, which throws an Error naming the stage that failed. They differ in how
 * they find the element: one searches by name and answers a missing file with empty text, the
 * other evaluates an XPath and lets a missing file throw.
 */
#include "core/XML.h"

#include "core/ProtectionManager.h"
#include "engine/platform/Paths.h"

#include <pugixml.hpp>

#include <string>
#include <system_error>

namespace Duskvane {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(XML::Failure failure, const fs::path& file, const std::string& reason) {
    throw XML::Error(failure, file.string() + ": " + reason);
}

// The error_code overload keeps file system errors from throwing; a path that cannot be examined,
// or is a directory, counts as no file.
bool FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

void LoadDocument(const fs::path& file, pugi::xml_document& doc) {
    std::string ioError;
    auto bytes = dv::Paths::ReadFile(file, &ioError);
    if (!bytes) {
        // Existence is checked only once the read has failed, to tell a missing file from an
        // unreadable one.
        if (!FileExists(file)) Fail(XML::Failure::FileNotFound, file, "file not found");
        Fail(XML::Failure::Unreadable, file, "cannot read: " + ioError);
    }
    std::optional<std::string> text;
    // Decrypt fails in two ways that callers must tell apart: it throws when the bytes cannot be
    // decoded, and returns empty when they decode but do not decrypt.
    try {
        text = ProtectionManager::Decrypt(*bytes);
    } catch (const ProtectionManager::DecodeError& e) {
        Fail(XML::Failure::NotBase64, file, std::string("not an encrypted file (") + e.what() + ")");
    }
    if (!text) Fail(XML::Failure::NotDecrypted, file, "does not decrypt (another key, or damaged)");
    // load_buffer parses its own copy, so the document stays valid after the decrypted text is
    // destroyed on return.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        Fail(XML::Failure::NotXml, file,
             std::string("not an XML document: ") + parsed.description() + " at offset " +
                 std::to_string(parsed.offset));
}

pugi::xml_node FirstChildElement(const pugi::xml_node& parent, std::string_view name) {
    // Siblings include text and comments, so the node type is checked as well as the name.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && name == child.name()) return child;
    return {};
}

std::string AttributeOf(const pugi::xml_node& element, std::string_view attName, const fs::path& file) {
    const pugi::xml_attribute attribute = element.attribute(std::string(attName).c_str());
    // Only an absent attribute fails; one that is present but empty gives empty text.
    if (!attribute)
        Fail(XML::Failure::MissingAttribute, file,
             "element <" + std::string(element.name()) + "> has no attribute \"" + std::string(attName) +
                 "\"");
    return attribute.value();
}

} // namespace

std::string XML::GetValueFromXML(const fs::path& filePath, std::string_view nodeName,
                                 std::string_view attName) {
    if (!FileExists(filePath)) return {};
    pugi::xml_document doc;
    LoadDocument(filePath, doc);
    const pugi::xml_node element = doc.find_node([nodeName](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && nodeName == node.name();
    });
    if (!element) return {};
    return AttributeOf(element, attName, filePath);
}

std::string XML::getValueFromSingleNode(const fs::path& filePath, std::string_view xPathNode,
                                        std::string_view nameSingleNode, std::string_view attName) {
    pugi::xml_document doc;
    LoadDocument(filePath, doc);

    const std::string expression = "section/" + std::string(xPathNode);
    pugi::xpath_node_set selected;
    // pugixml throws for a path that does not compile, or a query that tests false when it is
    // built without exceptions. Evaluating an expression that does not yield nodes, such as a
    // number, ends in the same failure.
    try {
        pugi::xpath_query query(expression.c_str());
        if (!query) Fail(Failure::BadPath, filePath, "bad path \"" + expression + "\"");
        selected = query.evaluate_node_set(doc);
    } catch (const pugi::xpath_exception& e) {
        Fail(Failure::BadPath, filePath, "bad path \"" + expression + "\": " + e.what());
    }
    selected.sort(); // document order, whatever the expression's axes

    std::string value;
    // The loop visits every hit even though the last value wins, so an incomplete element anywhere
    // in the selection throws.
    for (const pugi::xpath_node& hit : selected) {
        const pugi::xml_node child = FirstChildElement(hit.node(), nameSingleNode);
        if (!child)
            Fail(Failure::MissingChild, filePath,
                 "\"" + expression + "\" selects an element without a <" + std::string(nameSingleNode) + ">");
        value = AttributeOf(child, attName, filePath);
    }
    return value;
}

} // namespace Duskvane
