// Advances every enabled Animator once per frame, after Update and the routines, so that state
// set in Update (triggers, Play) shows in LateUpdate of the same frame. Then every posed figure
// (a skinned mesh) takes its animator's new pose into its bones, with or without a window.
#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace dv {

class Animator;

/// Shows an animator's pose; posed once per frame after every animator has advanced.
class PosedFigure {
public:
    virtual ~PosedFigure() = default;
    virtual void ApplyAnimatorPose() = 0;

private:
    friend class AnimatorSystem;
    int poseSlot_ = -1;
};

class AnimatorSystem : public EngineSystem {
public:
    /// The system of `engine`, made on first use.
    static AnimatorSystem& Of(Engine& engine);

    void AfterUpdate() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t Count() const { return live_; }

    void Register(PosedFigure& figure);
    void Unregister(PosedFigure& figure);
    size_t FigureCount() const { return figures_.size(); }
    /// Poses every registered figure now (the frame does it after advancing the animators).
    void ApplyPoses();

private:
    std::vector<PosedFigure*> figures_;
    std::vector<Animator*> animators_; ///< null = left during a pass, compacted after it
    size_t live_ = 0;
    bool dirty_ = false;
};

} // namespace dv
