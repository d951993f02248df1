// Base of the game's popups: a screen made from a template that destroys itself when closed, may
// freeze the game while it is up, and then unfreezes only what it froze itself.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"

namespace dv {
class Button;
}

namespace Duskvane::UI {

class Popup : public MyBehaviour {
public:
    /// Destroys the popup's object.
    virtual void Close();
    /// The interface button sound, in a game scene (a menu popup plays none).
    virtual void PlayUiButtonSound();
    /// Freezes the game unless it already is, remembering that this popup did it.
    virtual void FreezeGame();
    /// Unfreezes the game only when this popup froze it.
    virtual void UnfreezeGameIfWasFreezedByThis();

    /// Binds the close button, when the popup has one.
    void Start() override;

    static void Reflect(dv::TypeBuilder<Popup>& b);

    dv::Handle<dv::Button> buttonClose; ///< scene data: plays the button sound and closes
    bool wasPausedByPopup = false;
};

} // namespace Duskvane::UI
