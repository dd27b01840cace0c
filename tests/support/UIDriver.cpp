/*
 * Turns the harness's yes-or-no press into a gtest result, taking the failure text from the event
 * system's last refusal, and hands text lookups straight to that same system.
 */
#include "UIDriver.h"

#include "HeadlessHarness.h"
#include "engine/ui/EventSystem.h"

namespace gromble::test {

::testing::AssertionResult PressUI(HeadlessHarness& harness, std::string_view path) {
    if (harness.Press(path)) return ::testing::AssertionSuccess();
    const std::string& why = engine::EventSystem::Instance().LastRefusal();
    return ::testing::AssertionFailure() << (why.empty() ? "Press \"" + std::string(path) + "\" refused: no UI is present" : why);
}

std::string ShownText(std::string_view path) { return engine::EventSystem::ShownText(path); }

}  // namespace gromble::test
