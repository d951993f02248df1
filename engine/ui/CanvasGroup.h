// Group settings for an object and everything under it: alpha multiplies down the tree, and
// interactable / blocksRaycasts switch off selectables and pointer rays below. A group with
// ignoreParentGroups stops the walk: groups above it no longer count.
#pragma once

#include "engine/core/Component.h"

namespace dv {

class GameObject;

template <class T, class Owner> class TypeBuilder;

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    static void Reflect(TypeBuilder<CanvasGroup, Component>& b);

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Product of the alphas of the enabled groups on `object` and above it.
    static float EffectiveAlpha(const GameObject& object);
    /// False when an enabled group on `object` or above it is not interactable.
    static bool IsInteractable(const GameObject& object);
    /// False when an enabled group on `object` or above it does not block rays.
    static bool BlocksRaycasts(const GameObject& object);

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace dv
