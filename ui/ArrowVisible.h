// The arrow nocked on the bow: shown only while the belt holds arrows for the weapon in hand, and
// hidden from the moment it leaves the bow until the bow is back at rest. It sits on the bow's
// model next to its Animator, since the animator hands its events (OnStartIdle, OnLaunchArrow) to
// the components of its own object; `arrowModel` is the arrow whose renderers it switches.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace dv {
class GameObject;
}

namespace Duskvane {

class ArrowVisible : public dv::ComponentT<ArrowVisible, MyBehaviour>, public dv::AnimationEventReceiver {
public:
    static constexpr float checkInterval = 0.5f; ///< seconds of scaled time

    /// The bow's rest begins: the arrow may show again.
    void OnStartIdle() { endShoting = true; }
    /// The arrow leaves the bow: hidden until the next rest.
    void OnLaunchArrow();
    bool OnAnimationEvent(const dv::AnimationEvent& e) override;
    bool ArrowShown() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(dv::TypeBuilder<ArrowVisible>& b);

    dv::Handle<dv::GameObject> arrowModel;
    bool endShoting = false; ///< the last shot is over and the bow at rest

private:
    dv::Routine Checking();
    void SetArrowShown(bool shown);
    static bool BeltHoldsAmmo();

    dv::RoutineHandle checking;
};

} // namespace Duskvane
