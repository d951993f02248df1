// Base of the widgets a player presses (button, toggle, input field): the interactable flag, which
// an enclosing canvas group can overrule, and the colour tint of the target graphic for the normal,
// highlighted, pressed, selected and disabled states. Tints apply at once (no fade).
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace dv {

class Graphic;
template <class T, class Owner> class TypeBuilder;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    static void Reflect(TypeBuilder<ColorBlock, ColorBlock>& b);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    static void Reflect(TypeBuilder<Selectable, Component>& b);

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic; ///< tinted by state; the graphic on the same object when empty

    /// interactable, and no enclosing canvas group says otherwise.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    bool IsPressed() const { return pointerDown_ && pointerInside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override; ///< follows interactable and canvas-group changes
    void RemapReferences(const HandleRemap& remap) override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    void ApplyState();

private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
    bool lastInteractable_ = true;
};

DV_ENUM_NAMES(Selectable::Transition, {"None", Selectable::Transition::None},
              {"ColorTint", Selectable::Transition::ColorTint})

} // namespace dv
