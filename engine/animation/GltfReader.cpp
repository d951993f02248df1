// Reads glTF 2.0 through assimp; nothing of assimp leaves this file. glTF is right-handed with
// counter-clockwise front faces: x is mirrored into our left-handed space and each triangle's
// corner order reversed, as for OBJ meshes.
#include "engine/animation/SkinnedModel.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <optional>

namespace dv {

namespace {

// 64 << 20 is 67,108,864 bytes. Load applies the limit to the model file, and ReadSmallFile
// applies it separately to the .gltf text and to its buffer, each before memory is reserved for
// the contents.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

Vector3 Mirror(const aiVector3D& v) {
    return {-v.x, v.y, v.z};
}

// Mirroring x leaves a turn about the x axis as it was and reverses turns about y and z, so only
// those two parts change sign. The result is normalized, so callers must not pass a quaternion of
// zero length.
Quaternion Mirror(const aiQuaternion& q) {
    return Quaternion(q.x, -q.y, -q.z, q.w).Normalized();
}

/// S * m * S with S = diag(-1, 1, 1, 1), in our column-major layout.
Matrix4x4 Mirror(const aiMatrix4x4& m) {
    // assimp names its elements by row letter and column number, so a4, b4 and c4 hold the
    // translation.
    const float rows[4][4] = {{m.a1, m.a2, m.a3, m.a4},
                              {m.b1, m.b2, m.b3, m.b4},
                              {m.c1, m.c2, m.c3, m.c4},
                              {m.d1, m.d2, m.d3, m.d4}};
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out(r, c) = ((r == 0) != (c == 0)) ? -rows[r][c] : rows[r][c];
    return out;
}

// Guards positions, translations and scales, since a single NaN or infinity would spread through
// everything computed from the vector.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Copies the bytes rather than casting the pointer, because a chunk header may start at an address
// that is not a multiple of four.
uint32_t ReadU32(const std::byte* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v; // glb is little-endian, as are the machines we build for
}

using Json = nlohmann::json;

// Returns the whole file, or nothing if its size cannot be read, it exceeds the limit, it does not
// open or it yields fewer bytes than its size promised. An empty file gives an empty string, not a
// failure.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) return std::nullopt;
    return bytes;
}

/// The index `key` of `object` names an element of `list`, or is absent where `optional`.
bool IndexIn(const Json& object, const char* key, const Json& list, bool optional = true) {
    const auto it = object.find(key);
    if (it == object.end()) return optional;
    // The JSON parser stores whole numbers without a sign as unsigned, so -1, 1.5 and "1" all fail
    // here. With a list of 3 elements, 0 to 2 pass and 3 does not.
    return it->is_number_unsigned() && list.is_array() && it->get<size_t>() < list.size();
}

// Yields 0 for an unknown type, which makes the element size 0 and so has the accessor refused in
// CheckGltfShape.
size_t ComponentBytes(int type) {
    switch (type) {
    case 5120:
    case 5121:
        return 1; // byte, unsigned byte
    case 5122:
    case 5123:
        return 2; // short, unsigned short
    case 5125:
    case 5126:
        return 4; // unsigned int, float
    default:
        return 0;
    }
}

size_t Components(const std::string& type) {
    static const std::map<std::string, size_t> counts{{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
                                                      {"MAT2", 4},   {"MAT3", 9}, {"MAT4", 16}};
    const auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

/// The JSON of a .glb as far as the importer trusts it: every index names something that exists,
/// every accessor lies inside its view and every view inside the one buffer `bin` (embedded in a
/// .glb, the file beside a .gltf). The importer reads past arrays or through null pointers
/// otherwise (a skin without inverse bind matrices crashed it).
bool CheckGltfShape(const Json& doc, std::span<const std::byte> bin, bool external, std::string& why) {
    const size_t binBytes = bin.size();
    // Hands out a reference, so a list that is absent needs an object that outlives the call: the
    // static empty array. The loops below then simply run zero times for it.
    const auto list = [&](const char* key) -> const Json& {
        static const Json empty = Json::array();
        const auto it = doc.find(key);
        return it != doc.end() && it->is_array() ? *it : empty;
    };
    for (const char* key : {"buffers", "bufferViews", "accessors", "meshes", "nodes", "skins", "animations",
                            "scenes", "images", "textures", "materials", "samplers"})
        if (doc.contains(key) && !doc[key].is_array())
            return why = std::string("\"") + key + "\" is not a list", false;
    const Json &buffers = list("buffers"), &views = list("bufferViews"), &accessors = list("accessors");
    const Json &nodes = list("nodes"), &meshes = list("meshes"), &skins = list("skins");
    // Tells three cases apart: an absent key gives the fallback, a value that is no unsigned
    // number gives nullopt, and otherwise the number itself is returned. Where a key is required,
    // SIZE_MAX serves as the fallback and is refused by the caller.
    const auto count = [](const Json& o, const char* key, size_t fallback) -> std::optional<size_t> {
        const auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_number_unsigned()) return std::nullopt;
        return it->get<size_t>();
    };
    // The comma stores the message first and then yields false, so a caller can report and leave
    // in one return statement.
    const auto fail = [&](const std::string& what, size_t i) {
        return why = what + " " + std::to_string(i), false;
    };

    std::vector<size_t> bufferBytes;
    for (size_t i = 0; i < buffers.size(); ++i) {
        const Json& b = buffers[i];
        const auto bytes = b.is_object() ? count(b, "byteLength", SIZE_MAX) : std::nullopt;
        if (!bytes || *bytes == SIZE_MAX) return fail("no byte length for buffer", i);
        // A .glb's buffer must have no uri and a .gltf's must have one, hence the comparison with
        // `external`. A second buffer is refused in either form. The declared length may be
        // smaller than the bytes present, as when a chunk is padded, but not larger.
        if (b.contains("uri") != external || i > 0 || *bytes > binBytes)
            return fail("a buffer other than the model's own: buffer", i);
        bufferBytes.push_back(*bytes);
    }
    std::vector<size_t> viewBytes;
    for (size_t i = 0; i < views.size(); ++i) {
        const Json& v = views[i];
        if (!v.is_object() || !IndexIn(v, "buffer", buffers, false)) return fail("no buffer for view", i);
        const auto offset = count(v, "byteOffset", 0), bytes = count(v, "byteLength", SIZE_MAX);
        const auto stride = count(v, "byteStride", 0);
        const size_t buffer = v["buffer"].get<size_t>();
        // The length is tested first, so the subtraction cannot wrap below zero, and offset +
        // length is never formed, since that sum could overflow. In a buffer of 100 bytes a view
        // of 40 may start at 60 at the latest. A stride of 0 stands for none given.
        if (!offset || !bytes || !stride || *bytes > bufferBytes[buffer] ||
            *offset > bufferBytes[buffer] - *bytes || (*stride != 0 && (*stride < 4 || *stride > 252)))
            return fail("a view outside its buffer: view", i);
        viewBytes.push_back(*bytes);
    }
    // What later checks need of an accessor once it has passed. `at` counts bytes from the start
    // of `bin`, with the view's offset already added, and `stride` is the distance between
    // elements, not 0.
    struct Shape {
        std::string type;
        size_t count = 0, at = 0, stride = 0;
        int component = 0;
    };
    std::vector<Shape> accessorShape;
    // The largest value of an accessor of whole numbers, read from the embedded buffer.
    const auto largest = [&](size_t accessor) -> size_t {
        const Shape& a = accessorShape[accessor];
        const size_t width = ComponentBytes(a.component), n = Components(a.type);
        // Signed and float components give SIZE_MAX. The callers refuse a result at or above their
        // limit, so a wrong component type fails the same comparison as a number that is too
        // large.
        if (a.component != 5121 && a.component != 5123 && a.component != 5125) return SIZE_MAX;
        size_t most = 0;
        for (size_t e = 0; e < a.count; ++e)
            for (size_t k = 0; k < n; ++k) {
                // Starts at zero because only `width` bytes are copied over it. On a little-endian
                // machine those are the low bytes, so a one- or two-byte number comes out with its
                // own value.
                uint32_t v = 0;
                std::memcpy(&v, bin.data() + a.at + e * a.stride + k * width, width);
                most = std::max<size_t>(most, v);
            }
        return most;
    };
    for (size_t i = 0; i < accessors.size(); ++i) {
        const Json& a = accessors[i];
        // A sparse accessor replaces some values from further views, which the bounds below do not
        // cover, so it is refused along with one that names no view.
        if (!a.is_object() || !IndexIn(a, "bufferView", views, false) || a.contains("sparse"))
            return fail("an accessor without its data: accessor", i);
        // value() throws when the key is there with a type that does not convert, such as a string
        // for componentType. CheckGltfJson catches that and turns it into an error message.
        const size_t element =
            ComponentBytes(a.value("componentType", 0)) * Components(a.value("type", std::string()));
        const auto offset = count(a, "byteOffset", 0), n = count(a, "count", 0);
        // A missing count reads as 0 and is refused with it. The room check below relies on that,
        // as it computes *n - 1.
        if (element == 0 || !offset || !n || *n == 0)
            return fail("an accessor of no known shape: accessor", i);
        const Json& view = views[a["bufferView"].get<size_t>()];
        // Without a byteStride the elements are packed tightly, so the distance between them is
        // the element's own size: 12 bytes for a VEC3 of floats.
        const size_t stride = std::max<size_t>(view.value("byteStride", size_t(0)), element);
        const size_t room = viewBytes[a["bufferView"].get<size_t>()];
        // The division comes first, so the product in the next test cannot overflow. The last
        // element needs only its own size, not a full stride. With room 36, stride 12 and element
        // 12, three elements end at 2 * 12 + 12 = 36 and fit, while four pass the division (3 > 3
        // is false) but fail the sum at 48.
        if (*offset > room || (*n - 1) > (room - *offset) / stride ||
            (*n - 1) * stride + element > room - *offset)
            return fail("an accessor past its view: accessor", i);
        const size_t viewAt = view.value("byteOffset", size_t(0));
        accessorShape.push_back(
            {a["type"].get<std::string>(), *n, viewAt + *offset, stride, a["componentType"].get<int>()});
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Json& m = meshes[i];
        const auto primitives = m.is_object() ? m.find("primitives") : m.end();
        if (primitives == m.end() || !primitives->is_array() || primitives->empty())
            return fail("a mesh without primitives: mesh", i);
        // Indices are optional here: a primitive without them uses its vertices in order. POSITION
        // is required, because its length gives the vertex count for the checks that follow.
        for (const Json& p : *primitives) {
            const auto attributes = p.is_object() ? p.find("attributes") : p.end();
            if (attributes == p.end() || !attributes->is_object() || !attributes->contains("POSITION") ||
                !IndexIn(p, "indices", accessors))
                return fail("a primitive without positions or with bad indices: mesh", i);
            // This loop must finish before the next, which uses the same numbers to index
            // accessorShape.
            for (const auto& [name, index] : attributes->items())
                if (!index.is_number_unsigned() || index.get<size_t>() >= accessors.size())
                    return fail("an attribute naming no accessor: mesh", i);
            const size_t vertices = accessorShape[(*attributes)["POSITION"].get<size_t>()].count;
            for (const auto& [name, index] : attributes->items())
                if (accessorShape[index.get<size_t>()].count != vertices)
                    return fail("attributes of different lengths: mesh", i);
            if (p.contains("indices")) {
                const size_t indices = p["indices"].get<size_t>();
                // Reads each index in the buffer, not the accessor's declared maximum, which need
                // not be true. With 4 vertices the largest index allowed is 3.
                if (accessorShape[indices].type != "SCALAR" || largest(indices) >= vertices)
                    return fail("an index past the vertices: mesh", i);
            }
            if (p.contains("targets")) return fail("morph targets are not read: mesh", i);
        }
    }
    // Each node has at most one parent and no loop of nodes, so the importer's walk ends.
    std::vector<size_t> parent(nodes.size(), SIZE_MAX);
    // Fills `parent` while checking each node. SIZE_MAX marks a node without a parent, and the
    // scene check further down uses it to recognise roots.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Json& n = nodes[i];
        if (!n.is_object() || !IndexIn(n, "mesh", meshes) || !IndexIn(n, "skin", skins) ||
            n.contains("camera") || n.contains("extensions"))
            return fail("a node naming what does not exist: node", i);
        if (const auto children = n.find("children"); children != n.end()) {
            if (!children->is_array()) return fail("children that are no list: node", i);
            // A slot that is already taken means that the child has another parent or is listed
            // twice by the same one, and both are refused.
            for (const Json& c : *children)
                if (!c.is_number_unsigned() || c.get<size_t>() >= nodes.size() ||
                    parent[c.get<size_t>()] != SIZE_MAX)
                    return fail("a child that is not a node of its own: node", i);
                else
                    parent[c.get<size_t>()] = i;
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        size_t at = i, steps = 0;
        // Without a loop, a walk upwards takes at most nodes.size() - 1 steps, so a higher count
        // proves a loop. A node that is its own child, alone in the list, leaves the walk with
        // steps at 3 against a size of 1 and is refused.
        while (parent[at] != SIZE_MAX && steps++ <= nodes.size())
            at = parent[at];
        if (steps > nodes.size()) return fail("a loop of nodes through node", i);
    }
    for (size_t i = 0; i < skins.size(); ++i) {
        const Json& s = skins[i];
        const auto joints = s.is_object() ? s.find("joints") : s.end();
        if (joints == s.end() || !joints->is_array() || joints->empty() || !IndexIn(s, "skeleton", nodes))
            return fail("a skin without joints: skin", i);
        for (const Json& j : *joints)
            if (!j.is_number_unsigned() || j.get<size_t>() >= nodes.size())
                return fail("a joint naming no node: skin", i);
        // The matrices are required here, unlike the optional skeleton. The accessor index is
        // tested first, because the two conditions after it look it up in accessorShape.
        if (!IndexIn(s, "inverseBindMatrices", accessors, false) ||
            accessorShape[s["inverseBindMatrices"].get<size_t>()].type != "MAT4" ||
            accessorShape[s["inverseBindMatrices"].get<size_t>()].count != joints->size())
            return fail("a skin without one inverse bind matrix per joint: skin", i);
    }
    // A skinned mesh's joint numbers must name joints of its skin.
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Checked by node rather than by mesh, because the node is what pairs a mesh with a skin,
        // and the same mesh may be paired with skins of different lengths. With 20 joints, the
        // numbers 0 to 19 pass.
        if (!nodes[i].contains("mesh") || !nodes[i].contains("skin")) continue;
        const size_t joints = skins[nodes[i]["skin"].get<size_t>()]["joints"].size();
        for (const Json& p : meshes[nodes[i]["mesh"].get<size_t>()]["primitives"])
            for (const char* key : {"JOINTS_0", "JOINTS_1"})
                if (p["attributes"].contains(key) && largest(p["attributes"][key].get<size_t>()) >= joints)
                    return fail("a joint number past its skin's joints: node", i);
    }
    for (size_t i = 0; i < list("animations").size(); ++i) {
        const Json& a = list("animations")[i];
        const auto samplers = a.is_object() ? a.find("samplers") : a.end();
        const auto channels = a.is_object() ? a.find("channels") : a.end();
        if (samplers == a.end() || channels == a.end() || !samplers->is_array() || !channels->is_array())
            return fail("an animation without samplers or channels: animation", i);
        for (const Json& s : *samplers) {
            if (!s.is_object() || !IndexIn(s, "input", accessors, false) ||
                !IndexIn(s, "output", accessors, false))
                return fail("a sampler naming no accessor: animation", i);
            const size_t keys = accessorShape[s["input"].get<size_t>()].count;
            // A cubic spline stores an incoming tangent, a value and an outgoing tangent for each
            // key, so 4 keys need 12 outputs where other modes need 4. Outputs beyond the needed
            // number are accepted.
            const size_t perKey = s.value("interpolation", std::string()) == "CUBICSPLINE" ? 3 : 1;
            if (accessorShape[s["output"].get<size_t>()].count < keys * perKey)
                return fail("a sampler with fewer values than keys: animation", i);
        }
        for (const Json& c : *channels) {
            const auto target = c.is_object() ? c.find("target") : c.end();
            // A target without a node is refused too. IndexIn finds no key in a value that is not
            // an object, so such a channel fails at the first test, before `target` is used.
            if (!IndexIn(c, "sampler", *samplers, false) || target == c.end() || !target->is_object() ||
                !IndexIn(*target, "node", nodes, false))
                return fail("a channel naming no sampler or node: animation", i);
        }
    }
    for (size_t i = 0; i < list("scenes").size(); ++i) {
        const Json& s = list("scenes")[i];
        if (!s.is_object()) return fail("a scene that is no object: scene", i);
        // Relies on `parent` being complete: a node listed as a scene root must not also be a
        // child of another node. A scene without nodes passes.
        for (const Json& n : s.value("nodes", Json::array()))
            if (!n.is_number_unsigned() || n.get<size_t>() >= nodes.size() ||
                parent[n.get<size_t>()] != SIZE_MAX)
                return fail("a scene root that is no root node: scene", i);
    }
    if (!IndexIn(doc, "scene", list("scenes"))) return why = "\"scene\" names no scene", false;
    if (!list("images").empty() || !list("textures").empty())
        return why = "images are not read from models (textures are their own files)", false;
    for (size_t i = 0; i < meshes.size(); ++i)
        for (const Json& p : meshes[i]["primitives"])
            if (!IndexIn(p, "material", list("materials")))
                return fail("a material that does not exist: mesh", i);
    return true;
}

/// Whether an object anywhere in `json` names a texture or an extension, neither of which we read,
/// or the JSON nests deeper than a glTF file does (the walks here and in the importer recurse).
bool NamesTextureOrExtension(const Json& json, int depth = 0) {
    // Depth counts from 0 at the document itself, so a value at level 33 ends the search.
    // Returning true makes the caller refuse the document, just as for a texture.
    if (depth > 32) return true;
    if (json.is_array())
        return std::any_of(json.begin(), json.end(),
                           [&](const Json& e) { return NamesTextureOrExtension(e, depth + 1); });
    if (!json.is_object()) return false;
    for (const auto& [key, value] : json.items())
        if (key.starts_with("extensions") || key.ends_with("Texture") ||
            NamesTextureOrExtension(value, depth + 1))
            return true;
    return false;
}

// Shared by both containers; `external` says whether the buffer came from a file of its own. The
// search for textures runs before the shape check, so the nesting depth is known to be limited by
// then.
bool CheckGltfJson(const Json& doc, std::span<const std::byte> bin, bool external, std::string& why) {
    if (doc.is_discarded() || !doc.is_object()) return why = "the JSON chunk is not a JSON object", false;
    if (NamesTextureOrExtension(doc))
        return why = "textures, extensions and deep nesting are not read from models", false;
    try {
        return CheckGltfShape(doc, bin, external, why);
    } catch (const Json::exception& e) { // a value of another type than glTF gives it
        return why = std::string("a value of the wrong type (") + e.what() + ")", false;
    }
}

/// The container of a .glb: its header and chunk lengths must agree with the bytes there are.
bool CheckGlb(std::span<const std::byte> bytes, std::string& why) {
    if (bytes.size() < 12) return why = "shorter than a glTF header", false;
    if (std::memcmp(bytes.data(), "glTF", 4) != 0) return why = "not a binary glTF (no 'glTF' magic)", false;
    if (ReadU32(bytes.data() + 4) != 2)
        return why = "glTF version " + std::to_string(ReadU32(bytes.data() + 4)) + ", not 2", false;
    const uint32_t total = ReadU32(bytes.data() + 8);
    // Once this holds, `total` stands for the real number of bytes, and the chunk walk may use it
    // as its bound.
    if (total != bytes.size())
        return why = "truncated or padded: the header says " + std::to_string(total) +
                     " bytes, the file has " + std::to_string(bytes.size()),
               false;
    size_t at = 12;
    int chunk = 0;
    while (at < total) {
        if (total - at < 8) return why = "chunk header cut off at byte " + std::to_string(at), false;
        const uint32_t length = ReadU32(bytes.data() + at);
        // Compares with what remains instead of adding to `at`. The test above has made sure that
        // the 8 bytes of the chunk header are there, so the subtraction cannot wrap.
        if (length > total - at - 8)
            return why = "chunk " + std::to_string(chunk) + " runs past the end", false;
        if (chunk == 0 && std::memcmp(bytes.data() + at + 4, "JSON", 4) != 0)
            return why = "the first chunk is not JSON", false;
        at += 8 + size_t(length);
        ++chunk;
    }
    // Reached by a file that is a header of 12 bytes and nothing more. Past this line the first
    // chunk is known to be JSON and to lie within the file.
    if (chunk == 0) return why = "no JSON chunk", false;
    const uint32_t jsonLength = ReadU32(bytes.data() + 12);
    // The JSON starts at byte 20, after the file header and its own chunk header. With 100 bytes
    // of JSON the next chunk header is at 120 and its data at 128. Only this second chunk is taken
    // as the buffer. Without it `bin` stays empty, and a buffer that declares any bytes is
    // refused.
    const size_t binAt = 12 + 8 + size_t(jsonLength);
    std::span<const std::byte> bin;
    if (binAt + 8 <= total && std::memcmp(bytes.data() + binAt + 4, "BIN\0", 4) == 0)
        bin = bytes.subspan(binAt + 8, ReadU32(bytes.data() + binAt));
    const auto* json = reinterpret_cast<const char*>(bytes.data()) + 20;
    // The last argument turns parser exceptions off, so broken JSON comes back as a discarded
    // value, which CheckGltfJson reports.
    return CheckGltfJson(Json::parse(json, json + jsonLength, nullptr, false), bin, false, why);
}

// Copies an imported scene into a model. CollectBones has to run first, because Meshes and
// Animations find bones by name through boneByName. Both references must outlive the builder, and
// the scene belongs to the importer, so that must still be alive. When Meshes returns false, the
// reason is in `error`.
struct Builder {
    const aiScene& scene;
    SkinnedModel& model;
    std::map<std::string, int> boneByName;
    std::string error;

