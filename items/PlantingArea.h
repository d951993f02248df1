// The ground of a scene where sprouts may be planted: a trigger volume the player stands in, and the
// crops growing there.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Managers.h"

#include <vector>

namespace dv {
class Transform;
}

namespace Duskvane {

namespace Behaviour::Inventory::Types {
class Sprout;
}
class LandedPlant;

class PlantingArea : public MyBehaviour {
public:
    enum class PlantingState { Possible = 0, NearIsAnotherPlant = 1, MaxPlantsWerePlanted = 2 };

    static constexpr float minDistanceBetweenPlants = 1.5f;

    /// Most scenes have no planting ground, so its absence is not an error.
    static PlantingArea* Instance() { return dv::Managers::Find<PlantingArea>(); }

    bool InLandingZone = false;
    int maxPlantsCount = 10;
    dv::Handle<dv::Transform> playerTransform;
    std::vector<dv::Handle<LandedPlant>> landedPlants;

    /// Raised with the new value of InLandingZone, for the display's landing-zone icon.
    dv::Event<bool> OnLandingZoneChanged;

    void Start() override;
    void OnTriggerEnter(dv::Collider& other) override;
    void OnTriggerExit(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<PlantingArea>& b);

    PlantingState PlantSupport() const;
    /// A crop of the sprout's landed plant at the player's feet; null (logged) when it cannot be made.
    LandedPlant* LandingPlant(const Behaviour::Inventory::Types::Sprout& plant);
    void CollectPlant(LandedPlant& plant);

private:
    bool IsPlayerRoot(const dv::Collider& other) const;
    dv::Transform* Player();
    void SetInLandingZone(bool value);
};

} // namespace Duskvane
