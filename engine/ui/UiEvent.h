// The event type of interface widgets (a button's onClick, an input field's onSubmit): an engine
// event with the listener calls the widgets' users expect.
#pragma once

#include "engine/core/Event.h"

namespace dv {

template <class... Args> class UiEvent : public Event<Args...> {
public:
    EventToken AddListener(typename Event<Args...>::Handler handler) { return this->Add(std::move(handler)); }
    bool RemoveListener(EventToken token) { return this->Remove(token); }
    void RemoveAllListeners() { this->Clear(); }
};

} // namespace dv