    /// Every node below the root that carries no mesh is a bone (joints and the nodes between).
    void CollectBones(const aiNode& node, int parent) {
        // The root and nodes with meshes add no bone and pass on the parent they were given, so
        // their children hang from the nearest bone above, or from -1 if there is none.
        int self = parent;
        if (&node != scene.mRootNode && node.mNumMeshes == 0) {
            aiVector3D s, p;
            aiQuaternion q;
            node.mTransformation.Decompose(s, q, p);
            SkeletonBone bone;
            bone.name = node.mName.C_Str();
            bone.parent = parent;
            // The scale is copied without a sign change, since mirroring an axis does not alter
            // how far things stretch along it.
            bone.rest = BonePose{Mirror(p), Mirror(q), Vector3(s.x, s.y, s.z)};
            self = int(model.skeleton.bones.size());
            boneByName.emplace(bone.name, self); // a repeated name binds to the first
            // A bone is added before its children are visited, so each parent's index is lower
            // than its child's, and one pass from front to back meets parents first.
            model.skeleton.bones.push_back(std::move(bone));
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (node.mChildren[i]) CollectBones(*node.mChildren[i], self);
    }

    bool Meshes() {
        auto mesh = std::make_shared<Mesh>();
        std::vector<std::vector<std::pair<int, float>>> influences;
        bool skinned = false;
        // Triangles by material, in the order the materials first appear: one sub-mesh each.
        std::vector<unsigned> materials;
        std::vector<std::vector<uint32_t>> runs;
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
            const aiMesh* in = scene.mMeshes[m];
            if (!in || !(in->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || !in->mVertices) continue;
            // All meshes share one vertex list. Face indices and bone weights count from 0 within
            // their own mesh, so `base` shifts them to where its vertices begin.
            const uint32_t base = uint32_t(mesh->vertices.size());
            for (unsigned v = 0; v < in->mNumVertices; ++v) {
                const Vector3 p = Mirror(in->mVertices[v]);
                if (!Finite(p)) return error = "a vertex position is not a number", false;
                mesh->vertices.push_back(p);
                mesh->normals.push_back(in->mNormals ? Mirror(in->mNormals[v]).Normalized() : Vector3::up());
                const aiVector3D uv = in->mTextureCoords[0] ? in->mTextureCoords[0][v] : aiVector3D();
                mesh->uv.push_back({uv.x, uv.y});
            }
            // Done for meshes without bones too, so that influences[v] always belongs to
            // vertices[v].
            influences.resize(mesh->vertices.size());
            // A material seen before continues its run, even if other meshes came between; a new
            // one gets the next run. Materials 2, 0, 2 therefore give two runs, with the first and
            // third mesh together in run 0.
            const size_t run =
                size_t(std::find(materials.begin(), materials.end(), in->mMaterialIndex) - materials.begin());
            if (run == materials.size()) {
                materials.push_back(in->mMaterialIndex);
                runs.emplace_back();
            }
            for (unsigned f = 0; f < in->mNumFaces; ++f) {
                const aiFace& face = in->mFaces[f];
                if (face.mNumIndices != 3) continue;
                // Swapping the last two corners restores the facing that mirroring x turned
                // around. With base 100, the face 0, 1, 2 is stored as 100, 102, 101.
                for (int k : {0, 2, 1}) {
                    if (face.mIndices[k] >= in->mNumVertices)
                        return error = "a face index is out of range", false;
                    runs[run].push_back(base + face.mIndices[k]);
                }
            }
            for (unsigned b = 0; b < in->mNumBones; ++b) {
                const aiBone* bone = in->mBones[b];
                auto it = boneByName.find(bone->mName.C_Str());
                if (it == boneByName.end())
                    return error = std::string("the skin names a joint '") + bone->mName.C_Str() +
                                   "' that is no node",
                           false;
                skinned = true;
                // The matrix leads from mesh space to bone space and both are mirrored, so it
                // needs the sign change on both sides that Mirror gives it.
                model.skeleton.bones[size_t(it->second)].inverseBind = Mirror(bone->mOffsetMatrix);
                for (unsigned w = 0; w < bone->mNumWeights; ++w) {
                    const aiVertexWeight& vw = bone->mWeights[w];
                    // Written as a negated comparison so that a NaN weight is dropped along with
                    // zero and negative ones.
                    if (vw.mVertexId >= in->mNumVertices || !(vw.mWeight > 0)) continue;
                    influences[base + vw.mVertexId].emplace_back(it->second, vw.mWeight);
                }
            }
        }
        mesh->SetTrianglesBySubMesh(runs);
        if (mesh->triangles.empty()) return error = "there is no triangle mesh in it", false;
        if (skinned) {
            // Counts every collected bone, including nodes in between that move no vertex. A model
            // without skin weights skips this block and keeps its bone arrays as they were.
            if (model.skeleton.bones.size() > size_t(SkinnedModel::kMaxBones))
                return error = "it has " + std::to_string(model.skeleton.bones.size()) + " bones, at most " +
                               std::to_string(SkinnedModel::kMaxBones) + " are drawn",
                       false;
            mesh->boneIndices.resize(mesh->vertices.size(), {0, 0, 0, 0});
            mesh->boneWeights.resize(mesh->vertices.size(), Vector4(1, 0, 0, 0));
            for (size_t v = 0; v < influences.size(); ++v) {
                auto& list = influences[v];
                // Heaviest first, so that cutting the list to four drops the weakest influences.
                std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.second > b.second; });
                if (list.size() > 4) list.resize(4);
                float sum = 0;
                // Summed after the cut, so the weights kept add up to 1 again. From 0.4, 0.3, 0.2,
                // 0.05 and 0.05 the first four remain with a sum of 0.95, and 0.4 becomes about
                // 0.42.
                for (auto& [bone, w] : list)
                    sum += w;
                if (!(sum > 0)) continue; // unweighted: follows the first bone
                float weights[4] = {0, 0, 0, 0};
                for (size_t k = 0; k < list.size(); ++k) {
                    mesh->boneIndices[v][k] = uint8_t(list[k].first);
                    weights[k] = list[k].second / sum;
                }
                mesh->boneWeights[v] = Vector4(weights[0], weights[1], weights[2], weights[3]);
            }
        }
        mesh->MarkChanged();
        model.mesh = std::move(mesh);
        return true;
    }

