/*
 * Snapshots one camera's matrices, the scene's lights and the fog settings into a plain value,
 * which the drawing code then uses for culling and for filling shader uniforms. For does all the
 * gathering; the box test and the uniform upload only read what it stored. The GLSL chunks are the
 * other half of the contract: their uniform names, array length of four and fog mode numbers have
 * to match what the upload sends.
 */
#include "engine/frontend/RenderView.h"

#include "engine/core/GameObject.h"
#include "engine/frontend/GlProgram.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {
// Alpha is dropped, and k folds a light's intensity into its colour, so a result may exceed 1.
Vector3 Rgb(const Color& c, float k = 1) {
    return {c.r * k, c.g * k, c.b * k};
}
} // namespace

RenderView RenderView::For(const Camera& camera, int viewportWidth, int viewportHeight) {
    RenderView v;
    v.viewportWidth = std::max(1, viewportWidth);
    v.viewportHeight = std::max(1, viewportHeight);
    v.view = camera.WorldToCameraMatrix();
    v.proj = camera.ProjectionMatrix();
    // Vectors multiply from the right, so the view matrix acts first and the projection second.
    v.viewProj = v.proj * v.view;
    v.cameraPosition = camera.GetTransform().Position();
    v.cameraForward = camera.GetTransform().Forward();
    v.cullingMask = camera.cullingMask;
    v.farClip = camera.farClipPlane;

    // Gribb-Hartmann: the planes are sums and differences of the rows of the clip matrix.
    const Matrix4x4& m = v.viewProj;
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b, float s) {
        return Vector4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
    };
    // A point is inside when -w <= x <= w, and likewise for y and z, so r3 + r0 keeps the left
    // side and r3 - r0 the right. The planes are not normalized: their values serve for sign
    // tests, not as distances in world units.
    v.frustumPlanes = {add(r3, r0, 1),  add(r3, r0, -1), add(r3, r1, 1),
                       add(r3, r1, -1), add(r3, r2, 1),  add(r3, r2, -1)};

    // The brightest directional light is the sun; the point lights nearest the camera join it.
    if (Light* sun = Light::Sun()) {
        v.sunDirection = sun->GetTransform().Forward().Normalized();
        // Without a sun this stays black, which cancels the sun term in the shader whatever the
        // direction.
        v.sunColor = Rgb(sun->color, sun->intensity);
    }
    std::vector<Light*> points;
    for (Light* l : Light::ActiveLights())
        if (l->type == LightType::Point && l->intensity > 0 && l->range > 0) points.push_back(l);
    // Squared distances give the same order as real ones and save the square roots.
    std::sort(points.begin(), points.end(), [&](Light* a, Light* b) {
        return (a->GetTransform().Position() - v.cameraPosition).SqrMagnitude() <
               (b->GetTransform().Position() - v.cameraPosition).SqrMagnitude();
    });
    for (Light* l : points) {
        // Four is the size of the arrays here and in the GLSL; lights further away than the fourth
        // are dropped for this camera.
        if (v.pointCount == 4) break;
        v.pointPositions[size_t(v.pointCount)] = l->GetTransform().Position();
        v.pointColors[size_t(v.pointCount)] = Rgb(l->color, l->intensity);
        v.pointRanges[size_t(v.pointCount)] = l->range;
        ++v.pointCount;
    }
    v.ambient = Rgb(RenderSettings::AmbientLight());

    // With fog off the mode stays 0, for which FogFactor returns 1 and colours pass unchanged.
    if (RenderSettings::Fog()) {
        switch (RenderSettings::GetFogMode()) {
        case FogMode::Linear:
            v.fogMode = 1;
            break;
        case FogMode::Exponential:
            v.fogMode = 2;
            break;
        case FogMode::ExponentialSquared:
            v.fogMode = 3;
            break;
        }
        v.fogColor = RenderSettings::FogColor();
        v.fogStart = RenderSettings::FogStartDistance();
        v.fogEnd = RenderSettings::FogEndDistance();
        v.fogDensity = RenderSettings::FogDensity();
    }
    return v;
}

