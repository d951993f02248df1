// The quest log of the game scene: one entry per story phase that has a notepad text, newest first.
// Only the mark on the notepad button so far (checked on every phase change); the screen itself comes
// with the notepad issue.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Managers.h"

namespace Duskvane {

class NotepadScreen : public dv::ComponentT<NotepadScreen, MyBehaviour> {
public:
    static NotepadScreen* Instance() { return dv::Managers::Get<NotepadScreen>(); }

    /// Marks the notepad button when a phase after the one current at the last opening, up to the
    /// current phase, has a notepad text; unmarks it otherwise.
    void CheckMarkNotepadButton();

    bool Visible() const;
    /// Showing remembers the current phase for the mark, takes the mark off, shows the screen and
    /// freezes the game; hiding hides it and unfreezes. Only a change does anything.
    void SetVisible(bool visible);

    static void Reflect(dv::TypeBuilder<NotepadScreen>& b) {
        b.Field("notepadScreen", &NotepadScreen::notepadScreen);
    }

    dv::Handle<dv::GameObject> notepadScreen; ///< scene data: the screen's root
    int lastPhaseIndexForLoading = -1;        ///< story phase up to which entries were created
    int lastViewPhaseForMark = -1;            ///< story phase current when the notepad was last opened
};

} // namespace Duskvane
