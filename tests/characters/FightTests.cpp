/*
 * Runs two fights in simulated steps of 1/50 s and judges them mostly by ranges of health, since
 * movement and random rolls decide the exact numbers. Spawn gets characters from the scene's
 * spawner by id, so their health, attacks and AI are not set here. In the first fight the test
 * plays the player, aiming and swinging each frame while the wolf acts by itself; in the second it
 * places both sides and lets time pass.
 */
#include "CharacterScene.h"

#include "characters/ai/DeadState.h"
#include "engine/core/Layers.h"
#include "items/ItemsManager.h"
#include "items/Melee.h"
#include "player/WeaponController.h"

namespace DuskvaneTest {

namespace Types = Duskvane::Behaviour::Inventory::Types;
using Duskvane::NPCController;

/// Whole fights of the shipped characters, by their own AI on a baked navigation mesh.
class FightTest : public CharacterScene {
protected:
    // Null when nothing was spawned or it has no NPCController, so tests check the result before
    // using it.
    NPCController* Spawn(const std::string& id, const dv::Vector3& at) {
        dv::GameObject* go =
            spawner->SpawnSingleCharacter(id, at, {}, nullptr, {}, nullptr, {}, dv::Quaternion::identity(), 0,
                                          nullptr, -1, std::nullopt, 0, -1);
        return go ? go->GetComponent<NPCController>() : nullptr;
    }
};

TEST_F(FightTest, ThePlayerKillsTheWolfWithThePipe) {
    dv::Scene& scene = engine.ActiveScene();
    scene.CreateGameObject("ItemsCollection");
    scene.CreateGameObject("ItemsManager", &player->GetTransform())->AddComponent<Duskvane::ItemsManager>();
    MovePlayer({0, 0.9f, 0});
    dv::GameObject* camera = scene.CreateGameObject("WeaponCamera", &player->GetTransform());
    camera->GetTransform().SetLocalPosition({0, 0.7f, 0});
    dv::GameObject* rig = scene.CreateGameObject("Weapons");
    // Kept off until the camera is set, so that the controller wakes with it in place.
    rig->SetActive(false);
    auto* weapons = rig->AddComponent<Duskvane::WeaponController>();
    weapons->WeaponCamera = &camera->GetTransform();
    rig->SetActive(true);
    auto* pipe = scene.CreateGameObject("weapon_pipe", &Duskvane::ItemsManager::ItemsCollection())
                     ->AddComponent<Types::Melee>();
    pipe->ID = "weapon_pipe";
    pipe->Damage = 12;
    pipe->Interval = 1;
    weapons->SetActiveWeaponMesh(pipe);

    NPCController* wolf = Spawn("WolfInForest", {2, 0, 12});
    ASSERT_NE(wolf, nullptr);
    // The raw pointer cannot tell whether the wolf was removed after its death; the handle can,
    // and is asked before the last checks.
    dv::Handle<NPCController> alive(wolf);
    int frames = 0;
    for (; frames < 50 * 30 && wolf->Health() > 0; ++frames) {
        // Aimed at its body, as the automatic aim does: a level swing from the eye passes over a wolf.
        const dv::Vector3 to = wolf->AutoRotatePoint()->Position() - camera->GetTransform().Position();
        // Closer than 0.1 (0.01 squared) there is no direction worth turning to, and the last
        // rotation stays.
        if (to.SqrMagnitude() > 0.01f) camera->GetTransform().SetRotation(dv::Quaternion::LookRotation(to));
        weapons->ActionAttack();
        engine.Step(frame);
    }
    EXPECT_EQ(wolf->Health(), 0) << "after " << frames << " frames";
    EXPECT_GT(stats->Health(), 50) << "a fair fight for the pipe";
    EXPECT_LT(stats->Health(), 100) << "the wolf bites back";
    Frames(2);
    ASSERT_TRUE(alive);
    EXPECT_EQ(StateOf(*wolf), "DeadState");
    EXPECT_EQ(wolf->colliderForDialogAndHit->GetGameObject().Layer(), dv::Layers::NameToLayer("Corpse"));
    // Experience may have turned into a level, so the sum of both is checked, not the score alone.
    EXPECT_GT(stats->ScoresToNextLevel() + stats->Level(), 1) << "the kill paid experience";
}

TEST_F(FightTest, SixDogsAttackThreeVillagers) {
    MovePlayer({0, 0, -31}); // near enough for their AI to run
    std::vector<NPCController*> villagers, dogs;
    for (int i = 1; i <= 3; ++i)
        villagers.push_back(Spawn("npc_people_agro_" + std::to_string(i), {float(i * 2 - 4), 0, 0}));
    const dv::Vector3 dogPlaces[] = {{-8, 0, 12}, {-4, 0, 14}, {0, 0, 15},
                                     {4, 0, 14},  {8, 0, 12},  {0, 0, 18}};
    for (const dv::Vector3& at : dogPlaces)
        dogs.push_back(Spawn("npc_monster_dog_agro", at));
    for (NPCController* npc : villagers)
        ASSERT_NE(npc, nullptr);
    for (NPCController* npc : dogs)
        ASSERT_NE(npc, nullptr);

    Frames(50 * 20);
    // The sums below take 80 as a villager's full health and 25 as a dog's. Villagers left with
    // 60, 70 and 80 have lost 20 + 10 + 0 = 30, which is not yet enough.
    int villagerHealthLost = 0, dogsHurt = 0;
    for (NPCController* v : villagers)
        villagerHealthLost += 80 - v->Health();
    for (NPCController* d : dogs)
        dogsHurt += d->Health() < 25;
    EXPECT_GT(villagerHealthLost, 30) << "the dogs went for the villagers";
    EXPECT_GT(dogsHurt, 0) << "and the villagers fought back";
}

} // namespace DuskvaneTest
