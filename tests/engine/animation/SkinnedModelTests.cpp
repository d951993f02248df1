// glTF models: what the shipped figures read as (skeleton, bind pose in our left-handed space,
// clips), and damaged files that must fail with a message instead of bringing the game down.
#include "engine/animation/SkinnedModel.h"
#include "engine/render/RenderAssets.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using dv::SkinnedModel;

// The base is a compile-time macro rather than the working directory, so the tests can be started
// from anywhere.
const std::filesystem::path kModels = std::filesystem::path(DUSKVANE_SOURCE_DIR) / "assets" / "Models";

// Reads the whole file in binary mode, so no newline translation changes the bytes. A file that
// cannot be opened gives an empty vector, not an error. The extra parentheses around the first
// iterator keep the line from being parsed as a function declaration.
std::vector<std::byte> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// Replaces any existing file; an empty span leaves a file of zero bytes. The stream closes on
// return, so the content is on disk before a test loads it.
void WriteBytes(const std::filesystem::path& file, std::span<const std::byte> bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Moves the zero point through the matrix, which leaves just its translation: where the bone's
// joint stands in model space.
dv::Vector3 Origin(const dv::Matrix4x4& m) {
    return m.MultiplyPoint3x4(dv::Vector3::zero());
}

TEST(SkinnedModelLoading, APersonHasItsSkeletonStandingOnTheGroundWithTheLeftSideAtNegativeX) {
    std::string error;
    auto model = SkinnedModel::Load(kModels / "Figures" / "Guard.glb", error);
    ASSERT_TRUE(model) << error;
    const dv::Skeleton& s = model->skeleton;
    ASSERT_GE(s.Find("Hips"), 0);
    // A parent of -1 marks a root bone; other parents are indices into the same bones array.
    EXPECT_EQ(s.bones[size_t(s.Find("Hips"))].parent, -1);
    EXPECT_EQ(s.bones[size_t(s.Find("HandL"))].parent, s.Find("LowerArmL"));

    std::vector<dv::BonePose> rest;
    model->RestPose(rest);
    // ComputeModelMatrices fills this array, so it is sized beforehand to one matrix for each bone
    // of the rest pose.
    std::vector<dv::Matrix4x4> world(rest.size());
    dv::ComputeModelMatrices(s, rest, world);
    EXPECT_NEAR(Origin(world[size_t(s.Find("Hips"))]).y, 0.95f, 1e-4f);
    // In glTF a figure facing +z has its left side at +x. Here it must be at negative x while
    // still facing +z, so an import that did not mirror x would fail both hand checks.
    EXPECT_LT(Origin(world[size_t(s.Find("HandL"))]).x, -0.1f);
    EXPECT_GT(Origin(world[size_t(s.Find("HandR"))]).x, 0.1f);
    // In the bind pose every bone's matrix undoes its inverse bind matrix.
    for (size_t i = 0; i < s.bones.size(); ++i)
        EXPECT_TRUE(
            dv::Matrix4x4::Approximately(world[i] * s.bones[i].inverseBind, dv::Matrix4x4::identity(), 1e-4f))
            << s.bones[i].name;

    const dv::Mesh& mesh = *model->mesh;
    ASSERT_TRUE(mesh.IsSkinned());
    std::string why;
    EXPECT_TRUE(mesh.Validate(&why)) << why;
    EXPECT_NEAR(mesh.LocalBounds().center.y - mesh.LocalBounds().extents.y, 0.0f, 0.01f); // feet on y = 0
    // The figure looks along +z: its nose stands out in front of the head.
    EXPECT_GT(mesh.LocalBounds().center.z + mesh.LocalBounds().extents.z, 0.1f);
}

// Mirroring an axis also reverses the winding of triangles, so the index order has to change with
// the positions. In left-handed space a clockwise triangle has an outward cross product: a =
// (0,0,0), b = (0,1,0), c = (1,0,0) gives (0,0,-1), towards a viewer on the -z side who sees up,
// then right, as clockwise.
TEST(SkinnedModelLoading, FrontFacesTurnClockwiseSeenFromOutside) {
    std::string error;
    auto model = SkinnedModel::Load(kModels / "Figures" / "Wolf.glb", error);
    ASSERT_TRUE(model) << error;
    const dv::Mesh& m = *model->mesh;
    int outward = 0, inward = 0;
    // Three indices make one triangle; testing i + 2 keeps the last read inside the array.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        const dv::Vector3 a = m.vertices[m.triangles[i]], b = m.vertices[m.triangles[i + 1]],
                          c = m.vertices[m.triangles[i + 2]];
        // The length of n does not matter, just the sign against the stored normal. A triangle
        // without area gives a dot product of 0 and is counted as inward, so it fails the test as
        // well.
        const dv::Vector3 n = dv::Vector3::Cross(b - a, c - a);
        (dv::Vector3::Dot(n, m.normals[m.triangles[i]]) > 0 ? outward : inward) += 1;
    }
    // Without this check a mesh with no triangles would pass, since it has no inward ones either.
    EXPECT_GT(outward, 0);
    EXPECT_EQ(inward, 0);
}

