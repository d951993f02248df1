/*
 * Hands out table slots to objects and recycles them through a free list linked inside the slots.
 * A slot's generation changes on release, so a handle to slot 7, generation 1 finds nothing once
 * the slot is reused as generation 2.
 */
#include "engine/core/Object.h"

#include <cassert>

namespace dv {
namespace detail {

namespace {
uint32_t& FreeHead() {
    static uint32_t head = 0; // 0 = none; slot 0 is reserved so that it can mean "no slot"
    return head;
}
} // namespace

uint32_t ObjectTable::Allocate(Object* object, uint32_t& generation) {
    auto& slots = Slots();
    uint32_t& head = FreeHead();
    uint32_t index;
    if (head != 0) {
        index = head;
        head = slots[index].nextFree;
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    generation = slots[index].generation;
    return index;
}

void ObjectTable::Release(uint32_t index) {
    auto& slots = Slots();
    assert(index != 0 && index < slots.size());
    ObjectSlot& s = slots[index];
    s.object = nullptr;
    // Zero marks an empty handle, so the wrap after 0xFFFFFFFF skips to 1.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = FreeHead();
    FreeHead() = index;
}

} // namespace detail

Object::Object() {
    index_ = detail::ObjectTable::Allocate(this, generation_);
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
    // MarkDead may have given the slot back already; a second release could take it from its new
    // object.
    if (alive_) detail::ObjectTable::Release(index_);
}

void Object::MarkDead() {
    if (!alive_) return;
    alive_ = false;
    detail::ObjectTable::Release(index_);
}

} // namespace dv
