// One of the four on-screen arrows: every frame, each finger inside it fires pressEvent once, so
// holding the arrow asks for movement every frame. pressSets names the request its press makes.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/ui/UiEvent.h"

namespace Duskvane {

class MoveButton : public MyBehaviour {
public:
    enum class Request { None, Front, Back, Right, Left };

    dv::UiEvent<> pressEvent;
    Request pressSets = Request::None; ///< scene data: the MoveControl request bound to pressEvent

    void Awake() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<MoveButton>& b);
};

DV_ENUM_NAMES(MoveButton::Request, {"None", MoveButton::Request::None}, {"Front", MoveButton::Request::Front},
              {"Back", MoveButton::Request::Back}, {"Right", MoveButton::Request::Right},
              {"Left", MoveButton::Request::Left})

} // namespace Duskvane
