/*
 * Drives the player's display in the game scene: it shows state pushed by other managers and
 * passes clicks and keys on to them. Awake sets what must hold early, Start binds the buttons, and
 * the FirstRun routine puts the screens into their opening state, subscribes to the clock, sleep
 * and player events, then starts the frame counter. From there the events update the widgets,
 * while Update handles the keys. The widgets are handles filled from scene data; any may be empty,
 * and the code checks each before use.
 */
#include "ui/GameUIManager.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Managers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "items/InventoryScreen.h"
#include "items/TradingScreen.h"
#include "player/PlayerStats.h"
#include "player/SleepManager.h"
#include "player/WeaponController.h"
#include "services/AnalyticsEventsHelper.h"
#include "services/FpsTracker.h"
#include "story/StoryManager.h"
#include "ui/BigMapPopup.h"
#include "ui/CorpseItemsPanel.h"
#include "ui/DeadScreen.h"
#include "ui/FixPopup.h"
#include "ui/NotepadScreen.h"
#include "ui/UiTexts.h"
#include "world/GameTimeManager.h"

namespace Duskvane {

namespace {

// Looks at the object's own switch only, so it can be true for an object whose parent is hidden.
// An empty handle counts as hidden.
bool Shown(const dv::Handle<dv::GameObject>& object) {
    const dv::GameObject* go = object.Get();
    return go && go->ActiveSelf();
}

// Does nothing if the object is already in the wanted state, so callers may repeat the call
// freely.
void Show(const dv::Handle<dv::GameObject>& object, bool visible) {
    if (dv::GameObject* go = object.Get(); go && go->ActiveSelf() != visible) go->SetActive(visible);
}

dv::Text* ChildLabel(dv::GameObject& parent, std::string_view name) {
    dv::Transform* child = parent.GetTransform().Find(name);
    return child ? child->GetGameObject().GetComponent<dv::Text>() : nullptr;
}

} // namespace

const char* GameUIManager::ActionLabelKey(ActionType type) {
    switch (type) {
    case ActionType::PickItem:
        return "actionPick";
    case ActionType::Dialog:
        return "actionSpeak";
    case ActionType::SearchCorpse:
        return "actionSearch";
    case ActionType::CollectHarvest:
        return "actionCollect";
    case ActionType::CloseHatch:
        return "actionCloseHatch";
    }
    // Reached by a value without a case. ShowActionButton takes the empty key to mean that the
    // button gets neither a new label nor a sound.
    return "";
}

// The strings are the field names of the scene data, so their spelling, odd or not, has to stay in
// step with it when a member is renamed.
void GameUIManager::Reflect(dv::TypeBuilder<GameUIManager>& b) {
    b.Field("playerCamera", &GameUIManager::playerCamera)
        .Field("uiCamera", &GameUIManager::uiCamera)
        .Field("actionButton", &GameUIManager::actionButton)
        .Field("sleepButton", &GameUIManager::sleepButton)
        .Field("bloodHit", &GameUIManager::bloodHit)
        .Field("healthLine", &GameUIManager::healthLine)
        .Field("stateLine", &GameUIManager::stateLine)
        .Field("outfitStateLine", &GameUIManager::outfitStateLine)
        .Field("playerLevel", &GameUIManager::playerLevel)
        .Field("textDate", &GameUIManager::textDate)
        .Field("textTime", &GameUIManager::textTime)
        .Field("helpFocusedAction", &GameUIManager::helpFocusedAction)
        .Field("sleepText", &GameUIManager::sleepText)
        .Field("fpsCount", &GameUIManager::fpsCount)
        .Field("countAmmo", &GameUIManager::countAmmo)
        .Field("addedScoresText", &GameUIManager::addedScoresText)
        .Field("textChangeSlotFirst", &GameUIManager::textChangeSlotFirst)
        .Field("textChangeSlotSecond", &GameUIManager::textChangeSlotSecond)
        .Field("hitDamageAnim", &GameUIManager::hitDamageAnim)
        .Field("hitDamageImage", &GameUIManager::hitDamageImage)
        .Field("bloodMarks", &GameUIManager::bloodMarks)
        .Field("deadScreen", &GameUIManager::deadScreen)
        .Field("deadScreenView", &GameUIManager::deadScreenView)
        .Field("landedZone", &GameUIManager::landedZone)
        .Field("breakMessage", &GameUIManager::breakMessage)
        .Field("newLevelMessage", &GameUIManager::newLevelMessage)
        .Field("buttonChangeSlot", &GameUIManager::buttonChangeSlot)
        .Field("fontBenderRegular", &GameUIManager::fontBenderRegular)
        .Field("fontBenderBold", &GameUIManager::fontBenderBold)
        .Field("notepadMarkAnimator", &GameUIManager::notepadMarkAnimator)
        .Field("hungerIcon", &GameUIManager::hungerIcon)
        .Field("freeExperiencePoints", &GameUIManager::freeExperiencePoints)
        .Field("animatorTutorialButton", &GameUIManager::animatorTutorialButton)
        .Field("helpPointer", &GameUIManager::helpPointer)
        .Field("audioClipButtonClick", &GameUIManager::audioClipButtonClick)
        .Field("audioClipPickItem", &GameUIManager::audioClipPickItem)
        .Field("PlayerStatsPanel", &GameUIManager::PlayerStatsPanel)
        .Field("acceptJumpToLevel", &GameUIManager::acceptJumpToLevel)
        .Field("fixPopup", &GameUIManager::fixPopup)
        .Field("endGamePopup", &GameUIManager::endGamePopup)
        .Field("notAviableLocationPopup", &GameUIManager::notAviableLocationPopup)
        .Field("tutorialUI", &GameUIManager::tutorialUI)
        .Field("screenLoadLevelProgress", &GameUIManager::screenLoadLevelProgress)
        .Field("screenRetentionHunger", &GameUIManager::screenRetentionHunger)
        .Field("controllMovementArrows", &GameUIManager::controllMovementArrows)
        .Field("controllMovementJoystick", &GameUIManager::controllMovementJoystick)
        .Field("controllRotationJoystick", &GameUIManager::controllRotationJoystick)
        .Field("controllRotationArea", &GameUIManager::controllRotationArea)
        .Field("loadGameScreen", &GameUIManager::loadGameScreen)
        .Field("parentSavesButton", &GameUIManager::parentSavesButton)
        .Field("savesListPopupGamepadExit", &GameUIManager::savesListPopupGamepadExit)
        .Field("attackButton", &GameUIManager::attackButton)
        .Field("notepadButton", &GameUIManager::notepadButton)
        .Field("tutorialButton", &GameUIManager::tutorialButton)
        .Field("newGameButton", &GameUIManager::newGameButton)
        .Field("clearSavesButton", &GameUIManager::clearSavesButton);
}

void GameUIManager::Awake() {
    // Registered in Awake so that the veto is in place before this component's Start runs.
    GameManager::OnFreezeGameAllowed.Add(this, &GameUIManager::KeepTimeWhileLoadGameScreen);
    if (dv::Text* ammo = countAmmo.Get()) ammo->text.clear();
    SetHelpPointerVisible(false);
    SetOutfitStateLine(0);
}

void GameUIManager::KeepTimeWhileLoadGameScreen(bool& allowed) {
    // Changes the answer only to false, so it cannot undo a refusal another listener has already
    // given.
    if (IsLoadGameScreen()) allowed = false;
}

void GameUIManager::Start() {
    BindButtons();
    StartRoutine(FirstRun());
}

namespace {

// Gives a button the click sound followed by one of the display's methods. A button the scene
// lacks is skipped, and the handle keeps a click harmless once the display is gone.
template <class Method> void Bind(dv::Button* button, GameUIManager* ui, Method method) {
    if (!button) return;
    dv::Handle<GameUIManager> self(ui);
    button->onClick.AddListener([self, method] {
        if (GameUIManager* owner = self.Get()) {
            owner->PlayButtonSound();
            (owner->*method)();
        }
    });
}

/// The button named `name` under `root`: the closing buttons of the display's popups.
dv::Button* ButtonUnder(const dv::Handle<dv::GameObject>& root, std::string_view name) {
    if (!root) return nullptr;
    // The popups are normally hidden when this runs, so inactive children are included; otherwise
    // their closing buttons would be missed.
    for (dv::Button* b : root.Get()->GetComponentsInChildren<dv::Button>(true))
        if (b->GetGameObject().Name() == name) return b;
    return nullptr;
}

} // namespace

void GameUIManager::BindButtons() {
    Bind(attackButton.Get(), this, &GameUIManager::ButtonAttack_Click);
    Bind(tutorialButton.Get(), this, &GameUIManager::ShowTutorialUIGamepad);
    Bind(newGameButton.Get(), this, &GameUIManager::StartGameClick);
    Bind(clearSavesButton.Get(), this, &GameUIManager::ButtonClearOldSaves_Click);
    if (dv::GameObject* slot = buttonChangeSlot.Get())
        Bind(slot->GetComponent<dv::Button>(), this, &GameUIManager::ButtonChangeSlot_Click);
    // Bound by hand because Bind takes only methods of this class, while this click goes to
    // NotepadScreen. It therefore plays no click sound from here.
    if (dv::Button* notepad = notepadButton.Get()) {
        notepad->onClick.AddListener([] {
            if (NotepadScreen* screen = dv::Managers::Find<NotepadScreen>()) screen->SetVisible(true);
        });
    }
    Bind(ButtonUnder(endGamePopup, "BtnClose"), this, &GameUIManager::HideEndGamePopup);
    Bind(ButtonUnder(notAviableLocationPopup, "BtnClose"), this,
         &GameUIManager::CloseNotAviableLocationPopup);
}

void GameUIManager::OnDestroy() {
    // The token is empty if the display goes before FirstRun has subscribed to a clock, and then
    // there is nothing to remove.
    if (GameTimeManager* clock = dv::Managers::Find<GameTimeManager>(); clock && gameTimeToken)
        clock->OnGameTimeChanged.Remove(gameTimeToken);
    gameTimeToken = {};
}

void GameUIManager::ShowPlayerHealth(int health) {
    // The blood effect starts at the threshold itself, not just below it, and goes away once
    // health rises above it.
    const bool low = health <= PlayerStats::countHealthFromStartLowHealthEffect;
    if (BloodHitVisible() != low) SetBloodHitVisible(low);
    // The line takes a share of 1, so a health of 45 fills 0.45 of it.
    SetHealthLineValue(float(health) / 100.0f);
}

namespace {
StoryManager::StoryPhase CurrentStoryPhase() {
    const StoryManager* story = dv::Managers::Find<StoryManager>();
    // Without a StoryManager the analytics events report the opening phase.
    return story ? story->CurrentPhase() : StoryManager::StoryPhase::StartGame;
}
} // namespace

void GameUIManager::ShowPlayerFailed() {
    SetDeadScreenVisible(true);
    // The screen is already up by now, so a missing PlayerStats costs only the health value of the
    // event, which is sent as 0.
    const PlayerStats* stats = PlayerStats::Instance();
    AnalyticsEventsHelper::SendFailEvent(CurrentStoryPhase(), stats ? float(stats->Health()) : 0.0f);
}

void GameUIManager::ShowPlayerRespawned() {
    SetDeadScreenVisible(false);
    AnalyticsEventsHelper::SendRespawnEvent(CurrentStoryPhase());
}

void GameUIManager::ShowCurrentGameTime() {
    if (const GameTimeManager* clock = GameTimeManager::Instance()) ShowGameTime(clock->GameTime());
}

// A routine, so that its last steps can wait for the end of the frame. The subscriptions come
// before the wait so that events raised later in the first frame are not lost.
dv::Routine GameUIManager::FirstRun() {
    SetStartScreens();
    HideHelpFocused();
    SetMovingControlType();
    SetButtonTutorialUIAnimation(false);
    if (GameTimeManager* clock = GameTimeManager::Instance()) {
        // The token is kept because OnDestroy needs it to take this listener off the clock.
        gameTimeToken = clock->OnGameTimeChanged.Add(this, &GameUIManager::ShowCurrentGameTime);
        ShowCurrentGameTime(); // the clock's time now, not the layout's until its first tick
    }
    // The sleep manager decides when sleeping is possible and raises events; the display only
    // switches the button and the text. A scene without one leaves the button without this click
    // handler.
    if (SleepManager* sleep = dv::Managers::Find<SleepManager>()) {
        sleep->OnSleepButtonVisible.Add(this, &GameUIManager::SetSleepButtonVisible);
        sleep->OnUnaviableSleepTextVisible.Add(this, &GameUIManager::SetUnaviableSleepTextVisible);
        if (dv::Button* button = sleepButton.Get())
            button->onClick.AddListener([] {
                if (SleepManager* sleeping = SleepManager::Instance()) sleeping->StartSleep();
            });
    }
    // The player's numbers arrive through these events, so PlayerStats does not have to be asked
    // for them on each frame.
    if (PlayerStats* stats = dv::Managers::Find<PlayerStats>()) {
        stats->OnHealthShown.Add(this, &GameUIManager::ShowPlayerHealth);
        stats->OnDamageTaken.Add(this, &GameUIManager::ShowDamageAnimation);
        stats->OnAddedScores.Add(this, &GameUIManager::ShowAddedScoresMessage);
        stats->OnNewLevel.Add(this, &GameUIManager::ShowNewLevelMessage);
        stats->OnLevelChanged.Add(this, &GameUIManager::SetPlayerLevel);
        stats->OnFreeScoresChanged.Add(this, &GameUIManager::UpdateFreeExperience);
        stats->OnFailed.Add(this, &GameUIManager::ShowPlayerFailed);
        stats->OnRespawned.Add(this, &GameUIManager::ShowPlayerRespawned);
    }
    co_await dv::WaitForEndOfFrame();
    UpdateFreeExperience();
    StartRoutine(ShowingFps());
}

// Sets the screens to a known state whatever was left active in the scene. The order does not
// matter, as each call touches its own screen.
void GameUIManager::SetStartScreens() {
    SetVisiblePlayerStatsScreen(false);
    SetDeadScreenVisible(false);
    SetLandedZoneIcon(false);
    if (TradingScreen* trading = dv::Managers::Find<TradingScreen>()) trading->Close();
    HideAcceptJumpToLevel();
}

dv::Routine GameUIManager::ShowingFps() {
    while (true) {
        if (dv::Text* label = fpsCount.Get()) {
            const FpsTracker* tracker = FpsTracker::Instance();
            label->text = std::to_string(tracker ? tracker->CurrentFps() : 0);
        }
        // Waits in real time, so the counter goes on updating while the game is frozen and scaled
        // time stands still.
        co_await dv::WaitForSecondsRealtime(fpsUpdateInterval);
    }
}

// --- Context action and focus help ---

void GameUIManager::ShowActionButton(ActionType type, std::function<void()> acceptEvent) {
    // Each call sets up the one shared button anew for the current action: it is shown, emptied of
    // handlers and given a label, a sound and the action.
    dv::Button* button = actionButton.Get();
    if (!button) {
        dv::Log::Error("GameUIManager: the scene gives no actionButton");
        return;
    }
    if (!button->GetGameObject().ActiveSelf()) button->GetGameObject().SetActive(true);
    // Without this, handlers would pile up from call to call and one press would also run the
    // actions of earlier objects.
    button->onClick.RemoveAllListeners();
    const char* key = ActionLabelKey(type);
    if (*key) {
        if (dv::Text* label = ChildLabel(button->GetGameObject(), "Text")) label->text = UiTexts::Get(key);
        // Picking up has its own sound and the other actions share the button click. The name is a
        // reference, but the capture below copies the sound, so the handler does not depend on the
        // member.
        const dv::SoundRef& clip = type == ActionType::PickItem ? audioClipPickItem : audioClipButtonClick;
        dv::Handle<GameUIManager> self(this);
        button->onClick.AddListener([self, clip] {
            if (GameUIManager* ui = self.Get()) ui->PlayClip(clip);
        });
    }
    // Added after the sound handler. An empty acceptEvent is allowed and makes the press do
    // nothing more.
    button->onClick.AddListener([accept = std::move(acceptEvent)] {
        if (accept) accept();
    });
}

void GameUIManager::ShowHelpFocused(const std::string& message) {
    dv::Text* label = helpFocusedAction.Get();
    if (!label) return;
    if (!label->GetGameObject().ActiveSelf()) label->GetGameObject().SetActive(true);
    // The text is assigned only when it differs, so repeating the same message leaves the label
    // untouched.
    if (label->text != message) label->text = message;
}

// Takes away the action button along with the help text, so one call ends everything offered for
// the focused object.
void GameUIManager::HideHelpFocused() {
    if (dv::Text* label = helpFocusedAction.Get(); label && label->GetGameObject().ActiveSelf())
        label->GetGameObject().SetActive(false);
    if (dv::Button* button = actionButton.Get(); button && button->GetGameObject().ActiveSelf())
        button->GetGameObject().SetActive(false);
}

bool GameUIManager::ActionButtonVisible() const {
    const dv::Button* button = actionButton.Get();
    // Asks about the whole hierarchy, unlike Shown: a button under a hidden parent cannot be seen
    // and must not react to the key.
    return button && button->GetGameObject().ActiveInHierarchy();
}

void GameUIManager::PressActionButton() {
    if (!ActionButtonVisible()) return;
    dv::Button* button = actionButton.Get();
    // Runs the same handlers as a click, sound included, and respects a button that is switched
    // off.
    if (button->interactable) button->onClick.Invoke();
}

// --- Hot keys ---

void GameUIManager::Update() {
    // The keys are read on the frame they go down, so holding one does not repeat its action.
    // Escape comes first, so an E on the same frame meets the screens as Escape left them.
    if (dv::Input::GetKeyDown(dv::KeyCode::Escape)) HandleEscape();
    if (dv::Input::GetKeyDown(dv::KeyCode::E)) PressActionButton();
    // With the mouse captured for looking, its left button is the attack button.
    if (dv::Cursor::Locked() && dv::Input::GetMouseButtonDown(0)) ButtonAttack_Click();
}

bool GameUIManager::AnyScreenBlocksStatsPanel() const {
    // These two are not closed by Escape; they only keep the stats panel from being toggled while
    // they are shown.
    return Shown(screenLoadLevelProgress) || Shown(tutorialUI);
}

// Closes at most one screen per press, the first open one in the order below, hence the return
// after each. With the repair popup open over a talk, the first press closes the popup and the
// next one stops at the dialog check.
void GameUIManager::HandleEscape() {
    if (FixPopupVisible()) {
        SetFixPopupVisible(false);
        return;
    }
    if (InventoryScreen* inventory = dv::Managers::Find<InventoryScreen>();
        inventory && inventory->Visbily()) {
        inventory->SetVisbily(false);
        return;
    }
    if (CorpseItemsPanel* corpse = dv::Managers::Find<CorpseItemsPanel>(); corpse && corpse->Visible()) {
        corpse->Hide();
        return;
    }
    if (NotepadScreen* notepad = dv::Managers::Find<NotepadScreen>(); notepad && notepad->Visible()) {
        notepad->SetVisible(false);
        return;
    }
    if (BigMapPopup* map = dv::Managers::Find<BigMapPopup>(); map && map->Visible()) {
        map->ClosePopup();
        return;
    }
    if (Shown(screenRetentionHunger)) {
        HideRetentionHungerPopup();
        return;
    }
    // A talk, the dead screen and the load screen swallow the key: they stay open and the stats
    // panel does not appear over them.
    if (IsDialogVisible() || DeadScreenVisible() || IsLoadGameScreen()) return;
    if (AnyScreenBlocksStatsPanel()) return;
    // With nothing else open, Escape toggles the stats panel. The setter may still refuse to open
    // it.
    SetVisiblePlayerStatsScreen(!VisiblePlayerStatsScreen());
}

// --- Sounds ---

void GameUIManager::PlayClip(const dv::SoundRef& clip) const {
    // An empty reference means that the scene sets no sound, which is not an error. A missing
    // AudioManager is logged, and a clip that does not load is passed over in silence.
    if (clip.Empty()) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) {
        dv::Log::Error("GameUIManager: no AudioManager in the scene to play '", clip.Path(), "'");
        return;
    }
    if (auto loaded = dv::AudioClip::Get(clip.Path())) audio->PlayUIClip(std::move(loaded));
}

