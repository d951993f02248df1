// Draws a skinned model (a glTF asset) bent by its skeleton. Each bone of the model is an object
// under this one, found by name (a template may list them, with ragdoll bodies on them) or made
// when missing, so game code can hang things on a hand and physics can move limbs. Every frame an
// animator on this object or above it poses the bones from the clips of its states, blending
// between states as the animator says: of the animators whose default state has a clip in the
// model, the outermost (so a character's own animator drives the figure placed inside it, and a
// camera's animator does not drive the weapon in front of it). With that animator switched off the
// bones keep whatever moves them (a ragdoll). The front end skins the mesh on the GPU from
// ComputeSkinMatrices.
#pragma once

#include "engine/animation/AnimatorSystem.h"
#include "engine/animation/SkinnedModel.h"
#include "engine/assets/AssetRef.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dv {

class Animator;
struct AnimatorState;

class SkinnedMeshRenderer : public ComponentT<SkinnedMeshRenderer, Renderer>, public PosedFigure {
public:
    ModelRef model; ///< data: the model's asset path

    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    /// The model set in code, else the asset `model` names (null, logged once, when missing).
    std::shared_ptr<const SkinnedModel> GetModel() const;
    /// Replaces the model; bones are bound again on next use.
    void SetModel(std::shared_ptr<const SkinnedModel> skinnedModel);
    std::shared_ptr<Mesh> GetMesh() const;

    /// One bone object per skeleton bone (bound on first use; a handle may go empty if the
    /// object was destroyed since).
    const std::vector<Handle<Transform>>& Bones();
    /// Per bone: its pose relative to this object times its inverse bind matrix, which takes a
    /// bind-pose vertex to where the bone has it now (this object's space).
    void ComputeSkinMatrices(std::vector<Matrix4x4>& out);
    /// Writes the animator's current pose into the bones (the AnimatorSystem calls it each frame).
    void ApplyAnimatorPose() override;

    dv::Bounds LocalBounds() const override;

    static void Reflect(TypeBuilder<SkinnedMeshRenderer, Component>& b);
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    Animator* Driver(); ///< the animator that poses the bones, or null
    void SampleState(const AnimatorState& state, float normalizedTime, std::vector<BonePose>& pose);

    std::shared_ptr<const SkinnedModel> set_;
    mutable std::shared_ptr<const SkinnedModel> resolved_;
    mutable std::string resolvedFrom_;
    const SkinnedModel* boundTo_ = nullptr;
    std::vector<Handle<Transform>> bones_;
    float reach_ = 0; ///< how far the mesh reaches out from its bones
    std::vector<BonePose> pose_, previous_;
    std::vector<Matrix4x4> relative_;
    std::set<std::string> missingClips_;
    Handle<Animator> driver_;
    const Transform* driverRoot_ = nullptr;  ///< the root the driver was looked up under
    const void* driverController_ = nullptr; ///< the driver's controller when it was chosen
};

} // namespace dv
