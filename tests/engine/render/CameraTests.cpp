/*
 * Checks how a camera maps world points to screen pixels and back, and how the main camera and the
 * list of cameras are chosen. The fixture fixes the screen size and the lens so that the expected
 * pixels can be worked out by hand. Screen points have their origin at the bottom left and carry
 * the distance along the view direction in z, which the inverse functions need to recover the
 * world point.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

using dv::Camera;
using dv::Vector3;

// Each test has its own engine and scene. The pointers refer to objects created in that scene and
// are valid only as long as the engine.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Screen::Reset();
        dv::Screen::SetResolution(1280, 720);
        go = engine.ActiveScene().CreateGameObject("Camera");
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 60;
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 200;
    }
    // The screen size is static state shared by the whole process, so it is put back for the tests
    // that follow.
    void TearDown() override { dv::Screen::Reset(); }

    dv::Engine engine;
    dv::GameObject* go = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, APointStraightAheadLandsInTheScreenCentreWithItsDistanceAsDepth) {
    go->GetTransform().SetPosition({3, 2, -5});
    const Vector3 s = camera->WorldToScreenPoint({3, 2, 15});
    // The centre of 1280 by 720 is (640, 360), and the depth is 15 - (-5) = 20.
    EXPECT_NEAR(s.x, 640, 1e-3);
    EXPECT_NEAR(s.y, 360, 1e-3);
    EXPECT_NEAR(s.z, 20, 1e-4);
}

TEST_F(CameraTest, PointsOnTheEdgesOfTheViewLandOnTheScreenEdges) {
    // At depth d the half height of the view is d * tan(30 deg), the half width that times the aspect.
    const float d = 10, h = d * std::tan(30 * dv::Mathf::Deg2Rad), w = h * 1280.0f / 720.0f;
    // At depth 10, h is about 5.77 and w about 10.26. The top edge maps to y = 720 because y grows
    // upwards, and half way to the lower left corner gives (320, 180).
    struct Case {
        Vector3 world;
        float x, y;
    } cases[] = {{{0, h, d}, 640, 720}, {{0, -h, d}, 640, 0},   {{w, 0, d}, 1280, 360},
                 {{-w, 0, d}, 0, 360},  {{w, h, d}, 1280, 720}, {{-w * 0.5f, -h * 0.5f, d}, 320, 180}};
    for (const Case& c : cases) {
        const Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.x, 1e-2) << c.world;
        EXPECT_NEAR(s.y, c.y, 1e-2) << c.world;
    }
}

TEST_F(CameraTest, ARayThroughTheScreenPointOfAWorldPointPassesThroughThatPoint) {
    // The camera is moved and turned, so a mistake in the order of translation and rotation cannot
    // cancel out.
    go->GetTransform().SetPosition({1, 4, -3});
    go->GetTransform().SetRotation(dv::Quaternion::Euler(20, 35, 0));
    for (Vector3 p : {Vector3{4, 1, 9}, Vector3{-2, 6, 3}, Vector3{1, 4, 50}, Vector3{10, 0, 12}}) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0) << p;
        const dv::Ray ray = camera->ScreenPointToRay(s);
        // The closest point of the ray to p is p itself.
        const float along = Vector3::Dot(p - ray.origin, ray.direction);
        EXPECT_LT(Vector3::Distance(ray.GetPoint(along), p), 1e-3f) << p;
        // And the ray starts on the near plane.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, 0.5f, 1e-4) << p;
        // ScreenToWorldPoint undoes WorldToScreenPoint.
        EXPECT_LT(Vector3::Distance(camera->ScreenToWorldPoint(s), p), 1e-3f) << p;
    }
}

TEST_F(CameraTest, TheRayThroughTheScreenCentreIsTheCameraForward) {
    go->GetTransform().SetRotation(dv::Quaternion::Euler(-15, 120, 0));
    const dv::Ray ray = camera->ScreenPointToRay({640, 360, 0});
    EXPECT_TRUE(Vector3::Approximately(ray.direction, go->GetTransform().Forward(), 1e-4f));
}

TEST_F(CameraTest, APointBehindTheCameraHasNegativeDepth) {
    EXPECT_LT(camera->WorldToScreenPoint({0.5f, 0, -4}).z, 0);
}

TEST_F(CameraTest, AViewportRectShiftsScreenPointsIntoItsPartOfTheScreen) {
    // The right half covers x from 640 to 1280, so its centre is 960. The aspect comes from those
    // 640 by 720 pixels, not from the whole screen.
    camera->rect = dv::Rect(0.5f, 0, 0.5f, 1); // the right half
    const Vector3 s = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 960, 1e-2);
    EXPECT_NEAR(camera->Aspect(), 640.0f / 720.0f, 1e-5);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(), nullptr); // not tagged
    auto* scene = &engine.ActiveScene();
    auto make = [&](const char* name, bool tagged) {
        auto* o = scene->CreateGameObject(name);
        if (tagged) o->SetTag("MainCamera");
        return o->AddComponent<Camera>();
    };
    // The first two cameras carry the tag but are each ruled out by one cause: a disabled
    // component or an inactive object. Both were created before the expected one, so neither may
    // be picked for being earlier.
    Camera* off = make("Off", true);
    off->SetEnabled(false);
    Camera* hidden = make("Hidden", true);
    hidden->GetGameObject().SetActive(false);
    Camera* first = make("First", true);
    make("Second", true);
    EXPECT_EQ(Camera::Main(), first);
    // The answer follows the current state: once the first is disabled, the next tagged camera
    // takes over.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main()->GetGameObject().Name(), "Second");
}

TEST_F(CameraTest, AllCamerasComeInDepthOrder) {
    auto* b = engine.ActiveScene().CreateGameObject("B")->AddComponent<Camera>();
    auto* c = engine.ActiveScene().CreateGameObject("C")->AddComponent<Camera>();
    b->depth = 5;
    c->depth = -1;
    const auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 3u);
    // Lowest depth first. The fixture's camera keeps its default between -1 and 5, and the result
    // differs from the order of creation.
    EXPECT_EQ(all[0], c);
    EXPECT_EQ(all[1], camera);
    EXPECT_EQ(all[2], b);
}

} // namespace
