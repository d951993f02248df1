/*
 * Rebuilds a list of saves under a parent object. Fill clears the old rows, asks SaveFiles for the
 * save files and has the caller's makeRow create an object for each; Label joins the localized
 * name with WriteTimeLabel's date, and a click hands the file's path to onPick. Nothing is
 * remembered between calls, so a list shows new or deleted saves once Fill runs again.
 */
#include "ui/SaveListRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/SaveFiles.h"
#include "text/LocalizationSavesNames.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace Duskvane::SaveListRows {

namespace {

/// " dd.MM HH:mm" of a file's last write, in local time as the player's clock reads it.
std::string WriteTimeLabel(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    // An unreadable write time costs only the date: the row still gets its name, with nothing
    // between the italic tags.
    if (error) return "";
    // The file clock may count from another epoch than the system clock, so the time is carried
    // over as a distance from now: a file written 60 s ago becomes the system's now minus 60 s.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    // tm_mon counts from 0, so March is stored as 2 and printed as 03.
    std::snprintf(buffer, sizeof buffer, " %02d.%02d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_hour, local.tm_min);
    return buffer;
}

} // namespace

std::string Label(const std::filesystem::path& file, const LocalizationSavesNames* names) {
    const std::string name = file.stem().string();
    std::string shown = names ? names->GetTextFromDict(name) : std::string();
    if (shown.empty()) shown = name;
    return shown + "\n<i>" + WriteTimeLabel(file) + "</i>";
}

void Fill(dv::Transform& parent, const std::function<dv::GameObject*(dv::Transform& parent)>& makeRow,
          const std::function<void(const std::string& path)>& onPick) {
    // Counting down keeps the indices still to visit valid as destroyed children leave the parent.
    for (int i = parent.ChildCount() - 1; i >= 0; --i)
        dv::GameObject::DestroyImmediate(&parent.GetChild(i)->GetGameObject());

    const LocalizationSavesNames* names = dv::Managers::Find<LocalizationSavesNames>();
    for (const std::filesystem::path& file : SaveFiles::GetSavesFromDevice()) {
        dv::GameObject* row = makeRow(parent);
        if (!row) return;
        if (dv::Text* label = row->GetComponentInChildren<dv::Text>(true)) label->text = Label(file, names);
        // The listener outlives this call, so it holds its own copies of the callback and the
        // path.
        if (dv::Button* button = row->GetComponent<dv::Button>())
            button->onClick.AddListener([onPick, path = file.string()] { onPick(path); });
    }
}

} // namespace Duskvane::SaveListRows
