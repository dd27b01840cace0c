#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/HeadlessHarness.h"
#include "support/UIDriver.h"

namespace gromble::test {

// A 1280x720 headless screen with the UI toolkit fresh (the harness resets it), text measured as 0.5 of the font size per
// character (so layouts do not depend on the installed fonts), and helpers to build boxes in code and to
// move a finger one record a frame.
class UITest : public ::testing::Test {
public:
    static constexpr float GLYPH_WIDTH = 0.5f;

    UITest() {
        engine::RenderPipeline::ResetForTests();
        engine::Text::SetMeasureFunction([](std::string_view line, float size, std::string_view) {
            return static_cast<float>(line.size()) * size * GLYPH_WIDTH;
        });
        fingerSource = engine::Input::AddSource([this] {
            if (finger.empty()) return;
            engine::Input::AddTouch(finger.front());
            finger.pop_front();
        });
    }
    ~UITest() override {
        engine::Input::RemoveSource(fingerSource);
        engine::RenderPipeline::ResetForTests();
    }

    // A root canvas at one pixel a unit.
    engine::SceneObject* MakeCanvas(const std::string& name = "UI", int sortingOrder = 0) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->AddRectTransform();
        o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // A box under parent, centred on the parent's centre plus an offset.
    static engine::SceneObject* MakeBox(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                        engine::Vector2 offset = {}) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent);
        engine::RectTransform& box = o->AddRectTransform();
        box.sizeDelta = size;
        box.anchoredPosition = offset;
        return o;
    }
    // A box filling its parent.
    static engine::SceneObject* MakeFill(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject* o = MakeBox(name, parent, {0, 0});
        o->GetRectTransform()->anchorMin = {0, 0};
        o->GetRectTransform()->anchorMax = {1, 1};
        return o;
    }
    static engine::Image* AddImage(engine::SceneObject* o, engine::Color color = engine::Color::White()) {
        auto* image = o->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
    // An image with a button that counts its clicks.
    engine::Button* MakeButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                               engine::Vector2 offset, int* clicks) {
        engine::SceneObject* o = MakeBox(name, parent, size, offset);
        AddImage(o);
        auto* button = o->AddComponent<engine::Button>();
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // Finger records, one a frame from the next frame on (screen pixels, y up).
    void Touch(engine::TouchPhase phase, engine::Vector2 at) {
        engine::Touch t;
        t.fingerId = 0;
        t.phase = phase;
        t.position = at;
        finger.push_back(t);
    }
    void TapAt(engine::Vector2 at) {
        Touch(engine::TouchPhase::BEGAN, at);
        Touch(engine::TouchPhase::ENDED, at);
    }
    // Down at `from`, moves in equal steps to `to`, up there.
    void DragFromTo(engine::Vector2 from, engine::Vector2 to, int steps) {
        Touch(engine::TouchPhase::BEGAN, from);
        for (int i = 1; i <= steps; ++i) Touch(engine::TouchPhase::MOVED, from + (to - from) * (float(i) / steps));
        Touch(engine::TouchPhase::ENDED, to);
    }
    void RunUntilFingerUp() {
        harness.RunUntil([this] { return finger.empty(); }, 1000);
        harness.RunFrames(1);
    }

    const engine::DrawList& Frame() const { return engine::RenderPipeline::Instance().Frame(); }
    // Screen pixels (y up) to the draw list's (y down).
    static engine::DrawPoint Down(engine::Vector2 p) { return {p.x, 720.0f - p.y}; }

    HeadlessHarness harness;
    std::deque<engine::Touch> finger;
    int fingerSource = 0;
};

}  // namespace gromble::test
