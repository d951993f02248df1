// Writes the running game to a save file. A location save ("autosave.xml") names the location to
// travel to and the arrival point there; the next load of it restores the game in that location.
//
// The document is a copy of the one this scene restored (so other locations' records carry over)
// with the running scene written over it: the clock, the player, the inventory, the ground items,
// the characters (and those sent ahead to other locations), the crops, the story, the chests and
// the discovered caches. A failed save changes nothing in the game.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"
#include "persistence/SaveDocument.h"

#include <filesystem>
#include <string>

namespace Duskvane {

/// Travel: a location save followed by loading it. False when either step refused. With a
/// `copyName`, the location save is also kept under that name before the load.
bool TravelTo(const std::string& locationName, int jumpPoint, const std::string& copyName = {});

class SaveGameManager : public dv::ComponentT<SaveGameManager, MyBehaviour> {
public:
    static SaveGameManager* Instance() { return dv::Managers::Get<SaveGameManager>(); }

    /// Writes "autosave.xml" for travel to `locationName`, the player to appear at jump point
    /// `jumpPoint` there. False (logged) when the save could not be written; the old file stays.
    bool SaveGame(const std::string& locationName, int jumpPoint);
    /// A save by name ("gateFalse", a story checkpoint): the running game in the current location,
    /// to "<saveName>.xml". False (logged) when it could not be written.
    bool SaveGame(const std::string& saveName);
    /// The timed and leaving save, "saveGameApplicationQuit": written only while the player's stats
    /// exist, the player is alive and time runs (not while a screen holds the game still).
    void AutoSave();
    /// "quicksave" followed by the smallest number not taken yet. A failure is logged; the game goes on.
    void CreateQuickSave();
    /// The document a save would write now, for the location `locationName`.
    SaveDocument BuildDocument(const std::string& locationName) const;

    /// Answers the locations' requests for travel and saves by name while this scene runs.
    void Awake() override;
    /// Starts the automatic save's timer, which counts real time in steps.
    void Start() override;
    /// F5 makes a quick save.
    void Update() override;
    /// Going to the background saves, as leaving the game does.
    void OnApplicationPause(bool paused) override;
    static void Reflect(dv::TypeBuilder<SaveGameManager>&) {}

    static constexpr float secondsToAutoSave = 300;
    static constexpr float secondsAutoSaveTimerStep = 10;
    /// Real seconds counted toward the next automatic save; it goes on across scenes, and while
    /// time is stopped it keeps growing, so the save comes at the first step after time runs again.
    static inline float autoSaveTimer = 0;
    /// Raised while a document is built, after the story phase is in it: the interface puts what
    /// it keeps of the story there (the notepad's last viewed phase). Without a listener the value
    /// read from the last load goes on.
    static inline dv::Event<StoryRecord&> OnWritingStory;

private:
    dv::Routine AutoSaveTimer();
    /// What follows a written save: the characters sent ahead leave the game for the file.
    void Written(const SaveDocument& document) const;
    void OnTravelRequested(const std::string& locationName, int jumpPoint) {
        TravelTo(locationName, jumpPoint);
    }
    void OnSaveRequested(const std::string& saveName) { SaveGame(saveName); }
    void OnTravelWithCopyRequested(const std::string& locationName, int jumpPoint,
                                   const std::string& copyName) {
        TravelTo(locationName, jumpPoint, copyName);
    }
};

} // namespace Duskvane
