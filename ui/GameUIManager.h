// The game scene's interface hub, through which other parts of the game show and hide the display's
// screens. Only what the foundation needs so far: whether the load-game screen is up, and the mark on
// the notepad button; the rest of the heads-up display comes with its own issue.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class GameUIManager : public dv::ComponentT<GameUIManager> {
public:
    static GameUIManager* Instance() { return instance.Get(); }

    /// Whether the in-game load-game screen is shown (freezing the game is refused meanwhile).
    bool IsLoadGameScreen() const;
    /// Plays the notepad button's "Mark" (true) or "Idle" (false) state.
    void SetMarkNotepadButton(bool marked);

    void Awake() override { instance = this; }
    const char* TypeName() const override { return "GameUIManager"; }

    // Scene data.
    dv::Handle<dv::GameObject> loadGameScreen;
    dv::Handle<dv::Animator> notepadMarkAnimator;

    void RemapReferences(const dv::HandleRemap& remap) override {
        loadGameScreen = remap.Map(loadGameScreen);
        notepadMarkAnimator = remap.Map(notepadMarkAnimator);
    }

private:
    static inline dv::Handle<GameUIManager> instance;
};

} // namespace Duskvane
