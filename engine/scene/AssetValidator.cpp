/*
 * Gathers the problems of the content under the asset root into one report. Text files pass
 * duplicate and path checks; .xml files are then parsed, and scenes and templates are really
 * built, so errors found while building show up here. Each build also records the assets it names,
 * and these are looked up afterwards. Added checks run last, and RunAndPrint turns the result into
 * text and a return code.
 */
#include "engine/scene/AssetValidator.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace dv {

namespace {

std::vector<std::pair<std::string, AssetValidator::Check>>& AddedChecks() {
    // A static inside the function is made on first use, so AddCheck works even when called while
    // other files' globals are being initialised.
    static std::vector<std::pair<std::string, AssetValidator::Check>> checks;
    return checks;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The size is compared first, since the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Reads the asset uses from `source` and writes errors to `report`. A template must actually load
// to count as found; for other kinds it is enough that a file exists.
void CheckAssetUses(const LoadReport& source, LoadReport& report) {
    for (const AssetUse& use : source.Assets()) {
        const bool found = use.kind == AssetKind::Template
                               ? Templates::Find(use.path) != nullptr
                               : AssetDatabase::FindFile(use.path, use.kind).has_value();
        if (found) continue;
        std::string extensions;
        for (std::string_view ext : AssetKindExtensions(use.kind))
            extensions += (extensions.empty() ? "" : ", ") + std::string(ext);
        report.Error(use.file, use.line,
                     std::string(AssetKindName(use.kind)) + " '" + use.path + "' not found (" + extensions +
                         ")");
    }
}

} // namespace

void AssetValidator::AddCheck(std::string name, Check check) {
    AddedChecks().emplace_back(std::move(name), std::move(check));
}

LoadReport AssetValidator::Run(Checks checks) {
    LoadReport report;
    Templates::Clear(); // read everything afresh, so that each template reports its problems here
    std::set<std::string> seenTextPaths;
    for (const std::string& file : AssetDatabase::ListAllFiles()) {
        const bool xml = EndsWith(file, ".xml");
        if (!xml && !EndsWith(file, ".txt")) continue; // binary assets are checked where they are named
        // Both endings are four characters long, so "Scenes/Town.xml" becomes "Scenes/Town".
        const std::string path = file.substr(0, file.size() - 4);
        if (!seenTextPaths.insert(path).second) {
            report.Error(file, 0, "'" + path + "' exists as both .xml and .txt; the .xml is used");
            continue;
        }
        if (!AssetDatabase::IsValidPath(path)) {
            report.Error(file, 0, "the file name cannot be written as an asset path");
            continue;
        }
        if (!xml) continue; // any text is a valid .txt asset
        DataDocument document;
        if (!document.Load(path, report)) continue;
        const std::string_view root = document.Root().Name();
        if (root == "scene") {
            if (path.rfind("Scenes/", 0) != 0) {
                report.Error(file, document.LineOf(document.Root()),
                             "a scene outside the Scenes folder is never loaded");
                continue;
            }
            // A report of its own, so that the lookup below sees the asset uses of this scene
            // alone.
            LoadReport sceneReport;
            // Drops the seven characters of "Scenes/": "Scenes/Town" is built as "Town".
            SceneManager::BuildScene(path.substr(7), sceneReport);
            report.Include(sceneReport);
            CheckAssetUses(sceneReport, report);
        } else if (root == "template") {
            // Called only to have the template loaded; its problems are then taken from the stored
            // report.
            Templates::Find(path);
            if (const LoadReport* r = Templates::ReportOf(path)) {
                report.Include(*r);
                CheckAssetUses(*r, report);
            }
        }
    }
    if (checks == Checks::All) {
        for (auto& [name, check] : AddedChecks()) {
            LoadReport extra;
            check(extra);
            report.Include(extra);
        }
    }
    // A broken template can be reported for its own file and again through a file that instances
    // it.
    report.RemoveDuplicates();
    return report;
}

int AssetValidator::RunAndPrint(std::ostream& out, Checks checks) {
    LoadReport report = Run(checks);
    for (const LoadProblem& p : report.Problems())
        out << p.ToString() << "\n";
    const size_t files = AssetDatabase::ListAllFiles().size();
    out << (report.Ok() ? std::string("assets ok") : std::to_string(report.Problems().size()) + " problem(s)")
        << " (" << files << " files under " << AssetDatabase::Root().string() << ")\n";
    return report.Ok() ? 0 : 1;
}

} // namespace dv
