// The inventory panel: the bag, the belt and the three slots drawn into their cells, the selected
// item's name, description, cost and condition with up to three action buttons, and the short help
// line. While it is open the game is frozen (and so the mouse is free); I or Tab opens and closes it
// on desktop, as does the display's button "BtnInventory".
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Managers.h"
#include "items/PlantingArea.h"
#include "items/SelectedType.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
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

class InventoryScreen : public MyBehaviour {
public:
    using Item = Behaviour::Inventory::Types::Item;

    static constexpr float noFreeSpaceMessageTime = 2.0f; ///< seconds of game time
    static constexpr const char* noFreeSpaceKey = "inventoryNoFreeSpace";
    static constexpr const char* inventoryButtonName = "BtnInventory"; ///< the display's button
    static constexpr const char* descriptionColor = "#BBC1FFFF";
    static constexpr int actionButtons = 3;
    static constexpr double doubleClickSeconds = 0.3; ///< between two clicks on one cell

    static InventoryScreen* Instance() { return dv::Managers::Get<InventoryScreen>(); }

    /// Raised when the panel closes.
    dv::Event<> OnCloseInventory;

    bool Visbily() const;
    /// Opening does nothing while the game is frozen, the player's camera is off or a dialog shows;
    /// else it freezes the game, hides the help line, shows the panel and draws the items. Closing
    /// raises OnCloseInventory, unfreezes the game and hides the panel. Only a change does anything.
    void SetVisbily(bool visible);
    void BtnInventory_Click() { SetVisbily(true); }
    void BtnCloseInventory_Click() { SetVisbily(false); }

    /// Clears every cell and the selection, then shows each bag stack ("x" + count, its icon and the
    /// level mark of a weapon or outfit), the three slots' icons and the belt items' icons.
    void DrawItems();
    /// Selects the item at `index` of a container (slots: 0 outfit, 1 and 2 weapons) and shows its
    /// name, description, cost, condition and action buttons; nothing is selected for an empty place.
    void SelectItem(SelectedType type, int index);
    /// The selected item, or null.
    const Item* SelectedItem() const;
    SelectedType SelectedKind() const { return selectedType; }
    int SelectedIndex() const { return selectedIndex; }
    /// The caption of action button 1..3 while it is shown, else empty.
    std::string ActionCaption(int button) const;
    /// Presses action button 1..3 as a click would; nothing when it is hidden.
    void PressAction(int button);

    /// A drag from a cell begins at `screenPoint`: the item's icon follows the pointer.
    void BeginCellDrag(SelectedType type, int index, const dv::Vector2& screenPoint);
    void MoveCellDrag(const dv::Vector2& screenPoint);
    void EndCellDrag();
    /// What dropping the item of one cell onto another does: a weapon from the bag into a weapon
    /// slot or an outfit onto the outfit slot puts it on (at the level it asks for), a slot's item
    /// onto the bag takes it off, ammunition goes between the bag and the belt. Anything else moves
    /// nothing. Returns whether it moved.
    bool MoveByDrag(SelectedType fromType, int fromIndex, SelectedType toType, int toIndex);
    bool Dragging() const { return dragFrom.has_value(); }

    /// The help line "inventoryNoFreeSpace" for 2 seconds.
    void ShowNoFreeSpaceMessage();
    /// The pointer of the panel over bag cell `bagIndex` (0-based), shown.
    void SetHelpPointerOnInventorySlot(int bagIndex);
    /// The pointer over action button `button` (0-based), shown.
    void SetHelpPointerOnActionButton(int button);
    void HideHelpPointer();
    bool HelpPointerShown() const;
    /// Asked on opening for the items the first story phase wants the player to pick up; left empty
    /// in any other phase (the story answers).
    static dv::Event<std::vector<std::string>&>& OnTutorialItemsAsked();
    static constexpr double tutorialCheckSeconds = 0.5; ///< real time

