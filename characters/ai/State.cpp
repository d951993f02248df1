/*
 * Gives every state object its own serial, keeps the table from class name to factory that turns a
 * saved name back into a state, and narrows a context to the kind a state needs. Names must be
 * registered before FromString can find them.
 */
#include "characters/ai/State.h"

#include "characters/ai/Context.h"
#include "core/ExceptionSink.h"
#include "engine/core/Log.h"

#include <map>
#include <stdexcept>

namespace Duskvane::AI {

namespace {
// Built on first use, so it exists however early Register is called. std::less<> lets find compare
// a string_view without building a string.
std::map<std::string, State::Factory, std::less<>>& Registry() {
    static std::map<std::string, State::Factory, std::less<>> registry;
    return registry;
}
uint64_t lastSerial = 0;
} // namespace

State::State() : serial(++lastSerial) {}

bool State::Register(std::string_view name, Factory factory) {
    // emplace keeps the entry already there, so after a duplicate name the first factory stays in
    // use.
    auto [it, added] = Registry().emplace(std::string(name), factory);
    if (!added) dv::Log::Error("state class '", name, "' registered twice");
    return added;
}

std::vector<std::string> State::Names() {
    std::vector<std::string> names;
    // The map iterates in key order, which is what sorts the result.
    for (const auto& [name, factory] : Registry())
        names.push_back(name);
    return names;
}

std::shared_ptr<State> State::FromString(std::string_view stateTypeName) {
    const auto found = Registry().find(stateTypeName);
    if (found != Registry().end()) return found->second();
    const std::string message = "Can't create state with name " + std::string(stateTypeName);
    dv::Log::Error(message);
    ExceptionSink::Report(std::invalid_argument(message));
    return nullptr;
}

PeopleContext& State::GetPeopleContext(Context& context) {
    if (auto* people = dynamic_cast<PeopleContext*>(&context)) return *people;
    throw std::logic_error("Current state can be used only with PeopleContext");
}

BeastContext& State::GetBeastContext(Context& context) {
    if (auto* beast = dynamic_cast<BeastContext*>(&context)) return *beast;
    throw std::logic_error("Current state can be used only with BeastContext");
}

} // namespace Duskvane::AI
