/*
 * Runs the inventory panel: it draws the containers held by ItemsManager, shows the selected item
 * with up to three actions, and turns clicks, double clicks and drags into ItemsManager calls.
 * WireCells connects the widgets; from then on a click goes through OnCellClicked to SelectItem,
 * which fills the actions that PressAction runs. SetVisbily opens and closes the panel and freezes
 * the game along with it. A selection is kept as a container and an index, not as an item, so
 * DrawItems clears it each time the cells are redrawn.
 */
#include "items/InventoryScreen.h"

#include "core/AudioManager.h"
#include "core/GameDisplay.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Ammo.h"
#include "items/InventoryCell.h"
#include "items/InvokeReported.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/Melee.h"
#include "items/Outfit.h"
#include "items/PlantingArea.h"
#include "items/Provision.h"
#include "items/Ranged.h"
#include "items/Sprout.h"
#include "text/ItemsText.h"
#include "text/TextFormat.h"
#include "text/UIText.h"
#include "world/SoundManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace Duskvane {

namespace Types = Behaviour::Inventory::Types;
using Types::Item;

namespace {

// Gives null when the cell, the named child or the component is missing, so a panel laid out
// without some part simply does not show it.
template <class T> T* Part(const dv::Transform* cell, const char* name) {
    if (!cell) return nullptr;
    const dv::Transform* part = cell->Find(name);
    return part ? part->GetGameObject().GetComponent<T>() : nullptr;
}

dv::Transform* Cell(const dv::Handle<dv::Transform>& content, const std::string& name) {
    const dv::Transform* parent = content.Get();
    return parent ? parent->Find(name) : nullptr;
}

// Cell names count from 1 while indices count from 0: index 0 is "Slot1".
std::string SlotName(int i) {
    return "Slot" + std::to_string(i + 1);
}

void ShowIcon(const dv::Transform* cell, const Item* item) {
    dv::Image* icon = Part<dv::Image>(cell, "Icon");
    if (!icon) return;
    icon->sprite = item ? item->Icon.Path() : std::string();
    // Only the alpha changes, so the icon keeps its tint; an empty place is made fully
    // transparent.
    icon->color.a = item ? 1.0f : 0.0f;
}

void ShowText(const dv::Transform* cell, const char* part, const std::string& text) {
    if (dv::Text* label = Part<dv::Text>(cell, part)) label->text = text;
}

std::string Ui(std::string_view key) {
    const UIText* texts = dv::Managers::Find<UIText>();
    return texts ? texts->GetTextFromDict(key) : std::string(UIText::missingText);
}

std::string Format(std::string_view key, std::initializer_list<std::string_view> args) {
    return FormatText(Ui(key), args, GameSettings::LanguageAlias());
}

/// A number as the panel shows it: no trailing zeros, at most two decimals.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", double(value));
    std::string text = buffer;
    // Trims "2.50" to "2.5" and "10.00" to "10". The loop stops at the point, so the zeros of the
    // whole part are kept. A small negative such as -0.001 prints as "-0.00" and ends up as "0".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

int PlayerLevel() {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    // Without an ItemsManager the player counts as level 1.
    return items ? items->PlayerLevel() : 1;
}

} // namespace

// The quoted names are the keys the fields are registered under, odd spellings included; a changed
// string no longer matches data stored under the old one.
void InventoryScreen::Reflect(dv::TypeBuilder<InventoryScreen>& b) {
    b.Field("inventoryPanel", &InventoryScreen::inventoryPanel)
        .Field("inventoryMessage", &InventoryScreen::inventoryMessage)
        .Field("bagContent", &InventoryScreen::bagContent)
        .Field("beltContent", &InventoryScreen::beltContent)
        .Field("slotsContent", &InventoryScreen::slotsContent)
        .Field("selectedContent", &InventoryScreen::selectedContent)
        .Field("descButton1", &InventoryScreen::descButton1)
        .Field("descButton2", &InventoryScreen::descButton2)
        .Field("descButton3", &InventoryScreen::descButton3)
        .Field("closeButton", &InventoryScreen::closeButton)
        .Field("helpPointer", &InventoryScreen::helpPointer)
        .Field("dragIcon", &InventoryScreen::dragIcon)
        .Field("availableLevelColor", &InventoryScreen::availableLevelColor)
        .Field("unvaialableLevelColor", &InventoryScreen::unvaialableLevelColor)
        .Field("clipOpenInv", &InventoryScreen::clipOpenInv)
        .Field("clipCloseInv", &InventoryScreen::clipCloseInv)
        .Field("clipSlotClick", &InventoryScreen::clipSlotClick)
        .Field("clipActionUsualy", &InventoryScreen::clipActionUsualy)
        .Field("clipActionOutfit", &InventoryScreen::clipActionOutfit)
        .Field("clipActionAmmo", &InventoryScreen::clipActionAmmo);
}

