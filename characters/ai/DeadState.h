// A dead character: it falls once, then lies as a corpse that can be searched. A corpse is removed
// once it has lain removeCorpseMin game minutes and the player is at least
// minDistPlayerForRemoveCorpse away (so nobody sees it vanish); the controllers check that every
// frame, near or far, since the state itself runs only while the player is near.
#pragma once

#include "characters/ai/State.h"

namespace Duskvane {
class NPCController;
}

namespace Duskvane::AI {

class DeadState : public State {
public:
    static constexpr float minDistPlayerForRemoveCorpse = 50;
    static constexpr int removeCorpseMin = 30; ///< game minutes

    void Handle(Context& context) override;
    const char* TypeName() const override { return "DeadState"; }

    /// The corpse may go now: dead long enough in game time and out of the player's sight.
    static bool CorpseRemovable(const NPCController& npc);
    /// Destroys the corpse when CorpseRemovable; true when it did.
    static bool RemoveCorpseIfDue(NPCController& npc);

private:
    bool wasDeadAnimationInvoked = false;
};

} // namespace Duskvane::AI
