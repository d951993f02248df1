// Bone poses without a window: clips sampled between their keys, blends between states while the
// animator's blend runs, and figures whose bones follow their animator until it is switched off.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

namespace {

using dv::Quaternion;
using dv::Vector3;

// Sample writes into a pose the caller supplies and touches just the channels that have keys. That
// is why the checks look at what changed as well as at what must stay as it was.
TEST(AnimationClipSampling, KeysAreInterpolatedHeldAtTheEndsAndOtherBonesKeepTheirPose) {
    dv::AnimationClip clip;
    clip.length = 1;
    dv::BoneTrack track;
    track.bone = 1;
    track.rotation.times = {0, 1};
    track.rotation.values = {Quaternion::identity(), Quaternion::Euler(0, 90, 0)};
    track.position.times = {0, 0.5f, 1};
    track.position.values = {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    clip.tracks.push_back(track);
    // The pose below has two entries, so index 7 lies past its end. Sample has to skip such a
    // track rather than write through it.
    clip.tracks.push_back(dv::BoneTrack{7, {}, {}, {}}); // a bone the skeleton does not have

    // At 0.25 the rotation is a quarter of the way to 90 degrees, 22.5, while the height is
    // half-way between its keys at 0 and 0.5, so 1. Times -1 and 3 hold the first and last key.
    // Sample does not wrap: 3 would otherwise land on 0 degrees.
    struct Case {
        float time, degrees, height;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.25f, 22.5f, 1}, {0.5f, 45, 2}, {1, 90, 0}, {3, 90, 0}};
    for (const Case& c : cases) {
        // Made anew for each case, so that a channel Sample leaves alone shows its default and not
        // the result of the case before.
        std::vector<dv::BonePose> pose(2);
        pose[0].position = {5, 5, 5};
        clip.Sample(c.time, pose);
        EXPECT_NEAR(Quaternion::Angle(pose[1].rotation, Quaternion::identity()), c.degrees, 0.01f) << c.time;
        EXPECT_NEAR(pose[1].position.y, c.height, 1e-5f) << c.time;
        EXPECT_EQ(pose[0].position, Vector3(5, 5, 5)) << "an unanimated bone is left alone";
        EXPECT_EQ(pose[1].scale, Vector3::one()) << "a channel without keys is left alone";
    }
}

TEST(AnimationClipSampling, BlendingAndModelMatricesFollowTheParentChain) {
    dv::Skeleton skeleton;
    // The second field is the parent's index, -1 for a root. Arm hangs from bone 0.
    skeleton.bones = {{"Root", -1, {}, {}}, {"Arm", 0, {}, {}}};
    std::vector<dv::BonePose> a(2), b(2), out(2);
    a[0].position = {0, 1, 0};
    b[0].position = {0, 3, 0};
    // The arm has the same local position in both poses, so its place in the model differs only
    // through the root.
    a[1].position = b[1].position = {1, 0, 0};
    b[0].rotation = Quaternion::Euler(0, 90, 0);
    // Half-way between the poses: heights 1 and 3 give 2, and turns of 0 and 90 degrees give 45.
    dv::BlendPoses(a, b, 0.5f, out);
    EXPECT_NEAR(out[0].position.y, 2, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(out[0].rotation, Quaternion::identity()), 45, 0.01f);

    std::vector<dv::Matrix4x4> world(2);
    // Uses pose b, not the blend: the root is 3 up and turned by the full 90 degrees.
    dv::ComputeModelMatrices(skeleton, b, world);
    // The root turned a quarter about y carries the arm from +x round to -z.
    const Vector3 arm = world[1].MultiplyPoint3x4(Vector3::zero());
    EXPECT_NEAR(arm.x, 0, 1e-5f);
    EXPECT_NEAR(arm.y, 3, 1e-5f);
    EXPECT_NEAR(arm.z, -1, 1e-5f);
}

// Three blend times that cannot be mistaken for one another: 0.2 s for the layer, used by Play,
// 0.4 s on the transition from A to B, and whatever the caller hands to CrossFade.
constexpr const char* kBlending = R"(<AnimatorController name="Blend">
  <Parameters> <Trigger name="go"/> </Parameters>
  <Layer name="Base Layer" default="A" blend="0.2">
    <State name="A" length="1" loop="true">
      <Transition to="B" duration="0.4"> <Condition parameter="go"/> </Transition>
    </State>
    <State name="B" length="2" loop="true"/>
    <State name="C" length="1"/>
  </Layer>
</AnimatorController>)";

