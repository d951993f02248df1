/*
 * Two scripts that act as soon as they start, then remove themselves in a routine: CampGateTrue
 * after one frame, CampGateFalse after two.
 */
#include "story/CampGateScripts.h"

#include "engine/core/GameObject.h"
#include "player/PlayerStats.h"
#include "world/GateManager.h"
#include "world/LocationRequests.h"

namespace Duskvane {

void CampGateTrue::Start() {
    if (GateManager* gate = GateManager::Instance()) gate->OpenGate();
    StartRoutine(RemoveNextFrame());
}

dv::Routine CampGateTrue::RemoveNextFrame() {
    co_await dv::WaitNextFrame();
    dv::GameObject::Destroy(this);
}

void CampGateFalse::Start() {
    // The save is requested before the routine starts, a frame ahead of the health dropping to 0.
    LocationRequests::OnSaveRequested().Invoke(saveGameName);
    StartRoutine(FailTheGame());
}

dv::Routine CampGateFalse::FailTheGame() {
    co_await dv::WaitNextFrame();
    if (PlayerStats* stats = PlayerStats::Instance()) stats->SetHealth(0);
    co_await dv::WaitNextFrame();
    dv::GameObject::Destroy(this);
}

} // namespace Duskvane
