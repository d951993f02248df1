/*
 * Start wires the close button to a sound followed by Close, and the two freeze methods work as a
 * pair through wasPausedByPopup.
 */
#include "ui/Popup.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/GameUIManager.h"

namespace Duskvane::UI {

void Popup::Reflect(dv::TypeBuilder<Popup>& b) {
    b.Field("buttonClose", &Popup::buttonClose);
}

void Popup::Start() {
    dv::Button* button = buttonClose.Get();
    if (!button) return;
    // The listener holds a handle, not the raw pointer, so a click after the popup is destroyed
    // does nothing.
    dv::Handle<Popup> self(this);
    button->onClick.AddListener([self] {
        if (Popup* popup = self.Get()) {
            popup->PlayUiButtonSound();
            popup->Close();
        }
    });
}

void Popup::Close() {
    dv::GameObject::Destroy(&GetGameObject());
}

void Popup::PlayUiButtonSound() {
    if (GameUIManager* ui = dv::Managers::Find<GameUIManager>()) ui->PlayButtonSound();
}

void Popup::FreezeGame() {
    // An already frozen game returns before the flag is set, so this popup's later unfreeze leaves
    // it frozen.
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
