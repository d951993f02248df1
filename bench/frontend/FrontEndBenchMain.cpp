// The front end's benchmark knows the engine's components only.
#include "bench/BenchSupport.h"
#include "engine/assets/ComponentRegistry.h"

int main(int argc, char** argv) {
    return DuskvaneBench::RunBenchmarks(argc, argv, dv::RegisterEngineComponents);
}
