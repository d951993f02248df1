// A state of a character's AI: one step of behaviour per frame, after which it may replace itself in
// its context by a new state object. States are made anew on every change, so what a state keeps
// starts fresh each time it is entered; saves name a state by its class name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane::AI {

class Context;
class PeopleContext;
class BeastContext;

class State {
public:
    State();
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    /// One step; may call context.SetState with the next state.
    virtual void Handle(Context& context) = 0;
    /// The class name saves store.
    virtual const char* TypeName() const = 0;

    /// Tells states apart across their lifetimes: never reused, so a timer of a state that has been
    /// left can never mistake a newer state for its own.
    uint64_t Serial() const { return serial; }

    /// The context as a person's; throws std::logic_error for another kind.
    static PeopleContext& GetPeopleContext(Context& context);
    static BeastContext& GetBeastContext(Context& context);

    /// A new state of the class of that name; null, logged and reported when no state class has it.
    static std::shared_ptr<State> FromString(std::string_view stateTypeName);
    /// Every registered state class name, sorted.
    static std::vector<std::string> Names();

    using Factory = std::shared_ptr<State> (*)();
    static bool Register(std::string_view name, Factory factory);

private:
    uint64_t serial;
};

/// A factory for a state class, for the transitions the shared building blocks take.
template <class T> std::shared_ptr<State> MakeState() {
    return std::make_shared<T>();
}

} // namespace Duskvane::AI

/// A state registered from a static initialiser would be lost when the linker drops its file from
/// the archive: states register in characters/CharactersComponents.cpp.
#define DV_REGISTER_STATE(T)                                                                                 \
    static_assert(sizeof(T) == 0, "add " #T " to characters/CharactersComponents.cpp");
