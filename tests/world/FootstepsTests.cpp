/*
 * Builds a small physics scene with differently tagged ground and checks which step sounds are
 * chosen and how often steps start. The surface table turns a position into a clip by the tag of
 * the ground there, falling back to a default tag. The player's step component keeps the pace and
 * can hold an override, set by a trigger area or by a direct call, until it is cleared. Both
 * objects are set up while inactive, so they wake with their fields filled.
 */
#include "world/SoundStepsManager.h"
#include "world/StepTypeTrigger.h"
#include "world/StepsSfxBySurfacesManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <string>

using Duskvane::SoundStepsManager;
using Duskvane::StepTypeTrigger;
using Duskvane::Level::StepsSfxBySurfacesManager;

namespace {

// Four numbered sounds for a surface, such as "Audio/Sfx/Steps/wood_1" to "wood_4".
std::vector<dv::SoundRef> Sounds(const std::string& surface) {
    std::vector<dv::SoundRef> refs;
    for (int k = 1; k <= 4; ++k)
        refs.emplace_back("Audio/Sfx/Steps/" + surface + "_" + std::to_string(k));
    return refs;
}

// Tells the surface by the clip's name, so whichever of the four was picked is accepted; a null
// clip belongs to no surface.
bool IsOf(const std::shared_ptr<const dv::AudioClip>& clip, const std::string& surface) {
    return clip && clip->Name().find("/Steps/" + surface + "_") != std::string::npos;
}

// Grass by default, wood and stone where the ground says so, and water that has no sounds of its own.
class Footsteps : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        // A fixed seed makes random picks the same on every run.
        dv::Random::Global().InitState(3);
        Floor()->GetGameObject().SetTag("Grass");
        Box("bridge", {10, 0.25f, 0}, {4, 0.5f, 4})->GetGameObject().SetTag("Wood");
        Box("rock", {-10, 0.25f, 0}, {4, 0.5f, 4})->GetGameObject().SetTag("Stone");
        Box("ford", {0, 0.1f, 10}, {4, 0.2f, 4})->GetGameObject().SetTag("Water");
        dv::GameObject* object = Make("Surfaces", {0, 0, 0});
        object->SetActive(false);
        surfaces = object->AddComponent<StepsSfxBySurfacesManager>();
        surfaces->sfxBySurfacesSource = {
            {"Grass", Sounds("grass")}, {"Wood", Sounds("wood")}, {"Stone", Sounds("stone")}, {"Water", {}}};
        surfaces->defaultSurfaceTag = "Grass";
        object->SetActive(true);

        player = Make("Player", {0, 1, 0});
        player->SetTag("Player");
        player->SetActive(false);
        player->AddComponent<dv::AudioSource>()->playOnAwake = false;
        steps = player->AddComponent<SoundStepsManager>();
        player->SetActive(true);
        Frames(1);
    }

    StepsSfxBySurfacesManager* surfaces = nullptr;
    dv::GameObject* player = nullptr;
    SoundStepsManager* steps = nullptr;
};

