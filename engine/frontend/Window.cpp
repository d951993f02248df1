#include "engine/frontend/Window.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace dv {

Window::~Window() {
    Close();
}

bool Window::Open(const WindowDef& def, std::string& error) {
    Close();
    // With a display at hand, name its drivers: SDL's own probing now and then misses X and
    // falls back to drawing nowhere.
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        if (SDL_getenv("DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
        else if (SDL_getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    }
    // A display that is still starting (a fresh Xvfb) may refuse the first connection.
    int attempts = 0;
    while (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (++attempts == 3) {
            error = std::string("no display (") + SDL_GetError() + ")";
            return false;
        }
        SDL_Delay(250);
    }
    ownsVideo_ = true;
    // SDL falls back to drawing nowhere when it finds no display; a player would see nothing, so
    // that counts as no display unless it was asked for (tests and benchmarks ask for it).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display found (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw off screen)";
        Close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (def.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                               def.height, flags);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (epoxy_gl_version() < 33) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + " is too old (3.3 is needed)";
        Close();
        return false;
    }
    fullScreen_ = def.fullScreen;
    SetVSync(def.vsync ? 1 : 0);
    Log::Info("window ", def.width, "x", def.height, " on ", SDL_GetCurrentVideoDriver(), ", OpenGL ",
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), " (", RendererName(), ")");
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

void Window::WindowSize(int& width, int& height) const {
    width = height = 1;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
    if (width < 1) width = 1;
    if (height < 1) height = 1;
}

void Window::SetFullScreen(bool on) {
    if (!window_ || on == fullScreen_) return;
    // Desktop full screen keeps the display's mode: no mode switch, no flicker.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("full screen ", on ? "on" : "off", " refused: ", SDL_GetError());
        return;
    }
    fullScreen_ = on;
}

bool Window::SetVSync(int interval) {
    if (!window_ || interval == vsync_) return true;
    if (SDL_GL_SetSwapInterval(interval) != 0) {
        if (vsync_ < 0) Log::Info("vertical sync not available: ", SDL_GetError());
        vsync_ = interval; // do not ask again every frame
        return false;
    }
    vsync_ = interval;
    return true;
}

void Window::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::string Window::RendererName() const {
    if (!context_) return {};
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace dv
