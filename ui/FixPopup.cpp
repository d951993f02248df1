/*
 * Draws the repair popup from the items the player has equipped and carries out the repair.
 * Showing it clears the selection; clicking a cell selects the item in that slot, and the details
 * are redrawn from it. The button is shown only for a damaged item the player can pay for, and
 * pressing it takes the money, restores the item and returns to the unselected state. Nothing is
 * cached but the handle to the selected item, so prices and condition are read anew on each
 * drawing.
 */
#include "ui/FixPopup.h"

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/PlayerRequests.h"
#include "text/ItemsText.h"
#include "text/TextFormat.h"
#include "text/UIText.h"

#include <cmath>

namespace Duskvane {

using Behaviour::Inventory::Types::Item;

namespace {

dv::Image* CellIcon(const dv::Handle<dv::Transform>& cell) {
    const dv::Transform* t = cell.Get();
    const dv::Transform* icon = t ? t->Find("Icon") : nullptr;
    return icon ? icon->GetGameObject().GetComponent<dv::Image>() : nullptr;
}

} // namespace

void FixPopup::Reflect(dv::TypeBuilder<FixPopup>& b) {
    b.Inherit<UI::ScreenPopup>()
        .Field("itemsForFix", &FixPopup::itemsForFix)
        .Field("selctedDescription", &FixPopup::selctedDescription)
        .Field("unselectedMessage", &FixPopup::unselectedMessage)
        .Field("iconSelected", &FixPopup::iconSelected)
        .Field("nameSelected", &FixPopup::nameSelected)
        .Field("costSelected", &FixPopup::costSelected)
        .Field("stateProgresBar", &FixPopup::stateProgresBar)
        .Field("fixButton", &FixPopup::fixButton);
}

// Half condition on a cost of 40 leaves 20 missing, and taking off the small margin before
// rounding up keeps the price at 20. At full condition the result is 0.
int FixPopup::RepairCost(const Item& item) {
    const double missing = double(item.Cost) - double(item.State()) * double(item.Cost);
    return int(
        std::ceil(missing - 1e-6)); // 40 - 0.33 * 40 is 26.8 and costs 27; a float's dust costs nothing
}

int FixPopup::fixCost() const {
    const Item* item = selectedItem.Get();
    return item ? RepairCost(*item) : 0;
}

// The cell numbers follow the order of itemsForFix, which the scene data must keep. A further cell
// counts as empty.
Item* FixPopup::SlotItem(size_t cell) const {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items) return nullptr;
    const InventoryContent& c = items->ItemsInInventory;
    return cell == 0   ? c.ItemInSlot1.Get()
           : cell == 1 ? c.ItemInSlot2.Get()
           : cell == 2 ? c.Outfit.Get()
                       : nullptr;
}

void FixPopup::Start() {
    ScreenPopup::Start(); // the close button hides it, as the display's Escape does
    const dv::Handle<FixPopup> self(this);
    for (size_t i = 0; i < itemsForFix.size(); ++i) {
        const dv::Transform* cell = itemsForFix[i].Get();
        if (dv::Button* button = cell ? cell->GetGameObject().GetComponent<dv::Button>() : nullptr)
            button->onClick.AddListener([self, i] {
                if (FixPopup* popup = self.Get()) popup->SelectItem(popup->SlotItem(i));
            });
    }
    BindButton(fixButton.Get(), &FixPopup::ButtonFix_Click);
}

void FixPopup::OnShow() {
    // Each opening starts without a selection, so an item chosen last time is not offered again
    // after it may have been moved.
    selectedItem = {};
    DrawCells();
    DrawDetails();
}

void FixPopup::DrawCells() {
    for (size_t i = 0; i < itemsForFix.size(); ++i) {
        dv::Image* icon = CellIcon(itemsForFix[i]);
        if (!icon) continue;
        const Item* item = SlotItem(i);
        icon->sprite = item ? item->Icon.Path() : std::string();
        // An empty cell is made transparent, not inactive. Its button still works and selects
        // nothing, which brings the unselected message back.
        icon->color.a = item ? 1.0f : 0.0f;
    }
}

void FixPopup::SelectItem(Item* selected) {
    selectedItem = selected;
    DrawDetails();
}

void FixPopup::DrawDetails() {
    const Item* item = selectedItem.Get();
    // The details and the message exclude each other, and both are switched before the early
    // return so that clearing the selection also hides the old details.
    if (dv::GameObject* details = selctedDescription.Get()) details->SetActive(item != nullptr);
    if (dv::GameObject* message = unselectedMessage.Get()) message->SetActive(item == nullptr);
    if (!item) return;
    if (dv::Image* icon = iconSelected.Get()) {
        icon->sprite = item->Icon.Path();
        icon->color.a = 1;
    }
    const ItemsText* names = dv::Managers::Find<ItemsText>();
    if (dv::Text* name = nameSelected.Get()) name->text = names ? names->GetItemName(item->ID) : item->ID;
    const UIText* texts = dv::Managers::Find<UIText>();
    if (dv::Text* cost = costSelected.Get())
        cost->text = FormatText(texts ? texts->GetTextFromDict("fixPopupCost") : UIText::missingText,
                                {std::to_string(fixCost())}, GameSettings::LanguageAlias());
    if (dv::Image* bar = stateProgresBar.Get()) bar->SetFillAmount(item->State());
    // Without an answer to the money request the player counts as having none.
    const int money = PlayerRequests::Money().value_or(0);
    if (dv::Button* button = fixButton.Get())
        button->GetGameObject().SetActive(money >= fixCost() && item->State() < 1.0f);
}

FixPopup::Item* FixPopup::SelectedItem() const {
    return selectedItem.Get();
}

bool FixPopup::FixButtonShown() const {
    const dv::Button* button = fixButton.Get();
    return button && button->GetGameObject().ActiveSelf();
}

void FixPopup::ButtonFix_Click() {
    Item* item = selectedItem.Get();
    if (!item) return;
    const int money = PlayerRequests::Money().value_or(0);
    const int price = fixCost();
    // The button's visibility dates from the last drawing, so money and condition are checked
    // again before anything is taken.
    if (money < price || item->State() >= 1.0f) return;
    // The price was read before this point because the repair brings it to 0. With 50 money and a
    // price of 27, 23 is left.
    PlayerRequests::SetMoney(money - price);
    item->SetState(1.0f);
    // Dropping the selection makes DrawDetails show the message again in place of a repaired item
    // with nothing to fix.
    selectedItem = {};
    DrawCells();
    DrawDetails();
}

} // namespace Duskvane
