/*
 * Gives field readers one place to report problems and to leave references for later. Error and
 * NoteAsset go straight to the load report, stamped with the document's file and the node's line,
 * while references queue up in pending_ until someone takes them through Pending.
 */
#include "engine/assets/FieldReader.h"

#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"

namespace dv {

FieldReader::FieldReader(const DataDocument& document, LoadReport& report)
    : document_(document), report_(report) {}

void FieldReader::Error(const DataNode& node, std::string_view message) {
    std::string text = context_.empty() ? std::string(message) : context_ + ": " + std::string(message);
    report_.Error(document_.File(), document_.LineOf(node), std::move(text));
}

void FieldReader::DeferReference(const DataNode& node, std::string id, Binder bind) {
    // Line and context are stored now, because the Context scopes that name this field will have
    // ended by the time the reference is bound.
    pending_.push_back(PendingReference{std::move(id), document_.LineOf(node), context_, std::move(bind)});
}

void FieldReader::NoteAsset(const DataNode& node, AssetKind kind, std::string path) {
    report_.NoteAsset(AssetUse{kind, std::move(path), document_.File(), document_.LineOf(node)});
}

FieldReader::Context::Context(FieldReader& reader, std::string context, std::string_view separator)
    : reader_(reader), previous_(reader.context_) {
    // previous_ already holds a copy of the old text, so nested scopes must end in reverse order
    // to restore it properly.
    reader_.context_ = previous_.empty() ? std::move(context) : previous_ + std::string(separator) + context;
}

FieldReader::Context::~Context() {
    reader_.context_ = std::move(previous_);
}

} // namespace dv
