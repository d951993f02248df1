/*
 * Connects an engine to a desktop window. Open() creates the window, the GL resources and the
 * input; Attach() registers this object with an engine and hooks up input, screenshots and sound,
 * and Detach() withdraws those hooks. On each frame Render() draws the scene and then the
 * interface into an off-screen target and copies it to the window, while EndFrame() serves a
 * pending screenshot request. The target's size is the window's drawable size times a scale that
 * follows resolutions chosen through Screen.
 */
#include "engine/frontend/DesktopFrontEnd.h"

#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Log.h"
#include "engine/core/OnDemandSystem.h"
#include "engine/frontend/DeviceInput.h"
#include "engine/frontend/GlTextureCache.h"
#include "engine/frontend/GlyphAtlas.h"
#include "engine/frontend/RenderTarget.h"
#include "engine/frontend/SceneRenderer.h"
#include "engine/frontend/SdlAudioBackend.h"
#include "engine/frontend/UiRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Paths.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Application.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

namespace dv {

DesktopFrontEnd::DesktopFrontEnd() = default;

DesktopFrontEnd::~DesktopFrontEnd() {
    // Comes first because the engine holds plain pointers to this object and to input_.
    Detach();
    // GL objects go while the context still exists.
    input_.reset();
    // The renderers were built on the glyph and texture caches, so they go before them.
    ui_.reset();
    scene_.reset();
    glyphs_.reset();
    textures_.reset();
    target_.reset();
    window_.Close();
}

bool DesktopFrontEnd::Open(const FrontEndDef& def, std::string& error) {
    if (!window_.Open(def.window, error)) return false;
    textures_ = std::make_unique<GlTextureCache>();
    glyphs_ = std::make_unique<GlyphAtlas>();
    scene_ = std::make_unique<SceneRenderer>(*textures_, *glyphs_);
    ui_ = std::make_unique<UiRenderer>(*textures_, *glyphs_);
    target_ = std::make_unique<RenderTarget>();
    if (!scene_->Init() || !ui_->Init()) {
        error = "the OpenGL driver refused the shaders (see the log)";
        ui_.reset();
        scene_.reset();
        window_.Close();
        return false;
    }
    sound_ = def.sound;
    DeviceInput::Handlers handlers;
    handlers.quit = [] { Application::Quit(); };
    handlers.screenshot = [this] { screenshotRequested_ = true; };
    // The handlers test engine_ because input exists from Open() on, before an engine is attached
    // and after it is detached.
    handlers.focus = [this](bool on) {
        if (engine_) engine_->SetFocused(on);
    };
    handlers.minimised = [this](bool hidden) {
        if (engine_) engine_->SetPaused(hidden);
    };
    input_ = std::make_unique<DeviceInput>(window_, handlers);
    input_->Open();

    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::SetDpi(dpi);
    renderScale_ = 1;
    // Version 0 marks that no size has been applied yet, so ApplyScreenSize() sets the resolution
    // from the window instead of taking the current one for the game's choice.
    screenVersion_ = 0;
    drawableW_ = drawableH_ = 0;
    ApplyScreenSize();
    Application::SetHeadless(false);
    return true;
}

void DesktopFrontEnd::Attach(Engine& engine) {
    // Leaves the previous engine first, so attaching twice does not register the input source or
    // this system twice.
    Detach();
    engine_ = &engine;
    // The input system hands each frame's pointers to the event system (when there is one).
    InputSystem& input = InputSystem::Of(engine);
    if (input_) input.AddSource(input_.get());
    OnDemandSystem<EventSystem>(engine);
    OnDemandSystem<CanvasUpdateSystem>(engine);
    engine.AddSystem(this);
    AutomationRunner::Of(engine).screenshotHandler = [this](const std::string& file) {
        std::string error;
        if (SaveScreenshot(file, error)) return true;
        Log::Error("screenshot ", file, ": ", error);
        return false;
    };
    if (sound_) {
        auto backend = std::make_unique<SdlAudioBackend>();
        std::string error;
        // Failing to open a sound device is not fatal; the game goes on without this backend.
        if (backend->Open(error)) {
            Log::Info("sound: ", backend->Name());
            AudioSystem::Of(engine).SetBackend(std::move(backend));
        } else {
            Log::Warning("sound is off: ", error);
        }
    }
}

void DesktopFrontEnd::Detach() {
    if (!engine_) return;
    // An engine that already went away took its systems with it; only forget it.
    if (!Engine::HasCurrent() || &Engine::Current() != engine_) {
        engine_ = nullptr;
        return;
    }
    Engine& engine = *engine_;
    if (input_) InputSystem::Of(engine).RemoveSource(input_.get());
    AutomationRunner::Of(engine).screenshotHandler = nullptr;
    if (sound_) AudioSystem::Of(engine).SetBackend(nullptr);
    engine.RemoveSystem(this);
    engine_ = nullptr;
}

void DesktopFrontEnd::ApplyScreenSize() {
    int dw = 1, dh = 1;
    window_.DrawableSize(dw, dh);
    bool changed = dw != drawableW_ || dh != drawableH_;
    // A version other than the one saved below means that someone else set the resolution.
    // drawableW_ still holds the size that choice was made against: 1280 in a 1920 wide window
    // gives a scale of 0.667, and a later resize to 2560 then renders 1707 wide. Only the width
    // sets the scale, so a chosen height is replaced by the window's height times it.
    if (screenVersion_ != 0 && Screen::Version() != screenVersion_) {
        // The game chose a resolution (graphics quality): keep its share of the window from now
        // on, also across resizes, and keep the window's shape so the picture is not stretched.
        renderScale_ = std::clamp(float(Screen::Width()) / float(std::max(drawableW_, 1)), 0.25f, 2.0f);
        changed = true;
    }
    if (changed) {
        const int w = std::max(1, int(std::lround(float(dw) * renderScale_)));
        const int h = std::max(1, int(std::lround(float(dh) * renderScale_)));
        if (w != Screen::Width() || h != Screen::Height() || screenVersion_ == 0) Screen::SetResolution(w, h);
        drawableW_ = dw;
        drawableH_ = dh;
        // Saved after the call above, so that this method's own change is not mistaken for the
        // game's on the next frame.
        screenVersion_ = Screen::Version();
    }
    target_->Resize(Screen::Width(), Screen::Height());
}

void DesktopFrontEnd::Render() {
    if (!window_.IsOpen() || !scene_) return;
    window_.SetVSync(QualitySettings::VSyncCount() > 0 ? 1 : 0);
    // Must run before the target is bound, as it may resize it and refreshes the drawable size
    // used by the blit.
    ApplyScreenSize();
    const int w = target_->Width(), h = target_->Height();
    if (w == 0) return; // the driver refused the frame buffer (logged)
    glyphs_->BeginFrame();
    target_->Bind();
    scene_->Render(w, h);
    ui_->Render(w, h);
    target_->BlitToWindow(drawableW_, drawableH_);
    window_.Present();
    // Counts completed frames; SaveScreenshot() refuses to work while this is zero.
    ++framesDrawn_;
}

void DesktopFrontEnd::EndFrame() {
    if (!screenshotRequested_) return;
    // Cleared before saving, so a failed save is reported once and not retried on every frame.
    screenshotRequested_ = false;
    const std::string file = NextScreenshotPath();
    std::string error;
    if (SaveScreenshot(file, error))
        Log::Info("screenshot saved: ", file);
    else
        Log::Error("screenshot ", file, ": ", error);
}

std::string DesktopFrontEnd::NextScreenshotPath() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::filesystem::path dir = Paths::DataDir() / "screenshots";
    std::filesystem::path file = dir / (std::string("duskvane-") + stamp + ".png");
    // The stamp has a resolution of one second, so further shots within the same second get "-2",
    // "-3" and so on.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / (std::string("duskvane-") + stamp + "-" + std::to_string(n) + ".png");
    return file.string();
}

Texture2D DesktopFrontEnd::Capture() const {
    // Without a usable target the caller gets a 1 by 1 texture, so the result can still be
    // encoded.
    if (!target_ || target_->Width() == 0) return Texture2D(1, 1);
    return target_->ReadPixels();
}

bool DesktopFrontEnd::SaveScreenshot(const std::string& file, std::string& error) {
    if (!target_ || target_->Width() == 0 || framesDrawn_ == 0) {
        error = "nothing has been drawn yet";
        return false;
    }
    const std::string png = Capture().EncodeToPNG();
    const std::filesystem::path path(file);
    std::error_code ec;
    // The error code is not examined here; if the folder could not be made, the write below fails
    // and fills in the error.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return Paths::WriteFileAtomic(path, png, &error);
}

} // namespace dv
