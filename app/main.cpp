/*
 * Registers the components, parses the arguments and chooses between a windowed and a windowless
 * run.
 */
#include "app/GameApp.h"
#include "app/GameComponents.h"

#include <iostream>

int main(int argc, char** argv) {
    Duskvane::RegisterGameComponents();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Duskvane::ParseLaunchOptions(args, error);
    if (!options) {
        std::cerr << "duskvane: " << error << "\n\n" << Duskvane::LaunchUsage();
        return 2;
    }
    if (options->showHelp) {
        std::cout << Duskvane::LaunchUsage();
        return 0;
    }
    // Printing the version and validating assets need no window, so they also work without a
    // display.
    if (!options->headless && !options->showVersion && !options->validateAssets)
        return Duskvane::RunWindowed(*options);
    return Duskvane::RunGame(*options);
}
