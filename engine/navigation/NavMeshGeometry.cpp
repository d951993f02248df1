/*
 * Turns colliders and volumes into world-space vertex and index arrays plus a list of area
 * footprints. Collect walks the scene and hands each accepted collider to AddCollider, which
 * chooses the box, mesh or terrain routine by the kind of shape. Those routines move local points
 * through the object's matrix and append them with AddVertex, which also grows the bounds. Indices
 * count from the start of the shared vertex array, so a routine that appends a batch of vertices
 * notes the vertex count first.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshModifierVolume.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace dv {

// Keeps the volumes in the order the scene returns them, which decides the winner where two
// overlap.
NavMeshGeometry NavMeshGeometry::Collect(const Scene& scene, uint32_t layerMask) {
    NavMeshGeometry g;
    for (Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        // Layer n is bit n of the mask: a mask of 5 admits layers 0 and 2. The shift needs a layer
        // from 0 to 31.
        if ((layerMask & (1u << c->GetGameObject().Layer())) == 0 || c->AttachedRigidbody()) continue;
        g.AddCollider(*c);
    }
    // Volumes are not tested against layerMask, so they count whatever layer they are on.
    for (NavMeshModifierVolume* volume : scene.FindObjectsOfType<NavMeshModifierVolume>())
        if (volume->IsActiveAndEnabled()) g.AddAreaVolume(*volume);
    return g;
}

void NavMeshGeometry::AddAreaVolume(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                                    int area) {
    NavMeshAreaVolume v;
    v.area = std::clamp(area, 0, 15); // the bits of a polygon's 16 flags
    const Vector3 h = size * 0.5f;
    const Vector3 local[4] = {{-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = localToWorld.MultiplyPoint3x4(center + local[i]);
        v.corners[i][0] = p.x, v.corners[i][1] = p.y, v.corners[i][2] = p.z;
    }
    // The height range comes from the centres of the bottom and top faces. With an identity
    // matrix, a centre at y 1 and size.y 4 give -1 to 3; min and max keep the order right when a
    // negative scale or size flips the box.
    const Vector3 bottom = localToWorld.MultiplyPoint3x4(center - Vector3(0, h.y, 0));
    const Vector3 top = localToWorld.MultiplyPoint3x4(center + Vector3(0, h.y, 0));
    v.minY = std::min(bottom.y, top.y), v.maxY = std::max(bottom.y, top.y);
    volumes_.push_back(v);
}

void NavMeshGeometry::AddAreaVolume(const NavMeshModifierVolume& volume) {
    AddAreaVolume(volume.GetTransform().LocalToWorldMatrix(), volume.center, volume.size, volume.area);
}

// Returns the index of the new vertex. The first one starts the bounds as a point, since
// encapsulating into default bounds could keep a place where no geometry lies.
int NavMeshGeometry::AddVertex(const Vector3& v) {
    if (vertices_.empty())
        bounds_ = Bounds(v, Vector3::zero());
    else
        bounds_.Encapsulate(v);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return int(vertices_.size() / 3 - 1);
}

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
    triangles_.insert(triangles_.end(), {ia, ib, ic});
}

void NavMeshGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    Vector3 corner[8];
    // The bits of i choose the sides: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is therefore
    // (+x, -y, +z), and the face table relies on this numbering.
    for (int i = 0; i < 8; ++i)
        corner[i] = localToWorld.MultiplyPoint3x4(
            center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    const Vector3 middle = localToWorld.MultiplyPoint3x4(center);
    // Each face as two triangles, then wound so that it faces away from the box's middle.
    static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        const int tris[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (const auto& t : tris) {
            Vector3 a = corner[t[0]], b = corner[t[1]], c = corner[t[2]];
            const Vector3 normal = Vector3::Cross(b - a, c - a);
            // A normal pointing towards the middle means the triangle faces inward, and swapping
            // two corners turns it round. Testing after the transform keeps this right for
            // mirroring matrices too.
            if (Vector3::Dot(normal, (a + b + c) / 3.0f - middle) < 0) std::swap(b, c);
            AddTriangle(a, b, c);
        }
    }
}

// Indices are relative to this mesh and shifted by base. A triangle with an index out of range is
// dropped, though the vertices stay and count towards the bounds.
void NavMeshGeometry::AddMesh(const Matrix4x4& localToWorld, const Vector3& center,
                              const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    const int base = int(vertices_.size() / 3);
    for (const Vector3& v : vertices)
        AddVertex(localToWorld.MultiplyPoint3x4(center + v));
    // One or two leftover indices are ignored: 7 indices make 2 triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        bool ok = true;
        for (size_t k = 0; k < 3; ++k)
            ok = ok && indices[i + k] >= 0 && size_t(indices[i + k]) < vertices.size();
        if (ok)
            triangles_.insert(triangles_.end(),
                              {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
    }
}

// A resolution of n gives n * n samples and (n - 1) * (n - 1) cells of two triangles. With 3
// samples over size.x 10 the step is 5, with 9 vertices and 8 triangles; below 2 there is no cell,
// and 1 would divide by zero.
void NavMeshGeometry::AddTerrain(const Matrix4x4& localToWorld, const Vector3& center, int resolution,
                                 const Vector3& size, const std::vector<float>& heights) {
    if (resolution < 2) return;
    const int base = int(vertices_.size() / 3);
    const float stepX = size.x / float(resolution - 1), stepZ = size.z / float(resolution - 1);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) {
            const size_t i = size_t(z) * size_t(resolution) + size_t(x);
            // Missing or non-finite samples become height 0, so a short array is not read past its
            // end and no NaN reaches the bounds.
            const float h = i < heights.size() && std::isfinite(heights[i]) ? heights[i] * size.y : 0.0f;
            AddVertex(localToWorld.MultiplyPoint3x4(center + Vector3(float(x) * stepX, h, float(z) * stepZ)));
        }
    // The same diagonal as the physics height field, so that agents stand where bodies do.
    for (int z = 0; z + 1 < resolution; ++z)
        for (int x = 0; x + 1 < resolution; ++x) {
            const int v00 = base + z * resolution + x, v10 = v00 + 1, v01 = v00 + resolution, v11 = v01 + 1;
            triangles_.insert(triangles_.end(), {v00, v01, v10, v10, v01, v11});
        }
}

// True means the kind is one that is baked, even if its arrays were absent and nothing was added.
bool NavMeshGeometry::AddCollider(const Collider& collider) {
    const ColliderShape s = collider.Shape();
    const Matrix4x4 m = collider.GetTransform().LocalToWorldMatrix();
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        AddBox(m, s.center, s.size);
        return true;
    case ColliderShape::Kind::Mesh:
        if (s.vertices && s.indices) AddMesh(m, s.center, *s.vertices, *s.indices);
        return true;
    case ColliderShape::Kind::Terrain:
        if (s.heights) AddTerrain(m, s.center, s.resolution, s.size, *s.heights);
        return true;
    default:
        return false;
    }
}

} // namespace dv
