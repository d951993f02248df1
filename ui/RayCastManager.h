// What the player looks at: every frame a ray from the middle of the view finds the nearest usable
// thing within reach, and the display offers its action (pick up, talk, search, harvest) or its help
// text. The offer is made again on every frame something is in focus and withdrawn once, on the
// first frame nothing is.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/scene/Managers.h"

#include <cstdint>
#include <optional>

namespace dv {
class Camera;
class GameObject;
} // namespace dv

namespace Duskvane {

class RayCastManager : public dv::ComponentT<RayCastManager, MyBehaviour> {
public:
    static RayCastManager* Instance() { return dv::Managers::Get<RayCastManager>(); }

    /// The layers the ray sees: "Plant", "Items", "NPC", "EnemyRagdoll", "NonCombatant", "Corpse".
    static uint32_t InteractionMask();

    float rayLength = 3.0f; ///< scene data: reach of interaction, world units
    uint32_t layerMask = 0;
    /// Empty: nothing focused and nothing shown; false: focused this frame; true: lost this frame.
    std::optional<bool> endFocus;
    dv::Handle<dv::GameObject> HitObject; ///< what the ray hit this frame, or none

    void Awake() override;
    void Update() override;

    static void Reflect(dv::TypeBuilder<RayCastManager>& b) {
        b.Field("rayLength", &RayCastManager::rayLength);
    }

private:
    /// Offers what `target` (on `layer`) allows; true when it counts as focused.
    bool Offer(dv::GameObject& target, int layer);
};

} // namespace Duskvane