// Gives 0 for an item that has no level requirement, which DrawItems reads as "no level mark" and
// the level checks as "allowed from level 0".
int InventoryScreen::MinLevelOf(const Item& item) {
    if (const auto* weapon = dynamic_cast<const Types::Weapon*>(&item)) return weapon->MinLevel;
    if (const auto* outfit = dynamic_cast<const Types::Outfit*>(&item)) return outfit->MinLevel;
    return 0;
}

std::string InventoryScreen::LevelMarkText(int minLevel) {
    // The table's text carries the level's place ("Lv. {0}"); an older one without it is followed by it.
    const std::string caption = Ui("inventoryLevelIcon");
    return caption.find("{0}") != std::string::npos
               ? FormatText(caption, {std::to_string(minLevel)}, GameSettings::LanguageAlias())
               : caption + " " + std::to_string(minLevel);
}

void InventoryScreen::Start() {
    WireCells();
    DrawItems();
    // Hidden directly rather than through SetVisbily, which would also play the closing sound,
    // tell the OnCloseInventory listeners and unfreeze the game.
    if (dv::GameObject* panel = inventoryPanel.Get()) panel->SetActive(false);
}

void InventoryScreen::Update() {
    if (!dv::Input::GetKeyDown(dv::KeyCode::I) && !dv::Input::GetKeyDown(dv::KeyCode::Tab)) return;
    // Both keys pressed in the same frame still toggle once. The request to open can be refused,
    // in which case the panel stays closed.
    SetVisbily(!Visbily());
}

// Listeners are added once; a click on an empty place finds nothing to select.
void InventoryScreen::WireCells() {
    if (wired) return;
    wired = true;
    // The listeners hold a handle instead of `this`, so a click that comes after the screen is
    // gone finds null and does nothing.
    const dv::Handle<InventoryScreen> self(this);
    auto wire = [&](dv::Transform* cell, SelectedType type, int index) {
        dv::Button* button = cell ? cell->GetGameObject().GetComponent<dv::Button>() : nullptr;
        if (!button) return;
        InventoryCell* drag = cell->GetGameObject().GetComponent<InventoryCell>();
        // A cell that already carries the component is reused. Either way its type and index are
        // overwritten, so that drags name the same place as clicks do.
        if (!drag) drag = cell->GetGameObject().AddComponent<InventoryCell>();
        drag->type = type;
        drag->index = index;
        button->onClick.AddListener([self, type, index] {
            if (InventoryScreen* screen = self.Get()) screen->OnCellClicked(type, index);
        });
    };
    for (int i = 0; i < ItemsManager::maxBagStacks; ++i)
        wire(Cell(bagContent, SlotName(i)), SelectedType::Bag, i);
    for (int i = 0; i < ItemsManager::maxBeltItems; ++i)
        wire(Cell(beltContent, SlotName(i)), SelectedType::Belt, i);
    // The order sets the slot indices and has to match ItemAt: 0 is the outfit, 1 and 2 are the
    // weapons.
    const char* slots[] = {"Outfit", "Weapon1", "Weapon2"};
    for (int i = 0; i < 3; ++i)
        wire(Cell(slotsContent, slots[i]), SelectedType::Slot, i);
    for (int b = 1; b <= actionButtons; ++b) {
        if (dv::Button* button = DescButton(b))
            button->onClick.AddListener([self, b] {
                if (InventoryScreen* screen = self.Get()) screen->PressAction(b);
            });
    }
    if (dv::Button* button = closeButton.Get())
        button->onClick.AddListener([self] {
            if (InventoryScreen* screen = self.Get()) screen->BtnCloseInventory_Click();
        });
    if (dv::GameObject* open = dv::GameObject::Find(inventoryButtonName)) {
        if (dv::Button* button = open->GetComponent<dv::Button>())
            button->onClick.AddListener([self] {
                if (InventoryScreen* screen = self.Get()) screen->BtnInventory_Click();
            });
    }
}

