// What every 3D pass needs to know about the camera being drawn and the scene's lighting and fog,
// gathered once per camera, with the shader-side declarations that read it (shared GLSL chunks).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>

namespace dv {

class Camera;
class GlProgram;

struct RenderView {
    Matrix4x4 view; ///< world -> camera (+Z forward)
    Matrix4x4 proj;
    Matrix4x4 viewProj;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    int viewportWidth = 1, viewportHeight = 1; ///< pixels
    uint32_t cullingMask = 0xFFFFFFFFu;
    float farClip = 1000;

    // Lighting.
    Vector3 sunDirection{0, -1, 0}; ///< the way the light travels
    Vector3 sunColor;               ///< colour x intensity; black without a sun
    Vector3 ambient;
    int pointCount = 0;
    std::array<Vector3, 4> pointPositions{};
    std::array<Vector3, 4> pointColors{};
    std::array<float, 4> pointRanges{};

    // Fog: 0 off, 1 linear, 2 exponential, 3 exponential squared.
    int fogMode = 0;
    Color fogColor;
    float fogStart = 0, fogEnd = 1, fogDensity = 0;

    /// Camera matrices from the camera, lighting from the scene's lights, fog from RenderSettings.
    static RenderView For(const Camera& camera, int viewportWidth, int viewportHeight);
    /// Sets the lighting and fog uniforms a program declared with LightingGlsl/FogGlsl.
    void ApplyLightingAndFog(GlProgram& program) const;
    /// Plane test: false when the world box lies fully outside the view volume.
    bool IntersectsFrustum(const Vector3& center, const Vector3& extents) const;

    /// GLSL declarations: `vec3 Lighting(vec3 worldPos, vec3 normal)` (sun + points + ambient)
    /// and `vec3 PointLights(vec3 worldPos, vec3 normal)`.
    static const char* LightingGlsl();
    /// GLSL declarations: `vec3 ApplyFog(vec3 color, float viewDepth)`.
    static const char* FogGlsl();

    std::array<Vector4, 6> frustumPlanes{}; ///< ax + by + cz + d >= 0 inside
};

} // namespace dv
