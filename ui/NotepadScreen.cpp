/*
 * Keeps the notepad's entries and the mark on its button in step with the story phase. Two
 * counters drive it: one remembers how far entries were built, the other the phase seen at the
 * last opening. A phase change only decides the mark again; the entries are built when the screen
 * is shown, which also brings the second counter up to the current phase. A language change
 * empties the list and resets the first counter alone, so the mark is left as it was.
 */
#include "ui/NotepadScreen.h"

#include "core/GameManager.h"
#include "core/StoryPhase.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"
#include "items/InventoryScreen.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveGameManager.h"
#include "story/StoryManager.h"
#include "text/NotepadText.h"
#include "ui/CorpseItemsPanel.h"
#include "ui/DialogScreen.h"
#include "ui/GameUIManager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace Duskvane {

namespace {

int CurrentPhase() {
    const StoryManager* story = StoryManager::Instance();
    return story ? int(story->CurrentPhase()) : 0;
}

// from_chars leaves the result alone when the name does not begin with a number, so such a child
// keeps -1 and sorts below the phases; "12" gives 12.
int PhaseOf(const dv::Transform& entry) {
    const std::string& name = entry.GetGameObject().Name();
    int phase = -1;
    std::from_chars(name.data(), name.data() + name.size(), phase);
    return phase;
}

} // namespace

void NotepadScreen::Reflect(dv::TypeBuilder<NotepadScreen>& b) {
    b.Inherit<UI::ScreenPopup>()
        .Field("notepadScreen", &NotepadScreen::notepadScreen)
        .Field("parentOfFields", &NotepadScreen::parentOfFields)
        .Field("fieldTemplate", &NotepadScreen::fieldTemplate);
}

void NotepadScreen::Awake() {
    // On waking, so that the restore of the scene's save finds the notepad listening.
    SaveGameManager::OnWritingStory.Add(this, &NotepadScreen::WriteMark);
    LoadGameManager::OnRestoringStory.Add(this, &NotepadScreen::RestoreMark);
    StoryProgress::OnPhaseChanged().Add(this, &NotepadScreen::CheckMarkNotepadButton);
}

void NotepadScreen::Start() {
    ScreenPopup::Start();
    ClearAllFields();
    if (NotepadText* texts = dv::Managers::Find<NotepadText>())
        languageToken = texts->EventChangedLanguage.Add(this, &NotepadScreen::ClearAllFields);
    if (dv::GameObject* screen = notepadScreen.Get()) screen->SetActive(false);
}

void NotepadScreen::OnDestroy() {
    if (NotepadText* texts = dv::Managers::Find<NotepadText>())
        texts->EventChangedLanguage.Remove(languageToken);
}

// N opens the screen but does not close it, and a frozen game, a dialog, the inventory or a
// corpse's items each make the key do nothing.
void NotepadScreen::Update() {
    if (!dv::Input::GetKeyDown(dv::KeyCode::N) || Visible() || GameManager::FreezeGame()) return;
    if (const DialogScreen* dialog = dv::Managers::Find<DialogScreen>(); dialog && dialog->IsDialogVisible())
        return;
    if (const InventoryScreen* inventory = dv::Managers::Find<InventoryScreen>();
        inventory && inventory->Visbily())
        return;
    if (const CorpseItemsPanel* corpse = dv::Managers::Find<CorpseItemsPanel>(); corpse && corpse->Visible())
        return;
    SetVisible(true);
}

void NotepadScreen::CheckMarkNotepadButton() {
    GameUIManager* ui = dv::Managers::Find<GameUIManager>();
    if (!ui) return;
    const NotepadText* texts = NotepadText::Instance();
    bool marked = false;
    if (texts) {
        const int current = CurrentPhase();
        // With 3 seen last and 5 current, phases 4 and 5 are looked at, and the first one with a
        // text ends the search. The starting value -1 takes in phase 0.
        for (int phase = lastViewPhaseForMark + 1; phase <= current && !marked; ++phase)
            marked = !texts->GetTextForPhase(phase).empty();
    }
    ui->SetMarkNotepadButton(marked);
}

void NotepadScreen::OnShow() {
    lastViewPhaseForMark = CurrentPhase();
    FillingNotepad();
    if (GameUIManager* ui = dv::Managers::Find<GameUIManager>()) ui->SetMarkNotepadButton(false);
}

void NotepadScreen::FillingNotepad() {
    const int current = CurrentPhase();
    dv::Transform* parent = parentOfFields.Get();
    const int before = parent ? parent->ChildCount() : 0;
    // Only the gap since the last filling is built: after 2, a current phase of 5 adds 5, 4 and 3.
    // They join a list that may already hold older entries, hence the sort when the count has
    // changed.
    for (int phase = current; phase >= 0 && phase > lastPhaseIndexForLoading; --phase)
        AddOnceFiled(phase);
    if (parent && parent->ChildCount() != before) SortByPhases();
    lastPhaseIndexForLoading = current;
}

void NotepadScreen::AddOnceFiled(int phaseIndex) {
    const NotepadText* texts = NotepadText::Instance();
    dv::Transform* parent = parentOfFields.Get();
    if (!texts || !parent) return;
    const std::string text = texts->GetTextForPhase(phaseIndex);
    if (text.empty()) return;
    dv::GameObject* entry = dv::Templates::Instantiate(fieldTemplate, parent);
    if (!entry) return; // logged by the template lookup
    // The name is the entry's only record of its phase; PhaseOf reads it back for sorting.
    entry->SetName(std::to_string(phaseIndex));
    if (dv::Text* label = entry->GetComponentInChildren<dv::Text>(true)) label->text = text;
}

void NotepadScreen::SortByPhases() {
    dv::Transform* parent = parentOfFields.Get();
    if (!parent) return;
    // The children are copied out first, since SetSiblingIndex reorders the very list being read.
    std::vector<dv::Transform*> entries;
    for (int i = 0; i < parent->ChildCount(); ++i)
        entries.push_back(parent->GetChild(i));
    // Numbers are compared, not names: as text, "9" would be placed above "10".
    std::stable_sort(entries.begin(), entries.end(), [](const dv::Transform* a, const dv::Transform* b) {
        return PhaseOf(*a) > PhaseOf(*b);
    });
    for (int i = 0; i < int(entries.size()); ++i)
        entries[size_t(i)]->SetSiblingIndex(i);
}

void NotepadScreen::ClearAllFields() {
    lastPhaseIndexForLoading = -1;
    dv::Transform* parent = parentOfFields.Get();
    if (!parent) return;
    // Backwards, because each child is gone at once and the ones after it move down; the indexes
    // still to visit stay valid.
    for (int i = parent->ChildCount() - 1; i >= 0; --i)
        dv::GameObject::DestroyImmediate(&parent->GetChild(i)->GetGameObject());
}

} // namespace Duskvane
