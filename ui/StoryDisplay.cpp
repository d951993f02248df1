/*
 * Connects events raised by the story and the inventory to the display objects that carry them
 * out. Connect registers the handlers, which capture nothing and look up their manager or widget
 * at the moment of the request. They can therefore stay subscribed across scene changes, and a
 * request for an absent display object is dropped silently.
 */
#include "ui/StoryDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h" // the display's fields, read inline
#include "engine/ui/Text.h"
#include "items/InventoryScreen.h"
#include "story/StoryManager.h"
#include "story/StoryRequests.h"
#include "story/chapter1/PickMedAndPipe.h"
#include "ui/GameUIManager.h"
#include "ui/GraduallyTextWritten.h"
#include "ui/MinimapManager.h"
#include "ui/MovementPopup.h"
#include "ui/PopupManager.h"

namespace Duskvane::StoryDisplay {

void Connect() {
    // Lasts for the whole process: a second subscription would run each handler twice per request.
    static bool connected = false;
    if (connected) return;
    connected = true;
    // In the first phase the inventory points at what to do with the first things picked up.
    InventoryScreen::OnTutorialItemsAsked().Add([](std::vector<std::string>& ids) {
        const StoryManager* story = dv::Managers::Find<StoryManager>();
        // In this phase the ids passed in are replaced, not added to; in other phases the list
        // goes back untouched.
        if (story && story->CurrentPhase() == StoryManager::StoryPhase::StartGame)
            ids.assign(PickMedAndPipe::NeedToPickItemsID.begin(), PickMedAndPipe::NeedToPickItemsID.end());
    });
    StoryRequests::OnShowHelpText().Add([](const std::string& text) {
        if (auto* help = GraduallyTextWritten::Instance()) help->ShowText(text);
    });
    StoryRequests::OnHideAllHelpText().Add([] {
        if (auto* help = GraduallyTextWritten::Instance()) help->HideAllText();
    });
    StoryRequests::OnHelpPointerVisible().Add([](bool visible) {
        if (auto* ui = GameUIManager::Instance()) ui->SetHelpPointerVisible(visible);
    });
    StoryRequests::OnHelpPointerAt().Add([](const std::string& element) {
        GameUIManager* ui = GameUIManager::Instance();
        dv::GameObject* pointer = ui ? ui->helpPointer.Get() : nullptr;
        // The element is searched by object name. If it or the pointer is missing, the pointer
        // stays where it was. Moving it does not show it; visibility has its own request above.
        dv::GameObject* target = dv::GameObject::Find(element);
        // Both lie in the display's canvas, so the pointer takes the element's place there.
        if (pointer && target) pointer->GetTransform().SetPosition(target->GetTransform().Position());
    });
    // An empty target is passed on too, so the minimap hears of a target being taken away as well
    // as of a new one.
    StoryRequests::OnMinimapTarget().Add([](std::optional<dv::Vector3> target) {
        if (auto* minimap = MinimapManager::Instance()) minimap->SetNewTarget(target);
    });
    StoryRequests::OnDeadReason().Add([](const std::string& reason) {
        if (auto* ui = GameUIManager::Instance()) ui->SetDeadReason(reason);
    });
    StoryRequests::OnMovementTutorial().Add([] {
        if (auto* popups = UI::PopupManager::Instance()) popups->OpenPopup<UI::MovementPopup>();
    });
}

} // namespace Duskvane::StoryDisplay
