#include "items/InventoryScreen.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "text/UIText.h"

#include <string>

namespace Duskvane {

using Behaviour::Inventory::Types::Item;

namespace {

template <class T> T* Part(const dv::Transform* cell, const char* name) {
    if (!cell) return nullptr;
    const dv::Transform* part = cell->Find(name);
    return part ? part->GetGameObject().GetComponent<T>() : nullptr;
}

dv::Transform* Cell(const dv::Handle<dv::Transform>& content, const std::string& name) {
    const dv::Transform* parent = content.Get();
    return parent ? parent->Find(name) : nullptr;
}

void ShowIcon(const dv::Transform* cell, const Item* item) {
    dv::Image* icon = Part<dv::Image>(cell, "Icon");
    if (!icon) return;
    icon->sprite = item ? item->Icon.Path() : std::string();
    icon->color.a = item ? 1.0f : 0.0f;
}

void ShowText(const dv::Transform* cell, const char* part, const std::string& text) {
    if (dv::Text* label = Part<dv::Text>(cell, part)) label->text = text;
}

} // namespace

void InventoryScreen::Reflect(dv::TypeBuilder<InventoryScreen>& b) {
    b.Field("inventoryMessage", &InventoryScreen::inventoryMessage)
        .Field("bagContent", &InventoryScreen::bagContent)
        .Field("beltContent", &InventoryScreen::beltContent)
        .Field("slotsContent", &InventoryScreen::slotsContent);
}

void InventoryScreen::DrawItems() {
    for (int i = 1; i <= ItemsManager::maxBagStacks; ++i) {
        const dv::Transform* cell = Cell(bagContent, "Slot" + std::to_string(i));
        ShowText(cell, "Count", "");
        ShowText(cell, "Level", "");
        ShowIcon(cell, nullptr);
    }
    for (int i = 1; i <= ItemsManager::maxBeltItems; ++i)
        ShowIcon(Cell(beltContent, "Slot" + std::to_string(i)), nullptr);
    for (const char* slot : {"Outfit", "Weapon1", "Weapon2"})
        ShowIcon(Cell(slotsContent, slot), nullptr);

    const ItemsManager* items = ItemsManager::Instance();
    if (!items) return;
    const InventoryContent& c = items->ItemsInInventory;
    for (size_t i = 0; i < c.ItemsInBag.size() && i < size_t(ItemsManager::maxBagStacks); ++i) {
        const dv::Transform* cell = Cell(bagContent, "Slot" + std::to_string(i + 1));
        ShowText(cell, "Count", "x" + std::to_string(c.CountInBagSlot[i]));
        ShowIcon(cell, c.ItemsInBag[i].Get());
    }
    ShowIcon(Cell(slotsContent, "Outfit"), c.Outfit.Get());
    ShowIcon(Cell(slotsContent, "Weapon1"), c.ItemInSlot1.Get());
    ShowIcon(Cell(slotsContent, "Weapon2"), c.ItemInSlot2.Get());
    for (size_t i = 0; i < c.ItemsOnBelt.size() && i < size_t(ItemsManager::maxBeltItems); ++i)
        ShowIcon(Cell(beltContent, "Slot" + std::to_string(i + 1)), c.ItemsOnBelt[i].Get());
}

void InventoryScreen::ShowNoFreeSpaceMessage() {
    const UIText* texts = UIText::Instance();
    ShowInventoryHelp(texts ? texts->GetTextFromDict(noFreeSpaceKey) : UIText::missingText,
                      noFreeSpaceMessageTime);
}

void InventoryScreen::ShowInventoryHelp(const std::string& content, float time) {
    HideInventoryHelp();
    dv::Text* message = inventoryMessage.Get();
    if (!message) return;
    message->text = content;
    message->GetGameObject().SetActive(true);
    helpRoutine = StartRoutine(HelpCountdown(time));
}

void InventoryScreen::HideInventoryHelp() {
    StopRoutine(helpRoutine);
    if (dv::Text* message = inventoryMessage.Get()) message->GetGameObject().SetActive(false);
}

std::string InventoryScreen::ShownHelp() const {
    const dv::Text* message = inventoryMessage.Get();
    return message && message->GetGameObject().ActiveSelf() ? message->text : std::string();
}

dv::Routine InventoryScreen::HelpCountdown(float time) {
    // Counted in frame time on purpose: a line shown while the panel freezes the game stays up.
    while (time > 0) {
        co_await dv::WaitNextFrame();
        time -= dv::Time::DeltaTime();
    }
    if (dv::Text* message = inventoryMessage.Get()) message->GetGameObject().SetActive(false);
}

} // namespace Duskvane
