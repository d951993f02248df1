#include "ui/GameUIManager.h"

namespace Duskvane {

bool GameUIManager::IsLoadGameScreen() const {
    const dv::GameObject* screen = loadGameScreen.Get();
    return screen && screen->ActiveSelf();
}

void GameUIManager::SetMarkNotepadButton(bool marked) {
    if (dv::Animator* animator = notepadMarkAnimator.Get()) animator->Play(marked ? "Mark" : "Idle");
}

} // namespace Duskvane
