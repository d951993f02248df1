#include "characters/ai/Context.h"

#include "characters/BeastController.h"
#include "characters/PeopleController.h"

namespace Duskvane::AI {

Context::Context(std::shared_ptr<State> first, NPCController& npcController)
    : state(std::move(first)), npc(npcController) {}

void Context::Request() {
    // Held for the step: a state that replaces itself must live until its Handle returns.
    const std::shared_ptr<State> current = state;
    if (current) current->Handle(*this);
}

PeopleContext::PeopleContext(std::shared_ptr<State> first, Duskvane::PeopleController& person)
    : Context(std::move(first), person), people(person) {}

BeastContext::BeastContext(std::shared_ptr<State> first, Duskvane::BeastController& animal)
    : Context(std::move(first), animal), beast(animal) {}

} // namespace Duskvane::AI
