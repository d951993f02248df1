// What the benchmark programs share: the body of their main, which registers the classes the
// program knows before anything runs (as the game does at start-up), and for the benchmarks that
// draw, the hidden window they draw into.
#pragma once

#include <benchmark/benchmark.h>

namespace DuskvaneBench {

/// main's body: `registerComponents`, then the benchmarks the command line asks for.
inline int RunBenchmarks(int argc, char** argv, void (*registerComponents)()) {
    registerComponents();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace DuskvaneBench
