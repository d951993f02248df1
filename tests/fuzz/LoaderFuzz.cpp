// One libFuzzer target per reader of outside data, built from this file with DUSKVANE_FUZZ_LOADER
// naming the entry in LoaderFuzzEntries.h; docs/fuzzing.md says how to build and run them.
#include "tests/fuzz/LoaderFuzzEntries.h"

#include "app/GameComponents.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const DuskvaneFuzz::LoaderTarget* target = nullptr;
// Never destroyed: the systems it holds are statics that may already be gone when the process ends.
dv::Engine* engine = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every refused input logs why; the fuzzer looks for crashes, not for messages.
    dv::Log::SetStderr(false);
    Duskvane::RegisterGameComponents();
    for (const DuskvaneFuzz::LoaderTarget& t : DuskvaneFuzz::loaderTargets)
        if (std::strcmp(t.name, DUSKVANE_FUZZ_LOADER) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "no loader entry named '%s'\n", DUSKVANE_FUZZ_LOADER);
        std::abort();
    }
    engine = new dv::Engine;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    target->read(std::string_view(reinterpret_cast<const char*>(data), size));
    // Destroyed objects are freed at the end of a frame, as in the game.
    engine->Step(0.02);
    return 0;
}
