/*
 * Advances the registered animators once a frame, then lets the registered figures take their
 * poses. Both lists hold plain pointers and each object remembers its own slot, so leaving needs
 * no search. A leaving animator only blanks its slot, because events fired by Advance may change
 * the list during the loop; AfterUpdate closes the gaps afterwards.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"

namespace dv {

AnimatorSystem& AnimatorSystem::Of(Engine& engine) {
    return OnDemandSystem<AnimatorSystem>(engine);
}

void AnimatorSystem::Register(Animator& animator) {
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = int(animators_.size());
    animators_.push_back(&animator);
    ++live_;
}

// The slot test makes a second call do nothing.
void AnimatorSystem::Unregister(Animator& animator) {
    const int slot = animator.systemSlot_;
    if (slot < 0 || size_t(slot) >= animators_.size() || animators_[size_t(slot)] != &animator) return;
    animators_[size_t(slot)] = nullptr;
    animator.systemSlot_ = -1;
    dirty_ = true;
    --live_;
}

void AnimatorSystem::Register(PosedFigure& figure) {
    if (figure.poseSlot_ >= 0) return;
    figure.poseSlot_ = int(figures_.size());
    figures_.push_back(&figure);
}

void AnimatorSystem::Unregister(PosedFigure& figure) {
    const int slot = figure.poseSlot_;
    if (slot < 0 || size_t(slot) >= figures_.size() || figures_[size_t(slot)] != &figure) return;
    // The last figure fills the gap. If the leaving figure is itself last, this rewrites its own
    // slot, so -1 must be set afterwards.
    figures_[size_t(slot)] = figures_.back();
    figures_[size_t(slot)]->poseSlot_ = slot;
    figures_.pop_back();
    figure.poseSlot_ = -1;
}

void AnimatorSystem::ApplyPoses() {
    // Posing moves bones only; no component code runs, so the list holds still meanwhile.
    for (PosedFigure* f : figures_)
        f->ApplyAnimatorPose();
}

void AnimatorSystem::AfterUpdate() {
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Animators enabled by an event during the pass start with the next frame.
    const size_t n = animators_.size();
    // Indexing survives a reallocation when an event registers another animator.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    if (dirty_) {
        dirty_ = false;
        // For example, [A, null, C] becomes [A, C], and C's slot changes from 2 to 1.
        size_t w = 0;
        for (Animator* a : animators_) {
            if (!a) continue;
            a->systemSlot_ = int(w);
            animators_[w++] = a;
        }
        animators_.resize(w);
    }
    ApplyPoses();
}

} // namespace dv
