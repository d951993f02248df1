/*
 * Lays out the interface tree under each root canvas and flattens it into caches for drawing and
 * pointer hits. ForceUpdateCanvases looks for root canvases whose inputs changed; Rebuild then
 * fits the root rect to the screen, runs the layout pass and refills the caches. drawItems_ and
 * hitBounds_ are parallel lists in draw order, and the hit grid stores indices into them, so they
 * must be filled together. Raycasts use the geometry of the last rebuild but read graphic and
 * group settings live.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dv {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases; // enabled canvases, in the order they were enabled
    return canvases;
}

// Rects that do not overlap give a size of zero, not a negative one: 0..10 and 20..30 give x0 = 20
// and x1 = 10, and the maximum pulls x1 back up to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The axis-aligned box around the four transformed corners. For a rotated rect it is larger than
// the shape, so hits need the exact test in TestItem as well.
Rect ScreenBounds(const Matrix4x4& m, const Rect& r) {
    const Vector3 c[4] = {
        m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
        m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

} // namespace

void Canvas::Reflect(TypeBuilder<Canvas, Component>& b) {
    b.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

// Copies the settings only. The caches describe the source's own tree, so the clone fills its own
// when it is rebuilt.
Canvas::Canvas(const Canvas& other)
    : ComponentT<Canvas>(other), renderMode(other.renderMode), sortingOrder(other.sortingOrder),
      scaleFactor(other.scaleFactor) {}

RectTransform* Canvas::GetRectTransform() const {
    return RectTransform::Of(GetGameObject());
}

// A disabled canvas further up does not count, so switching off an outer canvas can turn the inner
// one into a root.
bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (auto* canvas = UiCast::At<Canvas>(c.get(), UiCast::RolesOf(*c).canvas);
                canvas && canvas->IsActiveAndEnabled())
                return false;
    return true;
}

float Canvas::EffectiveScaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        return scaler->ComputeScaleFactor(Vector2(float(Screen::Width()), float(Screen::Height())),
                                          Screen::Dpi());
    // DriveRootRect divides by this value, so zero, tiny, negative and non-finite factors fall
    // back to 1. NaN fails the first comparison.
    return scaleFactor > 1e-4f && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
}

Rect Canvas::PixelRect() const {
    return Rect(0, 0, float(Screen::Width()), float(Screen::Height()));
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    // The tree may have changed while the canvas was off, so the next update has to rebuild it.
    built_ = false;
    // A screen needs its layout pass and its pointer events: both come with the first canvas.
    if (Engine::HasCurrent()) {
        CanvasUpdateSystem::Of(Engine::Current());
        EventSystem::Of(Engine::Current());
    }
    // Cover the screen at once, so rects measured before the first update are already in place.
    if (RectTransform* rt = GetRectTransform(); rt && IsRootCanvas())
        DriveRootRect(*rt, EffectiveScaleFactor());
}

// With cellStart_ empty, Raycast skips the grid and walks drawItems_, which is empty too, so a
// disabled canvas gives no hits.
void Canvas::OnDisable() {
    std::erase(Registry(), this);
    drawItems_.clear();
    hitBounds_.clear();
    cellStart_.clear();
    cellItems_.clear();
    groupLinks_.clear();
    inputs_.clear();
    built_ = false;
}

// ---- update -------------------------------------------------------------------------------

void Canvas::ForceUpdateCanvases() {
    const auto canvases = Registry(); // a layout callback may enable or disable canvases
    for (Canvas* c : canvases) {
        // An earlier rebuild may have disabled or destroyed this canvas. Only the pointer value is
        // compared here, before anything is read through it. Canvases enabled during the loop wait
        // for the next call.
        if (std::find(Registry().begin(), Registry().end(), c) == Registry().end()) continue;
        if (!c->IsRootCanvas()) continue;
        const float scale = c->EffectiveScaleFactor();
        if (c->NeedsUpdate(scale)) c->Rebuild(scale);
    }
}

// Compares the present state with what Rebuild stored. The layout inputs are polled last, because
// that walks the whole list.
bool Canvas::NeedsUpdate(float scale) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return false;
    if (!built_ || rt->TopMostRect().layoutDirty_ || scale != lastScale_ ||
        Screen::Version() != lastScreen_ || RectTransform::StructureVersion() != lastStructure_)
        return true;
    // The owner handle is tested first, so the raw input pointer of a destroyed component is not
    // used.
    for (auto& in : inputs_)
        if (in.owner && in.input->LayoutInputChanged()) return true;
    return false;
}

void Canvas::DriveRootRect(RectTransform& rt, float scale) {
    // An overlay canvas covers the screen: world units are screen pixels, y up from the bottom.
    // Setters run only on a change, since each one re-derives the whole tree below.
    const float w = float(Screen::Width()), h = float(Screen::Height());
    // With both anchors on the same point the size delta is the size itself, whatever the parent
    // measures.
    if (rt.AnchorMin() != Vector2::zero() || rt.AnchorMax() != Vector2::zero())
        rt.SetAnchors(Vector2::zero(), Vector2::zero());
    if (rt.Pivot() != Vector2(0.5f, 0.5f)) rt.SetPivot({0.5f, 0.5f});
    // On a 1920x1080 screen at scale 1.5 the rect is 1280x720 units; the local scale of 1.5
    // stretches it back to the full screen, centred at (960, 540).
    const Vector2 size(w / scale, h / scale);
    if (rt.SizeDelta() != size) rt.SetSizeDelta(size);
    const Vector3 s(scale, scale, scale);
    if (rt.LocalScale() != s) rt.SetLocalScale(s);
    if (rt.Rotation() != Quaternion::identity()) rt.SetRotation(Quaternion::identity());
    const Vector3 centre(w * 0.5f, h * 0.5f, 0.0f);
    if (rt.Position() != centre) rt.SetPosition(centre);
}

void Canvas::Rebuild(float scale) {
    RectTransform* rt = GetRectTransform();
    if (!rt) {
        Log::Warning("canvas '", Name(), "' has no rect transform; it is not laid out");
        return;
    }
    // The pass's own changes do not make the tree dirty again.
    RectTransform::SuppressDirty(true);
    DriveRootRect(*rt, scale);
    // The order matters: Collect lists the nodes, Run settles their rects, and BuildCaches then
    // stores matrices and bounds computed from the final rects.
    rebuilder_.Collect(*rt);
    rebuilder_.Run();
    BuildCaches();
    RectTransform::SuppressDirty(false);
    // Left set, this flag would make NeedsUpdate ask for a rebuild on each update.
    rt->TopMostRect().layoutDirty_ = false;
    for (auto& in : inputs_)
        in.input->LayoutInputChanged(); // the pass just consumed these values
    built_ = true;
    // The values NeedsUpdate compares against. The versions are read after the pass, so changes it
    // made itself do not count as new.
    lastScale_ = scale;
    lastScreen_ = Screen::Version();
    lastStructure_ = RectTransform::StructureVersion();
    ++updateCount_;
}

// Walks the nodes once, each starting from its parent's matrix, clip and group chain. This relies
// on parents coming before their children in the node list.
void Canvas::BuildCaches() {
    drawItems_.clear();
    hitBounds_.clear();
    groupLinks_.clear();
    inputs_.clear();
    const auto& nodes = rebuilder_.Nodes();
    const auto& items = rebuilder_.Items();
    struct NodeState {
        Matrix4x4 toScreen;
        Rect clip;
        bool clipped;
        int chain;
    };
    std::vector<NodeState> state(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        RectTransform& rt = *node.rect;
        NodeState& s = state[i];
        if (node.parent < 0) {
            // World units are screen pixels for a root canvas, so its world matrix already maps to
            // the screen. Nodes below multiply their local transform onto the parent's result.
            s.toScreen = rt.LocalToWorldMatrix();
            s.clipped = false;
            s.chain = -1;
        } else {
            const NodeState& p = state[size_t(node.parent)];
            s.toScreen = p.toScreen * Matrix4x4::TRS(rt.LocalPosition(), rt.LocalRotation(), rt.LocalScale());
            s.clip = p.clip;
            s.clipped = p.clipped;
            s.chain = p.chain;
        }
        const Rect local = rt.GetRect();
        // Groups and masks are settled before the second loop makes draw items, so they apply to
        // graphics on the same object whatever the order of its components.
        for (int k = node.firstItem; k < node.firstItem + node.itemCount; ++k) {
            Component* c = items[size_t(k)].component;
            const UiCast::Roles& roles = *items[size_t(k)].roles;
            if (auto* group = UiCast::At<CanvasGroup>(c, roles.group)) {
                // Chains are linked lists by index, from the inner group outwards, with -1 as the
                // end. For group B inside group A, A is link 0 with next -1 and B is link 1 with
                // next 0; a graphic under B stores 1.
                groupLinks_.push_back({Handle<CanvasGroup>(group), s.chain});
                s.chain = int(groupLinks_.size()) - 1;
            } else if (roles.mask != UiCast::kNone) {
                const Rect bounds = ScreenBounds(s.toScreen, local);
                // A nested mask can only narrow the clip it inherits. The clip rect has meaning
                // only while clipped is true.
                s.clip = s.clipped ? Intersect(s.clip, bounds) : bounds;
                s.clipped = true;
            }
            if (auto* input = UiCast::At<ILayoutInput>(c, roles.input))
                inputs_.push_back({Handle<Component>(c), input});
        }
        for (int k = node.firstItem; k < node.firstItem + node.itemCount; ++k) {
            auto* g = UiCast::At<Graphic>(items[size_t(k)].component, items[size_t(k)].roles->graphic);
            if (!g) continue;
            CanvasDrawItem item;
            item.graphic = Handle<Graphic>(g);
            item.localToScreen = s.toScreen;
            item.rect = local;
            item.clip = s.clip;
            item.clipped = s.clipped;
            item.groupChain = s.chain;
            const Matrix4x4& m = s.toScreen;
            // Only the x and y part is inverted, since the rects lie at local z = 0. Slots 2 and 5
            // keep the plain translation, which TestItem subtracts first. With scale 2 and offset
            // (100, 50), det is 4 and the diagonal 0.5, so screen point (110, 60) maps to local
            // (5, 5).
            const float a = m(0, 0), b = m(0, 1), c = m(1, 0), d = m(1, 1);
            const float det = a * d - b * c;
            Rect bounds;
            // A scale of zero on x or y leaves nothing to invert. The item is still added below,
            // so both lists keep the same indices.
            if (std::fabs(det) > 1e-12f) {
                item.hittable = true;
                item.inverse[0] = d / det, item.inverse[1] = -b / det, item.inverse[2] = m(0, 3);
                item.inverse[3] = -c / det, item.inverse[4] = a / det, item.inverse[5] = m(1, 3);
                bounds = ScreenBounds(m, local);
                if (s.clipped) bounds = Intersect(bounds, s.clip);
            }
            drawItems_.push_back(item);
            hitBounds_.push_back(bounds);
        }
    }
    BuildHitGrid();
}

// ---- rays ---------------------------------------------------------------------------------

bool Canvas::ChainBlocksRaycasts(int chain) const {
    // Walks from the innermost group outwards. One enabled group that does not block raycasts lets
    // the pointer through, unless a group nearer the graphic cuts the walk off with
    // ignoreParentGroups.
    for (int i = chain; i >= 0; i = groupLinks_[size_t(i)].next) {
        CanvasGroup* g = groupLinks_[size_t(i)].group.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

float Canvas::ChainAlpha(int chain) const {
    float alpha = 1.0f;
    for (int i = chain; i >= 0; i = groupLinks_[size_t(i)].next) {
        CanvasGroup* g = groupLinks_[size_t(i)].group.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        // Multiplied before the break, so a group that ignores its parents still applies its own
        // alpha. An alpha of 0.5 inside 0.8 gives 0.4, or 0.5 when the inner group ignores its
        // parents.
        alpha *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return alpha;
}

Color Canvas::ItemColor(const CanvasDrawItem& item) const {
    Graphic* g = item.graphic.Get();
    if (!g) return Color::clear();
    Color c = g->color * g->TintColor();
    c.a *= ChainAlpha(item.groupChain);
    return c;
}

// Sorts item indices into screen cells so that a raycast tests only the items near the point. The
// items of a cell lie in cellItems_ from cellStart_[cell] up to, but not including,
// cellStart_[cell + 1].
void Canvas::BuildHitGrid() {
    gridColumns_ = std::max(1, int(std::ceil(float(Screen::Width()) / kHitCell)));
    gridRows_ = std::max(1, int(std::ceil(float(Screen::Height()) / kHitCell)));
    const size_t cells = size_t(gridColumns_) * size_t(gridRows_);
    cellStart_.assign(cells + 1, 0);
    // Gives the range of cells a box touches, clamped to the grid. False for an empty box or one
    // wholly off the screen, which then enters no cell.
    auto span = [&](const Rect& b, int& c0, int& c1, int& r0, int& r1) {
        if (b.width <= 0 || b.height <= 0) return false;
        c0 = std::max(0, int(std::floor(b.xMin() / kHitCell)));
        r0 = std::max(0, int(std::floor(b.yMin() / kHitCell)));
        c1 = std::min(gridColumns_ - 1, int(std::floor(b.xMax() / kHitCell)));
        r1 = std::min(gridRows_ - 1, int(std::floor(b.yMax() / kHitCell)));
        return c0 <= c1 && r0 <= r1;
    };
    // Two passes: count per cell, then fill, keeping draw order inside each cell.
    int c0, c1, r0, r1;
    for (const Rect& b : hitBounds_)
        if (span(b, c0, c1, r0, r1))
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    ++cellStart_[size_t(r * gridColumns_ + c) + 1];
    // Counts were stored one slot to the right, so the running sum turns them into start offsets:
    // counts 2, 0, 3 become 0, 2, 2, 5.
    for (size_t i = 1; i <= cells; ++i)
        cellStart_[i] += cellStart_[i - 1];
    cellItems_.assign(size_t(cellStart_[cells]), 0);
    // A separate copy of the starts moves forward as cells fill up, leaving cellStart_ intact for
    // Raycast.
    std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (int i = 0; i < int(hitBounds_.size()); ++i)
        if (span(hitBounds_[size_t(i)], c0, c1, r0, r1))
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    cellItems_[size_t(fill[size_t(r * gridColumns_ + c)]++)] = i;
}

// Runs the cheap box and clip tests before the exact one in local space, and asks the graphic
// itself last.
bool Canvas::TestItem(int i, const Vector2& p, std::vector<RaycastResult>& out) const {
    const Rect& box = hitBounds_[size_t(i)];
    if (p.x < box.x || p.y < box.y || p.x > box.x + box.width || p.y > box.y + box.height) return false;
    const CanvasDrawItem& item = drawItems_[size_t(i)];
    if (!item.hittable) return false;
    if (item.clipped && !item.clip.Contains(p)) return false;
    const float dx = p.x - item.inverse[2], dy = p.y - item.inverse[5];
    const Vector2 local(item.inverse[0] * dx + item.inverse[1] * dy,
                        item.inverse[3] * dx + item.inverse[4] * dy);
    if (!item.rect.Contains(local)) return false;
    Graphic* g = item.graphic.Get();
    // Read from the live graphic, so switching off raycastTarget takes effect without a rebuild.
    if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) return false;
    if (!g->IsRaycastLocationValid(local) || !ChainBlocksRaycasts(item.groupChain)) return false;
    RaycastResult r;
    r.gameObject = Handle<GameObject>(&g->GetGameObject());
    r.graphic = item.graphic;
    r.canvas = Handle<Canvas>(const_cast<Canvas*>(this));
    r.screenPosition = p;
    r.sortingOrder = sortingOrder;
    // The index in draw order, so within one canvas a higher depth lies further in front.
    r.depth = i;
    out.push_back(r);
    return true;
}

void Canvas::Raycast(const Vector2& p, std::vector<RaycastResult>& out) const {
    // floor, not a plain cast: -0.5 must land in cell -1 and count as off the screen, where
    // truncation would give cell 0.
    const int c = int(std::floor(p.x / kHitCell)), r = int(std::floor(p.y / kHitCell));
    if (c >= 0 && r >= 0 && c < gridColumns_ && r < gridRows_ && !cellStart_.empty()) {
        const size_t cell = size_t(r * gridColumns_ + c);
        // Backwards through the cell, so the item drawn last, which lies on top, is reported
        // first.
        for (int k = cellStart_[cell + 1] - 1; k >= cellStart_[cell]; --k)
            TestItem(cellItems_[size_t(k)], p, out);
        return;
    }
    // Off the screen (a finger at the very edge of a resized window): every item.
    for (int i = int(drawItems_.size()) - 1; i >= 0; --i)
        TestItem(i, p, out);
}

std::vector<Canvas*> Canvas::RootCanvasesFrontToBack() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->IsRootCanvas()) roots.push_back(c);
    auto rootIndex = [](Canvas* c) { return c->GetTransform().Root().GetSiblingIndex(); };
    std::stable_sort(roots.begin(), roots.end(), [&](Canvas* a, Canvas* b) {
        // Higher sorting order comes first; on a tie, the canvas whose root object is the later
        // sibling. Canvases equal in both keep the order in which they were enabled.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return rootIndex(a) > rootIndex(b);
    });
    return roots;
}

// Collects the hits of each root canvas, not just the nearest one. Canvases are visited front to
// back, so the first result is the topmost.
void Canvas::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    for (Canvas* c : RootCanvasesFrontToBack())
        c->Raycast(screenPoint, out);
}

} // namespace dv