bool InventoryScreen::Visbily() const {
    const dv::GameObject* panel = inventoryPanel.Get();
    return panel && panel->ActiveSelf();
}

bool InventoryScreen::OpeningBlocked() const {
    // The corpse panel, the notepad and the other screens freeze the game while they show.
    if (GameManager::FreezeGame()) return true;
    if (const GameManager* game = dv::Managers::Find<GameManager>()) {
        const dv::Transform* root = game->GetGameObject().GetTransform().Parent();
        const dv::Camera* camera =
            root ? root->GetGameObject().GetComponentInChildren<dv::Camera>(true) : nullptr;
        // A disabled camera under the parent of the game manager's object also blocks opening. If
        // no parent or no camera is found, this check is passed over.
        if (camera && !camera->Enabled()) return true;
    }
    const GameDisplay* display = dv::Managers::Find<GameDisplay>();
    return display && display->IsDialogVisible();
}

void InventoryScreen::SetVisbily(bool visible) {
    dv::GameObject* panel = inventoryPanel.Get();
    // Asking for the state the panel is already in does nothing, so the freeze, the sounds and the
    // close event happen only on a real change.
    if (!panel || panel->ActiveSelf() == visible) return;
    if (visible) {
        // Has to come before the freeze below, because a frozen game itself counts as a reason not
        // to open. Closing is not subject to this check.
        if (OpeningBlocked()) return;
        GameManager::SetFreezeGame(true);
        HideInventoryHelp();
        panel->SetActive(true);
        DrawItems();
        PlayClip(clipOpenInv);
        std::vector<std::string> tutorialItems;
        OnTutorialItemsAsked().Invoke(tutorialItems);
        if (tutorialItems.empty()) {
            StopRoutine(tutorialRoutine);
            tutorialRuns = false;
            HideHelpPointer();
        } else if (!tutorialRuns) {
            // Set before the routine starts, so that the routine's own reset to false at its end
            // cannot be overwritten, however soon it ends.
            tutorialRuns = true;
            tutorialRoutine = StartRoutine(FirstPhaseTutorial(std::move(tutorialItems)));
        }
        return;
    }
    // A stopped routine does not reach its last lines, so the flag and the pointer are reset here
    // as well.
    StopRoutine(tutorialRoutine);
    tutorialRuns = false;
    HideHelpPointer();
    // Closing in the middle of a drag would otherwise leave the drag icon showing.
    EndCellDrag();
    // Listeners are called while the panel is still active and before the game is unfrozen.
    InvokeReported(OnCloseInventory);
    GameManager::SetFreezeGame(false);
    panel->SetActive(false);
    PlayClip(clipCloseInv);
}

void InventoryScreen::ClearSelection() {
    selectedIndex = -1;
    const dv::Transform* selected = selectedContent.Get();
    ShowText(selected, "Name", "");
    ShowText(selected, "Description", "");
    ShowText(selected, "Cost", "");
    if (dv::Image* state = Part<dv::Image>(selected, "StateProgressBar/State")) state->SetFillAmount(0);
    for (int b = 1; b <= actionButtons; ++b) {
        // The stored action is emptied together with hiding its button. ActionCaption, PressAction
        // and the tutorial all take an active button to mean that the action is available.
        actions[size_t(b - 1)] = {};
        if (dv::Button* button = DescButton(b)) button->GetGameObject().SetActive(false);
    }
}

