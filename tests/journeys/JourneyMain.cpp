// The journey tests play the real game in a window: components registered as the game does.
#include "app/GameComponents.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Duskvane::RegisterGameComponents();
    return RUN_ALL_TESTS();
}