    void Animations() {
        for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
            const aiAnimation* in = scene.mAnimations[a];
            if (!in) continue;
            // Key times and the duration are in ticks. At 1000 ticks per second a key at 500 lies
            // at 0.5 s. A rate that is zero or negative falls back to 25, which also keeps the
            // divisions below from dividing by zero.
            const double ticks = in->mTicksPerSecond > 0 ? in->mTicksPerSecond : 25.0;
            AnimationClip clip;
            clip.name = in->mName.length ? in->mName.C_Str() : "Animation" + std::to_string(a);
            float last = 0;
            // Besides converting, it records the latest time in `last`, which becomes the clip's
            // length when none is declared. Negative and non-finite times become 0.
            auto seconds = [&](double t) {
                const float s = std::isfinite(t) ? std::max(0.0f, float(t / ticks)) : 0.0f;
                last = std::max(last, s);
                return s;
            };
            for (unsigned c = 0; c < in->mNumChannels; ++c) {
                const aiNodeAnim* ch = in->mChannels[c];
                if (!ch) continue;
                auto it = boneByName.find(ch->mNodeName.C_Str());
                if (it == boneByName.end()) continue; // moves a node that is no bone (the mesh's)
                BoneTrack track;
                track.bone = it->second;
                // Keys out of order are dropped, so sampling can search the times.
                auto add = [&](auto& keys, float t, auto value) {
                    // Equal times are kept, so the list never decreases but may repeat a time.
                    // Times of 0, 0.5, 0.3 and 1 are stored as 0, 0.5 and 1.
                    if (!keys.times.empty() && t < keys.times.back()) return;
                    keys.times.push_back(t);
                    keys.values.push_back(value);
                };
                for (unsigned k = 0; k < ch->mNumPositionKeys; ++k)
                    if (Vector3 p = Mirror(ch->mPositionKeys[k].mValue); Finite(p))
                        add(track.position, seconds(ch->mPositionKeys[k].mTime), p);
                for (unsigned k = 0; k < ch->mNumRotationKeys; ++k) {
                    const aiQuaternion& q = ch->mRotationKeys[k].mValue;
                    // The squared length must be above 1e-12 because Mirror normalizes, and a
                    // quaternion of almost no length has no direction to keep.
                    if (std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                        std::isfinite(q.z) && q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z > 1e-12f)
                        add(track.rotation, seconds(ch->mRotationKeys[k].mTime), Mirror(q));
                }
                for (unsigned k = 0; k < ch->mNumScalingKeys; ++k) {
                    const aiVector3D& s = ch->mScalingKeys[k].mValue;
                    if (Vector3 v(s.x, s.y, s.z); Finite(v))
                        add(track.scale, seconds(ch->mScalingKeys[k].mTime), v);
                }
                // The three kinds of key are independent, and unusable ones were skipped above, so
                // a track may hold no keys for one kind or for any of them.
                clip.tracks.push_back(std::move(track));
            }
            const float declared = std::isfinite(in->mDuration) ? float(in->mDuration / ticks) : 0.0f;
            // A declared duration wins, even over later keys. Otherwise the clip ends at its last
            // key, counting only channels that move bones.
            clip.length = declared > 0 ? declared : last;
            model.clips.push_back(std::move(clip));
        }
    }
};

