// Ray, sphere and overlap queries: masks, first-hit order, triggers, the ground probe the player
// uses, and queries seeing scene changes made earlier in the same frame.
#include "PhysicsScene.h"

#include "../platform/LogCapture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace {

using dv::Layers;
using dv::Physics;
using dv::Quaternion;
using dv::QueryTriggerInteraction;
using dv::RaycastHit;
using dv::Vector3;

// Checks ray, sphere and overlap queries in small scenes whose distances can be worked out by
// hand. Most tests place a few colliders and query at once without running a frame, so a query has
// to take in new and moved colliders by itself. Several tests walk a table of cases in which a
// null name stands for a miss. Boxes take their layer by number while masks are built from names,
// so the two agree only once the fixture has named layers 8 and 9.
constexpr int kWater = 4, kCave = 8, kNpc = 9;

class RaycastTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        // GetMask looks layers up by name, so both names must exist before a test builds its
        // masks.
        Layers::SetLayerName(kCave, "Cave");
        Layers::SetLayerName(kNpc, "NPC");
    }
};

TEST_F(RaycastTest, FirstHitIsTheNearestColliderOnTheMaskedLayers) {
    // Four one-unit boxes in a row ahead of the origin, one per layer.
    Box("near", {0, 0, 5}, Vector3::one());
    Box("cave", {0, 0, 10}, Vector3::one(), kCave);
    Box("npc", {0, 0, 15}, Vector3::one(), kNpc);
    Box("water", {0, 0, 20}, Vector3::one(), kWater);

    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected; ///< null = no hit
        float distance;
    };
    // A one-unit box has its near face half a unit before its centre, so the box at z = 20 is met
    // at 19.5. The two water cases lie on either side of that face: 19.4 falls short and 19.6
    // reaches it. Masks that skip the nearer boxes must let the ray through them, and a mask of 0
    // selects no layer at all.
    const Case cases[] = {
        {Physics::AllLayers, Physics::Infinity, "near", 4.5f},
        {Layers::GetMask({"Cave", "NPC"}), Physics::Infinity, "cave", 9.5f},
        {Layers::GetMask({"NPC"}), 50, "npc", 14.5f},
        {Layers::GetMask({"Water"}), 19.4f, nullptr, 0},
        {Layers::GetMask({"Water"}), 19.6f, "water", 19.5f},
        {0, Physics::Infinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "miss");
        RaycastHit hit;
        const bool found = Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        // A miss leaves nothing in the hit worth checking.
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->Name(), c.expected);
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_TRUE(Near(hit.point, {0, 0, c.distance}));
        // The normal points out of the face that was struck, back toward the start of the ray.
        EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
    }

    auto all = Physics::RaycastAll(dv::Ray(Vector3::zero(), Vector3::forward()));
    std::vector<std::string> order;
    for (auto& h : all)
        order.push_back(h.gameObject->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"near", "cave", "npc", "water"}));
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));
}

TEST_F(RaycastTest, GroundProbeReachesOneAndAQuarterUnitsDown) {
    // Ground, water and cave floors side by side, all with their top at y = 0.
    Box("ground", {0, -0.5f, 0}, {4, 1, 4})->GetGameObject().SetTag("Grass");
    Box("pond", {10, -0.5f, 0}, {4, 1, 4}, kWater);
    Box("cave floor", {20, -0.5f, 0}, {4, 1, 4}, kCave);
    // The cave layer is left out, so the cave floor must not count as ground even where the probe
    // reaches it.
    const uint32_t probeMask = Layers::GetMask({"Default", "Water"});

    struct Case {
        Vector3 from;
        const char* expected;
    };
    // With a reach of 1.25, a start at 1.24 still touches the floor and one at 1.26 does not. The
    // start at x = 20 stands over the cave floor, which the mask leaves out, and the one at x = 30
    // stands over nothing.
    const Case cases[] = {
        {{0, 1.0f, 0}, "ground"}, {{0, 1.24f, 0}, "ground"}, {{0, 1.26f, 0}, nullptr},
        {{10, 0.5f, 0}, "pond"},  {{20, 0.5f, 0}, nullptr},  {{30, 0.5f, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.from, Vector3::down(), hit, 1.25f, probeMask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->Name(), c.expected);
        // The floors have their top at y = 0, so the distance equals the height of the start.
        EXPECT_NEAR(hit.distance, c.from.y, 1e-3f);
        EXPECT_TRUE(Near(hit.normal, Vector3::up()));
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::down(), hit, 1.25f, probeMask));
    EXPECT_TRUE(hit.gameObject->CompareTag("Grass"));
    EXPECT_EQ(hit.gameObject->Layer(), 0);
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenTheQueryAsksForThem) {
    // The trigger stands in front of the wall, so the name that comes back tells whether the
    // trigger was counted.
    Box("aim", {0, 0, 5}, Vector3::one())->isTrigger = true;
    Box("wall", {0, 0, 10}, Vector3::one());

    struct Case {
        bool globalHits;
        QueryTriggerInteraction query;
        const char* expected;
    };
    // UseGlobal follows the global switch. Ignore and Collide must win over it, so each is tried
    // with the switch set the opposite way.
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, "aim"},
        {true, QueryTriggerInteraction::Ignore, "wall"},
        {false, QueryTriggerInteraction::UseGlobal, "wall"},
        {false, QueryTriggerInteraction::Collide, "aim"},
    };
    for (const Case& c : cases) {
        Physics::SetQueriesHitTriggers(c.globalHits);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 50, Physics::AllLayers, c.query));
        EXPECT_EQ(hit.gameObject->Name(), c.expected) << c.globalHits << " " << int(c.query);
    }
}

