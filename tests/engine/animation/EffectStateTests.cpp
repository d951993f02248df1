// Particle effects and blend shapes as state: an effect stops by itself after its duration unless it
// loops, and shape weights stay within 0..100.
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkinnedBlendShapes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = engine.ActiveScene().CreateGameObject("effect");
        // Kept inactive while it is set up. The effect plays when its object is activated, so each
        // test can change the fields first and then choose the moment.
        go->SetActive(false);
        fx = go->AddComponent<dv::ParticleSystem>();
        fx->duration = 0.5f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(0.1);
    }
    dv::Engine engine;
    dv::GameObject* go = nullptr;
    dv::ParticleSystem* fx = nullptr;
};

TEST_F(EffectTest, AOneShotEffectPlaysWhenActivatedAndHasStoppedAfterItsDuration) {
    go->SetActive(true);
    EXPECT_TRUE(fx->IsPlaying());
    Frames(4);
    EXPECT_TRUE(fx->IsPlaying());
    // Checked at 0.4 s and 0.6 s, on either side of the 0.5 s duration, so rounding in the frame
    // times cannot tip the result.
    Frames(2);
    EXPECT_TRUE(fx->IsStopped());
    fx->Play(); // and again from the start
    EXPECT_TRUE(fx->IsPlaying());
    // A replay starts from zero instead of going on from where the last one ended.
    EXPECT_FLOAT_EQ(fx->PlaybackTime(), 0.0f);
}

TEST_F(EffectTest, ALoopingEffectPlaysUntilStoppedAndAPauseHoldsIt) {
    fx->loop = true;
    // Has to be set before activation, which is when it is looked at.
    fx->playOnAwake = false;
    go->SetActive(true);
    EXPECT_TRUE(fx->IsStopped());
    fx->Play();
    Frames(12);
    EXPECT_TRUE(fx->IsPlaying());
    // Twelve frames are 1.2 s; two whole passes of 0.5 s are taken off, which leaves 0.2.
    EXPECT_NEAR(fx->PlaybackTime(), 0.2f, 1e-4f);
    fx->Pause();
    Frames(3);
    EXPECT_TRUE(fx->IsPaused());
    // A pause keeps the playback time, unlike a new Play, and counts as neither playing nor
    // stopped.
    EXPECT_NEAR(fx->PlaybackTime(), 0.2f, 1e-4f);
    fx->Stop();
    EXPECT_TRUE(fx->IsStopped());
}

TEST_F(EffectTest, ScaledTimeDrivesItUnlessToldOtherwise) {
    go->SetActive(true);
    dv::Time::SetTimeScale(0);
    // A full second, twice the duration, but at time scale zero none of it reaches the effect.
    Frames(10);
    EXPECT_TRUE(fx->IsPlaying());
    fx->useUnscaledTime = true;
    Frames(6);
    // Six unscaled frames are 0.6 s and pass the duration, although the time scale is still zero.
    EXPECT_TRUE(fx->IsStopped());
    dv::Time::SetTimeScale(1);
}

TEST(SkinnedBlendShapes, WeightsAreClampedToZeroToAHundredAndABadIndexChangesNothing) {
    dv::Engine engine;
    auto* face = engine.ActiveScene().CreateGameObject("face")->AddComponent<dv::SkinnedBlendShapes>();
    face->shapeNames = {"Smile", "EyesClosed"};
    EXPECT_EQ(face->GetBlendShapeIndex("EyesClosed"), 1);
    // An unknown shape name gives -1 rather than an error, so callers have to check before using
    // it as an index.
    EXPECT_EQ(face->GetBlendShapeIndex("Frown"), -1);
    face->SetBlendShapeWeight(1, 100);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(1), 100);
    face->SetBlendShapeWeight(0, 150);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(0), 100);
    face->SetBlendShapeWeight(0, -5);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(0), 0);
    LogCapture log;
    // With two shapes, 2 is the first index past the end. Writing there warns and changes nothing,
    // and reading it back gives 0.
    face->SetBlendShapeWeight(2, 50);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "blend shape 2"), 1);
    EXPECT_FLOAT_EQ(face->GetBlendShapeWeight(2), 0);
}

} // namespace
