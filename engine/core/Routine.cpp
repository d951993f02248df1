#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace dv {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    failed = true;
    if (state) state->finished = true;
}

void detail::TimedWait::await_suspend(Routine::Handle_t h) const noexcept {
    RoutineState* s = h.promise().state;
    s->wait = real ? WaitKind::RealSeconds : WaitKind::ScaledSeconds;
    s->wakeAt = (real ? Time::UnscaledTime() : Time::ScaledTime()) + seconds;
    s->armed = Time::FrameCount();
    s->current = h;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->dead && s->root;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler* RoutineScheduler::Current() { return Engine::HasCurrent() ? &Engine::Current().Routines() : nullptr; }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    auto s = std::make_shared<detail::RoutineState>();
    s->root = h;
    s->current = h;
    s->owner = &owner;
    s->bound = h.promise().bound;
    s->id = ++nextId_;
    h.promise().state = s.get();
    states_.push_back(s);
    owner.routines_.push_back(s.get());
    RoutineHandle handle{std::weak_ptr<detail::RoutineState>(s)};
    Resume(*s); // runs to its first wait, as a call would
    return handle;
}

void RoutineScheduler::Resume(detail::RoutineState& s) {
    // A member routine never runs on once the component it belongs to is gone.
    if (s.bound.Key() != 0 && !s.bound) {
        Kill(s);
        return;
    }
    s.wait = detail::WaitKind::None;
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.finished || s.dead) Kill(s);
}

void RoutineScheduler::Kill(detail::RoutineState& s) {
    if (!s.root) return;
    s.dead = true;
    needsCompact_ = true;
    if (s.running) return; // destroyed by Resume once it suspends
    if (s.owner) {
        auto& list = s.owner->routines_;
        list.erase(std::remove(list.begin(), list.end(), &s), list.end());
        s.owner = nullptr;
    }
    s.until = nullptr;
    auto root = std::exchange(s.root, {});
    root.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.state_.lock()) Kill(*s);
}

void RoutineScheduler::StopAll(Component& owner) {
    auto copy = owner.routines_;
    for (auto* s : copy) Kill(*s);
}

void RoutineScheduler::RunKind(bool (*ready)(const detail::RoutineState&, double, double), detail::WaitKind) {
    const double scaled = Time::ScaledTime();
    const double real = Time::UnscaledTime();
    ++passDepth_;
    const size_t n = states_.size(); // routines started during the pass already ran to their first wait
    for (size_t i = 0; i < n; ++i) {
        detail::RoutineState* s = states_[i].get();
        if (s->dead || s->running || !s->root) continue;
        if (ready(*s, scaled, real)) Resume(*s);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::RunFrameStep() {
    constexpr double slack = 1e-9; // 0.1 added ten times must reach 1.0
    RunKind(
        [](const detail::RoutineState& s, double scaled, double real) {
            if (s.armed >= Time::FrameCount()) return false; // never in the frame the wait began
            switch (s.wait) {
            case detail::WaitKind::NextFrame: return true;
            case detail::WaitKind::ScaledSeconds: return scaled + slack >= s.wakeAt;
            case detail::WaitKind::RealSeconds: return real + slack >= s.wakeAt;
            case detail::WaitKind::Until: return s.until && s.until();
            default: return false;
            }
        },
        detail::WaitKind::None);
}

void RoutineScheduler::RunEndOfFrameStep() {
    RunKind([](const detail::RoutineState& s, double, double) { return s.wait == detail::WaitKind::EndOfFrame; },
            detail::WaitKind::EndOfFrame);
}

void RoutineScheduler::RunFixedStep() {
    RunKind(
        [](const detail::RoutineState& s, double, double) {
            return s.wait == detail::WaitKind::FixedStep && s.armed < Time::FixedStepCount();
        },
            detail::WaitKind::FixedStep);
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(states_, [](const std::shared_ptr<detail::RoutineState>& s) { return !s->root; });
}

void RoutineScheduler::Clear() {
    ++passDepth_;
    for (size_t i = 0; i < states_.size(); ++i) Kill(*states_[i]);
    --passDepth_;
    Compact();
}

size_t RoutineScheduler::ActiveCount() const {
    return size_t(std::count_if(states_.begin(), states_.end(), [](auto& s) { return s->root && !s->dead; }));
}

} // namespace dv
