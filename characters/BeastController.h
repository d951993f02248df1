// A fighting beast: it wanders and rests between chases, plays a death animation when it dies, and
// may have footsteps of its own.
#pragma once

#include "characters/NPCController.h"

#include <memory>

namespace Duskvane {

namespace AI {
class BeastContext;
}

class BeastController : public NPCController {
public:
    /// Flat distance at which a walking point counts as reached when the agent stops short of nothing.
    static constexpr float arrivalTolerance = 0.3f;

    BeastController();
    ~BeastController() override;

    AI::State* CurrentState() const override;
    void SetCurrentState(std::shared_ptr<AI::State> state) override;
    void PlayDeadAnimation() override;
    void PlayStepSfx() override;

    /// Seconds of one rest, between minTimeToSit and maxTimeToSit.
    float GetRandomTimeToIdle() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<BeastController>& b);

    float minTimeToSit = 3, maxTimeToSit = 8;
    std::vector<std::string> deathAnimationNames;
    std::vector<dv::SoundRef> overriddenStepsSfx;

private:
    std::unique_ptr<AI::BeastContext> beastContext;
    bool wasDeadOnStart = false;
};

} // namespace Duskvane