TEST_F(Footsteps, TheGroundTagChoosesTheSoundAndUntaggedOrSilentGroundFallsBackToTheDefault) {
    struct Case {
        dv::Vector3 at;
        const char* surface;
    };
    // The ford at z 10 is tagged Water, whose list is empty, so it gives grass. The point 5 m up
    // gives grass whether or not the floor below is reached, since the floor's tag is also the
    // default.
    for (const Case& c :
         {Case{{0, 1, 0}, "grass"}, Case{{10, 1.2f, 0}, "wood"}, Case{{-10, 1.2f, 0}, "stone"},
          Case{{0, 1, 10}, "grass"}, Case{{0, 5, 0}, "grass"}}) {
        EXPECT_TRUE(IsOf(surfaces->GetClipForCurrentSurface(c.at), c.surface))
            << "at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

TEST_F(Footsteps, ASingleSurfaceTableNeverProbesTheGround) {
    surfaces->sfxBySurfacesSource = {{"Stone", Sounds("stone")}};
    surfaces->defaultSurfaceTag = "Stone";
    // Awake already ran in SetUp with four surfaces, so it is called again for the component to
    // take in the one-entry table.
    surfaces->Awake();
    EXPECT_TRUE(IsOf(surfaces->GetClipForCurrentSurface({10, 1.2f, 0}), "stone")) << "on the wooden bridge";
}

TEST_F(Footsteps, WalkingAndRunningKeepTheirOwnPace) {
    struct Case {
        SoundStepsManager::IntervalBetweenStepsType type;
        float interval;
    };
    for (const Case& c : {Case{SoundStepsManager::IntervalBetweenStepsType::Normal, 0.75f},
                          Case{SoundStepsManager::IntervalBetweenStepsType::Run, 0.3f}}) {
        steps->SetIntervalBetweenSteps(c.type);
        Frames(60); // any earlier timer ends
        // The movement asks on every frame; count the frames in which a step started.
        int started = 0;
        const float dt = dv::Time::FixedDeltaTime();
        const int frames = int(3.0f / dt);
        for (int i = 0; i < frames; ++i) {
            // Read before CheckStep(), because a step that starts there sets the timer running and
            // would hide itself.
            const bool ready = !steps->StepTimerRuns();
            steps->CheckStep();
            if (ready) ++started;
            Frames(1);
        }
        // Three seconds hold 4 steps at 0.75 s and 10 at 0.3 s. The tolerance of one covers the
        // first step, which starts at once, and timers that end between frames.
        const int expected = int(3.0f / c.interval);
        EXPECT_NEAR(started, expected, 1) << "interval " << c.interval;
    }
}

// The area is a 3 m cube around the player's starting place, so the overlap begins without any
// movement.
TEST_F(Footsteps, AStepAreaOverridesTheGroundUntilThePlayerLeavesIt) {
    auto* area = Box("planks", {0, 1, 0}, {3, 3, 3});
    area->isTrigger = true;
    area->GetGameObject().AddComponent<StepTypeTrigger>()->tagToOverride = "Stone";
    auto* body = player->AddComponent<dv::SphereCollider>();
    body->radius = 0.3f;
    player->AddComponent<dv::Rigidbody>()->isKinematic = true; // moved by hand, as the player's body is
    // The physics needs frames to report the contact; the same holds after the move below.
    Frames(2);
    ASSERT_TRUE(steps->overriddenStepSfx.has_value());
    EXPECT_TRUE(IsOf(steps->overriddenStepSfx->front(), "stone"));

    player->GetTransform().SetPosition({20, 1, 20});
    Frames(2);
    EXPECT_FALSE(steps->overriddenStepSfx.has_value()) << "back to the ground's own sounds";
}

// Water is in the table with an empty list and Metal is not in it at all; both must end the same
// way.
TEST_F(Footsteps, OverridingWithATagThatHasNoSoundsIsAnErrorAndClearsTheOverride) {
    steps->OverrideStepSfx("Stone");
    ASSERT_TRUE(steps->overriddenStepSfx.has_value());
    DuskvaneTest::LogCapture log;
    for (const char* tag : {"Water", "Metal"}) {
        // Sets a valid override again for each tag, so that an empty one afterwards can only come
        // from the failed call.
        steps->OverrideStepSfx("Stone");
        steps->OverrideStepSfx(tag);
        EXPECT_FALSE(steps->overriddenStepSfx.has_value()) << tag;
        EXPECT_TRUE(log.Contains(dv::LogLevel::Error, std::string("There is no sfx for ") + tag + " tag"));
    }
    steps->OverrideStepSfx("Stone");
    steps->OverrideStepSfx("");
    EXPECT_FALSE(steps->overriddenStepSfx.has_value());
}

} // namespace
