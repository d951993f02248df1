/*
 * Reports failed loads and the temporary-folder warning in a panel placed in each loaded scene.
 * Messages come either directly from the loading-failed event or from a static queue, which
 * outlives a scene change and is read when a notice starts. Both ways end in Show, which splits
 * the text, arranges the buttons and freezes a running game. Close undoes that freeze and then
 * shows the next queued message, so queued notices appear one after another.
 */
#include "ui/LoadFailedNotice.h"

#include "core/GameManager.h"
#include "core/LevelLoading.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Managers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/LoadGameManager.h"
#include "text/LocalizationField.h"
#include "text/UIText.h"

namespace Duskvane {

void LoadFailedNotice::Reflect(dv::TypeBuilder<LoadFailedNotice>& b) {
    b.Field("screen", &LoadFailedNotice::screen)
        .Field("title", &LoadFailedNotice::title)
        .Field("body", &LoadFailedNotice::body)
        .Field("detail", &LoadFailedNotice::detail)
        .Field("buttonMenu", &LoadFailedNotice::buttonMenu)
        .Field("buttonClose", &LoadFailedNotice::buttonClose);
}

void LoadFailedNotice::Install(dv::Engine& engine) {
    auto place = [](dv::Scene& scene) {
        // A scene that already has a notice among its roots gets no second one.
        for (dv::Transform* root : scene.Roots())
            if (root->GetGameObject().GetComponent<LoadFailedNotice>()) return;
        if (!dv::Templates::Instantiate(templatePath))
            dv::Log::Error("[LoadFailedNotice] no template ", templatePath, ": a failed load shows nothing");
    };
    engine.SceneLoaded.Add([place](dv::Scene& scene) { place(scene); });
    // SceneLoaded only covers later loads, so the scene already active is handled here.
    place(engine.ActiveScene());
}

void LoadFailedNotice::ShowInNextScene(const SaveError& error) {
    // Only the error is filled in; ShowNextPending tests it first and then ignores the empty keys.
    pending.push_back({error, {}, {}, {}});
}

bool LoadFailedNotice::WarnOfTemporaryFoldersInNextScene() {
    std::string where = dv::Paths::FallbackNotice();
    if (where.empty()) return false;
    pending.push_back({std::nullopt, "temporaryFoldersTitle", "temporaryFolders", std::move(where)});
    return true;
}

void LoadFailedNotice::ShowNextPending() {
    if (pending.empty()) return;
    // The entry is moved out and popped before it is shown, so each message appears once and
    // nothing refers to the removed element.
    const Pending next = std::move(pending.front());
    pending.pop_front();
    if (next.error) {
        Show(LoadGameManager::FailureText(*next.error));
        return;
    }
    const UIText* texts = dv::Managers::Find<UIText>();
    // Without the interface texts the key itself is shown. The line break is what Show splits on,
    // which puts the folder notice into the detail field.
    Show(next.titleKey, (texts ? texts->GetTextFromDict(next.bodyKey) : next.bodyKey) + "\n" + next.detail);
}

void LoadFailedNotice::Awake() {
    LevelLoading::OnLoadingFailed.Add(this, &LoadFailedNotice::OnLoadingFailed);
    if (dv::Button* b = buttonMenu.Get()) b->onClick.AddListener([this] { GoToMenu(); });
    if (dv::Button* b = buttonClose.Get()) b->onClick.AddListener([this] { Close(); });
}

void LoadFailedNotice::Start() {
    // Here, not on waking: the interface texts of the scene have loaded by now.
    ShowNextPending();
}

void LoadFailedNotice::OnLoadingFailed(const std::string& text) {
    Show(text);
}

bool LoadFailedNotice::OffersClose() const {
    // A location whose restore failed holds nothing of the game: the way on is the menu.
    const LoadGameManager* loader = dv::Managers::Find<LoadGameManager>();
    // Without a loader there is no failed restore to guard against, so closing is allowed; with
    // one, it takes a restored document.
    return !loader || loader->RestoredDocument().has_value();
}

void LoadFailedNotice::Show(const std::string& text) {
    Show("loadFailedTitle", text);
}

void LoadFailedNotice::Show(const std::string& titleKey, const std::string& text) {
    if (LocalizationField* field = title.Get()) field->SetCustomKey(titleKey);
    // The first line goes to the body and the rest to the detail: "A\nB\nC" gives "A" and "B\nC".
    // Without a break, npos makes substr take the whole text and the detail is emptied, so nothing
    // of an earlier message remains.
    const size_t lineEnd = text.find('\n');
    if (dv::Text* t = body.Get()) t->text = text.substr(0, lineEnd);
    if (dv::Text* t = detail.Get()) t->text = lineEnd == std::string::npos ? "" : text.substr(lineEnd + 1);
    const bool inGame = dv::Managers::Find<GameManager>() != nullptr;
    const bool closes = OffersClose();
    // Side by side when both show, a lone one in the middle.
    auto place = [](dv::Button* button, bool shown, float x) {
        if (!button) return;
        button->GetGameObject().SetActive(shown);
        // Only x is set; the height on the panel stays as the template has it.
        if (auto* rect = dynamic_cast<dv::RectTransform*>(&button->GetTransform()))
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    };
    // With both shown, the menu button sits at -170 and the close button at 170. Outside a game
    // the menu button is hidden and the close button moves to 0.
    place(buttonMenu.Get(), inGame, closes ? -buttonSpacing : 0);
    place(buttonClose.Get(), closes, inGame ? buttonSpacing : 0);
    if (dv::GameObject* s = screen.Get()) s->SetActive(true);
    // A freeze that was already there belongs to someone else and must survive Close, so only a
    // freeze made here is recorded. The state is read back in case the request did not take
    // effect. Showing another text over an open notice leaves the record intact.
    if (inGame && !GameManager::FreezeGame()) {
        GameManager::SetFreezeGame(true);
        frozeGame = GameManager::FreezeGame();
    }
}

void LoadFailedNotice::Close() {
    if (dv::GameObject* s = screen.Get()) s->SetActive(false);
    if (frozeGame && dv::Managers::Find<GameManager>()) GameManager::SetFreezeGame(false);
    // Reset before the next message, whose Show freezes the game again and makes its own record.
    frozeGame = false;
    ShowNextPending();
}

void LoadFailedNotice::GoToMenu() {
    // Closing first lifts this notice's own freeze before the menu is requested.
    Close();
    // In the background: the click that asks for it comes from a button of this scene.
    dv::SceneManager::LoadSceneAsync("MainMenu");
}

bool LoadFailedNotice::IsShown() const {
    const dv::GameObject* s = screen.Get();
    return s && s->ActiveSelf();
}

std::string LoadFailedNotice::ShownText() const {
    const dv::Text* b = body.Get();
    const dv::Text* d = detail.Get();
    // The break is added even when the detail is empty, so a lone "A" comes back as "A\n".
    return (b ? b->text : "") + "\n" + (d ? d->text : "");
}

} // namespace Duskvane
