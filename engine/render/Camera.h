// A view into the scene: projection (field of view, clip planes), what it clears to, and the
// conversions between world, viewport and screen points the game aims and places markers with.
// Screen points are pixels from the bottom-left of the screen (engine/ui Screen); z is the
// distance in front of the camera in world units.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/physics/Ray.h"

#include <cstdint>
#include <vector>

namespace dv {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
DV_ENUM_NAMES(CameraClearFlags, {"Skybox", CameraClearFlags::Skybox},
              {"SolidColor", CameraClearFlags::SolidColor}, {"Depth", CameraClearFlags::Depth},
              {"Nothing", CameraClearFlags::Nothing})

template <class T, class Owner> class TypeBuilder;

class Camera : public ComponentT<Camera> {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f; ///< world units
    float farClipPlane = 1000.0f;
    float depth = 0.0f; ///< cameras draw from low to high depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect{0, 0, 1, 1};              ///< part of the screen it draws into, 0..1
    uint32_t cullingMask = 0xFFFFFFFFu; ///< layers it shows
    bool orthographic = false;
    float orthographicSize = 5.0f; ///< half the view height in world units

    /// The first enabled camera on an active object tagged "MainCamera" (creation order), or null.
    static Camera* Main();
    /// Enabled cameras on active objects, by depth (ties in creation order).
    static std::vector<Camera*> AllCameras();

    /// Pixel rectangle on the screen.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    /// World to camera space (camera looks down +Z); scale of the camera's object is ignored.
    Matrix4x4 WorldToCameraMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// x, y in screen pixels, z the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// From the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    static void Reflect(TypeBuilder<Camera, Component>& b);
};

} // namespace dv
