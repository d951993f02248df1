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
    EnqueueWait(s);
}

void detail::EnqueueWait(RoutineState* s) {
    RoutineScheduler::Queue q = s->wait == WaitKind::EndOfFrame ? RoutineScheduler::EndOfFrameQueue
                                : s->wait == WaitKind::FixedStep ? RoutineScheduler::FixedQueue
                                                                 : RoutineScheduler::FrameQueue;
    s->queued = true;
    s->scheduler->queues_[q].push_back(s);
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
    s->checkBound = s->bound.Key() != 0 && s->bound.Get() != &owner; // the owner's death kills it anyway
    s->scheduler = this;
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
    if (s.checkBound && !s.bound) {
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

template <class Ready> void RoutineScheduler::RunQueue(Queue q, Ready ready) {
    // Waits begun while the queue runs land on the fresh queue: they are for a later pass.
    std::vector<detail::RoutineState*> batch = std::move(spare_);
    batch.clear();
    batch.swap(queues_[q]);
    ++passDepth_;
    for (detail::RoutineState* s : batch) {
        if (s->dead || !s->root) {
            s->queued = false;
            continue;
        }
        if (!ready(*s)) {
            queues_[q].push_back(s);
            continue;
        }
        s->queued = false;
        Resume(*s);
    }
    --passDepth_;
    spare_ = std::move(batch);
    Compact();
}

void RoutineScheduler::RunFrameStep() {
    constexpr double slack = 1e-9; // 0.1 added ten times must reach 1.0
    const int64_t frame = Time::FrameCount();
    const double scaled = Time::ScaledTime();
    const double real = Time::UnscaledTime();
    RunQueue(FrameQueue, [&](const detail::RoutineState& s) {
        if (s.armed >= frame) return false; // never in the frame the wait began
        switch (s.wait) {
        case detail::WaitKind::NextFrame: return true;
        case detail::WaitKind::ScaledSeconds: return scaled + slack >= s.wakeAt;
        case detail::WaitKind::RealSeconds: return real + slack >= s.wakeAt;
        case detail::WaitKind::Until: return s.until && s.until();
        default: return false;
        }
    });
}

void RoutineScheduler::RunEndOfFrameStep() {
    RunQueue(EndOfFrameQueue, [](const detail::RoutineState&) { return true; });
}

void RoutineScheduler::RunFixedStep() {
    const int64_t step = Time::FixedStepCount();
    RunQueue(FixedQueue, [step](const detail::RoutineState& s) { return s.armed < step; });
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0 || !needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(states_, [](const std::shared_ptr<detail::RoutineState>& s) { return !s->root && !s->queued; });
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