dv::Camera* GameUIManager::UICamera() const {
    return uiCamera.Get();
}

dv::GameObject* GameUIManager::MovementJoystickObject() const {
    return controllMovementJoystick.Get();
}

dv::GameObject* GameUIManager::RotationJoystickObject() const {
    return controllRotationJoystick.Get();
}

dv::GameObject* GameUIManager::RotationAreaObject() const {
    return controllRotationArea.Get();
}

void GameUIManager::PlayButtonSound() {
    PlayClip(audioClipButtonClick);
}

// --- Show/hide switches ---

bool GameUIManager::BloodHitVisible() const {
    return Shown(bloodHit);
}
void GameUIManager::SetBloodHitVisible(bool visible) {
    Show(bloodHit, visible);
}
bool GameUIManager::DeadScreenVisible() const {
    return Shown(deadScreen);
}
void GameUIManager::SetDeadScreenVisible(bool visible) {
    if (dv::GameObject* screen = deadScreen.Get()) screen->SetActive(visible);
}
// Searches the scene only while the handle is empty and keeps the first popup found, so later
// calls cost no search. The result is null if the scene has none.
dv::GameObject* GameUIManager::FixPopupObject() {
    // The repair popup is a canvas of its own above the dialogs, not a part of the display's template.
    if (!fixPopup.Get())
        for (FixPopup* popup : GetGameObject().GetScene().FindObjectsOfType<FixPopup>(true)) {
            fixPopup = &popup->GetGameObject();
            break;
        }
    return fixPopup.Get();
}

