/*
 * Stores only the local pose and derives world values by walking the parent chain on each request.
 * World setters convert through the parent into local values, and changes end in Touch(), which
 * stamps the transform from a clock shared by all transforms. Version() compares the stamps up the
 * chain, so a child notices a moved ancestor without being visited. Sibling lists belong to the
 * parent or, for roots, to the scene.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace dv {

namespace {
uint64_t g_transformClock = 0;
uint64_t g_hierarchyClock = 0;
} // namespace

// Of the transform's own fields only the local pose is copied; the copy has no parent, children or
// stamp and must be linked into a hierarchy separately.
Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::Touch() {
    version_ = ++g_transformClock;
    OnTransformChanged();
}

uint64_t Transform::ChangeClock() {
    return g_transformClock;
}

uint64_t Transform::HierarchyClock() {
    return g_hierarchyClock;
}

uint64_t Transform::Version() const {
    // The clock only grows, so a new stamp anywhere in the chain becomes the maximum: a child at 5
    // under a parent at 7 reports 7, and 12 once the parent is stamped 12.
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_)
        v = std::max(v, t->version_);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Touch();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation_;
    // Ancestors multiply from the left, giving root * ... * parent * local; quaternion products do
    // not commute, so the order matters.
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q;
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q;
    Touch();
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    // Multiplies per axis and ignores rotation, so it is only approximate below a rotated child of
    // an unevenly scaled parent.
    for (const Transform* t = parent_; t; t = t->parent_)
        s = Vector3::Scale(s, t->localScale_);
    return s;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * m : m;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5,0,0), the point
    // (1,0,0) becomes (7,0,0).
    Vector3 r = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(r) : r;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undoes the ancestors first, then this transform's move, rotation and scale, the reverse of
    // TransformPoint().
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to zero has lost its coordinate, so it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the point: position (3,0,0) turned 180 degrees about the up axis
    // through (1,0,0) lands at (-1,0,0).
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - Position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // An empty path returns this transform. Each step takes the first matching child without
    // backtracking, so a later sibling of the same name is not tried.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->GetGameObject().IsDestroyed() && c->GetGameObject().Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : GetGameObject().GetScene().roots_;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal: with four siblings three remain, so index 4 becomes 3, the last
    // place. SetAsLastSibling() relies on this.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling() {
    auto& list = SiblingList();
    SetSiblingIndex(int(list.size()));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parents endless; IsChildOf() counts the transform
    // itself, so self-parenting is refused too.
    if (parent && parent->IsChildOf(*this)) {
        Log::Warning("cannot parent '", Name(), "' under its own child '", parent->Name(), "'");
        return;
    }
    // The world pose must be read before parent_ changes, since it is computed through the old
    // chain.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();

    // SiblingList() depends on parent_, so the old list is fetched before the assignment and the
    // new one after it.
    auto& oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    parent_ = parent;
    SiblingList().push_back(this);
    ++g_hierarchyClock;

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? Quaternion::Inverse(parent_->Rotation()) * worldRot : worldRot;
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    Touch();
    // Activity depends on the ancestors, so it is worked out again once the new link and pose are
    // in place.
    GetGameObject().UpdateActiveInHierarchy();
}

} // namespace dv
