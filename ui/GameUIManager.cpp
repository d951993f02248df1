#include "ui/GameUIManager.h"

#include "items/ItemsManager.h"
#include "player/WeaponController.h"

#include <string>

namespace Duskvane {

bool GameUIManager::IsLoadGameScreen() const {
    const dv::GameObject* screen = loadGameScreen.Get();
    return screen && screen->ActiveSelf();
}

void GameUIManager::SetMarkNotepadButton(bool marked) {
    if (dv::Animator* animator = notepadMarkAnimator.Get()) animator->Play(marked ? "Mark" : "Idle");
}

namespace {

void SetRing(const dv::Handle<dv::Image>& ring, float v) {
    if (dv::Image* image = ring.Get()) image->SetFillAmount(v < 0 ? 0.0f : v * GameUIManager::radialProgressBarMaxFill);
}

} // namespace

void GameUIManager::SetWeaponStateValue(float v) { SetRing(stateLine, v); }

void GameUIManager::SetOutfitStateLine(float v) { SetRing(outfitStateLine, v); }

void GameUIManager::UpdateCountAmmo(std::string_view itemID) {
    dv::Text* label = countAmmo.Get();
    if (!label) return;
    if (itemID.empty()) {
        label->text.clear();
        return;
    }
    const ItemsManager* items = ItemsManager::Instance();
    const int count = items ? items->GetCountAmmoOnBelt(itemID) : 0;
    label->text = std::to_string(count);
    label->color = count <= 0 ? dv::Color(1, 0, 0, 1) : dv::Color::white();
}

void GameUIManager::UpdateSlotButtonVisible() {
    const WeaponController* weapons = WeaponController::Instance();
    if (dv::GameObject* button = buttonChangeSlot.Get()) button->SetActive(weapons && weapons->CapableChangeSlot());
    const int current = weapons ? weapons->CurrentSlot() : 1;
    if (dv::Text* first = textChangeSlotFirst.Get()) first->font = current == 1 ? fontBenderBold : fontBenderRegular;
    if (dv::Text* second = textChangeSlotSecond.Get()) second->font = current == 2 ? fontBenderBold : fontBenderRegular;
}

void GameUIManager::SetBreakMessageVisible(bool visible) {
    if (dv::GameObject* message = breakMessage.Get()) message->SetActive(visible);
}

} // namespace Duskvane
