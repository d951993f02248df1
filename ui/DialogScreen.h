// The conversation screen of the game scene: the character's name, the history of the talk (newest
// on top) and a fixed row of answer buttons. Answers lead to phrases; a phrase's action gives or
// takes items and money, heals, opens trading or repair, starts a story script or ends the talk.
// The game is frozen while it is shown.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"
#include "text/DialogTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace dv {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace dv

namespace Duskvane {

class IDialog;

class DialogScreen : public MyBehaviour {
public:
    using DialogPhrase = DialogTypes::DialogPhrase;
    using PlayerPhrase = DialogTypes::PlayerPhrase;

    static constexpr int healingPrice = 1;
    static constexpr const char* missingPhraseText = "MISSING_DIALOG_PHRASE";
    static constexpr const char* leaveKey = "dialogsLeave";

    static DialogScreen* Instance() { return dv::Managers::Get<DialogScreen>(); }

    bool IsDialogVisible() const;

    /// Freezes the game, shows the screen with an empty history and draws phrase "1.1". The
    /// character must be a scene component.
    void StartDialog(IDialog& dialogableNpc);
    /// Unfreezes the game and hides the screen.
    void ExitDialog();
    /// Shows phrase `currentID` of the character with numbered answers.
    void DrawCurrentPhrase(std::string_view currentID);
    /// Every answer button gets an empty label and loses its click handlers.
    void ClearPlayerButtons();
    /// Runs what the phrase the answer links to asks for.
    void OnAnswerCheck(const PlayerPhrase& answer);
    /// Echoes the answer into the history and draws the phrase it links to.
    void DrawPlayerAnswer(const PlayerPhrase& answer);
    void GiveItem(std::string_view itemID, const DialogPhrase& phrase);
    void GetItem(std::string_view items, const DialogPhrase& phrase);
    void GiveMoney(std::string_view moneyCount, const DialogPhrase& phrase);
    void LaunchScript(const DialogPhrase& phrase);
    void HillPlayer();

    /// The history as shown, newest entry first.
    const std::string& History() const { return history; }
    /// The answer buttons in screen order.
    std::vector<dv::Button*> AnswerButtons() const;
    IDialog* DialogableNpc() const;

    void Awake() override;
    void Start() override;

    static void Reflect(dv::TypeBuilder<DialogScreen>& b);

    // Scene data.
    dv::Handle<dv::GameObject> dialogScreen; ///< the screen's root
    dv::Handle<dv::Text> npcName;
    dv::Handle<dv::Transform> playerAnswers; ///< holds the answer buttons, each with one label
    dv::Handle<dv::Text> dialogHisory;

private:
    void PutInFront(std::string entry);
    /// The action entry: the name, the interface text of `key` and the payload in brackets.
    void PutActionEntry(std::string_view key, std::string_view payload);
    /// After an action: the phrase's answers with their bare titles, without the button sound.
    void DrawActionAnswers(const DialogPhrase& phrase);
    /// A phrase that cannot go on (missing, or without answers) gets one answer that ends the talk.
    void OfferLeave();
    void ShowOnlyUsedAnswers();
    void OpenTrading(const IDialog& npc);
    std::string Name() const;
    static std::string UiText(std::string_view key);
    static dv::Text* LabelOf(dv::Button& button);

    dv::Handle<dv::Component> dialogableNpc;
    std::string history;
};

} // namespace Duskvane