TEST_F(RaycastTest, QueriesSeeMovedDisabledAndDestroyedCollidersAtOnce) {
    auto ahead = [] { return Physics::Raycast(Vector3::zero(), Vector3::forward(), 50.0f); };
    dv::BoxCollider* box = Box("box", {0, 0, 5}, Vector3::one());
    EXPECT_TRUE(ahead());
    // No frame runs between the move and the query, so the query itself must notice the new
    // position.
    box->GetTransform().SetPosition({10, 0, 5});
    EXPECT_FALSE(ahead());
    box->GetTransform().SetPosition({0, 0, 5});
    EXPECT_TRUE(ahead());
    box->size = {1, 1, 8};     // the near face moves from z = 4.5 to z = 1
    Physics::SyncTransforms(); // edited shape fields, unlike moves, wait for a sync or the next step
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    box->SetEnabled(false);
    EXPECT_FALSE(ahead());
    box->SetEnabled(true);
    EXPECT_TRUE(ahead());
    box->GetGameObject().SetActive(false);
    EXPECT_FALSE(ahead());
    box->GetGameObject().SetActive(true);
    EXPECT_TRUE(ahead());
    // The box pointer is dead after this, and only the ray is used from here on.
    dv::GameObject::DestroyImmediate(&box->GetGameObject());
    EXPECT_FALSE(ahead());
    // Later steps must not bring the destroyed collider back.
    Frames(2);
    EXPECT_FALSE(ahead());
}

TEST_F(RaycastTest, InstantiatedCopiesCollideOnTheirOwn) {
    // The uneven size and the trigger flag are there to show that the copy takes over the fields
    // of the original.
    dv::BoxCollider* original = Box("crate", {0, 0, 5}, {1, 2, 1});
    original->isTrigger = true;
    dv::GameObject* copy =
        dv::GameObject::Instantiate(original->GetGameObject(), {3, 0, 5}, Quaternion::identity());
    auto* copied = copy->GetComponent<dv::BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isTrigger);
    EXPECT_EQ(copied->size, Vector3(1, 2, 1));
    RaycastHit hit;
    // The copy is a trigger too, so this hit also relies on a plain query counting triggers.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, copied);
    // The copy must keep its own collider when the original goes.
    dv::GameObject::DestroyImmediate(&original->GetGameObject());
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward(), 50.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward(), 50.0f));
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesOutOfIt) {
    // The room reaches from -2 to 2 on each axis, so the ray starts in its middle. Its far wall
    // must not count as a hit either.
    Box("room", Vector3::zero(), {4, 4, 4});
    Box("beyond", {0, 0, 10}, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject->Name(), "beyond");
}