TEST(SkinnedModelLoading, ClipsCarryTheirNamesAndLengths) {
    struct Case {
        const char* file;
        const char* clip;
        float length;
    } cases[] = {
        {"Figures/Villager.glb", "StartSitting", 1.2f},
        {"Figures/Villager.glb", "Sleeping", 4.0f},
        {"Figures/Wolf.glb", "Run", 0.5f},
        {"Figures/Dog.glb", "Death1", 1.2f},
        {"Weapons/weapon_pipe.glb", "Attack", 0.7f},
        {"Weapons/RangedRifle.glb", "Fix", 1.0f},
    };
    // The model is loaded anew for each row, so two rows may name the same file to check different
    // clips in it.
    for (const Case& c : cases) {
        std::string error;
        auto model = SkinnedModel::Load(kModels / c.file, error);
        ASSERT_TRUE(model) << error;
        const dv::AnimationClip* clip = model->FindClip(c.clip);
        ASSERT_TRUE(clip) << c.file << " " << c.clip;
        EXPECT_NEAR(clip->length, c.length, 1e-3f) << c.file << " " << c.clip;
        // A clip could have the right name and length and still move nothing, so it must carry at
        // least one track.
        EXPECT_FALSE(clip->tracks.empty());
    }
}

// FindMesh takes a path below the content folder without an extension and gives a plain mesh,
// while SkinnedModel::Load takes a real file path and gives the skeleton too. The wolf is loaded
// both ways from one file to compare them.
TEST(SkinnedModelLoading, AModelNamedAsAMeshIsDrawnInItsBindPoseWithoutBones) {
    const std::shared_ptr<dv::Mesh> pipe = dv::RenderAssets::FindMesh("Models/Items/weapon_pipe");
    ASSERT_TRUE(pipe);
    EXPECT_FALSE(pipe->IsSkinned());
    EXPECT_TRUE(pipe->Validate());
    // Centre minus extents is the lowest point of the bounding box.
    EXPECT_NEAR(pipe->LocalBounds().center.y - pipe->LocalBounds().extents.y, 0.0f, 1e-3f)
        << "it lies on the ground";
    // Extents are half sizes, so this asks for a box more than 0.6 long on x.
    EXPECT_GT(pipe->LocalBounds().extents.x, 0.3f) << "lying along its length";
    std::string error;
    auto wolf = SkinnedModel::Load(kModels / "Figures" / "Wolf.glb", error);
    ASSERT_TRUE(wolf) << error;
    const std::shared_ptr<dv::Mesh> statue = dv::RenderAssets::FindMesh("Models/Figures/Wolf");
    ASSERT_TRUE(statue);
    // Dropping the bones must not merge, split or lose vertices.
    EXPECT_EQ(statue->vertices.size(), wolf->mesh->vertices.size());
    EXPECT_FALSE(statue->IsSkinned());
}

