/*
 * Drives a beast by handing its frame to a state object held in beastContext, on top of the shared
 * character logic. Awake puts it in the pacific walk; Update swaps in a DeadState when health
 * reaches 0, then passes the turn to the current state while the player is within range. Sounds
 * and death animations are picked at random from the beast's own lists, with the base class
 * supplying the footsteps when there are none.
 */
#include "characters/BeastController.h"

#include "characters/ai/BeastPacificWalk.h"
#include "characters/ai/Context.h"
#include "characters/ai/DeadState.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"

namespace Duskvane {

BeastController::BeastController() = default;
BeastController::~BeastController() = default;

void BeastController::Reflect(dv::TypeBuilder<BeastController>& b) {
    b.Inherit<NPCController>();
    b.Field("minTimeToSit", &BeastController::minTimeToSit)
        .Field("maxTimeToSit", &BeastController::maxTimeToSit)
        .Field("deathAnimationNames", &BeastController::deathAnimationNames)
        .Field("overriddenStepsSfx", &BeastController::overriddenStepsSfx);
}

void BeastController::Awake() {
    beastContext = std::make_unique<AI::BeastContext>(std::make_shared<AI::BeastPacificWalk>(), *this);
    NPCController::Awake();
}

void BeastController::Start() {
    // Remembered so that a beast which is already a corpse when the scene starts enters its dead
    // state in silence.
    wasDeadOnStart = health <= 0;
    NPCController::Start();
}

AI::State* BeastController::CurrentState() const {
    return beastContext ? beastContext->GetState() : nullptr;
}

void BeastController::SetCurrentState(std::shared_ptr<AI::State> state) {
    // A state may be set before Awake has made the context, so one is made here without a starting
    // state.
    if (!beastContext) beastContext = std::make_unique<AI::BeastContext>(nullptr, *this);
    beastContext->SetState(std::move(state));
}

void BeastController::Update() {
    // The type check lets this run on entering death, not on each later frame. Comparing with
    // exactly 0 works because SetHealth and HitDamage clamp lower values.
    if (health == 0 && !dynamic_cast<AI::DeadState*>(CurrentState())) {
        if (!wasDeadOnStart) PlayDeadSfx();
        SetCurrentState(std::make_shared<AI::DeadState>());
    }
    UpdateCommon();
    // Once the corpse has been removed, nothing more may be asked of this beast in the frame.
    if (health == 0 && AI::DeadState::RemoveCorpseIfDue(*this)) return;
    if (IsDistanceToAction()) beastContext->Request();
}

void BeastController::PlayDeadAnimation() {
    NPCController::PlayDeadAnimation();
    if (deathAnimationNames.empty()) return;
    // The upper bound is excluded: three names give an index from 0 to 2.
    PlayAnimationState(
        deathAnimationNames[size_t(dv::Random::Global().RangeExclusive(0, int(deathAnimationNames.size())))]);
}

void BeastController::PlayStepSfx() {
    if (overriddenStepsSfx.empty()) {
        NPCController::PlayStepSfx();
        return;
    }
    dv::AudioSource* source = cacheAudioSource();
    if (!source) return;
    const dv::SoundRef& pick =
        overriddenStepsSfx[size_t(dv::Random::Global().RangeExclusive(0, int(overriddenStepsSfx.size())))];
    if (auto clip = dv::AudioClip::Get(pick.Path())) source->PlayOneShot(clip);
}

float BeastController::GetRandomTimeToIdle() const {
    return dv::Random::Global().Range(minTimeToSit, maxTimeToSit);
}

} // namespace Duskvane
