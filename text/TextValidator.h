// The content check of the text tables and dialog files, part of `duskvane --validate-assets`:
// every table in every language with the same keys and every key the game asks for; every dialog
// file in every language with the same phases, phrases, links and actions, starting at "1.1",
// links that resolve, items that exist, scripts the dialogs may start, and no more answers than the
// dialog screen has buttons. Each problem names its file and line.
#pragma once

#include <span>
#include <string_view>

namespace dv {
class LoadReport;
}

namespace Duskvane::TextValidator {

inline constexpr std::string_view languages[] = {"En", "De", "Ru", "Ua"};

void CheckTables(dv::LoadReport& report);
void CheckDialogs(dv::LoadReport& report);

/// Interface keys the game's code asks for (scenes and templates add their labels' keys).
std::span<const std::string_view> RequiredUiKeys();

} // namespace Duskvane::TextValidator