class AnimatorBlend : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto controller = dv::AnimatorController::Parse(kBlending, "Blend.xml", error);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // `animator` without checking it.
        ASSERT_TRUE(controller) << error;
        animator = engine.ActiveScene().CreateGameObject("a")->AddComponent<dv::Animator>();
        animator->SetController(controller);
    }
    dv::Engine engine;
    // Owned by its game object in the engine's scene; the fixture only points at it.
    dv::Animator* animator = nullptr;
};

// The logical state and the visible pose part ways here: IsInState answers C straight after Play,
// while the weight still stands at 0 and climbs with each step.
TEST_F(AnimatorBlend, PlayBlendsOverTheLayersTimeWhileTheStateChangesAtOnce) {
    engine.Step(0.3);
    animator->Play("C");
    EXPECT_TRUE(animator->IsInState("C"));
    dv::AnimatorBlendInfo info = animator->GetBlendInfo();
    ASSERT_NE(info.previous, nullptr);
    EXPECT_EQ(info.previous->name, "A");
    EXPECT_NEAR(info.weight, 0, 1e-5f);
    engine.Step(0.1);
    info = animator->GetBlendInfo();
    ASSERT_NE(info.previous, nullptr);
    EXPECT_NEAR(info.weight, 0.5f, 1e-4f);
    // A had played 0.3 s before Play and gets 0.1 s more under the blend. With a length of 1 s
    // that is 0.4. The new state's weight is 0.1 / 0.2 = 0.5.
    EXPECT_NEAR(info.previousNormalizedTime, 0.4f, 1e-4f) << "the old state's clip runs on under the blend";
    engine.Step(0.1);
    // 0.2 s have passed, the layer's whole blend time, so the old state is dropped and the weight
    // rests at exactly 1.
    EXPECT_EQ(animator->GetBlendInfo().previous, nullptr);
    EXPECT_EQ(animator->GetBlendInfo().weight, 1);
}

TEST_F(AnimatorBlend, ATransitionBlendsOverItsOwnDurationAndCrossFadeOverTheGivenOne) {
    animator->SetTrigger("go");
    // This step takes the transition and does not count towards its blend. The next 0.2 s give 0.2
    // / 0.4 = 0.5; counting both steps would give 0.75.
    engine.Step(0.1);
    ASSERT_TRUE(animator->IsInState("B"));
    engine.Step(0.2);
    EXPECT_NEAR(animator->GetBlendInfo().weight, 0.5f, 1e-4f);
    // Starts while the blend from A to B is still half done. B, the current state, becomes the
    // previous one, and the weight starts over: 0.25 / 1.0 = 0.25.
    animator->CrossFade("A", 1.0f);
    engine.Step(0.25);
    EXPECT_NEAR(animator->GetBlendInfo().weight, 0.25f, 1e-4f);
    EXPECT_EQ(animator->GetBlendInfo().previous->name, "B");
    animator->CrossFade("A", 0); // no blend at all
    EXPECT_EQ(animator->GetBlendInfo().previous, nullptr);
}

