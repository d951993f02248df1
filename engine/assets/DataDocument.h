// One parsed data file (XML) with what is needed to report problems by line: pugixml gives
// offsets, this turns them into the line numbers authors see in their editor.
#pragma once

#include "engine/assets/DataNode.h"

#include <memory>
#include <string>
#include <vector>

namespace dv {

class LoadReport;

class DataDocument {
public:
    DataDocument();
    ~DataDocument();
    DataDocument(const DataDocument&) = delete;
    DataDocument& operator=(const DataDocument&) = delete;

    /// Parses `text`; `file` is the name used in messages. Bad XML goes to the report with its
    /// line and leaves the document empty.
    bool Parse(std::string_view text, std::string file, LoadReport& report);
    /// Reads the asset (".xml") and parses it; a missing file is reported.
    bool Load(std::string_view assetPath, LoadReport& report);

    DataNode Root() const; ///< the document element; empty when parsing failed
    const std::string& File() const { return file_; }
    int LineOf(const DataNode& node) const; ///< 1-based; 0 when unknown

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    std::vector<size_t> lineStarts_; ///< offset of the first character of each line
};

} // namespace dv
