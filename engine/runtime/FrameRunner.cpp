/*
 * Steps an engine until a frame count or a quit ends the loop, and reduces a scene to one number.
 * A signal only sets a flag, which Run turns into Application::Quit before its next step.
 * SceneStateHash visits each object before its children, so the order of objects affects the
 * result as well as their values.
 */
#include "engine/runtime/FrameRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/runtime/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace dv {

namespace {
std::atomic<bool> g_signalled{false};
void OnSignal(int) {
    // Only an atomic flag is set, because very little else is allowed inside a signal handler.
    g_signalled = true;
}

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) {
        if (f == 0) f = 0; // -0 and +0 hash alike
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Bytes(&u, 4);
    }
};

void HashTree(Fnv& fnv, Transform& t) {
    GameObject& go = t.GetGameObject();
    fnv.Bytes(go.Name().data(), go.Name().size());
    const char active = go.ActiveSelf() ? 1 : 0;
    fnv.Bytes(&active, 1);
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        fnv.Float(f);
    for (Transform* c : t.Children())
        HashTree(fnv, *c);
}
} // namespace

void FrameRunner::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

int64_t FrameRunner::Run(Engine& engine, const FrameRunnerDef& def) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frame = 0;
    while (def.frames < 0 || frame < def.frames) {
        if (g_signalled) Application::Quit();
        if (Application::IsQuitting()) break;
        double dt = def.fixedDt;
        if (dt <= 0) {
            const int fps = Application::TargetFrameRate();
            if (fps > 0) {
                // Counted from the previous frame's start, so work already done shortens the
                // sleep: at 50 fps a frame that took 15 ms sleeps about 5 ms.
                const auto next = last + std::chrono::duration<double>(1.0 / fps);
                std::this_thread::sleep_until(next);
            }
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            // Set to the real time rather than the planned one, so a late frame is not followed by
            // short ones to catch up.
            last = now;
        }
        engine.Step(dt);
        ++frame;
        if (def.afterFrame) def.afterFrame(frame);
    }
    // Reached when the frame count runs out as well as after a quit.
    engine.DeliverQuit();
    return frame;
}

uint64_t SceneStateHash(Engine& engine) {
    Fnv fnv;
    for (Transform* root : engine.ActiveScene().Roots())
        HashTree(fnv, *root);
    const int64_t frames = Time::FrameCount();
    fnv.Bytes(&frames, sizeof frames);
    return fnv.h;
}

} // namespace dv
