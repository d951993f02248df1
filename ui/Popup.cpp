#include "ui/Popup.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "ui/GameUIManager.h"

namespace Duskvane::UI {

void Popup::Close() {
    dv::GameObject::Destroy(&GetGameObject());
}

void Popup::PlayUiButtonSound() {
    if (GameUIManager* ui = GameUIManager::Instance()) ui->PlayButtonSound();
}

void Popup::FreezeGame() {
    if (!GameManager::Instance() || GameManager::FreezeGame()) return;
    wasPausedByPopup = true;
    GameManager::SetFreezeGame(true);
}

void Popup::UnfreezeGameIfWasFreezedByThis() {
    if (!wasPausedByPopup) return;
    wasPausedByPopup = false;
    GameManager::SetFreezeGame(false);
}

} // namespace Duskvane::UI
