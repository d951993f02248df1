// Start-up of the game executable: command-line options and the run itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Duskvane {

struct LaunchOptions {
    bool headless = false;
    int64_t frames = -1; ///< -1 = until quit
    double fixedDt = 0;  ///< > 0: deterministic frame time
    std::optional<uint32_t> seed;
    std::string scene; ///< starting scene name
    std::string dataDir;
    bool printStateHash = false;
    bool validateAssets = false;
    bool showHelp = false;
    bool showVersion = false;
};

/// Parses the arguments; on a bad argument returns nullopt and sets `error`.
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args, std::string& error);
std::string LaunchUsage();
int RunGame(const LaunchOptions& options);

} // namespace Duskvane
