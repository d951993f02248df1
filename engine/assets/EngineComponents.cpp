// The engine's component classes. A new one is added here, in its folder's group.
#include "engine/assets/ComponentRegistry.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkinnedBlendShapes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifierVolume.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/Terrain.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace dv {

// Makes the engine's classes known to ComponentRegistry with one Register call per type. It has to
// run before anything looks a type up: TypeLabel, for one, asks the registry for the class name to
// put in a message about a reference that does not fit, and falls back to a general phrase when
// the type is not found. Adding a class takes both its include above and a line here, since
// including the header alone registers nothing from this list.
void RegisterEngineComponents() {
    using R = ComponentRegistry;
    // The plain transform, so that data files may name it and saves may store it by name.
    R::Register<Transform>();

    // Classes from engine/animation. The groups follow the folders of the includes above, so a
    // class that is included but not registered is easy to spot by comparing the two lists.
    R::Register<Animator>();
    R::Register<ParticleSystem>();
    R::Register<SkinnedBlendShapes>();

    // Classes from engine/audio.
    R::Register<AudioListener>();
    R::Register<AudioSource>();

    // Classes from engine/navigation.
    R::Register<NavMeshAgent>();
    R::Register<NavMeshSurface>();
    R::Register<NavMeshModifierVolume>();

    // Classes from engine/physics. Each collider shape is a type of its own and needs its own
    // line.
    R::Register<BoxCollider>();
    R::Register<CapsuleCollider>();
    R::Register<CharacterController>();
    R::Register<MeshCollider>();
    R::Register<Ragdoll>();
    R::Register<Rigidbody>();
    R::Register<SphereCollider>();
    R::Register<TerrainCollider>();

    // Classes from engine/render. MeshRenderer and SkinnedMeshRenderer are separate entries, as
    // registering one type does not cover another.
    R::Register<Camera>();
    R::Register<Light>();
    R::Register<MeshFilter>();
    R::Register<MeshRenderer>();
    R::Register<Outline>();
    R::Register<SceneRenderSettings>();
    R::Register<SkinnedMeshRenderer>();
    R::Register<Skybox>();
    R::Register<Terrain>();
    R::Register<TextMesh>();

    // Classes from engine/ui. RectTransform has its own entry here besides the plain Transform
    // registered at the top.
    R::Register<Button>();
    R::Register<Canvas>();
    R::Register<CanvasGroup>();
    R::Register<CanvasScaler>();
    R::Register<ContentSizeFitter>();
    R::Register<GridLayoutGroup>();
    R::Register<HorizontalLayoutGroup>();
    R::Register<Image>();
    R::Register<InputField>();
    R::Register<LayoutElement>();
    R::Register<RectMask2D>();
    R::Register<RectTransform>();
    R::Register<ScrollRect>();
    R::Register<Text>();
    R::Register<Toggle>();
    R::Register<VerticalLayoutGroup>();
}

} // namespace dv
