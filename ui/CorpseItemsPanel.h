// The corpse panel: what a searched body carries, in ten cells under the character's picture; one
// selected item shows its name and condition and is taken into the bag, or all of them that fit are
// (what does not fit stays on the body). While it is shown the game is frozen.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"
#include "items/SerializedItem.h"
#include "ui/ScreenPopup.h"

#include <optional>

namespace dv {
class Button;
class GameObject;
} // namespace dv

namespace Duskvane {

class NPCController;

class CorpseItemsPanel : public dv::ComponentT<CorpseItemsPanel, UI::ScreenPopup> {
public:
    static constexpr float distToPickItem = 2.5f;
    static constexpr int cellsCount = 10;

    static CorpseItemsPanel* Instance() { return dv::Managers::Get<CorpseItemsPanel>(); }

    /// Shows the body's items and freezes the game.
    void ShowCorpseContent(NPCController& corpse);
    void SelectItem(int index);
    /// Takes the selected item into the bag when it fits; the selection is cleared either way.
    void PickItem();
    /// Takes every item that fits, in order; the rest stays on the body.
    void PickAllItems();
    /// Hides the panel, when it is shown, and unfreezes the game it froze (also the close button's).
    void Hide();

    NPCController* Corpse() const;
    int SelectedIndex() const { return selectedIndex; }

    void Start() override;
    static void Reflect(dv::TypeBuilder<CorpseItemsPanel>& b);

    // Scene data.
    dv::Handle<dv::GameObject> corpsesPanel; ///< "Icon/Value", "SelectedInfo", "Bag/Slot1".."Slot10"
    dv::Handle<dv::Button> buttonPick, buttonPickAll;
    dv::SoundRef audioClipSlot;

protected:
    dv::GameObject* ScreenRoot() override { return corpsesPanel.Get(); }
    void OnHide() override;

private:
    void Draw();
    void ClearSelection();
    void PlayClip(const dv::SoundRef& clip) const;

    dv::Handle<NPCController> corpse;
    std::optional<SerializedItem> selectedItem;
    int selectedIndex = -1;
};

} // namespace Duskvane
