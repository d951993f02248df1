/*
 * Moves a peaceful character round its points through a chain of routines: WalkToCurrentPoint,
 * ArrivalRoutine, StayRoutine, LeavePoint, then walking again. Each link starts the next, and they
 * share currentPointIndex, gotPoint (standing at the point rather than walking) and endPointDate
 * (when the stay ends, in game time). Start enters the chain in the middle when gotPoint is
 * already set. Footsteps and the fitting of the dialog collider run beside the chain in routines
 * of their own. A story phase can hide the character, but the routines go on, so it keeps its
 * timetable unseen.
 */
#include "characters/NonCombatantController.h"

#include "characters/FigureCapsule.h"
#include "characters/NonCombatantStory.h"
#include "core/GameSettings.h"
#include "engine/animation/Animator.h"
#include "engine/assets/LoadReport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Managers.h"
#include "text/NamesText.h"
#include "text/UIText.h"
#include "world/GameTimeManager.h"

#include <algorithm>

namespace Duskvane {

namespace {

using Action = NonCombatantPoint::TypeActionOnPoint;

// PlayState starts this animator state and LeavePoint waits for it by name, so it must match the
// state's name in the animator.
constexpr const char* goingState = "Going";

dv::Random& Dice() {
    return dv::Random::Global();
}

} // namespace

void NonCombatantController::Reflect(dv::TypeBuilder<NonCombatantController>& b) {
    b.Field("points", &NonCombatantController::points)
        .Field("dialogSchemaName", &NonCombatantController::dialogSchemaName)
        .Field("disablePhases", &NonCombatantController::disablePhases)
        .Field("dialogNameKey", &NonCombatantController::dialogNameKey)
        .Field("dialogCollider", &NonCombatantController::dialogCollider)
        .Field("audioClipsSteps", &NonCombatantController::audioClipsSteps)
        .Field("projectorShadow", &NonCombatantController::projectorShadow)
        .Field("animator", &NonCombatantController::animator);
}

void NonCombatantController::Awake() {
    // The agent stays off except while walking; WalkToCurrentPoint switches it on.
    if (dv::NavMeshAgent* agent = cacheNavMeshAgent()) agent->SetEnabled(false);
}

void NonCombatantController::Start() {
    if (!animator) animator = cacheAnimator();
    LoadDialogPhrases();
    if (UIText* ui = dv::Managers::Find<UIText>())
        languageToken = ui->EventUpdateByNewLanguage.Add(this, &NonCombatantController::LoadDialogPhrases);

    // The event reports later changes, so the phase already in force is applied by hand first.
    OnChangedPhase();
    phaseToken = NonCombatantStory::OnPhaseChanged().Add(this, &NonCombatantController::OnChangedPhase);
    // FittingDialogCollider ends at once without an animator, so this must follow the fallback
    // lookup above.
    StartRoutine(FittingDialogCollider());

    if (points.empty()) {
        dv::Log::Error("peaceful character '", TemplateName(),
                       "' has no routine points; it stays where it is");
        return;
    }
    // A negative index means no point has been chosen and is replaced silently; one past the end
    // is logged first. With 5 points the draw gives 0 to 4. gotPoint is cleared because the
    // character is not standing at the newly drawn point.
    if (currentPointIndex < 0 || currentPointIndex >= int(points.size())) {
        if (currentPointIndex >= int(points.size()))
            dv::Log::Error("peaceful character '", TemplateName(), "': point ", currentPointIndex, " of ",
                           points.size(), " does not exist; it picks another");
        currentPointIndex = Dice().RangeExclusive(0, int(points.size()));
        gotPoint = false;
    }
    // A character already at its point resumes the stay with the endPointDate it holds; no new
    // length is drawn.
    if (gotPoint) {
        StartRoutine(StayRoutine());
        StartPointAction();
    } else {
        WalkToCurrentPoint();
        endPointDate = Now();
        PlayState(goingState);
        StartRoutine(ArrivalRoutine());
    }
    StartRoutine(StepsRoutine());
}

void NonCombatantController::OnDestroy() {
    // The UI texts may already be gone when the character is destroyed, hence the lookup and test.
    if (UIText* ui = dv::Managers::Find<UIText>()) ui->EventUpdateByNewLanguage.Remove(languageToken);
    NonCombatantStory::OnPhaseChanged().Remove(phaseToken);
}

const std::string& NonCombatantController::TemplateName() const {
    // The character may sit below other objects, so the name is taken from the topmost parent.
    const dv::Transform* top = &GetTransform();
    while (top->Parent())
        top = top->Parent();
    return top->GetGameObject().Name();
}

NonCombatantPoint* NonCombatantController::CurrentPoint() const {
    if (currentPointIndex < 0 || currentPointIndex >= int(points.size())) return nullptr;
    return points[size_t(currentPointIndex)].Get();
}

DateTime NonCombatantController::Now() const {
    const GameTimeManager* clock = GameTimeManager::Instance();
    // Without a clock this returns endPointDate itself, so StayRoutine's test Now() < endPointDate
    // is false and the stay ends at once.
    return clock ? clock->GameTime() : endPointDate;
}

// ------------------------------------------------------------------ the routine

void NonCombatantController::WalkToCurrentPoint() {
    NonCombatantPoint* point = CurrentPoint();
    dv::NavMeshAgent* agent = cacheNavMeshAgent();
    if (!point || !agent) {
        if (!agent) dv::Log::Error("peaceful character '", TemplateName(), "' has no navigation agent");
        return;
    }
    // Awake and ArrivalRoutine leave the agent off, so it is switched on before it gets a
    // destination.
    agent->SetEnabled(true);
    agent->SetDestination(point->GetTransform().Position());
}

dv::Routine NonCombatantController::ArrivalRoutine() {
    co_await dv::WaitNextFrame();
    while (true) {
        NonCombatantPoint* point = CurrentPoint();
        if (!point) co_return;
        if (dv::Vector3::Distance(GetTransform().Position(), point->GetTransform().Position()) <=
            distanceToArrive)
            break;
        co_await dv::WaitForSeconds(checkInterval);
    }
    // Switched off before the loop below writes the transform, so that the agent and the loop do
    // not both move the character.
    if (dv::NavMeshAgent* agent = cacheNavMeshAgent()) agent->SetEnabled(false);

    // The agent stops as much as distanceToArrive short; it takes the last steps while it turns, so
    // that it sits on the seat and lies on the bed rather than beside them.
    const dv::Vector3 fromPosition = GetTransform().Position();
    const dv::Quaternion fromRotation = GetTransform().Rotation();
    float elapsed = 0;
    while (elapsed < turnOnPointDuration) {
        co_await dv::WaitNextFrame();
        // The point is fetched again after each wait because it may vanish meanwhile; the routine
        // then ends.
        NonCombatantPoint* point = CurrentPoint();
        if (!point) co_return;
        elapsed += dv::Time::DeltaTime();
        // The clamp makes the last step land exactly on the point: for a duration of 1 second, an
        // elapsed time of 1.03 gives t = 1, not 1.03.
        const float t = std::min(elapsed / turnOnPointDuration, 1.0f);
        GetTransform().SetPosition(dv::Vector3::Lerp(fromPosition, point->GetTransform().Position(), t));
        GetTransform().SetRotation(dv::Quaternion::Slerp(fromRotation, point->GetTransform().Rotation(), t));
    }

    gotPoint = true;
    const double hours = Dice().Range(minHoursOnPoint, maxHoursOnPoint);
    // The stay is measured on the game clock: 1.5 hours adds 5400 game seconds, with any fraction
    // of a second dropped.
    endPointDate = Now().AddSeconds(int64_t(hours * 3600.0));
    StartPointAction();
    StartRoutine(StayRoutine());
}

dv::Routine NonCombatantController::StayRoutine() {
    while (Now() < endPointDate)
        co_await dv::WaitForSeconds(checkInterval);
    gotPoint = false;
    const NonCombatantPoint* point = CurrentPoint();
    // The action must be read before ChooseNextPoint changes the index, since LeavePoint has to
    // end the old point's pose, not the new one's. A missing point counts as Staying, which needs
    // no getting up.
    const Action ended = point ? point->ActionOnPoint() : Action::Staying;
    ChooseNextPoint();
    StartRoutine(LeavePoint(ended));
}

void NonCombatantController::ChooseNextPoint() {
    const int count = int(points.size());
    // With a single point the character sets out for the same one again, and the draw below never
    // gets an empty range.
    if (count <= 1) {
        currentPointIndex = 0;
        return;
    }
    // A pick among the others: a uniform index over count - 1, shifted past the current one.
    int next = Dice().RangeExclusive(0, count - 1);
    // With 5 points and the current one 2, the draw gives 0 to 3: 0 and 1 stand, 2 becomes 3 and 3
    // becomes 4, so 2 cannot come up and the others are equally likely.
    if (next >= currentPointIndex) ++next;
    currentPointIndex = next;
}

dv::Routine NonCombatantController::LeavePoint(Action endedAction) {
    // Standing can switch straight to walking, but sitting and sleeping end by a trigger, which
    // leaves the animator to play its way out of the pose.
    switch (endedAction) {
    case Action::Staying:
        PlayState(goingState);
        break;
    case Action::Sitting:
        if (dv::Animator* a = animator.Get()) a->SetTrigger("endSitting");
        break;
    case Action::Sleeping:
        // ShowShadow reads this flag, so it is cleared first.
        shadowHiddenBySleep = false;
        ShowShadow();
        if (dv::Animator* a = animator.Get()) a->SetTrigger("endSleeping");
        break;
    }
    // Walking waits until layer 0 has reached the going state, so the character does not slide off
    // while still getting up. The wait comes before the test to give the animator a frame to
    // react; with no animator, one frame is enough.
    do {
        co_await dv::WaitNextFrame();
    } while (animator && !animator->GetCurrentStateInfo(0).IsName(goingState));
    WalkToCurrentPoint();
    StartRoutine(ArrivalRoutine());
}

void NonCombatantController::StartPointAction() {
    const NonCombatantPoint* point = CurrentPoint();
    if (!point) return;
    switch (point->ActionOnPoint()) {
    case Action::Sleeping:
        shadowHiddenBySleep = true;
        ShowShadow();
        PlayState("StartSleeping");
        break;
    case Action::Sitting:
        PlayState("StartSitting");
        break;
    case Action::Staying:
        PlayState("Stay");
        break;
    }
}

dv::Routine NonCombatantController::StepsRoutine() {
    while (true) {
        // The wait stands at the head of the loop so that every continue below passes through it;
        // otherwise a standing character would spin here without yielding.
        co_await dv::WaitForSeconds(timeBetweenStepsSound);
        if (gotPoint || audioClipsSteps.empty()) continue;
        dv::AudioSource* source = cacheAudioSource();
        if (!source) continue;
        const dv::SoundRef& pick =
            audioClipsSteps[size_t(Dice().RangeExclusive(0, int(audioClipsSteps.size())))];
        if (auto clip = dv::AudioClip::Get(pick.Path())) source->PlayOneShot(clip);
    }
}

dv::Routine NonCombatantController::FittingDialogCollider() {
    while (true) {
        // Both pointers are looked up anew on each pass, as either object may go during the wait.
        // Refitting is repeated because the limbs move with the animation.
        auto* capsule = dynamic_cast<dv::CapsuleCollider*>(dialogCollider.Get());
        const dv::Animator* figure = animator.Get();
        if (!capsule || !figure) co_return;
        FitCapsuleRoundLimbs(*capsule, figure->GetGameObject(), 0.05f);
        co_await dv::WaitForSeconds(poseFitInterval);
    }
}

void NonCombatantController::PlayState(const char* state) {
    if (dv::Animator* a = animator.Get()) a->Play(state);
}

// ------------------------------------------------------------------ story phases

void NonCombatantController::OnChangedPhase() {
    const int phase = NonCombatantStory::CurrentPhase();
    // Active means the phase is not listed: with disablePhases 3 and 4, phase 3 hides the
    // character and phase 5 shows it again.
    SetActive(std::find(disablePhases.begin(), disablePhases.end(), phase) == disablePhases.end());
}

void NonCombatantController::SetActive(bool active) {
    // Hiding works on renderers, dialog collider and sound and leaves the character's own object
    // on, so the routines and the phase listener can bring it back later.
    switchedOn = active;
    for (dv::Renderer* renderer : GetGameObject().GetComponentsInChildren<dv::Renderer>(true))
        renderer->SetEnabled(active);
    if (dv::Collider* collider = dialogCollider.Get()) collider->SetEnabled(active);
    // Must follow the loop above, which also reaches the shadow's renderers if the shadow is a
    // child. For a sleeper made visible again, this call switches them back off.
    ShowShadow();
    if (dv::AudioSource* source = cacheAudioSource()) source->mute = !active;
}

void NonCombatantController::ShowShadow() {
    if (dv::GameObject* shadow = projectorShadow.Get()) {
        // Two independent reasons can hide the shadow, so waking up in a disabled phase does not
        // reveal it.
        const bool shown = switchedOn && !shadowHiddenBySleep;
        shadow->SetActive(shown);
        for (dv::Renderer* renderer : shadow->GetComponentsInChildren<dv::Renderer>(true))
            renderer->SetEnabled(shown);
    }
}

// ------------------------------------------------------------------ talking

void NonCombatantController::LoadDialogPhrases() {
    // Also runs on a language change, when the phrases are loaded again under the new alias. A
    // character without a schema name keeps no phrases, and GetDialogPhrase then returns an empty
    // one.
    if (dialogSchemaName.empty()) {
        dialogPhases.reset();
        return;
    }
    dv::LoadReport report;
    dialogPhases = DialogFile::Load(GameSettings::LanguageAlias(), dialogSchemaName, report);
    for (const dv::LoadProblem& problem : report.Problems())
        dv::Log::Error(problem.ToString());
}

DialogTypes::DialogPhrase NonCombatantController::GetDialogPhrase(std::string_view phraseLink) const {
    if (!dialogPhases) return {};
    // The variant is asked for on each call, not stored, so the answer follows the story without
    // reloading the file.
    const std::optional<int> variant = NonCombatantStory::DialogVariant(dialogSchemaName);
    if (!variant) {
        dv::Log::Error("peaceful character '", dialogSchemaName,
                       "' has no dialog variant in the story's table");
        return {};
    }
    return DialogFile::FindPhrase(*dialogPhases, *variant, phraseLink);
}

bool NonCombatantController::CapableDialog() const {
    const NonCombatantPoint* point = CurrentPoint();
    // Refuses talk only when the character has arrived at a sleeping point; on the way to the bed
    // gotPoint is still false and it can be spoken to.
    return !(gotPoint && point && point->ActionOnPoint() == Action::Sleeping);
}

std::string NonCombatantController::CharacterName() const {
    const NamesText* names = dv::Managers::Find<NamesText>();
    return names ? names->GetTextFromDict(dialogNameKey) : std::string(NamesText::missingText);
}

} // namespace Duskvane
