// The front end's tests register the engine's components before any test runs.
#include "engine/assets/ComponentRegistry.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    dv::RegisterEngineComponents();
    return RUN_ALL_TESTS();
}
