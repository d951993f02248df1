/*
 * Moves a focus over a list of usable buttons from gamepad input and clicks the focused one.
 * Enabled lists register in one shared vector, whose last active entry alone answers the pad. Each
 * frame Update first notes which device is in use, then checks that this list has the pad,
 * refreshes the focus bar and only then reads steps, submit and back. The first frame after
 * gaining the pad reads no commands, so one press can't act on two lists.
 */
#include "core/GamepadUIList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <memory>
#include <optional>

namespace Duskvane {

namespace {

/// The lists shown, in the order they appeared.
std::vector<dv::Handle<GamepadUIList>>& Shown() {
    static std::vector<dv::Handle<GamepadUIList>> shown;
    return shown;
}

bool& padInUse() {
    static bool used = false;
    return used;
}

bool Usable(const dv::Button* b) {
    return b && b->IsActiveAndEnabled() && b->IsInteractable();
}

} // namespace

void GamepadUIList::Reflect(dv::TypeBuilder<GamepadUIList>& b) {
    b.Field("buttons", &GamepadUIList::buttons)
        .Field("backButton", &GamepadUIList::backButton)
        .Field("hideOnBack", &GamepadUIList::hideOnBack)
        .Field("focusColor", &GamepadUIList::focusColor);
}

// An empty `list` doesn't empty the menu: Buttons() then falls back to the child buttons.
void GamepadUIList::FillButtonsArray(const std::vector<dv::Button*>& list) {
    buttons.clear();
    for (dv::Button* b : list)
        buttons.emplace_back(b);
    focus_ = 0;
}

// Rebuilt on each call, so focus_ counts within the usable buttons: when an earlier one is hidden,
// the same number points to a later button.
std::vector<dv::Button*> GamepadUIList::Buttons() const {
    std::vector<dv::Button*> out;
    if (buttons.empty()) {
        for (dv::Button* b : GetGameObject().GetComponentsInChildren<dv::Button>())
            if (Usable(b)) out.push_back(b);
    } else {
        for (const dv::Handle<dv::Button>& h : buttons)
            if (Usable(h.Get())) out.push_back(h.Get());
    }
    return out;
}

dv::Button* GamepadUIList::Focused() const {
    const std::vector<dv::Button*> list = Buttons();
    // The list may have shrunk since the focus was set: focus 4 with 3 buttons gives the last, 2.
    return list.empty() ? nullptr : list[std::min(focus_, list.size() - 1)];
}

bool GamepadUIList::HasGamepad() const {
    const auto& shown = Shown();
    // Newest first; dead or inactive entries are skipped, and the first live one decides.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (const GamepadUIList* list = it->Get(); list && list->IsActiveAndEnabled()) return list == this;
    return false;
}

bool GamepadUIList::PadInUse() {
    return padInUse();
}

void GamepadUIList::NoticeDevice() {
    // A free cursor reports where it is, not how far it moved: a new place is a move too.
    static std::optional<dv::Vector2> lastMouse;
    const dv::Vector2 mouse = dv::Input::MousePosition();
    bool pointer = dv::Input::TouchCount() > 0 || dv::Input::MouseMotion() != dv::Vector2::zero() ||
                   (lastMouse && *lastMouse != mouse);
    lastMouse = mouse;
    for (int button = 0; button < 3; ++button)
        pointer = pointer || dv::Input::GetMouseButtonDown(button);
    if (pointer) padInUse() = false;
    bool pad = std::fabs(dv::Input::GetAxis(stickAxis)) >= stickPush;
    for (int k = int(dv::KeyCode::JoystickButton0); k <= int(dv::KeyCode::JoystickButton15) && !pad; ++k)
        pad = dv::Input::GetKeyDown(dv::KeyCode(k));
    // Tested after the pointer, so the pad wins a frame in which both were used.
    if (pad) padInUse() = true;
}

void GamepadUIList::OnEnable() {
    auto& shown = Shown();
    // Removed before it is added, so a list shown again stands once and at the end.
    std::erase_if(shown, [this](const dv::Handle<GamepadUIList>& h) { return !h.Get() || h.Get() == this; });
    shown.emplace_back(this);
    focus_ = 0;
    hadGamepad_ = false;
}

void GamepadUIList::OnDisable() {
    std::erase_if(Shown(),
                  [this](const dv::Handle<GamepadUIList>& h) { return !h.Get() || h.Get() == this; });
    HideFocus();
    hadGamepad_ = false;
}

void GamepadUIList::Update() {
    NoticeDevice();
    if (!HasGamepad()) {
        HideFocus();
        hadGamepad_ = false;
        return;
    }
    const std::vector<dv::Button*> list = Buttons();
    if (!list.empty()) focus_ = std::min(focus_, list.size() - 1);
    if (!list.empty() && PadInUse())
        ShowFocus(list[focus_]);
    else
        HideFocus();
    // The press that showed this list (or closed the one over it) was meant for the other one.
    if (!hadGamepad_) {
        hadGamepad_ = true;
        // A stick still tilted when the pad arrives counts as held, so it can't step until it
        // returns.
        stickHeld_ = std::fabs(dv::Input::GetAxis(stickAxis)) > stickRelease;
        return;
    }
    const float stick = dv::Input::GetAxis(stickAxis);
    int step = 0;
    if (dv::Input::GetKeyDown(upKey)) step = -1;
    if (dv::Input::GetKeyDown(downKey)) step = 1;
    // One push gives one step: 0.5 steps, falling to 0.4 stays held, and below 0.3 the next push
    // counts. Up is positive on the stick but a lower index in the list, hence the reversed sign.
    if (!stickHeld_ && std::fabs(stick) >= stickPush) {
        step = stick > 0 ? -1 : 1;
        stickHeld_ = true;
    } else if (std::fabs(stick) < stickRelease) {
        stickHeld_ = false;
    }
    if (step != 0 && !list.empty()) {
        Move(step, list.size());
        ShowFocus(list[focus_]); // a step is the pad's, so it is in use
    }
    if (dv::Input::GetKeyDown(submitKey) && !list.empty()) {
        list[focus_]->onClick.Invoke();
        return; // the click may have closed this list or opened another
    }
    if (dv::Input::GetKeyDown(backKey)) Back();
}

void GamepadUIList::Move(int step, size_t count) {
    // Round the ends: down from the last is the first.
    focus_ = (focus_ + count + size_t(step)) % count;
}

// A usable back button takes precedence over hideOnBack; with neither, B does nothing.
void GamepadUIList::Back() {
    if (dv::Button* b = backButton.Get(); Usable(b)) {
        b->onClick.Invoke();
        return;
    }
    if (hideOnBack) GetGameObject().SetActive(false);
}

void GamepadUIList::ShowFocus(dv::Button* button) {
    if (dv::EventSystem* events = dv::EventSystem::Current())
        if (events->CurrentSelectedGameObject() != &button->GetGameObject())
            events->SetSelectedGameObject(&button->GetGameObject());
    // The bar is a child of a button and may be destroyed with it; then a new one is made.
    dv::GameObject* marker = marker_.Get();
    if (!marker) {
        marker = GetGameObject().GetScene().CreateGameObject("GamepadFocus", &button->GetTransform(),
                                                             std::make_unique<dv::RectTransform>());
        marker->SetLayer(GetGameObject().Layer());
        auto* rect = static_cast<dv::RectTransform*>(&marker->GetTransform());
        rect->SetAnchors({0, 0}, {0, 1});
        rect->SetPivot({0, 0.5f});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({6, 0});
        auto* bar = marker->AddComponent<dv::Image>();
        bar->color = focusColor;
        // Clicks on the bar must reach the button under it.
        bar->raycastTarget = false;
        marker_ = dv::Handle<dv::GameObject>(marker);
    }
    if (marker->GetTransform().Parent() != &button->GetTransform())
        marker->GetTransform().SetParent(&button->GetTransform(), false);
    if (!marker->ActiveSelf()) marker->SetActive(true);
}

void GamepadUIList::HideFocus() {
    if (dv::GameObject* marker = marker_.Get(); marker && marker->ActiveSelf()) marker->SetActive(false);
}

} // namespace Duskvane