void InventoryScreen::DrawItems() {
    ClearSelection();
    // The cells now hold what they hold after the change: a click before it was on another item.
    lastClick.reset();
    // Every cell is blanked before the occupied ones are filled, so a place that has just become
    // empty does not keep its old icon, count or level.
    for (int i = 0; i < ItemsManager::maxBagStacks; ++i) {
        const dv::Transform* cell = Cell(bagContent, SlotName(i));
        ShowText(cell, "Count", "");
        ShowText(cell, "Level", "");
        ShowIcon(cell, nullptr);
    }
    for (int i = 0; i < ItemsManager::maxBeltItems; ++i)
        ShowIcon(Cell(beltContent, SlotName(i)), nullptr);
    for (const char* slot : {"Outfit", "Weapon1", "Weapon2"})
        ShowIcon(Cell(slotsContent, slot), nullptr);

    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items) return;
    const int level = items->PlayerLevel();
    const InventoryContent& c = items->ItemsInInventory;
    // CountInBagSlot is read at the same index, so it must be at least as long as ItemsInBag.
    // Stacks beyond the number of cells are not drawn.
    for (size_t i = 0; i < c.ItemsInBag.size() && i < size_t(ItemsManager::maxBagStacks); ++i) {
        const dv::Transform* cell = Cell(bagContent, SlotName(int(i)));
        const Item* item = c.ItemsInBag[i].Get();
        ShowText(cell, "Count", "x" + std::to_string(c.CountInBagSlot[i]));
        ShowIcon(cell, item);
        const int minLevel = item ? MinLevelOf(*item) : 0;
        if (minLevel <= 0) continue;
        if (dv::Text* mark = Part<dv::Text>(cell, "Level")) {
            mark->text = LevelMarkText(minLevel);
            // The mark changes colour only when the player is below the level: at player level 5
            // an item of level 5 is shown as available, one of level 6 is not.
            mark->color = level < minLevel ? unvaialableLevelColor : availableLevelColor;
        }
    }
    ShowIcon(Cell(slotsContent, "Outfit"), c.Outfit.Get());
    ShowIcon(Cell(slotsContent, "Weapon1"), c.ItemInSlot1.Get());
    ShowIcon(Cell(slotsContent, "Weapon2"), c.ItemInSlot2.Get());
    for (size_t i = 0; i < c.ItemsOnBelt.size() && i < size_t(ItemsManager::maxBeltItems); ++i)
        ShowIcon(Cell(beltContent, SlotName(int(i))), c.ItemsOnBelt[i].Get());
}

const Item* InventoryScreen::SelectedItem() const {
    return selectedIndex < 0 ? nullptr : ItemAt(selectedType, selectedIndex);
}

// Turns a place into its item. A missing manager, an index out of range and an empty handle all
// give null, so callers need a single check.
const Item* InventoryScreen::ItemAt(SelectedType type, int index) const {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items || index < 0) return nullptr;
    const InventoryContent& c = items->ItemsInInventory;
    const auto at = size_t(index);
    switch (type) {
    case SelectedType::Bag:
        return at < c.ItemsInBag.size() ? c.ItemsInBag[at].Get() : nullptr;
    case SelectedType::Belt:
        return at < c.ItemsOnBelt.size() ? c.ItemsOnBelt[at].Get() : nullptr;
    case SelectedType::Slot:
        return at == 0   ? c.Outfit.Get()
               : at == 1 ? c.ItemInSlot1.Get()
               : at == 2 ? c.ItemInSlot2.Get()
                         : nullptr;
    }
    return nullptr;
}

void InventoryScreen::OnCellClicked(SelectedType type, int index) {
    // `clickClock` replaces the time source when it is set. Otherwise unscaled time is used, since
    // the panel is open while the game is frozen.
    const double now = clickClock ? clickClock() : dv::Time::UnscaledTime();
    const bool twice = lastClick && lastClick->type == type && lastClick->index == index &&
                       now - lastClick->time <= doubleClickSeconds;
    // A completed double click is forgotten, so a third quick click starts a new pair: three
    // clicks on one cell make one double click, and four make two.
    lastClick = twice ? std::nullopt : std::optional<CellClick>(CellClick{type, index, now});
    // Selects through ClearSelection and not DrawItems, which would wipe the `lastClick` just
    // stored and make a double click impossible.
    SelectItem(type, index);
    if (!SelectedItem()) return;
    PlayClip(clipSlotClick);
    // A double click is the first action: use, equip (weapon slot 1), put on, take off, to the belt...
    if (twice) PressAction(1);
}

void InventoryScreen::SelectItem(SelectedType type, int index) {
    ClearSelection();
    selectedType = type;
    // Set before the lookup, because SelectedItem reads the stored type and index. An empty place
    // sets it back to -1, leaving nothing selected.
    selectedIndex = index;
    const Item* item = SelectedItem();
    if (!item) {
        selectedIndex = -1;
        return;
    }
    const int level = PlayerLevel();
    const ItemsText* names = dv::Managers::Find<ItemsText>();
    const dv::Transform* selected = selectedContent.Get();
    ShowText(selected, "Name", names ? names->GetItemName(item->ID) : item->ID);
    ShowText(selected, "Description", DescriptionOf(*item, level));
    ShowText(selected, "Cost", Format("inventoryCost", {std::to_string(item->Cost)}));
    if (dv::Image* state = Part<dv::Image>(selected, "StateProgressBar/State"))
        state->SetFillAmount(item->State());
    ShowActions(*item, type, index, level);
}

