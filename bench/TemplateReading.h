// Reading a template from its file as a cache miss does (read, parse, build, bind references): the
// floor that spawning and instantiating from cached prototypes are measured against.
#pragma once

#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Scene.h"
#include "engine/scene/ObjectTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace DuskvaneBench {

/// Builds the template at `path` ("NPC/WolfInForest") into `scene`; false when it did not load cleanly.
inline bool ReadTemplateFromFile(const std::string& path, dv::Scene& scene) {
    dv::LoadReport report;
    dv::DataDocument document;
    document.Load(path, report);
    dv::ObjectTreeBuilder builder(document, scene, report, dv::ObjectTreeBuilder::FileKind::Template);
    builder.Step(builder.Total());
    builder.Finish();
    benchmark::DoNotOptimize(builder.Roots().data());
    return report.Ok();
}

} // namespace DuskvaneBench
