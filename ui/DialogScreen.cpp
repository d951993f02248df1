/*
 * Drives a talk as a loop between a character's phrases and the player's answer buttons.
 * StartDialog freezes the game and draws the first phrase; DrawCurrentPhrase puts its text into
 * the history and gives each button a listener with its answer. A click goes to OnAnswerCheck,
 * which looks up the phrase the answer links to and either acts on it or draws it, closing the
 * loop. ExitDialog ends the talk and unfreezes the game, so every path that cannot go on must
 * reach it or offer a button that does.
 */
#include "ui/DialogScreen.h"

#include "core/GameDisplay.h"
#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "text/DialogFile.h"
#include "text/IDialog.h"
#include "text/UIText.h"

namespace Duskvane {

std::string DialogScreen::UiText(std::string_view key) {
    const UIText* texts = UIText::Instance();
    return texts ? texts->GetTextFromDict(key) : UIText::missingText;
}
void DialogScreen::Reflect(dv::TypeBuilder<DialogScreen>& b) {
    b.Field("dialogScreen", &DialogScreen::dialogScreen)
        .Field("npcName", &DialogScreen::npcName)
        .Field("playerAnswers", &DialogScreen::playerAnswers)
        .Field("dialogHisory", &DialogScreen::dialogHisory);
}

void DialogScreen::Awake() {}

void DialogScreen::Start() {
    if (dv::GameObject* root = dialogScreen.Get()) root->SetActive(false);
}

bool DialogScreen::IsDialogVisible() const {
    const dv::GameObject* root = dialogScreen.Get();
    return root && root->ActiveInHierarchy();
}

// The character is kept as a component handle and cast back to its dialog side at each use; null
// means that there is no talk or the character is gone.
IDialog* DialogScreen::DialogableNpc() const {
    return dynamic_cast<IDialog*>(dialogableNpc.Get());
}

std::string DialogScreen::Name() const {
    const IDialog* npc = DialogableNpc();
    return npc ? npc->CharacterName() : std::string();
}

void DialogScreen::StartDialog(IDialog& npc) {
    // The handle can only hold a component, so the interface is cast across to one. A failure
    // returns before the freeze and leaves the game running.
    auto* component = dynamic_cast<dv::Component*>(&npc);
    if (!component) {
        dv::Log::Error("[DialogScreen] a character to talk to must be a scene component");
        return;
    }
    GameManager::SetFreezeGame(true);
    dialogableNpc = component;
    if (dv::GameObject* root = dialogScreen.Get()) root->SetActive(true);
    history.clear();
    if (dv::Text* label = dialogHisory.Get()) label->text.clear();
    // Must follow the activation above: ClearPlayerButtons passes over inactive buttons and would
    // leave them the answers of the talk before.
    ClearPlayerButtons();
    DrawCurrentPhrase(DialogFile::firstPhraseId);
}

void DialogScreen::ExitDialog() {
    GameManager::SetFreezeGame(false);
    if (dv::GameObject* root = dialogScreen.Get()) root->SetActive(false);
}

// Buttons come in the order of the container's children, which decides which answer lands on which
// button. Children without a button are skipped.
std::vector<dv::Button*> DialogScreen::AnswerButtons() const {
    std::vector<dv::Button*> buttons;
    if (const dv::Transform* container = playerAnswers.Get())
        for (int i = 0; i < container->ChildCount(); ++i)
            if (auto* button = container->GetChild(i)->GetGameObject().GetComponent<dv::Button>())
                buttons.push_back(button);
    return buttons;
}

dv::Text* DialogScreen::LabelOf(dv::Button& button) {
    return button.GetGameObject().GetComponentInChildren<dv::Text>(true);
}

void DialogScreen::ClearPlayerButtons() {
    for (dv::Button* button : AnswerButtons()) {
        if (!button->GetGameObject().ActiveInHierarchy()) continue;
        if (dv::Text* label = LabelOf(*button)) label->text.clear();
        // Without this a reused button would run its old answer together with the new one.
        button->onClick.RemoveAllListeners();
    }
}

void DialogScreen::ShowOnlyUsedAnswers() {
    // A row without an answer would read as a blank choice: it keeps its place but shows nothing.
    for (dv::Button* button : AnswerButtons()) {
        const dv::Text* label = LabelOf(*button);
        // An empty label is the sign of an unused row, so the labels must be filled before this
        // method runs.
        const bool used = label && !label->text.empty();
        button->interactable = used;
        if (auto* background = button->GetGameObject().GetComponent<dv::Image>())
            background->SetEnabled(used);
    }
}

void DialogScreen::PutInFront(std::string entry) {
    // New entries go on top, so the latest words are read first and the talk runs backwards down
    // the label.
    history.insert(0, entry);
    if (dv::Text* label = dialogHisory.Get()) label->text = history;
}

void DialogScreen::PutActionEntry(std::string_view key, std::string_view payload) {
    PutInFront("<color=#6FE889FF><b>" + Name() + "</b></color>\n" + UiText(key) + " [" +
               std::string(payload) + "].\n\n");
}

void DialogScreen::DrawCurrentPhrase(std::string_view currentID) {
    ClearPlayerButtons();
    const IDialog* npc = DialogableNpc();
    DialogPhrase phrase = npc ? npc->GetDialogPhrase(currentID) : DialogPhrase{};
    // An empty ID marks a phrase that was not found. The talk goes on with a placeholder naming
    // the wanted ID, so the gap can be seen on the screen as well as in the log.
    const bool found = !phrase.ID.empty();
    if (!found) {
        dv::Log::Error("[DialogScreen] ", Name(), ": no phrase '", currentID,
                       "' in the current dialog phase");
        phrase.NPCPhrase = std::string(missingPhraseText) + " " + std::string(currentID);
    }
    if (dv::Text* label = npcName.Get()) label->text = Name();
    PutInFront("<color=#7BFF97FF><b>" + Name() + "</b></color>\n" + phrase.NPCPhrase + "\n\n");

    const std::vector<dv::Button*> buttons = AnswerButtons();
    // With six answers and four buttons the last two cannot be chosen; the log is the only sign of
    // them.
    if (phrase.PlayerAnswers.size() > buttons.size())
        dv::Log::Error("[DialogScreen] phrase '", phrase.ID, "' has ", phrase.PlayerAnswers.size(),
                       " answers; the screen shows ", buttons.size());
    for (size_t i = 0; i < phrase.PlayerAnswers.size() && i < buttons.size(); ++i) {
        // Each listener takes its own copy, because the phrase is local and is gone by the time of
        // the click.
        const PlayerPhrase answer = phrase.PlayerAnswers[i];
        if (dv::Text* label = LabelOf(*buttons[i])) label->text = std::to_string(i + 1) + ". " + answer.Title;
        buttons[i]->onClick.AddListener([this, answer] { OnAnswerCheck(answer); });
        buttons[i]->onClick.AddListener([] {
            if (GameDisplay* ui = GameDisplay::Instance()) ui->PlayButtonSound();
        });
    }
    // A talk with nowhere to go would keep the game frozen for good.
    if (phrase.PlayerAnswers.empty()) OfferLeave();
    ShowOnlyUsedAnswers();
}

// Turns the first button into a way out. Callers clear the buttons first, so leaving is the only
// thing that button does. With no button at all the talk is closed at once, as nothing could end
// it later.
void DialogScreen::OfferLeave() {
    const std::vector<dv::Button*> buttons = AnswerButtons();
    if (buttons.empty()) {
        dv::Log::Error("[DialogScreen] the screen has no answer buttons; the talk is closed");
        ExitDialog();
        return;
    }
    if (dv::Text* label = LabelOf(*buttons[0])) label->text = "1. " + UiText(leaveKey);
    buttons[0]->onClick.AddListener([this] { ExitDialog(); });
}

void DialogScreen::OnAnswerCheck(const PlayerPhrase& answer) {
    using Action = DialogTypes::PhraseAction;
    const IDialog* npc = DialogableNpc();
    if (!npc) {
        dv::Log::Error("[DialogScreen] the character of this talk is gone; the talk is closed");
        ExitDialog();
        return;
    }
    // The action belongs to the phrase the answer leads to, not to the answer itself, so it is
    // looked up before anything is drawn.
    const DialogPhrase phrase = npc->GetDialogPhrase(answer.Link);
    switch (phrase.Action) {
    case Action::GiveItem:
        GiveItem(phrase.NPCPhrase, phrase);
        break;
    case Action::GetItem:
        GetItem(phrase.NPCPhrase, phrase);
        break;
    case Action::GiveMoney:
        GiveMoney(phrase.NPCPhrase, phrase);
        break;
    case Action::Exit:
        ExitDialog();
        break;
    case Action::LaunchScript:
        LaunchScript(phrase);
        break;
    case Action::Trading:
        OpenTrading(*npc);
        break;
    case Action::Fix:
        if (GameDisplay* ui = GameDisplay::Instance())
            ui->SetFixPopupVisible(true);
        else
            dv::Log::Error("[DialogScreen] the scene has no display for the repair popup");
        break;
    case Action::Hill:
        HillPlayer();
        break;
    // These three are drawn as plain talk: the answer joins the history and the linked phrase
    // follows.
    case Action::Text:
    case Action::GetMoney:
    case Action::CheckPhase:
        DrawPlayerAnswer(answer);
        break;
    }
}

void DialogScreen::DrawPlayerAnswer(const PlayerPhrase& answer) {
    // The player's words go in before the reply is drawn, so the reply ends up above them, in
    // keeping with the newest-first history.
    PutInFront("<color=#BBC1FFFF><b>" + UiText("playerName") + "</b></color>\n" + answer.Title + "\n\n");
    DrawCurrentPhrase(answer.Link);
}

// Replaces only the buttons and leaves the history and the name as they are. Unlike in
// DrawCurrentPhrase, the answers get no number in front and no click sound.
void DialogScreen::DrawActionAnswers(const DialogPhrase& phrase) {
    ClearPlayerButtons();
    const std::vector<dv::Button*> buttons = AnswerButtons();
    for (size_t i = 0; i < phrase.PlayerAnswers.size() && i < buttons.size(); ++i) {
        const PlayerPhrase answer = phrase.PlayerAnswers[i];
        if (dv::Text* label = LabelOf(*buttons[i])) label->text = answer.Title;
        buttons[i]->onClick.AddListener([this, answer] { OnAnswerCheck(answer); });
    }
    // As with a drawn phrase, an empty list of answers still needs a way out of the frozen game.
    if (phrase.PlayerAnswers.empty()) OfferLeave();
    ShowOnlyUsedAnswers();
}

} // namespace Duskvane
