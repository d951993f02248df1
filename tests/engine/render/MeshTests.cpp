/*
 * Checks the built-in shapes, mesh validation, the bounds of a renderer and the loader for OBJ
 * text. One rule runs through all of it: front faces are clockwise in a left-handed space, so the
 * cross product of a triangle's edges must point the same way as its normals. Shapes from Get are
 * shared objects, while Build makes a new mesh. The loader mirrors x to reach the engine's space,
 * skips bad lines with a warning, and fails only when no face is left.
 */
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ObjMeshLoader.h"
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

namespace {

using dv::Mesh;
using dv::PrimitiveType;
using dv::Vector3;

// This list is kept by hand; a new primitive is covered by the tests below once it is added here.
const PrimitiveType AllPrimitives[] = {PrimitiveType::Box,      PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder, PrimitiveType::Plane,  PrimitiveType::Quad};

TEST(PrimitiveMeshes, EveryTriangleFacesTheWayItsVertexNormalsPoint) {
    // Front faces are clockwise; a flipped triangle would be culled away and show a hole.
    for (PrimitiveType type : AllPrimitives) {
        auto mesh = dv::PrimitiveMeshes::Get(type);
        std::string error;
        ASSERT_TRUE(mesh->Validate(&error)) << dv::PrimitiveMeshes::Name(type) << ": " << error;
        int checked = 0;
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            const uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
            // With a as the common corner, this product points out of the front side in the
            // engine's left-handed space.
            const Vector3 face =
                Vector3::Cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
            // Where a round shape closes, two corners can meet in one point. Such a triangle has
            // no area and so no direction to check.
            if (face.SqrMagnitude() < 1e-12f) continue; // degenerate at a pole
            // The sum need not be normalised, as only the sign of the dot product is used.
            const Vector3 n = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
            EXPECT_GT(Vector3::Dot(face, n), 0) << dv::PrimitiveMeshes::Name(type) << " triangle " << i / 3;
            ++checked;
        }
        // Guards against passing without a check, should a mesh be empty or consist of degenerate
        // triangles alone.
        EXPECT_GT(checked, 0);
    }
}

