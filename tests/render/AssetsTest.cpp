/*
 * Loads pictures, sounds and templates from an in-memory store and checks both the objects they
 * become and what is drawn from them. The fixture encodes small assets into the store and makes it
 * the one that Resources reads; the tests then load by path or instantiate templates, run headless
 * frames and inspect the draw list of the last frame. A frame has to run before that list shows a
 * change. The store, the pipeline and the sorting layers are reached through static calls, so they
 * are reset around the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Layers.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SortingLayers.h"
#include "support/CapturedLog.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace engine;

// Pictures, sounds and templates through the resource store, as the game loads them.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty pipeline and no sorting layers of an earlier test, since both are
        // shared by the whole process.
        RenderPipeline::ResetForTests();
        SortingLayers::ResetForTests();
        store = ResourceStore::InMemory();
        // At 100 pixels a unit this picture of 40 by 20 pixels measures 0.4 by 0.2 units.
        store->Put("Sprites/medal.png", Texture::Solid(40, 20, {0, 0, 1, 1})->EncodePng());
        // 11025 samples on one channel at 22050 a second last half a second.
        store->Put("Audios/ding.wav", AudioClip::Create("ding", 11025, 1, 22050)->Bytes());
        // Has the opening marks of a WAV file but no format or sound data behind them, so it is
        // found and then cannot be read.
        store->Put("Audios/broken.wav", "RIFF....WAVE");
        // The root is on the Pickups layer, while the child names no layer of its own. The child's
        // picture is not in the store, so it also serves as the missing one.
        store->Put("Medal.json", R"({"$type": "Template", "root": {"name": "Medal", "layer": "Pickups",
            "position": [2, 1, 0],
            "components": [
              {"type": "SpriteRenderer", "sprite": "Sprites/medal", "sortingLayer": "Front", "sortingOrder": 4,
               "material": {"shader": "Grey", "floats": {"_GreyAmount": 0.5}}},
              {"type": "AudioSource", "clip": "Audios/ding", "output": "SFX"},
              {"type": "Animator", "states": ["Idle", "Spin"], "triggers": ["Collect"]}],
            "children": [
              {"name": "Shadow", "position": [0, -0.5, 0],
               "components": [{"type": "SpriteRenderer", "sprite": "Sprites/none", "shape": "Circle",
                               "size": [0.8, 0.2], "color": "#00000080"}]}]}})");
        // The mask names both layers in use, so everything is visible until a test narrows it.
        store->Put("Camera.json", R"({"$type": "Template", "root": {"name": "MainCamera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 2, "cullingMask": ["Default", "Pickups"],
                            "backgroundColor": [0.5, 0.5, 0.5, 1]}]}})");
        Resources::UseStore(store);
    }
    void TearDown() override {
        Resources::ResetForTests();
        RenderPipeline::ResetForTests();
    }

    // Kept so that a test can add assets after SetUp; Resources reads from this same store and
    // finds them.
    std::shared_ptr<ResourceStore> store;
    HeadlessHarness harness;
};

TEST_F(AssetsTest, PicturesAndClipsLoadByPathAndBadFilesReadAsNone) {
    // Paths are given without the extension: the stored file is "Sprites/medal.png".
    auto sprite = Resources::Load<Sprite>("Sprites/medal");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->WorldWidth(), 0.4f);
    EXPECT_FLOAT_EQ(sprite->WorldHeight(), 0.2f);
    EXPECT_EQ(sprite->texture->GetPixel(5, 5), (Color{0, 0, 1, 1}));
    // A sprite and a texture of one picture share its pixels.
    EXPECT_EQ(Resources::Load<Texture>("Sprites/medal"), sprite->texture);
    auto clip = Resources::Load<AudioClip>("Audios/ding");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    // A damaged file and a missing one give the same answer, a null pointer, so callers have one
    // case to handle.
    EXPECT_EQ(Resources::Load<AudioClip>("Audios/broken"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/none"), nullptr);

    // Asynchronous loads complete at a later frame.
    auto request = Resources::LoadAsync<AudioClip>("Audios/ding");
    // The request is still open although this clip was loaded a few lines above: a load that could
    // be answered at once also waits for a frame.
    EXPECT_FALSE(request->IsDone());
    harness.RunFrames(1);
    ASSERT_TRUE(request->IsDone());
    // Both ways of loading give the same clip object, not a second copy.
    EXPECT_EQ(request->Asset<AudioClip>(), clip);
}

TEST_F(AssetsTest, TemplatesBuildRenderersSourcesAndAnimatorsFromTheirFields) {
    // A layer's place in this list is its number and its drawing order, so "Front" is 1 and draws
    // over "Default", which is 0.
    SortingLayers::Define({"Default", "Front"});
    Template::Instantiate("Camera");
    SceneObject* medal = Template::Instantiate("Medal");
    ASSERT_NE(medal, nullptr);
    harness.RunFrames(1);

    const DrawList& list = RenderPipeline::Instance().Frame();
    ASSERT_FALSE(list.Commands().empty());
    // The camera's background is the first command of the frame, below everything else.
    EXPECT_EQ(list.Commands().front().color, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Ortho size 2: 180 pixels a unit.
    const DrawCommand* picture = list.FirstByObject("Medal");
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->texture);
    // An ortho size of 2 is half the height, so 4 units fill 720 pixels, which gives the 180. The
    // picture is then 72 pixels wide, and at x = 2 it sits 360 to the right of the middle at 640.
    EXPECT_NEAR(picture->Bounds().width, 0.4f * 180, 1e-3f);
    EXPECT_NEAR(picture->Center().x, 640 + 2 * 180, 1e-3f);
    EXPECT_EQ(picture->sortingLayer, 1);
    EXPECT_EQ(picture->sortingOrder, 4);
    EXPECT_FLOAT_EQ(picture->material->GetFloat("_GreyAmount"), 0.5f);
    // The shadow's picture is missing: a magenta box of its size stands in, with its colour's opacity, and it
    // draws first (lower layer).
    const DrawCommand* shadow = list.FirstByObject("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->texture);
    EXPECT_EQ(shadow->shape, DrawCommand::Shape::RECT);
    // Of the colour #00000080 only the opacity is kept, hex 80 or 128 of 255; the black gives way
    // to magenta.
    EXPECT_EQ(shadow->color, (Color{1, 0, 1, 128.0f / 255.0f}));
    EXPECT_NEAR(shadow->Bounds().width, 0.8f * 180, 1e-3f);
    EXPECT_LT(list.IndexOf(shadow), list.IndexOf(picture));

    // The source played its clip when it woke, into the SFX group.
    auto* source = medal->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // The template gives only the clip and the output, so playing on waking is the default of a
    // source.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->OutputAudioMixerGroup()->Name(), "SFX");
    auto* animator = medal->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The trigger is accepted only because the template's short form declared it: an animator
    // refuses parameters it does not know.
    EXPECT_TRUE(animator->SetTrigger("Collect"));
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Spin")));

    // Leaving the layer out of the mask hides the medal and its shadow alike.
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->cullingMask = Layers::Mask(Layers::DEFAULT);
    // The draw list still holds the previous frame, so the new mask shows only after another one.
    harness.RunFrames(1);
    EXPECT_EQ(RenderPipeline::Instance().Frame().FirstByObject("Medal"), nullptr);
    // The shadow's own layer is Default, which is still in the mask. A child does not take on its
    // parent's layer, so it is drawn even though the medal is not.
    EXPECT_NE(RenderPipeline::Instance().Frame().FirstByObject("Shadow"), nullptr);
}

// Runner, Hopper and Flier all name a picture that exists and turn magenta because of their
// animation alone: a missing key picture, controller or clip replaces even a good sprite. The two
// crates share one missing path, so five boxes give only four log lines.
TEST_F(AssetsTest, WhatFailsToLoadShowsAsAMagentaBoxWithOneLogLinePerPath) {
    // Two crates name the same missing picture; the runner's clip keys a missing picture, its hopper's
    // controller is missing, and the flier's controller has a state whose clip is missing.
    store->Put("Animations/Run.json", R"({"$type": "AnimationClip", "name": "Run", "loop": true,
        "sprites": [{"path": "", "keys": [[0, "Sprites/run_gone"]]}]})");
    store->Put("Animators/Flier.json", R"({"$type": "AnimatorController",
        "layers": [{"states": [{"name": "Fly", "clip": "Animations/Fly_gone"}]}]})");
    store->Put("Animators/Runner.json", R"({"$type": "AnimatorController",
        "layers": [{"states": [{"name": "Run", "clip": "Animations/Run"}]}]})");
    store->Put("Broken.json", R"({"$type": "Template", "root": {"name": "Broken", "children": [
        {"name": "CrateA", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/crate_gone", "size": [2, 1]}]},
        {"name": "CrateB", "position": [3, 0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "Sprites/crate_gone", "color": "#00FF00"}]},
        {"name": "Runner", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/medal"},
                                          {"type": "Animator", "controller": "Animators/Runner"}]},
        {"name": "Hopper", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/medal"},
                                          {"type": "Animator", "controller": "Animators/Hopper_gone"}]},
        {"name": "Flier", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/medal"},
                                         {"type": "Animator", "controller": "Animators/Flier"}]}]}})");
    // Has to exist before the templates are built, so that lines written while they load are
    // caught too.
    CapturedLog log;
    Template::Instantiate("Camera");
    // Missing assets do not stop the template from being built; its objects are there and show as
    // boxes.
    ASSERT_NE(Template::Instantiate("Broken"), nullptr);
    // Several frames give a repeated message the chance to appear, which the exact list below
    // would show.
    harness.RunFrames(3);

    const DrawList& list = RenderPipeline::Instance().Frame();
    const Color magenta{1, 0, 1, 1};
    for (const char* name : {"CrateA", "CrateB", "Runner", "Hopper", "Flier"}) {
        SCOPED_TRACE(name);
        const DrawCommand* box = list.FirstByObject(name);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->texture);
        EXPECT_EQ(box->shape, DrawCommand::Shape::RECT);
        // The green of CrateB is gone as well: the box takes only the opacity from the given
        // colour, and that is full here.
        EXPECT_EQ(box->color, magenta);
    }
    // The box keeps the size the data gives (ortho size 2: 180 pixels a unit).
    EXPECT_NEAR(list.FirstByObject("CrateA")->Bounds().width, 2 * 180, 1e-3f);

    std::vector<std::string> missing;
    for (const std::string& line : log.lines)
        if (line.find("[Missing]") != std::string::npos) missing.push_back(line);
    // Sorted so that the comparison does not depend on the order in which the assets were looked
    // up.
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "[Missing] clip \"Animations/Fly_gone\" is drawn as a magenta box",
                           "[Missing] controller \"Animators/Hopper_gone\" is drawn as a magenta box",
                           "[Missing] picture \"Sprites/crate_gone\" is drawn as a magenta box",
                           "[Missing] picture \"Sprites/run_gone\" is drawn as a magenta box",
                       }));
    // The clip's missing key is not looked for again every frame.
    const int misses = Resources::GetStats().misses;
    // The animators go on playing for three more frames, and the count of failed lookups must stay
    // where it was.
    harness.RunFrames(3);
    EXPECT_EQ(Resources::GetStats().misses, misses);
}

}  // namespace
}  // namespace gromble::test
