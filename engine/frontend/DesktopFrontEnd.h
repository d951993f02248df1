// The desktop front end as one engine system: a window, the devices and sound fed into the engine,
// and, in the frame's Render step, the 3D view and the interface drawn at the Screen's resolution
// and shown in the window. It draws what the engine holds and changes no game state.
//
//   DesktopFrontEnd frontEnd;
//   if (!frontEnd.Open(def, error)) ...;   // before the scene is built: Screen gets the window size
//   frontEnd.Attach(engine);               // input, UI events, sound, drawing
//   FrameRunner::Run(engine, runDef);
//   frontEnd.SaveScreenshot("shot.png", error);
#pragma once

#include "engine/core/Engine.h"
#include "engine/frontend/Window.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace dv {

class DeviceInput;
class GlTextureCache;
class GlyphAtlas;
class RenderTarget;
class SceneRenderer;
class UiRenderer;

struct FrontEndDef {
    WindowDef window;
    bool sound = true; ///< open an audio device (SDL_AUDIODRIVER=dummy where there is no sound card)
};

class DesktopFrontEnd : public EngineSystem {
public:
    DesktopFrontEnd();
    ~DesktopFrontEnd() override;
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    /// Opens the window and the renderers and sets the Screen to the window's size. False with a
    /// reason (no display, no OpenGL 3.3, shaders refused) and nothing left open.
    bool Open(const FrontEndDef& def, std::string& error);
    /// Plugs into the engine: device input, the interface's event system and layout, the SDL sound
    /// backend (the silent one stays if no device opens), and drawing in the Render step.
    void Attach(Engine& engine);
    /// Unplugs again; safe to call after the engine is gone.
    void Detach();

    /// The picture last drawn (the Screen's size, bottom row first).
    Texture2D Capture() const;
    /// The picture last drawn, as a PNG file. Creates missing folders.
    bool SaveScreenshot(const std::string& file, std::string& error);
    /// "<data dir>/screenshots/duskvane-<date>-<time>.png" (what F12 writes).
    static std::string NextScreenshotPath();

    const Window& GetWindow() const { return window_; }
    std::string RendererName() const { return window_.RendererName(); }
    uint64_t FramesDrawn() const { return framesDrawn_; }
    const SceneRenderer& Scene3D() const { return *scene_; }

    void Render() override;
    void EndFrame() override;

private:
    void ApplyScreenSize();
    void ApplyQuality();

    Window window_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<DeviceInput> input_;
    Engine* engine_ = nullptr;
    bool sound_ = true;
    bool screenshotRequested_ = false;
    uint64_t framesDrawn_ = 0;
    int drawableW_ = 0, drawableH_ = 0;
    float renderScale_ = 1; ///< Screen size / window size, as the game last set it
    uint64_t screenVersion_ = 0;
};

} // namespace dv
