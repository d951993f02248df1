#include "ui/ScreenPopup.h"

#include "engine/core/GameObject.h"

namespace Duskvane::UI {

dv::GameObject* ScreenPopup::ScreenRoot() {
    return &GetGameObject();
}

bool ScreenPopup::OwnObjectIsRoot() {
    return ScreenRoot() == &GetGameObject();
}

bool ScreenPopup::Visible() const {
    const dv::GameObject* root = ScreenRoot();
    return root && root->ActiveSelf();
}

void ScreenPopup::SetVisible(bool visible) {
    dv::GameObject* root = ScreenRoot();
    if (!root || root->ActiveSelf() == visible) return;
    if (OwnObjectIsRoot()) {
        root->SetActive(visible); // OnEnable / OnDisable follow
        return;
    }
    if (visible) {
        Shown();
        root->SetActive(true);
    } else {
        root->SetActive(false);
        Hidden();
    }
}

void ScreenPopup::Close() {
    SetVisible(false);
}

// A screen whose root is its own object is also shown and hidden by whoever switches that object
// (the display does so for the pause screen), so its showing follows the object's activity.
void ScreenPopup::OnEnable() {
    if (OwnObjectIsRoot()) Shown();
}

void ScreenPopup::OnDisable() {
    if (OwnObjectIsRoot()) Hidden();
}

void ScreenPopup::Shown() {
    if (showing) return;
    showing = true;
    FreezeGame();
    OnShow();
}

void ScreenPopup::Hidden() {
    if (!showing) return;
    showing = false;
    OnHide();
    UnfreezeGameIfWasFreezedByThis();
}

} // namespace Duskvane::UI