// Holds the bytes of a good file for the tests to cut, overwrite or edit in copies. The offsets
// used here follow the GLB layout: magic at 0, version at 4, total length at 8, JSON chunk length
// at 12, chunk type at 16 and the JSON text from 20. The binary chunk comes after it.
class DamagedModel : public ::testing::Test {
protected:
    void SetUp() override { good = ReadBytes(kModels / "Figures" / "Dog.glb"); }
    // The error is cleared first, so a message left by an earlier case cannot satisfy the check of
    // the next one. The name passed here is the prefix the tests look for in messages.
    std::shared_ptr<const SkinnedModel> Parse(std::span<const std::byte> bytes) {
        error.clear();
        return SkinnedModel::ParseGlb(bytes, "Dog.glb", error);
    }
    /// Offset of the JSON text and its length.
    std::pair<size_t, size_t> Json() const {
        uint32_t length;
        // Copied rather than read through a cast pointer, which avoids alignment and aliasing
        // trouble. GLB numbers are little-endian, so this relies on a little-endian machine.
        std::memcpy(&length, good.data() + 12, 4);
        return {20, length};
    }
    // Returns a copy of the good file with the first occurrence of `from` replaced, and with both
    // lengths recomputed. The container stays consistent, so the parser gets as far as the edited
    // JSON instead of stopping at a wrong size.
    std::vector<std::byte> WithJson(const std::string& from, const std::string& to) const {
        auto [at, length] = Json();
        std::string json(reinterpret_cast<const char*>(good.data() + at), length);
        const size_t p = json.find(from);
        // An ASSERT cannot be used in a function that returns a value. When the text is not found,
        // the unchanged file is returned after this failure is recorded.
        EXPECT_NE(p, std::string::npos) << from;
        if (p == std::string::npos) return good;
        json.replace(p, from.size(), to);
        // GLB chunks must end on a multiple of four bytes, and JSON is padded with spaces: 1001
        // characters get three more and become 1004.
        while (json.size() % 4)
            json += ' ';
        std::vector<std::byte> out(good.begin(), good.begin() + 12);
        const uint32_t jsonLength = uint32_t(json.size());
        // Makes room for the eight bytes of the chunk header, its length and its type, which are
        // filled in next.
        out.resize(20);
        std::memcpy(out.data() + 12, &jsonLength, 4);
        std::memcpy(out.data() + 16, "JSON", 4);
        for (char ch : json)
            out.push_back(std::byte(ch));
        // Everything after the old JSON, the binary chunk with its own header, is carried over
        // unchanged.
        out.insert(out.end(), good.begin() + std::ptrdiff_t(at + length), good.end());
        // Taken last, because the header's total covers all the parts appended above.
        const uint32_t total = uint32_t(out.size());
        std::memcpy(out.data() + 8, &total, 4);
        return out;
    }
    std::vector<std::byte> good;
    std::string error;
};

// The control case: if this fails, refusals in the other tests prove nothing about the damage they
// do.
TEST_F(DamagedModel, TheUntouchedFileLoads) {
    EXPECT_TRUE(Parse(good)) << error;
}

TEST_F(DamagedModel, ACutOffFileIsRefusedWithItsNameAtEveryLength) {
    // Every cut through the header and the JSON, then a sweep through the binary chunk.
    std::vector<size_t> cuts;
    // Covers empty input, each length within the 20 bytes before the JSON, and cuts in its first
    // 44 bytes.
    for (size_t n = 0; n < 64; ++n)
        cuts.push_back(n);
    // The step grows with the file and gives at most 97 cuts; adding 1 keeps it above zero, so the
    // loop ends even for a small file.
    for (size_t n = 64; n < good.size(); n += good.size() / 97 + 1)
        cuts.push_back(n);
    // The smallest possible loss, one byte, which the sweep may step over.
    cuts.push_back(good.size() - 1);
    for (size_t n : cuts) {
        EXPECT_FALSE(Parse(std::span(good).first(n))) << n;
        EXPECT_NE(error.find("Dog.glb: "), std::string::npos) << n << ": " << error;
    }
}

