// A shipped location opened as a test plays it: no save, the game running, the story's phase as
// the test says. Code below the story hears of the phase through the same question and notice
// the story answers, but no phase behaviour runs. Saves and preferences go to the test's folder.
#pragma once

#include "characters/NPCController.h"
#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "core/StoryPhase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Terrain.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

#include <optional>
#include <vector>

namespace DuskvaneTest {

class Location {
public:
    explicit Location(const char* scene)
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Time::SetTimeScale(1);
        Duskvane::GameLayers::Install();
        dv::Physics::ResetSettings();
        dv::Random::Global().InitState(3);
        loaded = dv::SceneManager::LoadScene(scene);
        Frames(1);
        Duskvane::GameManager::SetFreezeGame(false); // it waits in its list of saves
        asked = Duskvane::StoryProgress::OnCurrentPhaseAsked().Add(
            [this](std::optional<Duskvane::StoryPhase>& answer) {
                if (phase) answer = phase;
            });
    }
    ~Location() {
        Duskvane::StoryProgress::OnCurrentPhaseAsked().Remove(asked);
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }

    void SetPhase(int value) {
        phase = Duskvane::StoryPhase(value);
        Duskvane::StoryProgress::OnPhaseChanged().Invoke();
    }
    void Frames(int count, float step = 1.0f / 30) {
        for (int i = 0; i < count; ++i)
            engine.Step(step);
    }
    dv::Vector3 OnGround(float x, float z) const {
        const dv::Terrain* ground = dv::Terrain::ActiveTerrain();
        return {x, ground ? ground->SampleHeight({x, 0, z}) : 0, z};
    }
    dv::Transform& Player() const { return *Duskvane::GameManager::Instance()->GetTransform().Parent(); }
    void PutPlayer(const dv::Vector3& at) { Player().SetPosition(at + dv::Vector3(0, 1.1f, 0)); }

    std::vector<Duskvane::NPCController*> Characters() {
        return engine.ActiveScene().FindObjectsOfType<Duskvane::NPCController>();
    }

    bool loaded = false;

private:
    TempDir dir;
    ScopedEnv config, data;
    dv::Engine engine;
    std::optional<Duskvane::StoryPhase> phase;
    dv::EventToken asked;
};

} // namespace DuskvaneTest
