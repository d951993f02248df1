/*
 * Moves items from a container to the bag through a list of its own. Once AnswerChestRequests has
 * run, a chest's request opens a popup, which gets the content through Initialize and returns the
 * remainder through the close callback. In between, the position in the item list is also the cell
 * number, so a take changes the list and then redraws the cells. Records without a usable template
 * are set aside and join the remainder on closing.
 */
#include "ui/PickItemsPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Managers.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ChestModel.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/Outfit.h"
#include "items/Weapon.h"
#include "text/ItemsText.h"
#include "ui/PopupManager.h"

namespace Duskvane::UI {

namespace {

namespace Types = Behaviour::Inventory::Types;

// The template is only looked at, no item is created. Null covers both a path with no template and
// a template without an Item component, and Initialize sets both kinds aside.
const Types::Item* TemplateItem(const SerializedItem& item) {
    const dv::GameObject* prototype = dv::Templates::Find(item.TemplatePath());
    return prototype ? prototype->GetComponent<Types::Item>() : nullptr;
}

// A cell has two images: this one, on the child named "Icon", shows the item, while the one on the
// cell itself is the background that marks the selection.
dv::Image* CellIcon(const dv::Handle<dv::Transform>& cell) {
    const dv::Transform* t = cell.Get();
    const dv::Transform* icon = t ? t->Find("Icon") : nullptr;
    return icon ? icon->GetGameObject().GetComponent<dv::Image>() : nullptr;
}

} // namespace

void PickItemsPopup::Reflect(dv::TypeBuilder<PickItemsPopup>& b) {
    b.Inherit<ScreenPopup>()
        .Field("icon", &PickItemsPopup::icon)
        .Field("cells", &PickItemsPopup::cells)
        .Field("selectedItemDescription", &PickItemsPopup::selectedItemDescription)
        .Field("notEnoughSpaceMessage", &PickItemsPopup::notEnoughSpaceMessage)
        .Field("buttonPick", &PickItemsPopup::buttonPick)
        .Field("buttonPickAll", &PickItemsPopup::buttonPickAll);
}

void PickItemsPopup::AnswerChestRequests() {
    // The flag keeps a second call from adding the handlers again, which would answer one chest
    // with two popups.
    static bool answering = false;
    if (answering) return;
    answering = true;
    ChestModel::OnPickingPopupAsked().Add([](bool& shown) {
        if (!dv::Engine::Current().ActiveScene().FindObjectsOfType<PickItemsPopup>().empty()) shown = true;
    });
    ChestModel::OnOpenRequested().Add([](ChestModel& chest, bool& opened) {
        PopupManager* popups = dv::Managers::Find<PopupManager>();
        PickItemsPopup* popup = popups ? popups->OpenPopup<PickItemsPopup>() : nullptr;
        if (!popup) return;
        // The chest is held by a handle because it may be gone by the time the popup closes; the
        // callback then does nothing.
        popup->Initialize(chest.Icon, chest.CurrentContent,
                          [target = dv::Handle<ChestModel>(&chest)](auto left) {
                              if (ChestModel* model = target.Get()) model->CloseChest(std::move(left));
                          });
        opened = true;
    });
}

void PickItemsPopup::Start() {
    ScreenPopup::Start();
    BindButton(buttonPick.Get(), &PickItemsPopup::PickSelectedItem);
    BindButton(buttonPickAll.Get(), &PickItemsPopup::PickAllItems);
    const dv::Handle<PickItemsPopup> self(this);
    for (size_t i = 0; i < cells.size(); ++i) {
        const dv::Transform* cell = cells[i].Get();
        dv::Button* button = cell ? cell->GetGameObject().GetComponent<dv::Button>() : nullptr;
        if (!button) continue;
        // The listener keeps the cell's number, not an item, so it selects whatever is drawn there
        // at the time of the click; an empty cell ignores it.
        button->onClick.AddListener([self, i] {
            PickItemsPopup* popup = self.Get();
            if (popup && i < popup->items.size()) popup->SelectItem(int(i));
        });
    }
}

void PickItemsPopup::Initialize(const dv::TextureRef& picture, std::vector<SerializedItem> content,
                                OnClose close) {
    if (dv::Image* image = icon.Get()) {
        image->sprite = picture.Path();
        image->color.a = picture.Empty() ? 0.0f : 1.0f;
    }
    // A record naming no item template cannot be shown or taken; the container keeps it.
    items.clear();
    unreadable.clear();
    for (SerializedItem& item : content) {
        if (TemplateItem(item)) {
            items.push_back(std::move(item));
            continue;
        }
        dv::Log::Error("[PickItemsPopup] no item template \"", item.TemplatePath(),
                       "\": the record stays in its container");
        unreadable.push_back(std::move(item));
    }
    onClose = std::move(close);
    if (items.size() > cells.size())
        dv::Log::Error("[PickItemsPopup] ", items.size(), " items and ", cells.size(),
                       " cells: the last ones show once the first are taken");
    DrawCells();
}

void PickItemsPopup::DrawCells() {
    for (const dv::Handle<dv::Transform>& cell : cells) {
        if (dv::Image* image = CellIcon(cell)) {
            image->sprite.clear();
            image->color.a = 0;
        }
        if (dv::Image* back = cell.Get() ? cell.Get()->GetGameObject().GetComponent<dv::Image>() : nullptr)
            back->color = cellColorNormal;
    }
    // Taking an item shifts the ones behind it, so the old selection would point at a different
    // item.
    indexSelectedItem = -1;
    if (dv::Text* description = selectedItemDescription.Get()) description->text.clear();
    // Items fill the cells from the first. With 12 items and 10 cells the last two wait, and after
    // a shown one is taken the eleventh appears in the last cell.
    for (size_t i = 0; i < items.size() && i < cells.size(); ++i) {
        const Types::Item* item = TemplateItem(items[i]);
        if (dv::Image* image = CellIcon(cells[i]); image && item) {
            image->sprite = item->Icon.Path();
            image->color.a = 1;
        }
    }
}

void PickItemsPopup::SelectItem(int index) {
    if (index < 0 || size_t(index) >= items.size() || size_t(index) >= cells.size()) return;
    auto background = [this](int i) -> dv::Image* {
        const dv::Transform* cell = i >= 0 && size_t(i) < cells.size() ? cells[size_t(i)].Get() : nullptr;
        return cell ? cell->GetGameObject().GetComponent<dv::Image>() : nullptr;
    };
    // The old cell is reset before the new one is lit; the other way round, choosing the selected
    // cell again would leave it unlit.
    if (dv::Image* previous = background(indexSelectedItem)) previous->color = cellColorNormal;
    if (dv::Image* now = background(index)) now->color = cellColorHighlighted;
    indexSelectedItem = index;
    if (dv::Text* description = selectedItemDescription.Get())
        description->text = Describe(items[size_t(index)]);
    PlayUiButtonSound();
}

std::string PickItemsPopup::Describe(const SerializedItem& item) {
    const ItemsText* names = dv::Managers::Find<ItemsText>();
    std::string text = names ? names->GetItemName(item.ItemNameInResources) : item.ItemNameInResources;
    const Types::Item* prototype = TemplateItem(item);
    // Without a template both casts give null and the name stands alone. A weapon with a State of
    // 0.625 comes to 62.5 and reads 62%.
    if (dynamic_cast<const Types::Weapon*>(prototype) || dynamic_cast<const Types::Outfit*>(prototype))
        text += " " + std::to_string(dv::Mathf::RoundToInt(item.State * 100.0f)) + "%";
    return text;
}

void PickItemsPopup::PickSelectedItem() {
    if (indexSelectedItem < 0 || size_t(indexSelectedItem) >= items.size()) return;
    ItemsManager* bag = dv::Managers::Find<ItemsManager>();
    // The item leaves this list only after the bag took it; a missing bag is answered like a full
    // one.
    if (!bag || !bag->MoveToBag(items[size_t(indexSelectedItem)])) return ShowNotEnoughSpace();
    items.erase(items.begin() + indexSelectedItem);
    DrawCells();
}

void PickItemsPopup::PickAllItems() {
    ItemsManager* bag = dv::Managers::Find<ItemsManager>();
    if (!bag) return;
    // Item by item against the bag as the earlier ones left it; what does not fit stays here.
    std::vector<SerializedItem> left;
    // A refusal does not end the loop: if the second of three items is refused, the third is still
    // tried. Items beyond the last cell are tried too.
    for (const SerializedItem& item : items)
        if (!bag->MoveToBag(item)) left.push_back(item);
    if (!left.empty()) ShowNotEnoughSpace();
    items = std::move(left);
    DrawCells();
}

void PickItemsPopup::Close() {
    // A second close would hand the same items back twice.
    if (closed) return;
    closed = true;
    if (onClose) {
        std::vector<SerializedItem> left = items;
        // Records set aside go to the end: A, an unreadable one and B come back as A, B and the
        // unreadable one.
        left.insert(left.end(), unreadable.begin(), unreadable.end());
        onClose(std::move(left));
    }
    ScreenPopup::Close(); // hidden, it lets go of the game it froze
    Popup::Close();       // and goes: the next container opens a popup of its own
}

bool PickItemsPopup::NotEnoughSpaceShown() const {
    const dv::GameObject* message = notEnoughSpaceMessage.Get();
    return message && message->ActiveSelf();
}

void PickItemsPopup::ShowNotEnoughSpace() {
    dv::GameObject* message = notEnoughSpaceMessage.Get();
    if (!message) return;
    message->SetActive(true);
    // The earlier countdown is stopped first: shown at 0 and again at 2 seconds, the line goes at
    // 5, not at 3.
    StopRoutine(spaceRoutine);
    spaceRoutine = StartRoutine(HideNotEnoughSpaceLater());
}

dv::Routine PickItemsPopup::HideNotEnoughSpaceLater() {
    // Real time, because the game is frozen while the popup is up.
    co_await dv::WaitForSecondsRealtime(notEnoughSpaceMessageTime);
    if (dv::GameObject* message = notEnoughSpaceMessage.Get()) message->SetActive(false);
}

} // namespace Duskvane::UI
