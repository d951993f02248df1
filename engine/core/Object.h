// Identity of every engine object and the weak handles that refer to it.
// A handle reads empty from the moment its object is destroyed, even while the memory is still
// held until the end of the frame, so no reference can reach a dead object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dv {

class Object;

namespace detail {

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1; ///< bumped when the object dies; 0 is never used
    uint32_t nextFree = 0;
};

/// Slot table behind handles (single-threaded, like the rest of the engine).
class ObjectTable {
public:
    static uint32_t Allocate(Object* object, uint32_t& generation);
    static void Release(uint32_t index);
    static Object* Lookup(uint32_t index, uint32_t generation) {
        auto& slots = Slots();
        if (index >= slots.size()) return nullptr;
        const ObjectSlot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    static std::vector<ObjectSlot>& Slots() { return slots_; }
    static inline std::vector<ObjectSlot> slots_{1}; ///< slot 0 is reserved so that it can mean "no slot"
};

} // namespace detail

/// Base of game objects and components: a stable identity that handles can refer to.
class Object {
public:
    Object();
    Object(const Object&); ///< a copy is a new object with its own identity
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t InstanceId() const { return index_; }
    uint32_t Generation() const { return generation_; }
    bool IsAlive() const { return alive_; } ///< false once destroyed, until the memory is freed

protected:
    /// Invalidates every handle to this object now; the memory is freed later by the owner.
    void MarkDead();

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    bool alive_ = true;
};

/// Weak reference to an Object-derived type. Reads empty once the object is destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object && object->IsAlive()) {
            index_ = object->InstanceId();
            generation_ = object->Generation();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(detail::ObjectTable::Lookup(index_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { index_ = 0, generation_ = 0; }

    /// Same identity as when it was set, dead or alive (useful as a map key).
    uint64_t Key() const { return (uint64_t(generation_) << 32) | index_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

} // namespace dv