std::string InventoryScreen::DescriptionOf(const Item& item, int playerLevel) {
    const std::string open = std::string("<color=") + descriptionColor + ">";
    auto line = [](std::string_view key, const std::string& value) { return Ui(key) + ": " + value; };
    std::string text;
    int minLevel = -1;
    // Ranged is tested before Weapon, since an item that is both would otherwise match the general
    // case and lose its accuracy line.
    if (const auto* ranged = dynamic_cast<const Types::Ranged*>(&item)) {
        text = open + line("inventoryDamage", std::to_string(ranged->Damage)) + "\n" +
               line("inventoryInterval", Number(ranged->Interval)) + "\n" +
               line("inventoryAccuracy", Number(ranged->Accuracy));
        minLevel = ranged->MinLevel;
    } else if (const auto* weapon = dynamic_cast<const Types::Weapon*>(&item)) {
        text = open + line("inventoryDamage", std::to_string(weapon->Damage)) + "\n" +
               line("inventoryInterval", Number(weapon->Interval));
        minLevel = weapon->MinLevel;
    } else if (const auto* outfit = dynamic_cast<const Types::Outfit*>(&item)) {
        text = open + line("inventoryGuard", Number(outfit->Guard));
        minLevel = outfit->MinLevel;
    } else if (const auto* provision = dynamic_cast<const Types::Provision*>(&item)) {
        // Returns early because a provision has no level line; the colour tag is therefore closed
        // here. Items of the remaining kinds get their own description text without a colour.
        return open + line("inventoryHealth", std::to_string(provision->HealthRecovery)) + "</color>";
    } else {
        const ItemsText* texts = dv::Managers::Find<ItemsText>();
        return texts ? texts->GetItemDescription(item.ID) : std::string();
    }
    text += "\n" + line("inventoryLevelDesc", std::to_string(minLevel)) + "</color>";
    // Added after the closing tag, so the warning is not drawn in the description colour. With
    // player level 3 and an item of level 5 it appears; at level 5 it does not.
    if (playerLevel < minLevel) text += "\n" + Ui("inventoryLevelInappropriate");
    return text;
}

void InventoryScreen::SetAction(int button, const char* captionKey, std::function<void()> run,
                                const dv::SoundRef* sound) {
    dv::Button* widget = DescButton(button);
    if (!widget) return;
    // Buttons count from 1, the array from 0. The sound is kept as a pointer, so it must refer to
    // something that outlives the action, as this screen's own clip fields do. Null means that
    // PressAction plays nothing and the action sees to its own sound.
    actions[size_t(button - 1)] = {std::move(run), sound};
    widget->GetGameObject().SetActive(true);
    if (dv::Text* caption = Part<dv::Text>(&widget->GetGameObject().GetTransform(), "Text"))
        caption->text = Ui(captionKey);
}

