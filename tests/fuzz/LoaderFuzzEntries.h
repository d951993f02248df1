// The inputs the loader fuzz targets and their replay test feed to the game: one function per
// reader of outside data (files in the data and config directories, asset folders players mod).
// Each returns whether the bytes were read as good data; a refusal is fine, a crash, leak, hang,
// undefined behaviour or an exception escaping is a bug. They need a live dv::Engine.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/SkinnedModel.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/automation/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputConfig.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Mesh.h"
#include "engine/render/ObjMeshLoader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "items/Item.h"
#include "items/TradingScreen.h"
#include "text/DialogFile.h"
#include "text/HelpText.h"
#include "text/ItemsText.h"
#include "text/LocalizationSavesNames.h"
#include "text/NamesText.h"
#include "text/NotepadText.h"
#include "text/UIText.h"

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace DuskvaneFuzz {

namespace fs = std::filesystem;

/// A folder of this process for the files a reader must find on disk, removed at exit. In memory
/// where the system has such a folder: every write syncs, which on a disk costs milliseconds.
inline const fs::path& ScratchDir() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path base =
            access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        std::string pattern = (base / "dv-fuzz-XXXXXX").string();
        fs::path made = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
        static struct Remover {
            fs::path dir;
            ~Remover() {
                std::error_code ec;
                fs::remove_all(dir, ec);
            }
        } remover{made};
        return made;
    }();
    return dir;
}

/// A scene or a template file, told apart by its root element, built object by object and bound;
/// `check` sees the first root while the objects live.
inline bool ReadObjectTree(std::string_view bytes, bool (*check)(dv::GameObject& root) = nullptr) {
    dv::LoadReport report;
    dv::DataDocument document;
    if (!document.Parse(bytes, "Scenes/Fuzz.xml", report)) return false;
    const bool isTemplate = document.Root().Name() == "template";
    dv::Scene scene("Fuzz", false);
    dv::ObjectTreeBuilder builder(document, scene, report,
                                  isTemplate ? dv::ObjectTreeBuilder::FileKind::Template
                                             : dv::ObjectTreeBuilder::FileKind::Scene,
                                  "Fuzz");
    builder.Step(builder.Total());
    builder.Finish();
    const bool checked = !check || (!builder.Roots().empty() && check(*builder.Roots().front()));
    return report.Ok() && checked;
}

inline bool ReadScene(std::string_view bytes) {
    return ReadObjectTree(bytes);
}

/// An item template: a template whose root carries an item component.
inline bool ReadItemTemplate(std::string_view bytes) {
    return ReadObjectTree(bytes, [](dv::GameObject& root) {
        if (!root.GetComponent<Duskvane::Behaviour::Inventory::Types::Item>()) return false;
        // The shop and the bag copy a template as the game does.
        if (dv::GameObject* copy = dv::GameObject::Instantiate(root, nullptr))
            dv::GameObject::DestroyImmediate(copy);
        return true;
    });
}

/// The settings file as it is found at start-up; the store must then write and read back a change.
inline bool ReadPreferences(std::string_view bytes) {
    const fs::path file = ScratchDir() / "preferences.xml";
    std::error_code ec;
    fs::remove(fs::path(file).concat(".damaged"), ec);
    if (!dv::Paths::WriteFileAtomic(file, bytes)) return false;
    bool good = false;
    {
        dv::Preferences prefs(file);
        good = !fs::exists(fs::path(file).concat(".damaged"), ec);
        prefs.GetInt("lang");
        prefs.GetFloat("sensetivity");
        prefs.GetString("music");
        prefs.SetInt("fuzzChecked", 7);
    }
    if (dv::Preferences(file).GetInt("fuzzChecked") != 7 && fs::is_regular_file(file)) std::abort();
    return good;
}

inline bool ReadAutomationScript(std::string_view bytes) {
    std::string error;
    const std::optional<dv::AutomationScript> script =
        dv::AutomationScript::Parse(bytes, error, "fuzz.script");
    if (script) script->LastFrame();
    return script.has_value();
}

inline bool ReadAnimatorController(std::string_view bytes) {
    std::string error;
    return dv::AnimatorController::Parse(bytes, "Animation/Fuzz.xml", error) != nullptr;
}

inline bool ReadInputConfig(std::string_view bytes) {
    std::string error;
    return dv::InputConfig::Parse(bytes, "Input/InputManager.xml", error).has_value();
}

