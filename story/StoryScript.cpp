/*
 * Helpers that turn short calls from story scripts into lookups by object name, spawner calls and
 * raised requests. They keep no state of their own: characters, the player and the help texts are
 * looked up again on each call. Where a lookup finds nothing, the helper returns null, skips the
 * step or sends an empty text, so scripts need not check first.
 */
#include "story/StoryScript.h"

#include "characters/NPCController.h"
#include "characters/NPCSpawner.h"
#include "characters/PeopleController.h"
#include "characters/ai/GuardingState.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "player/PlayerStats.h"
#include "story/StoryRequests.h"
#include "text/HelpText.h"
#include "world/JumpToLevel.h"
#include "world/LocationRequests.h"

#include <cmath>

namespace Duskvane::StoryScript {

NPCController* FindCharacter(const std::string& id) {
    dv::GameObject* object = dv::GameObject::Find(id);
    return object ? object->GetComponent<NPCController>() : nullptr;
}

PeopleController* FindPerson(const std::string& id) {
    dv::GameObject* object = dv::GameObject::Find(id);
    return object ? object->GetComponent<PeopleController>() : nullptr;
}

// Accepts null, so the result of FindCharacter can be passed straight in.
bool IsAlive(const NPCController* character) {
    return character && character->Health() > 0;
}

void SetDialogPhase(const std::string& id, int phase) {
    if (PeopleController* person = FindPerson(id)) person->NowDialogPhase = phase;
}

NPCController* SpawnCharacter(const Spawn& spawn) {
    NPCSpawner* spawner = NPCSpawner::Instance();
    if (!spawner) return nullptr;
    std::shared_ptr<AI::State> state;
    // The state stays null for a character that does not guard, though the guard position and
    // rotation are passed either way.
    if (spawn.guarding) state = std::make_shared<AI::GuardingState>();
    dv::GameObject* object =
        spawner->SpawnSingleCharacter(spawn.id, spawn.position, spawn.rotation, nullptr, DateTime{}, state,
                                      spawn.guardPosition, dv::Quaternion::Euler(spawn.guardRotation),
                                      spawn.dialogPhase, nullptr, -1, spawn.aggression, spawn.money, -1);
    return object ? object->GetComponent<NPCController>() : nullptr;
}

void DestroyCharacter(const std::string& id) {
    if (dv::GameObject* object = dv::GameObject::Find(id)) dv::GameObject::DestroyImmediate(object);
}

dv::Transform* PlayerRoot() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GetGameObject().GetTransform().Parent() : nullptr;
}

void ShowHelp(const std::string& key) {
    HelpText* help = HelpText::Instance();
    // The request is raised even without a HelpText, with an empty string as its text.
    StoryRequests::OnShowHelpText().Invoke(help ? help->GetTextFromDict(key) : std::string());
}

void HideAllHelp() {
    StoryRequests::OnHideAllHelpText().Invoke();
}

// The steps are taken by value because the routine outlives the call that made it, and a reference
// to the caller's list could dangle after the first wait. The keys are bare pointers and must stay
// valid throughout, as string literals do.
dv::Routine HelpSequence(std::vector<HelpStep> steps, bool hideFirst) {
    if (hideFirst) HideAllHelp();
    for (const auto& [key, seconds] : steps) {
        ShowHelp(key);
        co_await dv::WaitForSeconds(seconds);
    }
    HideAllHelp();
}

void PointMinimap(std::optional<dv::Vector3> target) {
    StoryRequests::OnMinimapTarget().Invoke(target);
}

void SetHelpPointer(bool visible, const std::string& interfaceElement) {
    // Placed before it is shown, so that it does not appear at its former place first. With no
    // element name it keeps its position.
    if (visible && !interfaceElement.empty()) StoryRequests::OnHelpPointerAt().Invoke(interfaceElement);
    StoryRequests::OnHelpPointerVisible().Invoke(visible);
}

void FailGame(const std::string& reasonKey) {
    HelpText* help = HelpText::Instance();
    // The reason is sent before the game fails, so it is already set when the failure is handled.
    StoryRequests::OnDeadReason().Invoke(help ? help->GetTextFromDict(reasonKey) : std::string());
    if (PlayerStats* stats = PlayerStats::Instance()) stats->FailGame();
}

void Travel(const std::string& location, int jumpPoint, const std::string& copyName) {
    if (copyName.empty())
        LocationRequests::OnTravelRequested().Invoke(location, jumpPoint);
    else
        LocationRequests::OnTravelWithCopyRequested().Invoke(location, jumpPoint, copyName);
}

void NamedSave(const std::string& name) {
    LocationRequests::OnSaveRequested().Invoke(name);
}

void CloseAllExits() {
    for (JumpToLevel* exit : dv::Engine::Current().ActiveScene().FindObjectsOfType<JumpToLevel>())
        exit->GetGameObject().SetActive(false);
}

void TurnPlayerTowards(const dv::Vector3& target) {
    dv::Transform* root = PlayerRoot();
    if (!root) return;
    const dv::Vector3 from = root->Position();
    const float dx = target.x - from.x, dz = target.z - from.z;
    // With the target almost straight above, below or at the player there is no direction to turn
    // to, so the present rotation is kept.
    if (std::fabs(dx) + std::fabs(dz) < 1e-5f) return;
    // With dx first, the angle is measured from the +z axis towards +x: dx = 1, dz = 0 gives 90
    // degrees, and dx = -1, dz = 0 gives -90, normalised to 270.
    const float yaw = dv::Mathf::NormalizeAngle360(std::atan2(dx, dz) * dv::Mathf::Rad2Deg);
    root->SetRotation(dv::Quaternion::Euler(0, yaw, 0));
}

} // namespace Duskvane::StoryScript
