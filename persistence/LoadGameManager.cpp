/*
 * Loads a save in two stages, with a scene change between them. LoadGame checks the file, notes
 * its path in SaveGamePath, sets SceneLoaded and starts loading the location's scene; Start then
 * finds the path still set and has LoadGameParams read the file again and restore it into the
 * running scene. Both marks are cleared when the restore succeeds or when Fail runs. Failures of
 * either stage end in Fail, which undoes the waiting state and tells the listeners.
 */
#include "persistence/LoadGameManager.h"
#include "persistence/PlayerStateRecord.h"

#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/Managers.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneManager.h"
#include "persistence/ChestsManager.h"
#include "persistence/SaveError.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveVerifier.h"
#include "persistence/SavedCachesService.h"
#include "persistence/SceneContent.h"
#include "story/StoryManager.h"
#include "text/UIText.h"
#include "world/JumpPoints.h"
#include "world/LoadLevelProgress.h"

namespace Duskvane {

namespace fs = std::filesystem;

// Prefers the parent of the GameManager's object; without a manager, or when it has no parent,
// takes the first root of the active scene tagged "Player". Null when neither is found, so callers
// must check.
dv::GameObject* FindPlayerRoot() {
    if (GameManager* gm = dv::Managers::Find<GameManager>())
        if (dv::Transform* parent = gm->GetTransform().Parent()) return &parent->GetGameObject();
    if (!dv::Engine::HasCurrent()) return nullptr;
    for (dv::Transform* root : dv::Engine::Current().ActiveScene().Roots())
        if (root->GetGameObject().CompareTag("Player")) return &root->GetGameObject();
    return nullptr;
}

std::vector<fs::path> LoadGameManager::GetSavesFromDevice() {
    return SaveFiles::GetSavesFromDevice();
}

std::optional<fs::path> LoadGameManager::GetLastSaveName() {
    return SaveFiles::GetLastSaveName();
}

namespace {

// Everything that would stop a restore half way, found before anything changes.
void RefuseProblems(const SaveDocument& document, const std::string& file) {
    // All problems go into one error, joined as "first; second", so that a single attempt shows
    // everything that is wrong with the save.
    const std::vector<std::string> problems = SaveVerifier::Problems(document);
    if (problems.empty()) return;
    std::string reason = problems.front();
    for (size_t i = 1; i < problems.size(); ++i)
        reason += "; " + problems[i];
    throw SaveError(SaveError::Failure::BadValue, file, reason);
}

} // namespace

// Reads and verifies the save without touching the game, and returns the scene to load. The
// document is dropped here; LoadGameParams reads the file anew once the scene is there.
std::string LoadGameManager::CheckedLocation(const fs::path& savePath) {
    const SaveDocument document = SaveFiles::Read(savePath);
    RefuseProblems(document, savePath.string());
    if (!dv::SceneManager::Exists(document.world.loc))
        throw SaveError(SaveError::Failure::BadValue, savePath.string(),
                        "it names the location '" + document.world.loc + "', which has no scene");
    return document.world.loc;
}

// Two lines: the kind of failure, then the reason, headed by the file's name without its folders
// ("saves/a.xml" gives "a.xml: "). An error that names no file gets no such prefix.
std::string LoadGameManager::FailureText(const SaveError& error) {
    // Without the interface texts (a bare test scene) the kind of failure still says what it is.
    const UIText* texts = dv::Managers::Find<UIText>();
    std::string sentence =
        texts ? texts->GetTextFromDict(SaveError::TextKey(error.Why())) : SaveError::FailureName(error.Why());
    const std::string file = error.File().empty() ? "" : fs::path(error.File()).filename().string() + ": ";
    return sentence + "\n" + file + error.Reason();
}

void LoadGameManager::Fail(const SaveError& error) {
    // A failed load must not leave the next one restoring into the wrong scene, nor the game frozen
    // behind the overlay.
    dv::Log::Error("[LoadGameManager] cannot load the save: ", error.what());
    SaveGamePath.clear();
    SceneLoaded = false;
    if (dv::Managers::Find<GameManager>())
        GameManager::SetFreezeGame(false); // an open list of saves keeps the game frozen behind it
    else
        dv::Time::SetTimeScale(1);
    if (auto* overlay = LoadLevelProgress::Instance()) overlay->SetVisible(false);
    // Invoked last, so that listeners find the marks cleared and the overlay hidden, and may start
    // another load.
    LevelLoading::OnLoadingFailed.Invoke(FailureText(error));
}

// With SceneLoaded set the save is restored into the current scene at once, and the result is that
// of the restore. Otherwise true only means that the save passed its check: the restore is still
// to come, and later failures arrive through OnLoadingFailed.
bool LoadGameManager::LoadGame(const std::string& savePath) {
    SaveGamePath = savePath;
    if (auto* overlay = LoadLevelProgress::Instance()) overlay->SetVisible(true);
    if (SceneLoaded) return LoadGameParams(savePath, [] { OnLoadingComplete.Invoke(); });
    std::string location;
    try {
        // Checked whole before the scene changes: a save that would stop half way is refused here.
        location = CheckedLocation(savePath);
    } catch (const SaveError& e) {
        Fail(e);
        return false;
    }
    // Set before LoadLevel, which may fail at once and clear it through Fail. Set afterwards, it
    // would survive that failure and make the next LoadGame skip the scene change.
    SceneLoaded = true;
    LoadLevel(location);
    return true;
}

// A new game is a save file like any other: it is written first and then loaded by the usual path.
// The catch is for the writing; LoadGame reports a refused save itself.
bool LoadGameManager::LoadNewGame() {
    try {
        return LoadGame(SaveFiles::WriteNewGame().string());
    } catch (const SaveError& e) {
        Fail(e);
        return false;
    }
}

void LoadGameManager::LoadLevel(const std::string& levelName) {
    auto operation = dv::SceneManager::LoadSceneAsync(levelName);
    // An operation that is done without having activated its scene has already failed, so there is
    // nothing to follow.
    if (!operation || (operation->IsDone() && !operation->Activated())) {
        Fail(SaveError(SaveError::Failure::Unreadable, SaveGamePath,
                       "the scene '" + levelName + "' could not be loaded"));
        return;
    }
    StartRoutine(FollowLoading(std::move(operation)));
}

// Takes the operation by value: the coroutine keeps its own share across the waits, after
// LoadLevel has returned.
dv::Routine LoadGameManager::FollowLoading(std::shared_ptr<const dv::SceneLoadOperation> operation) {
    // Runs until the scene is replaced (then this component goes with it) or the load fails.
    while (!operation->IsDone()) {
        if (auto* overlay = LoadLevelProgress::Instance()) overlay->SetLoadProgress(operation->Progress());
        co_await dv::WaitNextFrame();
    }
    if (!operation->Activated())
        Fail(SaveError(SaveError::Failure::Unreadable, SaveGamePath,
                       "the scene '" + operation->SceneName() + "' could not be loaded"));
}

void LoadGameManager::Start() {
    if (SaveGamePath.empty()) return; // the in-game list of saves is the HUD's to show
    StartRoutine(RestoreOnStart());
}

dv::Routine LoadGameManager::RestoreOnStart() {
    if (auto* overlay = LoadLevelProgress::Instance()) overlay->SetVisible(true);
    // Puts the restore off to the end of the frame instead of running it inside Start.
    co_await dv::WaitForEndOfFrame();
    // The result can be ignored, since LoadGameParams has already passed any failure to Fail.
    LoadGameParams(SaveGamePath, [] { OnLoadingComplete.Invoke(); });
}

// Reads, checks and restores the save in the scene now active, reporting failures through Fail
// instead of throwing SaveError or other standard exceptions. savePath may refer to SaveGamePath
// itself, as when RestoreOnStart calls, so it must not be used once that is cleared.
bool LoadGameManager::LoadGameParams(const std::string& savePath, std::function<void()> onComplete) {
    SaveGamePath = savePath;
    try {
        SaveDocument document = SaveFiles::Read(savePath);
        RefuseProblems(document, savePath);
        const std::string scene = dv::SceneManager::ActiveSceneName();
        // The save must belong to the active location. A scene that IsLocation does not accept is
        // let through, whatever location the save names.
        if (SaveVerifier::IsLocation(scene) && scene != document.world.loc)
            throw SaveError(SaveError::Failure::BadValue, savePath,
                            "it belongs to " + document.world.loc + ", not to this location (" + scene + ")");
        SceneContent::AddMissingLocations(document);
        Restore(document);
        // Kept only after Restore has returned; if it throws, the document restored before stays
        // in place.
        restored = std::move(document);
    } catch (const SaveError& e) {
        // An error raised without a file gets the path here, so that the player's message can name
        // the save.
        Fail(e.File().empty() ? SaveError(e.Why(), savePath, e.Reason()) : e);
        return false;
    } catch (const std::exception& e) {
        Fail(SaveError(SaveError::Failure::BadValue, savePath, e.what()));
        return false;
    }
    // Cleared before the callback, so that a load started from it does not lose its own marks.
    SaveGamePath.clear();
    SceneLoaded = false;
    if (onComplete) onComplete();
    return true;
}

// Takes over only the characters of a save just written, leaving the other sections as they were
// restored. With nothing restored yet, the whole written document is kept.
void LoadGameManager::RememberCharacters(const SaveDocument& written) {
    if (restored)
        restored->characters = written.characters;
    else
        restored = written;
}

// Applies the document section by section, in a fixed order. There is no rollback, which is why
// the callers run RefuseProblems first. A missing player, story manager, chest manager or cache
// service skips its own part and the rest goes on.
void LoadGameManager::Restore(const SaveDocument& document) {
    const bool legacy = document.IsLegacy();
    SceneContent::RestoreDialogPhases(document);
    RestorePlayerState(document); // the clock first, then the player's attributes
    dv::GameObject* player = FindPlayerRoot();
    if (player) {
        // The oldest saves kept the whole turn; later ones only the heading.
        const dv::Vector3& r = document.params.pRot;
        // A saved turn of (10, 90, 0) is applied whole for a legacy save, but as (0, 90, 0) for a
        // later one.
        player->GetTransform().SetPositionAndRotation(
            document.params.pos, legacy ? dv::Quaternion::Euler(r) : dv::Quaternion::Euler(0, r.y, 0));
    }
    SceneContent::RestoreInventory(document);
    SceneContent::RestoreGroundItems(document);
    if (!legacy) OnRestoringStory.Invoke(document.story); // the oldest saves keep no notepad mark
    if (auto* story = StoryManager::Instance()) {
        // The number comes from the file and may match no phase; then the current phase stays as
        // it is and the restore continues.
        const auto phase = StoryManager::StoryPhase(document.story.currentPhase);
        if (StoryManager::IsDefined(phase))
            story->SetCurrentPhase(phase);
        else
            dv::Log::Error("[LoadGameManager] unknown story phase ", document.story.currentPhase);
    }
    SceneContent::RestoreCharacters(document);
    SceneContent::RestoreNonCombatants(document);
    SceneContent::RestoreCrops(document);
    if (!legacy) {
        if (auto* chests = ChestsManager::Instance()) chests->Initialize(document);
        if (auto* caches = Level::SavedCachesService::Instance()) caches->InitializeFromXml(document);
    }
    // Last: the arrival point wins over the saved placement; a point the scene lacks leaves him
    // where the save put him.
    if (player && document.jumpPoint) {
        const JumpPoints* points = JumpPoints::Instance();
        // A scene without any JumpPoints ends in the same warning as an unknown point.
        if (dv::Transform* point = points ? points->Point(*document.jumpPoint) : nullptr)
            player->GetTransform().SetPositionAndRotation(point->Position(), point->Rotation());
        else
            dv::Log::Warning("[LoadGameManager] no jump point ", *document.jumpPoint, " in this location");
    }
}

} // namespace Duskvane
