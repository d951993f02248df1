/*
 * Samples animation clips into local bone poses, blends poses, turns them into model-space
 * matrices and caches loaded models by asset path. A pose normally starts from RestPose, because
 * Sample writes just the channels a clip has; BlendPoses can mix two results, and
 * ComputeModelMatrices comes last since it needs local poses.
 */
#include "engine/animation/SkinnedModel.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace dv {

namespace {

/// Index of the key interval holding `t`: keys[i] <= t < keys[i + 1], clamped to the ends.
size_t IntervalOf(const std::vector<float>& times, float t, float& fraction) {
    fraction = 0;
    if (times.size() < 2 || t <= times.front()) return 0;
    // At or past the last key the fraction stays 0, so the samplers hold the last value instead of
    // reading beyond it.
    if (t >= times.back()) return times.size() - 1;
    // upper_bound finds the first key later than t, so the key before it opens the interval: times
    // 0, 1, 3 with t = 2 give i = 1 and fraction 0.5.
    const size_t i = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    fraction = span > 0 ? (t - times[i]) / span : 0;
    return i;
}

Vector3 SampleVector(const AnimationKeys<Vector3>& keys, float t) {
    float f;
    const size_t i = IntervalOf(keys.times, t, f);
    if (f <= 0 || i + 1 >= keys.values.size()) return keys.values[i];
    return Vector3::Lerp(keys.values[i], keys.values[i + 1], f);
}

Quaternion SampleRotation(const AnimationKeys<Quaternion>& keys, float t) {
    float f;
    const size_t i = IntervalOf(keys.times, t, f);
    if (f <= 0 || i + 1 >= keys.values.size()) return keys.values[i];
    return Quaternion::Slerp(keys.values[i], keys.values[i + 1], f);
}

} // namespace

BonePose BonePose::Blend(const BonePose& a, const BonePose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            Vector3::Lerp(a.scale, b.scale, t)};
}

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

void AnimationClip::Sample(float seconds, std::span<BonePose> pose) const {
    for (const BoneTrack& track : tracks) {
        // A track without a bone (-1) or beyond the caller's pose is skipped, so a shorter pose is
        // never written out of range.
        if (track.bone < 0 || size_t(track.bone) >= pose.size()) continue;
        BonePose& p = pose[size_t(track.bone)];
        if (!track.position.Empty()) p.position = SampleVector(track.position, seconds);
        if (!track.rotation.Empty()) p.rotation = SampleRotation(track.rotation, seconds);
        if (!track.scale.Empty()) p.scale = SampleVector(track.scale, seconds);
    }
}

void ComputeModelMatrices(const Skeleton& skeleton, std::span<const BonePose> local,
                          std::span<Matrix4x4> out) {
    const size_t n = std::min({skeleton.bones.size(), local.size(), out.size()});
    for (size_t i = 0; i < n; ++i) {
        const int parent = skeleton.bones[i].parent;
        const Matrix4x4 m = local[i].ToMatrix();
        // The parent's matrix must already be in out, hence the demand that its index be lower
        // than i. A bone with a later parent is placed as if it were a root.
        out[i] = parent >= 0 && size_t(parent) < i ? out[size_t(parent)] * m : m;
    }
}

void BlendPoses(std::span<const BonePose> a, std::span<const BonePose> b, float t, std::span<BonePose> out) {
    const size_t n = std::min({a.size(), b.size(), out.size()});
    for (size_t i = 0; i < n; ++i)
        out[i] = BonePose::Blend(a[i], b[i], t);
}

const AnimationClip* SkinnedModel::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

void SkinnedModel::RestPose(std::vector<BonePose>& out) const {
    out.resize(skeleton.bones.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = skeleton.bones[i].rest;
}

std::shared_ptr<const SkinnedModel> SkinnedModel::Find(std::string_view assetPath) {
    static uint64_t generation = 0;
    // Null entries remember models that are missing or broken, so each is reported once.
    static std::map<std::string, std::shared_ptr<const SkinnedModel>, std::less<>> models;
    // The cache starts at generation 0 and the database at 1, so the first call clears an empty
    // map. Later clears drop only the cache's share; figures still holding a model keep it alive.
    if (generation != AssetDatabase::Generation()) {
        generation = AssetDatabase::Generation();
        models.clear();
    }
    if (auto it = models.find(assetPath); it != models.end()) return it->second;
    std::shared_ptr<const SkinnedModel> model;
    // Checked before FindFile, which would log a refused path a second time.
    if (!AssetDatabase::IsValidPath(assetPath)) {
        Log::Error("model '", assetPath, "' is not an asset path");
    } else if (auto file = AssetDatabase::FindFile(assetPath, AssetKind::Model)) {
        std::string error;
        model = Load(*file, error);
        // The model is const but its mesh pointer leads to a mutable Mesh, so the name can still
        // be set here, before the model is shared.
        if (!model)
            Log::Error("model ", error);
        else
            model->mesh->name = std::string(assetPath);
    } else {
        Log::Error("model '", assetPath, "' not found in ", AssetDatabase::Root().string());
    }
    models.emplace(std::string(assetPath), model);
    return model;
}

} // namespace dv