// Both loaders end here. The importer is passed for its error text and owns the scene, so the
// caller keeps it alive until this returns. On failure the result is null and `error` starts with
// the origin.
std::shared_ptr<const SkinnedModel> Build(Assimp::Importer& importer, const aiScene* scene,
                                          const std::string& origin, std::string& error) {
    if (!scene || !scene->mRootNode) {
        error = origin + ": " + (importer.GetErrorString()[0] ? importer.GetErrorString() : "unreadable");
        return nullptr;
    }
    auto model = std::make_shared<SkinnedModel>();
    Builder b{*scene, *model, {}, {}};
    b.CollectBones(*scene->mRootNode, -1);
    if (!b.Meshes()) {
        error = origin + ": " + b.error;
        return nullptr;
    }
    b.Animations();
    return model;
}

// Triangulation lets Builder::Meshes skip any face without three corners, since those left are
// points and lines. assimp's own left-handed conversion is not requested, because Mirror does that
// work and a second conversion would reverse it.
constexpr unsigned kSteps =
    aiProcess_Triangulate | aiProcess_LimitBoneWeights | aiProcess_ValidateDataStructure;

} // namespace

std::shared_ptr<const SkinnedModel> SkinnedModel::ParseGlb(std::span<const std::byte> bytes,
                                                           std::string_view origin, std::string& error) {
    std::string why;
    if (!CheckGlb(bytes, why)) {
        error = std::string(origin) + ": " + why;
        return nullptr;
    }
    try {
        Assimp::Importer importer;
        // Bytes in memory have no file name, so the "glb" hint tells assimp which format to
        // expect.
        const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), kSteps, "glb");
        return Build(importer, scene, std::string(origin), error);
    } catch (const std::exception& e) {
        error = std::string(origin) + ": " + e.what();
        return nullptr;
    }
}

