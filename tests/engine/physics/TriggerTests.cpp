// Trigger volumes: enter and exit on both objects, matching the geometry step by step, and the
// awkward cases the story relies on: teleporting out, switching off or destroying inside.
#include "PhysicsScene.h"

#include "engine/physics/CharacterController.h"

#include <algorithm>

namespace {

using dv::GameObject;
using dv::Physics;
using dv::Vector3;
using V = std::vector<std::string>;

// Moves objects into and out of a 4-unit trigger box at the origin and compares the messages both
// sides receive. The zone and the movers write to one shared log, so the order between objects can
// be checked too; the exact lists expect the zone's line before the other object's. Messages come
// out of simulation steps, so a change has to be followed by Frames before the log is read. Take
// empties the log, which leaves each check only with what happened since the last one.
class TriggerTest : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        zone = Box("zone", Vector3::zero(), {4, 4, 4});
        zone->isTrigger = true;
        zone->GetGameObject().AddComponent<ContactLog>()->log = &log;
    }
    /// A kinematic ball moved by script, as the player's body or a thrown object is.
    GameObject* Mover(const std::string& name, const Vector3& at) {
        auto* ball = Sphere(name, at, 0.5f);
        // Being kinematic, the ball stays where the script puts it instead of falling out of the
        // zone.
        ball->GetGameObject().AddComponent<dv::Rigidbody>()->isKinematic = true;
        ball->GetGameObject().AddComponent<ContactLog>()->log = &log;
        return &ball->GetGameObject();
    }
    // Hands over the lines gathered so far and leaves an empty log in their place.
    V Take() { return std::exchange(log, {}); }

    dv::BoxCollider* zone = nullptr;
    V log;
};