// Offers what suits the item's kind and the place it lies in. It relies on SelectItem having
// cleared the buttons, since it only ever shows them. Button 1 is the main action, which a double
// click also runs; button 3 is dropping.
void InventoryScreen::ShowActions(const Item& item, SelectedType type, int index, int playerLevel) {
    // The manager is looked up when an action runs, not when it is built. The actions likewise
    // keep the place and not the item, whose reference need not be valid later.
    auto items = [] { return dv::Managers::Find<ItemsManager>(); };
    const bool levelOk = playerLevel >= MinLevelOf(item);
    if (item.IsDroped())
        SetAction(
            3, "inventoryDrop",
            [=] {
                if (ItemsManager* m = items()) m->DropItem(type, index);
            },
            &clipActionUsualy);
    if (dynamic_cast<const Types::Sprout*>(&item)) {
        const PlantingArea* area = PlantingArea::Instance();
        // The sprout's action is offered only inside the landing zone. Whether there is room for
        // another plant is checked later, when PlantSelected runs.
        if (area && area->InLandingZone)
            SetAction(
                1, "inventoryLand", [this, type, index] { PlantSelected(type, index); }, &clipActionUsualy);
    } else if (dynamic_cast<const Types::Weapon*>(&item)) {
        // Taking a weapon out of its slot has no level condition; equipping one from the bag has.
        if (type == SelectedType::Slot) {
            SetAction(
                1, "inventoryDeactive",
                [=] {
                    if (ItemsManager* m = items()) m->DeactivingItem(index);
                },
                &clipActionUsualy);
        } else if (type == SelectedType::Bag && levelOk) {
            SetAction(
                1, "inventoryInFirstSlot",
                [=] {
                    if (ItemsManager* m = items()) m->EquipItem(index, 1);
                },
                &clipActionUsualy);
            SetAction(
                2, "inventoryInSecondSlot",
                [=] {
                    if (ItemsManager* m = items()) m->EquipItem(index, 2);
                },
                &clipActionUsualy);
        }
    } else if (dynamic_cast<const Types::Outfit*>(&item) && levelOk) {
        if (type == SelectedType::Slot) {
            SetAction(
                1, "inventoryDeactive",
                [this, items] {
                    ItemsManager* m = items();
                    if (m && m->DeactivingItem(ItemsManager::outfitSlot)) {
                        PlayClip(clipActionUsualy);
                    } else {
                        PlayClip(clipActionOutfit);
                        ShowNoFreeSpaceMessage();
                    }
                },
                nullptr);
        } else if (type == SelectedType::Bag) {
            SetAction(
                1, "inventoryEqiup",
                [=] {
                    if (ItemsManager* m = items()) m->EquipItem(index, ItemsManager::outfitSlot);
                },
                &clipActionOutfit);
        }
    } else if (const auto* provision = dynamic_cast<const Types::Provision*>(&item)) {
        if (type == SelectedType::Bag && provision->AviableToUse())
            SetAction(
                1, "inventoryUse",
                [=] {
                    if (SoundManager* sound = dv::Managers::Find<SoundManager>()) sound->PlayMedicineClip();
                    if (ItemsManager* m = items()) m->UseProvision(index);
                },
                nullptr);
    } else if (dynamic_cast<const Types::Ammo*>(&item)) {
        if (type == SelectedType::Bag) {
            SetAction(
                1, "inventoryOnBelt",
                [this, items, index] {
                    ItemsManager* m = items();
                    if (!m) return;
                    const auto& counts = m->ItemsInInventory.CountInBagSlot;
                    // Read before the move, which may change the counts. With 3 in the stack the
                    // same place is selected again, so the next press moves another one; with 1
                    // the stack is used up, and its index may then belong to a different item.
                    const bool moreLeft = size_t(index) < counts.size() && counts[size_t(index)] > 1;
                    m->MoveToBeltFromBag(index);
                    if (moreLeft) SelectItem(SelectedType::Bag, index);
                },
                &clipActionAmmo);
        } else if (type == SelectedType::Belt) {
            SetAction(
                1, "inventoryToBag",
                [=] {
                    if (ItemsManager* m = items()) m->MoveToBagFromBelt(index);
                },
                &clipActionAmmo);
        }
    }
}

void InventoryScreen::BeginCellDrag(SelectedType type, int index, const dv::Vector2& screenPoint) {
    const Item* item = ItemAt(type, index);
    // A drag from an empty cell leaves `dragFrom` unset, and MoveCellDrag then ignores the
    // movement that follows.
    if (!item) return;
    dragFrom = DraggedCell{type, index};
    lastClick.reset(); // a drag is no click: a click after it starts afresh
    if (dv::Image* icon = dragIcon.Get()) {
        icon->sprite = item->Icon.Path();
        icon->GetGameObject().SetActive(true);
    }
    // Places the icon at once, so it does not wait at its previous position for the first
    // movement.
    MoveCellDrag(screenPoint);
}

void InventoryScreen::MoveCellDrag(const dv::Vector2& screenPoint) {
    dv::Image* icon = dragIcon.Get();
    if (!dragFrom || !icon) return;
    // The panel's canvas lies over the screen, so its world places are screen pixels.
    dv::Transform& t = icon->GetTransform();
    // Keeps the icon's own depth and takes only x and y from the pointer.
    t.SetPosition({screenPoint.x, screenPoint.y, t.Position().z});
}

void InventoryScreen::EndCellDrag() {
    // Can be called with no drag running, as SetVisbily does each time the panel closes.
    dragFrom.reset();
    if (dv::Image* icon = dragIcon.Get()) icon->GetGameObject().SetActive(false);
}

