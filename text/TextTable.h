// One localized text table: the XML text asset of its base path and the current language alias
// ("Localization/UI" + "En") read into a dictionary. The six tables of the game are this class; each
// derived class names its asset, its key rule and the lookups its callers use. A broken or missing
// file is logged with its file and line and leaves the entries read before the fault, so the screens
// show the tables' missing-text markers instead of failing.
#pragma once

#include "core/MyBehaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace dv {
class DataNode;
class LoadReport;
} // namespace dv

namespace Duskvane {

/// Keys are element names, so ASCII folding is all they need.
std::string FoldTextKey(std::string_view key);

class TextTable : public MyBehaviour {
public:
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    /// "Localization/UI" and the like; the language alias is appended.
    virtual std::string_view BasePath() const = 0;
    /// Whether keys are folded to lower case when loaded and when asked.
    virtual bool FoldsKeys() const { return false; }

    /// Loads the table for `languageAlias`, replacing what it held. Problems go to `report` by file
    /// and line; false when the file is missing or stopped on a data error.
    bool LoadLanguage(std::string_view languageAlias, dv::LoadReport& report);
    /// Loads the table from the text of its file, named `file` in the problems; same rules.
    bool LoadText(std::string_view text, const std::string& file, dv::LoadReport& report);
    /// Same for the current language, problems logged.
    bool LoadCurrentLanguage();

    /// The text of `key` (folded when the table folds), or `missing`.
    std::string Lookup(std::string_view key, std::string_view missing) const;

    Dictionary textForCurrentLanguage;

protected:
    virtual void ClearEntries() { textForCurrentLanguage = {}; }
    /// Files one element; returns the problem, or empty when it was taken.
    virtual std::string AddEntry(const dv::DataNode& node);
    /// The element whose children are the entries, below "section" ("" for "section" itself).
    virtual std::string_view EntriesPath() const { return {}; }

    /// Inserts, or names the repeated key.
    static std::string Insert(Dictionary& into, std::string key, std::string value);
};

} // namespace Duskvane
