// libFuzzer target for reading saves; see docs/fuzzing.md for how to build and run it.
#include "tests/fuzz/SaveFuzzEntry.h"

#include "app/GameComponents.h"

#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Warnings of bad item lists would flood the output; the fuzzer looks for crashes.
    dv::Log::SetStderr(false);
    Duskvane::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DuskvaneFuzz::ReadOneSave(data, size);
    return 0;
}
