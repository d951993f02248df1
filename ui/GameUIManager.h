// The game scene's interface hub, through which other parts of the game show and hide the display's
// screens. Only what the foundation needs so far: whether the load-game screen is up, and the mark on
// the notepad button; the rest of the heads-up display comes with its own issue.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace Duskvane {

// Derives from dv::Component until the game's MyBehaviour base exists.
class GameUIManager : public dv::ComponentT<GameUIManager> {
public:
    static GameUIManager* Instance() { return instance.Get(); }

    /// Whether the in-game load-game screen is shown (freezing the game is refused meanwhile).
    bool IsLoadGameScreen() const;
    /// Plays the notepad button's "Mark" (true) or "Idle" (false) state.
    void SetMarkNotepadButton(bool marked);

    /// The ring bars (weapon, outfit) are full at this fill.
    static constexpr float radialProgressBarMaxFill = 0.334f;
    /// Weapon condition bar: fill = v x 0.334, 0 for v < 0 (no weapon).
    void SetWeaponStateValue(float v);
    /// Outfit condition bar: fill = v x 0.334, 0 for v < 0 (no outfit).
    void SetOutfitStateLine(float v);
    /// The ammunition label: empty for no item id, else the count of that ammunition on the belt, in
    /// red when there is none.
    void UpdateCountAmmo(std::string_view itemID);
    /// The weapon slot button shows only while both slots hold items; the current slot's label is bold.
    void UpdateSlotButtonVisible();
    /// Shows or hides the weapon-jammed message.
    void SetBreakMessageVisible(bool visible);

    void Awake() override { instance = this; }
    const char* TypeName() const override { return "GameUIManager"; }

    // Scene data.
    dv::Handle<dv::GameObject> loadGameScreen;
    dv::Handle<dv::Animator> notepadMarkAnimator;
    dv::Handle<dv::Image> stateLine;       ///< weapon condition ring
    dv::Handle<dv::Image> outfitStateLine; ///< outfit condition ring
    dv::Handle<dv::Text> countAmmo;
    dv::Handle<dv::GameObject> breakMessage;
    dv::Handle<dv::GameObject> buttonChangeSlot;
    dv::Handle<dv::Text> textChangeSlotFirst;
    dv::Handle<dv::Text> textChangeSlotSecond;
    std::string fontBenderRegular; ///< font names
    std::string fontBenderBold;

    void RemapReferences(const dv::HandleRemap& remap) override {
        loadGameScreen = remap.Map(loadGameScreen);
        notepadMarkAnimator = remap.Map(notepadMarkAnimator);
        stateLine = remap.Map(stateLine);
        outfitStateLine = remap.Map(outfitStateLine);
        countAmmo = remap.Map(countAmmo);
        breakMessage = remap.Map(breakMessage);
        buttonChangeSlot = remap.Map(buttonChangeSlot);
        textChangeSlotFirst = remap.Map(textChangeSlotFirst);
        textChangeSlotSecond = remap.Map(textChangeSlotSecond);
    }

private:
    static inline dv::Handle<GameUIManager> instance;
};

} // namespace Duskvane
