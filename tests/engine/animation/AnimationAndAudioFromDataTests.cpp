// Animators, effects and audio sources written in a scene file: their fields read, and the assets
// they name (controller, sound, mixer group) are loaded when the scene goes live.
#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The folders are made first because ofstream does not create them. Binary mode keeps the sound's
// bytes unchanged on Windows, and the temporary stream closes at the end of the statement, so the
// file is complete before anything loads it.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class FromDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default is the second state, so a test can tell "starts in the default" from "starts
        // in the first".
        Write(assets / "Animation/Gate.xml", R"(<AnimatorController name="Gate"><Layer default="Close">
            <State name="Open" length="2"/><State name="Close" length="2"/></Layer></AnimatorController>)");
        Write(assets / "Audio/MainMixer.xml",
              R"(<AudioMixer><Group name="SFX" parameter="sfxVolume" volume="-20"/></AudioMixer>)");
        // Each piece is given its length because the literals contain zero bytes; a plain
        // conversion from const char* would stop at the first one. The last piece is the sound
        // itself, 8 bytes of silence.
        const std::string wav =
            std::string("RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00", 24) +
            std::string("\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00", 12) +
            std::string("data\x08\x00\x00\x00", 8) + std::string(8, '\0');
        Write(assets / "Sounds/creak.wav", wav);
        dv::AssetDatabase::SetRoot(assets.path);
    }
    // The root is static state, while the temporary folder goes away with the fixture. Clearing it
    // here keeps later tests from looking in a folder that is gone.
    void TearDown() override { dv::AssetDatabase::SetRoot({}); }

    /// Builds the scene from `objects` and makes it live.
    void Load(const std::string& objects) {
        dv::DataDocument document;
        // A failed ASSERT returns from Load only, not from the calling test; the engine then keeps
        // the scene it had. Tests therefore check the report or the component they look up before
        // going on.
        ASSERT_TRUE(document.Parse("<scene>\n" + objects + "\n</scene>", "inline.xml", report));
        auto scene = std::make_unique<dv::Scene>("inline", false);
        dv::ObjectTreeBuilder builder(document, *scene, report, dv::ObjectTreeBuilder::FileKind::Scene);
        // One Step with the full total does the whole build at once. Finish follows it, and only
        // then is the scene handed to the engine, which takes ownership.
        builder.Step(builder.Total());
        builder.Finish();
        engine.ReplaceScene(std::move(scene));
    }
    // Null stands for a missing object as well as a missing component, so callers assert on the
    // result before using it.
    template <class T> T* Find(const char* object) {
        dv::GameObject* go = engine.ActiveScene().Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Members are destroyed in reverse order: the engine goes first, while the asset folder and
    // the report it was loaded with still exist.
    TempDir assets;
    dv::LoadReport report;
    dv::Engine engine;
};

TEST_F(FromDataTest, AnAnimatorLoadsItsControllerAndStartsInTheDefaultState) {
    Load(R"(<object name="gate"><component type="Animator">
              <controller>Animation/Gate</controller><speed>0.5</speed><updateMode>UnscaledTime</updateMode>
            </component></object>)");
    ASSERT_TRUE(report.Ok()) << report.ToString();
    auto* animator = Find<dv::Animator>("gate");
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_EQ(animator->updateMode, dv::AnimatorUpdateMode::UnscaledTime);
    // Checked before any frame has run: going live is enough to load the controller and enter its
    // default state.
    EXPECT_TRUE(animator->IsInState("Close"));
    engine.Step(1);
    // One second at speed 0.5 plays 0.5 s of a 2 s state: 0.5 / 2 = 0.25.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-5f);
    // Shared with every animator of the same asset.
    EXPECT_EQ(animator->Controller(), dv::AnimatorController::Find("Animation/Gate"));
}

// A bad asset name does not cost the object its component. The animator exists without a state,
// and its state info reads as an empty name.
TEST_F(FromDataTest, AMissingControllerIsLoggedAndTheAnimatorStandsStill) {
    LogCapture log;
    Load(R"(<object name="gate"><component type="Animator"><controller>Animation/Nowhere</controller>
            </component></object>)");
    auto* animator = Find<dv::Animator>("gate");
    ASSERT_NE(animator, nullptr);
    engine.Step(0.1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "");
    // Still one message after a frame has run, so the failed load is not reported again on each
    // update.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Animation/Nowhere"), 1);
}

TEST_F(FromDataTest, AnAudioSourcePlaysItsClipIntoTheNamedGroupOfTheMainMixer) {
    Load(R"(<object name="door"><component type="AudioSource">
              <clip>Sounds/creak</clip><output>SFX</output><loop>true</loop><volume>0.5</volume>
            </component>
            <component type="ParticleSystem"><duration>3</duration><loop>true</loop></component></object>)");
    ASSERT_TRUE(report.Ok()) << report.ToString();
    auto* source = Find<dv::AudioSource>("door");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip);
    // The 8 bytes of sound written in SetUp make 4 frames of two bytes each.
    EXPECT_EQ(source->clip->SampleFrames(), 4u);
    EXPECT_TRUE(source->IsPlaying()); // play on awake
    engine.Step(0.1);
    // The source's volume times its group's: -20 dB is 10^(-20/20) = 0.1, so 0.5 * 0.1 = 0.05.
    // This also proves that "SFX" was found in the main mixer; without the group's volume the gain
    // would be 0.5. at(0) throws when no voice plays, which fails the test cleanly.
    EXPECT_NEAR(dv::AudioSystem::Of(engine).Voices().at(0).gain, 0.5f * 0.1f, 1e-6f);
    auto* fx = Find<dv::ParticleSystem>("door");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->loop);
    EXPECT_FLOAT_EQ(fx->duration, 3);
}

} // namespace
