// The cached lookups of the component base: found once, kept, and looked up again once gone.
#include "core/MyBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

class Probe : public Duskvane::MyBehaviour {};

TEST(MyBehaviour, AMissingComponentReadsEmptyAndIsLookedUpAgainOnTheNextCall) {
    dv::Engine engine;
    auto* go = engine.ActiveScene().CreateGameObject("npc");
    auto* probe = go->AddComponent<Probe>();
    // This first call finds nothing. The empty result must not be kept as a final answer, or the
    // Animator added on the next line would stay invisible to the probe.
    EXPECT_EQ(probe->cacheAnimator(), nullptr);
    auto* animator = go->AddComponent<dv::Animator>();
    EXPECT_EQ(probe->cacheAnimator(), animator);
}

TEST(MyBehaviour, ADestroyedComponentIsLookedUpAgain) {
    dv::Engine engine;
    auto* go = engine.ActiveScene().CreateGameObject("speaker");
    auto* probe = go->AddComponent<Probe>();
    auto* first = go->AddComponent<dv::AudioSource>();
    ASSERT_EQ(probe->cacheAudioSource(), first);
    // The probe has already cached this pointer, so the next call has to notice that the component
    // is gone and return null instead of the stale address.
    dv::GameObject::DestroyImmediate(first);
    EXPECT_EQ(probe->cacheAudioSource(), nullptr);
    auto* second = go->AddComponent<dv::AudioSource>();
    // The null read in between must not stick either: a replacement added later is picked up.
    EXPECT_EQ(probe->cacheAudioSource(), second);
}

TEST(MyBehaviour, TransformAndObjectAreTheOwnOnes) {
    dv::Engine engine;
    auto* go = engine.ActiveScene().CreateGameObject("self");
    auto* probe = go->AddComponent<Probe>();
    EXPECT_EQ(probe->cacheTransform(), &go->GetTransform());
    EXPECT_EQ(probe->cacheGameObject(), go);
    // The object has neither a renderer nor a RectTransform, so both lookups read null.
    EXPECT_EQ(probe->cacheRenderer(), nullptr);
    EXPECT_EQ(probe->cacheRectTransform(), nullptr);
}

} // namespace
