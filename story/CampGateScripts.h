// What the gate guard's answers start: one opens the gate, the other saves under "gateFalse" and
// then the player dies for trying to pass.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "text/ILaunchFromDialog.h"

namespace Duskvane {

class CampGateTrue : public dv::ComponentT<CampGateTrue, MyBehaviour>, public ILaunchFromDialog {
public:
    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<CampGateTrue>&) {}

private:
    dv::Routine RemoveNextFrame();
};

class CampGateFalse : public dv::ComponentT<CampGateFalse, MyBehaviour>, public ILaunchFromDialog {
public:
    static constexpr const char* saveGameName = "gateFalse";

    std::string NextAction() override { return {}; }
    void Start() override;
    static void Reflect(dv::TypeBuilder<CampGateFalse>&) {}

private:
    dv::Routine FailTheGame();
};

} // namespace Duskvane
