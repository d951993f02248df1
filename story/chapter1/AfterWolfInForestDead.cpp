/*
 * Start marks the way on the minimap and launches Tips, which finds the wolf and chooses the help
 * to show. While the wolf lives, the exit tip and AttackPointer run as routines of their own
 * beside Tips. Tips and AttackPointer both poll WolfAlive every frame, so its death ends the
 * pointer and lets the closing tips begin.
 */
#include "story/chapter1/AfterWolfInForestDead.h"

#include "characters/NPCController.h"
#include "engine/core/Transform.h"
#include "story/StoryScript.h"
#include "story/chapter1/SpawnMonsterInForest.h"

namespace Duskvane {

void AfterWolfInForestDead::Start() {
    if (dv::GameObject* way = enterToVilage.Get()) StoryScript::PointMinimap(way->GetTransform().Position());
    StartRoutine(Tips());
}

bool AfterWolfInForestDead::WolfAlive() const {
    return StoryScript::IsAlive(WolfController.Get());
}

dv::Routine AfterWolfInForestDead::Tips() {
    co_await dv::WaitNextFrame();
    if (!WolfController.Get())
        WolfController = StoryScript::FindCharacter(SpawnMonsterInForest::WolfInForestName);
    // Named lists: GCC 12 cannot build an initializer list inside a coroutine.
    std::vector<StoryScript::HelpStep> exitTip{{"help19", 8.0f}};
    std::vector<StoryScript::HelpStep> deadWolfTips{{"help1", 5.0f}, {"help2", 6.0f}};
    // With no living wolf at this point, the exit tip and the pointer are skipped and the closing
    // tips come at once.
    if (WolfAlive()) {
        StartRoutine(StoryScript::HelpSequence(std::move(exitTip)));
        StartRoutine(AttackPointer());
        while (WolfAlive())
            co_await dv::WaitNextFrame();
    }
    co_await StoryScript::HelpSequence(std::move(deadWolfTips));
}

dv::Routine AfterWolfInForestDead::AttackPointer() {
    while (WolfAlive()) {
        dv::Transform* root = StoryScript::PlayerRoot();
        const NPCController* wolf = WolfController.Get();
        // A missing player or wolf counts as far. The limit itself is outside: at 2.9 the pointer
        // shows, at 3.0 it does not.
        const bool near = root && wolf &&
                          (wolf->GetGameObject().GetTransform().Position() - root->Position()).Magnitude() <
                              minDistanceToAttackButtonHelpPointer;
        StoryScript::SetHelpPointer(near, attackButtonTransform);
        co_await dv::WaitNextFrame();
    }
    // The loop can end while the pointer is still shown, so it is cleared here.
    StoryScript::SetHelpPointer(false);
}

} // namespace Duskvane