// Compares bones in the scene with poses sampled straight from the model's clips, so the expected
// values follow the model's data and no angles are written down here.
class FigurePose : public ::testing::Test {
protected:
    dv::GameObject* Make(const char* path) {
        dv::GameObject* go = dv::Templates::Instantiate(path);
        // ASSERT macros need a void function, so this only records the failure. Callers must test
        // the result for null before using it.
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // Searches the renderer's own bone list, skipping empty handles, and not the object tree, so
    // the transform returned is one the renderer uses.
    static dv::Transform* Bone(dv::GameObject* go, const char* name) {
        for (auto& h : go->GetComponent<dv::SkinnedMeshRenderer>()->Bones())
            if (h && h->GetGameObject().Name() == name) return h.Get();
        ADD_FAILURE() << "no bone " << name;
        return nullptr;
    }
    /// The pose the model's clip gives the bone at `seconds`.
    static dv::BonePose Expected(dv::GameObject* go, const char* clipName, const char* bone, float seconds) {
        auto model = go->GetComponent<dv::SkinnedMeshRenderer>()->GetModel();
        std::vector<dv::BonePose> pose;
        // The rest pose must come first: Sample leaves bones and channels without keys as they
        // are, and those have to show the model's rest values.
        model->RestPose(pose);
        model->FindClip(clipName)->Sample(seconds, pose);
        return pose[size_t(model->skeleton.Find(bone))];
    }
    dv::Engine engine;
};

TEST_F(FigurePose, BonesTakeTheClipOfTheStateAndBlendIntoTheNext) {
    dv::GameObject* wolf = Make("Figures/Wolf");
    ASSERT_NE(wolf, nullptr);
    auto* animator = wolf->GetComponent<dv::Animator>();
    engine.Step(0.1);
    dv::Transform* leg = Bone(wolf, "FrontUpperL");
    const float stay = 0.1f;
    EXPECT_TRUE(Quaternion::Approximately(leg->LocalRotation(),
                                          Expected(wolf, "Stay", "FrontUpperL", stay).rotation, 1e-4f));

    animator->Play("Run"); // the controller blends Play over 0.15 s
    engine.Step(0.05);
    // Both clips advance during the blend: Stay has reached 0.15 s and Run 0.05 s. The weight is
    // 0.05 / 0.15, one third of the way from the first to the second.
    const dv::BonePose from = Expected(wolf, "Stay", "FrontUpperL", stay + 0.05f);
    const dv::BonePose to = Expected(wolf, "Run", "FrontUpperL", 0.05f);
    const Quaternion third = Quaternion::Slerp(from.rotation, to.rotation, 1.0f / 3);
    EXPECT_TRUE(Quaternion::Approximately(leg->LocalRotation(), third, 1e-3f))
        << leg->LocalRotation() << " vs " << third;
    EXPECT_GT(Quaternion::Angle(to.rotation, from.rotation), 5)
        << "the two clips differ here, or this shows nothing";

    // Run is now 0.25 s in and the 0.15 s blend is over, so the bone must match Run alone, with
    // nothing of Stay left.
    engine.Step(0.2);
    EXPECT_TRUE(Quaternion::Approximately(leg->LocalRotation(),
                                          Expected(wolf, "Run", "FrontUpperL", 0.25f).rotation, 1e-4f));
    // A looping state wraps: 0.6 s into a 0.5 s run is 0.1 s into the clip.
    engine.Step(0.175);
    engine.Step(0.175);
    EXPECT_TRUE(Quaternion::Approximately(leg->LocalRotation(),
                                          Expected(wolf, "Run", "FrontUpperL", 0.1f).rotation, 1e-3f));
}

// When an animator further up plays a clip the model has, it wins over the figure's own. The state
// is called Charge but names the clip Run, so the clip's name decides what is sampled, not the
// state's.
TEST_F(FigurePose, ACharactersOwnAnimatorDrivesTheFigurePlacedInsideIt) {
    std::string error;
    auto controller = dv::AnimatorController::Parse(R"(<AnimatorController name="Outer">
      <Layer name="Base Layer" default="Charge"> <State name="Charge" length="0.5" loop="true" clip="Run"/> </Layer>
    </AnimatorController>)",
                                                    "Outer.xml", error);
    ASSERT_TRUE(controller) << error;
    dv::GameObject* character = engine.ActiveScene().CreateGameObject("WolfInForest");
    character->AddComponent<dv::Animator>()->SetController(controller);
    // Placed under the character from the start, so the outer animator is already an ancestor when
    // the first step runs.
    dv::GameObject* wolf = dv::Templates::Instantiate("Figures/Wolf", &character->GetTransform());
    ASSERT_NE(wolf, nullptr);
    engine.Step(0.1);
    EXPECT_TRUE(wolf->GetComponent<dv::Animator>()->IsInState("Stay"))
        << "the figure's own animator runs on unseen";
    EXPECT_TRUE(Quaternion::Approximately(Bone(wolf, "FrontUpperL")->LocalRotation(),
                                          Expected(wolf, "Run", "FrontUpperL", 0.1f).rotation, 1e-4f));
}

