// The repair popup, opened from a mechanic's dialog: the two weapon slots' and the outfit's items,
// one selected with its icon, name, price and condition, repaired to full condition for the price of
// the missing condition. The display shows and hides it; it draws itself each time it is shown, and
// the game stands still while it is up.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"
#include "ui/ScreenPopup.h"

#include <vector>

namespace dv {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace dv

namespace Duskvane {

namespace Behaviour::Inventory::Types {
class Item;
}

class FixPopup : public dv::ComponentT<FixPopup, UI::ScreenPopup> {
public:
    using Item = Behaviour::Inventory::Types::Item;

    /// The price of the missing condition: Cost minus condition times Cost, rounded up.
    static int RepairCost(const Item& item);
    /// The selected item's repair price; 0 without a selection.
    int fixCost() const;
    void SelectItem(Item* selected);
    /// Takes the price from the player's money and repairs the selected item to full condition.
    void ButtonFix_Click();
    Item* SelectedItem() const;
    bool FixButtonShown() const;

    void Start() override;
    static void Reflect(dv::TypeBuilder<FixPopup>& b);

    // Scene data.
    std::vector<dv::Handle<dv::Transform>>
        itemsForFix; ///< weapon slot 1, weapon slot 2, outfit; each "Icon" and a button
    dv::Handle<dv::GameObject> selctedDescription, unselectedMessage;
    dv::Handle<dv::Image> iconSelected;
    dv::Handle<dv::Text> nameSelected, costSelected;
    dv::Handle<dv::Image> stateProgresBar;
    dv::Handle<dv::Button> fixButton;

protected:
    void OnShow() override;

private:
    void DrawCells();
    void DrawDetails();
    Item* SlotItem(size_t cell) const;

    dv::Handle<Item> selectedItem;
};

} // namespace Duskvane
