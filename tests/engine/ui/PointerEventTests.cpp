// The pointer-event sequences the touch controls and buttons rely on: press, release, click,
// drags that stay with their element when the finger leaves it, bubbling to parents, several
// fingers at once, and handlers that throw.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using dv::PointerEventData;
using dv::Vector2;

// Feeds pointer positions to the event system and checks the exact order of the events that
// handlers receive. Recording components append "object.event" strings through this global, which
// the fixture points at its own log while a test is alive. A test usually submits one pointer
// state per frame through Pointer, then calls Take to read and empty the log, so each expectation
// covers what happened since the last one. Tests with several pointers or several states in a
// frame submit them directly and run the frame themselves.
std::vector<std::string>* g_events = nullptr;

// Records every pointer event it gets as "<object>.<event>".
class Recorder : public dv::Component,
                 public dv::IPointerDownHandler,
                 public dv::IPointerUpHandler,
                 public dv::IPointerClickHandler,
                 public dv::IBeginDragHandler,
                 public dv::IDragHandler,
                 public dv::IEndDragHandler,
                 public dv::IScrollHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }
    void OnScroll(PointerEventData& e) override { Note("scroll", e); }
    // Copies position and delta out of the event, so a test can still check them after the handler
    // has returned. With no log set, those two are still stored and just the text is skipped.
    void Note(const char* what, const PointerEventData& e) {
        lastPosition = e.position;
        lastDelta = e.delta;
        if (g_events) g_events->push_back(Name() + "." + what);
    }
    Vector2 lastPosition, lastDelta;
};

// Handles presses only; drags bubble past it.
class PressOnly : public dv::Component, public dv::IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override {
        if (g_events) g_events->push_back(Name() + ".down");
    }
};

// The message text is looked for later in the logged error, so the two must stay the same.
class Thrower : public dv::Component, public dv::IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("broken handler"); }
};

class PointerEventTest : public UiFixture {
protected:
    // The log is already constructed when the constructor body runs, so handlers can write to it
    // from here on.
    PointerEventTest() { g_events = &log; }
    // Cleared before the log member is destroyed. The base fixture is torn down after that, and a
    // handler called then would otherwise write to a vector that is gone.
    ~PointerEventTest() override { g_events = nullptr; }
    // Returns the log and leaves it empty in one step, so events are not counted twice.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // One state per frame, so a press, a move and a release are handled in separate frames.
    void Pointer(int id, Vector2 p, bool down) {
        events.SubmitPointer(id, p, down);
        Frame();
    }
    using V = std::vector<std::string>;
    std::vector<std::string> log;
};

