/*
 * Builds small backgrounds from JSON written in the tests, runs them under the game scene's camera
 * and compares the layers' fields and transforms with numbers worked out by hand. The JSON helpers
 * nest into one template document, which the fixture stores as an in-memory resource and
 * instantiates; a test then moves the camera and runs the background one frame at a time. The
 * chain tests and the repeatable part of the bubble test seed the random generator before they
 * build. The last test leaves these made-up documents and spawns the game's own environments at
 * different quality settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <typeinfo>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/Game.h"
#include "core/GameCamera.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "generation/Background.h"
#include "generation/BackgroundBubble.h"
#include "generation/BackgroundLoopLayer.h"
#include "generation/ObjectSpawner.h"
#include "physics/Body.h"
#include "support/GameSession.h"

using nlohmann::json;
using ::testing::HasSubstr;

namespace gromble::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Takes the fields by value, so the type can be added here while the caller's object stays as it
// was.
json Layer(const std::string& type, json fields) {
    fields["type"] = type;
    return fields;
}

// The scale is the share of the camera's movement by which a layer shifts against the view. At 0
// it rests on the screen, at 1 it rests in the world, and at 0.5 a camera step of 2 moves it 1
// unit the other way.
json Info(float scale, const char* anchor = "NONE") { return {{"scale", scale}, {"verticalAnchor", anchor}}; }

json Mesh(const char* shader) {
    return {{"type", "MeshRenderer"}, {"material", {{"shader", shader}}}};
}

// A component or child list may hold one entry or several. An argument written as {} does not pick
// the default: it becomes a null JSON value, so the calls that skip the children to reach the
// scale store null there.
json Node(const std::string& name, json components, json children = json::array(), json scale = {1, 1, 1},
          json position = {0, 0, 0}) {
    return {{"name", name}, {"position", position}, {"scale", scale}, {"components", components}, {"children", children}};
}

json BackgroundTemplate(json layerNames, json children) {
    // The layer names are paths below the root, such as "Strip" or "Rocks/B". The array is spelled
    // out with json::array because plain braces around key and value pairs are read as an object,
    // which would lose the component list.
    return {{"$type", "Template"},
            {"root", Node("Fixture", json::array({{{"type", "Background"}, {"layerProcessors", layerNames}}}), children)}};
}

// The states carry nothing but their names. That gives the bubble template a controller to refer
// to, with Idle as the state it starts in.
json PopClip() {
    return {{"$type", "AnimatorController"},
            {"layers", json::array({{{"name", "Base"}, {"defaultState", "Idle"},
                                     {"states", json::array({{{"name", "Idle"}}, {{"name", "Bubble_Pop"}}})}}})}};
}

// The game scene with its camera; fixture backgrounds are put in memory and made from there.
class BackgroundTest : public CoreFixture {
protected:
    // The scene is built first because the camera comes from it. Both resources are stored with
    // their .json ending but referred to without it, as the controller path in the bubble and the
    // template path in Make show.
    void SetUp() override {
        game = session.Build();
        ASSERT_NE(game, nullptr);
        camera = game->GetGameCamera();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(harness.Resources().Put("Fixture/BubblePop.json", PopClip().dump()));
        const json bubble = {{"$type", "Template"},
                             {"root", Node("Bubble", json::array({{{"type", "SpriteRenderer"}, {"shape", "Circle"}},
                                                                  {{"type", "Animator"}, {"controller", "Fixture/BubblePop"}},
                                                                  {{"type", "Bubble"}}}))}};
        ASSERT_TRUE(harness.Resources().Put("Fixture/Bubble.json", bubble.dump()));
    }

    // Returns null when the template cannot be instantiated or has no Background, so callers
    // assert on the result. The camera is handed over here, before any frame runs.
    Background* Make(const json& document) {
        // The counter outlives a single test, so each document gets a path of its own and a later
        // one cannot be mistaken for an earlier one under the same name.
        static int made = 0;
        const std::string path = "Fixture/Background" + std::to_string(made++);
        // An ASSERT cannot be used here, as it returns without a value; a failed store is recorded
        // and the function goes on.
        EXPECT_TRUE(harness.Resources().Put(path + ".json", document.dump()));
        engine::SceneObject* node = engine::Template::Instantiate(path);
        Background* background = node != nullptr ? node->GetComponent<Background>() : nullptr;
        if (background != nullptr) background->SetGameCamera(camera);
        return background;
    }

    // The camera shown at x (and y), then one background frame.
    void Frame(Background& background, float x, float y = 4.5f, float dt = FRAME) {
        // The camera moves before the background runs, because the layers are placed from where
        // the camera is in that frame. With the order reversed each expectation would lag by one
        // frame.
        camera->SetPosition({x, y});
        background.Run(dt);
    }

    // Looks up the node by its path below the background's root. Null means either that the node
    // is missing or that it lacks a component of that type.
    template <class T>
    static T* LayerOf(Background& background, const std::string& path) {
        engine::SceneObject* node = background.Owner().FindChild(path);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

    bool LoggedPart(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    GameSession session{harness};
    Game* game = nullptr;
    GameCamera* camera = nullptr;
};

// --- the texture strip ---

TEST_F(BackgroundTest, StripOffsetIsTheParallaxShareOfTheCameraInTextureWidthsKeepingItsSign) {
    Background* background = Make(BackgroundTemplate(
        {"Strip"}, {Node("Strip", {Mesh("Scroll"), Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.5f)}})}, {},
                         {20, 4, 1})}));
    ASSERT_NE(background, nullptr);
    auto* strip = LayerOf<BackgroundLayerProcessor>(*background, "Strip");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->material, nullptr);
    // The offset is the camera's x times 0.5, divided by the strip's width of 20, with whole turns
    // removed. At 30 this is 15 / 20 = 0.75, at 40 it is exactly one turn and so 0, and at -10 it
    // is -0.25. The jumps between the cases show that it comes from the camera's position and not
    // from summed steps.
    const struct {
        float x;
        float offset;
    } cases[] = {{30.0f, 0.75f}, {40.0f, 0.0f}, {-10.0f, -0.25f}, {5.0f, 0.125f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        Frame(*background, c.x);
        EXPECT_FLOAT_EQ(strip->layerOffsetUs, c.offset);
        EXPECT_FLOAT_EQ(strip->material->GetTextureOffset("_MainTex").x, c.offset);
        // The background itself stays on the camera sideways and keeps its height.
        EXPECT_FLOAT_EQ(background->Owner().GetTransform().Position().x, c.x);
        EXPECT_FLOAT_EQ(background->Owner().GetTransform().Position().y, 0.0f);
    }
    background->Reset();
    EXPECT_EQ(strip->layerOffsetUs, 0.0f);

    // What the renderer records: the offset wrapped into the picture, so -0.25 starts three quarters in.
    Frame(*background, -10.0f);
    // The draw commands can be searched only after the pipeline has recorded a frame.
    engine::RenderPipeline::Instance().RenderFrame();
    const engine::DrawCommand* drawn = engine::RenderPipeline::Instance().Frame().FirstByObject("Strip");
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(drawn->material.has_value());
    EXPECT_EQ(drawn->material->GetEffect(), engine::Material::Effect::SCROLL);
    EXPECT_FLOAT_EQ(drawn->textureOffset[0], 0.75f);
}

// All three layers start at the same height, so the anchor alone decides where they end. An
// anchored layer sits half its height inside the edge, moved 0.5 outwards to overlap it, while the
// one without an anchor keeps its 2.
TEST_F(BackgroundTest, AnchoredLayersKeepToTheViewsTopOrBottomEdge) {
    Background* background = Make(BackgroundTemplate(
        {"Top", "Bottom", "Free"},
        {Node("Top", {Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.1f, "TOP")}})}, {}, {30, 4, 1}, {0, 2, 0}),
         Node("Bottom", {Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.1f, "BOTTOM")}})}, {}, {30, 4, 1}, {0, 2, 0}),
         Node("Free", {Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.1f, "NONE")}})}, {}, {30, 4, 1}, {0, 2, 0})}));
    ASSERT_NE(background, nullptr);
    // The heights lie on both sides of 0. Since the background keeps its own height at 0, a
    // layer's local height can be compared directly with the camera's bounds.
    for (float y : {4.5f, -3.0f, 12.0f}) {
        SCOPED_TRACE(y);
        Frame(*background, 7.0f, y);
        EXPECT_FLOAT_EQ(background->Owner().FindChild("Top")->GetTransform().LocalPosition().y,
                        camera->GetTopBound() - 2.0f + 0.5f);
        EXPECT_FLOAT_EQ(background->Owner().FindChild("Bottom")->GetTransform().LocalPosition().y,
                        camera->GetBottomBound() + 2.0f - 0.5f);
        EXPECT_FLOAT_EQ(background->Owner().FindChild("Free")->GetTransform().LocalPosition().y, 2.0f);
    }
    // The top bound 6 and a height of 4 put the layer at 4.5; the bottom bound -6 puts it at -4.5.
    const float halfHeight = camera->GetHalfScreenH() * std::max(camera->GetDisplayZoom(), 1.0f);
    // Placing the centre half a view below 6 puts the top edge at exactly 6, whatever the screen
    // size. The layer's centre is then 6 - 2 + 0.5 = 4.5. The step of 0 seconds shows that
    // anchoring needs no time to pass.
    camera->SetPosition({0.0f, 6.0f - halfHeight});
    background->Run(0.0f);
    EXPECT_FLOAT_EQ(background->Owner().FindChild("Top")->GetTransform().LocalPosition().y, 4.5f);
    camera->SetPosition({0.0f, -6.0f + halfHeight});
    background->Run(0.0f);
    EXPECT_FLOAT_EQ(background->Owner().FindChild("Bottom")->GetTransform().LocalPosition().y, -4.5f);
}

// --- water ---

TEST_F(BackgroundTest, WaterWavesAndGlowFollowTheirTime) {
    Background* background = Make(BackgroundTemplate(
        {"Water"}, {Node("Water", {Mesh("Water"), Layer("BackgroundWaterLayerProcessor", {{"layerInfo", Info(1.0f, "BOTTOM")}})},
                         {}, {60, 4, 1})}));
    ASSERT_NE(background, nullptr);
    auto* water = LayerOf<BackgroundWaterLayerProcessor>(*background, "Water");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->material, nullptr);
    EXPECT_NEAR(water->material->GetFloat("_WaveNumber"), 62.83f, 0.01f);
    EXPECT_FLOAT_EQ(water->material->GetFloat("_Amplitude"), 0.005f);
    EXPECT_EQ(water->material->GetFloat("_Multiplier", -1.0f), 0.0f);

    // The multipliers fit half the absolute value of sin(t * pi / 2): at 0.5 that is 0.5 * 0.7071
    // = 0.3536, at 2 it is 0, and at 3 the sine is -1 but the result is again 0.5. The glow
    // therefore never goes negative in these cases.
    const struct {
        float t;
        float multiplier;
    } cases[] = {{0.5f, 0.3536f}, {1.0f, 0.5f}, {2.0f, 0.0f}, {3.0f, 0.5f}, {4.5f, 0.3536f}, {5.0f, 0.5f}};
    float t = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // Each step is the difference from the previous case, so the layer's summed time arrives
        // at the listed value. The camera moves along as well, to show that neither value depends
        // on where it is.
        Frame(*background, 3.0f * c.t, 4.5f, c.t - t);
        t = c.t;
        EXPECT_NEAR(water->material->GetFloat("_Multiplier"), c.multiplier, 1e-3f);
        // The phase grows by 5 a second and is wrapped at a full turn: at t = 2 it is 10 - 6.2832
        // = 3.7168.
        EXPECT_NEAR(water->material->GetFloat("_Phase"), std::fmod(c.t * 5.0f, 6.2831853f), 1e-4f);
    }
    background->Reset();
    EXPECT_EQ(water->t, 0.0f);

    engine::RenderPipeline::Instance().RenderFrame();
    const engine::DrawCommand* drawn = engine::RenderPipeline::Instance().Frame().FirstByObject("Water");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->material->GetEffect(), engine::Material::Effect::WATER);
    EXPECT_TRUE(drawn->material->HasProperty("_Phase"));
}

// --- single sprites and groups ---

TEST_F(BackgroundTest, DiscreteLayerMovesByItsShareAndIsPlacedAheadOnceBehindTheView) {
    // The offsets allow a height between 0 and 3, yet the rock starts at 1 with a depth of 7. This
    // lets the loop below tell whether placing it again touches anything but x.
    Background* background = Make(BackgroundTemplate(
        {"Rock"}, {Node("Rock", {Layer("BackgroundLayerDiscrete", {{"layerInfo", Info(0.5f)},
                                                                    {"OffsetMin", {60, 0}}, {"OffsetMax", {70, 3}}})},
                        {}, {4, 3, 1}, {0, 1, 7})}));
    ASSERT_NE(background, nullptr);
    auto* rock = LayerOf<BackgroundLayerDiscrete>(*background, "Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->width, 4.0f);
    const float behind = -camera->GetMaxHalfScreenW() - 2.0f;  // the right edge leaves the view there
    float x = 0.0f;
    float expected = 0.0f;
    int placements = 0;
    // The camera moves 0.5 a frame and the rock goes back by half of that, 125 units over the
    // whole loop. The first placement comes once it is behind the view, and each further one after
    // 60 to 70 units more, which leaves room for two.
    for (int frame = 0; frame < 500; ++frame) {
        x += 0.5f;
        Frame(*background, x);
        const engine::Vector3 at = rock->GetTransform().LocalPosition();
        expected -= 0.25f;
        // The comparison is strict: a rock whose right edge just reaches the border of the view
        // stays where it is until the next frame.
        if (expected < behind) {
            ++placements;
            EXPECT_GE(at.x - expected, 60.0f);
            EXPECT_LE(at.x - expected, 70.0f);
            // The distance is random, so the expected place is taken over from the rock once its
            // range has been checked. From there the steps of 0.25 are exact again.
            expected = at.x;
        }
        ASSERT_FLOAT_EQ(at.x, expected) << "frame " << frame;
        EXPECT_FLOAT_EQ(at.y, 1.0f);  // re-placement keeps the height
        EXPECT_FLOAT_EQ(at.z, 7.0f);
    }
    EXPECT_EQ(placements, 2);
    background->Reset();
    EXPECT_EQ(rock->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_EQ(rock->lastMovePos, 0.0f);
}

TEST_F(BackgroundTest, GroupPushesAPlacedMemberPastTheOthersAndRunsEachMemberOnce) {
    // "B" is listed by the background as well: it must still move once a frame, by its group.
    Background* background = Make(BackgroundTemplate(
        {"Rocks", "Rocks/B"},
        {Node("Rocks", {Layer("BackgroundLayerDiscreteMulti", {{"layerInfo", Info(0.5f)}, {"Layers", {"B", "A", "C"}}})},
              {Node("A", {Layer("BackgroundLayerDiscrete", {{"layerInfo", Info(0.5f)}, {"OffsetMin", {30, 0}}, {"OffsetMax", {30, 0}}})},
                    {}, {4, 2, 1}, {-40, 0, 0}),
               Node("B", {Layer("BackgroundLayerDiscrete", {{"layerInfo", Info(0.5f)}, {"OffsetMin", {30, 0}}, {"OffsetMax", {30, 0}}})},
                    {}, {4, 2, 1}, {-8, 0, 0}),
               Node("C", {Layer("BackgroundLayerDiscrete", {{"layerInfo", Info(0.5f)}, {"OffsetMin", {30, 0}}, {"OffsetMax", {30, 0}}})},
                    {}, {4, 2, 1}, {0, 0, 0})})}));
    ASSERT_NE(background, nullptr);
    auto* group = LayerOf<BackgroundLayerDiscreteMulti>(*background, "Rocks");
    auto* a = LayerOf<BackgroundLayerDiscrete>(*background, "Rocks/A");
    auto* b = LayerOf<BackgroundLayerDiscrete>(*background, "Rocks/B");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Layers.size(), 3u);
    EXPECT_EQ(a->multiOption, group);
    // One processor remains although two paths are listed: the group has taken B over. If B also
    // stayed in the background's own list, it would move twice a frame.
    EXPECT_EQ(background->layerProcessors.size(), 1u);

    // Rectangles 4 wide: a wished centre at 1 overlaps C at 0 and lands at 0 + 4 + 1.
    EXPECT_FLOAT_EQ(group->GetValidPosition(a, {1.0f, 0.0f}, {4, 2}).x, 5.0f);
    // Edges that only touch do not overlap: -4 touches both B (-8) and C (0).
    EXPECT_FLOAT_EQ(group->GetValidPosition(a, {-4.0f, 0.0f}, {4, 2}).x, -4.0f);
    // Pushed past B onto C, then past C; the height stays the wished one.
    const engine::Vector2 chained = group->GetValidPosition(a, {-7.0f, 0.5f}, {4, 2});
    EXPECT_FLOAT_EQ(chained.x, 5.0f);
    EXPECT_FLOAT_EQ(chained.y, 0.5f);

    // The members run in the order of the Layers list: B, then A, then C. When A is placed, C is
    // therefore still at 0 and merely touches a rectangle at -4. Had C already moved to -1, A
    // would have been pushed on to 4.
    Frame(*background, 2.0f);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalPosition().x, -9.0f);  // once: 2 x 0.5
    // A left the view: placed 30 ahead (at -11) it would overlap B, moved first to -9, so it goes to -9 + 4 + 1.
    EXPECT_FLOAT_EQ(a->GetTransform().LocalPosition().x, -4.0f);
}

// --- the chain ---

json ChainTemplate(float parallax, json lines, float postLength = 50.0f) {
    // A line starting with 0 names a child and its least and greatest number of repeats; one
    // starting with 1 is a gap with its least and greatest length. The Post's horizontal scale is
    // the length of its piece.
    return BackgroundTemplate(
        {"Fence"}, {Node("Fence", {Layer("BackgroundLoopLayerProcessor", {{"layerInfo", Info(parallax)}, {"configInfos", lines}})},
                         {Node("Post", {Mesh("Sprite")}, {}, {postLength, 2, 1})})});
}

// Follows the chain over 3000 units and writes down each element it lays. At a parallax of 1 the
// chain rests in the world, and at 0 it travels with the camera.
TEST_F(BackgroundTest, ChainLaysEachPieceItsRepeatsThenTheGapAtBothParallaxEnds) {
    for (float parallax : {1.0f, 0.6f, 0.0f}) {
        SCOPED_TRACE(parallax);
        engine::Random::InitState(11);
        Background* background = Make(ChainTemplate(parallax, {"0 Post 2 2", "1 50 60"}));
        ASSERT_NE(background, nullptr);
        auto* chain = LayerOf<BackgroundLoopLayerProcessor>(*background, "Fence");
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(chain->numBaseObjects, 2);
        engine::SceneObject* post = background->Owner().FindChild("Fence/Post");
        std::vector<int> laid{chain->curId};
        float lastCurPos = chain->curPos;
        float x = 0.0f;
        for (int frame = 0; frame < 4000; ++frame) {
            x += 0.75f;
            Frame(*background, x);
            // A new element is recognised by its position, not by its id: two repeats of the same
            // piece follow each other with the id 0 both times.
            if (chain->curPos != lastCurPos) {
                laid.push_back(chain->curId);
                lastCurPos = chain->curPos;
            }
            // The piece shows whenever it is in the pair, and only then.
            const bool inPair = chain->curId == 0 || chain->nextId == 0;
            ASSERT_EQ(post->ActiveSelf(), inPair) << "frame " << frame;
            const float offset = (1.0f - parallax) * x;
            if (chain->curId == 0 && chain->nextId == 0) {
                // Both copies by one object: it rests and its texture scrolls with the piece.
                EXPECT_FLOAT_EQ(post->GetTransform().LocalPosition().x, 0.0f);
                // The shift is how far the piece's centre lies behind the camera, as a share of
                // its length. A centre 10 units behind, with a length of 50, gives 10 / 50 = 0.2.
                const float shift = -(offset + chain->curPos - x) / chain->curLen;
                EXPECT_NEAR(chain->baseObjects[0].material->GetTextureOffset("_MainTex").x, shift, 1e-4f);
            } else if (chain->curId == 0) {
                EXPECT_NEAR(post->GetTransform().Position().x, offset + chain->curPos, 1e-2f);
            }
        }
        if (parallax == 0.0f) {
            // Still on screen: the first piece never leaves the view, nothing else is laid.
            EXPECT_EQ(laid.size(), 1u);
            EXPECT_TRUE(post->ActiveSelf());
            EXPECT_FLOAT_EQ(post->GetTransform().LocalPosition().x, 0.0f);
        } else {
            // Nine elements are three full rounds. A round is at most 50 + 50 + 60 = 160 long, and
            // even at a parallax of 0.6 the view passes 1800 units of chain, so there is ample
            // room.
            ASSERT_GE(laid.size(), 9u);
        }
        // Two pieces, then the gap, over and over.
        for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(laid[i], i % 3 == 2 ? 1 : 0) << "element " << i;
        background->Kill();
        // The killed background goes away in the next engine frame, so one is run before the
        // following one is built.
        harness.RunFrames(1);
    }
}

TEST_F(BackgroundTest, ChainWalksBackWhenTheCameraReturnsAndCatchesUpAfterAJump) {
    engine::Random::InitState(3);
    Background* background = Make(ChainTemplate(1.0f, {"0 Post 1 3", "1 50 70"}, 60.0f));
    ASSERT_NE(background, nullptr);
    auto* chain = LayerOf<BackgroundLoopLayerProcessor>(*background, "Fence");
    // Tells whether the current and the next element together span the widest view around x. A
    // negative next id means there is no next element, so only the current one counts. At a
    // parallax of 1 chain positions are world positions, so no offset is needed.
    const auto covers = [&](float x) {
        const float w = camera->GetMaxHalfScreenW();
        const float a = chain->curPos - chain->curLen * 0.5f;
        const float b = chain->curPos + chain->curLen * 0.5f + (chain->nextId >= 0 ? chain->nextLen : 0.0f);
        return a <= x - w && b >= x + w;
    };
    float x = 0.0f;
    for (int frame = 0; frame < 300; ++frame) Frame(*background, x += 1.0f);
    // Walking back 500 after going forward 300 ends at -200, so the chain must also grow to the
    // left of where it began.
    for (int frame = 0; frame < 500; ++frame) {
        Frame(*background, x -= 1.0f);
        ASSERT_TRUE(covers(x)) << "frame " << frame;
    }
    // A leap far along: the walk is bounded per frame and the chain has caught up a few frames later.
    x += 50000.0f;
    Frame(*background, x);
    // The elements are at least 50 long, so the leap spans about 1000 of them at most. The limit
    // of 2000 frames is enough even at one element a frame, and it ends the loop should the chain
    // never arrive.
    for (int frame = 0; frame < 2000 && !covers(x); ++frame) Frame(*background, x);
    EXPECT_TRUE(covers(x));
}

// --- bubbles ---

TEST_F(BackgroundTest, BubblesPopOneAFrameInTheirBoxAndDriftWithTheirShare) {
    const auto bubbles = [&](float from) {
        return Make(BackgroundTemplate(
            {"Bubbles"}, {Node("Bubbles", {Layer("BackgroundLayerBubble", {{"layerInfo", Info(0.5f)},
                                                                             {"From", {-10, -4}}, {"To", {10, -2}},
                                                                             {"SpawnOffsetFrom", from}, {"SpawnOffsetTo", 0.2},
                                                                             {"BubbleTemplate", "Fixture/Bubble"}})})}));
    };
    {
        Background* background = bubbles(0.0f);
        auto* layer = LayerOf<BackgroundLayerBubble>(*background, "Bubbles");
        // A shortest interval of 0 is raised to 0.05. The number of bubbles follows from it: 23
        // here, but 12 below, where the interval is 0.1.
        EXPECT_FLOAT_EQ(layer->SpawnOffsetFrom, 0.05f);
        EXPECT_EQ(layer->bubbles.size(), 23u);
        background->Kill();
    }
    // Seeds before building, so that everything drawn at random from then on repeats. Returns
    // where each bubble stood at the end of the frame in which it popped.
    const auto popped = [&](std::uint32_t seed) {
        engine::Random::InitState(seed);
        Background* background = bubbles(0.1f);
        auto* layer = LayerOf<BackgroundLayerBubble>(*background, "Bubbles");
        EXPECT_EQ(layer->bubbles.size(), 12u);
        std::vector<engine::Vector3> places;
        // A long frame pops one bubble, not several.
        Frame(*background, 0.0f, 4.5f, 1.0f);
        // A full second holds at least five intervals of 0.2 or less, yet the index has moved on
        // by one.
        EXPECT_EQ(layer->index, 1);
        float x = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            const int before = layer->index;
            Frame(*background, x += 0.25f);
            if (layer->index != before) {
                // The index names the bubble that pops next, so the one that has just popped is at
                // its previous value. It wraps around: at least 20 pops are expected from 12
                // bubbles.
                const engine::Vector3 at = layer->bubbles[static_cast<std::size_t>(before)]->GetTransform().LocalPosition();
                // Popped this frame, then moved back by this frame's share.
                const float x0 = at.x + 0.125f;
                EXPECT_GE(x0, -10.0f - 1e-4f);
                EXPECT_LE(x0, 10.0f + 1e-4f);
                EXPECT_GE(at.y, -4.0f);
                EXPECT_LE(at.y, -2.0f);
                places.push_back(at);
            }
        }
        // Every bubble drifts by its layer's share of the camera's movement.
        const engine::Vector3 before = layer->bubbles[0]->GetTransform().LocalPosition();
        const int index = layer->index;
        layer->counter = -100.0f;  // no pop in the next frame
        // A camera step of 4 at a share of 0.5 moves the bubble 2 units back.
        Frame(*background, x + 4.0f);
        EXPECT_FLOAT_EQ(layer->bubbles[0]->GetTransform().LocalPosition().x, before.x - 2.0f);
        EXPECT_EQ(layer->index, index);
        background->Kill();
        return places;
    };
    const std::vector<engine::Vector3> first = popped(5);
    // 240 frames are 4 seconds, and with intervals of at most 0.2 that makes about 20 pops at the
    // slowest.
    EXPECT_GE(first.size(), 20u);
    const std::vector<engine::Vector3> again = popped(5);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].x, again[i].x);
}

// --- sensors, the drop, Kill, faulty layers ---

TEST_F(BackgroundTest, SensorsFollowTheirObjectEnabledOnlyWhileItIsActiveAndGoWithKill) {
    Background* background = Make(BackgroundTemplate(
        {"Water"},
        {Node("Water", {Mesh("Water"), Layer("BackgroundWaterLayerProcessor",
                                             {{"layerInfo", Info(1.0f, "BOTTOM")},
                                              {"physicsObjectInfos", {{{"min", {-30, -2}}, {"max", {30, 1}}, {"transform", "Water/Surface"}, {"name", "water"}},
                                                                      {{"min", {-1, -1}}, {"max", {1, 1}}, {"transform", "Water"}, {"name", "other"}}}}})},
              {Node("Surface", json::array(), {}, {1, 1, 1}, {0, 1, 0})}, {60, 4, 1})}));
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->physicsObjects.size(), 2u);
    physics::Body* body = background->physicsObjects[0].body;
    EXPECT_NE(body->GetTreeNode(), nullptr) << "the sensor is in the world";
    EXPECT_TRUE(body->IsSensor());
    // A sensor starts disabled and is enabled by the first frame, which also puts it on its
    // object.
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FALSE(body->IsStatic());
    EXPECT_EQ(body->GetCategory(), Game::BACKGROUND);
    EXPECT_EQ(body->GetMask(), Game::PLAYER | Game::ENEMY);
    EXPECT_EQ(body->GetGravityScale(), 0.0f);

    Frame(*background, 12.0f);
    const engine::Vector3 surface = background->Owner().FindChild("Water/Surface")->GetTransform().Position();
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_FLOAT_EQ(body->GetPosition().x, surface.x);
    EXPECT_FLOAT_EQ(body->GetPosition().y, surface.y);

    // Only the child is switched off. The second sensor follows the parent, which stays active, so
    // it has to remain enabled.
    background->Owner().FindChild("Water/Surface")->SetActive(false);
    Frame(*background, 13.0f);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_TRUE(background->physicsObjects[1].body->IsEnabled());
    background->Owner().FindChild("Water/Surface")->SetActive(true);
    Frame(*background, 14.0f);
    EXPECT_TRUE(body->IsEnabled());

    int calls = 0;
    background->SetCollisionNotifyCallback("water", [&](const physics::CollisionInfo&) { ++calls; });
    // The collision is reported by hand to both bodies, so no physics step is needed and the count
    // depends on the names alone.
    body->ReportCollision(nullptr, nullptr, {0, 1}, {0, 0}, 0.0f);
    background->physicsObjects[1].body->ReportCollision(nullptr, nullptr, {0, 1}, {0, 0}, 0.0f);
    EXPECT_EQ(calls, 1) << "only the sensors of that name report to it";

    // Kill empties the background's list, so the pointers are copied first to check that each body
    // has left the world.
    const std::vector<physics::Body*> bodies{background->physicsObjects[0].body, background->physicsObjects[1].body};
    engine::Ref<engine::SceneObject> node(&background->Owner());
    background->Kill();
    EXPECT_TRUE(background->physicsObjects.empty());
    for (physics::Body* sensor : bodies) EXPECT_EQ(sensor->GetTreeNode(), nullptr);
    harness.RunFrames(1);
    EXPECT_FALSE(node);
}

TEST_F(BackgroundTest, LayersAboveTheShaderLevelOfDetailAreDroppedAtCreation) {
    const json document = BackgroundTemplate(
        {"Cheap", "Rich"},
        {Node("Cheap", {Mesh("Scroll"), Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.2f)}, {"LevelOfDetailRequire", 100}})}),
         Node("Rich", {Mesh("Scroll"), Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.3f)}, {"LevelOfDetailRequire", 300}})})});
    // The limit is inclusive: a layer that requires 300 stays at a maximum of 300 and goes at 299.
    // At 50 both are dropped, and the background still exists without layers.
    const struct {
        int maximum;
        std::size_t layers;
        bool richActive;
    } cases[] = {{1000000, 2, true}, {300, 2, true}, {299, 1, false}, {50, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        // The limit must be set before the background is made, since the layers are sorted out at
        // creation.
        engine::ShaderGlobals::SetMaximumLOD(c.maximum);
        Background* background = Make(document);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->layerProcessors.size(), c.layers);
        EXPECT_EQ(background->Owner().FindChild("Rich")->ActiveSelf(), c.richActive);
        background->Kill();
    }
}

TEST_F(BackgroundTest, FaultyLayersAreLeftOutAndLoggedWhileTheRestRun) {
    // Each case holds one layer that must be refused and a part of the message expected for it.
    // One bad line is enough to refuse a whole chain, as in the first case, where the Post line
    // alone would be valid. In the unreadable line the fault is the second space after the 0.
    const struct {
        const char* name;
        json layer;
        const char* logged;
    } cases[] = {
        {"zero-length gap", Layer("BackgroundLoopLayerProcessor", {{"layerInfo", Info(1)}, {"configInfos", {"0 Post 1 1", "1 0 0"}}}),
         "length of 0 or less"},
        {"negative gap", Layer("BackgroundLoopLayerProcessor", {{"layerInfo", Info(1)}, {"configInfos", {"1 -3 -1"}}}),
         "length of 0 or less"},
        {"zero-length piece", Layer("BackgroundLoopLayerProcessor", {{"layerInfo", Info(1)}, {"configInfos", {"0 Flat 1 1"}}}),
         "length of 0 or less"},
        {"missing child", Layer("BackgroundLoopLayerProcessor", {{"layerInfo", Info(1)}, {"configInfos", {"0 Nothing 1 2"}}}),
         "names no child"},
        {"unreadable line", Layer("BackgroundLoopLayerProcessor", {{"layerInfo", Info(1)}, {"configInfos", {"0  Post 1 2"}}}),
         "cannot be read"},
        {"water without material", Layer("BackgroundWaterLayerProcessor", {{"layerInfo", Info(1)}}), "water without a material"},
        {"bubbles without template", Layer("BackgroundLayerBubble", {{"layerInfo", Info(1)}}), "bubbles without a template"},
        {"group member missing", Layer("BackgroundLayerDiscreteMulti", {{"layerInfo", Info(1)}, {"Layers", {"Nobody"}}}),
         "no discrete layer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a message from an earlier one cannot satisfy the checks
        // below.
        logLines.clear();
        Background* background = Make(BackgroundTemplate(
            {"Bad", "Good"},
            {Node("Bad", {c.layer}, {Node("Post", {Mesh("Sprite")}, {}, {50, 2, 1}), Node("Flat", {Mesh("Sprite")}, {}, {0, 2, 1})}),
             Node("Good", {Mesh("Scroll"), Layer("BackgroundLayerProcessor", {{"layerInfo", Info(0.5f)}})}, {}, {10, 2, 1})}));
        ASSERT_NE(background, nullptr);
        ASSERT_EQ(background->layerProcessors.size(), 1u);
        EXPECT_EQ(background->layerProcessors[0]->Owner().Name(), "Good");
        EXPECT_FALSE(background->Owner().FindChild("Bad")->ActiveSelf());
        EXPECT_TRUE(LoggedPart(c.logged));
        EXPECT_TRUE(LoggedPart("Bad"));
        Frame(*background, 5.0f);
        // The remaining layer still works: 5 * 0.5 / 10 = 0.25.
        EXPECT_FLOAT_EQ(background->layerProcessors[0]->layerOffsetUs, 0.25f);
        background->Kill();
    }
}

// --- the shipped backgrounds ---

TEST_F(BackgroundTest, EveryShippedBackgroundLoadsAndInitialisesAtBothQualities) {
    // Walks through each environment at both background levels and both levels of detail, as a
    // layer may load under one setting and fail under another.
    ObjectSpawner* spawner = ObjectSpawner::Instance();
    ASSERT_NE(spawner, nullptr);
    for (bool low : {false, true}) {
        GraphicProfiler::ResetForTests();
        if (low) GraphicProfiler::SetGameOption(GraphicProfiler::GameOption::BACKGROUND_LEVEL, 0);
        for (const std::string& env : game->GetEnvironmentNameList()) {
            for (int lod : {engine::ShaderGlobals::UNLIMITED_LOD, 100}) {
                SCOPED_TRACE(env + (low ? " low" : " high") + " lod " + std::to_string(lod));
                engine::ShaderGlobals::SetMaximumLOD(lod);
                logLines.clear();
                Background* background = spawner->SpawnBackground(env);
                ASSERT_NE(background, nullptr);
                background->SetGameCamera(camera);
                std::set<std::string> kinds;
                for (BackgroundLayerProcessor* layer : background->layerProcessors) {
                    EXPECT_FALSE(layer->IsRefused());
                    // typeid on the dereferenced pointer gives the layer's actual class, so the
                    // plain base class counts as a kind of its own. The set holds each kind once,
                    // however many layers share it.
                    kinds.insert(typeid(*layer).name());
                }
                EXPECT_EQ(kinds.count(typeid(BackgroundWaterLayerProcessor).name()), 1u);
                EXPECT_EQ(kinds.count(typeid(BackgroundLayerDiscreteMulti).name()), 1u);
                EXPECT_EQ(kinds.count(typeid(BackgroundLoopLayerProcessor).name()), 1u);
                EXPECT_EQ(kinds.count(typeid(BackgroundLayerBubble).name()), 1u);
                EXPECT_EQ(kinds.count(typeid(BackgroundLayerProcessor).name()), 1u);
                const std::size_t full = background->layerProcessors.size();
                EXPECT_EQ(full, lod == 100 ? 6u : 7u) << "a lowered level of detail drops one layer";
                bool water = false;
                for (const Background::PhysicsObject& sensor : background->physicsObjects) water |= sensor.name == "water";
                EXPECT_TRUE(water);
                // 200 frames over 400 units give the layers time to move and be placed again, so
                // that problems which show up only while running also reach the log checked below.
                for (float x = 0.0f; x < 400.0f; x += 2.0f) Frame(*background, x);
                for (const std::string& line : logLines) EXPECT_THAT(line, ::testing::Not(HasSubstr("[Background]")));
                background->Kill();
                harness.RunFrames(1);
            }
        }
    }
}

}  // namespace
}  // namespace gromble::test
