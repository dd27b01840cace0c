#pragma once

#include <array>
#include <optional>
#include <string_view>

// The device's quality profile, decided once at start-up: the quality level, seven on/off switches that the
// drawing and sound code read all through the game, the frame-rate policy and the render resolution.
class GraphicProfiler {
public:
    static constexpr const char* OVERRIDE_PROFILE_CACHE = "OverrideGraphicProfile";
    static constexpr const char* DEVICE_LIST = "GraphicProfiler/customDevice";

    enum class QualityLevel : int { LOW = 0, HIGH = 1, VERY_HIGH = 2 };

    enum class GameOption : int {
        FPS_LEVEL = 0,
        GAME_EFFECT_LEVEL = 1,
        BACKGROUND_LEVEL = 2,
        MODEL_LEVEL = 3,
        DECORATION_LEVEL = 4,
        FONT_LEVEL = 5,
        MUSIC_LEVEL = 6,
        COUNT = 7,
    };

    // What the stored lookup result means besides a quality level.
    static constexpr int NOT_LOOKED_UP = -1;
    static constexpr int NOT_LISTED = -2;

    static void Init();

    static int GetGameOption(GameOption option);
    static void SetGameOption(GameOption option, int value);
    static QualityLevel GetQualityLevel() { return qualityLevel; }

    // The device-list lookup, cached in the stored preferences: true with the listed level, false when the
    // list does not name the device (or cannot be read).
    static bool LookupOverride(QualityLevel& level);

    // The level a device list gives a model: none when no well-formed line names it.
    static std::optional<QualityLevel> FindInDeviceList(std::string_view text, std::string_view model);

    // The density the game renders at: denser screens are scaled down to it.
    static float TargetDpi(QualityLevel level, float diagonalInches);

    // Back to the state before Init.
    static void ResetForTests();

private:
    inline static std::array<int, static_cast<int>(GameOption::COUNT)> gameOptions{};
    inline static QualityLevel qualityLevel = QualityLevel::LOW;
};
