/*
 * Checks that each request to open the wifi settings reaches the platform as its own call: two
 * requests record two calls, and no other platform call is made.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "progression/NativePlatformUtils.h"
#include "support/HeadlessHarness.h"

namespace gromble::test {
namespace {

TEST(NativePlatformUtilsTest, WifiSettingsOpenThroughThePlatformOncePerCall) {
    HeadlessHarness harness;
    NativePlatformUtils::OpenWifiSetting();
    NativePlatformUtils::OpenWifiSetting();
    EXPECT_EQ(engine::Platform::CountOf(engine::Platform::OPEN_WIFI_SETTINGS), 2);
    EXPECT_EQ(engine::Platform::Calls().size(), 2u) << "and nothing else of the phone's";
}

}  // namespace
}  // namespace gromble::test
