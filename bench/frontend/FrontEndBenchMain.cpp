// The front end's benchmark registers the engine's components before it runs.
#include "engine/assets/ComponentRegistry.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    dv::RegisterEngineComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
