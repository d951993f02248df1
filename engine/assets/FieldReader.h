// What a field's reader gets besides the element it reads: where to report a bad value (file,
// line and which field), and a place to leave references to other objects of the same file until
// every object exists.
#pragma once

#include "engine/assets/AssetKind.h"
#include "engine/assets/DataNode.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class DataDocument;
class LoadReport;
class Object;

class FieldReader {
public:
    /// Binds a reference once its target is known: returns "" on success, else why it does not fit.
    using Binder = std::function<std::string(Object& target)>;
    struct PendingReference {
        std::string id;
        int line = 0;
        std::string context;
        Binder bind;
    };

    FieldReader(const DataDocument& document, LoadReport& report);

    /// "file:line: <context>: message" into the report.
    void Error(const DataNode& node, std::string_view message);
    void DeferReference(const DataNode& node, std::string id, Binder bind);
    void NoteAsset(const DataNode& node, AssetKind kind, std::string path);

    /// Names what is being read in messages, joined to the enclosing name with '.' ("'Wolf'
    /// NPCController" then "health"); restored on scope exit.
    class Context {
    public:
        Context(FieldReader& reader, std::string context, std::string_view separator = ".");
        ~Context();
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;

    private:
        FieldReader& reader_;
        std::string previous_;
    };

    const DataDocument& Document() const { return document_; }
    LoadReport& Report() { return report_; }
    std::vector<PendingReference>& Pending() { return pending_; }

private:
    const DataDocument& document_;
    LoadReport& report_;
    std::string context_;
    std::vector<PendingReference> pending_;
};

} // namespace dv
