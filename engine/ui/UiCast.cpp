/*
 * Fills the role offsets of a component class with one round of dynamic_casts on the first object
 * seen; later objects of that class get the stored answer.
 */
#include "engine/ui/UiCast.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace dv {

namespace {

template <class T> std::ptrdiff_t OffsetOf(Component* c) {
    T* t = dynamic_cast<T*>(c);
    // Zero is a valid offset, for a base at the object's start, so kNone marks a failed cast.
    return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : UiCast::kNone;
}

} // namespace

const UiCast::Roles& UiCast::RolesOf(const Component& component) {
    static Table<Roles> roles;
    const std::type_info& type = typeid(component);
    if (const Roles* known = roles.Find(type)) return *known;
    // Only addresses are taken; the component is not changed.
    Component* c = const_cast<Component*>(&component);
    Roles r;
    r.element = OffsetOf<ILayoutElement>(c);
    r.controller = OffsetOf<ILayoutController>(c);
    r.selfController = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
    r.ignorer = OffsetOf<ILayoutIgnorer>(c);
    r.input = OffsetOf<ILayoutInput>(c);
    r.graphic = OffsetOf<Graphic>(c);
    r.group = OffsetOf<CanvasGroup>(c);
    r.mask = OffsetOf<RectMask2D>(c);
    r.canvas = OffsetOf<Canvas>(c);
    r.rect = OffsetOf<RectTransform>(c);
    return roles.Insert(type, r);
}

} // namespace dv