std::shared_ptr<const SkinnedModel> SkinnedModel::Load(const std::filesystem::path& file,
                                                       std::string& error) {
    const std::string origin = file.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = origin + ": cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        error = origin + ": " + std::to_string(size) + " bytes is too large for a model";
        return nullptr;
    }
    if (file.extension() == ".glb") {
        std::ifstream in(file, std::ios::binary);
        std::vector<std::byte> bytes(static_cast<size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
            error = origin + ": cannot be read";
            return nullptr;
        }
        return ParseGlb(bytes, origin, error);
    }
    // A .gltf names its buffer: only a plain file beside it, which is checked with the JSON.
    std::string why;
    const std::optional<std::string> text = ReadSmallFile(file);
    if (!text) return error = origin + ": cannot be read", nullptr;
    const Json doc = Json::parse(*text, nullptr, false);
    std::string uri;
    // Runs before CheckGltfJson, so each level is tested before it is entered: looking up a
    // missing key in a const Json is not allowed. Whatever fails leaves `uri` empty and is refused
    // just below.
    if (doc.is_object() && doc.contains("buffers") && doc["buffers"].is_array() && !doc["buffers"].empty() &&
        doc["buffers"][0].is_object() && doc["buffers"][0].contains("uri") &&
        doc["buffers"][0]["uri"].is_string())
        uri = doc["buffers"][0]["uri"].get<std::string>();
    // A slash or backslash would lead into another folder, a colon occurs in drive letters and
    // data: URIs, and a percent sign starts an escape that makes the text differ from the name on
    // disk. "body.bin" passes, while "../body.bin" and "parts/body.bin" do not.
    if (uri.empty() || uri.find_first_of("/\\:%") != std::string::npos || uri.front() == '.')
        return error = origin + ": its buffer must be a file beside it, named plainly", nullptr;
    const std::optional<std::string> buffer = ReadSmallFile(file.parent_path() / uri);
    if (!buffer) return error = origin + ": its buffer '" + uri + "' cannot be read", nullptr;
    if (!CheckGltfJson(doc, std::as_bytes(std::span(*buffer)), true, why))
        return error = origin + ": " + why, nullptr;
    try {
        Assimp::Importer importer;
        // Read by path rather than from memory, because assimp has to find the buffer relative to
        // the .gltf.
        const aiScene* scene = importer.ReadFile(origin, kSteps);
        return Build(importer, scene, origin, error);
    } catch (const std::exception& e) {
        error = origin + ": " + e.what();
        return nullptr;
    }
}

} // namespace dv