inline bool ReadMixer(std::string_view bytes) {
    std::string error;
    return dv::AudioMixer::Parse(bytes, "Audio/MainMixer.xml", error) != nullptr;
}

inline bool ReadWav(std::string_view bytes) {
    std::string error;
    return dv::AudioClip::LoadWav(bytes, "fuzz.wav", error) != nullptr;
}

inline bool ReadOgg(std::string_view bytes) {
    std::string error;
    return dv::AudioClip::LoadOgg(bytes, "fuzz.ogg", error) != nullptr;
}

inline bool ReadObjMesh(std::string_view bytes) {
    std::string error;
    std::shared_ptr<dv::Mesh> mesh = dv::ObjMeshLoader::Parse(bytes, "fuzz.obj", error);
    if (!mesh) return false;
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return true;
}

/// PNG, JPEG, BMP or TGA bytes as a texture file holds them.
inline bool ReadTexture(std::string_view bytes) {
    dv::Texture2D texture;
    return texture.LoadImage(bytes);
}

/// The scene whose cache the navigation target feeds: a floor with a wall across it.
inline void EnsureNavigationScene() {
    dv::Scene& scene = dv::Engine::Current().ActiveScene();
    if (scene.Find("FuzzFloor")) return;
    dv::NavMesh::SetCacheDirectory(ScratchDir() / "navcache");
    auto box = [&](const char* name, dv::Vector3 center, dv::Vector3 size) {
        dv::GameObject* go = scene.CreateGameObject(name);
        go->GetTransform().SetPosition(center);
        go->AddComponent<dv::BoxCollider>()->size = size;
    };
    box("FuzzFloor", {0, -0.5f, 0}, {20, 1, 20});
    box("FuzzWall", {-2, 1.5f, 0}, {16, 3, 1});
    dv::NavMesh::Rebuild();
    dv::NavMesh::Build(); // bakes once, so that the key is known
}

/// A cache file's bytes (starting with its magic), or - to reach past the hash as anyone can - a
/// payload alone, which is wrapped with the current version and its own hash. A file that passes
/// the checks is loaded in place of the scene's bake and queried.
inline bool ReadNavigationCache(std::string_view bytes) {
    EnsureNavigationScene();
    std::string file(bytes);
    if (!bytes.starts_with("DVNAVMSH")) {
        unsigned char hash[32];
        unsigned int size = 0;
        EVP_Digest(bytes.data(), bytes.size(), hash, &size, EVP_sha256(), nullptr);
        const uint32_t version = 1;
        file = "DVNAVMSH" + std::string(reinterpret_cast<const char*>(&version), 4) +
               std::string(reinterpret_cast<const char*>(hash), size) + std::string(bytes);
    }
    std::string error;
    const std::optional<dv::NavMeshData> data = dv::NavMeshCache::Deserialize(file, &error);
    if (!data) return false;
    // Another grid is refused before loading (and baked again), which would only slow the fuzzer.
    dv::Scene& scene = dv::Engine::Current().ActiveScene();
    dv::NavMeshLayout layout;
    const dv::NavMeshGeometry geometry = dv::NavMeshGeometry::Collect(scene, ~0);
    if (!dv::NavMeshBuilder::Layout(geometry, dv::NavMeshBuildSettings{}, layout) ||
        !dv::NavMeshCache::LayoutMismatch(*data, layout).empty())
        return false;
    const std::string key = dv::NavMesh::LastBuild().key;
    if (!dv::Paths::WriteFileAtomic(dv::NavMeshCache::FileFor(key), file)) return false;
    dv::NavMesh::Rebuild();
    dv::NavMesh::Build();
    const bool loaded = dv::NavMesh::LastBuild().fromCache;
    dv::NavMeshHit hit;
    dv::NavMesh::SamplePosition({3, 0, 5}, hit, 4);
    dv::NavMesh::SamplePosition({100, 50, -100}, hit);
    dv::NavMeshPath path;
    dv::NavMesh::CalculatePath({-8, 0, -8}, {-8, 0, 8}, dv::NavMesh::AllAreas, path);
    dv::Vector3 point;
    dv::NavMesh::RandomPoint({0, 0, 0}, 12, point);
    return loaded;
}

