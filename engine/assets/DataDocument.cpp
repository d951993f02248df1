/*
 * Wraps a pugixml document and maps its byte offsets back to line numbers. Load reads the asset
 * text and hands it to Parse, which records where each line starts before parsing, so that a
 * syntax error can already be given a line. After that, Root gives the entry point for walking the
 * tree, and LineOf uses the same table for nodes found on the way.
 */
#include "engine/assets/DataDocument.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"

#include <pugixml.hpp>

#include <algorithm>

namespace dv {

struct DataDocument::Impl {
    pugi::xml_document doc;
};

DataDocument::DataDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can only delete Impl where the struct is complete.
DataDocument::~DataDocument() = default;

bool DataDocument::Parse(std::string_view text, std::string file, LoadReport& report) {
    file_ = std::move(file);
    lineStarts_.assign(1, 0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
    impl_->doc.reset();
    // load_buffer keeps its own copy, so the caller may free the text afterwards. UTF-8 input
    // needs no conversion, which keeps pugixml's offsets in step with lineStarts_.
    pugi::xml_parse_result result =
        impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        report.Error(file_,
                     int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), size_t(result.offset)) -
                         lineStarts_.begin()),
                     std::string("bad XML: ") + result.description());
        // pugixml keeps the nodes it read before the error; dropping them makes Root return an
        // empty node.
        impl_->doc.reset();
        return false;
    }
    if (!impl_->doc.document_element()) {
        report.Error(file_, 0, "no root element");
        return false;
    }
    return true;
}

bool DataDocument::Load(std::string_view assetPath, LoadReport& report) {
    const std::string file = std::string(assetPath) + ".xml";
    auto text = AssetDatabase::Read(assetPath, AssetKind::Template);
    if (!text) {
        report.Error(file, 0, "file not found");
        return false;
    }
    return Parse(*text, file, report);
}

DataNode DataDocument::Root() const {
    return DataNode(impl_->doc.document_element().internal_object());
}

int DataDocument::LineOf(const DataNode& node) const {
    const std::ptrdiff_t offset = node.Offset();
    if (offset < 0) return 0;
    return int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), size_t(offset)) -
               lineStarts_.begin());
}

} // namespace dv
