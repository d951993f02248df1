// The quest log of the game scene: one entry per story phase that has a notepad text, newest first,
// filled as phases are reached and rebuilt after a language change; N opens it. The mark on the
// notepad button says that an entry was added since the notepad was last opened.
#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Managers.h"
#include "persistence/StoryRecord.h"
#include "ui/ScreenPopup.h"

namespace dv {
class Transform;
}

namespace Duskvane {

class NotepadScreen : public dv::ComponentT<NotepadScreen, UI::ScreenPopup> {
public:
    static NotepadScreen* Instance() { return dv::Managers::Get<NotepadScreen>(); }

    /// Marks the notepad button when a phase after the one current at the last opening, up to the
    /// current phase, has a notepad text; unmarks it otherwise. Runs after every change of phase.
    void CheckMarkNotepadButton();

    /// Showing (SetVisible) remembers the current phase for the mark, fills the entries, takes the
    /// mark off, shows the screen and freezes the game.
    void BtnOpenNotepad_Click() { SetVisible(true); }
    void BtnCloseNotepad_Click() { SetVisible(false); }

    /// Adds the entries of the phases reached since the last filling, newest first.
    void FillingNotepad();
    /// An entry for the phase when it has a notepad text, named by the phase's number.
    void AddOnceFiled(int phaseIndex);
    /// Entries ordered by their phase, the newest on top.
    void SortByPhases();
    /// Every entry removed, so that the next opening builds them again (in a new language).
    void ClearAllFields();

    /// What a save keeps of the notepad, and a restore gives back (before the story phase is set,
    /// so that the phase's mark is decided from it).
    void WriteMark(StoryRecord& story) { story.notepadLastPhase = lastViewPhaseForMark; }
    void RestoreMark(const StoryRecord& story) { lastViewPhaseForMark = story.notepadLastPhase; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Reflect(dv::TypeBuilder<NotepadScreen>& b);

    // Scene data.
    dv::Handle<dv::GameObject> notepadScreen; ///< the screen's root
    dv::Handle<dv::Transform> parentOfFields; ///< the entries' container
    dv::TemplateRef fieldTemplate;            ///< one entry: a label

    int lastPhaseIndexForLoading = -1; ///< story phase up to which entries were created
    int lastViewPhaseForMark = -1;     ///< story phase current when the notepad was last opened

protected:
    dv::GameObject* ScreenRoot() override { return notepadScreen.Get(); }
    void OnShow() override;

private:
    dv::EventToken languageToken;
};

} // namespace Duskvane