// Does what the matching action button would do for the pair of places, and returns whether a move
// was carried out or handed to the manager. Pairs with no rule, such as slot to slot or bag to
// bag, change nothing and return false.
bool InventoryScreen::MoveByDrag(SelectedType fromType, int fromIndex, SelectedType toType, int toIndex) {
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    const Item* item = ItemAt(fromType, fromIndex);
    if (!items || !item) return false;
    const bool levelOk = PlayerLevel() >= MinLevelOf(*item);
    const bool weapon = dynamic_cast<const Types::Weapon*>(item) != nullptr;
    const bool outfit = dynamic_cast<const Types::Outfit*>(item) != nullptr;
    const bool ammo = dynamic_cast<const Types::Ammo*>(item) != nullptr;
    // The target's slot number goes straight to EquipItem, so a weapon lands in the very slot it
    // was dropped on. A weapon over the outfit slot, or an outfit over a weapon slot, matches no
    // rule and stays in the bag.
    if (fromType == SelectedType::Bag && toType == SelectedType::Slot && levelOk &&
        ((weapon && toIndex != ItemsManager::outfitSlot) ||
         (outfit && toIndex == ItemsManager::outfitSlot))) {
        PlayClip(outfit ? clipActionOutfit : clipActionUsualy);
        items->EquipItem(fromIndex, toIndex);
        return true;
    }
    // The bag cell dropped on does not matter, since DeactivingItem is given only the slot to
    // empty. When it reports failure, the item stays put and the player sees the message about
    // free space.
    if (fromType == SelectedType::Slot && toType == SelectedType::Bag) {
        if (items->DeactivingItem(fromIndex)) {
            PlayClip(clipActionUsualy);
            return true;
        }
        PlayClip(clipActionOutfit);
        ShowNoFreeSpaceMessage();
        return false;
    }
    if (ammo && fromType == SelectedType::Bag && toType == SelectedType::Belt) {
        PlayClip(clipActionAmmo);
        items->MoveToBeltFromBag(fromIndex);
        return true;
    }
    if (fromType == SelectedType::Belt && toType == SelectedType::Bag) {
        PlayClip(clipActionAmmo);
        items->MoveToBagFromBelt(fromIndex);
        return true;
    }
    return false;
}

void InventoryScreen::PlantSelected(SelectedType type, int index) {
    PlantingArea* area = PlantingArea::Instance();
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    // Reads the current selection, while `type` and `index` are used for the removal. They name
    // the same place because the action was made for the selected item.
    const auto* sprout = dynamic_cast<const Types::Sprout*>(SelectedItem());
    if (!area || !items || !sprout) return;
    // Asked again at the moment of the press, because the offer on the button depended only on the
    // landing zone.
    const PlantingArea::PlantingState state = area->PlantSupport();
    if (state != PlantingArea::PlantingState::Possible) return ShowImposibleLanding(state);
    // A sprout whose crop cannot be made stays in the bag (the area logged why).
    if (area->LandingPlant(*sprout)) items->RemoveFromInventory(type, index);
}

void InventoryScreen::ShowImposibleLanding(PlantingArea::PlantingState plantingState) {
    // Every state other than NearIsAnotherPlant gets the message about the maximum, so a newly
    // added state would show it too unless it is handled here.
    ShowInventoryHelp(Ui(plantingState == PlantingArea::PlantingState::NearIsAnotherPlant
                             ? "inventoryNoLand"
                             : "inventoryMaxPlantsWerePlanted"),
                      noFreeSpaceMessageTime);
}

std::string InventoryScreen::ActionCaption(int button) const {
    const dv::Button* widget = DescButton(button);
    // A hidden button may still hold the caption of an earlier item, so it is reported as having
    // none.
    if (!widget || !widget->GetGameObject().ActiveSelf()) return {};
    const dv::Text* caption = Part<dv::Text>(&widget->GetGameObject().GetTransform(), "Text");
    return caption ? caption->text : std::string();
}

void InventoryScreen::PressAction(int button) {
    if (button < 1 || button > actionButtons) return;
    const dv::Button* widget = DescButton(button);
    if (!widget || !widget->GetGameObject().ActiveSelf()) return;
    // The action redraws the panel, which clears the actions: run a copy.
    const Action action = actions[size_t(button - 1)];
    if (!action.run) return;
    // Plays before the action runs, so the click is heard whatever the action's outcome. Actions
    // stored without a sound play their own inside `run`.
    if (action.sound) PlayClip(*action.sound);
    action.run();
}

