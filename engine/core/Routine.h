// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   dv::Routine Blink() { while (true) { co_await dv::WaitForSeconds(0.5f); Toggle(); } }
//   StartRoutine(Blink());
//
// A routine lives in its owner's list and dies with it: it is destroyed when the owner's object
// is deactivated or destroyed, when it is stopped, or when the component is destroyed. A member
// routine also remembers the component it was called on and never resumes once that component
// is gone, even when it was started on another component.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace dv {

class Component;
class RoutineScheduler;

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, FixedStep, Until };

struct RoutineState;
/// Puts a routine that just began a wait on its scheduler's queue for that wait.
inline void EnqueueWait(RoutineState* state);

/// Coroutine frames come from size-class pools so that the frames of many routines lie close
/// together; the frame loop walks them every frame. Each frame starts on a cache line. Main thread
/// only, like the rest of the engine.
inline constexpr std::size_t kFrameAlignment = 64;
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

struct RoutineState {
    // Hot fields first, 38 bytes: with the frame's two resume pointers and the promise's state
    // pointer ahead of them, a resume and the wait it begins touch one cache line of the frame.
    std::coroutine_handle<> current; ///< the innermost routine, the one to resume
    RoutineScheduler* scheduler = nullptr;
    int64_t armed = 0; ///< frame (or fixed step) the wait began in
    double wakeAt = 0;
    WaitKind wait = WaitKind::None;
    bool checkBound = false; ///< bound to a component other than the owner
    bool queued = false;     ///< on one of the scheduler's wait queues
    bool running = false;
    bool finished = false;
    bool dead = false;
    // Cold: read when a routine starts, ends or waits on a condition.
    std::coroutine_handle<> root; ///< owned; destroying it destroys nested routines too
    Component* owner = nullptr;
    Handle<Component> bound;     ///< the component a member routine was called on
    std::function<bool()> until; ///< true = resume (WaitWhile is stored negated)
    uint32_t slot = 0;           ///< in the handle table
};

/// Table behind RoutineHandle: a slot per started routine, its generation bumped when it ends.
struct RoutineSlot {
    RoutineState* state = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

/// The routines waiting for one step of the frame. Every wait puts its routine back on one, so a
/// push is a compare and a store; growing is out of line.
class WaitQueue {
public:
    void Push(RoutineState* s) {
        if (size_ == capacity_) [[unlikely]]
            Grow();
        items_[size_++] = s;
    }
    RoutineState** begin() const { return items_.get(); }
    RoutineState** end() const { return items_.get() + size_; }
    void clear() { size_ = 0; }
    void swap(WaitQueue& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    void Grow();
    std::unique_ptr<RoutineState*[]> items_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace detail

/// A routine not yet started. Move-only; dropping it unstarted destroys its frame.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr; ///< first: every wait reads it
        detail::RoutineState self;             ///< used when this is the outermost routine: kept in its frame
        std::coroutine_handle<> continuation;  ///< the routine that awaits this one
        Handle<Component> bound;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeFrame(frame, size);
        }

        promise_type() = default;
        template <class First, class... Rest> promise_type(First& first, Rest&...) {
            if constexpr (std::is_base_of_v<Component, std::remove_cvref_t<First>>)
                bound = Handle<Component>(const_cast<std::remove_cvref_t<First>*>(&first));
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    promise_type& p = h.promise();
                    if (p.continuation && !p.failed) {
                        p.state->current = p.continuation;
                        return p.continuation;
                    }
                    if (p.state) p.state->finished = true;
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception();
        bool failed = false;
    };

    using Handle_t = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it as a nested step of the caller's routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle_t parent) noexcept {
        promise_type& child = handle_.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        if (!child.bound) child.bound = parent.promise().bound;
        child.state->current = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle_t h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle_t Release() { return std::exchange(handle_, {}); }

    Handle_t handle_;
};

/// Refers to a started routine; reads as not running once it finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    friend class Component;
    RoutineHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    detail::RoutineState* State() const;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
template <WaitKind Kind> struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle_t h) const noexcept {
        RoutineState* s = h.promise().state;
        s->wait = Kind;
        s->armed = Kind == WaitKind::FixedStep ? Time::FixedStepCount() : Time::FrameCount();
        s->current = h;
        EnqueueWait(s);
    }
    void await_resume() const noexcept {}
};

struct TimedWait {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle_t h) const noexcept;
    void await_resume() const noexcept {}
};

struct ConditionWait {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle_t h) {
        RoutineState* s = h.promise().state;
        s->wait = WaitKind::Until;
        s->until = std::move(condition);
        s->armed = Time::FrameCount();
        s->current = h;
        EnqueueWait(s);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Resumes in the next frame's routine step.
inline detail::SimpleWait<detail::WaitKind::NextFrame> WaitNextFrame() {
    return {};
}
/// Resumes after all per-frame and late steps of this frame (after rendering).
inline detail::SimpleWait<detail::WaitKind::EndOfFrame> WaitForEndOfFrame() {
    return {};
}
/// Resumes after the next fixed physics step.
inline detail::SimpleWait<detail::WaitKind::FixedStep> WaitForFixedUpdate() {
    return {};
}
/// Scaled seconds: stands still while the time scale is 0.
inline detail::TimedWait WaitForSeconds(double seconds) {
    return {seconds, false};
}
/// Real seconds, unaffected by the time scale.
inline detail::TimedWait WaitForSecondsRealtime(double seconds) {
    return {seconds, true};
}
/// Checked once a frame in the routine step; resumes as soon as the condition holds.
inline detail::ConditionWait WaitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}
inline detail::ConditionWait WaitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}

/// Owns every started routine and resumes them in start order at the frame loop's steps.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Component& owner);

    void RunFrameStep();      ///< next-frame, timed and condition waits
    void RunEndOfFrameStep(); ///< end-of-frame waits
    void RunFixedStep();      ///< fixed-step waits
    void Clear();             ///< destroys every routine (engine shutdown)

    size_t ActiveCount() const;
    static RoutineScheduler* Current();

private:
    friend void detail::EnqueueWait(detail::RoutineState*);
    enum Queue { FrameQueue, EndOfFrameQueue, FixedQueue, QueueCount };
    void Resume(detail::RoutineState& s);
    void Kill(detail::RoutineState& s);
    template <class Ready> void RunQueue(Queue q, Ready ready);
    void DestroyFrame(detail::RoutineState& s);
    static uint32_t AllocateSlot(detail::RoutineState* s);
    static void ReleaseSlot(uint32_t slot);

    friend class RoutineHandle;
    static inline std::vector<detail::RoutineSlot> slots_{1}; ///< slot 0 means "none"
    static inline uint32_t freeSlot_ = 0;
    detail::WaitQueue queues_[QueueCount];
    detail::WaitQueue spare_;
    size_t live_ = 0;
};

inline void detail::EnqueueWait(RoutineState* s) {
    RoutineScheduler::Queue q = s->wait == WaitKind::EndOfFrame  ? RoutineScheduler::EndOfFrameQueue
                                : s->wait == WaitKind::FixedStep ? RoutineScheduler::FixedQueue
                                                                 : RoutineScheduler::FrameQueue;
    s->queued = true;
    s->scheduler->queues_[q].Push(s);
}

} // namespace dv
