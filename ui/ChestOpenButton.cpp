/*
 * Compares, on each unfrozen frame, what the player's ray hits with the popup already held, and
 * acts only when the two disagree. The popup is bound to its chest once, right after it opens.
 */
#include "ui/ChestOpenButton.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "items/ChestModel.h"
#include "ui/ChestOpenPopup.h"
#include "ui/PopupManager.h"
#include "ui/RayCastManager.h"

namespace Duskvane::UI {

void ChestOpenButton::Update() {
    if (GameManager::FreezeGame()) return;
    const RayCastManager* ray = dv::Managers::Find<RayCastManager>();
    const dv::GameObject* looked = ray ? ray->HitObject.Get() : nullptr;
    ChestModel* chest = looked ? looked->GetComponent<ChestModel>() : nullptr;
    ChestOpenPopup* popup = openedPopup.Get();
    if (chest && !popup) {
        PopupManager* popups = dv::Managers::Find<PopupManager>();
        popup = popups ? popups->OpenPopup<ChestOpenPopup>() : nullptr;
        if (popup) popup->Initialize(*chest);
        // Null is stored as well when no popup opened, so the next frame tries again.
        openedPopup = popup;
    } else if (!chest && popup) {
        popup->Close();
        openedPopup = {};
    }
}

} // namespace Duskvane::UI
