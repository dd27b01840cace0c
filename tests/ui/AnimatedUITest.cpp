#include <nlohmann/json.hpp>

#include "UIFixture.h"
#include "engine/anim/Animator.h"

namespace gromble::test {
namespace {

using namespace engine;

// A menu's show animation: the panel slides in from below and its face fades in.
constexpr const char* SLIDE_IN = R"({"$type": "AnimationClip", "frameRate": 60, "frames": 30, "loop": false,
    "curves": [{"path": "Panel", "property": "position.y", "keys": [[0, -300], [0.5, 0]]},
               {"path": "Panel", "property": "color.a", "keys": [[0, 0], [0.5, 1]]}]})";
constexpr const char* CONTROLLER = R"({"$type": "AnimatorController",
    "layers": [{"name": "Base", "defaultState": "Show", "states": [{"name": "Show", "clip": "Anim/SlideIn"}]}]})";

TEST_F(UITest, AnimatorMovesBoxesByTheirAnchoredPositionAndFadesGraphics) {
    harness.Resources().Put("Anim/SlideIn.json", SLIDE_IN);
    harness.Resources().Put("Anim/Menu.json", CONTROLLER);
    SceneObject* canvas = MakeCanvas();
    SceneObject* menu = MakeFill("Menu", canvas);
    Image* face = AddImage(MakeBox("Panel", menu, {200, 100}));
    menu->AddComponent<Animator>()->ReadFields(nlohmann::json{{"controller", "Anim/Menu"}});
    harness.RunFrames(16);
    // Half way through the slide: 150 below the centre, half faded, and drawn where the canvas placed it.
    EXPECT_NEAR(face->Rect()->anchoredPosition.y, -150.0f, 12.0f);
    EXPECT_NEAR(face->color.a, 0.5f, 0.05f);
    const DrawRect mid = Frame().FirstByObject("Panel")->Bounds();
    EXPECT_NEAR(mid.y, 360 - 50 + 150, 12.0f);
    harness.RunFrames(30);
    EXPECT_EQ(Frame().FirstByObject("Panel")->Bounds(), (DrawRect{540, 310, 200, 100}));
    EXPECT_FLOAT_EQ(Frame().FirstByObject("Panel")->color.a, 1.0f);
}

}  // namespace
}  // namespace gromble::test
