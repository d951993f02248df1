// The benchmarks of the game register its components before they run, as the game does at start-up.
#include "app/GameComponents.h"
#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
    return DuskvaneBench::RunBenchmarks(argc, argv, Duskvane::RegisterGameComponents);
}
