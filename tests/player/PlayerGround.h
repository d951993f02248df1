// The player's test ground as the game loads it (assets/Scenes/PlayerTest): an engine stepping at
// a fixed 1/60 s, the rig and its managers, and an automation script to play the player's part.
#pragma once

#include "core/GameLayers.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "player/MoveControl.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"

#include <gtest/gtest.h>

#include <string>

class PlayerGround : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60;

    void SetUp() override {
        Duskvane::GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Time::SetTimeScale(1);
        dv::Screen::SetResolution(1280, 720); // the touch controls' places in the scripts
        ASSERT_TRUE(dv::SceneManager::LoadScene("PlayerTest"));
        move = Duskvane::MoveControl::Instance();
        ASSERT_NE(move, nullptr);
        body = move->movedCharacterController.Get();
        ASSERT_NE(body, nullptr);
        Frames(30); // starts, then settles on the ground
    }
    void TearDown() override {
        dv::Cursor::Reset();
        dv::Screen::Reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Step(frameTime);
    }
    /// Plays `text` from the next frame on (its frame numbers count from there).
    void Play(const std::string& text) {
        std::string error;
        auto script = dv::AutomationScript::Parse(text, error, "player.script");
        ASSERT_TRUE(script) << error;
        for (auto& command : script->commands)
            command.frame += dv::Time::FrameCount();
        dv::AutomationRunner::Of(engine).Load(*script, "player.script");
    }

    dv::Vector3 Position() const { return body->GetTransform().Position(); }
    Duskvane::Player::StaminaParameter& Stamina() const {
        return *Duskvane::PlayerStats::Instance()->StaminaParameter();
    }

    dv::Engine engine;
    Duskvane::MoveControl* move = nullptr;
    dv::CharacterController* body = nullptr;
};
