// Casts from a component to the interfaces and classes the interface code looks for, answered once
// per component class: the layout pass and the event system ask every component of a screen "are
// you a layout element, a graphic, a handler?" each time, and dynamic_cast (a string compare per
// base class here) costs more than the layout itself. A cast's offset is fixed for a given
// most-derived class, so the first answer for a class serves every later object of that class.
#pragma once

#include "engine/core/Component.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <typeinfo>
#include <vector>

namespace dv {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class ILayoutInput;
class RectMask2D;
class RectTransform;

class UiCast {
public:
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

    /// The roles the layout pass and the canvas look for, as offsets from the component.
    struct Roles {
        std::ptrdiff_t element = kNone, controller = kNone, ignorer = kNone, input = kNone;
        std::ptrdiff_t graphic = kNone, group = kNone, mask = kNone, canvas = kNone, rect = kNone;
        bool selfController = false;
    };
    static const Roles& RolesOf(const Component& c);

    template <class T> static T* At(Component* c, std::ptrdiff_t offset) {
        return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }

    /// Any other target type (event handler interfaces).
    template <class T> static T* To(Component* c) {
        if (!c) return nullptr;
        static Table<std::ptrdiff_t> offsets; // one table per target type
        const std::type_info& type = typeid(*c);
        std::ptrdiff_t* offset = offsets.Find(type);
        if (!offset) {
            T* t = dynamic_cast<T*>(c);
            offset =
                &offsets.Insert(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone);
        }
        return At<T>(c, *offset);
    }

private:
    // Open addressing on the type's address; a handful of classes, looked up very often.
    template <class V> class Table {
    public:
        V* Find(const std::type_info& type) {
            if (slots_.empty()) return nullptr;
            for (size_t i = Hash(type);; i = (i + 1) & (slots_.size() - 1)) {
                if (slots_[i].type == &type) return slots_[i].value;
                if (!slots_[i].type) return nullptr;
            }
        }
        // The answer lives apart from the slots, so a reference handed out stays valid when the
        // slots grow: the layout pass and the canvas keep them for a whole pass.
        V& Insert(const std::type_info& type, V value) {
            V& stored = values_.emplace_back(value);
            Place(type, &stored);
            return stored;
        }

    private:
        struct Slot {
            const std::type_info* type = nullptr;
            V* value = nullptr;
        };
        void Place(const std::type_info& type, V* value) {
            if ((count_ + 1) * 2 > slots_.size()) Grow();
            size_t i = Hash(type);
            while (slots_[i].type)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = {&type, value};
            ++count_;
        }
        size_t Hash(const std::type_info& type) const {
            return size_t((reinterpret_cast<uintptr_t>(&type) >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
                   (slots_.size() - 1);
        }
        void Grow() {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
            count_ = 0;
            for (const Slot& s : old)
                if (s.type) Place(*s.type, s.value);
        }
        std::vector<Slot> slots_;
        std::deque<V> values_; // never moves what it holds
        size_t count_ = 0;
    };
};

} // namespace dv
