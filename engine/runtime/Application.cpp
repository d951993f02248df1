/*
 * Keeps the quit flag, frame rate and headless switch for the whole process.
 */
#include "engine/runtime/Application.h"

#include "engine/core/Engine.h"

namespace dv {

namespace {
int g_targetFrameRate = -1;
bool g_headless = true;
bool g_quitting = false;
} // namespace

void Application::Quit() {
    // Remembered here too, so a quit requested while no engine exists still counts.
    g_quitting = true;
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

bool Application::IsQuitting() {
    return g_quitting || (Engine::HasCurrent() && Engine::Current().QuitRequested());
}
int Application::TargetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates become -1.
    g_targetFrameRate = fps <= 0 ? -1 : fps;
}
bool Application::IsHeadless() {
    return g_headless;
}
void Application::SetHeadless(bool headless) {
    g_headless = headless;
}

} // namespace dv
