/*
 * Ties a skinned model to a tree of bone objects, poses those from an animator and turns them into
 * the matrices that bend the mesh. While enabled, the component is registered with the
 * AnimatorSystem; ApplyAnimatorPose samples clips into pose_ and writes them to the bones' local
 * transforms, and ComputeSkinMatrices reads those transforms back. The transforms are the only
 * link between the two, so whatever else moves a bone bends the mesh too. Binding is lazy: Bones()
 * runs Bind when the current model is not the one in boundTo_, while LocalBounds, being const,
 * uses the mesh's own bounds until that has happened.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace dv {

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer, Component>& b) {
    b.Inherit<Renderer>().Field("model", &SkinnedMeshRenderer::model);
}

// Copies the choice of model but no bone handles, driver or caches, so the copy binds to objects
// under its own transform instead of moving the original's bones.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : ComponentT<SkinnedMeshRenderer, Renderer>(other), PosedFigure(), model(other.model), set_(other.set_) {}

std::shared_ptr<const SkinnedModel> SkinnedMeshRenderer::GetModel() const {
    if (set_) return set_;
    if (model.Empty()) return nullptr;
    // The path is remembered even when the lookup yields null, so a missing asset is not searched
    // for again until `model` names another one.
    if (resolvedFrom_ != model.Path()) {
        resolvedFrom_ = model.Path();
        resolved_ = SkinnedModel::Find(model.Path());
    }
    return resolved_;
}

void SkinnedMeshRenderer::SetModel(std::shared_ptr<const SkinnedModel> skinnedModel) {
    set_ = std::move(skinnedModel);
    // Clearing the mark makes Bones() bind again even if a new model happens to sit at the old
    // one's address, which comparing pointers alone would miss.
    boundTo_ = nullptr;
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::GetMesh() const {
    const std::shared_ptr<const SkinnedModel> m = GetModel();
    return m ? m->mesh : nullptr;
}

void SkinnedMeshRenderer::OnEnable() {
    AnimatorSystem::Of(Engine::Current()).Register(*this);
}

void SkinnedMeshRenderer::OnDisable() {
    AnimatorSystem::Of(Engine::Current()).Unregister(*this);
}

namespace {
// Depth first: a child's whole subtree is searched before its next sibling, and the root itself is
// not tested.
Transform* FindInTree(Transform& root, const std::string& name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Transform* deeper = FindInTree(*child, name)) return deeper;
    }
    return nullptr;
}
} // namespace

void SkinnedMeshRenderer::Bind() {
    const std::shared_ptr<const SkinnedModel> m = GetModel();
    // Recorded even when null, so losing the model clears the bones once and not on every call of
    // Bones().
    boundTo_ = m.get();
    bones_.clear();
    reach_ = 0;
    if (!m) return;
    const Skeleton& skeleton = m->skeleton;
    bones_.resize(skeleton.bones.size());
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        const SkeletonBone& bone = skeleton.bones[i];
        // Relies on parents being listed before their children: a parent not bound yet has an
        // empty handle, and the bone would then be sought and made directly under this object.
        Transform* parent = bone.parent >= 0 ? bones_[size_t(bone.parent)].Get() : nullptr;
        if (!parent) parent = &GetTransform();
        Transform* found = nullptr;
        // A direct child of the parent bone is preferred over a namesake elsewhere; the whole tree
        // is searched only when there is none.
        for (Transform* child : parent->Children())
            if (child->GetGameObject().Name() == bone.name) found = child;
        if (!found) found = FindInTree(GetTransform(), bone.name);
        if (!found) {
            GameObject* made = GetGameObject().GetScene().CreateGameObject(bone.name, parent);
            found = &made->GetTransform();
            // Only bones made here are put in the rest pose; those found keep the transform they
            // already have.
            found->SetLocalPosition(bone.rest.position);
            found->SetLocalRotation(bone.rest.rotation);
            found->SetLocalScale(bone.rest.scale);
        }
        bones_[i] = Handle<Transform>(found);
    }
    // How far a vertex lies from the bone that carries it most, for bounds that follow the bones.
    std::vector<Matrix4x4> bind(skeleton.bones.size());
    std::vector<BonePose> rest;
    m->RestPose(rest);
    ComputeModelMatrices(skeleton, rest, bind);
    const Mesh& mesh = *m->mesh;
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        // An unskinned mesh is measured from bone 0, and an index beyond the skeleton from the
        // model's origin, so neither reads outside `bind`.
        const size_t b = mesh.IsSkinned() ? mesh.boneIndices[v][0] : 0;
        const Vector3 origin = b < bind.size() ? bind[b].MultiplyPoint3x4(Vector3::zero()) : Vector3::zero();
        // A vertex at (0, 1.5, 0) whose bone rests at (0, 1, 0) gives 0.5; the largest such
        // distance stays.
        reach_ = std::max(reach_, (mesh.vertices[v] - origin).Magnitude());
    }
}

const std::vector<Handle<Transform>>& SkinnedMeshRenderer::Bones() {
    if (boundTo_ != GetModel().get()) Bind();
    return bones_;
}

void SkinnedMeshRenderer::SampleState(const AnimatorState& state, float normalizedTime,
                                      std::vector<BonePose>& pose) {
    const std::shared_ptr<const SkinnedModel> m = GetModel();
    // The rest pose goes in first, so that a state with a missing clip shows the figure at rest
    // and not in whatever the buffer held before.
    m->RestPose(pose);
    const AnimationClip* clip = m->FindClip(state.clip);
    if (!clip) {
        // insert tells whether the name is new, which limits the warning to one per clip name
        // instead of one per frame.
        if (missingClips_.insert(state.clip).second)
            Log::Warning("'", GetGameObject().Name(), "': the model '", model.Path(), "' has no clip '",
                         state.clip, "' for the state '", state.name, "'");
        return;
    }
    // Non-finite time becomes 0, since NaN would pass through floor and clamp. A looping state
    // then keeps the fraction, 2.25 giving 0.25 and -0.25 giving 0.75, while any other state holds
    // its end: 2.25 gives 1.
    float t = std::isfinite(normalizedTime) ? normalizedTime : 0;
    t = state.loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    clip->Sample(t * clip->length, pose);
}

void SkinnedMeshRenderer::ApplyAnimatorPose() {
    const std::vector<Handle<Transform>>& bones = Bones();
    if (bones.empty()) return;
    Animator* animator = Driver();
    if (!animator || !animator->IsActiveAndEnabled()) return; // the bones are someone else's now
    const AnimatorBlendInfo info = animator->GetBlendInfo(0);
    if (!info.state) return;
    SampleState(*info.state, info.normalizedTime, pose_);
    // The state being left is sampled into its own buffer; pose_ is both an input of the blend and
    // its result.
    if (info.previous) {
        SampleState(*info.previous, info.previousNormalizedTime, previous_);
        BlendPoses(previous_, pose_, info.weight, pose_);
    }
    for (size_t i = 0; i < bones.size() && i < pose_.size(); ++i) {
        Transform* t = bones[i].Get();
        if (!t) continue;
        t->SetLocalPosition(pose_[i].position);
        t->SetLocalRotation(pose_[i].rotation);
        if (t->LocalScale() != pose_[i].scale) t->SetLocalScale(pose_[i].scale);
    }
}

Animator* SkinnedMeshRenderer::Driver() {
    Transform& root = GetTransform().Root();
    Animator* current = driver_.Get();
    // The cached choice stands while the root and the animator's controller stay the same and the
    // handle still resolves. Finding nothing is not cached, so the search then runs again on each
    // call.
    if (driverRoot_ == &root && current && current->Controller().get() == driverController_) return current;
    driverRoot_ = &root;
    driver_ = nullptr;
    driverController_ = nullptr;
    const std::shared_ptr<const SkinnedModel> m = GetModel();
    if (!m) return nullptr;
    for (Transform* t = &GetTransform(); t; t = t->Parent()) {
        Animator* a = t->GetGameObject().GetComponent<Animator>();
        const AnimatorController* c = a ? a->Controller().get() : nullptr;
        if (!c || c->Layers().empty()) continue;
        const AnimatorLayer& base = c->Layers()[0];
        if (!m->FindClip(base.states[size_t(base.defaultState)].clip)) continue;
        driver_ = Handle<Animator>(a);
        // There is no break here: a match further up overwrites this one, which is how the
        // outermost animator wins.
        driverController_ = c;
    }
    return driver_.Get();
}

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<Matrix4x4>& out) {
    const std::vector<Handle<Transform>>& bones = Bones();
    const std::shared_ptr<const SkinnedModel> m = GetModel();
    // Sized after Bones(), which may have just bound a model with another number of bones.
    out.assign(bones.size(), Matrix4x4::identity());
    if (!m) return;
    relative_.assign(bones.size(), Matrix4x4::identity());
    const Matrix4x4 toLocal = GetTransform().WorldToLocalMatrix();
    Transform& self = GetTransform();
    for (size_t i = 0; i < bones.size(); ++i) {
        Transform* t = bones[i].Get();
        if (!t) {
            // A destroyed bone leaves the vertices it carries at their bind position.
            out[i] = Matrix4x4::identity();
            continue;
        }
        // Walk down from the parent bone where the objects follow the skeleton; ask the transform
        // chain only where they do not (a bone moved elsewhere).
        const int parent = m->skeleton.bones[i].parent;
        const Matrix4x4 local = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
        // The parent's entry is ready because parents come first. A parent at (0, 1, 0) and a
        // child at local (0, 0.5, 0), both unrotated and unscaled, put the child at (0, 1.5, 0).
        if (parent >= 0 && bones[size_t(parent)].Get() == t->Parent())
            relative_[i] = relative_[size_t(parent)] * local;
        else if (t->Parent() == &self)
            relative_[i] = local;
        else
            relative_[i] = toLocal * t->LocalToWorldMatrix();
        // The inverse bind matrix takes a vertex into the bone's space and relative_ takes it out
        // again; for a bone in its bind pose the two cancel.
        out[i] = relative_[i] * m->skeleton.bones[i].inverseBind;
    }
}

dv::Bounds SkinnedMeshRenderer::LocalBounds() const {
    const std::shared_ptr<const SkinnedModel> m = GetModel();
    if (!m) return dv::Bounds();
    if (bones_.empty() || boundTo_ != m.get()) return m->mesh->LocalBounds();
    // Around the bones wherever they are now (lying down, thrown about by a ragdoll).
    Vector3 lo, hi;
    bool any = false;
    for (const Handle<Transform>& h : bones_) {
        const Transform* t = h.Get();
        if (!t) continue;
        const Vector3 p = GetTransform().InverseTransformPoint(t->Position());
        // The first live bone seeds both corners, so the box is not stretched to some fixed
        // starting point.
        lo = any ? Vector3::Min(lo, p) : p;
        hi = any ? Vector3::Max(hi, p) : p;
        any = true;
    }
    if (!any) return m->mesh->LocalBounds();
    // Bones from y = 0 to 1.8 with a reach_ of 0.3 give a box from -0.3 to 2.1.
    const Vector3 pad(reach_, reach_, reach_);
    return dv::Bounds::FromMinMax(lo - pad, hi + pad);
}

} // namespace dv
