// A seeded run as a player sees it: the level's own pictures on the screen, not a blank frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/platform/DiskFile.h"
#include "engine/render/Texture.h"
#include "support/GameProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace gromble::test {
namespace {

namespace fs = std::filesystem;

engine::Color Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// How far a colour lies from the gradient between two colours.
float DistanceToGradient(engine::Color c, engine::Color top, engine::Color bottom) {
    float best = 10.0f;
    for (int i = 0; i <= 50; ++i) {
        const float t = static_cast<float>(i) / 50.0f;
        const float dr = c.r - (top.r + (bottom.r - top.r) * t);
        const float dg = c.g - (top.g + (bottom.g - top.g) * t);
        const float db = c.b - (top.b + (bottom.b - top.b) * t);
        best = std::min(best, std::sqrt(dr * dr + dg * dg + db * db));
    }
    return best;
}

// The five environments' skies, from the top of the picture to the horizon.
struct Sky {
    const char* environment;
    unsigned top, horizon;
};
constexpr Sky SKIES[] = {{"Jungle", 0x7FD0EE, 0xD8F4D2},
                         {"JungleNight", 0x0F1C45, 0x2E4F8C},
                         {"Desert", 0xF6B25A, 0xFFE8B0},
                         {"DesertNight", 0x1E1038, 0x6A3A8A},
                         {"Mothership", 0x141B28, 0x38485E}};

TEST(RunScreenshotTest, ASeededRunShowsItsSkyAndGround) {
    if (!fs::exists(GamePath())) GTEST_SKIP() << "gromble not built";
    TempFolder folder;
    const fs::path shot = folder.path / "run.png";
    const std::string script = (fs::path(DataDir()) / "Scripts" / "JumpAndSlam.txt").string();
    // Headless, every frame lasts 1/60 s, so frame 700 is the same moment of the same run on any machine: about
    // three seconds after Play. The picture is the frame's draw list, drawn by the renderer the window uses.
    const GameRun run = RunGame({"--headless", "--seed", "7", "--save-dir", (folder.path / "save").string(),
                                 "--script", script, "--screenshot", shot.string(), "--at-frame", "700"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto picture = engine::Texture::FromPng(engine::DiskFile::Read(shot).data);
    ASSERT_TRUE(picture) << "no picture in " << shot;

    // Above the hero, clear of the heads-up display, the sky of one environment.
    const engine::Color sky = picture->GetPixel(400, 250);
    const Sky* matched = nullptr;
    for (const Sky& candidate : SKIES) {
        if (DistanceToGradient(sky, Hex(candidate.top), Hex(candidate.horizon)) < 0.06f) matched = &candidate;
    }
    ASSERT_NE(matched, nullptr) << "the sky is " << sky.r << ", " << sky.g << ", " << sky.b;

    // Along the bottom, ground: mostly unlike the sky above it, and drawn with detail rather than filled.
    auto distance = [](engine::Color a, engine::Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    };
    int ground = 0;
    const int samples = 64;
    for (int i = 0; i < samples; ++i) {
        const int x = 10 + i * 19;
        if (distance(picture->GetPixel(x, picture->Height() - 30), picture->GetPixel(x, 250)) > 0.04f) ++ground;
    }
    EXPECT_GT(ground, samples / 2) << "ground along the bottom in " << matched->environment;
    std::set<std::tuple<int, int, int>> colours;
    for (int y = picture->Height() * 2 / 3; y < picture->Height(); y += 7) {
        for (int x = 0; x < picture->Width(); x += 7) {
            const engine::Color c = picture->GetPixel(x, y);
            colours.emplace(static_cast<int>(c.r * 64), static_cast<int>(c.g * 64), static_cast<int>(c.b * 64));
        }
    }
    EXPECT_GT(colours.size(), 3u) << "the ground is drawn, not filled";
}

}  // namespace
}  // namespace gromble::test
