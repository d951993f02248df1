/*
 * Builds the chase state only once a target is found; true tells the caller that its state has
 * been replaced.
 */
#include "characters/ai/CommonIdleState.h"

#include "characters/NPCController.h"
#include "characters/ai/Context.h"

namespace Duskvane::AI {

bool CommonIdleState::CheckTargetConvergenceTransition(Context& context, Factory chase) {
    if (!context.NpcController().SetEnemyTransformIfItsNear()) return false;
    context.SetState(chase());
    return true;
}

} // namespace Duskvane::AI
