#include "ui/CorpseItemsPanel.h"

#include "characters/NPCController.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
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

template <class T> T* Part(const dv::GameObject* root, const std::string& path) {
    const dv::Transform* part = root ? root->GetTransform().Find(path) : nullptr;
    return part ? part->GetGameObject().GetComponent<T>() : nullptr;
}

std::string CellPath(int index) {
    return "Bag/Slot" + std::to_string(index + 1);
}

} // namespace

void CorpseItemsPanel::Reflect(dv::TypeBuilder<CorpseItemsPanel>& b) {
    b.Field("corpsesPanel", &CorpseItemsPanel::corpsesPanel)
        .Field("buttonPick", &CorpseItemsPanel::buttonPick)
        .Field("buttonPickAll", &CorpseItemsPanel::buttonPickAll)
        .Field("buttonClose", &CorpseItemsPanel::buttonClose)
        .Field("audioClipSlot", &CorpseItemsPanel::audioClipSlot);
}

void CorpseItemsPanel::Start() {
    if (!wired) {
        wired = true;
        const dv::Handle<CorpseItemsPanel> self(this);
        auto onClick = [&](dv::Button* button, auto run) {
            if (button)
                button->onClick.AddListener([self, run] {
                    if (CorpseItemsPanel* panel = self.Get()) run(*panel);
                });
        };
        onClick(buttonPick.Get(), [](CorpseItemsPanel& p) { p.PickItem(); });
        onClick(buttonPickAll.Get(), [](CorpseItemsPanel& p) { p.PickAllItems(); });
        onClick(buttonClose.Get(), [](CorpseItemsPanel& p) { p.Hide(); });
        for (int i = 0; i < cellsCount; ++i)
            onClick(Part<dv::Button>(corpsesPanel.Get(), CellPath(i)), [i](CorpseItemsPanel& p) {
                p.SelectItem(i);
                p.PlayClip(p.audioClipSlot);
            });
    }
    if (dv::GameObject* panel = corpsesPanel.Get()) panel->SetActive(false);
}

bool CorpseItemsPanel::Visible() const {
    const dv::GameObject* panel = corpsesPanel.Get();
    return panel && panel->ActiveSelf();
}

NPCController* CorpseItemsPanel::Corpse() const {
    return corpse.Get();
}

void CorpseItemsPanel::ShowCorpseContent(NPCController& body) {
    dv::GameObject* panel = corpsesPanel.Get();
    if (!panel) return;
    corpse = &body;
    panel->SetActive(true);
    if (dv::Image* icon = Part<dv::Image>(panel, "Icon/Value")) {
        icon->sprite = body.NPCIcon().Path();
        icon->color.a = body.NPCIcon().Empty() ? 0.0f : 1.0f;
    }
    Draw();
    GameManager::SetFreezeGame(true);
}

void CorpseItemsPanel::ClearSelection() {
    selectedItem.reset();
    selectedIndex = -1;
    if (dv::Text* info = Part<dv::Text>(corpsesPanel.Get(), "SelectedInfo")) info->text.clear();
}

void CorpseItemsPanel::Draw() {
    ClearSelection();
    const NPCController* body = corpse.Get();
    const std::vector<SerializedItem> none;
    const std::vector<SerializedItem>& items = body ? body->CorpseItemsCurrent() : none;
    for (int i = 0; i < cellsCount; ++i) {
        dv::Image* icon = Part<dv::Image>(corpsesPanel.Get(), CellPath(i) + "/Icon");
        if (!icon) continue;
        const dv::GameObject* prototype =
            size_t(i) < items.size() ? dv::Templates::Find(items[size_t(i)].TemplatePath()) : nullptr;
        const auto* item = prototype ? prototype->GetComponent<Behaviour::Inventory::Types::Item>() : nullptr;
        icon->sprite = item ? item->Icon.Path() : std::string();
        icon->color.a = item ? 1.0f : 0.0f;
    }
}

void CorpseItemsPanel::SelectItem(int index) {
    const NPCController* body = corpse.Get();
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
    for (const SerializedItem& item : body->CorpseItemsCurrent())
        if (!bag->MoveToBag(item)) left.push_back(item);
    body->SetCorpseItemsCurrent(std::move(left));
    Draw();
}

void CorpseItemsPanel::Hide() {
    if (!Visible()) return;
    GameManager::SetFreezeGame(false);
    if (dv::GameObject* panel = corpsesPanel.Get()) panel->SetActive(false);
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
