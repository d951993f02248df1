// The save format version the writer produces, in one place: the settings report it and the save
// document writes it. A change of the save layout changes it here, with a reader for the old one.
#pragma once

namespace Duskvane {

inline constexpr const char* currentSaveVersion = "0.1.03";

} // namespace Duskvane
