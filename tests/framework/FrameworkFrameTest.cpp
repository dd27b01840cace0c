#include "framework/FrameworkFixture.h"
#include "online/framework/SkerraAppPravo.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

// The facade ticked by its behaviour in real engine frames.
class FrameworkFrameTest : public FrameworkTest {
protected:
    HeadlessHarness harness;
};

TEST_F(FrameworkFrameTest, AtThirtyFramesPerSecondATickRunsEveryOtherFrame) {
    server.SetReply(LoopbackServer::Reply::Dropped());
    ASSERT_TRUE(harness.Backend().SetFrameTime(1.0f / 30.0f));
    SkerraAppPravo::Instance().Boot(0.05f);
    Settle();
    const int afterBoot = CountCalls("OLCB_OnUpdate");
    // The first frame ticks at once, then every second frame: 99 ticks in 197 frames.
    for (int frame = 0; frame < 198; ++frame) {
        harness.RunFrames(1);
        Settle();
    }
    EXPECT_EQ(CountCalls("OLCB_OnUpdate") - afterBoot, 99);
    EXPECT_EQ(server.RequestCount(), 2) << "99 ticks: the 5 s gating timer has not run out";
    harness.RunFrames(1);
    Settle();
    EXPECT_EQ(server.RequestCount(), 3) << "5 s of framework time took 199 frames, 6.6 s";
}

TEST_F(FrameworkFrameTest, NothingTicksBeforeTheBoot) {
    SkerraAppPravo::Instance();
    harness.RunFrames(10);
    EXPECT_EQ(CountCalls("OLCB_OnUpdate"), 0);
    EXPECT_EQ(server.RequestCount(), 0);
}

}  // namespace
}  // namespace gromble::test
