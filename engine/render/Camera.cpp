/*
 * Finds the scene's enabled cameras and converts points between world, viewport and screen space.
 * Going out, a world point passes through the view and projection matrices to a 0..1 viewport
 * position, then through PixelRect() to pixels. Coming back, the steps are undone by trigonometry
 * instead of a matrix inverse, with z kept as view depth in both directions. Nothing is cached, so
 * changes to the transform, the fields or the screen size show in the next call.
 */
#include "engine/render/Camera.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace dv {

void Camera::Reflect(TypeBuilder<Camera, Component>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize);
}

namespace {
std::vector<Camera*> EnabledCameras() {
    // Without a running engine there is no scene to search, so callers get an empty list.
    if (!Engine::HasCurrent()) return {};
    std::vector<Camera*> all = Engine::Current().ActiveScene().FindObjectsOfType<Camera>();
    std::erase_if(all, [](Camera* c) { return !c->Enabled(); });
    return all;
}
} // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledCameras())
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all = EnabledCameras();
    std::stable_sort(all.begin(), all.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return all;
}

// Clamps both corners rather than the size, so a rectangle hanging over the edge is cut off. With
// x 0.75 and width 0.5 on a 1000 pixel wide screen, it spans 750 to 1000 and is 250 wide.
Rect Camera::PixelRect() const {
    const float w = float(Screen::Width()), h = float(Screen::Height());
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::PixelWidth() const {
    // At least one pixel, so Aspect() never divides by zero.
    return std::max(1, int(std::lround(PixelRect().width)));
}
int Camera::PixelHeight() const {
    return std::max(1, int(std::lround(PixelRect().height)));
}
float Camera::Aspect() const {
    return float(PixelWidth()) / float(PixelHeight());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // Keeps the near plane above zero and the far plane beyond it: near 5 and far 2 become 5 and
    // 5.001.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * Aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f), Aspect(), nearPlane, farPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one()).Inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view, 1.0f);
    // Behind the camera w is negative and x, y come out mirrored; callers tell by z < 0.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Returns view depth rather than projected depth, which is the z ViewportToWorldPoint()
    // expects back.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Undo the projection at view depth z: the view point is the near-plane ray scaled to z.
    const Vector2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    Vector3 view;
    if (orthographic) {
        const float h = orthographicSize, w = h * Aspect();
        view = {ndc.x * w, ndc.y * h, viewport.z};
    } else {
        // Must use the same clamp as ProjectionMatrix() or the two directions disagree. With a 90
        // degree field of view t is 1, so at aspect 2 and depth 10 the viewport point (1, 0.5)
        // becomes (20, 0, 10).
        const float t = std::tan(Mathf::Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        view = {ndc.x * t * Aspect() * viewport.z, ndc.y * t * viewport.z, viewport.z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Rect r = PixelRect();
    // An empty pixel rectangle would otherwise divide by zero.
    const float w = std::max(r.width, 1.0f), h = std::max(r.height, 1.0f);
    return ViewportToWorldPoint({(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z});
}

// Takes two points one unit of depth apart and joins them, which suits both projections:
// orthographic rays come out parallel, perspective ones spread from the camera.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const Vector3 a = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
    const Vector3 b = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Rect r = PixelRect();
    const float w = std::max(r.width, 1.0f), h = std::max(r.height, 1.0f);
    return ViewportPointToRay({(screen.x - r.x) / w, (screen.y - r.y) / h, 0});
}

} // namespace dv
