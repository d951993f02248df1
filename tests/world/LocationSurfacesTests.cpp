// Footsteps in the shipped locations: the player standing on each kind of place hears the surface
// the place is made of, from the tag of what he stands on or from the step area around him.
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"
#include "world/SoundStepsManager.h"
#include "world/StepsSfxBySurfacesManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Place {
    const char* scene;
    float x, z;
    // Looked for between "/Steps/" and "_", so "dirt" accepts a clip whose name holds
    // "/Steps/dirt_", whatever follows.
    const char* surface; ///< the clips' name in Audio/Sfx/Steps
    const char* what;
};

// Each place gets its own engine and a fresh load of its scene. The player is put over the spot
// and given a second to settle, then the clip for his step is looked up from the managers and
// matched by name, without waiting for a footstep to be played.
TEST(LocationSurfaces, EachKindOfPlaceSoundsAsWhatItIsMadeOf) {
    const Place places[] = {
        {"l1_vilage", 90, 280, "dirt", "the camp's tilled field"},
        {"l1_vilage", 110, 240, "grass", "the camp's square"},
        {"l2_forest", 134, 270, "dirt", "the path to the village"},
        {"l2_forest", 100, 200, "grass", "the forest floor off the path"},
        {"l3_swamp", 171, 247, "wood", "the hamlet's landing stage"},
        {"l3_swamp", 64, 224, "water", "the shallows"},
        {"l3_swamp", 150, 250, "dirt", "the hamlet's muddy ground"},
        {"l4_sawmill", 120, 140, "stone", "the gravelled road"},
        {"l4_sawmill", 180, 180, "dirt", "the yard's edge"},
        {"l5_cave", 1, 6, "stone", "the cave floor"},
        {"l5_cave", -14, 12, "wood", "the jail cell's plank floor"},
        {"l5_cave", -2.4f, 31, "water", "the pool in the north tunnel"},
    };
    Duskvane::GameLayers::Install();
    dv::Physics::ResetSettings();
    for (const Place& place : places) {
        SCOPED_TRACE(std::string(place.scene) + ": " + place.what);
        // The time scale is static state that outlives an engine, so it is set back to normal
        // before the next one is built.
        dv::Time::SetTimeScale(1);
        dv::Engine engine;
        ASSERT_TRUE(dv::SceneManager::LoadScene(place.scene));
        engine.Step(1.0 / 60);
        Duskvane::GameManager::SetFreezeGame(
            false); // a location opened without a save waits in its list of saves
        dv::GameObject* player = dv::GameObject::Find("PlayerRig");
        ASSERT_NE(player, nullptr);
        const dv::Terrain* ground = dv::Terrain::ActiveTerrain();
        ASSERT_NE(ground, nullptr);
        const dv::Vector3 above{place.x, 0, place.z};
        // The terrain's height does not tell of floors or planks lying above it, so the player
        // starts two units over the ground instead of exactly on it.
        player->GetTransform().SetPosition({place.x, ground->SampleHeight(above) + 2.0f, place.z});
        // Sixty frames of 1/60 s give one second for the fall, and for a step area to take effect,
        // before the managers are asked.
        for (int i = 0; i < 60; ++i)
            engine.Step(1.0 / 60);

        auto* steps = Duskvane::SoundStepsManager::Instance();
        auto* surfaces = Duskvane::Level::StepsSfxBySurfacesManager::Instance();
        ASSERT_TRUE(steps && surfaces);
        std::shared_ptr<const dv::AudioClip> clip;
        // The override comes first; the lookup by position is used only when there is no override
        // or its list is empty. The first clip stands for the whole list, since only the surface
        // in its name is compared.
        if (steps->overriddenStepSfx && !steps->overriddenStepSfx->empty())
            clip = steps->overriddenStepSfx->front();
        else
            clip = surfaces->GetClipForCurrentSurface(player->GetTransform().Position());
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(clip->Name().find("/Steps/" + std::string(place.surface) + "_"), std::string::npos)
            << clip->Name() << " at " << player->GetTransform().Position().x << " "
            << player->GetTransform().Position().y << " " << player->GetTransform().Position().z;
    }
}

} // namespace
