// A live engine with the interface systems registered and a 1280x720 screen, plus builders for
// canvases and rects, shared by the interface tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

/// Rects equal within `eps` on every edge, printing both on failure.
inline ::testing::AssertionResult RectNear(const dv::Rect& a, const dv::Rect& b, float eps = 1e-3f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.width - b.width) <= eps &&
        std::fabs(a.height - b.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " vs expected " << b;
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        dv::Screen::Reset();
        engine.AddSystem(&events);
        engine.AddSystem(&canvasUpdate);
    }
    ~UiFixture() override { dv::Screen::Reset(); }

    dv::Scene& Scene() { return engine.ActiveScene(); }

    dv::RectTransform& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        dv::GameObject* go = Scene().CreateGameObject(name, nullptr, std::make_unique<dv::RectTransform>());
        go->AddComponent<dv::Canvas>()->sortingOrder = sortingOrder;
        return *dv::RectTransform::Of(*go);
    }

    /// A rect with the given anchors, anchored position and size delta.
    dv::RectTransform& MakeRect(const char* name, dv::Transform& parent, dv::Vector2 anchorMin = {0.5f, 0.5f},
                                dv::Vector2 anchorMax = {0.5f, 0.5f}, dv::Vector2 position = {},
                                dv::Vector2 size = {100, 100}) {
        dv::GameObject* go = Scene().CreateGameObject(name, &parent, std::make_unique<dv::RectTransform>());
        auto& rt = *dv::RectTransform::Of(*go);
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }

    /// A rect with an image covering it (a ray target).
    dv::Image& MakeImage(const char* name, dv::Transform& parent, dv::Vector2 position, dv::Vector2 size) {
        auto& rt = MakeRect(name, parent, {0, 0}, {0, 0}, position, size);
        rt.SetPivot({0, 0});
        return *rt.GetGameObject().AddComponent<dv::Image>();
    }

    void Frame() { engine.Step(1.0 / 60); }

    // The systems outlive the engine: it calls them while it tears its scene down.
    dv::EventSystem events;
    dv::CanvasUpdateSystem canvasUpdate;
    dv::Engine engine;
};