TEST_F(RaycastTest, MeshAndTerrainSurfacesAreHitWhereTheirDataPutsThem) {
    LogCapture log(dv::LogLevel::Warning);
    // A 2 x 2 mesh quad at height 3, with one damaged triangle that must be skipped, not crash.
    auto* mesh = Make("roof", {0, 3, 0})->AddComponent<dv::MeshCollider>();
    // The corners are relative to the object, whose height of 3 lifts the quad to y = 3.
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The first two triangles share the diagonal from corner 0 to corner 2, and the third names a
    // corner 99 that four corners do not have.
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 2, 99};
    // A 10 x 10 terrain at x = 100 whose middle sample rises to 4.
    auto* terrain = Make("hill", {100, 0, 0})->AddComponent<dv::TerrainCollider>();
    terrain->resolution = 3;
    terrain->size = {10, 4, 10};
    // Heights are fractions of the terrain's height, so the middle 1 becomes 4. Three samples a
    // side over 10 units lie at 0, 5 and 10, counted from the object's position as the corner.
    terrain->heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};

    struct Case {
        Vector3 from;
        const char* expected;
        float surfaceY;
    };
    // The first roof ray lands right on the edge the two triangles share. On the hill, 107.5 is
    // halfway from the peak of 4 down to the rim, which gives 2. The point one unit in from the
    // corner is at 0 only because its cell is split into triangles and the one at the corner has
    // three samples of 0; blending all four samples would give 0.16.
    const Case cases[] = {
        {{0.5f, 10, 0.5f}, "roof", 3}, {{-0.5f, 10, 0.5f}, "roof", 3}, {{5, 10, 5}, nullptr, 0},
        {{105, 10, 5}, "hill", 4},     {{107.5f, 10, 5}, "hill", 2},   {{101, 10, 1}, "hill", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.from, Vector3::down(), hit, 20);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->Name(), c.expected);
        EXPECT_NEAR(hit.point.y, c.surfaceY, 1e-3f);
    }
    // The damaged triangle is reported once, however many rays were cast.
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "roof", "bad indices"), 1);

    // Height data edited in place counts after Refresh().
    terrain->heights[4] = 0.5f;
    terrain->Refresh();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({105, 10, 5}, Vector3::down(), hit, 20));
    // Half of the terrain's height of 4.
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
}

TEST_F(RaycastTest, BadTerrainDataWarnsAndKeepsWhatItCan) {
    LogCapture log(dv::LogLevel::Warning);
    auto* flat = Make("short", {0, 0, 0})->AddComponent<dv::TerrainCollider>();
    flat->resolution = 3;
    flat->size = {10, 4, 10};
    flat->heights = {1, 1, 1}; // six samples missing: they read as 0
    auto* broken = Make("broken", {50, 0, 0})->AddComponent<dv::TerrainCollider>();
    // A single sample a side spans no cell, so there is no surface to build.
    broken->resolution = 1;
    RaycastHit hit;
    // The three samples given fill the row at z = 0, where 1 times the height of 4 gives 4. The
    // ray starts a hair inside the edge, where the slope has dropped less than the tolerance.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0.001f}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 4, 0.01f);
    // Near the far edge the surface lies between two rows of missing samples.
    ASSERT_TRUE(Physics::Raycast({5, 10, 9.9f}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({55, 10, 5}, Vector3::down(), 20.0f));
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "short", "missing ones are 0"), 1);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "broken", "resolution"), 1);
}

TEST_F(RaycastTest, SphereCastFindsWhatTheThinRayMisses) {
    // The post covers x from 0.55 to 1.05: the ray at x = 0 passes it, while a sphere of radius
    // 0.6 catches its edge by 0.05.
    Box("post", {0.8f, 0, 10}, Vector3::one() * 0.5f);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 50.0f));
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.6f, Vector3::forward(), hit, 50));
    EXPECT_EQ(hit.gameObject->Name(), "post");
    // The distance is how far the sphere's centre travels. It touches the edge at x = 0.55, z =
    // 9.75 while still about 0.24 short of it, so near 9.51.
    EXPECT_GT(hit.distance, 9.0f);
    EXPECT_LT(hit.distance, 10.0f);
    EXPECT_FALSE(
        Physics::SphereCast(Vector3::zero(), 0.6f, Vector3::forward(), hit, 50, Layers::GetMask({"Water"})));
}

TEST_F(RaycastTest, OverlapSphereListsTouchedCollidersOnTheMask) {
    Box("a", {1, 0, 0}, Vector3::one());
    Box("b", {-1, 0, 0}, Vector3::one(), kNpc);
    Box("far", {5, 0, 0}, Vector3::one());
    Sphere("zone", {0, 1.2f, 0}, 0.5f)->isTrigger = true;
    auto names = [](const std::vector<dv::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->GetGameObject().Name());
        return out;
    };
    // The boxes begin 0.5 from the middle and are touched by a radius of 0.6. The zone's lowest
    // point is at y = 0.7, just out of reach, and the far box starts at 4.5.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 0.6f)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3::zero(), 0.6f, Layers::GetMask({"NPC"}))),
              (std::vector<std::string>{"b"}));
    // Reaches up to y = 0.8 and so into the zone, but stays 0.2 clear of the boxes on either side.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 0}, 0.3f)), (std::vector<std::string>{"zone"}));
    EXPECT_TRUE(
        Physics::OverlapSphere({0, 0.5f, 0}, 0.3f, Physics::AllLayers, QueryTriggerInteraction::Ignore)
            .empty());
}

} // namespace
