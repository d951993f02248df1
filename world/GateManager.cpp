/*
 * Shuts the camp gate when the player comes near and leaves the rest to its guard. The player's
 * collider entering a trigger volume calls EnterToCamp or ExitFromCamp, which request a guard
 * dialog phase, 3 or 4, and then play the closing animation. Both return early until the story is
 * past the guardless phases.
 */
#include "world/GateManager.h"

#include "core/StoryPhase.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "world/GateTrigger.h"
#include "world/LocationRequests.h"

namespace Duskvane {

namespace {
constexpr int playerLayer = 10;
constexpr int lastPhaseWithoutGuard = 7;
} // namespace

void GateManager::Reflect(dv::TypeBuilder<GateManager>& b) {
    b.Field("gateSecurity", &GateManager::gateSecurity).Field("gateAnimator", &GateManager::gateAnimator);
}

// Without a current phase the answer is false; phase 7 gives false, phase 8 true.
bool GateManager::enabledManager() const {
    const std::optional<StoryPhase> phase = StoryProgress::CurrentPhase();
    return phase && int(*phase) > lastPhaseWithoutGuard;
}

// Searches again whenever the handle comes up empty, so a guard who appears later is still found.
dv::GameObject* GateManager::npcGateSecurity() {
    if (!guard.Get()) guard = dv::GameObject::Find(gateSecurity);
    return guard.Get();
}

void GateManager::OpenGate() {
    dv::Animator* animator = gateAnimator.Get();
    if (animator && !animator->IsInState("Open")) animator->Play("Open");
}

void GateManager::CloseGate() {
    dv::Animator* animator = gateAnimator.Get();
    // Closing only from the Open state keeps a second trigger from replaying the animation on a
    // gate already shut.
    if (animator && animator->IsInState("Open")) animator->Play("Close");
}

void GateManager::EnterToCamp() {
    if (!enabledManager()) return;
    SetGuardDialogPhase(3);
    CloseGate();
}

void GateManager::ExitFromCamp() {
    if (!enabledManager()) return;
    SetGuardDialogPhase(4);
    CloseGate();
}

// The request carries the guard's id, not his object; the lookup only checks that he is present.
void GateManager::SetGuardDialogPhase(int phase) {
    if (!npcGateSecurity())
        dv::Log::Warning("[GateManager] the gate guard ", gateSecurity, " is not here");
    else
        LocationRequests::OnDialogPhaseRequested().Invoke(gateSecurity, phase);
}

void GateTrigger::Reflect(dv::TypeBuilder<GateTrigger>& b) {
    b.Field("type", &GateTrigger::type);
}

void GateTrigger::OnTriggerEnter(dv::Collider& other) {
    if (other.GetGameObject().Layer() != playerLayer) return;
    GateManager* gate = GateManager::Instance();
    if (!gate) return;
    if (type == TriggerType::EnterCamp)
        gate->EnterToCamp();
    else
        gate->ExitFromCamp();
}

} // namespace Duskvane