TEST_F(DamagedModel, AHeaderThatLiesAboutTheFileIsRefused) {
    // Each row overwrites the four bytes at offset `at` and expects a message containing the given
    // fragment, which shows that the intended check refused the file.
    struct Case {
        size_t at;
        uint32_t value;
        const char* message;
    } cases[] = {
        {0, 0x46546c66, "magic"}, // "flTF"
        {4, 1, "version 1"},          {8, 99999999, "truncated"}, {12, 0x7fffffff, "runs past the end"},
        {16, 0x4e4f534b, "not JSON"}, // "KSON"
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, so one header field is wrong at a time.
        std::vector<std::byte> bytes = good;
        std::memcpy(bytes.data() + c.at, &c.value, 4);
        EXPECT_FALSE(Parse(bytes)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(DamagedModel, BrokenJsonOrDataThatPointsPastTheBufferIsRefused) {
    // Most edits insert a new key and rename the old one, so the JSON stays well formed and the
    // bad value is what gets tested: "count":120 turns into "count":4000000,"c":120.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"\"asset\":{", "\"asset\":{{"},                       // not JSON
        {"\"count\":", "\"count\":4000000,\"c\":"},            // an accessor far larger than its view
        {"\"byteOffset\":", "\"byteOffset\":99999999,\"o\":"}, // a view past the buffer
        {"\"inverseBindMatrices\":", "\"inverseBindMatrices\":9999,\"i\":"}, // no such accessor
        {"\"joints\":[", "\"joints\":[999,"},                                // a joint that is no node
        {"\"nodes\":[{", "\"nodes\":[{\"children\":[0],"},                   // a node that is its own child
        {"\"meshes\":[", "\"meshes\":[],\"x\":["},                           // no mesh at all
        // Found by the fuzzer: the importer crashed on a skin without inverse bind matrices.
        {"\"inverseBindMatrices\":", "\"i\":"},
        {"\"buffers\":[{", "\"buffers\":[{\"uri\":\"../../secret.bin\","}, // a buffer outside the file
        {"\"POSITION\":0", "\"POSITION\":5"}, // positions read from the indices' shorter data
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Parse(WithJson(c.from, c.to))) << c.to;
        EXPECT_NE(error.find("Dog.glb: "), std::string::npos) << c.to << ": " << error;
    }
}

TEST(SkinnedModelFiles, AMissingOrEmptyFileAndAGltfWithoutItsBufferAreErrors) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(SkinnedModel::Load(dir / "none.glb", error));
    EXPECT_NE(error.find("none.glb"), std::string::npos) << error;

    WriteBytes(dir / "empty.glb", {});
    EXPECT_FALSE(SkinnedModel::Load(dir / "empty.glb", error));
    EXPECT_NE(error.find("empty.glb"), std::string::npos) << error;

    // The temporary stream closes at the end of the statement, before Load runs. The sizes agree,
    // three VEC3 floats being 36 bytes of a 64-byte buffer, so the absent lost.bin is what must
    // cause the error.
    std::ofstream(dir / "lost.gltf")
        << R"({"asset":{"version":"2.0"},"buffers":[{"uri":"lost.bin","byteLength":64}],
        "bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,"count":3,
        "type":"VEC3"}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],
        "scenes":[{"nodes":[0]}]})";
    EXPECT_FALSE(SkinnedModel::Load(dir / "lost.gltf", error));
    EXPECT_NE(error.find("lost.gltf"), std::string::npos) << error;

    // The buffer of a .gltf is a file beside it, named plainly: never one elsewhere on the disk.
    WriteBytes(dir / "outside.bin", std::vector<std::byte>(64));
    // outside.bin exists with the full 64 bytes, so the climbing file below is refused for its
    // path and not for missing data. The folder has to be made first, since opening a stream does
    // not create it.
    std::filesystem::create_directories(dir / "models");
    std::ofstream(dir / "models" / "climbing.gltf")
        << R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../outside.bin","byteLength":64}],
        "bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,"count":3,
        "type":"VEC3"}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],
        "scenes":[{"nodes":[0]}]})";
    EXPECT_FALSE(SkinnedModel::Load(dir / "models" / "climbing.gltf", error));
    EXPECT_NE(error.find("beside it"), std::string::npos) << error;
    std::ofstream(dir / "models" / "numbered.gltf") << R"({"asset":{"version":"2.0"},"buffers":[{"uri":7}]})";
    EXPECT_FALSE(SkinnedModel::Load(dir / "models" / "numbered.gltf", error)); // a number for a name
    EXPECT_NE(error.find("beside it"), std::string::npos) << error;

    // The text stops in the middle of a key, so the JSON parser itself has to report it.
    std::ofstream(dir / "cut.gltf") << R"({"asset":{"version":"2.0"},"meshes":[{"primi)";
    EXPECT_FALSE(SkinnedModel::Load(dir / "cut.gltf", error));
    EXPECT_NE(error.find("cut.gltf"), std::string::npos) << error;
}

} // namespace
