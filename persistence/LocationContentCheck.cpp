/*
 * Walks every XML document under the asset root that loads, and reports at once what a single
 * field can prove wrong: an asset path that finds no file, or a chest id that is invalid or
 * already taken. Exits are only collected on the way, next to the number of jump points of each
 * scene, since an exit may name a scene that is read later. They are judged at the end, so all
 * documents must have passed through the same checker before it finishes.
 */
#include "persistence/LocationContentCheck.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderAssets.h"
#include "persistence/XmlNames.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

namespace {

constexpr std::array<std::string_view, 1> materialExtensions = {".xml"};

struct Place {
    std::string file;
    int line = 0;
};

// Waits for the end of the run, so it holds copies of the file name and line: the document it was
// read from is gone by then.
struct Exit {
    Place at;
    std::string target;
    int point = 0;
};

class Checker {
public:
    explicit Checker(dv::LoadReport& report) : report(report) {}

    void Document(const dv::DataDocument& doc, const std::string& path) {
        const std::string_view root = doc.Root().Name();
        if (root == "material") return Material(doc);
        if (root != "scene" && root != "template") return;
        // Only a scene under "Scenes/" can be the target of an exit. Others are walked with an
        // empty scene name, which still checks their assets and chests.
        const bool scene = root == "scene" && path.rfind("Scenes/", 0) == 0;
        // The entry itself says that the scene exists, so it is made even when no jump points
        // follow. Cutting 7 characters turns "Scenes/l2_forest" into "l2_forest", the form in
        // which exits name it.
        if (scene) jumpPointCounts[path.substr(7)] = 0;
        Walk(doc, doc.Root(), scene ? path.substr(7) : std::string());
    }

    // Call once, after the last document. Valid points run from 0 to count - 1: with 2 jump
    // points, 0 and 1 pass and 2 is reported. A scene with none fails even for point 0.
    void Finish() {
        for (const Exit& exit : exits) {
            auto target = jumpPointCounts.find(exit.target);
            if (target == jumpPointCounts.end()) {
                report.Error(exit.at.file, exit.at.line,
                             "exit to '" + exit.target + "': there is no such scene");
            } else if (exit.point < 0 || exit.point >= target->second) {
                report.Error(exit.at.file, exit.at.line,
                             "exit to '" + exit.target + "' at jump point " + std::to_string(exit.point) +
                                 ": " + exit.target + " has " + std::to_string(target->second) +
                                 " jump point(s)");
            }
        }
    }

private:
    void Material(const dv::DataDocument& doc) {
        for (dv::DataNode n : doc.Root().Children())
            if (n.Name() == "texture")
                if (auto path = n.Attribute("path")) Texture(*path, doc, n);
    }

    // Goes down through nested objects and instances, passing the scene name along unchanged. The
    // template behind an instance is not opened from here; it gets its turn as a file of its own.
    void Walk(const dv::DataDocument& doc, dv::DataNode node, const std::string& sceneName) {
        for (dv::DataNode child : node.Children()) {
            if (child.Name() == "component")
                Component(doc, child, sceneName);
            else if (child.Name() == "object" || child.Name() == "instance")
                Walk(doc, child, sceneName);
        }
    }

    // The first field of that name wins; a missing field and an empty one both give an empty
    // string.
    static std::string TextOf(dv::DataNode component, std::string_view field) {
        for (dv::DataNode f : component.Children())
            if (f.Name() == field) return std::string(f.Text());
        return {};
    }

