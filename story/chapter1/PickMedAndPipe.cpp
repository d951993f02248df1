/*
 * Runs the opening lesson as two routines started by the player's first entry into the trigger.
 * One waits out the wake-up animation on its own camera, the other holds the player still until he
 * is healed and armed. They meet in endWakeUpAnimation: the camera routine sets it, and the
 * learning routine waits for it before it frees the player and advances the story. Meanwhile item
 * pick-ups and the closing of the inventory refresh the help pointer and the minimap target, until
 * the lesson ends or the object is destroyed.
 */
#include "story/chapter1/PickMedAndPipe.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "story/StoryRequests.h"
#include "story/StoryScript.h"

#include <limits>

namespace Duskvane {

using Behaviour::Inventory::Types::Item;

namespace {
constexpr int playerLayer = 10;

/// The scene item of `id` nearest to `from`, or null.
Item* NearestSceneItem(const std::string& id, const dv::Vector3& from) {
    // Only the order of the distances matters, so squares do: items 3 and 4 units away compare as
    // 9 and 16. Of two equally near items the first one found stays.
    Item* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Item* item : dv::Engine::Current().ActiveScene().FindObjectsOfType<Item>()) {
        if (item->ID != id) continue;
        const float d = (item->GetGameObject().GetTransform().Position() - from).SqrMagnitude();
        if (d < bestDistance) bestDistance = d, best = item;
    }
    return best;
}
} // namespace

void PickMedAndPipe::Reflect(dv::TypeBuilder<PickMedAndPipe>& b) {
    b.Field("animationCamera", &PickMedAndPipe::animationCamera)
        .Field("inventoryButtonTransform", &PickMedAndPipe::inventoryButtonTransform);
}

void PickMedAndPipe::Start() {
    if (dv::Transform* root = StoryScript::PlayerRoot())
        playerCamera = root->GetGameObject().GetComponentInChildren<dv::Camera>();
    // The lesson begins only in OnTriggerEnter, so the collider on this object has to be on.
    if (auto* volume = GetGameObject().GetComponent<dv::Collider>()) volume->SetEnabled(true);
    UpdateMinimapTarget();
    if (ItemsManager* items = ItemsManager::Instance()) {
        // Two handlers on one event need two tokens, since each is removed by its own. Closing the
        // inventory rechecks the pointer alone.
        pickCheck = items->OnPlayerPickItem.Add(this, &PickMedAndPipe::CheckInventory);
        pickTarget = items->OnPlayerPickItem.Add(this, &PickMedAndPipe::UpdateMinimapTarget);
    }
    if (InventoryScreen* inventory = InventoryScreen::Instance())
        closeCheck = inventory->OnCloseInventory.Add(this, &PickMedAndPipe::CheckInventory);
}

void PickMedAndPipe::OnDestroy() {
    Unsubscribe();
}

// Runs at the end of the lesson and again from OnDestroy. The tokens are emptied here, so the
// second pass holds no old subscription.
void PickMedAndPipe::Unsubscribe() {
    if (ItemsManager* items = dv::Managers::Find<ItemsManager>()) {
        items->OnPlayerPickItem.Remove(pickCheck);
        items->OnPlayerPickItem.Remove(pickTarget);
    }
    if (InventoryScreen* inventory = dv::Managers::Find<InventoryScreen>())
        inventory->OnCloseInventory.Remove(closeCheck);
    pickCheck = pickTarget = closeCheck = {};
}

void PickMedAndPipe::OnTriggerEnter(dv::Collider& other) {
    // Other layers are turned away before the flag is set, so they don't use up the single entry.
    if (entered || other.GetGameObject().Layer() != playerLayer) return;
    entered = true;
    if (dv::Camera* camera = playerCamera.Get()) camera->SetEnabled(false);
    if (dv::GameObject* wakeUp = animationCamera.Get()) {
        // The wake-up starts where the player lies.
        if (dv::Transform* root = StoryScript::PlayerRoot())
            wakeUp->GetTransform().SetPositionAndRotation(root->Position(), root->Rotation());
        wakeUp->SetActive(true);
        if (auto* animator = wakeUp->GetComponent<dv::Animator>()) animator->SetEnabled(true);
    }
    StoryScript::ShowHelp("help11");
    StartRoutine(CameraRoutine());
    StartRoutine(LearningRoutine());
}

