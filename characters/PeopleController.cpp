/*
 * Runs a fighting person by a state machine held in peopleContext, and answers for its dialog and
 * guard point. Update puts in the dead or idle state where one is due and then lets the current
 * state act; that same state decides whether the person can talk. The dialog is loaded at the
 * start and again at each change of language.
 */
#include "characters/PeopleController.h"

#include "characters/ai/Context.h"
#include "characters/ai/DeadState.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleIdleState.h"
#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Ragdoll.h"
#include "engine/scene/Managers.h"
#include "text/NamesText.h"
#include "text/UIText.h"

#include <algorithm>

namespace Duskvane {

/// Flat distance to the guard point below which a person counts as on it when its agent stops short
/// of nothing (a stopping distance of 0 is never met exactly).
constexpr float guardArrivalTolerance = 0.1f;

// Both are defined here because the unique_ptr member needs the whole PeopleContext type to
// destroy it, and the header only declares that type.
PeopleController::PeopleController() = default;
PeopleController::~PeopleController() = default;

void PeopleController::Reflect(dv::TypeBuilder<PeopleController>& b) {
    b.Inherit<NPCController>();
    b.Field("NPCName", &PeopleController::NPCName);
}

void PeopleController::Awake() {
    peopleContext = std::make_unique<AI::PeopleContext>(nullptr, *this);
    NPCController::Awake();
}

void PeopleController::Start() {
    LoadDialogPhrases();
    if (UIText* ui = dv::Managers::Find<UIText>())
        languageToken = ui->EventUpdateByNewLanguage.Add(this, &PeopleController::LoadDialogPhrases);
    NPCController::Start();
}

void PeopleController::OnDestroy() {
    if (UIText* ui = dv::Managers::Find<UIText>()) ui->EventUpdateByNewLanguage.Remove(languageToken);
}

// Also runs as the language handler, replacing the earlier dialog. Problems are only logged;
// without a loaded dialog CapableDialog is false and GetDialogPhrase returns an empty phrase.
void PeopleController::LoadDialogPhrases() {
    dv::LoadReport report;
    dialogPhases = DialogFile::Load(GameSettings::LanguageAlias(), Id(), report);
    for (const dv::LoadProblem& problem : report.Problems())
        dv::Log::Error(problem.ToString());
}

DialogTypes::DialogPhrase PeopleController::GetDialogPhrase(std::string_view phraseLink) const {
    if (!dialogPhases) return {};
    return DialogFile::FindPhrase(*dialogPhases, NowDialogPhase, phraseLink);
}

bool PeopleController::CapableDialog() const {
    // This is null before the first state is set; both casts then give null and the person cannot
    // talk yet.
    const AI::State* state = CurrentState();
    return dialogPhases &&
           (dynamic_cast<const AI::PeopleIdleState*>(state) || dynamic_cast<const AI::GuardingState*>(state));
}

std::string PeopleController::CharacterName() const {
    const NamesText* names = dv::Managers::Find<NamesText>();
    return names ? names->GetTextFromDict(NPCName) : std::string(NamesText::missingText);
}

AI::State* PeopleController::CurrentState() const {
    return peopleContext ? peopleContext->GetState() : nullptr;
}

void PeopleController::SetCurrentState(std::shared_ptr<AI::State> state) {
    if (!peopleContext) peopleContext = std::make_unique<AI::PeopleContext>(nullptr, *this);
    peopleContext->SetState(std::move(state));
}

void PeopleController::Update() {
    // The test of the current state lets the death sound and the change of state happen once, not
    // on each later frame with health 0.
    if (health == 0 && !dynamic_cast<AI::DeadState*>(CurrentState())) {
        PlayDeadSfx();
        SetCurrentState(std::make_shared<AI::DeadState>());
    }
    // Comes after the death check, so a person with no health goes straight to the dead state.
    // From here on a state, and with it peopleContext, exists for Request below.
    if (!CurrentState()) SetCurrentState(std::make_shared<AI::PeopleIdleState>());
    UpdateCommon();
    // Death and corpse removal do not depend on the distance to action; only the state's own work
    // does. Once the corpse is removed nothing more may be done with this object.
    if (health == 0 && AI::DeadState::RemoveCorpseIfDue(*this)) return;
    if (IsDistanceToAction()) peopleContext->Request();
}

void PeopleController::PlayDeadAnimation() {
    NPCController::PlayDeadAnimation();
    // A figure with limb bodies collapses under physics; one without falls by its death animation
    // (the ragdoll would only freeze it standing).
    if (GetGameObject().GetComponentInChildren<dv::Ragdoll>(true))
        SetRagdollEnabled(true);
    else
        PlayAnimationState(deathAnimationName);
}

void PeopleController::SetPointToGuard(const dv::Vector3& point) {
    dv::NavMeshHit hit;
    pointToGuardPosition = dv::NavMesh::SamplePosition(point, hit) ? hit.position : point;
}

void PeopleController::SetPointToGuardRotation(const dv::Quaternion& rotation) {
    // A proper rotation has length 1. One near 0 cannot be normalized, so the facing at the time
    // of this call is stored in its place.
    const float length = std::sqrt(dv::Quaternion::Dot(rotation, rotation));
    PointToGuardRotation = length < 1e-4f ? GetTransform().Rotation() : rotation.Normalized();
}

bool PeopleController::DoneGuardTargetPosition() const {
    if (!pointToGuardPosition) return false;
    const dv::Vector3 own = GetTransform().Position();
    // Height is left out, so a guard point a little above or below the person's origin still
    // counts as reached.
    const dv::Vector3 flat(own.x - pointToGuardPosition->x, 0, own.z - pointToGuardPosition->z);
    const dv::NavMeshAgent* agent = npcAgent.Get();
    // The larger value wins: a stopping distance of 1.5 allows 1.5 units, one of 0 or a missing
    // agent allows 0.1.
    return flat.Magnitude() <= std::max(agent ? agent->stoppingDistance : 0.0f, guardArrivalTolerance);
}

} // namespace Duskvane
