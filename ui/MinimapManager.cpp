/*
 * Measures the ground a location's map covers and converts world positions into fractions of it,
 * for the player and the current target. The rectangle comes from two scene markers, from the
 * active terrain, or from corners set by a caller, and is kept once known. Conversions go through
 * MinimapRect, which measures on demand, so they may be called before Start. The target is kept
 * both as a world position and as a fraction.
 */
#include "ui/MinimapManager.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace Duskvane {

void MinimapManager::Reflect(dv::TypeBuilder<MinimapManager>& b) {
    b.Field("spriteMapOfVilage", &MinimapManager::spriteMapOfVilage)
        .Field("spriteMapOfForest", &MinimapManager::spriteMapOfForest)
        .Field("spriteMapOfSwamp", &MinimapManager::spriteMapOfSwamp)
        .Field("spriteMapOfSawmill", &MinimapManager::spriteMapOfSawmill)
        .Field("spriteMapOfCave", &MinimapManager::spriteMapOfCave)
        .Field("leftBottom", &MinimapManager::leftBottom)
        .Field("rightUp", &MinimapManager::rightUp);
}

void MinimapManager::Start() {
    Measure();
    // The markers only measure the map; they are not part of the world.
    for (const auto* marker : {&leftBottom, &rightUp})
        if (dv::GameObject* object = marker->Get())
            if (auto* shown = object->GetComponent<dv::Renderer>()) shown->SetEnabled(false);
    // A target may have been set before the scene could be measured; its fraction is computed
    // again from the stored world position.
    if (TargetRealPosition) TargetPosition = WorldPosToMinimapPercents(*TargetRealPosition);
}

// Runs until it succeeds once, then returns at once. Both markers are needed; with only one, the
// terrain is used instead.
void MinimapManager::Measure() const {
    if (measured) return;
    const dv::GameObject* lb = leftBottom.Get();
    const dv::GameObject* ru = rightUp.Get();
    dv::Vector3 from, to;
    if (lb && ru) {
        from = lb->GetTransform().Position();
        to = ru->GetTransform().Position();
    } else if (const dv::Terrain* ground = dv::Terrain::ActiveTerrain()) {
        // The pictures are drawn over the location's ground, corner to corner.
        from = ground->GetTransform().Position();
        to = from + ground->terrainSize;
    } else {
        return; // asked again later, once the scene has its ground
    }
    measured = true;
    // Only the extents are made positive; the origin is taken from the first corner as it is. That
    // corner must therefore hold the lower x and z for fractions to run from 0 to 1 across the
    // map.
    const float width = std::abs(to.x - from.x);
    const float height = std::abs(to.z - from.z);
    // A flat rectangle would divide by zero; it maps everything to the map's corner instead.
    minimapRect = dv::Rect(from.x, from.z, width > 0 ? width : 1, height > 0 ? height : 1);
}

const dv::Rect& MinimapManager::MinimapRect() const {
    Measure();
    return minimapRect;
}

void MinimapManager::SetMapCorners(const dv::Vector3& leftBottomCorner, const dv::Vector3& rightUpCorner) {
    const float width = std::abs(rightUpCorner.x - leftBottomCorner.x);
    const float height = std::abs(rightUpCorner.z - leftBottomCorner.z);
    minimapRect =
        dv::Rect(leftBottomCorner.x, leftBottomCorner.z, width > 0 ? width : 1, height > 0 ? height : 1);
    // Marks the rectangle as known, so a later Measure does not replace these corners with the
    // markers or the terrain.
    measured = true;
}

// Both forms change together: a null target clears the world position and the fraction, which
// hides the mark on the small map.
void MinimapManager::SetNewTarget(std::optional<dv::Vector3> targetPos) {
    TargetRealPosition = targetPos;
    TargetPosition = targetPos ? std::optional(WorldPosToMinimapPercents(*targetPos)) : std::nullopt;
}

dv::Vector2 MinimapManager::WorldPosToMinimapPercents(const dv::Vector3& world) const {
    return WorldPosToMinimapPercents(dv::Vector2(world.x, world.z));
}

// Despite the name, the result is a fraction, with world z as its y. For a rectangle at (100, 50)
// of 400 x 200, the point (300, 100) gives (0.5, 0.25). Nothing is clamped, so points outside the
// ground fall below 0 or above 1.
dv::Vector2 MinimapManager::WorldPosToMinimapPercents(const dv::Vector2& worldXZ) const {
    const dv::Rect& rect = MinimapRect();
    return {(worldXZ.x - rect.x) / rect.width, (worldXZ.y - rect.y) / rect.height};
}

// The player is taken to be the parent of the GameManager's object; without a manager, or with one
// at the scene root, there is none.
const dv::GameObject* MinimapManager::Player() const {
    const GameManager* game = dv::Managers::Find<GameManager>();
    const dv::Transform* root = game ? game->GetTransform().Parent() : nullptr;
    return root ? &root->GetGameObject() : nullptr;
}

std::optional<dv::Vector2> MinimapManager::GetPlayerPosition() const {
    const dv::GameObject* player = Player();
    if (!player) return std::nullopt;
    return WorldPosToMinimapPercents(player->GetTransform().Position());
}

float MinimapManager::GetPlayerRotation() const {
    const dv::GameObject* player = Player();
    if (!player) return 0;
    // The heading from where the player faces: Euler angles of a turn may come back with the pitch
    // and roll flipped and the yaw mirrored.
    const dv::Vector3 forward = player->GetTransform().Forward();
    // With x before z, atan2 gives 0 along +z and 90 along +x, and the factor turns radians into
    // degrees. Facing -x gives -90, which wraps to 270 and is returned as -270. The sign is
    // flipped because the heading grows clockwise while the mark's z rotation turns the other way.
    float yaw = std::fmod(std::atan2(forward.x, forward.z) * 57.29578f, 360.0f);
    if (yaw < 0) yaw += 360;
    return -yaw;
}

// The picture is chosen by the exact name of the active scene; any other scene yields an empty
// string.
std::string MinimapManager::CurrentMapSprite() const {
    const std::string& scene = dv::SceneManager::ActiveSceneName();
    if (scene == "l1_vilage") return spriteMapOfVilage;
    if (scene == "l2_forest") return spriteMapOfForest;
    if (scene == "l3_swamp") return spriteMapOfSwamp;
    if (scene == "l4_sawmill") return spriteMapOfSawmill;
    if (scene == "l5_cave") return spriteMapOfCave;
    return {};
}

} // namespace Duskvane
