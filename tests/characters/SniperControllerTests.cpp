/*
 * Checks how a sniper picks its moment and what its projectile does. The fixture builds a sniper
 * with fixed damage and no scatter, so the target's health tells exactly how many throws have
 * landed. The tests put a target in the scene, add a sniper, step frames of 0.02 s, and then look
 * at the projectiles and at the health. They clear both between cases, because projectiles are
 * counted over the whole scene.
 */
#include "CharacterScene.h"

#include "characters/SniperBullet.h"
#include "characters/SniperController.h"
#include "engine/render/MeshRenderer.h"

namespace DuskvaneTest {

using Duskvane::SniperController;

/// A sniper at the origin facing +z, with a visible body and no throwing animation (it lets go at
/// once), and a person it hates.
class SniperTest : public CharacterScene {
protected:
    SniperController* Sniper(float rotationSpeed = 4) {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* go = scene.CreateGameObject("Sniper");
        // Inactive until every field below is set, so that the sniper never runs half configured.
        go->SetActive(false);
        // The fixture's pointer follows the newest sniper, so a test must read it before
        // destroying that one.
        body = scene.CreateGameObject("Body", &go->GetTransform())->AddComponent<dv::MeshRenderer>();
        auto* sniper = go->AddComponent<SniperController>();
        sniper->bullet = dv::TemplateRef("NPC/Parts/SniperBullet");
        sniper->enemiesNames = {"npc_people_target"};
        sniper->distanceToAttack = 30;
        sniper->rotationSpeed = rotationSpeed;
        sniper->attackAngle = 20;
        sniper->attackInterval = 2;
        sniper->scatterAngle = 0;
        // Equal bounds leave no chance in the damage: one hit takes 100 to 93, two take it to 86.
        sniper->damageFrom = sniper->damageTo = 7;
        sniper->invisiblePhases = {3};
        sniper->nonAgresivePhases = {4};
        go->SetActive(true);
        return sniper;
    }
    int Projectiles() { return int(engine.ActiveScene().FindObjectsOfType<Duskvane::SniperBullet>().size()); }
    void Phase(int phase) { story->SetCurrentPhase(Duskvane::StoryManager::StoryPhase(phase)); }

    dv::MeshRenderer* body = nullptr;
};

TEST_F(SniperTest, StoryPhasesHideItOrCalmItAndOtherwiseItThrows) {
    struct Case {
        const char* name;
        int phase;
        bool visible;
        bool throws;
    } cases[] = {{"invisible phase", 3, false, false},
                 {"peaceful phase", 4, true, false},
                 {"any other", 6, true, true}};
    MovePlayer({100, 0, 100});
    // About 11.3 units away, well inside the attack distance of 30, so the phase alone decides the
    // outcome.
    auto* target = Person("npc_people_target", {8, 0, 8}); // 45 degrees off its facing
    target->Aggresion = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Phase(c.phase);
        SniperController* sniper = Sniper();
        Frames(100);
        EXPECT_EQ(body->Enabled(), c.visible);
        const bool turned = std::abs(dv::Mathf::DeltaAngle(sniper->GetTransform().EulerAngles().y, 45)) < 5;
        EXPECT_EQ(turned, c.throws);
        // A throw shows either as a projectile still in flight or, once it has landed, as lost
        // health; checking one alone could miss it.
        EXPECT_EQ(Projectiles() > 0 || target->Health() < 100, c.throws);
        dv::GameObject::DestroyImmediate(&sniper->GetGameObject());
        for (auto* p : engine.ActiveScene().FindObjectsOfType<Duskvane::SniperBullet>())
            dv::GameObject::DestroyImmediate(&p->GetGameObject());
        // The same target serves every case, so an earlier hit must not count as a throw in the
        // next.
        target->health = 100;
    }
}

TEST_F(SniperTest, ItThrowsOnlyAtATargetWithinHalfItsConeAndAfterThePause) {
    struct Case {
        dv::Vector3 at;
        bool throws;
    } cases[] = {{{1.5f, 0, 10}, true}, {{3, 0, 10}, false}, {{-1.5f, 0, 10}, true}};
    MovePlayer({100, 0, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        auto* target = Person("npc_people_target", c.at);
        target->Aggresion = false;
        SniperController* sniper = Sniper(0); // never turns, so the cone alone decides
        Frames(30);
        EXPECT_EQ(Projectiles() > 0 || target->Health() < 100, c.throws);
        dv::GameObject::DestroyImmediate(&sniper->GetGameObject());
        dv::GameObject::DestroyImmediate(&target->GetGameObject());
        for (auto* p : engine.ActiveScene().FindObjectsOfType<Duskvane::SniperBullet>())
            dv::GameObject::DestroyImmediate(&p->GetGameObject());
    }
    auto* target = Person("npc_people_target", {0, 0, 3});
    target->Aggresion = false;
    Sniper(0);
    Frames(45); // 0.9 s: one throw, landed
    EXPECT_EQ(target->Health(), 93);
    Frames(50); // 1.9 s: still in the pause
    EXPECT_EQ(target->Health(), 93);
    // 135 frames in all, or 2.7 s: time for the second throw to land, but not for a third at 4 s.
    Frames(40);
    EXPECT_EQ(target->Health(), 86) << "the second throw after 2 s";
}

TEST_F(SniperTest, AProjectileFliesToWhereTheTargetStoodAndMissesOneThatMoved) {
    struct Case {
        const char* name;
        bool moves;
        int health;
    } cases[] = {{"stands", false, 93}, {"steps aside", true, 100}};
    MovePlayer({100, 0, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* target = Person("npc_people_target", {0, 0, 12});
        target->Aggresion = false;
        SniperController* sniper = Sniper(0);
        // Waits for the throw itself, so that the target can move while the projectile is in the
        // air. The assertion also guarantees an element for the [0] below.
        ASSERT_TRUE(FramesUntil([&] { return Projectiles() > 0; }, 20));
        const dv::Vector3 aimed =
            engine.ActiveScene().FindObjectsOfType<Duskvane::SniperBullet>()[0]->BulletTarget;
        EXPECT_NEAR(aimed.z, 12, 0.01f);
        EXPECT_NEAR(aimed.y, 1, 0.01f) << "at the body, not the feet";
        // The projectile keeps its aim at x = 0. The new place is about 18 degrees off the
        // sniper's facing, outside the 10 it may throw at, so no second throw can spoil the
        // expected 100.
        if (c.moves) target->GetTransform().SetPosition({4, 0, 12});
        target->SetEnabled(false); // stands where it is put
        Frames(100);
        EXPECT_EQ(target->Health(), c.health);
        // The sniper goes before the long wait, or it could throw again and the count would not
        // fall to 0.
        dv::GameObject::DestroyImmediate(&sniper->GetGameObject());
        dv::GameObject::DestroyImmediate(&target->GetGameObject());
        Frames(150); // the missed one is gone after its live time
        EXPECT_EQ(Projectiles(), 0);
    }
}

} // namespace DuskvaneTest
