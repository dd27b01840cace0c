#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace gromble::test {

class HeadlessHarness;

// Presses a UI object by path through the harness; a refused press fails with the toolkit's reason
// ("Press "UI/Menu/Play" refused: it is covered by "UI/InputBlocker" at (640, 360)").
//     EXPECT_TRUE(PressUI(harness, "UI/MainMenu/Play"));
::testing::AssertionResult PressUI(HeadlessHarness& harness, std::string_view path);

// The text a player reads at a path (tags removed); "" when nothing is shown there.
std::string ShownText(std::string_view path);

}  // namespace gromble::test
