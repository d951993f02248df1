/*
 * Queues pointer, scroll, text and key input and, when Process runs, turns it into calls on the
 * handler interfaces. Process first updates the canvases, then replays the queue in the order
 * submitted. Pointer input is raycast and goes through Press, Drag or Release, while
 * HandleEnterExit keeps track of what is hovered; text and keys go to the selected object. State
 * is kept per pointer id between inputs. Objects are held by handle and looked up again at each
 * step, because handlers run in between and may change the scene.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/OnDemandSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"

#include <algorithm>

namespace dv {

EventSystem* EventSystem::Current() {
    // HasCurrent is asked first, so this can be called with no engine running and gives null.
    return Engine::HasCurrent() ? Engine::Current().FindSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Of(Engine& engine) {
    return OnDemandSystem<EventSystem>(engine);
}

// ---- input --------------------------------------------------------------------------------

void EventSystem::SubmitPointer(int pointerId, const Vector2& position, bool pressed, PointerButton button) {
    // The pressed argument is the button's present state, not an event: ProcessPointer compares it
    // with the state it stored to find presses and releases.
    Input in;
    in.kind = Input::Kind::Pointer;
    in.id = pointerId, in.position = position, in.pressed = pressed, in.button = button;
    queue_.push_back(std::move(in));
}

void EventSystem::SubmitScroll(int pointerId, const Vector2& position, const Vector2& delta) {
    Input in;
    in.kind = Input::Kind::Scroll;
    in.id = pointerId, in.position = position, in.delta = delta;
    queue_.push_back(std::move(in));
}

void EventSystem::CancelPointer(int pointerId) {
    Input in;
    in.kind = Input::Kind::Cancel;
    in.id = pointerId;
    queue_.push_back(std::move(in));
}

void EventSystem::SubmitText(std::string utf8) {
    Input in;
    in.kind = Input::Kind::Text;
    in.text = std::move(utf8);
    queue_.push_back(std::move(in));
}

void EventSystem::SubmitKey(UiKey key) {
    Input in;
    in.kind = Input::Kind::Key;
    in.key = key;
    queue_.push_back(std::move(in));
}

void EventSystem::Process() {
    if (queue_.empty()) return;
    Canvas::ForceUpdateCanvases(); // rays must see this frame's layout
    // The queue is moved out before the loop, so input submitted by a handler waits for the next
    // Process instead of changing the vector being walked.
    auto batch = std::move(queue_);
    queue_.clear();
    for (const Input& in : batch) {
        switch (in.kind) {
        case Input::Kind::Pointer:
            ProcessPointer(in);
            break;
        case Input::Kind::Scroll:
            ProcessScroll(in);
            break;
        case Input::Kind::Cancel:
            ProcessCancel(in.id);
            break;
        case Input::Kind::Text:
            // The selection is read for each item, so text that follows a click in the same batch
            // reaches whatever that click selected.
            ExecuteEvents::Execute<ITextInputHandler>(selected_.Get(),
                                                      [&](ITextInputHandler& h) { h.OnTextInput(in.text); });
            break;
        case Input::Kind::Key:
            ExecuteEvents::Execute<ITextInputHandler>(selected_.Get(),
                                                      [&](ITextInputHandler& h) { h.OnKeyInput(in.key); });
            break;
        }
    }
}

// ---- queries ------------------------------------------------------------------------------

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerEnter;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Points into pointers_, so it must not be kept after the pointer is removed, which for a
    // finger happens when it lifts.
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const {
    Canvas::ForceUpdateCanvases();
    Canvas::RaycastAll(screenPoint, out);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting_ || object == selected_.Get()) return;
    selecting_ = true; // a select handler may select something else; that waits for the next call
    GameObject* old = selected_.Get();
    // Stored before either handler runs, so a deselect handler that asks for the selection already
    // sees the new one.
    selected_ = Handle<GameObject>(object);
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(selected_.Get(), [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::SceneUnloading(Scene&) {
    // Fingers still down stay down (no fresh press in the next scene until they lift).
    for (auto& [id, p] : pointers_) {
        // Every reference to an object is dropped without calling handlers, while pressed and
        // position stay. With no drag target and no click allowed, later moves and the release of
        // that finger start nothing.
        PointerEventData& d = p.data;
        d.pointerEnter.Reset(), d.pointerPress.Reset(), d.rawPointerPress.Reset(), d.pointerDrag.Reset();
        d.pointerCurrentRaycast = {}, d.pointerPressRaycast = {};
        d.hovered.clear();
        d.dragging = false;
        d.eligibleForClick = false;
        p.lastPress.Reset();
    }
    selected_.Reset();
}

// ---- pointers -----------------------------------------------------------------------------

EventSystem::Pointer& EventSystem::Track(int id, const Vector2& position, bool& created) {
    // A pointer seen for the first time gets a zero delta, so it does not seem to jump from the
    // origin. After that the delta is the step since its last input: from (10, 5) to (13, 5) it is
    // (3, 0).
    auto [it, inserted] = pointers_.try_emplace(id);
    Pointer& p = it->second;
    created = inserted;
    if (inserted) {
        p.data.pointerId = id;
        p.data.position = position;
        p.data.delta = Vector2::zero();
    } else {
        p.data.delta = position - p.data.position;
        p.data.position = position;
    }
    p.data.scrollDelta = Vector2::zero();
    p.data.Reset();
    return p;
}

GameObject* EventSystem::RaycastTop(PointerEventData& data) {
    Canvas::RaycastAll(data.position, hits_);
    // The hits come front to back, so the first is the topmost. A miss stores an empty result, so
    // the previous hit does not linger.
    data.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    return data.pointerCurrentRaycast.gameObject.Get();
}

void EventSystem::ProcessPointer(const Input& in) {
    bool created = false;
    Pointer& p = Track(in.id, in.position, created);
    p.data.button = in.button;
    GameObject* over = RaycastTop(p.data);
    // The new and the stored state choose the step: up to down presses, down to up releases, down
    // twice may drag, up twice only hovers. A press and a drag therefore never come from the same
    // input.
    if (in.pressed && !p.pressed) {
        p.pressed = true;
        Press(p, over);
    } else if (!in.pressed && p.pressed) {
        p.pressed = false;
        Release(p, over, true);
    } else if (in.pressed) {
        HandleEnterExit(p.data, over);
        Drag(p);
    } else {
        HandleEnterExit(p.data, over); // the mouse hovering
    }
    // A lifted finger is gone; the mouse stays for hovering.
    if (!in.pressed && in.id >= 0) pointers_.erase(in.id);
}

void EventSystem::ProcessScroll(const Input& in) {
    bool created = false;
    Pointer& p = Track(in.id, in.position, created);
    GameObject* over = RaycastTop(p.data);
    HandleEnterExit(p.data, over);
    // Set after Track, which zeroes it, and after the hover update, so enter and exit handlers see
    // no scroll.
    p.data.scrollDelta = in.delta;
    if (GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(over))
        ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p.data); });
    // Removes only an entry that this scroll created; a finger already tracked keeps its state,
    // and negative ids stay for hovering.
    if (created && in.id >= 0 && !p.pressed) pointers_.erase(in.id);
}

void EventSystem::ProcessCancel(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (it->second.pressed) {
        it->second.pressed = false;
        // With no object under it and clicks not allowed, this still sends pointer-up and
        // end-drag, but neither a click nor a drop.
        Release(it->second, nullptr, false);
    }
    // Needed for a pointer that only hovered; after the Release above, the hover list is already
    // empty.
    HandleEnterExit(it->second.data, nullptr);
    pointers_.erase(id);
}

void EventSystem::Press(Pointer& p, GameObject* over) {
    PointerEventData& d = p.data;
    const Handle<GameObject> overHandle(over);
    d.eligibleForClick = true;
    d.delta = Vector2::zero();
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    // Comes before pointer-down, so a handler that selects its own object there is not undone.
    DeselectIfSelectionChanged(over);
    HandleEnterExit(d, overHandle.Get());

    Handle<GameObject> pressed(ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        overHandle.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); }));
    // An object that handles only clicks still becomes the press target, which Release needs in
    // order to click it.
    if (!pressed)
        pressed = Handle<GameObject>(ExecuteEvents::GetEventHandler<IPointerClickHandler>(overHandle.Get()));

    const float now = float(Time::UnscaledTime());
    // The time runs from press to press on the same object. With multiClickTime at 0.3, presses at
    // 1.0, 1.2 and 1.6 seconds count 1, 2 and 1.
    if (pressed && pressed == p.lastPress && now - d.clickTime < multiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = pressed;

    d.pointerPress = pressed;
    d.rawPointerPress = overHandle;
    // The drag target is searched for separately and may differ from the press target, as with a
    // button inside a scrolling list. It is told now, after useDragThreshold was set to true, so
    // that clearing the flag in its handler lasts.
    d.pointerDrag = Handle<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(overHandle.Get()));
    if (GameObject* drag = d.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(Pointer& p, GameObject* over, bool allowClick) {
    PointerEventData& d = p.data;
    const Handle<GameObject> overHandle(over);
    // Goes to the object that took the press, even if the pointer is now over something else.
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });

    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overHandle.Get());
    // The click handler is searched for upward from the release point, so pressing a button's
    // label and releasing on its icon still clicks the button. Released over another handler, the
    // press gives no click.
    if (allowClick && d.pointerPress && d.pointerPress.Get() == clickHandler && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickHandler,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    else if (allowClick && d.pointerDrag && d.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(overHandle.Get(),
                                                      [&](IDropHandler& h) { h.OnDrop(d); });

    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    // End-drag follows the drop, and the drag fields are cleared only afterwards, so both handlers
    // can still read what was dragged.
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag.Reset();

    // A finger leaves the screen, so it leaves what it touched; the mouse stays where it is.
    HandleEnterExit(d, d.pointerId >= 0 ? nullptr : overHandle.Get());
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.IsPointerMoving() || !d.pointerDrag) return;
    if (!d.dragging) {
        const float threshold = dragThreshold * dragThreshold;
        // Squared lengths avoid a root: with dragThreshold at 10, a move of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag. The distance is from the press point,
        // so slow moves add up.
        if (d.useDragThreshold && (d.pressPosition - d.position).SqrMagnitude() < threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false; // a drag is never also a click
    }
    // Once dragging, the press no longer counts: it is told the pointer went up, without a click.
    if (d.pointerPress != d.pointerDrag) {
        // An object that takes both the press and the drag skips this and gets its pointer-up on
        // release.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
        d.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    const Handle<GameObject> target(newEnter);
    auto exitAll = [&] {
        // The list is moved out first, because the handlers receive d and must not alter the list
        // being walked.
        auto hovered = std::move(d.hovered);
        d.hovered.clear();
        for (auto& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    };
    // With no new target everything hovered is left and the work ends. With a new target but no
    // old one, leftovers are exited and the enter loop below runs up to the root.
    if (!target || !d.pointerEnter) {
        exitAll();
        if (!target) {
            d.pointerEnter.Reset();
            return;
        }
    }
    if (d.pointerEnter == target) return;

    // Exit up to the common ancestor, enter down from it.
    Transform* common = nullptr;
    // Moving from C to its sibling D under B finds B as common: C is exited, D is entered, and B
    // and its ancestors are told nothing.
    if (GameObject* old = d.pointerEnter.Get())
        for (Transform* t = &old->GetTransform(); t && !common; t = t->Parent())
            if (target->GetTransform().IsChildOf(*t)) common = t;
    if (GameObject* old = d.pointerEnter.Get()) {
        for (Transform* t = &old->GetTransform(); t && t != common; t = t->Parent()) {
            const Handle<GameObject> h(&t->GetGameObject());
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            std::erase(d.hovered, h);
        }
    }
    // Changed between the two loops, so exit handlers still see the old object and enter handlers
    // the new one.
    d.pointerEnter = target;
    // The target is looked up again, as an exit handler may have removed it. Objects are entered
    // from the target upward, and the hover list keeps that order, so exitAll later leaves
    // children before parents.
    for (Transform* t = target ? &target->GetTransform() : nullptr; t && t != common; t = t->Parent()) {
        const Handle<GameObject> h(&t->GetGameObject());
        ExecuteEvents::Execute<IPointerEnterHandler>(h.Get(),
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.push_back(h);
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    // Pressing the selected object or a child that resolves to it keeps the selection; pressing
    // anything else, or nothing, clears it. Selecting the new object is left to its own handlers.
    if (selectable != selected_.Get()) SetSelectedGameObject(nullptr);
}

} // namespace dv
