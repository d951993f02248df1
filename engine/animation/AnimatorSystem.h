// Advances every enabled Animator once per frame, after Update and the routines, so that state
// set in Update (triggers, Play) shows in LateUpdate of the same frame.
#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace dv {

class Animator;

class AnimatorSystem : public EngineSystem {
public:
    /// The system of `engine`, made on first use.
    static AnimatorSystem& Of(Engine& engine);

    void AfterUpdate() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t Count() const { return live_; }

private:
    std::vector<Animator*> animators_; ///< null = left during a pass, compacted after it
    size_t live_ = 0;
    bool dirty_ = false;
};

} // namespace dv
