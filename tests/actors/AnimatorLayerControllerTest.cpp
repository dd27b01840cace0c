/*
 * Drives an AnimatorLayerController frame by frame against a real Animator and checks which events
 * and hit-box entries come out, and in what order. The clips, the animator's controller and the
 * extra data are JSON literals served from an in-memory store, so no asset files are read.
 * Controllers built by the fixture write their callbacks into one string, which the frame helper
 * clears and returns, so an expectation such as "Start Midp H3" states both content and order.
 * Other tests cover integer properties, the report about clips the animator lacks, and curves that
 * write to a component's fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/AnimationExtraInfo.h"
#include "actors/AnimatorLayerController.h"
#include "actors/HitBoxHolder.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "support/CapturedLog.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

using namespace engine;
using nlohmann::json;

// Ten frames at ten a second (one second); a four-frame loop at four a second; a clip with no extra data.
// "Ten" also drives a hit-box holder on the animated object through its curves.
const char* TEN_CLIP = R"({"$type": "AnimationClip", "name": "Ten", "frameRate": 10, "frames": 10,
    "curves": [{"path": "", "property": "HitBoxHolder.min.x", "keys": [[0, 0], [1, 2]]},
               {"path": "", "property": "HitBoxHolder.isEnabled", "keys": [[0, false], [0.5, true]]},
               {"path": "", "property": "HitBoxHolder.nope", "keys": [[0, 1]]}]})";
const char* LOOP_CLIP = R"({"$type": "AnimationClip", "name": "Loop", "frameRate": 4, "frames": 4, "loop": true})";
const char* OTHER_CLIP = R"({"$type": "AnimationClip", "name": "Other", "frameRate": 10, "frames": 10})";
// The default state is Other, so a test that plays Ten or Loop first has to make the animator
// change clips. Ghost has no state here although the extra data describes it, which makes it the
// clip the animator lacks.
const char* CONTROLLER = R"({"$type": "AnimatorController", "parameters": [],
    "layers": [{"name": "Base", "defaultState": "Other",
      "states": [{"name": "Ten", "clip": "Anim/Ten"}, {"name": "Loop", "clip": "Anim/Loop"},
                 {"name": "Other", "clip": "Anim/Other"}]}]})";

// Hit-box entries are told apart by the body id of their one shape, which is their frame.
const char* EXTRA_INFO = R"({"clips": [
    {"name": "Ten", "numFrames": 10, "fps": 10, "isLoop": false,
     "events": [{"frame": 1, "funcName": "Start"}, {"frame": 6, "funcName": "Mid", "parameter": "p"},
                {"frame": 11, "funcName": "End"}],
     "hitBoxes": [{"frame": 2, "shapes": [{"bodyId": 2}]}, {"frame": 3, "shapes": [{"bodyId": 3}]},
                  {"frame": 8, "shapes": [{"bodyId": 8}]}],
     "properties": [{"name": "Damage", "value": "4"}, {"name": "Bad", "value": "x"}]},
    {"name": "Loop", "numFrames": 4, "fps": 4, "isLoop": true,
     "events": [{"frame": 1, "funcName": "L1"}, {"frame": 4, "funcName": "L4"}],
     "hitBoxes": [{"frame": 3, "shapes": [{"bodyId": 3}]}]},
    {"name": "Ghost", "numFrames": 5, "fps": 10, "isLoop": false, "events": [{"frame": 1, "funcName": "Boo"}]}]})";

// The values are indices into the clip list built in MakeController and must keep its order. They
// are not indices into the extra data: Other has no entry there, so GHOST is 3 here but clips[2]
// in the info.
enum Clip { TEN = 0, LOOP = 1, OTHER = 2, GHOST = 3 };

class AnimatorLayerControllerTest : public ::testing::Test {
protected:
    // The store has to be filled and in use before the animator reads its controller field,
    // because that path names one of its entries. Entries carry the .json ending, while the
    // controller and the tests name them without it.
    void SetUp() override {
        auto store = ResourceStore::InMemory();
        store->Put("Anim/Ten.json", TEN_CLIP);
        store->Put("Anim/Loop.json", LOOP_CLIP);
        store->Put("Anim/Other.json", OTHER_CLIP);
        store->Put("Anim/Layered.json", CONTROLLER);
        Resources::UseStore(store);
        info = AnimationExtraInfo::FromJson(json::parse(EXTRA_INFO));
        object = SceneObject::Create("Alien");
        holder = object->AddComponent<HitBoxHolder>();
        animator = object->AddComponent<Animator>();
        animator->ReadFields(json{{"controller", "Anim/Layered"}});
    }
    void TearDown() override { Resources::ResetForTests(); }

    // The clip list holds raw pointers into info, and both callbacks capture the fixture, so a
    // controller must not outlive the test. Events are logged as name plus parameter ("Mid" with
    // "p" gives "Midp"), hit boxes as H plus the body id of the first shape; at(0) throws if an
    // entry without shapes arrives.
    std::unique_ptr<AnimatorLayerController> MakeController() {
        std::vector<AnimatorLayerController::ClipInfo> clips = {
            {"Ten", &info->clips[0]}, {"Loop", &info->clips[1]}, {"Other", nullptr}, {"Ghost", &info->clips[2]}};
        auto controller = std::make_unique<AnimatorLayerController>(animator, 0, std::move(clips));
        controller->SetCallEventAction([this](const std::string& name, const std::string& parameter) {
            heard += (heard.empty() ? "" : " ") + name + parameter;
            return true;
        });
        controller->SetUpdateHitBoxesAction([this](const std::vector<HitBoxShapeInfo>& shapes) {
            heard += (heard.empty() ? "" : " ") + std::string("H") + std::to_string(shapes.at(0).bodyId);
        });
        return controller;
    }

    // One frame as the game runs it: requests, the layer's Update, the animator's step, the layer's PostUpdate.
    std::string Frame(AnimatorLayerController& controller, const std::vector<std::pair<int, bool>>& plays, float seconds,
                      bool animatorSteps = true) {
        heard.clear();
        for (const auto& [id, force] : plays) controller.Play(id, force);
        bool changed = false;
        controller.Update(changed);
        // Skipping this step leaves a requested clip not yet taken up by the animator, the state
        // the waiting cases need.
        if (animatorSteps) animator->Update(seconds);
        controller.PostUpdate();
        return heard;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    HeadlessHarness harness;
    // Keeps the extra data alive for the raw pointers that controllers hold into it.
    std::shared_ptr<AnimationExtraInfo> info;
    SceneObject* object = nullptr;
    HitBoxHolder* holder = nullptr;
    Animator* animator = nullptr;
    std::string heard;
};

// Clip frames count from 1: at ten a second, time 0.25 is frame 3 and 0.75 is frame 8. When one
// step passes several entries, the events come first in frame order and then a single hit box, so
// a jump from 0 to 0.5 gives "Start Midp H3", without H2.
TEST_F(AnimatorLayerControllerTest, FiresEventsAndHitBoxesOncePerPassAsTheClipTimeGoesBy) {
    struct FrameStep {
        std::vector<std::pair<int, bool>> plays;
        // The steps are multiples of a quarter second, which floats hold exactly, so their sums
        // land on frame borders without rounding: 0.25 + 0.25 is exactly 0.5, the start of frame
        // 6.
        float seconds;
        const char* fired;
        bool animatorSteps = true;
    };
    // The last four values are read once, after the final frame. Normalized time runs past 1 for a
    // clip that does not loop (1.5 after the ten frames) but wraps for a loop: 0 + 0.5 + 0.75 +
    // 0.25 seconds reads 0.5.
    struct Case {
        const char* name;
        std::vector<FrameStep> frames;
        int clipId;
        float normalizedTime;
        bool atEnd;
        bool inTransition;
    };
    const Case cases[] = {
        // Frame 1 at time 0; two entries passed in one frame reach the action as the later one only.
        {"ten frames", {{{{TEN, false}}, 0.0f, "Start"}, {{}, 0.25f, "H3"}, {{}, 0.25f, "Midp"}, {{}, 0.25f, "H8"},
                        {{}, 0.25f, "End"}, {{}, 0.5f, ""}},
         TEN, 1.5f, true, false},
        // Time 0.5 is frame 6; an event at frame 11 waits for the end.
        {"half way", {{{{TEN, false}}, 0.5f, "Start Midp H3"}}, TEN, 0.5f, false, false},
        {"to the end at once", {{{{TEN, false}}, 1.0f, "Start Midp End H8"}}, TEN, 1.0f, true, false},
        // A wrap between two frames settles the finished pass before the new pass's first event.
        {"loop wraps", {{{{LOOP, false}}, 0.0f, "L1"}, {{}, 0.5f, "H3"}, {{}, 0.75f, "L4 L1"}, {{}, 0.25f, "H3"}},
         LOOP, 0.5f, false, false},
        {"the current clip again, unforced", {{{{TEN, false}}, 0.5f, "Start Midp H3"}, {{{TEN, false}}, 0.25f, "H8"}},
         TEN, 0.75f, false, false},
        {"the current clip again, forced", {{{{TEN, false}}, 0.5f, "Start Midp H3"}, {{{TEN, true}}, 0.0f, "Start"}},
         TEN, 0.0f, false, false},
        {"the last request of a frame wins", {{{{TEN, false}, {LOOP, false}}, 0.0f, "L1"}}, LOOP, 0.0f, false, false},
        // Until the animator has stepped, it still plays the old clip: nothing fires and nothing has ended.
        {"waiting for the animator",
         {{{{TEN, false}}, 1.0f, "Start Midp End H8"}, {{{LOOP, false}}, 0.0f, "", false}}, LOOP, 0.0f, false, true},
        {"then it plays", {{{{LOOP, false}}, 0.0f, "", false}, {{}, 0.25f, "L1"}}, LOOP, 0.25f, false, false},
        {"no extra data", {{{{OTHER, false}}, 1.0f, ""}}, OTHER, 1.0f, true, false},
        // A clip the animator lacks has ended at once, even before the animator steps, and fires nothing.
        {"a clip the animator lacks", {{{{GHOST, false}}, 0.0f, "", false}}, GHOST, 1.0f, true, false},
        {"out of range", {{{{7, false}, {-1, false}}, 0.0f, "", false}}, -1, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new controller, but the animator is shared and still holds what the
        // case before left playing. A new controller has no current clip, so even an unforced
        // request restarts the clip: "half way" begins Ten at 0 although the previous case left it
        // at 1.5.
        auto controller = MakeController();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const FrameStep& step = c.frames[i];
            EXPECT_EQ(Frame(*controller, step.plays, step.seconds, step.animatorSteps), step.fired) << "frame " << i;
        }
        EXPECT_EQ(controller->GetCurrentClipId(), c.clipId);
        EXPECT_FLOAT_EQ(controller->GetNormalizedTime(), c.normalizedTime);
        EXPECT_EQ(controller->IsAtEndAnimation(), c.atEnd);
        EXPECT_EQ(controller->IsInTransition(), c.inTransition);
    }
}

TEST_F(AnimatorLayerControllerTest, PropertiesOfTheCurrentClipAndOfTheClipData) {
    auto controller = MakeController();
    // Nothing has been played yet, so there is no current clip and the default comes back.
    EXPECT_EQ(controller->GetIntProperty("Damage", 1), 1);
    Frame(*controller, {{TEN, false}}, 0.0f);
    EXPECT_EQ(controller->GetIntProperty("Damage", 1), 4);
    // The value "x" is no integer, so the caller's default is returned, just as for a missing
    // name.
    EXPECT_EQ(controller->GetIntProperty("Bad", 1), 1);
    EXPECT_EQ(controller->GetIntProperty("Missing", 7), 7);
    // Other has a null extra-data pointer; asking it for a property must give the default and not
    // Ten's 4.
    Frame(*controller, {{OTHER, false}}, 0.0f);
    EXPECT_EQ(controller->GetIntProperty("Damage", 1), 1);

    const AnimationClipExtraInfo& ten = info->clips[0];
    EXPECT_EQ(ten.GetIntProperty("Damage", 1), 4);
    EXPECT_EQ(ten.GetIntProperty("Bad", 9), 9);
    struct AtFrame {
        int frame;
        int entryFrame;  // -1: none
    };
    // An entry holds until the next one begins: frame 7 still gets the entry of frame 3, and frame
    // 30, past the clip's end, gets that of frame 8. Before the first entry there is none.
    for (const AtFrame& c : {AtFrame{1, -1}, AtFrame{2, 2}, AtFrame{7, 3}, AtFrame{8, 8}, AtFrame{30, 8}}) {
        const AnimationClipHitBoxInfo* entry = ten.GetHitBoxInfoAtFrame(c.frame);
        EXPECT_EQ(entry != nullptr ? entry->frame : -1, c.entryFrame) << "frame " << c.frame;
    }
    // Ghost's data has no hit-box list at all, which also gives null.
    EXPECT_EQ(info->clips[2].GetHitBoxInfoAtFrame(5), nullptr);
}

TEST_F(AnimatorLayerControllerTest, ALayerReportsTheClipsItsAnimatorLacksWhenItIsMade) {
    // Capturing has to begin before the controller is made, since the report is written during
    // construction.
    CapturedLog log;
    auto controller = MakeController();
    EXPECT_TRUE(log.HasLineWith({"Alien", "layer 0", "Ghost"}));
    EXPECT_FALSE(log.HasLineWith({"Ten"}));
}

TEST_F(AnimatorLayerControllerTest, ClipCurvesDriveTheFieldsABehaviourRegistered) {
    const std::shared_ptr<const AnimationClip> clip = Resources::Load<AnimationClip>("Anim/Ten");
    ASSERT_TRUE(clip);
    // The misspelt field is left out; the two registered ones stay.
    EXPECT_EQ(clip->curves.size(), 2u);
    auto controller = MakeController();
    // The min.x curve runs linearly from 0 to 2 over one second, so 0.25 gives 0.5 and 0.5 gives
    // 1.0. The boolean curve holds its last key instead of blending: still false at 0.25, true
    // from the key at 0.5 onwards.
    Frame(*controller, {{TEN, false}}, 0.25f);
    EXPECT_FLOAT_EQ(holder->min.x, 0.5f);
    EXPECT_FALSE(holder->isEnabled);
    Frame(*controller, {}, 0.25f);
    EXPECT_FLOAT_EQ(holder->min.x, 1.0f);
    EXPECT_TRUE(holder->isEnabled);
}

}  // namespace
}  // namespace gromble::test
