// A small fixture for physics tests: a fresh engine with default physics settings, helpers that
// place static boxes, spheres and bodies, and frame stepping at exactly one physics step a frame.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        for (int layer = 0; layer < dv::Layers::Count; ++layer)
            namesBefore[size_t(layer)] = dv::Layers::LayerToName(layer);
        dv::Physics::ResetSettings();
        dv::Layers::ResetToDefaults();
    }
    // The layer names go back to what the process had (the game's, in the game's test binary), so
    // that tests running after these in the same process find them.
    void TearDown() override {
        dv::Physics::ResetSettings();
        for (int layer = 0; layer < dv::Layers::Count; ++layer)
            dv::Layers::SetLayerName(layer, namesBefore[size_t(layer)]);
    }

    dv::GameObject* Make(const std::string& name, const dv::Vector3& position, int layer = 0) {
        dv::GameObject* go = dv::Engine::Current().ActiveScene().CreateGameObject(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    dv::BoxCollider* Box(const std::string& name, const dv::Vector3& position, const dv::Vector3& size,
                         int layer = 0) {
        auto* box = Make(name, position, layer)->AddComponent<dv::BoxCollider>();
        box->size = size;
        return box;
    }
    dv::SphereCollider* Sphere(const std::string& name, const dv::Vector3& position, float radius,
                               int layer = 0) {
        auto* sphere = Make(name, position, layer)->AddComponent<dv::SphereCollider>();
        sphere->radius = radius;
        return sphere;
    }
    /// A 40 x 1 x 40 floor whose top is at y = 0.
    dv::BoxCollider* Floor(int layer = 0) { return Box("floor", {0, -0.5f, 0}, {40, 1, 40}, layer); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            dv::Engine::Current().Step(dv::Time::FixedDeltaTime());
    }

    dv::Engine engine; ///< a test may open a nested one for a fresh scene; the helpers use the current

private:
    std::array<std::string, dv::Layers::Count> namesBefore;
};

/// Records the trigger and collision callbacks its object receives, as "Enter:other" lines.
class ContactLog : public dv::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<dv::Collision> collisions;

    void OnTriggerEnter(dv::Collider& other) override { Note("Enter", other); }
    void OnTriggerExit(dv::Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const dv::Collision& collision) override {
        collisions.push_back(collision);
        Note("Hit", *collision.collider);
    }

private:
    void Note(const char* what, dv::Collider& other) {
        if (log) log->push_back(GetGameObject().Name() + "." + what + ":" + other.GetGameObject().Name());
    }
};

inline ::testing::AssertionResult Near(const dv::Vector3& a, const dv::Vector3& b, float eps = 1e-3f) {
    if ((a - b).Magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs " << b;
}
