/*
 * Fits each instance's "SafeArea" child to the usable part of the screen by anchors given as
 * fractions of its size. The instances share one cached orientation, resolution and safe area, and
 * the first in the list compares them with the screen each frame on behalf of the others. A
 * changed safe area is applied to every living instance, while a changed orientation or resolution
 * raises the shared event.
 */
#include "ui/SafeAreaResizer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Duskvane {

namespace {

dv::Vector2 ScreenResolution() {
    return {float(dv::Screen::Width()), float(dv::Screen::Height())};
}

// An exact comparison suits this use, since it checks a stored copy against a fresh reading, not
// computed values.
bool SameRect(const dv::Rect& a, const dv::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

SafeAreaResizer::Shared& SafeAreaResizer::State() {
    // Created on first use and kept for the whole run, so it outlives the scenes whose instances
    // register in it.
    static Shared shared;
    return shared;
}

dv::Event<>& SafeAreaResizer::OnResolutionOrOrientationChanged() {
    static dv::Event<> event;
    return event;
}

void SafeAreaResizer::Awake() {
    Shared& shared = State();
    // Dead handles are dropped first, so the front of the list, which does the polling, is a
    // living instance.
    std::erase_if(shared.instances, [](const dv::Handle<SafeAreaResizer>& h) { return !h.Get(); });
    if (std::find(shared.instances.begin(), shared.instances.end(), dv::Handle<SafeAreaResizer>(this)) ==
        shared.instances.end())
        shared.instances.emplace_back(this);
    // Without such a child the handle stays empty and ApplySafeArea does nothing for this
    // instance.
    if (dv::Transform* child = GetTransform().Find("SafeArea")) safeAreaRect = dv::RectTransform::Of(*child);
    // Only the first instance measures the screen; later ones lay themselves out from the same
    // cached values.
    if (!shared.initialised) {
        shared.initialised = true;
        shared.orientation = dv::Screen::Orientation();
        shared.resolution = ScreenResolution();
        shared.safeArea = dv::Screen::SafeArea();
    }
    ApplySafeArea();
}

void SafeAreaResizer::OnDestroy() {
    Shared& shared = State();
    // This instance is named explicitly because its handle may still resolve during destruction.
    // If it was the front one, the next in the list takes over the polling.
    std::erase_if(shared.instances,
                  [this](const dv::Handle<SafeAreaResizer>& h) { return !h.Get() || h.Get() == this; });
    if (shared.instances.empty()) shared = Shared{}; // the next scene's first layout measures afresh
}

void SafeAreaResizer::ApplySafeArea() {
    dv::RectTransform* rect = safeAreaRect.Get();
    if (!rect) return;
    const dv::Rect area = State().safeArea;
    // Layouts cover the whole screen; the canvas's own rect may still hold last frame's size.
    const dv::Vector2 size = ScreenResolution();
    // On a 1000 by 2000 screen, an area at 0, 100 sized 1000 by 1800 gives anchors from 0, 0.05 to
    // 1, 0.95.
    rect->SetAnchorMin({area.x / size.x, area.y / size.y});
    rect->SetAnchorMax({(area.x + area.width) / size.x, (area.y + area.height) / size.y});
}

void SafeAreaResizer::Update() {
    Shared& shared = State();
    // One poller is enough, and it keeps the event from being raised once per instance.
    if (shared.instances.empty() || shared.instances.front().Get() != this) return;
    if (dv::Device::IsMobile() && dv::Screen::Orientation() != shared.orientation) {
        shared.orientation = dv::Screen::Orientation();
        // Storing the resolution here as well keeps the last check from raising the event a second
        // time for the same turn.
        shared.resolution = ScreenResolution();
        OnResolutionOrOrientationChanged().Invoke();
    }
    if (!SameRect(dv::Screen::SafeArea(), shared.safeArea)) {
        // Stored before the loop, because ApplySafeArea reads the shared value and not the screen.
        shared.safeArea = dv::Screen::SafeArea();
        for (const auto& instance : shared.instances)
            if (SafeAreaResizer* resizer = instance.Get()) resizer->ApplySafeArea();
    }
    if (ScreenResolution() != shared.resolution) {
        shared.resolution = ScreenResolution();
        OnResolutionOrOrientationChanged().Invoke();
    }
}

} // namespace Duskvane
