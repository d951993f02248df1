// Templates: instantiating a 50-object template from its cached prototype against reading the same
// template from its file (read, parse, build, bind references). Goal: instantiation >= 10x faster.
#include "bench/TemplateReading.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Templates.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kObjects = 50;
constexpr int kRepeats = 1000;

/// A configured component with a reference, like most of the game's.
class BenchSentry : public dv::Component {
public:
    float range = 0;
    dv::Vector3 post;
    std::string callSign;
    dv::Handle<dv::GameObject> partner;
    static void Reflect(dv::TypeBuilder<BenchSentry>& b) {
        b.Field("range", &BenchSentry::range)
            .Field("post", &BenchSentry::post)
            .Field("callSign", &BenchSentry::callSign)
            .Field("partner", &BenchSentry::partner);
    }
};

/// Writes Bench/Patrol.xml (a root, 7 groups of 7, each with a sentry) under a fresh folder.
std::filesystem::path WriteTemplate() {
    const auto root = std::filesystem::temp_directory_path() / "duskvane-assets-bench";
    std::filesystem::create_directories(root / "Bench");
    std::ofstream out(root / "Bench" / "Patrol.xml");
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<template>\n  <object name=\"Patrol\" id=\"o0\">\n";
    int made = 1;
    for (int g = 0; made < kObjects; ++g) {
        const int group = made++;
        auto sentry = [&](int id, int partner) {
            out << "      <transform position=\"" << id << " 0 1\" rotation=\"0 " << id * 7 << " 0\"/>\n"
                << "      <component type=\"BenchSentry\"><range>" << 2.5 + id << "</range><post>" << id
                << " 0 -1</post><callSign>sentry" << id << "</callSign><partner ref=\"o" << partner
                << "\"/></component>\n";
        };
        out << "    <object name=\"Group" << g << "\" id=\"o" << group << "\">\n";
        sentry(group, 0);
        for (int i = 0; i < 6 && made < kObjects; ++i) {
            const int id = made++;
            out << "    <object name=\"Member" << i << "\" id=\"o" << id << "\">\n";
            sentry(id, group);
            out << "    </object>\n";
        }
        out << "    </object>\n";
    }
    out << "  </object>\n</template>\n";
    return root;
}

class Fixture {
public:
    Fixture() {
        dv::Log::SetMinLevel(dv::LogLevel::Warning);
        dv::ComponentRegistry::Register<BenchSentry>();
        dv::AssetDatabase::SetRoot(WriteTemplate());
    }
    ~Fixture() { dv::AssetDatabase::SetRoot({}); }
    dv::Engine engine;
};

// 1,000 copies of the cached prototype into the live scene (references remapped, components woken).
void BM_InstantiateTemplate1000(benchmark::State& state) {
    Fixture fixture;
    const dv::GameObject* prototype = dv::Templates::Find("Bench/Patrol");
    if (!prototype || prototype->GetTransform().ChildCount() == 0) {
        state.SkipWithError("template did not load");
        return;
    }
    for (auto _ : state) {
        dv::GameObject* holder = fixture.engine.ActiveScene().CreateGameObject("holder");
        for (int i = 0; i < kRepeats; ++i)
            benchmark::DoNotOptimize(dv::Templates::Instantiate("Bench/Patrol", &holder->GetTransform()));
        state.PauseTiming();
        dv::GameObject::DestroyImmediate(holder);
        fixture.engine.Step(0.016);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRepeats);
}
BENCHMARK(BM_InstantiateTemplate1000)->Unit(benchmark::kMillisecond);

// The cloning alone: 1,000 copies into a scene being built offline, where nothing wakes and no
// holder object is made and destroyed per copy (the live-scene path above pays for both).
void BM_CloneTemplateOffline1000(benchmark::State& state) {
    Fixture fixture;
    const dv::GameObject* prototype = dv::Templates::Find("Bench/Patrol");
    for (auto _ : state) {
        auto scene = std::make_unique<dv::Scene>("loading", false);
        for (int i = 0; i < kRepeats; ++i)
            benchmark::DoNotOptimize(dv::GameObject::Instantiate(*prototype, *scene, nullptr));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRepeats);
}
BENCHMARK(BM_CloneTemplateOffline1000)->Unit(benchmark::kMillisecond);

// 1,000 reads of the same template from its file, as a cache miss does.
void BM_LoadTemplateFromFile1000(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        auto scene = std::make_unique<dv::Scene>("prototypes", false);
        for (int i = 0; i < kRepeats; ++i)
            if (!DuskvaneBench::ReadTemplateFromFile("Bench/Patrol", *scene))
                state.SkipWithError("template did not load cleanly");
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRepeats);
}
BENCHMARK(BM_LoadTemplateFromFile1000)->Unit(benchmark::kMillisecond);

} // namespace