bool GameUIManager::FixPopupVisible() const {
    return Shown(fixPopup);
}
void GameUIManager::SetFixPopupVisible(bool visible) {
    // Fills the handle before Show reads it. Without this call, a display whose scene data sets no
    // fixPopup would have nothing to switch.
    FixPopupObject();
    Show(fixPopup, visible);
}
bool GameUIManager::VisiblePlayerStatsScreen() const {
    return Shown(PlayerStatsPanel);
}
void GameUIManager::SetVisiblePlayerStatsScreen(bool visible) {
    // The panel cannot be opened while time stands still, but closing it is let through, so it
    // cannot get stuck on a frozen game.
    if (visible && dv::Time::TimeScale() == 0) return;
    if (dv::GameObject* panel = PlayerStatsPanel.Get()) panel->SetActive(visible);
}
bool GameUIManager::LandedZoneIcon() const {
    return Shown(landedZone);
}
void GameUIManager::SetLandedZoneIcon(bool visible) {
    Show(landedZone, visible);
}
bool GameUIManager::HungerIconVisible() const {
    return Shown(hungerIcon);
}
void GameUIManager::SetHungerIconVisible(bool visible) {
    Show(hungerIcon, visible);
}

void GameUIManager::SetMarkNotepadButton(bool marked) {
    // The names are animator states, so the notepad mark's controller has to contain both.
    if (dv::Animator* animator = notepadMarkAnimator.Get()) animator->Play(marked ? "Mark" : "Idle");
}

