// What a pointer handler is told: which pointer (a touch's finger id, or the mouse), where it is
// and moved, where it went down, and which objects it pressed, drags and hovers.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace dv {

enum class PointerButton { Left, Right, Middle };

class PointerEventData {
public:
    static constexpr int kMouseId = -1; ///< the mouse's left button, as a touch

    int pointerId = kMouseId;
    PointerButton button = PointerButton::Left;
    Vector2 position;      ///< screen pixels, from the bottom-left
    Vector2 delta;         ///< movement since the previous state of this pointer
    Vector2 pressPosition; ///< where it went down
    Vector2 scrollDelta;   ///< wheel notches; positive y scrolls up
    float clickTime = 0;   ///< unscaled time of the last press
    int clickCount = 0;    ///< presses in quick succession on the same object
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true; ///< a handler may clear it in OnInitializePotentialDrag

    Handle<GameObject> pointerEnter;    ///< the object under it
    Handle<GameObject> pointerPress;    ///< the object that took the press (down or click handler)
    Handle<GameObject> rawPointerPress; ///< the object hit when it went down
    Handle<GameObject> pointerDrag;     ///< the object that drags with it
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Handle<GameObject>> hovered; ///< pointerEnter and its parents that were told

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0.0f; }
    /// A handler marks the event as taken (the scroll view does; the event system does not need it).
    void Use() { used = true; }
    bool Used() const { return used; }
    void Reset() { used = false; }

private:
    bool used = false;
};

} // namespace dv
