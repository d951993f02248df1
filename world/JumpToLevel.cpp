/*
 * Asks the player before he leaves through an exit volume. Entering it either shows the
 * closed-location popup or opens a question whose accept callback runs Jump. Jump raises the
 * travel request with the location name and jump point, and the listeners do the travelling.
 */
#include "world/JumpToLevel.h"

#include "core/GameDisplay.h"
#include "core/StoryPhase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "world/LocationRequests.h"

#include <algorithm>

namespace Duskvane {

namespace {
constexpr int playerLayer = 10;
}

void JumpToLevel::Reflect(dv::TypeBuilder<JumpToLevel>& b) {
    b.Field("jumpingLocationName", &JumpToLevel::jumpingLocationName)
        .Field("jumpPointIndex", &JumpToLevel::jumpPointIndex)
        .Field("excludedPhases", &JumpToLevel::excludedPhases);
}

bool JumpToLevel::IsExcluded() const {
    const std::optional<StoryPhase> story = StoryProgress::CurrentPhase();
    if (!story) return false;
    const int phase = int(*story);
    // Matches exact numbers, not a range: {3, 5} closes the exit in 3 and 5 but not in 4.
    return std::find(excludedPhases.begin(), excludedPhases.end(), phase) != excludedPhases.end();
}

void JumpToLevel::OnTriggerEnter(dv::Collider& other) {
    if (other.GetGameObject().Layer() != playerLayer) return;
    GameDisplay* ui = GameDisplay::Instance();
    if (IsExcluded()) {
        if (ui) ui->ShowNotAviableLocationPopup();
        return;
    }
    if (!ui) {
        dv::Log::Error("exit to ", jumpingLocationName, ": no interface to ask the player");
        return;
    }
    // The answer comes later, when this exit may be destroyed; the handle then yields null, where
    // a captured this would dangle.
    dv::Handle<JumpToLevel> self(this);
    ui->ShowAcceptJumpToLevel(jumpingLocationName, [self] {
        if (JumpToLevel* exit = self.Get()) exit->Jump();
    });
}

void JumpToLevel::Jump() {
    dv::Log::Info("Jumping to ", jumpingLocationName);
    // Hidden before the request is raised, since listeners run inside Invoke.
    if (GameDisplay* ui = GameDisplay::Instance()) ui->HideAcceptJumpToLevel();
    LocationRequests::OnTravelRequested().Invoke(jumpingLocationName, jumpPointIndex);
}

} // namespace Duskvane
