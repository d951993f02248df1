// The location's map: the picture of the location, the world rectangle it covers, the player's
// place and heading on it, and the target the story points the player to. The small map, the big
// map and the on-screen target pointer all read from here.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Managers.h"

#include <optional>
#include <string>

namespace dv {
class GameObject;
}

namespace Duskvane {

class MinimapManager : public dv::ComponentT<MinimapManager, MyBehaviour> {
public:
    static MinimapManager* Instance() { return dv::Managers::Get<MinimapManager>(); }

    /// A world position to point at; none clears the target.
    void SetNewTarget(std::optional<dv::Vector3> targetPos);
    const std::optional<dv::Vector3>& Target() const { return TargetRealPosition; }

    /// The player's place as fractions of the map (0..1 each way); none without a player.
    std::optional<dv::Vector2> GetPlayerPosition() const;
    /// The heading to turn the player's mark by: minus the player's turn about the vertical axis.
    float GetPlayerRotation() const;
    /// A world point as fractions of the map: x along the map's width, z along its height.
    dv::Vector2 WorldPosToMinimapPercents(const dv::Vector3& world) const;
    dv::Vector2 WorldPosToMinimapPercents(const dv::Vector2& worldXZ) const;
    /// The picture of the active location (a sprite path); empty outside the five locations.
    std::string CurrentMapSprite() const;
    const dv::Rect& MinimapRect() const;
    /// The covered world rectangle from two corners (x and z of each).
    void SetMapCorners(const dv::Vector3& leftBottomCorner, const dv::Vector3& rightUpCorner);

    void Start() override;

    static void Reflect(dv::TypeBuilder<MinimapManager>& b);

    // Scene data.
    std::string spriteMapOfVilage = "UI/Maps/l1_vilage";
    std::string spriteMapOfForest = "UI/Maps/l2_forest";
    std::string spriteMapOfSwamp = "UI/Maps/l3_swamp";
    std::string spriteMapOfSawmill = "UI/Maps/l4_sawmill";
    std::string spriteMapOfCave = "UI/Maps/l5_cave";
    /// Markers at the corners the picture covers; without them the picture covers the ground.
    dv::Handle<dv::GameObject> leftBottom;
    dv::Handle<dv::GameObject> rightUp;

    std::optional<dv::Vector2> TargetPosition;     ///< map fractions
    std::optional<dv::Vector3> TargetRealPosition; ///< world position

private:
    const dv::GameObject* Player() const;
    /// The rectangle from the markers, or from the ground, the first time it is asked for.
    void Measure() const;

    mutable dv::Rect minimapRect{0, 0, 1, 1};
    mutable bool measured = false;
};

} // namespace Duskvane
