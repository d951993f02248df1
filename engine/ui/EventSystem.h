// Turns pointer input into interface events. Whoever owns the devices (the input system, the front
// end, a test) submits pointer states; at the start of each frame they are processed in order: the
// topmost graphic under the pointer is found (canvas sort order, then draw order; graphics with
// raycastTarget off or under a canvas group that does not block rays are skipped) and pointer down,
// up, click, begin drag, drag, end drag and scroll go to the first object from it upward that
// handles them. A drag stays with the object where it began and is never also a click; every
// pointer id is independent, so several fingers work at once. The first canvas enabled makes one
// for its engine (see Of); one registered by hand before that is used instead.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <string>
#include <vector>

namespace dv {

class EventSystem : public EngineSystem {
public:
    float dragThreshold = 10.0f; ///< pixels a press must travel before it becomes a drag
    float multiClickTime = 0.3f; ///< unscaled seconds between presses that count as a double click

    /// The event system registered with the current engine, or null.
    static EventSystem* Current();
    /// The event system of `engine`, made and registered on first use.
    static EventSystem& Of(Engine& engine);

    /// The state of a pointer now: position in screen pixels and whether it is down. Changes
    /// between submitted states (down, up, moves) become events; a pointer keeps its last state
    /// until a new one is submitted. Touches use their finger id; the mouse is -1 (or 0).
    void SubmitPointer(int pointerId, const Vector2& position, bool pressed,
                       PointerButton button = PointerButton::Left);
    /// A wheel or touchpad scroll at a position (notches; positive y scrolls up).
    void SubmitScroll(int pointerId, const Vector2& position, const Vector2& delta);
    /// The system took the touch away: up without a click, the drag ends.
    void CancelPointer(int pointerId);
    /// Typed text and editing keys for the selected object (an input field).
    void SubmitText(std::string utf8);
    void SubmitKey(UiKey key);

    /// Processes everything submitted so far (BeginFrame calls it; tests may too).
    void Process();

    /// Whether the pointer is over an object that catches rays (as of its last state).
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseId) const;
    /// The live data of a pointer that is down or is the mouse; null otherwise.
    const PointerEventData* GetPointerData(int pointerId) const;
    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);
    /// Graphics under the point, front to back (layout brought up to date first).
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const;

    void BeginFrame() override { Process(); }
    void SceneUnloading(Scene& scene) override;

private:
    struct Input {
        enum class Kind { Pointer, Scroll, Cancel, Text, Key };
        Kind kind = Kind::Pointer;
        int id = 0;
        Vector2 position;
        bool pressed = false;
        PointerButton button = PointerButton::Left;
        Vector2 delta;
        std::string text;
        UiKey key = UiKey::Return;
    };
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        Handle<GameObject> lastPress;
    };

    Pointer& Track(int id, const Vector2& position, bool& created);
    GameObject* RaycastTop(PointerEventData& data);
    void ProcessPointer(const Input& in);
    void ProcessScroll(const Input& in);
    void ProcessCancel(int id);
    void Press(Pointer& p, GameObject* over);
    void Release(Pointer& p, GameObject* over, bool allowClick);
    void Drag(Pointer& p);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);

    std::vector<Input> queue_;
    std::map<int, Pointer> pointers_;
    Handle<GameObject> selected_;
    bool selecting_ = false;
    mutable std::vector<RaycastResult> hits_;
};

} // namespace dv
