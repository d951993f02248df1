#include "ui/NotepadScreen.h"

#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "story/StoryManager.h"
#include "text/NotepadText.h"
#include "ui/GameUIManager.h"

namespace Duskvane {

void NotepadScreen::CheckMarkNotepadButton() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui) return;
    const StoryManager* story = StoryManager::Instance();
    const NotepadText* texts = NotepadText::Instance();
    bool marked = false;
    if (story && texts) {
        const int current = int(story->CurrentPhase());
        for (int phase = lastViewPhaseForMark + 1; phase <= current && !marked; ++phase)
            marked = !texts->GetTextForPhase(phase).empty();
    }
    ui->SetMarkNotepadButton(marked);
}

bool NotepadScreen::Visible() const {
    const dv::GameObject* screen = notepadScreen.Get();
    return screen && screen->ActiveSelf();
}

void NotepadScreen::SetVisible(bool visible) {
    dv::GameObject* screen = notepadScreen.Get();
    if (!screen || screen->ActiveSelf() == visible) return;
    if (visible) {
        if (const StoryManager* story = StoryManager::Instance())
            lastViewPhaseForMark = int(story->CurrentPhase());
        // TODO(#17): fill the entries for the phases reached since the last opening.
        if (GameUIManager* ui = GameUIManager::Instance()) ui->SetMarkNotepadButton(false);
    }
    screen->SetActive(visible);
    GameManager::SetFreezeGame(visible);
}

} // namespace Duskvane
