// The desktop window and its OpenGL 3.3 core context (SDL2; GL entry points through libepoxy):
// resizable, full screen on request, vertical sync where the driver offers it.
#pragma once

#include <string>

struct SDL_Window;

namespace dv {

struct WindowDef {
    std::string title = "Duskvane";
    int width = 1280; ///< landscape default
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    bool hidden = false; ///< for benchmarks and tests that only read pixels back
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts SDL's video, opens the window and makes its context current. False with a reason
    /// (no display, no GL 3.3) and nothing left open.
    bool Open(const WindowDef& def, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    /// Size of the drawable area in pixels (differs from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    /// Window size in the units mouse events use.
    void WindowSize(int& width, int& height) const;
    void SetFullScreen(bool on);
    bool FullScreen() const { return fullScreen_; }
    void ToggleFullScreen() { SetFullScreen(!fullScreen_); }
    /// 0 off, 1 on; false when the driver refuses (the setting is then left as it was).
    bool SetVSync(int interval);
    void Present();
    /// "llvmpipe (LLVM 15...)", from the driver.
    std::string RendererName() const;

    SDL_Window* Handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    bool ownsVideo_ = false;
    int vsync_ = -1;
};

} // namespace dv
