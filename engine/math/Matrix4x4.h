// Column-major 4x4 matrix for transforms and cameras; m[column * 4 + row], so it uploads to OpenGL as is.
// Views follow the engine's left-handed convention: camera space looks down +Z with +Y up and +X right.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <ostream>

namespace dv {

struct Matrix4x4 {
    float m[16] = {}; ///< column-major: element (row, col) is m[col * 4 + row]

    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 zero() { return {}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    /// Scale first, then rotate, then translate.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);

    /// OpenGL clip space (x, y, z in -1..1 after the divide) for a camera looking down +Z: a point at
    /// view depth nearPlane maps to z = -1, at farPlane to z = +1, and clip w is the view depth.
    /// Degenerate input (fov, aspect or depth range of zero, near <= 0) gives identity.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// Orthographic counterpart of Perspective: same +Z-forward view, z mapped to -1..1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// World -> view for a camera at eye facing target (view +Z toward target, +Y toward up); the
    /// inverse of TRS(eye, LookRotation(target - eye, up), one).
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up());

    /// General inverse; a singular matrix gives the zero matrix (use TryInverse to tell).
    Matrix4x4 Inverse() const;
    /// False and leaves out untouched when the matrix is singular.
    bool TryInverse(Matrix4x4& out) const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    /// Full transform with perspective divide (skipped when w is 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// Upper 3x3 only: directions and offsets, no translation.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    /// Index 0..3; out-of-range indices are clamped.
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);

    /// Translation part of an affine matrix.
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static bool Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-5f);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

/// Four rows, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

} // namespace dv
