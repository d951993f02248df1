// A skinned model as read from a glTF 2.0 file: its mesh in the bind pose (with up to four bones
// per vertex), the skeleton the mesh is bound to, and the animation clips that move the skeleton.
// Read once per asset path and shared read-only by every figure that shows it. Poses are local
// (each bone relative to its parent) until ComputeModelMatrices puts them in the model's space.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

struct BonePose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();

    /// `a` at 0, `b` at 1; rotations along the shorter way.
    static BonePose Blend(const BonePose& a, const BonePose& b, float t);
    Matrix4x4 ToMatrix() const { return Matrix4x4::TRS(position, rotation, scale); }
};

struct SkeletonBone {
    std::string name;
    int parent = -1;                               ///< index of an earlier bone; -1 for a root
    BonePose rest;                                 ///< the bind pose, relative to the parent
    Matrix4x4 inverseBind = Matrix4x4::identity(); ///< model space to the bone's space in the bind pose
};

struct Skeleton {
    std::vector<SkeletonBone> bones;       ///< parents before their children
    int Find(std::string_view name) const; ///< -1 when missing
};

template <class T> struct AnimationKeys {
    std::vector<float> times; ///< seconds, rising
    std::vector<T> values;
    bool Empty() const { return times.empty(); }
};

struct BoneTrack {
    int bone = -1;
    AnimationKeys<Vector3> position;
    AnimationKeys<Quaternion> rotation;
    AnimationKeys<Vector3> scale;
};

class AnimationClip {
public:
    std::string name;
    float length = 0; ///< seconds
    std::vector<BoneTrack> tracks;

    /// Writes the pose at `seconds` (held at the ends) into `pose`, one entry per skeleton bone.
    /// Bones and channels the clip does not animate keep what `pose` holds.
    void Sample(float seconds, std::span<BonePose> pose) const;
};

/// Local poses to model-space matrices, bone by bone (parents first).
void ComputeModelMatrices(const Skeleton& skeleton, std::span<const BonePose> local,
                          std::span<Matrix4x4> out);
/// out = a blended toward b by t, bone by bone.
void BlendPoses(std::span<const BonePose> a, std::span<const BonePose> b, float t, std::span<BonePose> out);

class SkinnedModel {
public:
    static constexpr int kMaxBones = 48; ///< what the front end's skinning takes

    std::shared_ptr<Mesh> mesh; ///< bind pose; bone indices into the skeleton
    Skeleton skeleton;
    std::vector<AnimationClip> clips;

    const AnimationClip* FindClip(std::string_view name) const; ///< null when missing
    void RestPose(std::vector<BonePose>& out) const;

    /// Reads a .glb or .gltf file (a .gltf may name .bin files beside it). Null with `error` set
    /// ("file: what is wrong") for a missing, truncated or malformed file or one without a mesh.
    static std::shared_ptr<const SkinnedModel> Load(const std::filesystem::path& file, std::string& error);
    /// Reads a binary glTF (.glb) from memory; `origin` names it in errors.
    static std::shared_ptr<const SkinnedModel> ParseGlb(std::span<const std::byte> bytes,
                                                        std::string_view origin, std::string& error);
    /// The model at `assetPath` ("Models/Figures/Wolf"), read once and shared. Null when it is
    /// missing or broken (logged once, naming the file).
    static std::shared_ptr<const SkinnedModel> Find(std::string_view assetPath);
};

} // namespace dv
