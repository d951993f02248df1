/*
 * One frame after start, aims the minimap once, at the target if it is set and otherwise at the
 * trader, then shows two help texts.
 */
#include "story/chapter1/FindingTrader.h"

#include "engine/core/Transform.h"
#include "story/StoryScript.h"

namespace Duskvane {

void FindingTrader::Start() {
    StartRoutine(Guide());
}

dv::Routine FindingTrader::Guide() {
    co_await dv::WaitNextFrame();
    // If neither is found the minimap is left as it was, and the help still runs.
    if (dv::GameObject* point = target.Get())
        StoryScript::PointMinimap(point->GetTransform().Position());
    else if (dv::GameObject* trader = dv::GameObject::Find(traderName))
        StoryScript::PointMinimap(trader->GetTransform().Position());
    std::vector<StoryScript::HelpStep> help{{"help6", 5.0f}, {"help7", 5.0f}};
    co_await StoryScript::HelpSequence(std::move(help));
}

} // namespace Duskvane
