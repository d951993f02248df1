// The item picking popup: the items of a container (a chest) in cells, one selected with its name
// and condition, taken one at a time or all at once into the bag; closing gives the container back
// what is left. While it is up the game is frozen; every container opens a new one.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "items/SerializedItem.h"
#include "ui/ScreenPopup.h"

#include <functional>
#include <string>
#include <vector>

namespace dv {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace dv

namespace Duskvane::UI {

class PickItemsPopup : public dv::ComponentT<PickItemsPopup, ScreenPopup> {
public:
    using OnClose = std::function<void(std::vector<SerializedItem>)>;

    static constexpr double notEnoughSpaceMessageTime = 3.0; ///< real seconds
    static constexpr dv::Color cellColorNormal{0, 0, 0, 0.53f};
    static constexpr dv::Color cellColorHighlighted{0.63f, 0.5f, 0, 0.53f};

    /// Shows the container's picture (none: transparent) and its items; one that names no item
    /// template is logged, not shown, and given back on closing.
    void Initialize(const dv::TextureRef& icon, std::vector<SerializedItem> items, OnClose onClose);
    void SelectItem(int index);
    /// Takes the selected item into the bag, or shows the no-room line for 3 seconds (the take
    /// button, which plays the button sound first).
    void PickSelectedItem();
    /// Takes every item that fits, in order; what does not fit stays, and the no-room line says so
    /// (the take-all button).
    void PickAllItems();
    /// Gives the container what is left, unfreezes the game if this popup froze it and goes.
    void Close() override;

    /// Name of an item as the popup describes it: weapons and outfits with their condition in
    /// whole percent, halves going to the even neighbour ("Knife 68%").
    static std::string Describe(const SerializedItem& item);
    /// Answers the chests' requests for a picking popup with one of the scene's popups (once per run).
    static void AnswerChestRequests();

    const std::vector<SerializedItem>& Items() const { return items; }
    int SelectedIndex() const { return indexSelectedItem; }
    bool NotEnoughSpaceShown() const;

    void Start() override;
    static void Reflect(dv::TypeBuilder<PickItemsPopup>& b);

    // Scene data.
    dv::Handle<dv::Image> icon;
    std::vector<dv::Handle<dv::Transform>> cells; ///< each with "Icon" and a button
    dv::Handle<dv::Text> selectedItemDescription;
    dv::Handle<dv::GameObject> notEnoughSpaceMessage;
    dv::Handle<dv::Button> buttonPick, buttonPickAll;

private:
    void DrawCells();
    void ShowNotEnoughSpace();
    dv::Routine HideNotEnoughSpaceLater();

    std::vector<SerializedItem> items;
    std::vector<SerializedItem> unreadable; ///< records without a template, given back untouched
    int indexSelectedItem = -1;
    OnClose onClose;
    dv::RoutineHandle spaceRoutine;
    bool closed = false;
};

} // namespace Duskvane::UI