bool GameUIManager::IsLoadGameScreen() const {
    return Shown(loadGameScreen);
}

void GameUIManager::SetSleepButtonVisible(bool visible) {
    if (dv::Button* button = sleepButton.Get()) button->GetGameObject().SetActive(visible);
}
void GameUIManager::SetUnaviableSleepTextVisible(bool visible) {
    if (dv::Text* label = sleepText.Get()) label->GetGameObject().SetActive(visible);
}
void GameUIManager::SetBreakMessageVisible(bool visible) {
    if (dv::GameObject* message = breakMessage.Get()) message->SetActive(visible);
}
void GameUIManager::SetHelpPointerVisible(bool visible) {
    if (dv::GameObject* pointer = helpPointer.Get()) pointer->SetActive(visible);
}
void GameUIManager::SetHelpPointerScreenPosition(dv::Vector2 position) {
    if (dv::GameObject* pointer = helpPointer.Get())
        if (auto* rect = dv::RectTransform::Of(*pointer)) rect->SetAnchoredPosition(position);
}
void GameUIManager::ShowEndGamePopup() {
    Show(endGamePopup, true);
}
void GameUIManager::HideEndGamePopup() {
    Show(endGamePopup, false);
}
void GameUIManager::ShowNotAviableLocationPopup() {
    Show(notAviableLocationPopup, true);
}
void GameUIManager::CloseNotAviableLocationPopup() {
    Show(notAviableLocationPopup, false);
}
void GameUIManager::ShowRetentionHungerPopup() {
    Show(screenRetentionHunger, true);
}
void GameUIManager::HideRetentionHungerPopup() {
    Show(screenRetentionHunger, false);
}