TEST(PrimitiveMeshes, HaveTheirDocumentedSizesAroundTheOrigin) {
    // The plane has no height and the quad no depth, so one side of their boxes is exactly zero.
    struct Case {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {{PrimitiveType::Box, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                 {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                 {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        const dv::Bounds& b = dv::PrimitiveMeshes::Get(c.type)->LocalBounds();
        EXPECT_TRUE(Vector3::Approximately(b.size(), c.size, 1e-3f))
            << dv::PrimitiveMeshes::Name(c.type) << b;
        EXPECT_TRUE(Vector3::Approximately(b.center, Vector3::zero(), 1e-3f))
            << dv::PrimitiveMeshes::Name(c.type);
    }
}

TEST(PrimitiveMeshes, AreSharedSoThatEqualShapesBatchAndNamesMapBothWays) {
    // The pointers are compared, not the contents: equal shapes can be batched because they are
    // the same object.
    EXPECT_EQ(dv::PrimitiveMeshes::Get(PrimitiveType::Box), dv::PrimitiveMeshes::Get(PrimitiveType::Box));
    EXPECT_NE(dv::PrimitiveMeshes::Build(PrimitiveType::Box), dv::PrimitiveMeshes::Get(PrimitiveType::Box));
    for (PrimitiveType type : AllPrimitives)
        EXPECT_EQ(dv::PrimitiveMeshes::FromName(dv::PrimitiveMeshes::Name(type)), type);
    // "Cube" is accepted as a second name for the box. An unknown name gives an empty result, not
    // some default shape.
    EXPECT_EQ(dv::PrimitiveMeshes::FromName("Cube"), PrimitiveType::Box);
    EXPECT_FALSE(dv::PrimitiveMeshes::FromName("Teapot"));
}

TEST(PrimitiveMeshes, RoundSharedShapesHaveACoarserVariantOfTheSameSize) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        auto full = dv::PrimitiveMeshes::Get(type);
        auto low = dv::PrimitiveMeshes::LowDetailOf(*full);
        ASSERT_NE(low, nullptr) << dv::PrimitiveMeshes::Name(type);
        EXPECT_EQ(dv::PrimitiveMeshes::LowDetailOf(*full), low); // shared too
        // The coarser shape must have fewer than half the indices, while its bounds stay the same,
        // so that switching between the two does not change the object's extent.
        EXPECT_LT(low->triangles.size() * 2, full->triangles.size()) << dv::PrimitiveMeshes::Name(type);
        EXPECT_TRUE(Vector3::Approximately(low->LocalBounds().size(), full->LocalBounds().size(), 1e-4f));
        EXPECT_TRUE(low->Validate());
    }
    // A box has no coarser variant, so callers must be prepared for null.
    EXPECT_EQ(dv::PrimitiveMeshes::LowDetailOf(*dv::PrimitiveMeshes::Get(PrimitiveType::Box)), nullptr);
    // A copy of a shape is the game's own mesh: no variant is made up for it.
    EXPECT_EQ(dv::PrimitiveMeshes::LowDetailOf(*dv::PrimitiveMeshes::Build(PrimitiveType::Sphere)), nullptr);
}

// Starts from a valid triangle and breaks one rule at a time on a copy. The text of each case is
// also the phrase that the error must contain, so a mesh rejected for another reason fails the
// test.
TEST(Mesh, ValidateNamesTheFault) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.triangles = {0, 1, 2};
    EXPECT_TRUE(m.Validate());
    struct Case {
        // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
        const char* what;
        std::function<void(Mesh&)> spoil;
    } cases[] = {{"index", [](Mesh& x) { x.triangles[2] = 3; }},
                 {"multiple of three", [](Mesh& x) { x.triangles.push_back(0); }},
                 {"normals",
                  [](Mesh& x) {
                      // One normal for three vertices: the array must be empty or match the vertex
                      // count.
                      x.normals = {{0, 0, 1}};
                  }},
                 {"uv2",
                  [](Mesh& x) {
                      x.uv2 = {{0, 0}};
                  }},
                 {"splits a triangle",
                  [](Mesh& x) {
                      // The two runs cover all three indices, but the first ends after two of
                      // them, inside the triangle.
                      x.subMeshes = {{0, 2}, {2, 1}};
                  }},
                 {"runs past", [](Mesh& x) {
                      // The second run would reach index 6, while the mesh has 3.
                      x.subMeshes = {{0, 3}, {3, 3}};
                  }}};
    for (const Case& c : cases) {
        Mesh bad(m);
        c.spoil(bad);
        std::string error;
        EXPECT_FALSE(bad.Validate(&error)) << c.what;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

TEST(MeshRenderer, WorldBoundsFollowTheTransformAndAMissingMeshGivesAnEmptyBox) {
    dv::Engine engine;
    dv::GameObject* go = engine.ActiveScene().CreateGameObject("crate");
    auto* r = go->AddComponent<dv::MeshRenderer>();
    // Without a mesh filter there is nothing to measure, so the box has no size.
    EXPECT_EQ(r->Bounds().size(), Vector3::zero());
    go->AddComponent<dv::MeshFilter>()->SetPrimitive(PrimitiveType::Box);
    go->GetTransform().SetPosition({10, 1, -2});
    go->GetTransform().SetLocalScale({2, 4, 1});
    go->GetTransform().SetRotation(dv::Quaternion::Euler(0, 90, 0)); // x and z swap
    const dv::Bounds b = r->Bounds();
    EXPECT_TRUE(Vector3::Approximately(b.center, {10, 1, -2}, 1e-4f)) << b;
    // A unit box scaled by (2, 4, 1) and turned by 90 degrees about y measures (1, 4, 2).
    EXPECT_TRUE(Vector3::Approximately(b.size(), {1, 4, 2}, 1e-4f)) << b;
}

// OBJ ----------------------------------------------------------------------------------------------

TEST(ObjMeshLoader, ReadsTheCornerFormsAndFansPolygonsIntoTriangles) {
    // The faces use all three index parts, leave out the texture coordinate, or leave out the
    // normal. Negative indices count back from the latest entry: with four vertices, -1 is the
    // fourth and -4 the first.
    const char* text = "# a unit square and a triangle\n"
                       "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                       "vn 0 0 1\n"
                       "o square\nusemtl stone\ns off\n"
                       "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
                       "f 1//1 2//1 -1//1\n"
                       "f -4/-4 -3/-3 -2/-2\n";
    std::string error;
    auto mesh = dv::ObjMeshLoader::Parse(text, "square.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    // The square fans into two triangles and the other two faces give one each.
    EXPECT_EQ(mesh->triangles.size(), 4u * 3u);
    EXPECT_TRUE(mesh->Validate());
    // One face has no texture coordinates, yet the array still has an entry for each vertex, as
    // validation requires.
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    // x is mirrored into the engine's left-handed space; the normal's x too.
    EXPECT_TRUE(Vector3::Approximately(mesh->LocalBounds().min(), {-1, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(mesh->normals[0], {0, 0, 1}));
}

TEST(ObjMeshLoader, MirroringKeepsFacesFrontFacingForOurClockwiseRule) {
    // Counter-clockwise seen from +Z in OBJ's right-handed space, normal +Z.
    std::string error;
    auto mesh =
        dv::ObjMeshLoader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", "t", error);
    ASSERT_NE(mesh, nullptr);
    const auto& v = mesh->vertices;
    const auto& t = mesh->triangles;
    // Mirrored, the corners are (0,0,0), (-1,0,0) and (0,1,0). In the file's order their cross
    // product would be (0,0,-1), against the normal, so the loader also has to reverse the order
    // of the corners.
    const Vector3 face = Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    EXPECT_GT(Vector3::Dot(face, mesh->normals[0]), 0);
}

TEST(ObjMeshLoader, BadLinesAreSkippedWithTheirLineNumberAndTheRestLoads) {
    const char* text = "v 0 0 0\n"
                       "v 1 0 0\n"
                       "v one 0 0\n" // line 3: kept as a placeholder so later indices stay right
                       "v 0 1 0\n"
                       "f 1 2 4\n"
                       "f 1 2 9\n"   // line 6: no vertex 9
                       "f 1 2\n"     // line 7: too few corners
                       "f 1/5 2 4\n" // line 8: no texture coordinate 5
                       "vt\n";       // line 9
    std::string error;
    std::vector<std::string> warnings;
    auto mesh = dv::ObjMeshLoader::Parse(text, "rock.obj", error, &warnings);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->triangles.size(), 3u);
    // Without the placeholder the fourth vertex would become the third, and later indices would
    // point to the wrong positions.
    EXPECT_EQ(mesh->vertices[2], Vector3(0, 1, 0)); // vertex 4, not the placeholder
    ASSERT_EQ(warnings.size(), 5u);
    const char* lines[] = {"rock.obj:3:", "rock.obj:6:", "rock.obj:7:", "rock.obj:8:", "rock.obj:9:"};
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    // The warnings come in the order of the lines.
    for (size_t i = 0; i < warnings.size(); ++i)
        EXPECT_EQ(warnings[i].rfind(lines[i], 0), 0u) << warnings[i];
}

TEST(ObjMeshLoader, TextWithoutFacesIsAnErrorNamingTheOrigin) {
    // The last text does have a face, but it refers to vertices that do not exist; once it is
    // skipped, nothing remains.
    for (const char* text : {"", "v 0 0 0\nv 1 0 0\n", "\x01\x02garbage\n", "f 1 2 3\n"}) {
        std::string error;
        EXPECT_EQ(dv::ObjMeshLoader::Parse(text, "empty.obj", error), nullptr) << text;
        EXPECT_EQ(error.rfind("empty.obj", 0), 0u) << error;
    }
}

TEST(ObjMeshLoader, EachMaterialBecomesASubMeshInTheOrderItFirstAppears) {
    // faces before any material, then bark, leaves and bark again (the one face at the fifth corner)
    const char* text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 2 0\n"
                       "f 1 2 3\n"
                       "usemtl bark\nf 2 4 3\n"
                       "usemtl leaves\nf 1 2 4\nf 1 4 3\n"
                       "usemtl bark\nf 2 5 4\n";
    std::string error;
    auto mesh = dv::ObjMeshLoader::Parse(text, "tree.obj", error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_EQ(mesh->SubMeshCount(), 3u);
    // One face comes before any material, then two belong to bark and two to leaves, so the runs
    // hold 3, 6 and 6 indices and start at 0, 3 and 9.
    const dv::SubMesh expected[] = {{0, 3}, {3, 6}, {9, 6}};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(mesh->GetSubMesh(i), expected[i]) << i;
    EXPECT_EQ(mesh->GetSubMesh(3), dv::SubMesh{}); // no fourth
    EXPECT_TRUE(mesh->Validate());
    // Only the last bark face uses the fifth vertex, so finding it in a run tells where that face
    // was put. It stands at (2,2,0) in the text.
    auto touchesFifthCorner = [&](const dv::SubMesh& run) {
        for (uint32_t i = run.indexStart; i < run.indexStart + run.indexCount; ++i)
            if (mesh->vertices[mesh->triangles[i]] == Vector3(-2, 2, 0)) return true; // x mirrored
        return false;
    };
    EXPECT_TRUE(touchesFifthCorner(mesh->GetSubMesh(1)));  // the later bark face joined bark
    EXPECT_FALSE(touchesFifthCorner(mesh->GetSubMesh(2))); // and not leaves

    // one material for every face is no split
    auto plain = dv::ObjMeshLoader::Parse("v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl bark\nf 1 2 3\n", "p", error);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->subMeshes.empty());
    // With no split stored, sub-mesh 0 stands for the whole mesh, so callers can ask for it in
    // either case.
    EXPECT_EQ(plain->GetSubMesh(0), (dv::SubMesh{0, 3}));
}

TEST(ObjMeshLoader, MissingNormalsAreComputedFromTheFaces) {
    std::string error;
    auto mesh = dv::ObjMeshLoader::Parse("v 0 0 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\n", "flat", error);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->normals.size(), 3u);
    // The three points lie in the plane y = 0, so the normal runs along the y axis. The sign is
    // left open here; this test is about the normals being filled in.
    EXPECT_NEAR(std::fabs(mesh->normals[0].y), 1.0f, 1e-5);
}

} // namespace
