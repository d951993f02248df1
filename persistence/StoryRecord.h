// The `behaviour` section of a save: the story phase and the notepad's last viewed phase.
#pragma once

namespace Duskvane {

struct StoryRecord {
    int currentPhase = 0;     ///< StoryManager::StoryPhase as its number
    int notepadLastPhase = 0; ///< the last phase the notepad marked as viewed

    bool operator==(const StoryRecord&) const = default;
};

} // namespace Duskvane
