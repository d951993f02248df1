/*
 * Fills a grid of cells from the item list of one body and moves items from that list into the
 * bag. ShowCorpseContent remembers the body and Draw paints its list; a click on a cell goes to
 * SelectItem, and the two pick buttons go to PickItem and PickAllItems. Both write the shortened
 * list back to the body and draw again, so the body's list stays the one source of what the cells
 * show. The selection is an index plus a copy of the item, and every redraw clears it because the
 * indexes may have shifted.
 */
#include "ui/CorpseItemsPanel.h"

#include "characters/NPCController.h"
#include "core/AudioManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "ui/PickItemsPopup.h"

#include <string>

namespace Duskvane {

namespace {

// Gives null when the root, the path or the component is missing, so callers test the result and a
// scene without that part simply shows less.
template <class T> T* Part(const dv::GameObject* root, const std::string& path) {
    const dv::Transform* part = root ? root->GetTransform().Find(path) : nullptr;
    return part ? part->GetGameObject().GetComponent<T>() : nullptr;
}

// Cells count from 0 in code but from 1 in the scene: index 0 gives "Bag/Slot1" and index 9 gives
// "Bag/Slot10".
std::string CellPath(int index) {
    return "Bag/Slot" + std::to_string(index + 1);
}

} // namespace

void CorpseItemsPanel::Reflect(dv::TypeBuilder<CorpseItemsPanel>& b) {
    b.Inherit<UI::ScreenPopup>()
        .Field("corpsesPanel", &CorpseItemsPanel::corpsesPanel)
        .Field("buttonPick", &CorpseItemsPanel::buttonPick)
        .Field("buttonPickAll", &CorpseItemsPanel::buttonPickAll)
        .Field("audioClipSlot", &CorpseItemsPanel::audioClipSlot);
}

void CorpseItemsPanel::Start() {
    ScreenPopup::Start(); // the close button hides it
    BindButton(buttonPick.Get(), &CorpseItemsPanel::PickItem);
    BindButton(buttonPickAll.Get(), &CorpseItemsPanel::PickAllItems);
    // The listeners hold a handle rather than a bare pointer and look it up at each click, so a
    // click does nothing once the panel is gone.
    const dv::Handle<CorpseItemsPanel> self(this);
    for (int i = 0; i < cellsCount; ++i)
        if (dv::Button* cell = Part<dv::Button>(corpsesPanel.Get(), CellPath(i)))
            cell->onClick.AddListener([self, i] {
                if (CorpseItemsPanel* panel = self.Get()) {
                    panel->SelectItem(i);
                    panel->PlayClip(panel->audioClipSlot);
                }
            });
    SetVisible(false);
}

NPCController* CorpseItemsPanel::Corpse() const {
    return corpse.Get();
}

void CorpseItemsPanel::ShowCorpseContent(NPCController& body) {
    dv::GameObject* panel = corpsesPanel.Get();
    // Leaves before the body is stored or anything is shown, so without a panel the call changes
    // nothing.
    if (!panel) return;
    corpse = &body;
    SetVisible(true);
    if (dv::Image* icon = Part<dv::Image>(panel, "Icon/Value")) {
        icon->sprite = body.NPCIcon().Path();
        icon->color.a = body.NPCIcon().Empty() ? 0.0f : 1.0f;
    }
    Draw();
}

void CorpseItemsPanel::ClearSelection() {
    selectedItem.reset();
    selectedIndex = -1;
    if (dv::Text* info = Part<dv::Text>(corpsesPanel.Get(), "SelectedInfo")) info->text.clear();
}

void CorpseItemsPanel::Draw() {
    ClearSelection();
    const NPCController* body = corpse.Get();
    // Stands in when there is no body, so the loop below still runs and blanks every cell.
    const std::vector<SerializedItem> none;
    const std::vector<SerializedItem>& items = body ? body->CorpseItemsCurrent() : none;
    for (int i = 0; i < cellsCount; ++i) {
        dv::Image* icon = Part<dv::Image>(corpsesPanel.Get(), CellPath(i) + "/Icon");
        if (!icon) continue;
        // With three items, cells 0 to 2 look up a template and cells 3 to 9 get null, which
        // empties their icon. An item whose template is not found also looks empty, yet can still
        // be selected.
        const dv::GameObject* prototype =
            size_t(i) < items.size() ? dv::Templates::Find(items[size_t(i)].TemplatePath()) : nullptr;
        const auto* item = prototype ? prototype->GetComponent<Behaviour::Inventory::Types::Item>() : nullptr;
        icon->sprite = item ? item->Icon.Path() : std::string();
        icon->color.a = item ? 1.0f : 0.0f;
    }
}

void CorpseItemsPanel::SelectItem(int index) {
    const NPCController* body = corpse.Get();
    // A click on a cell past the end of the list keeps the earlier selection.
    if (!body || index < 0 || size_t(index) >= body->CorpseItemsCurrent().size()) return;
    selectedIndex = index;
    selectedItem = body->CorpseItemsCurrent()[size_t(index)];
    if (dv::Text* info = Part<dv::Text>(corpsesPanel.Get(), "SelectedInfo"))
        info->text = UI::PickItemsPopup::Describe(*selectedItem);
}

void CorpseItemsPanel::PickItem() {
    NPCController* body = corpse.Get();
    ItemsManager* bag = dv::Managers::Find<ItemsManager>();
    if (!selectedItem || !body || !bag) return;
    if (bag->MoveToBag(*selectedItem)) {
        std::vector<SerializedItem> items = body->CorpseItemsCurrent();
        // The index counts in the list as it was last drawn. An index of -1 turns into a huge
        // size_t and fails this test, so nothing is erased.
        if (size_t(selectedIndex) < items.size()) items.erase(items.begin() + selectedIndex);
        body->SetCorpseItemsCurrent(std::move(items));
        Draw();
    }
    ClearSelection();
}

void CorpseItemsPanel::PickAllItems() {
    NPCController* body = corpse.Get();
    ItemsManager* bag = dv::Managers::Find<ItemsManager>();
    if (!body || !bag) return;
    // Item by item against the bag as the earlier ones left it; what does not fit stays on the body.
    std::vector<SerializedItem> left;
    // The body's list is left alone until the loop has ended. With items A, B and C and room for
    // all but B, it is then replaced by B alone.
    for (const SerializedItem& item : body->CorpseItemsCurrent())
        if (!bag->MoveToBag(item)) left.push_back(item);
    body->SetCorpseItemsCurrent(std::move(left));
    Draw();
}

void CorpseItemsPanel::Hide() {
    SetVisible(false);
}

void CorpseItemsPanel::OnHide() {
    // Forgetting the body here makes Corpse() return null while the panel is hidden, and the pick
    // methods then do nothing.
    corpse = {};
    ClearSelection();
}

void CorpseItemsPanel::PlayClip(const dv::SoundRef& clip) const {
    if (clip.Empty()) return;
    AudioManager* audio = dv::Managers::Find<AudioManager>();
    if (!audio) return;
    if (auto loaded = dv::AudioClip::Get(clip.Path())) audio->PlayUIClip(std::move(loaded));
}

} // namespace Duskvane
