// A fighting person: the people's state machine, a guard point with its facing, money and a dialog
// phase kept in saves, a dialog read from its dialog file (it talks only while at rest or on guard),
// and a body that collapses as a ragdoll when it dies.
#pragma once

#include "characters/NPCController.h"
#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "text/DialogFile.h"
#include "text/IDialog.h"

#include <memory>
#include <optional>
#include <string>

namespace Duskvane {

namespace AI {
class PeopleContext;
}

class PeopleController : public NPCController, public IDialog {
public:
    /// State numbers of older saves.
    enum class PeopleState {
        Idle = 0,
        TargetConvergence = 1,
        MeleeAttack = 2,
        Guarding = 3,
        ConvergenceGuarding = 4,
        AttakGuarding = 5,
        Dead = 6,
    };

    PeopleController();
    ~PeopleController() override;

    AI::State* CurrentState() const override;
    void SetCurrentState(std::shared_ptr<AI::State> state) override;
    void PlayDeadAnimation() override;

    const std::optional<dv::Vector3>& PointToGuardPosition() const { return pointToGuardPosition; }
    /// The guard point is the navigation mesh point nearest `point`, or `point` off any mesh.
    void SetPointToGuard(const dv::Vector3& point);
    void ResetPointToGuard() { pointToGuardPosition.reset(); }
    /// The facing held at the guard point. An all-zero (or otherwise degenerate) rotation, as older
    /// saves hold for "none", keeps the present facing instead of a broken one.
    void SetPointToGuardRotation(const dv::Quaternion& rotation);
    /// It has a guard point and stands on it (within the agent's stopping distance, measured flat).
    bool DoneGuardTargetPosition() const;

    // Talking.
    void LoadDialogPhrases() override;
    DialogTypes::DialogPhrase GetDialogPhrase(std::string_view phraseLink) const override;
    /// It has a dialog and rests or guards.
    bool CapableDialog() const override;
    std::string CharacterName() const override;
    std::string TradingSchemaName() const override { return Id(); }
    /// It has a dialog file in the current language.
    bool IsDialogPhases() const { return dialogPhases.has_value(); }

    int Money() const { return money; }
    void SetMoney(int value) { money = value; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<PeopleController>& b);

    /// The fall of a figure without limb bodies.
    static constexpr const char* deathAnimationName = "Death";

    std::string NPCName = "My test NPC"; ///< key of its display name in the names table
    dv::Quaternion PointToGuardRotation = dv::Quaternion::identity();
    int NowDialogPhase = 0;

private:
    std::optional<dv::Vector3> pointToGuardPosition;
    int money = 0;
    std::unique_ptr<AI::PeopleContext> peopleContext;
    std::optional<DialogPhases> dialogPhases; ///< none: it never talks
    dv::EventToken languageToken;
};

} // namespace Duskvane
