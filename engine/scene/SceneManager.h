// Scenes by name: "MainMenu", "l1_vilage", "l2_forest"... each the file assets/Scenes/<name>.xml.
// A load builds the new scene offline over several frames (parse, then objects in batches) while
// the current one keeps running, then swaps them at the end of a frame: the old objects are
// destroyed with their destroy steps and the new ones wake.
#pragma once

#include "engine/scene/SceneLoadOperation.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class Scene;

class SceneManager {
public:
    static const std::string& ActiveSceneName();
    /// True when assets/Scenes/<name>.xml exists.
    static bool Exists(std::string_view name);
    /// Names of every scene file, sorted.
    static std::vector<std::string> SceneNames();

    /// Starts replacing the current scene; the work happens at the end of the coming frames. An
    /// unknown scene fails at once (logged) and the current scene stays. A new request supersedes
    /// one still under way.
    static std::shared_ptr<const SceneLoadOperation> LoadSceneAsync(std::string_view name);
    /// Loads the current scene again from its file.
    static std::shared_ptr<const SceneLoadOperation> ReloadActiveScene();
    /// Builds and activates the scene at once. For start-up, tools and tests - never from inside a
    /// frame, where the objects being destroyed may still be running.
    static bool LoadScene(std::string_view name);

    /// Builds the scene offline without making it current (the validator checks scenes this way).
    /// Null when the file is missing or not a scene.
    static std::unique_ptr<Scene> BuildScene(std::string_view name, LoadReport& report);

    /// Objects created per frame while loading (a template instance counts as one).
    static void SetObjectsPerFrame(size_t count);

private:
    friend class SceneLoadSystem;
    static void Progress(SceneLoadOperation& op, float progress);
    static void Finish(SceneLoadOperation& op, bool activated);
    static LoadReport& ReportOf(SceneLoadOperation& op);
};

} // namespace dv
