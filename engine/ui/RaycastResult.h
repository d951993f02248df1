// One graphic hit by a pointer ray, front to back across canvases.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace dv {

class Canvas;
class Graphic;

struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;
    Vector2 screenPosition;
    int sortingOrder = 0; ///< of the canvas
    int depth = 0;        ///< draw order inside the canvas; higher is in front

    bool IsValid() const { return bool(gameObject); }
};

} // namespace dv
