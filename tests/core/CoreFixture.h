/*
 * Gives each test a clean start by resetting the process-wide engine and display state and
 * diverting the log into logLines, which Logged searches for a whole line, not a part of one. The
 * harness member is built before the constructor's body runs, so the resets come after it.
 * OneObject builds small templates in code, without a resource file.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/HeadlessHarness.h"
#include "core/DisplayDevice.h"
#include "core/GraphicProfiler.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Template.h"

namespace gromble::test {

// A fresh headless engine with the device, screen, preferences and resources as a new install sees them,
// and every log line kept.
class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        engine::Screen::ResetForTests();
        engine::Device::ResetForTests();
        engine::Prefs::ResetForTests();
        engine::Resources::ResetForTests();
        DisplayDevice::ResetForTests();
        GraphicProfiler::ResetForTests();
        previousSink = engine::Log::SetCaptureSink(
            [this](engine::Log::Level, std::string_view line) { logLines.emplace_back(line); });
    }
    ~CoreFixture() override {
        // The installed sink captures this and writes to logLines, so the earlier sink must be
        // back before the members are destroyed. A log line arriving later would otherwise touch a
        // dead vector.
        engine::Log::SetCaptureSink(std::move(previousSink));
        DisplayDevice::ResetForTests();
        GraphicProfiler::ResetForTests();
    }

    bool Logged(std::string_view text) const {
        for (const auto& line : logLines) {
            if (line == text) return true;
        }
        return false;
    }

    // A template of one object with the given component entries.
    static std::shared_ptr<const engine::Template> OneObject(std::string name, std::vector<nlohmann::json> components = {}) {
        engine::Template::Node root;
        root.name = std::move(name);
        root.components = std::move(components);
        return engine::Template::FromNode(std::move(root));
    }

    HeadlessHarness harness;
    std::vector<std::string> logLines;

private:
    engine::Log::Sink previousSink;
};

}  // namespace gromble::test