dv::Routine PickMedAndPipe::CameraRoutine() {
    // Gives the animator, switched on in this same frame, time to enter "WakeUp". A check made at
    // once could read another state and end the wake-up before it began.
    co_await dv::WaitNextFrame();
    const int wakeUp = dv::Animator::StringToHash("WakeUp");
    while (true) {
        // The handle is resolved anew each frame, as the object may go away between frames. A
        // missing camera or animator counts as a finished animation, so LearningRoutine is not
        // left waiting.
        dv::GameObject* camera = animationCamera.Get();
        auto* animator = camera ? camera->GetComponent<dv::Animator>() : nullptr;
        if (!animator || animator->GetCurrentStateInfo().shortNameHash != wakeUp) break;
        co_await dv::WaitNextFrame();
    }
    endWakeUpAnimation = true;
    if (dv::Camera* camera = playerCamera.Get()) camera->SetEnabled(true);
    if (dv::GameObject* camera = animationCamera.Get()) camera->SetActive(false);
    StoryRequests::OnMovementTutorial().Invoke();
}

void PickMedAndPipe::CheckInventory() {
    ItemsManager* items = ItemsManager::Instance();
    if (!items) return;
    // Stops at the first item not held: with "bangage" in hand but no "weapon_pipe", the pointer
    // is left as it was. This method only ever turns the pointer on.
    for (const char* id : NeedToPickItemsID)
        if (!items->ContainItemAnywhere(id)) return;
    StoryScript::SetHelpPointer(true, inventoryButtonTransform);
}

void PickMedAndPipe::UpdateMinimapTarget() {
    ItemsManager* items = ItemsManager::Instance();
    dv::Transform* root = StoryScript::PlayerRoot();
    if (!items || !root) return;
    // Takes the nearest scene item of each id not yet held, then the nearer of those. With both
    // held, or none in the scene, the minimap target is cleared.
    Item* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const char* id : NeedToPickItemsID) {
        if (items->ContainItemAnywhere(id)) continue;
        if (Item* item = NearestSceneItem(id, root->Position())) {
            const float d =
                (item->GetGameObject().GetTransform().Position() - root->Position()).SqrMagnitude();
            if (d < nearestDistance) nearestDistance = d, nearest = item;
        }
    }
    if (nearest)
        StoryScript::PointMinimap(nearest->GetGameObject().GetTransform().Position());
    else
        StoryScript::PointMinimap(std::nullopt);
}

dv::Routine PickMedAndPipe::LearningRoutine() {
    MoveControl* move = MoveControl::Instance();
    if (move) move->SetBlockingMove(true);
    co_await dv::WaitNextFrame();
    // The events report only later changes, so a player who already holds both items gets his
    // pointer here.
    CheckInventory();
    if (dv::Transform* root = StoryScript::PlayerRoot()) {
        for (const char* id : NeedToPickItemsID) {
            Item* item = NearestSceneItem(id, root->Position());
            if (!item) continue;
            dv::GameObject& object = item->GetGameObject();
            // An outline already on the item is reused and restyled, so no second one is added.
            // Only the nearest item of each id is marked.
            auto* outline = object.GetComponent<dv::Outline>();
            if (!outline) outline = object.AddComponent<dv::Outline>();
            outline->outlineColor = dv::Color(1, 0, 0, 1);
            outline->outlineWidth = 5;
        }
    }
    while (true) {
        PlayerStats* stats = PlayerStats::Instance();
        ItemsManager* items = ItemsManager::Instance();
        // Exactly 30 health is not enough. The managers are looked up on every pass, and a missing
        // one counts as a condition not met. Anything in either weapon slot arms the player, not
        // just the pipe.
        const bool healed = stats && stats->Health() > healthToLeave;
        const bool armed =
            items && (items->ItemsInInventory.ItemInSlot1.Get() || items->ItemsInInventory.ItemInSlot2.Get());
        if (healed && armed) break;
        co_await dv::WaitNextFrame();
    }
    while (!endWakeUpAnimation)
        co_await dv::WaitNextFrame();
    // Looked up again, since the pointer taken at the start may be stale after so many frames.
    if ((move = MoveControl::Instance())) move->SetBlockingMove(false);
    StoryScript::HideAllHelp();
    // Comes before the pointer is hidden for good: with the subscriptions still in place, closing
    // the inventory later would bring it back through CheckInventory.
    Unsubscribe();
    StoryScript::SetHelpPointer(false);
    if (StoryManager* story = StoryManager::Instance())
        story->SetCurrentPhase(StoryManager::StoryPhase::EnemySpawn);
    GetGameObject().SetActive(false);
}

} // namespace Duskvane