/// A dialog file as the dialog screen walks it: every phase from "1.1" along every answer's link.
inline bool ReadDialog(std::string_view bytes) {
    dv::LoadReport report;
    dv::DataDocument document;
    if (!document.Parse(bytes, "DialogsEn/fuzz.xml", report)) return false;
    Duskvane::DialogPhases phases;
    const bool good = Duskvane::DialogFile::Read(document, phases, report);
    for (int phase = 0; phase < int(phases.size()); ++phase) {
        std::vector<std::string> open{Duskvane::DialogFile::firstPhraseId};
        std::set<std::string> seen;
        while (!open.empty()) {
            const std::string id = std::move(open.back());
            open.pop_back();
            if (!seen.insert(id).second) continue;
            for (const auto& answer : Duskvane::DialogFile::FindPhrase(phases, phase, id).PlayerAnswers)
                open.push_back(answer.Link);
        }
    }
    Duskvane::DialogFile::FindPhrase(phases, -1, "1.1");
    return good;
}

/// One file's text read by each of the game's text tables (each has its own entry rules), then
/// looked up; good when at least one table took it whole.
inline bool ReadTextTable(std::string_view bytes) {
    dv::Scene scene("FuzzTables", false);
    dv::GameObject* holder = scene.CreateGameObject("Tables");
    Duskvane::TextTable* tables[] = {
        holder->AddComponent<Duskvane::UIText>(),
        holder->AddComponent<Duskvane::ItemsText>(),
        holder->AddComponent<Duskvane::NamesText>(),
        holder->AddComponent<Duskvane::HelpText>(),
        holder->AddComponent<Duskvane::LocalizationSavesNames>(),
        holder->AddComponent<Duskvane::NotepadText>(),
    };
    bool good = false;
    for (Duskvane::TextTable* table : tables) {
        dv::LoadReport report;
        good = table->LoadText(bytes, std::string(table->BasePath()) + "En.xml", report) || good;
        table->Lookup("Start", "missing");
        table->Lookup("quicksave3", "missing");
    }
    static_cast<Duskvane::NotepadText*>(tables[5])->GetTextForPhase(3);
    return good;
}

/// A binary glTF model, every clip then sampled and posed as a figure's animator does.
inline bool ReadGltfModel(std::string_view bytes) {
    std::string error;
    const std::shared_ptr<const dv::SkinnedModel> model = dv::SkinnedModel::ParseGlb(
        std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()), "fuzz.glb", error);
    if (!model) return false;
    std::vector<dv::BonePose> pose, rest, blended;
    model->RestPose(pose);
    model->RestPose(rest);
    blended = rest;
    std::vector<dv::Matrix4x4> matrices(pose.size());
    for (const dv::AnimationClip& clip : model->clips) {
        for (const float at : {-1.0f, 0.0f, clip.length * 0.37f, clip.length, clip.length + 5})
            clip.Sample(at, pose);
        dv::BlendPoses(pose, rest, 0.5f, blended);
        dv::ComputeModelMatrices(model->skeleton, blended, matrices);
    }
    return model->mesh && model->mesh->Validate();
}

/// A trader's file as the trading screen reads it, each stock position's item then priced; good
/// when it read with no problem.
inline bool ReadTraderFile(std::string_view bytes) {
    dv::LoadReport report;
    const auto rules = Duskvane::TradingScreen::ParseTraderFile(bytes, "Trading/fuzz.xml", report);
    if (!rules) return false;
    long long stock = 0;
    for (const auto& position : rules->tradingRange)
        stock += (long long)position.Item->GetCostWithState() * position.Count;
    return report.Ok() && stock >= 0;
}

struct LoaderTarget {
    const char* name; ///< the fuzz target is "<name>_fuzz", its seeds in tests/fuzz/corpora/<name>
    bool (*read)(std::string_view bytes);
};

inline constexpr LoaderTarget loaderTargets[] = {
    {"scene", &ReadScene},
    {"item_template", &ReadItemTemplate},
    {"preferences", &ReadPreferences},
    {"automation", &ReadAutomationScript},
    {"animator", &ReadAnimatorController},
    {"input", &ReadInputConfig},
    {"mixer", &ReadMixer},
    {"wav", &ReadWav},
    {"ogg", &ReadOgg},
    {"obj", &ReadObjMesh},
    {"texture", &ReadTexture},
    {"navcache", &ReadNavigationCache},
    {"dialog", &ReadDialog},
    {"text_table", &ReadTextTable},
    {"gltf", &ReadGltfModel},
    {"trader", &ReadTraderFile},
};

} // namespace DuskvaneFuzz
