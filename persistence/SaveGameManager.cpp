/*
 * Copies the last restored document, writes the running scene over it and hands the result to
 * SaveFiles; a scene that restored none starts from the new-game template. Travel, named, quick
 * and automatic saves all go through BuildDocument, and Written runs only once the file has been
 * written. A SaveError on the way ends in a log line and false, with the characters sent ahead
 * still in the game. TravelTo joins a location save to the load of that same file.
 */
#include "persistence/SaveGameManager.h"
#include "persistence/PlayerStateRecord.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "persistence/ChestsManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveError.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveVerifier.h"
#include "persistence/SavedCachesService.h"
#include "persistence/SceneContent.h"
#include "player/PlayerStats.h"
#include "services/AnalyticsEventsHelper.h"
#include "story/StoryManager.h"
#include "world/LocationRequests.h"

#include <cmath>

namespace Duskvane {

namespace {

// std::fmod keeps the sign of its first argument, so a negative remainder gets a full turn added:
// -90 becomes 270, while 725 becomes 5.
float Normalized(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

} // namespace

// Throws SaveError when it needs the template and that is missing or does not parse; both SaveGame
// overloads catch it. Where the player, the chest manager or the cache service is absent, the
// values it would have written stay as copied.
SaveDocument SaveGameManager::BuildDocument(const std::string& locationName) const {
    SaveDocument document;
    const LoadGameManager* loader = LoadGameManager::Instance();
    if (loader && loader->RestoredDocument()) {
        // A copy, so a save that fails later leaves the loader's own document as it was.
        document = *loader->RestoredDocument();
    } else {
        // A location opened without a save (for testing) starts from the new game's world.
        std::optional<std::string> text = dv::AssetDatabase::FindText(SaveFiles::NewGameTemplate);
        if (!text)
            throw SaveError(SaveError::Failure::FileNotFound, SaveFiles::NewGameTemplate,
                            "the new-game template is missing");
        document = SaveReader::FromXml(*text, SaveFiles::NewGameTemplate);
    }
    // The copy may come from a file of an older version, whose number must not carry over.
    document.version = SaveDocument::currentVersion;
    // These warnings belong to the file read earlier, not to the document being built.
    document.warnings.clear();
    document.world.loc = locationName;
    // A copied arrival point belongs to an earlier journey. The travel save sets its own after
    // this call, and a save by name goes without one.
    document.jumpPoint.reset();
    SceneContent::AddMissingLocations(document);
    if (const StoryManager* story = StoryManager::Instance())
        document.story.currentPhase = int(story->CurrentPhase());
    OnWritingStory.Invoke(document.story);
    if (dv::GameObject* player = FindPlayerRoot()) {
        const dv::Transform& t = player->GetTransform();
        const dv::Vector3 e = t.EulerAngles();
        document.params.pos = t.Position();
        document.params.pRot = {Normalized(e.x), Normalized(e.y), Normalized(e.z)};
    }
    CapturePlayerState(document);
    SceneContent::CaptureDialogPhases(document);
    // What is in the scene is written under the location being left, even on travel.
    const std::string here = dv::SceneManager::ActiveSceneName();
    // On travel from A to B, world.loc is already B while the records below that take `here` go
    // under A. In a scene that is no location these sections stay as copied.
    if (SaveVerifier::IsLocation(here)) {
        SceneContent::CaptureInventory(document);
        SceneContent::CaptureGroundItems(document, here);
        SceneContent::CaptureCharacters(document, here);
        SceneContent::CaptureNonCombatants(document, here);
        SceneContent::CaptureCrops(document, here);
    }
    if (const ChestsManager* chests = ChestsManager::Instance()) chests->SerializeChests(document);
    if (const Level::SavedCachesService* caches = Level::SavedCachesService::Instance())
        caches->SerializeToXml(document);
    return document;
}

void SaveGameManager::Written(const SaveDocument& document) const {
    // Only now are the characters sent ahead safely in a file: until then they stay in the game.
    if (LoadGameManager* loader = LoadGameManager::Instance()) loader->RememberCharacters(document);
    SceneContent::ForgetContinueCharacters();
}

bool SaveGameManager::SaveGame(const std::string& locationName, int jumpPoint) {
    try {
        SaveDocument document = BuildDocument(locationName);
        // Must follow BuildDocument, which clears the jump point.
        document.jumpPoint = jumpPoint;
        SaveFiles::Write(SaveFiles::PathFor(SaveFiles::LocationSaveFileName), document);
        Written(document);
        return true;
    } catch (const SaveError& e) {
        dv::Log::Error("[SaveGameManager] the travel save to ", locationName, " failed: ", e.what());
        return false;
    }
}

void SaveGameManager::Awake() {
    LocationRequests::OnTravelRequested().Add(this, &SaveGameManager::OnTravelRequested);
    LocationRequests::OnSaveRequested().Add(this, &SaveGameManager::OnSaveRequested);
    LocationRequests::OnTravelWithCopyRequested().Add(this, &SaveGameManager::OnTravelWithCopyRequested);
}

bool SaveGameManager::SaveGame(const std::string& saveName) {
    try {
        // The active scene serves as both the location to load and the one whose records are
        // captured.
        const SaveDocument document = BuildDocument(dv::SceneManager::ActiveSceneName());
        SaveFiles::Write(SaveFiles::PathFor(saveName), document);
        Written(document);
        return true;
    } catch (const SaveError& e) {
        dv::Log::Error("[SaveGameManager] the save ", saveName, " failed: ", e.what());
        return false;
    }
}

void SaveGameManager::AutoSave() {
    const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats || stats->IsFailed || dv::Time::TimeScale() == 0) return;
    SaveGame(SaveFiles::AutoSaveFileName);
}

void SaveGameManager::Start() {
    StartRoutine(AutoSaveTimer());
}

dv::Routine SaveGameManager::AutoSaveTimer() {
    // The first step of a scene counts nothing: a load is no time played.
    co_await dv::WaitForSecondsRealtime(secondsAutoSaveTimerStep);
    while (true) {
        // 300 seconds in steps of 10 make 30 counted steps. The uncounted wait above happens again
        // in each scene that starts this timer, while the static count carries over.
        co_await dv::WaitForSecondsRealtime(secondsAutoSaveTimerStep);
        autoSaveTimer += secondsAutoSaveTimerStep;
        if (autoSaveTimer >= secondsToAutoSave && dv::Time::TimeScale() != 0) {
            AutoSave();
            // The count restarts whether or not AutoSave wrote a file, so after a refused or
            // failed save the timer tries again a full 300 seconds later.
            autoSaveTimer = 0;
        }
    }
}

void SaveGameManager::Update() {
    if (dv::Input::GetKeyDown(dv::KeyCode::F5)) CreateQuickSave();
}

void SaveGameManager::OnApplicationPause(bool paused) {
    if (paused) AutoSave();
}

void SaveGameManager::CreateQuickSave() {
    try {
        // SaveGame turns a SaveError into a log line itself; the handler below is for whatever
        // else it lets through and for a failure to choose the name.
        SaveGame(SaveFiles::NextQuickSaveName());
    } catch (...) {
        AnalyticsEventsHelper::LogException(std::current_exception());
    }
}

bool TravelTo(const std::string& locationName, int jumpPoint, const std::string& copyName) {
    SaveGameManager* saver = SaveGameManager::Instance();
    LoadGameManager* loader = LoadGameManager::Instance();
    if (!saver || !loader) {
        dv::Log::Error("travel to ", locationName, ": this scene has no save and load managers");
        return false;
    }
    // Loading after a failed save would pick up the autosave of an earlier journey, so the player
    // stays here instead.
    if (!saver->SaveGame(locationName, jumpPoint)) return false;
    const std::filesystem::path locationSave = SaveFiles::PathFor(SaveFiles::LocationSaveFileName);
    if (!copyName.empty()) {
        // A failed copy loses only the checkpoint: the journey itself goes on.
        std::string error;
        // The checkpoint is the file's bytes as written, still encrypted, so it holds the same
        // destination and jump point as the journey.
        const std::optional<std::string> bytes = dv::Paths::ReadFile(locationSave, &error);
        if (!bytes || !dv::Paths::WriteFileAtomic(SaveFiles::PathFor(copyName), *bytes, &error))
            dv::Log::Error("[SaveGameManager] the checkpoint ", copyName, " was not kept: ", error);
    }
    return loader->LoadGame(locationSave.string());
}

} // namespace Duskvane
