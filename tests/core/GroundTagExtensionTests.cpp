/*
 * Asks for the tag of the ground below a point in a physics scene that holds tagged boxes. Each
 * test tags its colliders, runs one frame, then queries, and together they pin the downward reach,
 * the layers that count and the choice between stacked colliders.
 */
#include "core/GroundTagExtension.h"

#include "tests/engine/physics/PhysicsScene.h"

#include <optional>
#include <string>

using Duskvane::GroundTagExtension;

namespace {

constexpr int waterLayer = 4, npcLayer = 9;

class GroundProbe : public PhysicsScene {};

TEST_F(GroundProbe, FindsTheTagOfTheGroundWithinReachBelow) {
    Floor()->GetGameObject().SetTag("Grass");
    Frames(1);
    struct Case {
        float height;
        std::optional<std::string> tag;
    };
    // The answer flips between heights 1.2 and 1.3. Out of reach means nullopt.
    for (const Case& c : {Case{0.1f, "Grass"}, Case{1.0f, "Grass"}, Case{1.2f, "Grass"},
                          Case{1.3f, std::nullopt}, Case{2.0f, std::nullopt}}) {
        EXPECT_EQ(GroundTagExtension::GetGroundTag({3, c.height, -2}), c.tag) << "at height " << c.height;
    }
}

TEST_F(GroundProbe, SeesOnlyTheDefaultAndWaterLayers) {
    Box("pond", {0, -0.5f, 0}, {4, 1, 4}, waterLayer)->GetGameObject().SetTag("Water");
    Box("npc", {10, -0.5f, 0}, {4, 1, 4}, npcLayer)->GetGameObject().SetTag("Player");
    Frames(1);
    EXPECT_EQ(GroundTagExtension::GetGroundTag({0, 1, 0}), "Water");
    EXPECT_EQ(GroundTagExtension::GetGroundTag({10, 1, 0}), std::nullopt);
}

TEST_F(GroundProbe, TheNearestColliderBelowWins) {
    Floor()->GetGameObject().SetTag("Grass");
    Box("planks", {0, 0.25f, 0}, {2, 0.5f, 2})->GetGameObject().SetTag("Wood"); // top at 0.5
    Frames(1);
    // From 1.5 the planks' top is 1.0 below and the point is inside their 2 by 2 footprint; x = 5
    // is outside it.
    EXPECT_EQ(GroundTagExtension::GetGroundTag({0, 1.5f, 0}), "Wood");
    EXPECT_EQ(GroundTagExtension::GetGroundTag({5, 1.0f, 0}), "Grass");
}

} // namespace