bool RenderView::IntersectsFrustum(const Vector3& c, const Vector3& e) const {
    for (const Vector4& p : frustumPlanes) {
        const float distance = p.x * c.x + p.y * c.y + p.z * c.z + p.w;
        // The box's reach along the plane normal. For plane (1, 0, 0, 10) and a centre at x = -12
        // the distance is -2: an extent of 1 leaves -1 and the box is culled, an extent of 3 gives
        // 1 and it stays.
        const float radius = std::fabs(p.x) * e.x + std::fabs(p.y) * e.y + std::fabs(p.z) * e.z;
        if (distance + radius < 0) return false;
    }
    // Planes are tested one at a time, so a box outside near a corner of the volume can still
    // pass; that costs a draw but loses nothing visible.
    return true;
}

// glUniform writes to the program in use, so p must be made current first, as BindMaterial does.
void RenderView::ApplyLightingAndFog(GlProgram& p) const {
    glUniform3f(p.Uniform("uSunDir"), sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(p.Uniform("uSunColor"), sunColor.x, sunColor.y, sunColor.z);
    glUniform3f(p.Uniform("uAmbient"), ambient.x, ambient.y, ambient.z);
    glUniform1i(p.Uniform("uPointCount"), pointCount);
    // All four slots are sent, read as consecutive floats from the first x; uPointCount keeps the
    // shader loop off the unused ones.
    glUniform3fv(p.Uniform("uPointPos"), 4, &pointPositions[0].x);
    glUniform3fv(p.Uniform("uPointColor"), 4, &pointColors[0].x);
    glUniform1fv(p.Uniform("uPointRange"), 4, pointRanges.data());
    // Lets a pixel shader multiply instead of divide: range 8 becomes 0.125. Unused slots have
    // range 0 and get 0 rather than a division by zero.
    float inverse[4] = {};
    for (size_t i = 0; i < 4; ++i)
        inverse[i] = pointRanges[i] > 0 ? 1.0f / pointRanges[i] : 0.0f;
    glUniform1fv(p.Uniform("uPointInvRange"), 4, inverse);
    glUniform1i(p.Uniform("uFogMode"), fogMode);
    glUniform3f(p.Uniform("uFogColor"), fogColor.r, fogColor.g, fogColor.b);
    glUniform3f(p.Uniform("uFogParams"), fogStart, fogEnd, fogDensity);
}

// Point light fades with the square of the remaining range: at distance 5 of range 10 the fade is
// 0.5, so a surface facing it gets a quarter of the colour. The sun direction is negated because
// it points the way light travels.
const char* RenderView::LightingGlsl() {
    return R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
vec3 PointLights(vec3 p, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i] - p;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        sum += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    return sum;
}
vec3 SunAndSky(vec3 n) {
    return uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
}
vec3 Lighting(vec3 p, vec3 n) {
    return SunAndSky(n) + PointLights(p, n);
}
)";
}

// The factor is the share of the surface's own colour that survives. Linear fog from 10 to 50
// gives 30 / 40 = 0.75 at depth 20; a span of almost zero becomes a hard step at the end distance
// instead of a division by zero.
const char* RenderView::FogGlsl() {
    return R"(
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams; // start, end, density
float FogFactor(float depth) {
    float f = 1.0;
    if (uFogMode == 1) {
        float span = uFogParams.y - uFogParams.x;
        f = span > 1e-4 ? clamp((uFogParams.y - depth) / span, 0.0, 1.0) : (depth < uFogParams.y ? 1.0 : 0.0);
    } else if (uFogMode == 2) {
        f = exp(-uFogParams.z * depth);
    } else if (uFogMode == 3) {
        float k = uFogParams.z * depth;
        f = exp(-k * k);
    }
    return f;
}
vec3 ApplyFog(vec3 color, float depth) {
    return mix(uFogColor, color, FogFactor(depth));
}
)";
}

} // namespace dv
