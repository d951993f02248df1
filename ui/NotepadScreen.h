// The quest log of the game scene: one entry per story phase that has a notepad text, newest first.
// Only the mark on the notepad button so far (checked on every phase change); the screen itself comes
// with the notepad issue.
#pragma once

#include "core/MyBehaviour.h"

namespace Duskvane {

class NotepadScreen : public MyBehaviour {
public:
    static NotepadScreen* Instance() { return instance.Get(); }

    /// Marks the notepad button when a phase after the one current at the last opening, up to the
    /// current phase, has a notepad text; unmarks it otherwise.
    void CheckMarkNotepadButton();

    void Awake() override { instance = this; }

    int lastPhaseIndexForLoading = -1; ///< story phase up to which entries were created
    int lastViewPhaseForMark = -1;     ///< story phase current when the notepad was last opened

private:
    static inline dv::Handle<NotepadScreen> instance;
};

} // namespace Duskvane
