// The screen orientation lock while a full-screen ad is up, and its restore.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StandInFixture.h"

using online_test::OnlineTest;
using online_test::StandIn;
using AutoRotation = OrientationScreen::AutoRotation;
using ScreenOrientation = OrientationScreen::ScreenOrientation;

namespace {

// A screen that records every write, in order.
class RecordingScreen : public OrientationScreen {
public:
    // The flag array is indexed by the enum's own number, the same index Name uses, so a flag and
    // its label in the record stay in step.
    bool GetAutorotate(AutoRotation d) const override { return flags[static_cast<int>(d)]; }
    void SetAutorotate(AutoRotation d, bool allowed) override {
        flags[static_cast<int>(d)] = allowed;
        // A write is recorded even when it leaves the flag as it was, so the expected lists also
        // hold writes that change nothing.
        writes.push_back(std::string(Name(d)) + (allowed ? "=on" : "=off"));
    }
    ScreenOrientation GetOrientation() const override { return orientation; }
    void SetOrientation(ScreenOrientation o) override {
        orientation = o;
        writes.push_back(std::string("orientation=") + Name(o));
    }
    static const char* Name(AutoRotation d) {
        // Labels stand in the numeric order of AutoRotation: landscape first here, portrait first
        // in the table for ScreenOrientation below. Reordering either enum without its table would
        // mislabel the record.
        static const char* names[] = {"landscapeLeft", "landscapeRight", "portrait", "portraitUpsideDown"};
        return names[static_cast<int>(d)];
    }
    static const char* Name(ScreenOrientation o) {
        static const char* names[] = {"portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", "auto"};
        return names[static_cast<int>(o)];
    }

    bool flags[4] = {true, false, false, false};  // a landscape game held to its left side
    ScreenOrientation orientation = ScreenOrientation::LANDSCAPE_LEFT;
    std::vector<std::string> writes;
};

// What a restore writes: the four flags in enum order, then the orientation. The values mirror the
// starting state of RecordingScreen, so a change to its defaults has to be made here as well.
const std::vector<std::string> RESTORE = {"landscapeLeft=on", "landscapeRight=off", "portrait=off",
                                          "portraitUpsideDown=off", "orientation=landscapeLeft"};

class OrientationTest : public OnlineTest {
protected:
    void SetUp() override {
        // The base SetUp calls Use(nullptr), so the recording screen has to be installed after it
        // or it would be dropped again.
        OnlineTest::SetUp();
        screen = std::make_shared<RecordingScreen>();
        OrientationScreen::Use(screen);
    }
    std::shared_ptr<RecordingScreen> screen;
};

}  // namespace

TEST_F(OrientationTest, LockValuesFromTheLibrary) {
    struct Case {
        int32_t value;
        std::vector<std::string> writes;
    };
    // The cases share one screen and run in order, with no restore between the locks 1 and 2. The
    // 0 that follows must still bring back the landscape state from before lock 1, so a second
    // lock may not replace the snapshot. Values other than 1 and 2 act as a restore, and repeating
    // it gives the same five writes.
    const std::vector<Case> cases = {
        {1,
         {"landscapeLeft=off", "landscapeRight=off", "portrait=on", "portraitUpsideDown=on", "orientation=portrait",
          "orientation=auto"}},
        {2,
         {"landscapeLeft=on", "landscapeRight=on", "portrait=off", "portraitUpsideDown=off",
          "orientation=landscapeLeft", "orientation=auto"}},
        {0, RESTORE},
        {3, RESTORE},
        {-1, RESTORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Only the record is emptied; flags and orientation carry over from the case before.
        screen->writes.clear();
        VXAds::LockOrientation(c.value);
        EXPECT_EQ(screen->writes, c.writes);
    }
}

TEST_F(OrientationTest, ARestoreBeforeAnyLockWritesTheCurrentStateBack) {
    VXAds::RestoreOrientation();
    EXPECT_EQ(screen->writes, RESTORE);
    EXPECT_EQ(screen->orientation, ScreenOrientation::LANDSCAPE_LEFT);
}

TEST_F(OrientationTest, AFullScreenAdLocksThenRestoresTheStateOfTheFirstLock) {
    OnlineLibsCBridge::Start();
    // The update of 16 reaches the lock due at 0 but not the restore due at 1000. The second
    // update brings the total to 1016 and so delivers it.
    ASSERT_TRUE(StandIn::Schedule({{"callback", "LockOrientation"}, {"value", 1}}, 0));
    ASSERT_TRUE(StandIn::Schedule({{"callback", "RestoreOrientation"}}, 1000));
    OnlineLibsCBridge::OLCB_OnUpdate(16);
    // Locking writes portrait first and auto-rotation last, so the final orientation is auto while
    // the portrait flags limit where it may turn.
    EXPECT_EQ(screen->orientation, ScreenOrientation::AUTO_ROTATION);
    EXPECT_TRUE(screen->flags[static_cast<int>(AutoRotation::PORTRAIT)]);

    // The player's own setting changes while the ad runs; the restore still returns to the first snapshot.
    screen->flags[static_cast<int>(AutoRotation::LANDSCAPE_RIGHT)] = true;
    OnlineLibsCBridge::OLCB_OnUpdate(1000);
    EXPECT_EQ(screen->orientation, ScreenOrientation::LANDSCAPE_LEFT);
    EXPECT_FALSE(screen->flags[static_cast<int>(AutoRotation::PORTRAIT)]);
    EXPECT_FALSE(screen->flags[static_cast<int>(AutoRotation::LANDSCAPE_RIGHT)]);
}
