// The player's footsteps, jump and landing sounds. Movement calls CheckStep on every frame the
// player walks on the ground; a step sounds only when the step timer has run out, so walking and
// running each keep their own pace whatever the frame rate.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Duskvane {

class SoundStepsManager : public dv::ComponentT<SoundStepsManager, MyBehaviour> {
public:
    enum class IntervalBetweenStepsType { Normal = 0, Run = 1 };

    static SoundStepsManager* Instance() { return dv::Managers::Get<SoundStepsManager>(); }

    void SetIntervalBetweenSteps(IntervalBetweenStepsType type);
    /// Plays a step unless the previous one is still within its interval.
    void CheckStep();
    void PlayStartJumping();
    void PlayGrounding();
    /// An empty tag clears the override; a tag without surface sounds is an error and clears it too.
    void OverrideStepSfx(const std::string& tag);
    bool StepTimerRuns() const { return stepTimer.IsRunning(); }

    void Awake() override;
    static void Reflect(dv::TypeBuilder<SoundStepsManager>& b);

    // Scene data.
    float intervalBetweenSteps = 0.75f;   ///< seconds between walking steps
    float runIntervalBetweenSteps = 0.3f; ///< seconds between running steps
    dv::SoundRef startJumping;
    dv::SoundRef grounding;

    std::optional<std::vector<std::shared_ptr<const dv::AudioClip>>> overriddenStepSfx;
    float currentInterval = 0.75f;

private:
    dv::Routine StepTimer(float seconds);
    void PlayOnce(std::shared_ptr<const dv::AudioClip> clip);

    dv::RoutineHandle stepTimer;
};

} // namespace Duskvane
