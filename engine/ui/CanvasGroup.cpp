/*
 * Works out what the canvas groups on an object and its ancestors add up to. The three static
 * queries share one upward walk and differ in their callback: alpha multiplies through the whole
 * walk, while either flag ends it at the first group that says no. Enabling or disabling a group
 * marks the layout dirty, so that the group chains cached by the canvas are built again.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"

namespace dv {

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup, Component>& b) {
    b.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {

// Visits the enabled groups from `object` upward until one ignores its parents; stops when f says so.
template <class F> void ForEachGroup(const GameObject& object, F&& f) {
    for (Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->GetGameObject().Components()) {
            auto* g = UiCast::At<CanvasGroup>(c.get(), UiCast::RolesOf(*c).group);
            if (!g || !g->IsActiveAndEnabled()) continue;
            if (!f(*g)) return;
            // Acted on only after the object's remaining components were visited, so a second
            // group on the same object still counts.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](CanvasGroup& g) {
        // Two nested groups of 0.5 give 0.25; with no group at all the result stays 1.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    bool result = true;
    // The assignment is also the callback's answer: a false is kept in result and ends the walk.
    ForEachGroup(object, [&](CanvasGroup& g) { return result = g.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool result = true;
    ForEachGroup(object, [&](CanvasGroup& g) { return result = g.blocksRaycasts; });
    return result;
}

void CanvasGroup::OnEnable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

void CanvasGroup::OnDisable() {
    RectTransform::MarkLayoutDirty(GetGameObject());
}

} // namespace dv