TEST_F(PointerEventTest, TapOnAnElementIsDownUpClick) {
    auto& canvas = MakeCanvas();
    MakeImage("Stick", canvas, {0, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>();
    Pointer(0, {50, 50}, true);
    // About 3.6 px from the press, below the 10 px a drag needs, so the release still counts as a
    // click.
    Pointer(0, {53, 52}, true); // within the drag threshold
    Pointer(0, {53, 52}, false);
    EXPECT_EQ(Take(), (V{"Stick.down", "Stick.up", "Stick.click"}));
}

TEST_F(PointerEventTest, DragThatLeavesItsElementStaysWithItUntilRelease) {
    auto& canvas = MakeCanvas();
    auto* stick = MakeImage("Stick", canvas, {0, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>();
    MakeImage("Other", canvas, {400, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>();

    Pointer(0, {100, 100}, true);
    EXPECT_EQ(Take(), (V{"Stick.down"}));
    Pointer(0, {105, 100}, true); // below the 10 px threshold: no drag yet
    EXPECT_TRUE(Take().empty());
    // 50 px from the press. Crossing the threshold gives the start of the drag and its first move
    // in the same frame.
    Pointer(0, {150, 100}, true);
    EXPECT_EQ(Take(), (V{"Stick.beginDrag", "Stick.drag"}));
    // Other has a recorder too, so its absence from the log shows that the drag stays with the
    // element that was pressed.
    Pointer(0, {450, 100}, true); // over another element now
    EXPECT_EQ(Take(), (V{"Stick.drag"}));
    EXPECT_EQ(stick->lastPosition, Vector2(450, 100));
    // Measured from the previous position (150, 100), not from the press at (100, 100), which
    // would give 350.
    EXPECT_EQ(stick->lastDelta, Vector2(300, 0));
    Pointer(0, {450, 100}, true); // resting: nothing
    EXPECT_TRUE(Take().empty());
    // The pointer moves another 10 px as it lifts, but that gives no further drag event.
    Pointer(0, {460, 100}, false);
    // Released elsewhere after a drag: the press ends without a click and the drag ends.
    EXPECT_EQ(Take(), (V{"Stick.up", "Stick.endDrag"}));
}

TEST_F(PointerEventTest, EventsBubbleToTheNearestParentThatHandlesThem) {
    auto& canvas = MakeCanvas();
    auto& area = MakeImage("Area", canvas, {0, 0}, {400, 400});
    area.GetGameObject().AddComponent<Recorder>();
    auto& icon = MakeImage("Icon", area.GetTransform(), {10, 10}, {50, 50});
    icon.GetGameObject().AddComponent<PressOnly>();
    // The press is on Icon, which spans 10 to 60, and the move to x 80 is 60 px. Area gets no up
    // event at the end, because the press belonged to Icon, which does not handle releases.
    Pointer(1, {20, 20}, true);
    Pointer(1, {80, 20}, true);
    Pointer(1, {80, 20}, false);
    // The icon takes the press; the drag goes up to the area.
    EXPECT_EQ(Take(), (V{"Icon.down", "Area.beginDrag", "Area.drag", "Area.endDrag"}));
}

TEST_F(PointerEventTest, DragStartedOnAButtonInsideADragAreaCancelsTheButtonsClick) {
    auto& canvas = MakeCanvas();
    auto& area = MakeImage("Area", canvas, {0, 0}, {400, 400});
    area.GetGameObject().AddComponent<Recorder>();
    auto& buttonImage = MakeImage("Button", area.GetTransform(), {10, 10}, {100, 100});
    auto* button = buttonImage.GetGameObject().AddComponent<dv::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Pointer(0, {50, 50}, true);
    // 40 px up and still inside the button, so it is the drag that cancels the click and not
    // leaving the button. Area handles the drag because the button does not.
    Pointer(0, {50, 90}, true);
    // Back at the point of the press, which must not bring the click back.
    Pointer(0, {50, 50}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Take(), (V{"Area.beginDrag", "Area.drag", "Area.endDrag"}));
}

TEST_F(PointerEventTest, SeveralFingersPressAndDragIndependently) {
    auto& canvas = MakeCanvas();
    MakeImage("Left", canvas, {0, 0}, {300, 300}).GetGameObject().AddComponent<Recorder>();
    MakeImage("Right", canvas, {800, 0}, {300, 300}).GetGameObject().AddComponent<Recorder>();
    // Both fingers are handled in one frame, in the order they were submitted; the expected log
    // depends on it.
    events.SubmitPointer(0, {100, 100}, true);
    events.SubmitPointer(1, {900, 100}, true);
    Frame();
    events.SubmitPointer(0, {100, 200}, true);
    // The second finger has not moved, so it clicks, even though the first one starts a drag in
    // the same frame.
    events.SubmitPointer(1, {900, 100}, false);
    Frame();
    events.SubmitPointer(0, {100, 200}, false);
    Frame();
    // A drag is not a click, even when it ends on the element where it began.
    EXPECT_EQ(Take(), (V{"Left.down", "Right.down", "Left.beginDrag", "Left.drag", "Right.up", "Right.click",
                         "Left.up", "Left.endDrag"}));
}

TEST_F(PointerEventTest, QuickTapSubmittedWithinOneFrameStillClicks) {
    auto& canvas = MakeCanvas();
    MakeImage("Button", canvas, {0, 0}, {100, 100}).GetGameObject().AddComponent<Recorder>();
    // Both states arrive before the frame runs. If just the latest one per pointer were kept, the
    // press would be lost and there would be no click.
    events.SubmitPointer(0, {10, 10}, true);
    events.SubmitPointer(0, {10, 10}, false);
    Frame();
    EXPECT_EQ(Take(), (V{"Button.down", "Button.up", "Button.click"}));
}

TEST_F(PointerEventTest, CancelledTouchEndsItsDragWithoutAClick) {
    auto& canvas = MakeCanvas();
    MakeImage("Stick", canvas, {0, 0}, {200, 200}).GetGameObject().AddComponent<Recorder>();
    Pointer(2, {50, 50}, true);
    Pointer(2, {90, 50}, true);
    // Throws away the events of the press and the drag, so the next check sees what the cancel
    // causes and nothing else.
    Take();
    events.CancelPointer(2);
    Frame();
    EXPECT_EQ(Take(), (V{"Stick.up", "Stick.endDrag"}));
    // After the cancel the pointer is forgotten altogether, not just released.
    EXPECT_EQ(events.GetPointerData(2), nullptr);
}

TEST_F(PointerEventTest, WheelScrollGoesToTheHandlerUnderThePointer) {
    auto& canvas = MakeCanvas();
    auto& list = MakeImage("List", canvas, {0, 0}, {300, 300});
    list.GetGameObject().AddComponent<Recorder>();
    MakeImage("Row", list.GetTransform(), {0, 0}, {300, 50});
    // The front hit is Row, which has no handler, so the scroll goes up to List. The second scroll
    // is over nothing and leaves no trace.
    events.SubmitScroll(-1, {10, 10}, {0, 1});
    events.SubmitScroll(-1, {600, 600}, {0, 1});
    Frame();
    EXPECT_EQ(Take(), (V{"List.scroll"}));
}

TEST_F(PointerEventTest, ButtonClicksOnlyWhileInteractableAndListenersCanBeRemovedAtOnce) {
    auto& canvas = MakeCanvas();
    auto& image = MakeImage("Ok", canvas, {0, 0}, {100, 100});
    auto* group = image.GetGameObject().AddComponent<dv::CanvasGroup>();
    auto* button = image.GetGameObject().AddComponent<dv::Button>();
    int a = 0, b = 0;
    button->onClick.AddListener([&] { ++a; });
    button->onClick.AddListener([&] { ++b; });
    // Press and release at the same point in two frames, so whether a click follows depends on the
    // button's state alone.
    auto tap = [&] {
        Pointer(0, {50, 50}, true);
        Pointer(0, {50, 50}, false);
    };
    tap();
    // One call for each of the two listeners. The sum stays at 2 through the taps that follow, as
    // none of them may reach either listener.
    EXPECT_EQ(a + b, 2);
    button->interactable = false;
    tap();
    EXPECT_EQ(a + b, 2);
    button->interactable = true;
    group->interactable = false; // the group overrules the button
    tap();
    EXPECT_EQ(a + b, 2);
    group->interactable = true;
    button->onClick.RemoveAllListeners();
    tap();
    EXPECT_EQ(a + b, 2);
    int c = 0;
    // A listener added after the removal works as usual: emptying the list does not turn the
    // button off.
    button->onClick.AddListener([&] { ++c; });
    tap();
    EXPECT_EQ(c, 1);
}

TEST_F(PointerEventTest, DisabledButtonIsTintedWithTheDisabledColour) {
    auto& canvas = MakeCanvas();
    auto& image = MakeImage("Ok", canvas, {0, 0}, {100, 100});
    auto* button = image.GetGameObject().AddComponent<dv::Button>();
    Frame();
    EXPECT_EQ(image.TintColor(), button->colors.normalColor);
    button->interactable = false;
    // The field is simply assigned; the button picks up the new state and colour during the frame.
    Frame();
    EXPECT_EQ(image.TintColor(), button->colors.disabledColor);
    EXPECT_EQ(button->CurrentSelectionState(), dv::Selectable::SelectionState::Disabled);
}

TEST_F(PointerEventTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto& canvas = MakeCanvas();
    auto& image = MakeImage("Broken", canvas, {0, 0}, {100, 100});
    // Added before the recorder, so that the throw happens while another handler on the same
    // object is still waiting for its turn.
    image.GetGameObject().AddComponent<Thrower>();
    image.GetGameObject().AddComponent<Recorder>();
    // Keeps the expected error out of the test output; switched back on below.
    dv::Log::SetStderr(false);
    std::vector<std::string> errors;
    // The sink is a plain function with a user pointer, so the lambda captures nothing and gets
    // the vector through that pointer. It stores each message as a string of its own, as a view
    // need not outlive the call.
    dv::Log::SetSink(
        [](void* user, dv::LogLevel level, std::string_view m) {
            if (level == dv::LogLevel::Error) static_cast<std::vector<std::string>*>(user)->emplace_back(m);
        },
        &errors);
    Pointer(0, {50, 50}, true);
    // Detached before the checks, because a failing ASSERT returns early and would leave the log
    // pointing at a local vector.
    dv::Log::SetSink(nullptr, nullptr);
    dv::Log::SetStderr(true);
    EXPECT_EQ(Take(), (V{"Broken.down"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken handler"), std::string::npos);
    // The log entry must also name the object whose handler threw.
    EXPECT_NE(errors[0].find("'Broken'"), std::string::npos);
}

TEST_F(PointerEventTest, HandlerThatDestroysItsObjectOnPressEndsTheSequenceQuietly) {
    class Closer : public dv::Component, public dv::IPointerDownHandler, public dv::IPointerClickHandler {
    public:
        // The object is destroyed while its own handler is running, so nothing in the component is
        // touched after this call.
        void OnPointerDown(PointerEventData&) override { dv::GameObject::DestroyImmediate(&GetGameObject()); }
        void OnPointerClick(PointerEventData&) override { ADD_FAILURE() << "click on a destroyed popup"; }
    };
    auto& canvas = MakeCanvas();
    MakeImage("Popup", canvas, {0, 0}, {100, 100}).GetGameObject().AddComponent<Closer>();
    Pointer(0, {50, 50}, true);
    // The release arrives when the pressed object no longer exists, and it must pass without a
    // click or a crash.
    Pointer(0, {50, 50}, false);
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    EXPECT_EQ(dv::GameObject::Find("Popup"), nullptr);
}

} // namespace
