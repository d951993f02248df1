// The display's own screens: the confirmation before travelling and the in-game list of saves.
#include "ui/GameUIManager.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "text/LocalizationSavesNames.h"
#include "ui/UiTexts.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Duskvane {

namespace {

/// The first object of that name anywhere below `parent` (the screens nest their parts in frames).
dv::Transform* Descendant(const dv::Transform& parent, std::string_view name) {
    for (dv::Transform* child : parent.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (dv::Transform* deeper = Descendant(*child, name)) return deeper;
    }
    return nullptr;
}

dv::Button* ChildButton(dv::GameObject& parent, std::string_view name) {
    dv::Transform* child = Descendant(parent.GetTransform(), name);
    return child ? child->GetGameObject().GetComponent<dv::Button>() : nullptr;
}

/// " dd.MM HH:mm" of a file's last write, in local time as the player's clock reads it.
std::string WriteTimeLabel(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return "";
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %02d.%02d %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_hour, local.tm_min);
    return buffer;
}

} // namespace

void GameUIManager::ShowAcceptJumpToLevel(const std::string& locationName,
                                          std::function<void()> actionSucces) {
    dv::GameObject* confirmation = acceptJumpToLevel.Get();
    if (!confirmation) {
        dv::Log::Error("GameUIManager: the scene gives no acceptJumpToLevel");
        return;
    }
    if (dv::Transform* caption = Descendant(confirmation->GetTransform(), "Caption"))
        if (auto* label = caption->GetGameObject().GetComponent<dv::Text>())
            label->text = UiTexts::Format(UiTexts::Get("jumpToLevelDesc"), {UiTexts::Get(locationName)});
    if (dv::Button* ok = ChildButton(*confirmation, "BtnOk")) {
        ok->onClick.RemoveAllListeners();
        ok->onClick.AddListener([accept = std::move(actionSucces)] {
            if (accept) accept();
        });
    }
    if (dv::Button* cancel = ChildButton(*confirmation, "BtnCancel")) {
        cancel->onClick.RemoveAllListeners();
        // The confirmation also closes itself on cancel: unfreezing alone would leave it up.
        dv::Handle<GameUIManager> self(this);
        cancel->onClick.AddListener([self] {
            GameManager::SetFreezeGame(false);
            if (GameUIManager* ui = self.Get()) ui->HideAcceptJumpToLevel();
        });
    }
    confirmation->SetActive(true);
    GameManager::SetFreezeGame(true);
}

void GameUIManager::HideAcceptJumpToLevel() {
    if (dv::GameObject* confirmation = acceptJumpToLevel.Get()) confirmation->SetActive(false);
}

void GameUIManager::ShowLoadGameScreen() {
    GameManager::SetFreezeGame(true);
    if (dv::GameObject* screen = loadGameScreen.Get()) screen->SetActive(true);
    dv::Transform* parent = parentSavesButton.Get();
    if (!parent) return;
    for (int i = parent->ChildCount() - 1; i >= 0; --i)
        dv::GameObject::DestroyImmediate(&parent->GetChild(i)->GetGameObject());

    const LocalizationSavesNames* names = LocalizationSavesNames::Instance();
    for (const std::filesystem::path& file : SaveFiles::GetSavesFromDevice()) {
        dv::GameObject* row = dv::Templates::Instantiate(saveFieldTemplate, parent);
        if (!row) return; // logged by the template lookup
        const std::string name = file.stem().string();
        std::string shown = names ? names->GetTextFromDict(name) : std::string();
        if (shown.empty()) shown = name;
        if (dv::Text* label = row->GetComponentInChildren<dv::Text>(true))
            label->text = shown + "\n<i>" + WriteTimeLabel(file) + "</i>";
        if (dv::Button* button = row->GetComponent<dv::Button>()) {
            button->onClick.AddListener([path = file.string()] {
                if (LoadGameManager* loader = LoadGameManager::Instance()) loader->LoadGame(path);
            });
        }
    }
}

void GameUIManager::HideLoadGameScreen() {
    if (dv::GameObject* screen = loadGameScreen.Get()) screen->SetActive(false);
}

void GameUIManager::ButtonClearOldSaves_Click() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(SaveFiles::SavesDir(), error))
        if (entry.is_regular_file(error)) std::filesystem::remove(entry.path(), error);
    ShowLoadGameScreen();
}

void GameUIManager::StartGameClick() {
    if (LoadGameManager* loader = LoadGameManager::Instance()) loader->LoadNewGame();
}

} // namespace Duskvane