TEST_F(TriggerTest, BothObjectsHearEnterAndExitExactlyWhileTheShapesOverlap) {
    GameObject* ball = Mover("ball", {-5, 0, 0});
    bool inside = false;
    int enters = 0, exits = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Steps of 0.27 run from -5 to 5.53 without ever landing on the limit of 2.5: the ball is
        // first inside at -2.3 (frame 10) and first outside again at 2.56 (frame 28).
        ball->GetTransform().SetPosition({-5 + 0.27f * float(frame), 0, 0});
        Frames(1);
        for (const std::string& line : Take()) {
            if (line == "zone.Enter:ball") inside = true, ++enters;
            if (line == "zone.Exit:ball") inside = false, ++exits;
        }
        // The ball (radius 0.5) overlaps the 4-unit box while its centre is within 2.5 of the middle.
        const float x = ball->GetTransform().Position().x;
        // Checked after every frame, so a message that comes a step early or late fails at once.
        ASSERT_EQ(inside, std::fabs(x) < 2.5f) << "at x = " << x;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(TriggerTest, EnterAndExitReachTheComponentsOfBothObjects) {
    GameObject* ball = Mover("ball", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Enter:ball", "ball.Enter:zone"}));
    Frames(3);
    EXPECT_TRUE(Take().empty());                   // staying inside is silent
    ball->GetTransform().SetPosition({100, 0, 0}); // teleported out
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Exit:ball", "ball.Exit:zone"}));
    ball->GetTransform().SetPosition({1, 1, 1}); // and back in
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Enter:ball", "ball.Enter:zone"}));
}

TEST_F(TriggerTest, SwitchingOffInsideSendsTheExitAndSwitchingOnEntersAgain) {
    GameObject* ball = Mover("ball", {0, 0, 0});
    Frames(1);
    // Drops the messages of entering, so that the next check sees only the exit.
    Take();
    ball->SetActive(false);
    Frames(1);
    // The ball hears its own exit even though it is switched off by then.
    EXPECT_EQ(Take(), (V{"zone.Exit:ball", "ball.Exit:zone"}));
    Frames(2);
    EXPECT_TRUE(Take().empty());
    ball->SetActive(true);
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Enter:ball", "ball.Enter:zone"}));
    // Only the collider goes off this time, while the object stays active. The pair must end in
    // the same way.
    ball->GetComponent<dv::SphereCollider>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Exit:ball", "ball.Exit:zone"}));
}

TEST_F(TriggerTest, DestroyingAnObjectInsideForgetsThePair) {
    GameObject* ball = Mover("ball", {0, 0, 0});
    Frames(1);
    Take();
    GameObject::Destroy(ball);
    Frames(3);
    // Unlike switching off, destroying sends no exit, not even to the zone that is still there.
    EXPECT_TRUE(Take().empty());
    // A new object in the same place must count as a new pair and not as the old one still inside.
    Mover("next", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Enter:next", "next.Enter:zone"}));
}

/// Switches off or destroys another object the moment its own object hears an enter.
class Spoiler : public dv::Component {
public:
    dv::Handle<GameObject> victim;
    bool destroy = true;
    void OnTriggerEnter(dv::Collider&) override {
        // The victim may already be gone when a later enter arrives, so the handle is asked each
        // time.
        if (GameObject* v = victim.Get()) {
            if (destroy)
                GameObject::DestroyImmediate(v);
            else
                v->SetActive(false);
        }
    }
};

TEST_F(TriggerTest, AnObjectRemovedBeforeItsEnterIsDeliveredNeverHearsOfThePair) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        GameObject* first = Mover("first", {0, 0, 0});
        // Both balls enter in the same step, so the second one's message is still waiting when the
        // first one's is delivered.
        GameObject* second = Mover("second", {0.5f, 0, 0});
        // Sits on the zone and acts on its first enter, which is the first ball's.
        auto* spoiler = zone->GetGameObject().AddComponent<Spoiler>();
        spoiler->victim = second;
        spoiler->destroy = destroy;
        Frames(1);
        EXPECT_EQ(Take(), (V{"zone.Enter:first", "first.Enter:zone"}));
        Frames(2);
        EXPECT_TRUE(Take().empty()); // no exit for an enter that was never sent
        // The spoiler goes before the balls, so the next round begins with a zone that has only
        // its log.
        GameObject::DestroyImmediate(spoiler);
        GameObject::DestroyImmediate(first);
        // In the round that destroys, this pointer is already dead and must not be used again.
        if (!destroy) GameObject::DestroyImmediate(second);
        // Lets the step deal with the removed objects, and whatever it logs is thrown away before
        // the next round.
        Frames(1);
        Take();
    }
}

TEST_F(TriggerTest, AZoneMovedAwayFromASleepingBodySendsTheExit) {
    Floor();
    auto* crate = Box("crate", {0, 0.5f, 0}, Vector3::one());
    auto* body = crate->GetGameObject().AddComponent<dv::Rigidbody>();
    crate->GetGameObject().AddComponent<ContactLog>()->log = &log;
    Frames(200); // settles and falls asleep inside the zone
    // The test means nothing with a body that is still awake, so it stops here if the crate has
    // not fallen asleep.
    ASSERT_TRUE(body->IsSleeping());
    Take();
    // Only the zone moves. The sleeping body does nothing itself, so the exit has to be found from
    // the zone's side.
    zone->GetTransform().SetPosition({50, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Exit:crate", "crate.Exit:zone"}));
}

TEST_F(TriggerTest, StaticCollidersDoNotTriggerEachOther) {
    Box("crate", {0.5f, 0, 0}, Vector3::one());
    // Both shapes overlap the zone and each other, and the marker is a trigger as well, but none
    // of the three has a body.
    Sphere("marker", {-0.5f, 0, 0}, 0.5f)->isTrigger = true;
    Frames(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, AColliderParentedUnderABodyIsCarriedIntoTheZoneAsPartOfIt) {
    dv::BoxCollider* crate = Box("crate", {10, 0, 0}, Vector3::one()); // static: the zone never hears it
    GameObject* cart = Mover("cart", {10, 5, 0});
    Frames(2);
    // The crate keeps its place in the world when it gets its new parent, which leaves it 5 units
    // below the cart.
    crate->GetTransform().SetParent(&cart->GetTransform());
    Frames(1);
    Take();
    cart->GetTransform().SetPosition({0, 5, 0}); // the crate hangs 5 below, in the zone; the cart is above it
    Frames(1);
    const V heard = Take();
    // Looks for the one line that matters, not for an exact list. The cart itself stays above the
    // zone, its lowest point at 4.5 against the zone's top at 2.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "zone.Enter:crate"), heard.end());
}

TEST_F(TriggerTest, IgnoredLayersAndIgnoredPairsNeverTrigger) {
    constexpr int kGhost = 12;
    GameObject* ghost = Mover("ghost", {0, 0, 0});
    ghost->SetLayer(kGhost);
    // The zone is on layer 0, so this rule alone keeps the ghost from triggering it.
    Physics::IgnoreLayerCollision(kGhost, 0);
    GameObject* friendBall = Mover("friend", {1.2f, 0, 1.2f}); // inside the zone, clear of the ghost
    // The friend stays on the zone's layer, and only the rule for this one pair keeps it silent.
    Physics::IgnoreCollision(*zone, *friendBall->GetComponent<dv::SphereCollider>());
    Frames(2);
    EXPECT_TRUE(Take().empty());
    // Lifting the layer rule lets the ghost enter without moving. The friend's rule still holds,
    // so its name must not appear.
    Physics::IgnoreLayerCollision(kGhost, 0, false);
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Enter:ghost", "ghost.Enter:zone"}));
}

TEST_F(TriggerTest, NothingIsDeliveredWhileTimeStandsStill) {
    GameObject* ball = Mover("ball", {-10, 0, 0});
    Frames(1);
    dv::Time::SetTimeScale(0);
    // Moved into the zone while the clock stands still. The enter must wait for the first step
    // afterwards, and must not be lost.
    ball->GetTransform().SetPosition(Vector3::zero());
    Frames(5);
    EXPECT_TRUE(Take().empty());
    dv::Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(Take(), (V{"zone.Enter:ball", "ball.Enter:zone"}));
}

TEST_F(TriggerTest, TheCharacterControllerFiresTriggersAsItWalksThrough) {
    GameObject* player = Make("player", {-6, 0.01f, 0}, 10);
    Floor();
    auto* body = player->AddComponent<dv::CharacterController>();
    body->center = {0, 1, 0};
    player->AddComponent<ContactLog>()->log = &log;
    V seen;
    for (int frame = 0; frame < 120; ++frame) {
        // The downward part keeps the player on the floor while it walks along x at 6 units per
        // second.
        body->Move(Vector3(6, -2, 0) * dv::Time::FixedDeltaTime());
        Frames(1);
        for (auto& line : Take())
            seen.push_back(line);
    }
    EXPECT_GT(player->GetTransform().Position().x, 6.0f);
    // The whole walk gives one enter and one exit for each side, with nothing repeated on the way
    // through.
    EXPECT_EQ(seen, (V{"zone.Enter:player", "player.Enter:zone", "zone.Exit:player", "player.Exit:zone"}));
}

} // namespace