// Buttons are numbered from 1 here; any number outside 1 to 3 gives null.
dv::Button* InventoryScreen::DescButton(int button) const {
    switch (button) {
    case 1:
        return descButton1.Get();
    case 2:
        return descButton2.Get();
    case 3:
        return descButton3.Get();
    default:
        return nullptr;
    }
}

// Silent when no clip is set, the scene has no audio manager or the clip cannot be had; none of
// these is reported.
void InventoryScreen::PlayClip(const dv::SoundRef& clip) const {
    if (clip.Empty()) return;
    AudioManager* audio = dv::Managers::Find<AudioManager>();
    if (!audio) return;
    if (auto loaded = dv::AudioClip::Get(clip.Path())) audio->PlayUIClip(std::move(loaded));
}

dv::Event<std::vector<std::string>&>& InventoryScreen::OnTutorialItemsAsked() {
    static dv::Event<std::vector<std::string>&> event;
    return event;
}

void InventoryScreen::PointAt(const dv::Transform* target) {
    dv::GameObject* pointer = helpPointer.Get();
    // With no target the pointer is left as it was, neither moved nor hidden.
    if (!pointer || !target) return;
    // Both lie in the display's canvas, so the pointer takes the target's place there.
    pointer->GetTransform().SetPosition(target->Position());
    pointer->SetActive(true);
}

void InventoryScreen::SetHelpPointerOnInventorySlot(int bagIndex) {
    PointAt(Cell(bagContent, SlotName(bagIndex)));
}

void InventoryScreen::SetHelpPointerOnActionButton(int button) {
    // This method counts buttons from 0, unlike DescButton: 0 points at the first action button.
    const dv::Button* widget = DescButton(button + 1);
    PointAt(widget ? &widget->GetGameObject().GetTransform() : nullptr);
}

void InventoryScreen::HideHelpPointer() {
    if (dv::GameObject* pointer = helpPointer.Get()) pointer->SetActive(false);
}

bool InventoryScreen::HelpPointerShown() const {
    const dv::GameObject* pointer = helpPointer.Get();
    return pointer && pointer->ActiveSelf();
}

// The ids are taken by value so that the coroutine owns them. A reference would dangle once the
// caller's vector is gone, while the routine is still waiting.
dv::Routine InventoryScreen::FirstPhaseTutorial(std::vector<std::string> itemIds) {
    // Real time: the panel freezes the game.
    while (true) {
        const ItemsManager* items = dv::Managers::Find<ItemsManager>();
        const bool holds =
            items && std::any_of(itemIds.begin(), itemIds.end(),
                                 [items](const std::string& id) { return items->ContainItemAnywhere(id); });
        // Ends when none of the listed items is held anywhere, or when there is no manager. With
        // two ids it goes on until both are gone.
        if (!holds) break;
        const dv::Button* first = DescButton(1);
        // Leads the player in two steps: to the first bag cell while no first action is offered,
        // then to the action button once a selection has brought it up. It is checked again after
        // each wait, so the pointer follows the selection.
        if (first && first->GetGameObject().ActiveSelf())
            SetHelpPointerOnActionButton(0);
        else
            SetHelpPointerOnInventorySlot(0);
        co_await dv::WaitForSecondsRealtime(tutorialCheckSeconds);
    }
    HideHelpPointer();
    tutorialRuns = false;
}

void InventoryScreen::ShowNoFreeSpaceMessage() {
    ShowInventoryHelp(Ui(noFreeSpaceKey), noFreeSpaceMessageTime);
}

void InventoryScreen::ShowInventoryHelp(const std::string& content, float time) {
    // Stops the previous countdown first; it would otherwise run out during the new message and
    // hide it too early.
    HideInventoryHelp();
    dv::Text* message = inventoryMessage.Get();
    if (!message) return;
    message->text = content;
    message->GetGameObject().SetActive(true);
    helpRoutine = StartRoutine(HelpCountdown(time));
}

void InventoryScreen::HideInventoryHelp() {
    // Stops the countdown even when the message widget is missing.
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
        // Waits before subtracting, so the frame in which the message appeared is not charged to
        // its time. A time of zero or less skips the loop and hides the message straight away.
        co_await dv::WaitNextFrame();
        time -= dv::Time::DeltaTime();
    }
    if (dv::Text* message = inventoryMessage.Get()) message->GetGameObject().SetActive(false);
}

} // namespace Duskvane
