// Turns a save file back into a running game: it loads the save's location and, once that scene
// runs, restores the file into it. The path to restore and whether a scene change is under way are
// static, so they survive the change of scene between asking for a load and restoring it.
//
// A restore is checked whole before it changes anything (every item, crop and AI state it names
// exists, and it belongs to this location); a failure is logged, raised for the player and leaves
// the game running and unfrozen, with nothing half restored.
#pragma once

#include "core/LevelLoading.h"
#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"
#include "persistence/SaveDocument.h"
#include "persistence/SaveError.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dv {
class GameObject;
class SceneLoadOperation;
} // namespace dv

namespace Duskvane {

class LoadGameManager : public dv::ComponentT<LoadGameManager, MyBehaviour> {
public:
    static LoadGameManager* Instance() { return dv::Managers::Get<LoadGameManager>(); }

    static inline std::string SaveGamePath; ///< the file the next scene restores; empty: none
    static inline bool SceneLoaded = false; ///< a load has started the scene change and not finished
    static inline dv::Event<>& OnLoadingComplete = LevelLoading::OnLoadingComplete;
    /// Raised by a restore just before the story phase is set, with what the save keeps of the
    /// story: the interface takes its part (the notepad's last viewed phase) from it.
    static inline dv::Event<const StoryRecord&> OnRestoringStory;

    /// The saves a player may pick, newest first (not "start" nor "autosave").
    static std::vector<std::filesystem::path> GetSavesFromDevice();
    /// The newest of them, or none.
    static std::optional<std::filesystem::path> GetLastSaveName();

    /// The location a load of the file would go to, once the whole save is found loadable (it
    /// reads, names only what the game has, and its location has a scene). Throws SaveError.
    static std::string CheckedLocation(const std::filesystem::path& savePath);
    /// What the player reads when a save cannot be loaded: the interface text for its kind of
    /// failure, then the file's name and the reason on a line of their own.
    static std::string FailureText(const SaveError& error);

    /// Restores the file: loads its location, or, while a scene change is already under way,
    /// restores into the current scene. A missing or unreadable file, or a location that has no
    /// scene, is reported and leaves the current location as it is; false then.
    bool LoadGame(const std::string& savePath);
    /// Copies the new-game template to "start.xml" and restores it.
    bool LoadNewGame();
    /// Loads the scene in the background, feeding the loading overlay its progress each frame.
    void LoadLevel(const std::string& levelName);
    /// Restores the file into the running scene; false (reported, flags reset) when it cannot be read.
    bool LoadGameParams(const std::string& savePath, std::function<void()> onComplete);

    /// The document restored last in this scene, with every location's records kept for the
    /// next save; none before a restore.
    const std::optional<SaveDocument>& RestoredDocument() const { return restored; }
    /// After a save wrote them: the characters sent ahead to other locations stay in the
    /// remembered document, so that the next save still carries them.
    void RememberCharacters(const SaveDocument& written);

    void Start() override;
    static void Reflect(dv::TypeBuilder<LoadGameManager>&) {}

private:
    dv::Routine RestoreOnStart();
    dv::Routine FollowLoading(std::shared_ptr<const dv::SceneLoadOperation> operation);
    void Restore(const SaveDocument& document);
    void Fail(const SaveError& error);

    std::optional<SaveDocument> restored;
};

/// Where a save wants the player: the object of the player's root (the parent of the game
/// manager's object), else the root object tagged "Player"; null when there is no player.
dv::GameObject* FindPlayerRoot();

} // namespace Duskvane
