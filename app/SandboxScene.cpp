/*
 * Builds the Sandbox scene in code, with its own file-local drifter class whose speeds, intervals
 * and limits are constants. A routine picks the velocity and Update applies it, and the scene's
 * objects all draw from the one global random source, so the order in which they draw affects the
 * result.
 */
#include "app/SandboxScene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace Duskvane {

namespace {

/// Wanders inside a box: picks a new heading from the random source every few seconds.
class SandboxDrifter : public dv::Component {
public:
    void Start() override { StartRoutine(Wander()); }
    void Update() override {
        dv::Transform& t = GetTransform();
        dv::Vector3 p = t.Position() + velocity * dv::Time::DeltaTime();
        for (float* axis : {&p.x, &p.z})
            if (*axis > 20 || *axis < -20) *axis = std::clamp(*axis, -20.0f, 20.0f);
        t.SetPosition(p);
        t.Rotate({0, 45 * dv::Time::DeltaTime(), 0});
    }
    const char* TypeName() const override { return "SandboxDrifter"; }

private:
    dv::Routine Wander() {
        dv::Random& rng = dv::Random::Global();
        while (true) {
            const dv::Vector2 dir = rng.InsideUnitCircle();
            // The length of `dir`, up to 1, scales the speed too: length 0.5 with a drawn 2 gives
            // 1 unit per second.
            velocity = dv::Vector3(dir.x, 0, dir.y) * rng.Range(0.5f, 3.0f);
            co_await dv::WaitForSeconds(rng.Range(0.5f, 2.0f));
        }
    }
    dv::Vector3 velocity;
};

} // namespace

std::unique_ptr<dv::Scene> BuildSandboxScene(const std::string& name) {
    if (name != "Sandbox") {
        dv::Log::Error("unknown scene '", name, "'");
        return nullptr;
    }
    auto scene = std::make_unique<dv::Scene>(name, false);
    dv::GameObject* world = scene->CreateGameObject("World");
    for (int i = 0; i < 12; ++i) {
        dv::GameObject* go = scene->CreateGameObject("Drifter" + std::to_string(i), &world->GetTransform());
        // Four columns and three rows, 3 units apart and centred on the parent: object 0 lies at
        // (-4.5, 0, -3) and object 11 at (4.5, 0, 3). The row relies on integer division, 11 / 4 =
        // 2.
        go->GetTransform().SetLocalPosition({float(i % 4) * 3 - 4.5f, 0, float(i / 4) * 3 - 3});
        go->AddComponent<SandboxDrifter>();
    }
    return scene;
}

} // namespace Duskvane
