/*
 * Tracks whether the player stands in the planting trigger and keeps handles to the crops growing
 * there. The trigger callbacks compare the collider with the cached player root and raise an event
 * when the zone flag flips. PlantSupport judges number and spacing; LandingPlant does not repeat
 * that check, so callers ask first.
 */
#include "items/PlantingArea.h"

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Templates.h"
#include "items/LandedPlant.h"
#include "items/Sprout.h"

#include <algorithm>
#include <string_view>

namespace Duskvane {

void PlantingArea::Reflect(dv::TypeBuilder<PlantingArea>& b) {
    b.Field("maxPlantsCount", &PlantingArea::maxPlantsCount);
}

// Looks the player up on demand and caches it, so a manager missing at Start is still found by a
// later call; null until then.
dv::Transform* PlantingArea::Player() {
    if (!playerTransform.Get())
        if (GameManager* manager = GameManager::Instance())
            playerTransform = manager->GetTransform().Parent();
    return playerTransform.Get();
}

void PlantingArea::Start() {
    Player();
}

// Reads only the cached handle, so it is false until Player() has found the root.
bool PlantingArea::IsPlayerRoot(const dv::Collider& other) const {
    const dv::Transform* root = playerTransform.Get();
    return root && &other.GetGameObject() == &root->GetGameObject();
}

void PlantingArea::SetInLandingZone(bool value) {
    if (InLandingZone == value) return;
    InLandingZone = value;
    OnLandingZoneChanged.Invoke(value);
}

void PlantingArea::OnTriggerEnter(dv::Collider& other) {
    Player();
    if (IsPlayerRoot(other)) SetInLandingZone(true);
}

void PlantingArea::OnTriggerExit(dv::Collider& other) {
    if (IsPlayerRoot(other)) SetInLandingZone(false);
}

// Handles gone null are not counted: nine live crops and two dead handles under a limit of 10
// still leave room. A crop exactly 1.5 away does not block.
PlantingArea::PlantingState PlantingArea::PlantSupport() const {
    const auto planted =
        std::count_if(landedPlants.begin(), landedPlants.end(), [](auto& p) { return p.Get(); });
    if (planted >= maxPlantsCount) return PlantingState::MaxPlantsWerePlanted;
    const dv::Transform* root = playerTransform.Get();
    if (!root) return PlantingState::Possible;
    for (const auto& plant : landedPlants)
        if (plant.Get() && (plant.Get()->GetTransform().Position() - root->Position()).Magnitude() <
                               minDistanceBetweenPlants)
            return PlantingState::NearIsAnotherPlant;
    return PlantingState::Possible;
}

LandedPlant* PlantingArea::LandingPlant(const Behaviour::Inventory::Types::Sprout& plant) {
    dv::Transform* root = Player();
    const std::string& path = plant.landedPlant.Path();
    dv::GameObject* made = path.empty() ? nullptr : dv::Templates::Instantiate(path, &GetTransform());
    LandedPlant* crop = made ? made->GetComponent<LandedPlant>() : nullptr;
    if (!crop) {
        dv::Log::Error("[PlantingArea] sprout '", plant.ID, "' has no landed plant template '", path, "'");
        // A template without a LandedPlant has already been instantiated here, so it is destroyed
        // rather than left under the area.
        if (made) dv::GameObject::Destroy(made);
        return nullptr;
    }
    crop->Planting();
    // The save finds the crop's template under "Items/" by this name.
    constexpr std::string_view itemsFolder = "Items/";
    made->SetName(path.starts_with(itemsFolder) ? path.substr(itemsFolder.size()) : path);
    if (root) made->GetTransform().SetPosition(root->Position() - dv::Vector3(0, 1, 0));
    landedPlants.emplace_back(crop);
    return crop;
}

void PlantingArea::CollectPlant(LandedPlant& plant) {
    if (!plant.Collect()) return; // logged; the crop stays where it is
    // Handles that have gone null are swept out along with the collected crop.
    std::erase_if(landedPlants, [&](auto& p) { return p.Get() == &plant || !p.Get(); });
}

} // namespace Duskvane
