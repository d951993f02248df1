// The benchmarks register the game's components before they run, as the game does at start-up.
#include "app/GameComponents.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    Duskvane::RegisterGameComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
