/*
 * Builds 4x4 transform, projection and view matrices and does the algebra on them: products,
 * inverse, determinant, row and column access, comparison and printing. The builders fill a fresh
 * matrix and return it by value, and composite ones reuse simpler parts: TRS starts from Rotate,
 * and LookAt takes its axes from a quaternion. Inversion and determinant share one set of 2x2
 * minors, so both work from the same double-precision value. Vectors are columns multiplied on the
 * right, so in a product the right-hand matrix acts first.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace dv {

namespace {

// Pins an index to 0..3, so -1 addresses row or column 0 and 7 addresses 3. The accessors rely on
// this to stay inside m.
int ClampIndex(int index) {
    return index < 0 ? 0 : (index > 3 ? 3 : index);
}

// 2x2 sub-determinants of the top (s) and bottom (c) row pairs: the determinant and every cofactor
// are built from these. Kept in double so ill-conditioned transforms keep their precision.
struct Minors {
    double s[6];
    double c[6];
    double det;

    explicit Minors(const Matrix4x4& m) {
        auto a = [&m](int row, int col) { return static_cast<double>(m(row, col)); };
        // Indices 0..5 stand for the column pairs 01, 02, 03, 12, 13, 23, in s and c alike.
        // TryInverse depends on this numbering.
        s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
        c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
        // Laplace expansion over row pairs: each s[i] meets c[5 - i], the minor of the two columns
        // it leaves out. For the identity only s[0] * c[5] = 1 survives.
        det = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

} // namespace

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // Same sandwich as Quaternion * Vector3, so a matrix and a quaternion always agree, even for
    // non-unit input.
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, ww = q.w * q.w;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // A quarter turn about +Y has y = w = 0.7071, so yy, ww and wy are 0.5: (0, 2) becomes 1 and
    // (2, 0) becomes -1, which sends +Z to +X. A non-unit q scales this 3x3 block by its squared
    // norm.
    r(0, 0) = ww + xx - yy - zz;
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = ww - xx + yy - zz;
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = ww - xx - yy + zz;
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& p) {
    Matrix4x4 r = identity();
    r.m[12] = p.x;
    r.m[13] = p.y;
    r.m[14] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling the columns equals Rotate * Scale, and writing the translation afterwards equals
    // multiplying by Translate on the left, without two full products. With no rotation, scale.x 2
    // and position.x 5, x = 1 maps to 7.
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // The comparisons are written so that a NaN field of view or near plane also counts as
    // invalid.
    bool valid = fovYDegrees > 0.0f && fovYDegrees < 180.0f && aspect != 0.0f && nearPlane > 0.0f &&
                 farPlane != nearPlane && std::isfinite(aspect) && std::isfinite(farPlane);
    if (!valid) return identity();
    float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // +Z forward: clip w is +depth, so near/far map to -1/+1 without the usual sign flip.
    r(2, 2) = (farPlane + nearPlane) / depth;
    // With near 1 and far 3 the depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 /
    // 3 = +1.
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane,
                           float farPlane) {
    // An empty range on any axis would divide by zero below.
    if (left == right || bottom == top || nearPlane == farPlane) return identity();
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    // Together with the scale this centres the range: left 0 and right 10 give 0.2x - 1, so 0 maps
    // to -1 and 10 to +1.
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // Built from LookRotation so degenerate cases (eye on target, up along the view) match Transform.
    Quaternion q = Quaternion::LookRotation(target - eye, up);
    Vector3 r = q * Vector3::right();
    Vector3 u = q * Vector3::up();
    Vector3 f = q * Vector3::forward();
    Matrix4x4 v = identity();
    // The camera axes go in as rows because the inverse of an orthonormal basis is its transpose.
    // The last element moves eye to the origin: from (0, 0, -10) looking at the origin, the
    // forward row ends in +10, so the world origin gets view depth 10.
    v.SetRow(0, {r, -Vector3::Dot(r, eye)});
    v.SetRow(1, {u, -Vector3::Dot(u, eye)});
    v.SetRow(2, {f, -Vector3::Dot(f, eye)});
    return v;
}

bool Matrix4x4::TryInverse(Matrix4x4& out) const {
    Minors mn(*this);
    const double* s = mn.s;
    const double* c = mn.c;
    // The negated test also turns away a NaN determinant. The limit is absolute, not relative to
    // the elements: a uniform scale of 1e-11 has determinant 1e-33 and is reported as singular.
    if (!(std::fabs(mn.det) > 1e-30) || !std::isfinite(mn.det)) return false;
    auto a = [this](int row, int col) { return static_cast<double>((*this)(row, col)); };
    double k = 1.0 / mn.det;
    // The adjugate, meaning cofactors already transposed, so it only needs dividing by the
    // determinant. The first two columns use the bottom minors c, the last two the top minors s.
    double b[4][4] = {
        {a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3], -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3],
         a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3], -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
        {-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1], a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1],
         -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1], a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
        {a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0], -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0],
         a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0], -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
        {-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0], a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0],
         -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0], a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]},
    };
    // Written only after b is complete, so out may be the very matrix being inverted.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out(row, col) = static_cast<float>(b[row][col] * k);
    return true;
}

Matrix4x4 Matrix4x4::Inverse() const {
    Matrix4x4 r;
    if (!TryInverse(r)) return zero();
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    return r;
}

float Matrix4x4::Determinant() const {
    return static_cast<float>(Minors(*this).det);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 r = (*this) * Vector4{p, 1.0f};
    // Under a Perspective matrix w is the view depth, so this catches points in the camera's own
    // plane. Points behind the camera have negative w and are still divided, which flips the signs
    // of x and y.
    if (r.w == 0.0f) return r.XYZ();
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector4 Matrix4x4::GetColumn(int index) const {
    int c = ClampIndex(index);
    return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const {
    int r = ClampIndex(index);
    // A row is spread through storage in steps of four, while a column is four adjacent floats.
    return {m[r], m[4 + r], m[8 + r], m[12 + r]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    int c = ClampIndex(index);
    m[c * 4] = column.x;
    m[c * 4 + 1] = column.y;
    m[c * 4 + 2] = column.z;
    m[c * 4 + 3] = column.w;
}

// Clamping applies to writes too: index 4 overwrites row 3.
void Matrix4x4::SetRow(int index, const Vector4& row) {
    int r = ClampIndex(index);
    m[r] = row.x;
    m[4 + r] = row.y;
    m[8 + r] = row.z;
    m[12 + r] = row.w;
}

bool Matrix4x4::Approximately(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    // The tolerance is absolute per element. The negated comparison makes any NaN difference fail,
    // including that of two equal infinities, which operator== accepts.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m[i] - b.m[i]) <= eps)) return false;
    return true;
}

// The product is built in a local matrix, so assigning it back to an operand, as in m = m * b,
// doesn't disturb the sums.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, col);
            r(row, col) = sum;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Exact comparison: 0 equals -0, and a matrix holding a NaN is unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        out << (row == 0 ? "[" : " ");
        for (int col = 0; col < 4; ++col)
            out << (col ? ", " : "") << matrix(row, col);
        // Rows are separated by newlines, but none follows the closing bracket, so the caller ends
        // the line.
        out << (row == 3 ? "]" : "\n");
    }
    return out;
}

} // namespace dv
