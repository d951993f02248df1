/*
 * Keeps two descriptions of a rect in step: the anchor fields and the local position held by
 * Transform. Setters that affect the size go through RectChanged, which re-derives the local
 * positions of this rect and the rects below it; moves made through Transform arrive in
 * OnTransformChanged, which works the anchored position out backwards. GetRect computes sizes on
 * demand and caches them against a shared epoch, so code that changes a size, anchor or pivot must
 * bump that epoch before a rect is read.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiCast.h"

namespace dv {

namespace {

// Starts at 1 while cachedEpoch_ starts at 0, so a new rect computes its first GetRect. One bump
// outdates every cached rect.
uint64_t g_rectEpoch = 1; // any rect size, anchor or pivot change anywhere
uint64_t g_structureVersion = 1;
// A depth count, so suppressions can nest; each SuppressDirty(true) needs a matching false.
int g_suppressDirty = 0;

uint64_t KeyOf(Transform* t) {
    return t ? Handle<Transform>(t).Key() : 0;
}

} // namespace

void RectTransform::Reflect(TypeBuilder<RectTransform, Component>& b) {
    b.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

// kUnknownParent differs from 0, the key of having no parent, so even a copy left without a parent
// goes through SyncWithParent once.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other), anchorMin_(other.anchorMin_), anchorMax_(other.anchorMax_), pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_), sizeDelta_(other.sizeDelta_),
      // A copy keeps its anchored position wherever it is parented first.
      lastParentKey_(kUnknownParent), lastLocal_(other.LocalPosition()) {}

RectTransform* RectTransform::Of(Transform& transform) {
    return UiCast::At<RectTransform>(&transform, UiCast::RolesOf(transform).rect);
}
RectTransform* RectTransform::Of(const GameObject& object) {
    return Of(object.GetTransform());
}

uint64_t RectTransform::StructureVersion() {
    return g_structureVersion;
}

void RectTransform::SuppressDirty(bool suppress) {
    g_suppressDirty += suppress ? 1 : -1;
}

RectTransform& RectTransform::TopMostRect() {
    RectTransform* top = this;
    for (Transform* t = Parent(); t; t = t->Parent()) {
        RectTransform* r = Of(*t);
        // A plain transform ends the tree: rects above it are not reached.
        if (!r) break;
        top = r;
    }
    return *top;
}

void RectTransform::MarkLayoutDirty(const GameObject& object) {
    if (RectTransform* r = Of(object)) r->MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
    // Suppressed changes are dropped, not remembered for later.
    if (g_suppressDirty > 0) return;
    TopMostRect().layoutDirty_ = true;
}

// ---- geometry ----------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    Transform* p = Parent();
    RectTransform* pr = p ? Of(*p) : nullptr;
    return pr ? pr->GetRect() : Rect();
}

Rect RectTransform::GetRect() const {
    if (cachedEpoch_ == g_rectEpoch) return cachedRect_;
    const Rect parent = ParentRect();
    const Vector2 size = Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    cachedRect_ = Rect(-Vector2::Scale(pivot_, size), size);
    cachedEpoch_ = g_rectEpoch;
    return cachedRect_;
}

// The pivot picks the point between the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4,
// which in a parent spanning -400 to 400 is -80.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parentRect.min() + Vector2::Scale(parentRect.size(), anchor);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

// Syncing writes to the rects, hence the const_cast in a const query.
std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Rects made under sleeping parents catch up with their anchors before anyone measures them.
    for (Transform* t = const_cast<RectTransform*>(this); t; t = t->Parent())
        if (RectTransform* r = Of(*t)) r->EnsureSynced();
    auto corners = GetLocalCorners();
    const Matrix4x4 m = LocalToWorldMatrix();
    for (auto& c : corners)
        c = m.MultiplyPoint3x4(c);
    return corners;
}

// Rotation or a negative scale can put any corner at an extreme, so all four are compared.
Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// ---- keeping the local position in step ---------------------------------------------------

void RectTransform::ApplyAnchoredPosition() {
    // A reference x of -80 and an anchored x of 10 give a local x of -70; z is left as it is.
    const Vector2 ref = AnchorReference(ParentRect());
    const Vector3 lp = LocalPosition();
    const Vector3 want(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z);
    if (want.x != lp.x || want.y != lp.y) {
        // Tells OnTransformChanged that this move came from the anchors, so it does not compute
        // them back from it.
        syncing_ = true;
        SetLocalPosition(want);
        syncing_ = false;
    }
    lastLocal_ = LocalPosition();
    lastParentKey_ = KeyOf(Parent());
}

// The inverse of ApplyAnchoredPosition: the local position stays and the anchored position becomes
// its distance from the reference point.
void RectTransform::BackComputeAnchoredPosition() {
    const Vector2 ref = AnchorReference(ParentRect());
    const Vector3 lp = LocalPosition();
    anchoredPosition_ = Vector2(lp.x - ref.x, lp.y - ref.y);
    lastLocal_ = lp;
    lastParentKey_ = KeyOf(Parent());
}

void RectTransform::RefreshChildren() {
    for (Transform* child : Children())
        if (RectTransform* r = Of(*child)) r->Refresh();
}

// Children's reference points depend on this rect, so the update runs down through all rects
// below; a plain transform ends its branch.
void RectTransform::Refresh() {
    ApplyAnchoredPosition();
    RefreshChildren();
}

void RectTransform::SyncWithParent() {
    // The new parent may have another size, so cached rects are outdated before ParentRect is read
    // below.
    ++g_rectEpoch;
    ++g_structureVersion;
    // An unchanged local position means the move kept local values (SetParent(p, false), a fresh
    // object, a copy): keep the anchored position. A changed one kept the world pose: follow it.
    const Vector3 lp = LocalPosition();
    if (lp.x == lastLocal_.x && lp.y == lastLocal_.y)
        ApplyAnchoredPosition();
    else
        BackComputeAnchoredPosition();
    RefreshChildren();
}

void RectTransform::EnsureSynced() {
    if (KeyOf(Parent()) != lastParentKey_) SyncWithParent();
}

void RectTransform::OnTransformChanged() {
    if (!syncing_) {
        if (KeyOf(Parent()) != lastParentKey_) {
            SyncWithParent();
        } else {
            const Vector3 lp = LocalPosition();
            // A change of z alone leaves the anchored position untouched.
            if (lp.x != lastLocal_.x || lp.y != lastLocal_.y) BackComputeAnchoredPosition();
            lastLocal_ = lp;
        }
    }
    MarkLayoutDirty();
}

void RectTransform::RectChanged() {
    // The bump comes first, or the steps below would place this rect and its children from
    // outdated sizes.
    ++g_rectEpoch;
    EnsureSynced();
    Refresh();
    MarkLayoutDirty();
}

void RectTransform::Awake() {
    // Fields read from data were written as they are: derive the pose from them now.
    ++g_rectEpoch;
    // Recording the parent and refreshing, rather than calling SyncWithParent, keeps the loaded
    // anchored position from being recomputed out of the local position.
    lastParentKey_ = KeyOf(Parent());
    Refresh();
}

void RectTransform::OnEnable() {
    EnsureSynced();
    MarkLayoutDirty();
}

void RectTransform::OnDisable() {
    // Signals that this rect may be leaving its tree, even though its parent key has not changed.
    ++g_structureVersion;
    MarkLayoutDirty();
}

void RectTransform::ForceUpdateRectTransforms() {
    // Outdates all cached rects, so sizes are recomputed even if nothing is known to have changed.
    ++g_rectEpoch;
    EnsureSynced();
    Refresh();
}

// ---- setters ------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    if (anchor == anchorMin_) return;
    anchorMin_ = anchor;
    RectChanged();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    if (anchor == anchorMax_) return;
    anchorMax_ = anchor;
    RectChanged();
}

void RectTransform::SetAnchors(const Vector2& anchorMin, const Vector2& anchorMax) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_) return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    RectChanged();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    if (pivot == pivot_) return;
    pivot_ = pivot;
    RectChanged();
}

// Position does not enter GetRect, so a plain move needs no epoch bump and children keep their
// local positions.
void RectTransform::SetAnchoredPosition(const Vector2& position) {
    anchoredPosition_ = position;
    EnsureSynced();
    ApplyAnchoredPosition();
    MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    if (size == sizeDelta_) return;
    sizeDelta_ = size;
    RectChanged();
}

// Moves the lower-left corner and holds the upper-right one. With pivot 0.5, size 100 and position
// 0, going from -50 to -30 gives size 80 and position 10, so the other corner stays at 50.
void RectTransform::SetOffsetMin(const Vector2& offset) {
    const Vector2 delta = offset - OffsetMin();
    sizeDelta_ -= delta;
    anchoredPosition_ += Vector2::Scale(delta, Vector2::one() - pivot_);
    RectChanged();
}

// The mirror case holds the lower-left corner: from the same start, going from 50 to 70 gives size
// 120 and position 10, with the lower corner still at -50.
void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 delta = offset - OffsetMax();
    sizeDelta_ += delta;
    anchoredPosition_ += Vector2::Scale(delta, pivot_);
    RectChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = int(axis);
    const Rect parent = ParentRect();
    // The anchors' span already supplies part of the size: in a parent 800 wide, anchors 0.25 to
    // 0.75 give 400, so a size of 500 needs a delta of 100.
    const float delta = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    if (delta == sizeDelta_[i]) return;
    sizeDelta_[i] = delta;
    RectChanged();
}

// Both anchors land on one edge, so the size delta is the whole size. The position is that of the
// pivot: inset 10, size 100 and pivot 0.5 give 60 from the left or bottom and -60 from the right
// or top. The parent key is part of the early-out test because equal fields under a new parent
// still need a new local position.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    const float position = fromEnd ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    // Layout groups call this for every child on every pass; an unchanged child costs nothing.
    if (anchorMin_[i] == anchor && anchorMax_[i] == anchor && sizeDelta_[i] == size &&
        anchoredPosition_[i] == position && KeyOf(Parent()) == lastParentKey_)
        return;
    anchorMin_[i] = anchor;
    anchorMax_[i] = anchor;
    sizeDelta_[i] = size;
    anchoredPosition_[i] = position;
    RectChanged();
}

} // namespace dv
