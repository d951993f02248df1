/*
 * Keeps one set of fog, ambient and sky values for the whole process, with a change counter beside
 * it. The setters store through one helper that also raises the counter, so a reader can remember
 * Version() and compare that instead of every value.
 */
#include "engine/render/RenderSettings.h"

namespace dv {

namespace {
struct State {
    bool fog = false;
    FogMode mode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    float fogDensity = 0.01f;
    Color ambient{0.21f, 0.23f, 0.26f, 1.0f};
    std::shared_ptr<Material> skybox;
};
State& S() {
    static State state;
    return state;
}
uint64_t g_version = 1;
// Counts even when the new value equals the old one: a higher version means something was set, not
// that it differs.
template <class T> void Set(T& field, T value) {
    field = std::move(value);
    ++g_version;
}
} // namespace

bool RenderSettings::Fog() {
    return S().fog;
}
void RenderSettings::SetFog(bool on) {
    Set(S().fog, on);
}
FogMode RenderSettings::GetFogMode() {
    return S().mode;
}
void RenderSettings::SetFogMode(FogMode mode) {
    Set(S().mode, mode);
}
Color RenderSettings::FogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const Color& c) {
    Set(S().fogColor, c);
}
float RenderSettings::FogStartDistance() {
    return S().fogStart;
}
void RenderSettings::SetFogStartDistance(float d) {
    Set(S().fogStart, d);
}
float RenderSettings::FogEndDistance() {
    return S().fogEnd;
}
void RenderSettings::SetFogEndDistance(float d) {
    Set(S().fogEnd, d);
}
float RenderSettings::FogDensity() {
    return S().fogDensity;
}
void RenderSettings::SetFogDensity(float density) {
    Set(S().fogDensity, density < 0 ? 0.0f : density);
}
Color RenderSettings::AmbientLight() {
    return S().ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
    Set(S().ambient, c);
}
std::shared_ptr<Material> RenderSettings::Skybox() {
    return S().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    Set(S().skybox, std::move(material));
}
uint64_t RenderSettings::Version() {
    return g_version;
}

// Also lets go of the sky material. The counter moves on rather than returning to 1, so a version
// remembered from before the reset does not match again.
void RenderSettings::ResetToDefaults() {
    S() = State{};
    ++g_version;
}

} // namespace dv
