// Runs layout over an interface tree: a snapshot of its active rects and their layout
// components, then sizes children first and controllers parents first, widths before heights
// (a text's preferred height depends on the width its group gave it).
#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiCast.h"

#include <vector>

namespace dv {

class RectTransform;

class LayoutRebuilder {
public:
    struct Node {
        RectTransform* rect;
        int parent;    ///< index in Nodes(), -1 for the root
        int firstItem; ///< its enabled components in Items()
        int itemCount;
    };
    struct Item {
        Component* component;
        const UiCast::Roles* roles;
        ILayoutElement* element;       ///< null when it is not one
        ILayoutController* controller; ///< null when it is not one
    };

    /// Snapshot of the active tree under `root`, parents before children in sibling order.
    void Collect(RectTransform& root);
    /// The four layout passes over the snapshot.
    void Run();

    const std::vector<Node>& Nodes() const { return nodes_; }
    const std::vector<Item>& Items() const { return items_; }

    /// Lays out the tree under `root` now (the canvas does this for whole trees on its update).
    static void ForceRebuildLayoutImmediate(RectTransform& root);

private:
    void CollectNode(RectTransform& rect, int parent);

    std::vector<Node> nodes_;
    std::vector<Item> items_;
};

} // namespace dv