    /// The help line "inventoryNoLand" for a crop too near, "inventoryMaxPlantsWerePlanted" for any
    /// other refusal, for 2 seconds.
    void ShowImposibleLanding(PlantingArea::PlantingState plantingState);
    /// Replaces any shown help line by `content` for `time` seconds of game time (it stands still
    /// while the game is frozen).
    void ShowInventoryHelp(const std::string& content, float time);
    /// Stops and hides the help line.
    void HideInventoryHelp();
    /// The help line's text while it is shown, else empty.
    std::string ShownHelp() const;

    /// The description text of an item as the panel shows it, for a player of `playerLevel`.
    static std::string DescriptionOf(const Item& item, int playerLevel);
    /// The level a weapon or an outfit asks for; 0 for any other item.
    static int MinLevelOf(const Item& item);
    /// The level mark of a cell: "inventoryLevelIcon" with the level.
    static std::string LevelMarkText(int minLevel);

    void Start() override;
    void Update() override;

    static void Reflect(dv::TypeBuilder<InventoryScreen>& b);

    /// Seconds that a double click is judged by: the game's unscaled time (it runs while the panel
    /// freezes the game); a test gives its own.
    std::function<double()> clickClock = [] { return dv::Time::UnscaledTime(); };

    // Scene data.
    dv::Handle<dv::GameObject> inventoryPanel; ///< the panel
    dv::Handle<dv::Text> inventoryMessage;     ///< the one-line help text
    dv::Handle<dv::Transform> bagContent;      ///< cells "Slot1".."Slot20" with "Count", "Icon", "Level"
    dv::Handle<dv::Transform> beltContent;     ///< cells "Slot1".."Slot10" with "Icon"
    dv::Handle<dv::Transform> slotsContent;    ///< "Outfit", "Weapon1", "Weapon2", each with "Icon"
    dv::Handle<dv::Transform> selectedContent; ///< "Name", "Description", "Cost", "StateProgressBar/State"
    dv::Handle<dv::Button> descButton1, descButton2, descButton3; ///< each with a child "Text"
    dv::Handle<dv::Button> closeButton;
    dv::Handle<dv::GameObject> helpPointer; ///< drawn over the panel
    dv::Handle<dv::Image> dragIcon;         ///< follows the pointer while an item is dragged
    dv::Color availableLevelColor{0.79f, 0.64f, 0.35f, 1};
    dv::Color unvaialableLevelColor{0.9f, 0.33f, 0.24f, 1};
    dv::SoundRef clipOpenInv, clipCloseInv, clipSlotClick, clipActionUsualy, clipActionOutfit, clipActionAmmo;

private:
    struct Action {
        std::function<void()> run;
        const dv::SoundRef* sound = nullptr; ///< null: the run plays its own
    };

    dv::Routine HelpCountdown(float time);
    void ClearSelection();
    const Item* ItemAt(SelectedType type, int index) const;
    void SetAction(int button, const char* captionKey, std::function<void()> run, const dv::SoundRef* sound);
    void ShowActions(const Item& item, SelectedType type, int index, int playerLevel);
    void OnCellClicked(SelectedType type, int index);
    /// Plants the selected sprout where the player stands, or says why it cannot be planted there.
    void PlantSelected(SelectedType type, int index);
    void WireCells();
    void PlayClip(const dv::SoundRef& clip) const;
    dv::Button* DescButton(int button) const;
    bool OpeningBlocked() const;

    dv::Routine FirstPhaseTutorial(std::vector<std::string> itemIds);
    void PointAt(const dv::Transform* target);

    dv::RoutineHandle helpRoutine;
    struct CellClick {
        SelectedType type;
        int index;
        double time;
    };
    std::optional<CellClick> lastClick;
    struct DraggedCell {
        SelectedType type;
        int index;
    };
    std::optional<DraggedCell> dragFrom;
    dv::RoutineHandle tutorialRoutine;
    bool tutorialRuns = false;
    std::array<Action, actionButtons> actions;
    SelectedType selectedType = SelectedType::Bag;
    int selectedIndex = -1;
    bool wired = false;
};

} // namespace Duskvane
