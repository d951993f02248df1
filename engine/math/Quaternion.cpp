#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace dv {

namespace {

// Rotation from an orthonormal basis given as the images of +X, +Y, +Z (the matrix columns).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    // Pick the largest of w, x, y, z to divide by so the result stays precise for every rotation.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::EulerAngles() const {
    float n2 = Dot(*this, *this);
    if (!(n2 >= 1e-10f)) return Vector3::zero();
    // Rotation matrix entries of the normalised quaternion, in double so the extraction adds no error
    // of its own. For R = Ry(yaw) Rx(pitch) Rz(roll): R12 = -sin(pitch) and R02 / R22 = tan(yaw);
    // with roll 0, also -R20 / R00 = tan(yaw).
    double inv = 1.0 / std::sqrt(static_cast<double>(n2));
    double qx = x * inv, qy = y * inv, qz = z * inv, qw = w * inv;
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r20 = 2.0 * (qx * qz - qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    double pitch = std::atan2(-r12, cosPitch);
    double yaw;
    double roll;
    // At pitch +-90 yaw and roll turn about the same axis and only their sum (or difference) is
    // defined; put it all in yaw and read roll 0.
    if (cosPitch < 5e-6) {
        yaw = std::atan2(-r20, r00);
        roll = 0.0;
    } else {
        yaw = std::atan2(r02, r22);
        // Roll is the turn left over once yaw and pitch are undone. Near the lock yaw is noisy;
        // reading roll from the remainder (rather than from R10 / R11) cancels that noise.
        double sy = std::sin(yaw * 0.5), cy = std::cos(yaw * 0.5);
        double sx = std::sin(pitch * 0.5), cx = std::cos(pitch * 0.5);
        double restZ = cy * cx * qz + sy * sx * qw - cy * sx * qy + sy * cx * qx;
        double restW = cy * cx * qw + cy * sx * qx + sy * cx * qy - sy * sx * qz;
        roll = 2.0 * std::atan2(restZ, restW);
    }
    const double toDeg = 180.0 / 3.14159265358979323846;
    return {Mathf::NormalizeAngle360(static_cast<float>(pitch * toDeg)),
            Mathf::NormalizeAngle360(static_cast<float>(yaw * toDeg)),
            Mathf::NormalizeAngle360(static_cast<float>(roll * toDeg))};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::zero()) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-7f) {
        degrees = 0.0f;
        axis = Vector3::right();
        return;
    }
    // atan2 keeps small angles precise where acos(w) would not.
    degrees = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = {q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis is a shortest turn; pick a stable one.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the rotation by the angle between them.
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n2 = Dot(q, q);
    if (!(n2 >= 1e-20f)) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion r = Inverse(a.Normalized()) * b.Normalized();
    float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion p = a.Normalized();
    Quaternion q = b.Normalized();
    float d = Dot(p, q);
    if (d < 0.0f) {
        q = {-q.x, -q.y, -q.z, -q.w};
        d = -d;
    }
    float wa;
    float wb;
    if (d > 0.9995f) {
        // Nearly equal: the sine ratio loses precision and a normalised lerp is indistinguishable.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(d, 1.0f));
        float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{wa * p.x + wb * q.x, wa * p.y + wb * q.y, wa * p.z + wb * q.z, wa * p.w + wb * q.w}
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    Quaternion p = a.Normalized();
    Quaternion q = b.Normalized();
    if (Dot(p, q) < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    float s = 1.0f - t;
    return Quaternion{s * p.x + t * q.x, s * p.y + t * q.y, s * p.z + t * q.z, s * p.w + t * q.w}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f || maxDegreesDelta >= angle) return to;
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

} // namespace dv
