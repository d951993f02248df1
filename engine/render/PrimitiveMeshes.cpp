/*
 * Generates the built-in shapes and shares one copy of each. Build picks a generator, which
 * appends vertices and clockwise triangles through Builder, and returns a fresh mesh; Get keeps
 * the first result per type and hands it out from then on. LowDetailOf recognises such a shared
 * mesh by its address and pairs it with a coarser version, also built on first use. FromName and
 * Name translate between types and the names used in data.
 */
#include "engine/render/PrimitiveMeshes.h"

#include "engine/math/Mathf.h"

#include <array>
#include <cmath>
#include <string>

namespace dv {

namespace {

// Appends to a mesh and returns the new vertex's index, so several builders can add to the same
// mesh in turn. Vertex fills the three arrays together, which keeps them the same length.
struct Builder {
    Mesh& m;
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return uint32_t(m.vertices.size() - 1);
    }
    /// Clockwise a, b, c as seen from the front.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { m.triangles.insert(m.triangles.end(), {a, b, c}); }
    /// Corners in clockwise order seen from the front.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Each face gets its own four vertices, 24 in all, because the three faces meeting at a corner
// need different normals and UVs.
void BuildBox(Mesh& m) {
    Builder b{m};
    // Each face: its normal, and the two in-face axes (right, up) as seen from outside.
    struct Face {
        Vector3 n, right, up;
    };
    const std::array<Face, 6> faces{{{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                                     {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                     {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                     {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                     {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                     {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}}};
    for (const Face& f : faces) {
        const Vector3 c = f.n * 0.5f;
        const uint32_t bl = b.Vertex(c - f.right * 0.5f - f.up * 0.5f, f.n, {0, 0});
        const uint32_t tl = b.Vertex(c - f.right * 0.5f + f.up * 0.5f, f.n, {0, 1});
        const uint32_t tr = b.Vertex(c + f.right * 0.5f + f.up * 0.5f, f.n, {1, 1});
        const uint32_t br = b.Vertex(c + f.right * 0.5f - f.up * 0.5f, f.n, {1, 0});
        b.Quad(bl, tl, tr, br);
    }
}

/// A surface of revolution about Y: rings from the bottom to the top, each a radius and a height.
/// Latitude rings give smooth spheres and capsule caps; the cylinder adds flat caps separately.
void BuildRevolved(Mesh& m, const std::vector<std::pair<float, float>>& rings,
                   const std::vector<Vector3>& ringNormals, int segments) {
    // Needs at least two rings, ordered bottom to top, and one normal per ring. A ring normal's x
    // is the outward part, swung around with the angle, and its y is the vertical part.
    Builder b{m};
    // Indices below are offset by this, so the mesh may already hold other geometry.
    const uint32_t first = uint32_t(m.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        // `<=` repeats the first column at the end: both lie at the same place, but one has u = 0
        // and the other u = 1, so a texture wraps without running backwards in the last segment.
        // 20 segments make 21 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            const float a = float(s) / float(segments) * 2.0f * Mathf::PI;
            const float ca = std::cos(a), sa = std::sin(a);
            const Vector3 rn = ringNormals[r];
            const Vector3 n{rn.x * ca, rn.y, rn.x * sa};
            b.Vertex({rings[r].first * ca, rings[r].second, rings[r].first * sa}, n.Normalized(),
                     {float(s) / float(segments), float(r) / float(rings.size() - 1)});
        }
    }
    const uint32_t stride = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // `lo` and `hi` are the same column on neighbouring rings, so they lie one stride
            // apart.
            const uint32_t lo = first + r * stride + s, hi = lo + stride;
            // Seen from outside the angle grows to the viewer's right, so lo -> hi -> hi+1 runs clockwise.
            b.Quad(lo, hi, hi + 1, lo + 1);
        }
}

// Stacks two half-sphere caps, each moved away from the centre by halfCylinder; the band between
// their equators becomes the straight side. Each cap has latitude / 2 steps, so latitude must be
// at least 2 and an odd one rounds down. The sphere's 12 gives 7 rings per cap, 13 after the
// shared equator is merged.
void BuildSphereLike(Mesh& m, float radius, float halfCylinder, int latitude, int segments) {
    std::vector<std::pair<float, float>> rings;
    std::vector<Vector3> normals;
    auto cap = [&](bool top) {
        for (int i = 0; i <= latitude / 2; ++i) {
            // The bottom cap runs from pole to equator and the top one from equator to pole, which
            // keeps the rings in the rising order BuildRevolved needs.
            int k = top ? i : latitude / 2 - i;
            // k = 0 at the equator, latitude/2 at the pole.
            const float phi = float(k) / float(latitude / 2) * 0.5f * Mathf::PI;
            const float y = std::sin(phi) * radius, r = std::cos(phi) * radius;
            const float sign = top ? 1.0f : -1.0f;
            rings.push_back({r, sign * (y + halfCylinder)});
            normals.push_back({std::cos(phi), sign * std::sin(phi), 0});
        }
    };
    cap(false);
    // A capsule keeps both equators, since they sit at different heights and bound its side.
    if (halfCylinder <= 0) { // drop the duplicated equator of a sphere
        rings.pop_back();
        normals.pop_back();
    }
    cap(true);
    BuildRevolved(m, rings, normals, segments);
}

// Radius 0.5 and height 2. The caps have their own rim vertices, because their normals point along
// Y while the side's point outwards, and sharing them would round off the edge.
void BuildCylinder(Mesh& m, int segments) {
    BuildRevolved(m, {{0.5f, -1.0f}, {0.5f, 1.0f}}, {{1, 0, 0}, {1, 0, 0}}, segments);
    Builder b{m};
    for (int top = 0; top < 2; ++top) {
        // ±1 serves both as the cap's height and as the y of its unit normal.
        const float y = top ? 1.0f : -1.0f;
        const Vector3 n{0, y, 0};
        const uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        const uint32_t ring = uint32_t(m.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = float(s) / float(segments) * 2.0f * Mathf::PI;
            b.Vertex({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, n,
                     {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // From above the angle runs counter-clockwise, so the top goes centre, s+1, s.
            if (top)
                b.Triangle(centre, ring + s + 1, ring + s);
            else
                b.Triangle(centre, ring + s, ring + s + 1);
        }
    }
}

// The size stays 10 x 10 units around the origin whatever the number of cells, which only sets how
// finely it is divided: 10 cells give 121 vertices.
void BuildPlane(Mesh& m, int cells) {
    Builder b{m};
    const uint32_t stride = uint32_t(cells + 1);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float u = float(x) / float(cells), v = float(z) / float(cells);
            b.Vertex({(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v});
        }
    for (uint32_t z = 0; z < uint32_t(cells); ++z)
        for (uint32_t x = 0; x < uint32_t(cells); ++x) {
            // With 10 cells the stride is 11, so the cell at x = 2, z = 1 has a = 13 and corners
            // 13, 24, 25 and 14.
            const uint32_t a = z * stride + x;
            // From above (+Y, z away from the viewer) a, a+stride, a+stride+1 turns clockwise.
            b.Quad(a, a + stride, a + stride + 1, a + 1);
        }
}

// One unit square facing -Z, with the same corner order as the box's front face.
void BuildQuad(Mesh& m) {
    Builder b{m};
    const Vector3 n{0, 0, -1};
    const uint32_t bl = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t tl = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    const uint32_t tr = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t br = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    b.Quad(bl, tl, tr, br);
}

} // namespace

// Makes a new mesh on each call, which the caller may change freely; the shared ones come from
// Get.
std::shared_ptr<Mesh> PrimitiveMeshes::Build(PrimitiveType type, bool lowDetail) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(Name(type)) + (lowDetail ? " (low detail)" : "");
    switch (type) {
    case PrimitiveType::Box:
        BuildBox(*mesh);
        break;
    case PrimitiveType::Sphere:
        BuildSphereLike(*mesh, 0.5f, 0.0f, lowDetail ? 6 : 12, lowDetail ? 8 : 20);
        break;
    case PrimitiveType::Capsule:
        BuildSphereLike(*mesh, 0.5f, 0.5f, lowDetail ? 4 : 10, lowDetail ? 8 : 20);
        break;
    case PrimitiveType::Cylinder:
        BuildCylinder(*mesh, lowDetail ? 8 : 20);
        break;
    case PrimitiveType::Plane:
        BuildPlane(*mesh, lowDetail ? 1 : 10);
        break;
    case PrimitiveType::Quad:
        BuildQuad(*mesh);
        break;
    }
    // Computes the bounds, which the generators leave untouched.
    mesh->MarkChanged();
    return mesh;
}

namespace {
// Slots are indexed by the type's numeric value, so a type numbered 6 or higher needs larger
// arrays.
struct SharedShapes {
    std::array<std::shared_ptr<Mesh>, 6> full, low;
};
SharedShapes& Shapes() {
    static SharedShapes shapes;
    return shapes;
}
// The round shapes, where fewer segments save triangles.
bool HasLowDetail(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder;
}
} // namespace

// All callers receive the same mesh, so a change made through one pointer shows everywhere the
// shape is used.
std::shared_ptr<Mesh> PrimitiveMeshes::Get(PrimitiveType type) {
    auto& slot = Shapes().full[size_t(type)];
    if (!slot) slot = Build(type);
    return slot;
}

// Compares addresses, not contents: a copy of a shared shape, or a mesh straight from Build, gives
// null. So do shared shapes without a coarser version.
std::shared_ptr<Mesh> PrimitiveMeshes::LowDetailOf(const Mesh& mesh) {
    SharedShapes& shapes = Shapes();
    for (size_t i = 0; i < shapes.full.size(); ++i) {
        if (shapes.full[i].get() != &mesh) continue;
        const auto type = PrimitiveType(i);
        if (!HasLowDetail(type)) return nullptr;
        if (!shapes.low[i]) shapes.low[i] = Build(type, true);
        return shapes.low[i];
    }
    return nullptr;
}

// Case-sensitive. "Cube" is a second name for the box, so Name turns it back into "Box".
// MeshFilter takes an empty result to mean an asset path.
std::optional<PrimitiveType> PrimitiveMeshes::FromName(std::string_view name) {
    if (name == "Box" || name == "Cube") return PrimitiveType::Box;
    if (name == "Sphere") return PrimitiveType::Sphere;
    if (name == "Capsule") return PrimitiveType::Capsule;
    if (name == "Cylinder") return PrimitiveType::Cylinder;
    if (name == "Plane") return PrimitiveType::Plane;
    if (name == "Quad") return PrimitiveType::Quad;
    return std::nullopt;
}

const char* PrimitiveMeshes::Name(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box:
        return "Box";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "Box";
}

} // namespace dv
