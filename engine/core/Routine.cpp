/*
 * Runs coroutines for components: Start takes over a frame and runs it to its first wait, the wait
 * puts its state on one of three queues, and the matching Run step resumes it when it is due. The
 * state lives inside the outermost frame, so Kill only marks a routine that is queued or running,
 * and the frame is destroyed later. Handles reach the state through a slot table shared by all
 * schedulers, whose generations expose ended routines.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace dv {

// Rethrows to learn the exception's type. The failed flag keeps final_suspend from continuing the
// awaiting routine, so an exception that escapes a nested routine ends the whole chain.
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
    // The deadline is fixed in the clock it will be compared with: at scaled time 10, a wait of
    // 0.5 seconds is due at 10.5.
    s->wakeAt = (real ? Time::UnscaledTime() : Time::ScaledTime()) + seconds;
    s->armed = Time::FrameCount();
    s->current = h;
    // Comes last, because the queue is picked from the wait kind set above.
    EnqueueWait(s);
}

#if defined(__SANITIZE_ADDRESS__)
#define DV_POOL_FRAMES 0 // let the sanitizer see every frame's lifetime
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DV_POOL_FRAMES 0
#endif
#endif
#ifndef DV_POOL_FRAMES
#define DV_POOL_FRAMES 1
#endif

namespace {

constexpr std::size_t kFrameGrain = detail::kFrameAlignment; ///< bytes per size step
constexpr std::size_t kFrameClasses = 32;                    ///< frames up to 2 KiB are pooled
constexpr std::size_t kFramesPerChunk = 64;

// Written into the free block itself, so the free lists need no memory of their own.
struct FreeFrameNode {
    FreeFrameNode* next;
};

struct ChunkDelete {
    void operator()(std::byte* chunk) const noexcept {
        ::operator delete (chunk, std::align_val_t{detail::kFrameAlignment});
    }
};

struct FramePools {
    FreeFrameNode* free[kFrameClasses + 1] = {};
    std::vector<std::unique_ptr<std::byte[], ChunkDelete>> chunks; ///< kept for the life of the process
};

FramePools& Pools() {
    static FramePools pools;
    return pools;
}

} // namespace

void* detail::AllocateFrame(std::size_t size) {
    // Rounds up to whole 64-byte steps: 130 bytes gives (130 + 63) / 64 = 3, a block of 192.
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (!DV_POOL_FRAMES || cls > kFrameClasses) return ::operator new(size);
    FramePools& pools = Pools();
    if (!pools.free[cls]) {
        const std::size_t bytes = cls * kFrameGrain;
        // Cache-line aligned, and every size a multiple of a line: each frame starts on a line.
        std::unique_ptr<std::byte[], ChunkDelete> chunk(static_cast<std::byte*>(
            ::operator new (bytes* kFramesPerChunk, std::align_val_t{detail::kFrameAlignment})));
        // Thread the chunk back to front so that frames are handed out in address order.
        for (std::size_t i = kFramesPerChunk; i-- > 0;) {
            auto* node = reinterpret_cast<FreeFrameNode*>(chunk.get() + i * bytes);
            node->next = pools.free[cls];
            pools.free[cls] = node;
        }
        pools.chunks.push_back(std::move(chunk));
    }
    FreeFrameNode* node = pools.free[cls];
    pools.free[cls] = node->next;
    return node;
}

void detail::FreeFrame(void* frame, std::size_t size) noexcept {
    // Must reach the same class as AllocateFrame did for this size, or the block would join a list
    // of another size.
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain;
    if (!DV_POOL_FRAMES || cls > kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* node = static_cast<FreeFrameNode*>(frame);
    FramePools& pools = Pools();
    node->next = pools.free[cls];
    pools.free[cls] = node;
}

// Capacity goes 0, 64, 128 and so on; the waiting entries keep their order.
void detail::WaitQueue::Grow() {
    const std::size_t capacity = std::max<std::size_t>(64, capacity_ * 2);
    auto items = std::make_unique_for_overwrite<RoutineState*[]>(capacity);
    std::copy(begin(), end(), items.get());
    items_ = std::move(items);
    capacity_ = capacity;
}

detail::RoutineState* RoutineHandle::State() const {
    auto& slots = RoutineScheduler::slots_;
    // An ended routine's slot has moved on to another generation, so an old handle gets null even
    // after the slot is reused.
    if (slot_ == 0 || slot_ >= slots.size() || slots[slot_].generation != generation_) return nullptr;
    return slots[slot_].state;
}

bool RoutineHandle::IsRunning() const {
    detail::RoutineState* s = State();
    return s && !s->dead;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineScheduler* RoutineScheduler::Current() {
    return Engine::HasCurrent() ? &Engine::Current().Routines() : nullptr;
}

uint32_t RoutineScheduler::AllocateSlot(detail::RoutineState* s) {
    uint32_t index;
    if (freeSlot_ != 0) {
        index = freeSlot_;
        freeSlot_ = slots_[index].nextFree;
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].state = s;
    return index;
}

void RoutineScheduler::ReleaseSlot(uint32_t index) {
    detail::RoutineSlot& slot = slots_[index];
    slot.state = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    slot.nextFree = freeSlot_;
    freeSlot_ = index;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    detail::RoutineState* s = &h.promise().self;
    s->root = h;
    s->current = h;
    s->owner = &owner;
    s->bound = h.promise().bound;
    s->checkBound = s->bound.Key() != 0 && s->bound.Get() != &owner; // the owner's death kills it anyway
    s->scheduler = this;
    s->slot = AllocateSlot(s);
    h.promise().state = s;
    owner.routines_.push_back(s);
    ++live_;
    // Taken before the first resume: a routine that ends without waiting releases its slot there,
    // and the handle must then read as not running.
    RoutineHandle handle(s->slot, slots_[s->slot].generation);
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
    // While this is set, Kill only marks a routine that stops itself, so its frame is not freed
    // under the running code.
    s.running = true;
    s.current.resume();
    s.running = false;
    if (s.finished || s.dead) Kill(s);
}

// May run twice for one routine: the first call does the bookkeeping, and a later one only
// destroys the frame once it is neither running nor queued.
void RoutineScheduler::Kill(detail::RoutineState& s) {
    if (!s.dead) {
        s.dead = true;
        --live_;
        ReleaseSlot(s.slot);
        if (s.owner) {
            auto& list = s.owner->routines_;
            list.erase(std::remove(list.begin(), list.end(), &s), list.end());
            s.owner = nullptr;
        }
    }
    // The state lives in the frame: a frame still on a queue (or running) goes when it comes off.
    if (s.running || s.queued) return;
    DestroyFrame(s);
}

void RoutineScheduler::DestroyFrame(detail::RoutineState& s) {
    // Moved out first, because destroying the root frame also destroys s, which holds the root
    // handle.
    auto root = std::exchange(s.root, {});
    if (root) root.destroy(); // s is gone from here on
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto* s = handle.State()) Kill(*s);
}

void RoutineScheduler::StopAll(Component& owner) {
    // Kill erases from the owner's list, which would invalidate a loop over the list itself.
    auto copy = owner.routines_;
    for (auto* s : copy)
        Kill(*s);
}

template <class Ready> void RoutineScheduler::RunQueue(Queue q, Ready ready) {
    // Waits begun while the queue runs land on the fresh queue: they are for a later pass.
    detail::WaitQueue batch;
    // The queue receives the emptied spare storage and batch takes the waiters. At the end the
    // batch's storage becomes the spare, so buffers are reused from pass to pass.
    batch.swap(spare_);
    batch.clear();
    batch.swap(queues_[q]);
    for (detail::RoutineState* s : batch) {
        // Kill left this frame alone because the queue still pointed to it, so it is destroyed
        // here.
        if (s->dead) {
            s->queued = false;
            if (!s->running) DestroyFrame(*s);
            continue;
        }
        if (!ready(*s)) {
            queues_[q].Push(s);
            continue;
        }
        s->queued = false;
        Resume(*s);
    }
    spare_.swap(batch);
}

void RoutineScheduler::RunFrameStep() {
    constexpr double slack = 1e-9; // 0.1 added ten times must reach 1.0
    const int64_t frame = Time::FrameCount();
    const double scaled = Time::ScaledTime();
    const double real = Time::UnscaledTime();
    RunQueue(FrameQueue, [&](const detail::RoutineState& s) {
        if (s.armed >= frame) return false; // never in the frame the wait began
        switch (s.wait) {
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::ScaledSeconds:
            return scaled + slack >= s.wakeAt;
        case detail::WaitKind::RealSeconds:
            return real + slack >= s.wakeAt;
        case detail::WaitKind::Until:
            return s.until && s.until();
        default:
            return false;
        }
    });
}

void RoutineScheduler::RunEndOfFrameStep() {
    RunQueue(EndOfFrameQueue, [](const detail::RoutineState&) { return true; });
}

void RoutineScheduler::RunFixedStep() {
    const int64_t step = Time::FixedStepCount();
    // A wait begun at step 5 is kept while the count is 5 and resumes once it is 6.
    RunQueue(FixedQueue, [step](const detail::RoutineState& s) { return s.armed < step; });
}

void RoutineScheduler::Clear() {
    // The slot table is shared, so the scheduler test spares routines that belong to another one.
    for (size_t i = 1; i < slots_.size(); ++i)
        if (detail::RoutineState* s = slots_[i].state; s && s->scheduler == this) Kill(*s);
    for (auto& queue : queues_) {
        for (detail::RoutineState* s : queue) {
            // Kill has marked these dead but left their frames, since they were still queued.
            s->queued = false;
            DestroyFrame(*s);
        }
        queue.clear();
    }
}

size_t RoutineScheduler::ActiveCount() const {
    return live_;
}

} // namespace dv
