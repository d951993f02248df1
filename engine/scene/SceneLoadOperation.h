// A scene load under way: poll it once a frame. Progress runs from 0 to 1, never goes back, and is
// 1 from the frame the new scene is active; a load that fails ends with the old scene still there.
#pragma once

#include "engine/assets/LoadReport.h"

#include <string>

namespace dv {

class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& SceneName() const { return sceneName_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    /// True once the new scene is the active one (it may still have had problems: see Report).
    bool Activated() const { return activated_; }
    /// Problems found in the scene file and the templates it uses; a clean load has none.
    const LoadReport& Report() const { return report_; }

private:
    friend class SceneManager;
    void Advance(float progress) {
        if (progress > progress_) progress_ = progress;
    }

    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool activated_ = false;
    LoadReport report_;
};

} // namespace dv
