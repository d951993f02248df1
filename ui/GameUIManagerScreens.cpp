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
#include "ui/DialogScreen.h"
#include "ui/SaveListRows.h"
#include "ui/UiTexts.h"

#include <filesystem>
#include <system_error>

namespace Duskvane {

namespace {

/// The first object of that name anywhere below `parent` (the screens nest their parts in frames).
dv::Transform* Descendant(const dv::Transform& parent, std::string_view name) {
    // The search is depth-first: a child is tested, then everything below it, before its next
    // sibling. With duplicate names, a deep match under the first child therefore wins over a
    // direct child that comes later. The parent itself is not tested.
    for (dv::Transform* child : parent.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (dv::Transform* deeper = Descendant(*child, name)) return deeper;
    }
    return nullptr;
}

// Null covers both cases, no object of that name and an object without a Button, so callers need a
// single check before wiring a click.
dv::Button* ChildButton(dv::GameObject& parent, std::string_view name) {
    dv::Transform* child = Descendant(parent.GetTransform(), name);
    return child ? child->GetGameObject().GetComponent<dv::Button>() : nullptr;
}

} // namespace

// Without a confirmation object it returns before touching the freeze, since a frozen game with no
// button to release it would be stuck.
void GameUIManager::ShowAcceptJumpToLevel(const std::string& locationName,
                                          std::function<void()> actionSucces) {
    dv::GameObject* confirmation = acceptJumpToLevel.Get();
    if (!confirmation) {
        dv::Log::Error("GameUIManager: the scene gives no acceptJumpToLevel");
        return;
    }
    // The location name is itself a text key: it is looked up first, then inserted into the
    // jumpToLevelDesc sentence.
    if (dv::Transform* caption = Descendant(confirmation->GetTransform(), "Caption"))
        if (auto* label = caption->GetGameObject().GetComponent<dv::Text>())
            label->text = UiTexts::Format(UiTexts::Get("jumpToLevelDesc"), {UiTexts::Get(locationName)});
    if (dv::Button* ok = ChildButton(*confirmation, "BtnOk")) {
        // The same screen object serves each request, so listeners from an earlier opening must go
        // first; otherwise one click would also run the previous destination's callback.
        ok->onClick.RemoveAllListeners();
        // The callback moves into the listener because the click comes after this method has
        // returned. The button does nothing beyond running it, so hiding the screen and lifting
        // the freeze are up to the callback. Calling an empty std::function would throw, hence the
        // test.
        ok->onClick.AddListener([accept = std::move(actionSucces)] {
            if (accept) accept();
        });
    }
    if (dv::Button* cancel = ChildButton(*confirmation, "BtnCancel")) {
        cancel->onClick.RemoveAllListeners();
        // The confirmation also closes itself on cancel: unfreezing alone would leave it up.
        dv::Handle<GameUIManager> self(this);
        // The listener holds a handle rather than `this`, and the unfreeze comes before the
        // lookup, so the game resumes even if the display object is gone.
        cancel->onClick.AddListener([self] {
            GameManager::SetFreezeGame(false);
            if (GameUIManager* ui = self.Get()) ui->HideAcceptJumpToLevel();
        });
    }
    confirmation->SetActive(true);
    GameManager::SetFreezeGame(true);
}

// Hides the screen and nothing more; the freeze is a separate step that the caller handles, as the
// cancel listener does.
void GameUIManager::HideAcceptJumpToLevel() {
    if (dv::GameObject* confirmation = acceptJumpToLevel.Get()) confirmation->SetActive(false);
}

bool GameUIManager::IsDialogVisible() const {
    const DialogScreen* dialog = dv::Managers::Find<DialogScreen>();
    return dialog && dialog->IsDialogVisible();
}

// The game freezes and the screen opens before the row parent is checked, so a scene without that
// parent still shows the screen, with no rows filled in.
void GameUIManager::ShowLoadGameScreen() {
    GameManager::SetFreezeGame(true);
    if (dv::GameObject* screen = loadGameScreen.Get()) screen->SetActive(true);
    dv::Transform* parent = parentSavesButton.Get();
    if (!parent) return;
    // The first callback builds a row from the template under the given parent; the second
    // receives a save's path and looks the loader up at that moment instead of keeping a pointer
    // to it.
    SaveListRows::Fill(
        *parent, [](dv::Transform& rows) { return dv::Templates::Instantiate(saveFieldTemplate, &rows); },
        [](const std::string& path) {
            if (LoadGameManager* loader = LoadGameManager::Instance()) loader->LoadGame(path);
        });
}

void GameUIManager::HideLoadGameScreen() {
    if (dv::GameObject* screen = loadGameScreen.Get()) screen->SetActive(false);
}

// Removes the regular files directly inside the saves folder, whatever their names; subfolders and
// their contents stay. If the folder cannot be opened, the error code yields an end iterator and
// the loop is skipped. Showing the screen again afterwards runs the fill on what is left.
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
