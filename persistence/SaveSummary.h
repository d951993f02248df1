// The "inspect" report of the save tool: a save as the game's readers see it, as JSON. Sections
// that the oldest version does not carry are left out of its report rather than shown as defaults.
#pragma once

#include "persistence/JsonWriter.h"
#include "persistence/SaveDocument.h"

#include <string>
#include <vector>

namespace Duskvane::SaveTool {

class SaveSummary {
public:
    SaveSummary() = delete;

    /// `problems` are the reasons the game would not load it (empty: it loads).
    static void Write(JsonWriter& json, const std::string& file, const SaveDocument& document,
                      const std::vector<std::string>& problems);
};

} // namespace Duskvane::SaveTool
