// The rows of a list of saves, shared by the in-game list and the main menu's: newest first, each
// the save's display name over the day and time it was written; a click picks that save.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace dv {
class GameObject;
class Transform;
} // namespace dv

namespace Duskvane {

class LocalizationSavesNames;

namespace SaveListRows {

/// The name from the save-name table (the file name without extension when the table has none or
/// is absent), then "\n<i>", the last write as " dd.MM HH:mm" in local time, and "</i>".
std::string Label(const std::filesystem::path& file, const LocalizationSavesNames* names);

/// Destroys the rows under `parent`, then adds one row per save of the device: `makeRow` creates it
/// under the parent (null stops the list; its maker has logged why), its first label gets the
/// save's Label and its button calls `onPick` with the save's full path.
void Fill(dv::Transform& parent, const std::function<dv::GameObject*(dv::Transform& parent)>& makeRow,
          const std::function<void(const std::string& path)>& onPick);

} // namespace SaveListRows

} // namespace Duskvane
