// The test binary registers the game's components and its own test classes before any test runs,
// as the game does at start-up.
#include "app/GameComponents.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests play the game, and the game saves and bakes: into folders of this process's own, never
    // the player's saves, and never a folder that a test process running beside it writes into.
    // A folder named by the caller wins.
    const TempDir home;
    setenv("DUSKVANE_DATA_DIR", (home / "data").c_str(), 0);
    setenv("DUSKVANE_CONFIG_DIR", (home / "config").c_str(), 0);
    Duskvane::RegisterGameComponents();
    dvtest::RegisterTestComponents();
    return RUN_ALL_TESTS();
}