    // A field is checked only when both the component type and the field name match a case below;
    // anything else passes without a report. A new component that names assets needs its own case
    // here.
    void Component(const dv::DataDocument& doc, dv::DataNode c, const std::string& sceneName) {
        const std::string_view type = c.Attribute("type").value_or("");
        for (dv::DataNode field : c.Children()) {
            const std::string_view name = field.Name();
            const std::string value(field.Text());
            if (type == "MeshFilter" && name == "mesh")
                Mesh(value, doc, field);
            else if (name == "material" && (type == "MeshRenderer" || type == "SkinnedMeshRenderer" ||
                                            type == "Terrain" || type == "Skybox"))
                Asset(value, materialExtensions, "material", doc, field);
            else if (name == "materials" && (type == "MeshRenderer" || type == "SkinnedMeshRenderer"))
                for (dv::DataNode item : field.Children())
                    Asset(item.Text(), materialExtensions, "material", doc, item);
            else if (type == "Terrain" && name == "heightmap")
                Texture(value, doc, field);
            else if (type == "SceneRenderSettings" && name == "skybox")
                Asset(value, materialExtensions, "material", doc, field);
            else if (type == "SceneRenderSettings" && name == "lightmaps")
                for (dv::DataNode item : field.Children())
                    Texture(item.Text(), doc, item);
            else if (type == "ChestModel" && name == "UniqueId")
                Chest(value, doc, field);
        }
        if (type == "JumpPoints" && !sceneName.empty()) {
            int count = 0;
            for (dv::DataNode f : c.Children())
                if (f.Name() == "Points") count = int(f.Children().size());
            // Replaces the zero entered when the scene was opened.
            jumpPointCounts[sceneName] = count;
        }
        if (type == "JumpToLevel") {
            Exit exit{{doc.File(), doc.LineOf(c)}, TextOf(c, "jumpingLocationName"), 0};
            const std::string point = TextOf(c, "jumpPointIndex");
            try {
                // An exit without an index leads to point 0.
                exit.point = point.empty() ? 0 : std::stoi(point);
            } catch (...) {
                return; // the scene's own reading reports a number that does not read
            }
            exits.push_back(std::move(exit));
        }
    }

    // Built-in shapes have no file, so their names must be accepted before the file lookup, which
    // would report them as missing.
    void Mesh(const std::string& value, const dv::DataDocument& doc, dv::DataNode at) {
        if (value.empty() || dv::PrimitiveMeshes::FromName(value).has_value()) return;
        Asset(value, dv::RenderAssets::MeshExtensions(), "mesh", doc, at);
    }

    void Texture(std::string_view value, const dv::DataDocument& doc, dv::DataNode at) {
        Asset(value, dv::AssetKindExtensions(dv::AssetKind::Texture), "texture", doc, at);
    }

    // An empty value means that nothing is assigned and passes. A malformed path and a missing
    // file give the same message; the path is tested first, so the lookup only sees valid ones.
    void Asset(std::string_view value, std::span<const std::string_view> extensions, const char* what,
               const dv::DataDocument& doc, dv::DataNode at) {
        if (value.empty()) return;
        if (!dv::AssetDatabase::IsValidPath(value) || !dv::AssetDatabase::FindFile(value, extensions))
            report.Error(doc.File(), doc.LineOf(at),
                         std::string(what) + " '" + std::string(value) + "' not found");
    }

    void Chest(const std::string& id, const dv::DataDocument& doc, dv::DataNode at) {
        std::string why;
        if (!XmlNames::IsValidElementName(id, &why)) {
            report.Error(doc.File(), doc.LineOf(at),
                         "chest id '" + id + "' cannot be saved: it is not a valid element name (" + why +
                             ")");
            // A refused id is not remembered, so using it twice gives two reports of a bad name
            // and none of a duplicate.
            return;
        }
        // On a duplicate, emplace keeps the first entry. With one id used in files A, B and C, the
        // reports for B and C both point to A.
        auto [it, added] = chests.emplace(id, Place{doc.File(), doc.LineOf(at)});
        if (!added)
            report.Error(doc.File(), doc.LineOf(at),
                         "chest id '" + id + "' is also used at " + it->second.file + ":" +
                             std::to_string(it->second.line) + "; every chest of the game needs its own");
    }

    dv::LoadReport& report;
    // A missing key means that there is no such scene, a zero that it has no points.
    std::map<std::string, int> jumpPointCounts; ///< scene name -> number of jump points
    std::vector<Exit> exits;
    std::map<std::string, Place> chests;
};

// The size is compared first because the subtraction is unsigned: for "ab" and ".xml" it would
// wrap round and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

void LocationContentCheck::Run(dv::LoadReport& report) {
    Checker checker(report);
    for (const std::string& file : dv::AssetDatabase::ListAllFiles()) {
        if (!EndsWith(file, ".xml")) continue;
        // Document paths carry no extension, so the 4 characters of ".xml" are dropped.
        const std::string path = file.substr(0, file.size() - 4);
        if (!dv::AssetDatabase::IsValidPath(path)) continue; // the validator reports the name itself
        dv::LoadReport ignored; // a file that does not parse is reported by the validator already
        dv::DataDocument doc;
        // A scene that does not load is never entered among the known ones, so exits leading to it
        // are reported too.
        if (!doc.Load(path, ignored)) continue;
        checker.Document(doc, path);
    }
    checker.Finish();
}

} // namespace Duskvane
