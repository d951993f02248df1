// A peaceful villager, trader or swamp dweller: it walks between its routine points, spends half an
// hour to an hour of game time on each standing, sitting or sleeping, and talks in the dialog
// variant the story gives its schema (not while asleep). It never fights. In the story phases it
// lists it is switched off: unseen, silent and out of reach of the interaction ray, its routine
// still running. The save keeps its pose and gotPoint, currentPointIndex and endPointDate.
#pragma once

#include "characters/NonCombatantPoint.h"
#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "text/DialogFile.h"
#include "text/IDialog.h"

#include <optional>
#include <string>
#include <vector>

namespace dv {
class Animator;
class Collider;
class GameObject;
} // namespace dv

namespace Duskvane {

class NonCombatantController : public MyBehaviour, public IDialog {
public:
    static constexpr float minHoursOnPoint = 0.5f, maxHoursOnPoint = 1.0f; ///< game hours
    static constexpr float timeBetweenStepsSound = 0.75f;                  ///< seconds
    static constexpr float distanceToArrive = 1.5f;    ///< to the point, checked every checkInterval
    static constexpr float checkInterval = 0.5f;       ///< seconds
    static constexpr float turnOnPointDuration = 1.0f; ///< seconds
    static constexpr float poseFitInterval = 0.25f;    ///< seconds between fits of the dialog collider

    // Scene data.
    std::vector<dv::Handle<NonCombatantPoint>> points;
    std::string dialogSchemaName;   ///< dialog file, trader stock and key of its dialog variant
    std::vector<int> disablePhases; ///< story phase numbers during which it is switched off
    std::string dialogNameKey;      ///< its display name in the names table
    dv::Handle<dv::Collider> dialogCollider;
    std::vector<dv::SoundRef> audioClipsSteps;
    dv::Handle<dv::GameObject> projectorShadow; ///< blob shadow, hidden while it sleeps
    dv::Handle<dv::Animator> animator;          ///< its own when not set

    // Routine state, written back by the loader before it first runs.
    bool gotPoint = false;      ///< on its current point, doing the point's action
    int currentPointIndex = -1; ///< in points; -1 before the first choice
    DateTime endPointDate;      ///< game time at which the current stay ends

    // Talking.
    void LoadDialogPhrases() override;
    DialogTypes::DialogPhrase GetDialogPhrase(std::string_view phraseLink) const override;
    /// Always, except on a point whose action is sleeping.
    bool CapableDialog() const override;
    std::string CharacterName() const override;
    std::string TradingSchemaName() const override { return dialogSchemaName; }
    bool IsDialogPhases() const { return dialogPhases.has_value(); }

    /// Switches it on or off by the current story phase.
    void OnChangedPhase();
    /// Renderers, dialog collider and shadow on or off, sound muted when off; the routine goes on.
    void SetActive(bool active);
    bool IsSwitchedOn() const { return switchedOn; }

    /// The name of its top object, which is also its template under "NonCombatants/".
    const std::string& TemplateName() const;
    /// The current point, or null before the first choice or when it is gone.
    NonCombatantPoint* CurrentPoint() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(dv::TypeBuilder<NonCombatantController>& b);

private:
    dv::Routine ArrivalRoutine();
    dv::Routine StayRoutine();
    dv::Routine LeavePoint(NonCombatantPoint::TypeActionOnPoint endedAction);
    dv::Routine StepsRoutine();
    /// Keeps a capsule dialog collider round the figure's limbs as it stands, sits or lies.
    dv::Routine FittingDialogCollider();
    void StartPointAction();
    void WalkToCurrentPoint();
    void ChooseNextPoint();
    void PlayState(const char* state);
    void ShowShadow();
    DateTime Now() const;

    std::optional<DialogPhases> dialogPhases; ///< none: it never talks
    bool switchedOn = true;
    bool shadowHiddenBySleep = false;
    dv::EventToken languageToken, phaseToken;
};

} // namespace Duskvane
