// The camp gate and its guard. From story phase 8 on the gate closes whenever the player comes up
// to it, from either side, and the guard's talk decides whether it opens; before that the volumes
// do nothing.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"

#include <string>

namespace dv {
class Animator;
class GameObject;
} // namespace dv

namespace Duskvane {

class GateManager : public dv::ComponentT<GateManager, MyBehaviour> {
public:
    static GateManager* Instance() { return dv::Managers::Get<GateManager>(); }

    std::string gateSecurity = "npc_people_gate_security"; ///< the gate guard's character id
    dv::Handle<dv::Animator> gateAnimator;                 ///< states "Open" and "Close"

    /// True once the story is past phase 7.
    bool enabledManager() const;
    /// The guard's object, looked up by gateSecurity on first use and kept; null while he is absent.
    dv::GameObject* npcGateSecurity();

    void OpenGate();
    void CloseGate();
    void EnterToCamp();
    void ExitFromCamp();

    static void Reflect(dv::TypeBuilder<GateManager>& b);

private:
    void SetGuardDialogPhase(int phase);

    dv::Handle<dv::GameObject> guard;
};

} // namespace Duskvane
