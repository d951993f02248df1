// Filling the interface table's format strings. "{0}", "{1}" stand for the arguments as the callers
// pass them; "{0:one|few|many}" is a word that follows the number of argument 0, picked by the
// language's plural rule, so a Russian or Ukrainian text can read "3 дня", "5 дней" and an English
// one "1 day", "2 days" ("{0:one|other}"). A text without plural forms formats as plain "{0}".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Duskvane {

/// The plural form of `n` for a language alias: Russian and Ukrainian 0 (1, 21, 101...), 1 (2-4,
/// 22-24...) or 2 (0, 5-20, 25...); English and German 0 for 1, else 1.
int PluralForm(std::string_view languageAlias, long long n);

/// `format` with its placeholders filled; a placeholder whose argument is missing or whose plural
/// forms follow a non-number stays as written, so a bad text shows where it is wrong.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args,
                       std::string_view languageAlias);

} // namespace Duskvane
