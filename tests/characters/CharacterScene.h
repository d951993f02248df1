// A fixture for the characters' tests: a flat 100 x 100 floor with its navigation mesh, the
// player's root with the game manager and the player's stats, the clock, the spawner and the
// safe-zone manager, and people and beasts built in code the way their templates build them.
#pragma once

#include "../engine/platform/TempDir.h"

#include "characters/BeastController.h"
#include "characters/NPCSpawner.h"
#include "characters/PeopleController.h"
#include "characters/SafeZone.h"
#include "characters/SafeZonesManager.h"
#include "characters/SpawnZone.h"
#include "characters/ai/Context.h"
#include "core/GameManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "world/GameTimeManager.h"

#include <gtest/gtest.h>

#include <string>

namespace DuskvaneTest {

// SetUp builds the world in the engine's active scene, Person, Beast and Zone add to it, and
// Frames or FramesUntil let simulated time pass. Characters hang under the spawner, so SetUp has
// to have run before one is made.
class CharacterScene : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 50;

    void SetUp() override {
        // Set before anything can bake, so a mesh is kept in this test's own directory and none is
        // taken from another run.
        dv::NavMesh::SetCacheDirectory(cache.path);
        // A fixed seed starts the random rolls from the same point on every run, so a fight's
        // outcome can be checked.
        dv::Random::Global().InitState(7);
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* floor = scene.CreateGameObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, the floor has its top at exactly 0, the height at
        // which the tests stand their characters.
        floor->AddComponent<dv::BoxCollider>()->size = {100, 1, 100};

        player = scene.CreateGameObject("Player");
        player->SetTag("Player");
        player->GetTransform().SetPosition({0, 0, 30});
        scene.CreateGameObject("GameManager", &player->GetTransform())->AddComponent<Duskvane::GameManager>();
        stats =
            scene.CreateGameObject("Stats", &player->GetTransform())->AddComponent<Duskvane::PlayerStats>();

        clock = scene.CreateGameObject("Clock")->AddComponent<Duskvane::GameTimeManager>();
        clock->SetGameTimeWithoutNotify(*Duskvane::DateTime::FromParts(2024, 5, 1, 12, 0, 0));
        spawner = scene.CreateGameObject("NPCSpawner")->AddComponent<Duskvane::NPCSpawner>();
        safeZones = scene.CreateGameObject("SafeZones")->AddComponent<Duskvane::SafeZonesManager>();
        story = scene.CreateGameObject("Story")->AddComponent<Duskvane::StoryManager>();
    }
    // The directory is a static setting that outlives the fixture, while the temporary one is
    // deleted with it; the reset keeps a later test from using a path that is gone.
    void TearDown() override { dv::NavMesh::SetCacheDirectory({}); }

    template <class T>
    T* Character(const std::string& id, const dv::Vector3& at, const char* animator,
                 std::vector<std::string> attacks) {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* go = scene.CreateGameObject(id, &spawner->GetTransform());
        go->SetActive(false); // its fields are set before it wakes, as a template's are
        go->GetTransform().SetPosition(at);
        auto* agent = go->AddComponent<dv::NavMeshAgent>();
        agent->speed = 4;
        agent->stoppingDistance = 0.2f;
        dv::GameObject* body = scene.CreateGameObject("Body", &go->GetTransform());
        body->GetTransform().SetLocalPosition({0, 1, 0});
        body->SetLayer(9);
        auto* collider = body->AddComponent<dv::CapsuleCollider>();
        auto* anim = go->AddComponent<dv::Animator>();
        anim->SetController(dv::AnimatorController::Get(animator));
        T* npc = go->AddComponent<T>();
        npc->colliderForDialogAndHit = collider;
        npc->npcAnimator = anim;
        npc->health = 100;
        npc->distToAttack = 2;
        // Equal bounds leave one possible damage, 10, so lost health can be counted in blows.
        npc->damageFrom = 10;
        npc->damageTo = 10;
        npc->aggresionChanse = 1;
        npc->Aggresion = true;
        npc->enemies = {"player"};
        npc->attackNames = std::move(attacks);
        npc->beforeAttackAnimationName = "BeforeAttack";
        // Last of all: switching the object on wakes the component, which must find its collider,
        // animator and enemies already set.
        go->SetActive(true);
        return npc;
    }
    Duskvane::PeopleController* Person(const std::string& id, const dv::Vector3& at) {
        return Character<Duskvane::PeopleController>(id, at, "Animation/Figures/Person",
                                                     {"Attack1", "Attack2"});
    }
    Duskvane::BeastController* Beast(const std::string& id, const dv::Vector3& at) {
        auto* beast =
            Character<Duskvane::BeastController>(id, at, "Animation/Figures/Beast", {"Attack", "Attack2"});
        // Set once Character has already switched the beast on, so unlike the other fields this
        // list is not yet in place while it wakes.
        beast->deathAnimationNames = {"Death1"};
        return beast;
    }
    Duskvane::SpawnZone* Zone(int index, const dv::Vector3& at, float diameter) {
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("Zone" + std::to_string(index));
        go->SetActive(false);
        go->GetTransform().SetPosition(at);
        go->GetTransform().SetLocalScale({diameter, 0.1f, diameter});
        auto* zone = go->AddComponent<Duskvane::SpawnZone>();
        zone->UniqueAreaIndex = index;
        go->SetActive(true);
        return zone;
    }

    // dt is simulated time, so 50 frames at the default are one second however long they take to
    // compute.
    void Frames(int count, float dt = frame) {
        for (int i = 0; i < count; ++i)
            engine.Step(dt);
    }
    /// Frames until `done` holds (at most `limit`); true when it did.
    template <class Done> bool FramesUntil(Done done, int limit, float dt = frame) {
        // The condition is tried before each step, so one that holds already costs no step; the
        // call after the loop covers the last one. A limit of 3 means up to three steps and four
        // tries.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.Step(dt);
        }
        return done();
    }
    void MovePlayer(const dv::Vector3& to) { player->GetTransform().SetPosition(to); }
    dv::Transform* PlayerRoot() const { return &player->GetTransform(); }
    static std::string StateOf(const Duskvane::NPCController& npc) {
        return npc.CurrentState() ? npc.CurrentState()->TypeName() : "none";
    }
    static std::string Playing(const Duskvane::NPCController& npc) {
        return npc.npcAnimator->GetCurrentStateInfo(0).name;
    }

    // Members are destroyed in reverse order: declared before the engine, the directory is still
    // there while the engine shuts down.
    TempDir cache;
    dv::Engine engine;
    // These pointers are filled by SetUp and belong to the scene, not the fixture; they hold as
    // long as the engine lives and nothing destroys the objects.
    dv::GameObject* player = nullptr;
    Duskvane::PlayerStats* stats = nullptr;
    Duskvane::GameTimeManager* clock = nullptr;
    Duskvane::NPCSpawner* spawner = nullptr;
    Duskvane::SafeZonesManager* safeZones = nullptr;
    Duskvane::StoryManager* story = nullptr;
};

} // namespace DuskvaneTest
