/*
 * Builds small scenes from JSON templates, steps them through headless frames and checks what a
 * handful of UI helper components leave behind: a renderer's place in the drawing order, the start
 * size of particles, the clock an effect plays on, and the references a panel gets from its
 * template. A test instantiates first and then runs frames, and the moment of a check matters:
 * particle size is already right after instantiation, while sorting changes only with the first
 * frame. The fixture resets the render pipeline around a test, and tests that need sorting layers,
 * a time scale or the data folder set them up themselves.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "support/HeadlessHarness.h"
#include "support/TestPaths.h"
#include "ui/DebugPanel.h"
#include "ui/ParticleUnscaledTimeSimulator.h"
#include "ui/RendererSortingLayer.h"
#include "ui/ScaleParticles.h"

namespace gromble::test {
namespace {

using namespace engine;

// The template is not handed back, so a test that needs two copies of one template has to build it
// itself. Text that is not valid JSON throws in parse and fails the calling test.
SceneObject* Make(const std::string& templateJson) {
    return Template::FromJson(nlohmann::json::parse(templateJson))->Instantiate();
}

class RenderUtilitiesTest : public ::testing::Test {
protected:
    // The harness member is constructed before this body runs and destroyed after the destructor's
    // body, so both resets happen while the harness exists.
    RenderUtilitiesTest() { RenderPipeline::ResetForTests(); }
    ~RenderUtilitiesTest() override { RenderPipeline::ResetForTests(); }
    HeadlessHarness harness;
};

TEST_F(RenderUtilitiesTest, SortingLayerComponentMovesItsRendererInTheDrawingOrder) {
    // The list runs from the bottom layer to the top one, so anything in "Front" draws over
    // "Default" whatever its order number.
    SortingLayers::Define({"Default", "Back", "Front"});
    // Three overlapping squares, made in this order. Without the component "Raised" would draw first.
    SceneObject* raised = Make(R"({"root": {"name": "Raised", "components": [
        {"type": "SpriteRenderer", "size": [2, 2]},
        {"type": "RendererSortingLayer", "SortLayer": 5, "SortingLayerName": "Front"}]}})");
    Make(R"({"root": {"name": "Plain", "components": [{"type": "SpriteRenderer", "size": [2, 2]}]}})");
    // This one sets layer and order on the renderer itself. Its 7 against the 5 of "Raised" checks
    // that the component passes on the order number as well as the layer.
    Make(R"({"root": {"name": "FrontLater", "components": [
        {"type": "SpriteRenderer", "size": [2, 2], "sortingLayer": "Front", "sortingOrder": 7}]}})");
    // Without a renderer the component has nothing to move, and the object draws nothing as before.
    SceneObject* bare = Make(R"({"root": {"name": "Bare", "components": [
        {"type": "RendererSortingLayer", "SortLayer": 3, "SortingLayerName": "Back"}]}})");
    SceneObject::Create("Camera")->AddComponent<Camera>();

    // Before its first frame the renderer keeps the template's own values.
    auto* renderer = raised->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->SortingLayerName(), "Default");
    harness.RunFrames(1);
    EXPECT_EQ(renderer->SortingOrder(), 5);
    EXPECT_EQ(renderer->SortingLayerName(), "Front");
    EXPECT_EQ(bare->GetComponent<RendererSortingLayer>()->SortLayer, 3);

    const DrawList& frame = RenderPipeline::Instance().Frame();
    const int plain = frame.IndexOf(frame.FirstByObject("Plain"));
    const int moved = frame.IndexOf(frame.FirstByObject("Raised"));
    const int later = frame.IndexOf(frame.FirstByObject("FrontLater"));
    // A negative index for "Plain" would still be less than the others and pass, so it is ruled
    // out first. The two comparisons then carry the bound on: moved and later must each lie above
    // an index of at least 0.
    ASSERT_GE(plain, 0);
    EXPECT_LT(plain, moved) << "a later sorting layer draws over the default one";
    EXPECT_LT(moved, later) << "inside a layer, the lower order draws first";
    EXPECT_TRUE(frame.ByObject("Bare").empty());
}

TEST_F(RenderUtilitiesTest, StartSizeIsScaledOnceByTheRootsHorizontalScale) {
    struct Case {
        const char* what;
        const char* tree;  // the effect is the object named "Effect"
        float startSize;
    };
    // The expected size is 0.1 times the x scale of the topmost object. In the last case that is
    // 0.1 * 4 = 0.4; the effect's own scale would give 0.3, and the product 4 * 0.5 * 3 = 6 would
    // give 0.6, so a wrong choice of scale can't pass.
    const Case cases[] = {
        {"root twice as wide", R"({"name": "Effect", "scale": [2, 1, 1], "components": [
            {"type": "ParticleSystem", "startSize": 0.1}, {"type": "ScaleParticles"}]})", 0.2f},
        {"root three times as tall", R"({"name": "Effect", "scale": [1, 3, 1], "components": [
            {"type": "ParticleSystem", "startSize": 0.1}, {"type": "ScaleParticles"}]})", 0.1f},
        // The root's own local scale, not the effect's own nor the product along the way.
        {"effect two levels down", R"({"name": "Popup", "scale": [4, 1, 1], "children": [
            {"name": "Panel", "scale": [0.5, 0.5, 1], "children": [
              {"name": "Effect", "scale": [3, 3, 1], "components": [
                {"type": "ParticleSystem", "startSize": 0.1}, {"type": "ScaleParticles"}]}]}]})", 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string json = std::string(R"({"root": )") + c.tree + "}";
        SceneObject* root = Make(json);
        // The effect may be the top object itself, so the root's name is checked before searching
        // below it.
        SceneObject* effect = root->Name() == "Effect" ? root : root->FindDeep("Effect");
        ASSERT_NE(effect, nullptr);
        auto* particles = effect->GetComponent<ParticleSystem>();
        // Checked before any frame has run, so the scaling has to be done by the time Instantiate
        // returns.
        EXPECT_NEAR(particles->startSize, c.startSize, 1e-6f);

        // Frames, a later change of the root's scale and another activation leave it as it was made.
        harness.RunFrames(2);
        // A second scaling would be plain to see: in the first case, 0.2 times 10 gives 2.0, and
        // starting over from 0.1 gives 1.0.
        root->GetTransform().SetLocalScale({10, 10, 1});
        effect->SetActive(false);
        harness.RunFrames(1);
        effect->SetActive(true);
        harness.RunFrames(1);
        EXPECT_NEAR(particles->startSize, c.startSize, 1e-6f);
        root->Destroy();
        harness.RunFrames(1);
    }
    // Another copy of one template is scaled from the template's value, not from an earlier copy's.
    auto templ = Template::FromJson(nlohmann::json::parse(R"({"root": {"name": "Effect", "scale": [2, 1, 1],
        "components": [{"type": "ParticleSystem", "startSize": 0.1}, {"type": "ScaleParticles"}]}})"));
    // The first copy is made only to give it the chance to spoil the template. Had it written its
    // 0.2 back, the second copy would come out at 0.4.
    templ->Instantiate();
    EXPECT_NEAR(templ->Instantiate()->GetComponent<ParticleSystem>()->startSize, 0.2f, 1e-6f);
    // An object without a particle system carries the component harmlessly.
    EXPECT_NE(Make(R"({"root": {"name": "Plain", "scale": [2, 1, 1], "components": [{"type": "ScaleParticles"}]}})"),
              nullptr);
}

TEST_F(RenderUtilitiesTest, UnscaledSimulatorPlaysOnRealTimeOnly) {
    // Duration and lifetime of 100 seconds outlast the whole test, so the effect doesn't end and
    // no particle dies. The count is then simply rate times time played.
    const char* effect = R"({"root": {"name": "Sparkles", "components": [
        {"type": "ParticleSystem", "duration": 100, "startLifetime": 100, "rateOverTime": 30, "startSpeed": 0},
        {"type": "ParticleUnscaledTimeSimulator"}]}})";
    SceneObject* simulated = Make(effect);
    SceneObject* plain = Make(R"({"root": {"name": "Plain", "components": [
        {"type": "ParticleSystem", "duration": 100, "startLifetime": 100, "rateOverTime": 30}]}})");
    auto* sparkles = simulated->GetComponent<ParticleSystem>();
    // The template names no particle system for the component, so the reference has to be found on
    // the component's own object.
    ASSERT_EQ(simulated->GetComponent<ParticleUnscaledTimeSimulator>()->particle.Get(), sparkles);

    // Paused: a second of real time plays a second of the effect; an effect on scaled time stands still.
    Time::SetTimeScale(0.0f);
    // Sixty frames make one second here, and 30 particles a second for one second give the 30
    // expected below, with one to spare for rounding.
    harness.RunFrames(60);
    EXPECT_NEAR(sparkles->Time(), 1.0f, 0.02f);
    EXPECT_NEAR(sparkles->ParticleCount(), 30, 1);
    EXPECT_EQ(plain->GetComponent<ParticleSystem>()->ParticleCount(), 0);

    // Running, or slowed: still real time, and only once (the frame's own step must not add its share).
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        const float before = sparkles->Time();
        harness.RunFrames(60);
        // If the frame's own scaled step were added to the real one, the effect would advance 2.0
        // seconds at scale 1 and 1.5 at scale 0.5, both far outside the tolerance.
        EXPECT_NEAR(sparkles->Time() - before, 1.0f, 0.02f);
    }

    // Ten seconds switched off are not caught up when it comes back.
    simulated->SetActive(false);
    harness.RunFrames(600);
    // Read after the time switched off and before switching on, so the differences below measure
    // only what happens from the return onwards.
    const float before = sparkles->Time();
    const int count = sparkles->ParticleCount();
    simulated->SetActive(true);
    harness.RunFrames(1);
    // One frame is about 0.017 seconds, just under the limit, and at 30 particles a second it
    // yields half a particle, hence at most one more.
    EXPECT_LT(sparkles->Time() - before, 0.02f);
    EXPECT_LE(sparkles->ParticleCount() - count, 1);
    harness.RunFrames(30);
    // The time scale is still 0.5, so scaled time would have reached only about 0.26. The 31
    // frames since the return make about 0.517 seconds, which is inside the tolerance.
    EXPECT_NEAR(sparkles->Time() - before, 0.5f, 0.02f);
}

TEST_F(RenderUtilitiesTest, RewardSparklesPlayUnderAPausedPopupAtThePopupsSize) {
    harness.UseResourceFolder(DataDir());
    SceneObject* popup = SceneObject::Create("Popup");
    // The popup gets its scale before the effect is made under it, because the start size is taken
    // from the root's scale at instantiation and later changes don't reach it.
    popup->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* sparkles = Template::Instantiate("UI/Effects/RewardSparkles", popup);
    ASSERT_NE(sparkles, nullptr);
    auto* particles = sparkles->GetComponent<ParticleSystem>();
    // The expected size comes from the template file, so a new size there needs no change here.
    // The particle system must stay the first component of the template's root, since the value is
    // read from index 0, and a missing startSize reads as 0.
    const float templateSize = Resources::Load<Template>("UI/Effects/RewardSparkles")
                                   ->Root().components[0].value("startSize", 0.0f);
    EXPECT_NEAR(particles->startSize, 2.0f * templateSize, 1e-6f);

    Time::SetTimeScale(0.0f);
    harness.RunFrames(30);
    // Time scale is 0, so particles can only come from steps on real time.
    EXPECT_GT(particles->ParticleCount(), 12) << "the opening burst and half a second of sparkles";
    EXPECT_EQ(particles->SortingLayerName(), "UIEffects");
}

TEST_F(RenderUtilitiesTest, DebugPanelTemplateBindsEveryField) {
    harness.UseResourceFolder(DataDir());
    SceneObject* canvas = SceneObject::Create("UI");
    canvas->AddRectTransform();
    canvas->AddComponent<Canvas>();
    SceneObject* made = Template::Instantiate("UI/DebugPanel", canvas);
    ASSERT_NE(made, nullptr);
    const DebugPanel* panel = made->GetComponent<DebugPanel>();
    ASSERT_NE(panel, nullptr);

    // Each row pairs a field's name with a pointer to that member, so one loop can check them and
    // a failure prints the name. The tables are split because the member pointer's type includes
    // the type of the reference. A field added to the panel is checked only once it has a row
    // here.
    const std::pair<const char*, Ref<SceneObject> DebugPanel::*> objects[] = {
        {"layoutRoot", &DebugPanel::layoutRoot}, {"ControlPanel", &DebugPanel::ControlPanel},
        {"FPSPanel", &DebugPanel::FPSPanel}, {"SectionPanel", &DebugPanel::SectionPanel},
        {"PlayerPanel", &DebugPanel::PlayerPanel}, {"SoundPanel", &DebugPanel::SoundPanel},
        {"MiscPanel", &DebugPanel::MiscPanel}, {"TrackingPanel", &DebugPanel::TrackingPanel},
        {"SoundSFXHistoryRoot", &DebugPanel::SoundSFXHistoryRoot}};
    const std::pair<const char*, Ref<Toggle> DebugPanel::*> toggles[] = {
        {"FPSToggle", &DebugPanel::FPSToggle}, {"SectionToggle", &DebugPanel::SectionToggle},
        {"PlayerToggle", &DebugPanel::PlayerToggle}, {"SoundToggle", &DebugPanel::SoundToggle},
        {"MiscToggle", &DebugPanel::MiscToggle}, {"TrackingToggle", &DebugPanel::TrackingToggle}};
    const std::pair<const char*, Ref<Text> DebugPanel::*> texts[] = {
        {"ShowControlButtonText", &DebugPanel::ShowControlButtonText}, {"FPSTimeText", &DebugPanel::FPSTimeText},
        {"FPSRateText", &DebugPanel::FPSRateText}, {"FPSScreenText", &DebugPanel::FPSScreenText},
        {"PlayerSpeedText", &DebugPanel::PlayerSpeedText}, {"PlayerStateText", &DebugPanel::PlayerStateText},
        {"SectionCurrentText", &DebugPanel::SectionCurrentText},
        {"SectionLastSpawnText", &DebugPanel::SectionLastSpawnText},
        {"SectionLastSpawnInfoText", &DebugPanel::SectionLastSpawnInfoText},
        {"SoundSFXHistoryBaseText", &DebugPanel::SoundSFXHistoryBaseText},
        {"SoundMusicNameText", &DebugPanel::SoundMusicNameText}, {"MiscText", &DebugPanel::MiscText},
        {"TryAgainTimesText", &DebugPanel::TryAgainTimesText}};
    // A reference converts to false while it points at nothing, which is how a name missing from
    // the template shows up.
    for (const auto& [name, field] : objects) EXPECT_TRUE(panel->*field) << name;
    for (const auto& [name, field] : toggles) EXPECT_TRUE(panel->*field) << name;
    for (const auto& [name, field] : texts) EXPECT_TRUE(panel->*field) << name;
    // The sound history's line sits in the history's box, as a list of lines would.
    EXPECT_EQ(panel->SoundSFXHistoryBaseText->Owner().Parent(), panel->SoundSFXHistoryRoot.Get());

    // It does nothing: frames change none of its texts, and nothing makes it the panel of the game.
    const std::string rate = panel->FPSRateText->GetText();
    harness.RunFrames(5);
    EXPECT_EQ(panel->FPSRateText->GetText(), rate);
    EXPECT_FALSE(DebugPanel::Instance);
}

}  // namespace
}  // namespace gromble::test
