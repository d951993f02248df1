// Reads glTF 2.0 through assimp; nothing of assimp leaves this file. glTF is right-handed with
// counter-clockwise front faces: x is mirrored into our left-handed space and each triangle's
// corner order reversed, as for OBJ meshes.
#include "engine/animation/SkinnedModel.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>

namespace dv {

namespace {

constexpr size_t kMaxFileBytes = size_t(64) << 20;

Vector3 Mirror(const aiVector3D& v) {
    return {-v.x, v.y, v.z};
}

Quaternion Mirror(const aiQuaternion& q) {
    return Quaternion(q.x, -q.y, -q.z, q.w).Normalized();
}

/// S * m * S with S = diag(-1, 1, 1, 1), in our column-major layout.
Matrix4x4 Mirror(const aiMatrix4x4& m) {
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

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

uint32_t ReadU32(const std::byte* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v; // glb is little-endian, as are the machines we build for
}

/// The container of a .glb: its header and chunk lengths must agree with the bytes there are.
bool CheckGlb(std::span<const std::byte> bytes, std::string& why) {
    if (bytes.size() < 12) return why = "shorter than a glTF header", false;
    if (std::memcmp(bytes.data(), "glTF", 4) != 0) return why = "not a binary glTF (no 'glTF' magic)", false;
    if (ReadU32(bytes.data() + 4) != 2)
        return why = "glTF version " + std::to_string(ReadU32(bytes.data() + 4)) + ", not 2", false;
    const uint32_t total = ReadU32(bytes.data() + 8);
    if (total != bytes.size())
        return why = "truncated or padded: the header says " + std::to_string(total) +
                     " bytes, the file has " + std::to_string(bytes.size()),
               false;
    size_t at = 12;
    int chunk = 0;
    while (at < total) {
        if (total - at < 8) return why = "chunk header cut off at byte " + std::to_string(at), false;
        const uint32_t length = ReadU32(bytes.data() + at);
        if (length > total - at - 8)
            return why = "chunk " + std::to_string(chunk) + " runs past the end", false;
        if (chunk == 0 && std::memcmp(bytes.data() + at + 4, "JSON", 4) != 0)
            return why = "the first chunk is not JSON", false;
        at += 8 + size_t(length);
        ++chunk;
    }
    if (chunk == 0) return why = "no JSON chunk", false;
    return true;
}

struct Builder {
    const aiScene& scene;
    SkinnedModel& model;
    std::map<std::string, int> boneByName;
    std::string error;

    /// Every node below the root that carries no mesh is a bone (joints and the nodes between).
    void CollectBones(const aiNode& node, int parent) {
        int self = parent;
        if (&node != scene.mRootNode && node.mNumMeshes == 0) {
            aiVector3D s, p;
            aiQuaternion q;
            node.mTransformation.Decompose(s, q, p);
            SkeletonBone bone;
            bone.name = node.mName.C_Str();
            bone.parent = parent;
            bone.rest = BonePose{Mirror(p), Mirror(q), Vector3(s.x, s.y, s.z)};
            self = int(model.skeleton.bones.size());
            boneByName.emplace(bone.name, self); // a repeated name binds to the first
            model.skeleton.bones.push_back(std::move(bone));
        }
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (node.mChildren[i]) CollectBones(*node.mChildren[i], self);
    }

    bool Meshes() {
        auto mesh = std::make_shared<Mesh>();
        std::vector<std::vector<std::pair<int, float>>> influences;
        bool skinned = false;
        for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
            const aiMesh* in = scene.mMeshes[m];
            if (!in || !(in->mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || !in->mVertices) continue;
            const uint32_t base = uint32_t(mesh->vertices.size());
            for (unsigned v = 0; v < in->mNumVertices; ++v) {
                const Vector3 p = Mirror(in->mVertices[v]);
                if (!Finite(p)) return error = "a vertex position is not a number", false;
                mesh->vertices.push_back(p);
                mesh->normals.push_back(in->mNormals ? Mirror(in->mNormals[v]).Normalized() : Vector3::up());
                const aiVector3D uv = in->mTextureCoords[0] ? in->mTextureCoords[0][v] : aiVector3D();
                mesh->uv.push_back({uv.x, uv.y});
            }
            influences.resize(mesh->vertices.size());
            for (unsigned f = 0; f < in->mNumFaces; ++f) {
                const aiFace& face = in->mFaces[f];
                if (face.mNumIndices != 3) continue;
                for (int k : {0, 2, 1}) {
                    if (face.mIndices[k] >= in->mNumVertices)
                        return error = "a face index is out of range", false;
                    mesh->triangles.push_back(base + face.mIndices[k]);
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
                model.skeleton.bones[size_t(it->second)].inverseBind = Mirror(bone->mOffsetMatrix);
                for (unsigned w = 0; w < bone->mNumWeights; ++w) {
                    const aiVertexWeight& vw = bone->mWeights[w];
                    if (vw.mVertexId >= in->mNumVertices || !(vw.mWeight > 0)) continue;
                    influences[base + vw.mVertexId].emplace_back(it->second, vw.mWeight);
                }
            }
        }
        if (mesh->triangles.empty()) return error = "there is no triangle mesh in it", false;
        if (skinned) {
            if (model.skeleton.bones.size() > size_t(SkinnedModel::kMaxBones))
                return error = "it has " + std::to_string(model.skeleton.bones.size()) + " bones, at most " +
                               std::to_string(SkinnedModel::kMaxBones) + " are drawn",
                       false;
            mesh->boneIndices.resize(mesh->vertices.size(), {0, 0, 0, 0});
            mesh->boneWeights.resize(mesh->vertices.size(), Vector4(1, 0, 0, 0));
            for (size_t v = 0; v < influences.size(); ++v) {
                auto& list = influences[v];
                std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.second > b.second; });
                if (list.size() > 4) list.resize(4);
                float sum = 0;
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
            const double ticks = in->mTicksPerSecond > 0 ? in->mTicksPerSecond : 25.0;
            AnimationClip clip;
            clip.name = in->mName.length ? in->mName.C_Str() : "Animation" + std::to_string(a);
            float last = 0;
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
                    if (!keys.times.empty() && t < keys.times.back()) return;
                    keys.times.push_back(t);
                    keys.values.push_back(value);
                };
                for (unsigned k = 0; k < ch->mNumPositionKeys; ++k)
                    if (Vector3 p = Mirror(ch->mPositionKeys[k].mValue); Finite(p))
                        add(track.position, seconds(ch->mPositionKeys[k].mTime), p);
                for (unsigned k = 0; k < ch->mNumRotationKeys; ++k) {
                    const aiQuaternion& q = ch->mRotationKeys[k].mValue;
                    if (std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) &&
                        std::isfinite(q.z) && q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z > 1e-12f)
                        add(track.rotation, seconds(ch->mRotationKeys[k].mTime), Mirror(q));
                }
                for (unsigned k = 0; k < ch->mNumScalingKeys; ++k) {
                    const aiVector3D& s = ch->mScalingKeys[k].mValue;
                    if (Vector3 v(s.x, s.y, s.z); Finite(v))
                        add(track.scale, seconds(ch->mScalingKeys[k].mTime), v);
                }
                clip.tracks.push_back(std::move(track));
            }
            const float declared = std::isfinite(in->mDuration) ? float(in->mDuration / ticks) : 0.0f;
            clip.length = declared > 0 ? declared : last;
            model.clips.push_back(std::move(clip));
        }
    }
};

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
    try {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(origin, kSteps);
        return Build(importer, scene, origin, error);
    } catch (const std::exception& e) {
        error = origin + ": " + e.what();
        return nullptr;
    }
}

} // namespace dv
