#include "ui/NotepadScreen.h"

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

DV_REGISTER_COMPONENT(NotepadScreen)

} // namespace Duskvane
