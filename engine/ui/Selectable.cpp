/*
 * Tints a target graphic according to how a control is being used. Pointer and selection callbacks
 * just set flags and call ApplyState, which derives a single state from them and pushes the
 * matching colour to the graphic. Interactability is polled in Update, because it also depends on
 * canvas groups and can change without any callback reaching this component.
 */
#include "engine/ui/Selectable.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace dv {

void ColorBlock::Reflect(TypeBuilder<ColorBlock, ColorBlock>& b) {
    b.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Reflect(TypeBuilder<Selectable, Component>& b) {
    b.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

// Only settings are copied; the pointer and selection flags are left out, so a copy does not
// inherit a press or hover in progress.
Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), transition(other.transition), colors(other.colors),
      targetGraphic(other.targetGraphic) {}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::IsInteractable(GetGameObject());
}

// Several flags can hold at once, so the order is the priority: a selected control under the
// pointer shows Selected, not Highlighted, and a non-interactable one shows Disabled whatever else
// is true.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Works from the current flags alone, so it can be called repeatedly. It does nothing without a
// graphic or with a transition other than ColorTint.
void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (CurrentSelectionState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    g->SetTintColor(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable())
        if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
    // Recorded even when the control is not interactable; Disabled outranks it in
    // CurrentSelectionState.
    pointerDown_ = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    pointerDown_ = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    ApplyState();
}

void Selectable::OnSelect() {
    selected_ = true;
    ApplyState();
}

void Selectable::OnDeselect() {
    selected_ = false;
    ApplyState();
}

void Selectable::Awake() {
    // An assigned graphic is kept; the object's own is just the fallback.
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    // Recording the value here keeps the next Update from applying the same state again.
    lastInteractable_ = IsInteractable();
    ApplyState();
}

void Selectable::OnDisable() {
    // A disabled component may miss the matching up, exit or deselect, so the flags are cleared to
    // keep it from coming back pressed or highlighted.
    pointerDown_ = pointerInside_ = selected_ = false;
    // White is set directly because ApplyState would leave one of the state colours on the
    // graphic.
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTintColor(Color::white());
}

void Selectable::Update() {
    const bool now = IsInteractable();
    // The tint is reapplied only on a change, so steady frames cost one check.
    if (now == lastInteractable_) return;
    lastInteractable_ = now;
    ApplyState();
}

void Selectable::RemapReferences(const HandleRemap& remap) {
    targetGraphic = remap.Map(targetGraphic);
}

} // namespace dv
