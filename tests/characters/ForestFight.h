// What the fights in the forest share: the location loaded as the game loads it, with the game's
// layers and physics settings, and the pipe put into the player's hands the way he takes it up.
#pragma once

#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "player/MoveControl.h"
#include "player/WeaponController.h"
#include "story/StoryManager.h"

#include <gtest/gtest.h>

namespace DuskvaneTest {

/// Loads the forest, lets it settle for a few frames and sets the story's phase `phase`.
inline void LoadTheForestAt(dv::Engine& engine, Duskvane::StoryManager::StoryPhase phase) {
    auto frames = [&engine](int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(1.0 / 60);
    };
    Duskvane::GameLayers::Install();
    dv::Physics::ResetSettings();
    dv::Time::SetTimeScale(1);
    ASSERT_TRUE(dv::SceneManager::LoadScene("l2_forest"));
    frames(6);
    Duskvane::StoryManager* story = Duskvane::StoryManager::Instance();
    ASSERT_NE(story, nullptr);
    story->SetCurrentPhase(phase);
    frames(6);
}

/// The pipe, worn to `state`, dropped at the player's feet, picked up and held in the first slot.
inline void HoldThePipe(float state) {
    using Duskvane::ItemsManager;
    ItemsManager* items = ItemsManager::Instance();
    const Duskvane::MoveControl* move = Duskvane::MoveControl::Instance();
    const Duskvane::WeaponController* weapons = Duskvane::WeaponController::Instance();
    ASSERT_TRUE(items && move && weapons);
    const auto* pipe = ItemsManager::FindItemTemplate("weapon_pipe");
    ASSERT_NE(pipe, nullptr);
    const dv::Vector3 at = move->movedTransform->Position() + dv::Vector3{0, -0.5f, 0.5f};
    auto* onGround = items->AddToDropedShowOnScene(*pipe, state, at, {}, false);
    ASSERT_NE(onGround, nullptr);
    items->PickItem(*onGround);
    ASSERT_EQ(items->ItemsInInventory.ItemsInBag.size(), 1u);
    items->EquipItem(0, 1);
    ASSERT_NE(weapons->SwitchedItem(), nullptr);
    ASSERT_EQ(weapons->SwitchedItem()->ID, "weapon_pipe");
    ASSERT_NEAR(weapons->State(), state, 1e-4f);
}

} // namespace DuskvaneTest