// --- Controls ---

void GameUIManager::SetMovingControlType() {
    // All four controls are hidden first and then one of each kind is shown, so a changed setting
    // cannot leave two kinds on screen. Joystick with Touchpad gives controllMovementJoystick and
    // controllRotationArea; other settings fall to the arrows and the rotation joystick.
    Show(controllMovementArrows, false);
    Show(controllMovementJoystick, false);
    Show(controllRotationJoystick, false);
    Show(controllRotationArea, false);
    Show(GameSettings::MovementControl() == TypeMovementControll::Joystick ? controllMovementJoystick
                                                                           : controllMovementArrows,
         true);
    Show(GameSettings::RotationControll() == TypeRotationControll::Touchpad ? controllRotationArea
                                                                            : controllRotationJoystick,
         true);
}

void GameUIManager::SetMovementControllVisiblity(bool visibility) {
    if (visibility) {
        // Showing goes through the settings again, so it picks the control now chosen and also
        // brings back the rotation control.
        SetMovingControlType();
        return;
    }
    // Hiding covers the movement controls only; the rotation control stays as it is, so the player
    // can still look around.
    Show(controllMovementArrows, false);
    Show(controllMovementJoystick, false);
}

void GameUIManager::ShowTutorialUIGamepad() {
    Show(tutorialUI, true);
}

