// Engine systems are called in the order added, and one may add others while it is being called.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Recorder : dv::EngineSystem {
    Recorder(std::string name, std::vector<std::string>& calls) : name(std::move(name)), calls(calls) {}
    void EndFrame() override { calls.push_back(name); }
    std::string name;
    std::vector<std::string>& calls;
};

/// Adds a batch of systems from its first end of frame, as a scene load does when what it wakes
/// asks for a system of its own.
struct Spawner : Recorder {
    using Recorder::Recorder;
    void EndFrame() override {
        Recorder::EndFrame();
        if (!added.empty()) return;
        for (int i = 0; i < 16; ++i) { // enough to make the list grow
            added.push_back(std::make_unique<Recorder>("added" + std::to_string(i), calls));
            dv::Engine::Current().AddSystem(added.back().get());
        }
    }
    std::vector<std::unique_ptr<Recorder>> added;
};

TEST(EngineSystems, ASystemAddedWhileTheSystemsAreCalledIsCalledInTheSameStepAfterTheOthers) {
    std::vector<std::string> calls;
    Spawner spawner("spawner", calls);
    Recorder last("last", calls);
    dv::Engine engine; // goes first, while its systems still live
    engine.AddSystem(&spawner);
    engine.AddSystem(&last);
    engine.Step(0.02);
    ASSERT_EQ(calls.size(), 18u);
    EXPECT_EQ(calls[0], "spawner");
    EXPECT_EQ(calls[1], "last");
    EXPECT_EQ(calls[17], "added15");
}

} // namespace
