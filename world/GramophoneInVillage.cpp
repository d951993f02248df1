/*
 * Ties the gramophone object's visibility and music to the story phase. Start subscribes to phase
 * changes and applies the current phase at once. UpdateVisibility shows or hides the object and
 * plays its source. The first time the object is shown it also launches Replay, which waits for
 * the sound to end.
 */
#include "world/GramophoneInVillage.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumNames.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace Duskvane {

void GramophoneInVillage::Reflect(dv::TypeBuilder<GramophoneInVillage>& b) {
    b.Field("phaseSinceEnabled", &GramophoneInVillage::phaseSinceEnabled)
        .Field("gramophone", &GramophoneInVillage::gramophone);
}

void GramophoneInVillage::Start() {
    if (!StoryProgress::CurrentPhase()) {
        dv::Log::Error("GramophoneInVillage: the scene has no StoryManager");
        return;
    }
    phaseSubscription = StoryProgress::OnPhaseChanged().Add(this, &GramophoneInVillage::UpdateVisibility);
    UpdateVisibility();
}

void GramophoneInVillage::OnDestroy() {
    StoryProgress::OnPhaseChanged().Remove(phaseSubscription);
}

void GramophoneInVillage::UpdateVisibility() {
    dv::GameObject* object = gramophone.Get();
    const std::optional<StoryPhase> phase = StoryProgress::CurrentPhase();
    if (!object || !phase) return;
    // The starting phase itself counts: with phaseSinceEnabled at 5, phase 4 hides and phase 5
    // shows.
    const bool shown = int32_t(*phase) >= int32_t(phaseSinceEnabled);
    object->SetActive(shown);
    if (!shown) return;
    if (auto* source = object->GetComponent<dv::AudioSource>()) {
        // A phase change in mid-record leaves the music running.
        if (!source->IsPlaying()) source->Play();
    }
    if (!replayStarted) {
        // Never reset, so later phase changes cannot start a second Replay beside the first.
        replayStarted = true;
        replay = StartRoutine(Replay());
    }
}

dv::Routine GramophoneInVillage::Replay() {
    // Once per gramophone: after the record's second play it rests until a phase change
    // starts it again.
    while (true) {
        co_await dv::WaitNextFrame();
        dv::GameObject* object = gramophone.Get();
        auto* source = object ? object->GetComponent<dv::AudioSource>() : nullptr;
        if (!source) co_return;
        // A paused source has not ended its record, so the polling goes on.
        if (!source->IsPlaying() && !source->IsPaused()) break;
    }
    co_await dv::WaitForSeconds(pauseBetweenMusic);
    // Looked up afresh, as the object may have gone during the pause.
    if (dv::GameObject* object = gramophone.Get()) {
        if (auto* source = object->GetComponent<dv::AudioSource>()) source->Play();
    }
}

} // namespace Duskvane