// The counterpart of the test before: the outer state names no clip of the pipe's model, so being
// an ancestor is not enough to take over and the pipe's own animator keeps its bones.
TEST_F(FigurePose, AnAnimatorWithoutClipsInTheModelAboveTheFigureLeavesItToItsOwn) {
    std::string error;
    auto controller = dv::AnimatorController::Parse(R"(<AnimatorController name="Camera">
      <Layer name="Base Layer"> <State name="CameraGrounding" length="0.4"/> </Layer>
    </AnimatorController>)",
                                                    "Camera.xml", error);
    ASSERT_TRUE(controller) << error;
    dv::GameObject* camera = engine.ActiveScene().CreateGameObject("Main Camera");
    camera->AddComponent<dv::Animator>()->SetController(controller);
    dv::GameObject* pipe = dv::Templates::Instantiate("Figures/Weapons/weapon_pipe", &camera->GetTransform());
    ASSERT_NE(pipe, nullptr);
    pipe->GetComponent<dv::Animator>()->Play("Fix");
    engine.Step(0.3);
    EXPECT_TRUE(Quaternion::Approximately(Bone(pipe, "Hand")->LocalRotation(),
                                          Expected(pipe, "Fix", "Hand", 0.3f).rotation, 1e-3f));
}

TEST_F(FigurePose, WithTheAnimatorOffTheBonesAreLeftToWhateverMovesThem) {
    dv::GameObject* guard = Make("Figures/Guard");
    ASSERT_NE(guard, nullptr);
    guard->GetComponent<dv::Animator>()->Play("Run");
    engine.Step(0.1);
    guard->GetComponent<dv::Animator>()->SetEnabled(false);
    dv::Transform* hips = Bone(guard, "Hips");
    // Set after the animator is switched off and before the next step. If the clip were still
    // applied, that step would overwrite this value.
    hips->SetLocalPosition({0, 0.2f, -1});
    engine.Step(0.1);
    EXPECT_EQ(hips->LocalPosition(), Vector3(0, 0.2f, -1));
    // The drawn bounds go with the bones.
    const dv::Bounds b = guard->GetComponent<dv::SkinnedMeshRenderer>()->LocalBounds();
    // Centre minus extent is the near end along z. It has to lie beyond the hips at -1, which
    // shows that the bounds are worked out from the bones as they stand now.
    EXPECT_LT(b.center.z - b.extents.z, -1.0f);
}

// The object starts with no child objects at all, so the skeleton's transforms have to come from
// the renderer itself.
TEST_F(FigurePose, BonesMissingFromTheObjectsAreMadeInTheirRestPoseAndSkinToTheBindPose) {
    dv::GameObject* go = engine.ActiveScene().CreateGameObject("Bare");
    auto* renderer = go->AddComponent<dv::SkinnedMeshRenderer>();
    renderer->model = dv::ModelRef("Models/Figures/Dog");
    ASSERT_TRUE(renderer->GetModel());
    const auto& bones = renderer->Bones();
    ASSERT_EQ(bones.size(), renderer->GetModel()->skeleton.bones.size());
    // The first bone hangs directly under the object; the path below then follows the skeleton's
    // parent chain by name.
    EXPECT_EQ(bones[0]->Parent(), &go->GetTransform());
    EXPECT_NE(go->GetTransform().Find("Hips/Spine/Chest/Neck/Head"), nullptr);
    std::vector<dv::Matrix4x4> skin;
    go->GetTransform().SetPosition({3, 0, 7}); // the object's own place does not enter the skin
    renderer->ComputeSkinMatrices(skin);
    // A skin matrix takes a vertex from the bind pose to the bone's current pose. With the bones
    // at rest nothing moves, so each must be the identity; had the object's position entered, a
    // shift of (3, 0, 7) would show.
    for (size_t i = 0; i < skin.size(); ++i)
        EXPECT_TRUE(dv::Matrix4x4::Approximately(skin[i], dv::Matrix4x4::identity(), 1e-4f)) << i;
}

} // namespace
