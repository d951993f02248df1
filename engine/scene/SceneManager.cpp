/*
 * Loads scenes by name, either spread over frames or in a single call. LoadSceneAsync hands an
 * operation to SceneLoadSystem, which parses the file at the end of one frame, creates objects in
 * batches on later frames, then binds references and replaces the active scene. LoadScene and
 * BuildScene go through the same reading and building steps without waiting. The system holds at
 * most one job, and the job shares its operation with the caller, who polls it for progress and
 * problems.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/scene/ObjectTreeBuilder.h"

#include <algorithm>
#include <optional>

namespace dv {

namespace {

// Shares of the progress bar: reading the file, then creating the objects; the rest is the swap.
constexpr float kParsed = 0.1f;
constexpr float kBuilt = 0.95f;

size_t g_objectsPerFrame = 100;

std::string ScenePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}

/// Reads and parses the scene file; null (with the problem reported) when that fails.
std::unique_ptr<Scene> ReadScene(std::string_view name, DataDocument& document, LoadReport& report) {
    const std::string path = ScenePath(name);
    if (!document.Load(path, report)) return nullptr;
    // Scenes are looked up under the same asset kind as templates, so the root element is what
    // tells a scene file apart.
    if (document.Root().Name() != "scene") {
        report.Error(document.File(), document.LineOf(document.Root()),
                     "not a scene: the root element is <" + std::string(document.Root().Name()) + ">");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(std::string(name), false);
    // ReloadActiveScene refuses a scene with an empty path, so this also marks the scene as one
    // that came from a file.
    scene->SetPath(path);
    return scene;
}

// The builder refers to the document, the scene and the operation's report, so it is declared last
// and destroyed first. Moving a job leaves those objects in place on the heap, which keeps the
// references good.
struct LoadJob {
    std::shared_ptr<SceneLoadOperation> operation;
    std::unique_ptr<DataDocument> document;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<ObjectTreeBuilder> builder;
};

} // namespace

/// Drives the load under way at the end of each frame, when no component is running.
class SceneLoadSystem final : public EngineSystem {
public:
    void Begin(std::shared_ptr<SceneLoadOperation> operation) {
        Cancel("superseded by a load of '" + operation->SceneName() + "'");
        job_.emplace();
        job_->operation = std::move(operation);
    }
    // Marks the operation finished but not activated, so a caller still polling it stops waiting.
    // The half-built scene goes with the job; the active scene is not touched.
    void Cancel(const std::string& why) {
        if (!job_) return;
        Log::Warning("load of scene '", job_->operation->SceneName(), "' ", why);
        SceneManager::Finish(*job_->operation, false);
        job_.reset();
    }
    void EndFrame() override {
        if (job_) Advance();
    }

private:
    // Does one stage per frame. A job without a builder has not been parsed yet; after parsing,
    // the first objects wait for the next frame.
    void Advance() {
        SceneLoadOperation& op = *job_->operation;
        if (!job_->builder) {
            job_->document = std::make_unique<DataDocument>();
            job_->scene = ReadScene(op.SceneName(), *job_->document, SceneManager::ReportOf(op));
            if (!job_->scene) {
                // Must come before the reset, because the job may hold the last reference to the
                // operation behind op.
                SceneManager::Finish(op, false);
                job_.reset();
                return;
            }
            job_->builder =
                std::make_unique<ObjectTreeBuilder>(*job_->document, *job_->scene, SceneManager::ReportOf(op),
                                                    ObjectTreeBuilder::FileKind::Scene);
            SceneManager::Progress(op, kParsed);
            return;
        }
        ObjectTreeBuilder& builder = *job_->builder;
        const bool built = builder.Step(g_objectsPerFrame);
        // A scene without objects counts as fully built, which also avoids dividing by zero. With
        // 200 of 400 objects done the share is 0.5 and the progress 0.1 + 0.85 * 0.5 = 0.525.
        const float share = builder.Total() ? float(builder.Done()) / float(builder.Total()) : 1.0f;
        SceneManager::Progress(op, kParsed + (kBuilt - kParsed) * share);
        if (!built) return;
        builder.Finish();
        // The new scene's Awake may start another load, so this job is finished before the swap.
        LoadJob job = std::move(*job_);
        // Moving out of the optional leaves it engaged. Without the reset, a load started during
        // the swap would cancel a job whose operation is null.
        job_.reset();
        Engine::Current().ReplaceScene(std::move(job.scene));
        SceneManager::Finish(*job.operation, true);
    }

    std::optional<LoadJob> job_;
};

// SceneLoadOperation befriends only SceneManager, so SceneLoadSystem changes operations through
// this and the next two helpers.
void SceneManager::Progress(SceneLoadOperation& op, float progress) {
    op.Advance(progress);
}

LoadReport& SceneManager::ReportOf(SceneLoadOperation& op) {
    return op.report_;
}

// A failed load keeps the progress it had reached, so callers should wait for IsDone rather than
// for 1.
void SceneManager::Finish(SceneLoadOperation& op, bool activated) {
    op.activated_ = activated;
    op.done_ = true;
    if (activated) op.Advance(1.0f);
}

const std::string& SceneManager::ActiveSceneName() {
    return Engine::Current().ActiveScene().Name();
}

bool SceneManager::Exists(std::string_view name) {
    return !name.empty() && AssetDatabase::FindFile(ScenePath(name), AssetKind::Template).has_value();
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (const std::string& path : AssetDatabase::List("Scenes", AssetKind::Template))
        names.push_back(path.substr(std::string_view("Scenes/").size()));
    return names;
}

// An unknown name gives back an operation that is already done, not null, and leaves a load under
// way running.
std::shared_ptr<const SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    if (!Exists(name)) {
        op->report_.Error(ScenePath(name) + ".xml", 0, "no scene named '" + std::string(name) + "'");
        Finish(*op, false);
        return op;
    }
    OnDemandSystem<SceneLoadSystem>(Engine::Current()).Begin(op);
    return op;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::ReloadActiveScene() {
    const Scene& active = Engine::Current().ActiveScene();
    if (active.Path().empty()) {
        auto op = std::make_shared<SceneLoadOperation>(active.Name());
        op->report_.Error(active.Name(), 0,
                          "the active scene did not come from a file; it cannot be reloaded");
        Finish(*op, false);
        return op;
    }
    return LoadSceneAsync(active.Name());
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!Exists(name)) {
        Log::Error("no scene named '", name, "' (", ScenePath(name), ".xml)");
        return false;
    }
    LoadReport report;
    // Built before the pending load is cancelled: if this fails, both the current scene and that
    // load carry on.
    std::unique_ptr<Scene> scene = BuildScene(name, report);
    if (!scene) return false;
    OnDemandSystem<SceneLoadSystem>(Engine::Current()).Cancel("replaced by an immediate load");
    Engine::Current().ReplaceScene(std::move(scene));
    return true;
}

std::unique_ptr<Scene> SceneManager::BuildScene(std::string_view name, LoadReport& report) {
    DataDocument document;
    std::unique_ptr<Scene> scene = ReadScene(name, document, report);
    if (!scene) return nullptr;
    ObjectTreeBuilder builder(document, *scene, report, ObjectTreeBuilder::FileKind::Scene);
    // A budget equal to the total creates everything in one call, so Finish can follow directly.
    builder.Step(builder.Total());
    builder.Finish();
    return scene;
}

void SceneManager::SetObjectsPerFrame(size_t count) {
    // At least one, since a budget of zero would never get through a scene that has objects.
    g_objectsPerFrame = std::max<size_t>(1, count);
}

} // namespace dv