void GameUIManager::SetButtonTutorialUIAnimation(bool enabled) {
    dv::Animator* animator = animatorTutorialButton.Get();
    if (!animator) return;
    animator->SetEnabled(enabled);
    // An animator stopped in the middle of its clip leaves the button at whatever scale it had, so
    // the normal size is put back by hand.
    if (!enabled) animator->GetTransform().SetLocalScale({1, 1, 1});
}

// Records the reason and hands it to the dead screen, but does not show that screen;
// ShowPlayerFailed does.
void GameUIManager::SetDeadReason(const std::string& reason) {
    deadReason = reason;
    deadByStory = true;
    if (dv::GameObject* screen = deadScreen.Get())
        if (DeadScreen* view = screen->GetComponent<DeadScreen>()) view->SetStoryFailReason(reason);
}

void GameUIManager::ExitToMenu() {
    dv::SceneManager::LoadScene("MainMenu");
}

void GameUIManager::ButtonAttack_Click() {
    // Reached both from the attack button, which adds the click sound through Bind, and from the
    // captured mouse in Update, which does not.
    if (WeaponController* weapons = dv::Managers::Find<WeaponController>()) weapons->ActionAttack();
}

void GameUIManager::ButtonChangeSlot_Click() {
    if (WeaponController* weapons = dv::Managers::Find<WeaponController>()) weapons->ChangeSlot();
    // Runs after the change so that the button reflects the slots as they now stand.
    UpdateSlotButtonVisible();
}

} // namespace Duskvane
