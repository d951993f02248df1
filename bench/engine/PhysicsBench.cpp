// Scene queries and the physics step at the scale of a level: 1,000 static colliders of mixed
// shapes over a 200 x 200 area. One iteration of the ray benchmark is one frame's worth of casts.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kColliders = 1000;
constexpr int kRays = 10000;

/// A ground plane and 1,000 boxes, spheres and capsules scattered over it, on four layers.
void BuildLevel(dv::Engine& engine, dv::Random& random) {
    auto* ground = engine.ActiveScene().CreateGameObject("ground")->AddComponent<dv::BoxCollider>();
    ground->size = {200, 1, 200};
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    for (int i = 1; i < kColliders; ++i) {
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("prop");
        go->GetTransform().SetPositionAndRotation(
            {random.Range(-100, 100), random.Range(0, 4), random.Range(-100, 100)},
            dv::Quaternion::Euler(0, random.Range(0, 360), 0));
        go->SetLayer(i % 4);
        switch (i % 3) {
        case 0:
            go->AddComponent<dv::BoxCollider>()->size = {random.Range(0.5f, 4), random.Range(0.5f, 4),
                                                         random.Range(0.5f, 4)};
            break;
        case 1:
            go->AddComponent<dv::SphereCollider>()->radius = random.Range(0.3f, 2);
            break;
        default:
            go->AddComponent<dv::CapsuleCollider>()->radius = random.Range(0.3f, 1);
            break;
        }
    }
}

struct Cast {
    dv::Vector3 origin, direction;
};

std::vector<Cast> MakeCasts(dv::Random& random) {
    std::vector<Cast> casts;
    for (int i = 0; i < kRays; ++i) {
        dv::Vector3 dir = random.OnUnitSphere();
        dir.y = -std::fabs(dir.y) * 0.5f; // mostly level, some toward the ground, as aim and probes are
        casts.push_back(
            {{random.Range(-100, 100), random.Range(0.5f, 3), random.Range(-100, 100)}, dir.Normalized()});
    }
    return casts;
}

// 10,000 first-hit casts of 50 units against two of the four layers, per iteration (one frame).
void BM_Raycast10k_1000Colliders(benchmark::State& state) {
    dv::Engine engine;
    dv::Random random(42);
    BuildLevel(engine, random);
    const auto casts = MakeCasts(random);
    engine.Step(dv::Time::FixedDeltaTime()); // the world builds its records
    const uint32_t mask = (1u << 0) | (1u << 2);
    int hits = 0;
    for (auto _ : state) {
        for (const Cast& c : casts) {
            dv::RaycastHit hit;
            hits += dv::Physics::Raycast(c.origin, c.direction, hit, 50, mask);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["hit_rate"] = double(hits) / double(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast10k_1000Colliders)->Unit(benchmark::kMillisecond);

// The same casts, every hit along each ray sorted by distance.
void BM_RaycastAll10k_1000Colliders(benchmark::State& state) {
    dv::Engine engine;
    dv::Random random(42);
    BuildLevel(engine, random);
    const auto casts = MakeCasts(random);
    engine.Step(dv::Time::FixedDeltaTime());
    size_t hits = 0;
    for (auto _ : state) {
        for (const Cast& c : casts)
            hits += dv::Physics::RaycastAll(dv::Ray(c.origin, c.direction), 50).size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RaycastAll10k_1000Colliders)->Unit(benchmark::kMillisecond);

// One physics step of the level with 100 crates tumbling onto it (the step's fixed cost with a
// static scene this size).
void BM_PhysicsStep_1000Static_100Bodies(benchmark::State& state) {
    dv::Engine engine;
    dv::Random random(7);
    BuildLevel(engine, random);
    for (int i = 0; i < 100; ++i) {
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("crate");
        go->GetTransform().SetPosition({random.Range(-20, 20), random.Range(5, 30), random.Range(-20, 20)});
        go->AddComponent<dv::BoxCollider>();
        go->AddComponent<dv::Rigidbody>();
    }
    engine.Step(dv::Time::FixedDeltaTime());
    for (auto _ : state)
        engine.Step(dv::Time::FixedDeltaTime());
}
BENCHMARK(BM_PhysicsStep_1000Static_100Bodies)->Unit(benchmark::kMicrosecond);

} // namespace
