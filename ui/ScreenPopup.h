// Base of the display's screens that live as long as the scene (the pause screen, the notepad, the
// big map): shown and hidden instead of made and destroyed, the game standing still while one shows,
// and every button of theirs playing the button sound before it acts.
#pragma once

#include "ui/Popup.h"

#include "engine/ui/Button.h"

namespace dv {
class GameObject;
}

namespace Duskvane::UI {

class ScreenPopup : public Popup {
public:
    bool Visible() const;
    /// Only a change does anything. Showing freezes the game (unless something else already holds
    /// it still) and runs OnShow; hiding runs OnHide and unfreezes what this screen froze.
    void SetVisible(bool visible);
    /// Hides the screen; it stays in the scene for the next showing.
    void Close() override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(dv::TypeBuilder<ScreenPopup>& b) { b.Inherit<Popup>(); }

protected:
    /// The object shown and hidden: the component's own unless a screen keeps its picture on another.
    virtual dv::GameObject* ScreenRoot();
    const dv::GameObject* ScreenRoot() const { return const_cast<ScreenPopup*>(this)->ScreenRoot(); }
    virtual void OnShow() {}
    virtual void OnHide() {}

    /// A click on `button` plays the button sound, then runs `action` while this screen lives.
    template <class T> void BindButton(dv::Button* button, void (T::*action)()) {
        if (!button) return;
        button->onClick.AddListener([self = dv::Handle<T>(static_cast<T*>(this)), action] {
            if (T* screen = self.Get()) {
                screen->PlayUiButtonSound();
                (screen->*action)();
            }
        });
    }

private:
    bool OwnObjectIsRoot();
    void Shown();
    void Hidden();

    bool showing = false;
};

} // namespace Duskvane::UI
