/*
 * Flattens an active rect tree into two arrays and runs layout over them with plain loops. Collect
 * fills nodes_ in pre-order and items_ with the components of each node; Run then walks the nodes
 * backwards to gather sizes and forwards to apply them, once per axis. The arrays hold raw
 * pointers, so the tree must keep its objects and components between Collect and Run.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void LayoutRebuilder::Collect(RectTransform& root) {
    nodes_.clear();
    items_.clear();
    CollectNode(root, -1);
}

// A root with children A (which holds A1) and B is stored as root, A, A1, B with parents -1, 0, 1,
// 0.
void LayoutRebuilder::CollectNode(RectTransform& rect, int parent) {
    GameObject& go = rect.GetGameObject();
    const int index = int(nodes_.size());
    nodes_.push_back(Node{&rect, parent, int(items_.size()), 0});
    int count = 0;
    for (const auto& c : go.Components()) {
        Component* comp = c.get();
        if (comp == &rect || !comp->IsActiveAndEnabled()) continue;
        const UiCast::Roles& roles = UiCast::RolesOf(*comp);
        items_.push_back(Item{comp, &roles, UiCast::At<ILayoutElement>(comp, roles.element),
                              UiCast::At<ILayoutController>(comp, roles.controller)});
        ++count;
    }
    nodes_[size_t(index)].itemCount = count;
    // Children are visited after the component loop, so this object's items stay contiguous from
    // firstItem.
    for (Transform* child : rect.Children()) {
        if (!child->GetGameObject().ActiveInHierarchy()) continue;
        // Plain transforms under an interface tree take no part in it.
        if (RectTransform* r = RectTransform::Of(*child)) CollectNode(*r, index);
    }
}

void LayoutRebuilder::Run() {
    const int n = int(nodes_.size());
    auto calculate = [&](bool horizontal) {
        // Reverse pre-order visits every child before its parent.
        for (int i = n - 1; i >= 0; --i) {
            const Node& node = nodes_[size_t(i)];
            for (int k = node.firstItem; k < node.firstItem + node.itemCount; ++k)
                if (ILayoutElement* e = items_[size_t(k)].element) {
                    if (horizontal)
                        e->CalculateLayoutInputHorizontal();
                    else
                        e->CalculateLayoutInputVertical();
                }
        }
    };
    auto control = [&](bool horizontal) {
        for (int i = 0; i < n; ++i) {
            const Node& node = nodes_[size_t(i)];
            for (int pass = 0; pass < 2; ++pass) // an object sizes itself before it places its children
                for (int k = node.firstItem; k < node.firstItem + node.itemCount; ++k) {
                    const Item& item = items_[size_t(k)];
                    // Pass 0 takes only self controllers and pass 1 only the others, so each
                    // controller runs once per axis.
                    if (!item.controller || item.roles->selfController != (pass == 0)) continue;
                    if (horizontal)
                        item.controller->SetLayoutHorizontal();
                    else
                        item.controller->SetLayoutVertical();
                }
        }
    };
    // The sizes of an axis must be calculated before its controllers run, and heights wait until
    // the widths have been set.
    calculate(true);
    control(true);
    calculate(false);
    control(false);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    LayoutRebuilder rebuilder;
    rebuilder.Collect(root);
    rebuilder.Run();
}

} // namespace dv
