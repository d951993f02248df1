/*
 * Paces and picks the player's footstep sounds. CheckStep may be called every frame: it returns
 * while stepTimer runs, otherwise plays one clip and starts the timer again with currentInterval.
 * The clip comes from overriddenStepSfx when that is set, else from the surface table for the
 * ground under the player.
 */
#include "world/SoundStepsManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "world/StepsSfxBySurfacesManager.h"

namespace Duskvane {

void SoundStepsManager::Reflect(dv::TypeBuilder<SoundStepsManager>& b) {
    b.Field("intervalBetweenSteps", &SoundStepsManager::intervalBetweenSteps)
        .Field("runIntervalBetweenSteps", &SoundStepsManager::runIntervalBetweenSteps)
        .Field("startJumping", &SoundStepsManager::startJumping)
        .Field("grounding", &SoundStepsManager::grounding);
}

void SoundStepsManager::Awake() {
    currentInterval = intervalBetweenSteps;
}

// The new interval counts from the next step, since a running timer keeps the length it was given.
// Switching to running 0.25 s into a 0.75 s interval still leaves 0.5 s to wait, then steps follow
// every 0.3 s.
void SoundStepsManager::SetIntervalBetweenSteps(IntervalBetweenStepsType type) {
    currentInterval = type == IntervalBetweenStepsType::Run ? runIntervalBetweenSteps : intervalBetweenSteps;
}

void SoundStepsManager::CheckStep() {
    if (stepTimer.IsRunning()) return;
    std::shared_ptr<const dv::AudioClip> clip;
    // An override replaces the ground lookup altogether, so the surface table isn't asked while
    // one is set.
    if (overriddenStepSfx) {
        if (!overriddenStepSfx->empty()) {
            clip = (*overriddenStepSfx)[size_t(
                dv::Random::Global().RangeExclusive(0, int(overriddenStepSfx->size())))];
        }
    } else if (auto* surfaces = Level::StepsSfxBySurfacesManager::Instance()) {
        clip = surfaces->GetClipForCurrentSurface(cacheTransform()->Position());
    }
    PlayOnce(std::move(clip));
    // The timer runs even without a clip, so a silent surface keeps the pace of the others.
    stepTimer = StartRoutine(StepTimer(currentInterval));
}

// Does nothing but stay alive for the interval; CheckStep only asks whether it is still running.
dv::Routine SoundStepsManager::StepTimer(float seconds) {
    co_await dv::WaitForSeconds(seconds);
}

void SoundStepsManager::PlayOnce(std::shared_ptr<const dv::AudioClip> clip) {
    if (!clip) return;
    if (auto* source = cacheAudioSource()) source->PlayOneShot(std::move(clip));
}

void SoundStepsManager::PlayStartJumping() {
    PlayOnce(dv::AudioClip::Get(startJumping.Path()));
}

void SoundStepsManager::PlayGrounding() {
    PlayOnce(dv::AudioClip::Get(grounding.Path()));
}

void SoundStepsManager::OverrideStepSfx(const std::string& tag) {
    // Cleared first, so an empty or unknown tag leaves steps following the ground.
    overriddenStepSfx.reset();
    if (tag.empty()) return;
    const auto* surfaces = Level::StepsSfxBySurfacesManager::Instance();
    const Level::Clips* clips = surfaces ? surfaces->GetSfxByTag(tag) : nullptr;
    if (!clips || clips->empty()) {
        dv::Log::Error("There is no sfx for " + tag + " tag");
        return;
    }
    // Copies the list, so the override doesn't depend on the table's own storage.
    overriddenStepSfx = *clips;
}

} // namespace Duskvane
