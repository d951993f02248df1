// The test binary registers the game's components and its own test classes before any test runs,
// as the game does at start-up.
#include "app/GameComponents.h"
#include "tests/engine/assets/TestComponents.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Duskvane::RegisterGameComponents();
    dvtest::RegisterTestComponents();
    return RUN_ALL_TESTS();
}
