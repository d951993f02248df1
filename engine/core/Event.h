// Multicast events: listeners add themselves and remove themselves by token.
// Raising an event with no listeners is fine; listeners may add or remove during a raise.
#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dv {

struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) {
        EventToken token{++lastId_};
        entries_.push_back(Entry{token.id, std::move(handler), {}, false});
        return token;
    }

    /// Binds a member function; the entry is skipped and dropped once the object is destroyed.
    template <class C> EventToken Add(C* object, void (C::*method)(Args...)) {
        EventToken token{++lastId_};
        Handle<Object> owner(static_cast<Object*>(object));
        entries_.push_back(Entry{token.id,
                                 [owner, method](Args... args) {
                                     if (auto* o = static_cast<C*>(owner.Get())) (o->*method)(args...);
                                 },
                                 owner, true});
        return token;
    }

    bool Remove(EventToken token) {
        for (auto& e : entries_) {
            if (e.id == token.id && e.id != 0) {
                e.id = 0; // compacted after the current raise
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_)
            e.id = 0;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e.id != 0 && (!e.bound || e.owner)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    /// Calls the listeners in the order they were added. An exception from a listener
    /// propagates to the caller and the remaining listeners are not called.
    void Invoke(Args... args) {
        ++raising_;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->raising_ == 0) self->Compact();
            }
        } guard{this};
        const size_t count = entries_.size(); // listeners added now wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            if (entries_[i].bound && !entries_[i].owner) {
                entries_[i].id = 0;
                continue;
            }
            Handler h = entries_[i].fn; // the listener may remove itself while running
            h(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        uint64_t id;
        Handler fn;
        Handle<Object> owner;
        bool bound;
    };
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0 || (e.bound && !e.owner); });
    }

    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
    int raising_ = 0;
};

} // namespace dv
