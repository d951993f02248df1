// The locations' frame benchmark registers the game's components before it runs, as the game does.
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
