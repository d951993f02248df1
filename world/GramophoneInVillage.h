// The village gramophone: it stands and plays from a story phase on, and after the record ends it
// plays it once more after a pause.
#pragma once

#include "core/MyBehaviour.h"
#include "core/StoryPhase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace Duskvane {

class GramophoneInVillage : public dv::ComponentT<GramophoneInVillage, MyBehaviour> {
public:
    static constexpr float pauseBetweenMusic = 7; ///< seconds of silence before the record is played again

    StoryPhase phaseSinceEnabled = StoryPhase::StartGame; ///< scene data
    dv::Handle<dv::GameObject> gramophone; ///< scene data: the object with the record's sound source

    void Start() override;
    void OnDestroy() override;
    static void Reflect(dv::TypeBuilder<GramophoneInVillage>& b);

    /// Shows the gramophone exactly from `phaseSinceEnabled` on, and starts its music when shown.
    void UpdateVisibility();

private:
    dv::Routine Replay();

    dv::RoutineHandle replay;
    bool replayStarted = false;
    dv::EventToken phaseSubscription;
};

} // namespace Duskvane
