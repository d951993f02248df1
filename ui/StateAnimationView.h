// Makes an interface animator's states visible: animators here keep only states and their timing,
// so this reads the current state and, over its normalized time, sets the object's group alpha and
// scale from that state's curves (the notepad button's pulse, the hit overlay's flash).
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

#include <string>
#include <vector>

namespace dv {
class Animator;
class CanvasGroup;
} // namespace dv

namespace Duskvane::UI {

class StateAnimationView : public dv::ComponentT<StateAnimationView, MyBehaviour> {
public:
    struct StateLook {
        std::string state;
        dv::AnimationCurve alpha; ///< group alpha over normalized time; no keys leaves it alone
        dv::AnimationCurve scale; ///< uniform scale over normalized time; no keys leaves it alone
        bool loop = false;        ///< evaluate the fractional part of the normalized time
        static void Reflect(dv::TypeBuilder<StateLook, StateLook>& b);
    };

    void LateUpdate() override;

    static void Reflect(dv::TypeBuilder<StateAnimationView>& b);

    // Scene data.
    dv::Handle<dv::Animator> animator;
    dv::Handle<dv::CanvasGroup> canvasGroup;
    std::vector<StateLook> states;
};

} // namespace Duskvane::UI
