// What a character's state machine runs in: the character and its current state. The controllers
// call Request() once a frame while the player is near.
#pragma once

#include "characters/ai/State.h"

#include <memory>

namespace Duskvane {
class NPCController;
class PeopleController;
class BeastController;
} // namespace Duskvane

namespace Duskvane::AI {

class Context {
public:
    Context(std::shared_ptr<State> state, NPCController& npcController);
    virtual ~Context() = default;

    State* GetState() const { return state.get(); }
    void SetState(std::shared_ptr<State> next) { state = std::move(next); }
    /// The state with this serial is the current one (false once it has been left).
    bool IsCurrent(uint64_t stateSerial) const { return state && state->Serial() == stateSerial; }
    NPCController& NpcController() const { return npc; }

    /// One step of the current state (which may replace itself meanwhile).
    void Request();

private:
    std::shared_ptr<State> state;
    NPCController& npc;
};

class PeopleContext : public Context {
public:
    PeopleContext(std::shared_ptr<State> state, Duskvane::PeopleController& people);
    Duskvane::PeopleController& PeopleController() const { return people; }

private:
    Duskvane::PeopleController& people;
};

class BeastContext : public Context {
public:
    BeastContext(std::shared_ptr<State> state, Duskvane::BeastController& beast);
    Duskvane::BeastController& BeastController() const { return beast; }

private:
    Duskvane::BeastController& beast;
};

} // namespace Duskvane::AI
