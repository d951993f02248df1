// Phase 0 in the forest: the player wakes on the ground, learns to heal and to arm himself, and may
// walk off only once he is above 30 health with a weapon in a slot and has stood up.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <array>
#include <string>

namespace dv {
class Camera;
}

namespace Duskvane {

class PickMedAndPipe : public dv::ComponentT<PickMedAndPipe, MyBehaviour> {
public:
    static constexpr std::array<const char*, 2> NeedToPickItemsID = {"bangage", "weapon_pipe"};
    static constexpr int healthToLeave = 30; ///< the player must be above it

    // Scene data.
    dv::Handle<dv::GameObject> animationCamera; ///< plays "WakeUp", then hands over to the player's camera
    std::string inventoryButtonTransform;       ///< the display's inventory button, by name

    bool endWakeUpAnimation = false;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<PickMedAndPipe>& b);

    /// Step 4: the pointer on the inventory button once both items are held.
    void CheckInventory();
    /// Step 5: the minimap at the nearest needed item the player does not hold yet.
    void UpdateMinimapTarget();

private:
    dv::Routine CameraRoutine();
    dv::Routine LearningRoutine();
    void Unsubscribe();

    dv::Handle<dv::Camera> playerCamera;
    bool entered = false;
    dv::EventToken pickCheck, pickTarget, closeCheck;
};

} // namespace Duskvane
