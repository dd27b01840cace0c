/*
 * Gives compile-time names to the text keys for ad placements, so that callers share one spelling
 * and a mistyped constant fails to compile. Nothing here runs or holds state. The constants are
 * plain character pointers: compare them by content, since == on two such pointers compares
 * addresses. A constant can be renamed freely, but a changed value has to be changed on the
 * servers too.
 */
#pragma once

namespace SkerraFramework {

// The ad locations and pointcut names the game asks for; the ad and CRM servers are configured with these.
struct AdsLocation {
    static constexpr const char* LAUNCH = "launch";
    static constexpr const char* RESUME = "resume";
    static constexpr const char* ENTER_SECTION_MAIN_MENU_BANNER = "enter_section_main_menu_banner";
    static constexpr const char* ENTER_SECTION_MAIN_MENU_MEDALS = "enter_section_main_menu_medals";
    static constexpr const char* ENTER_SECTION_ACTION_PHASE = "enter_section_action_phase";
    static constexpr const char* ENTER_SECTION_REVIVE_POPUP = "enter_section_revive_popup";
    static constexpr const char* ENTER_SECTION_REVIVE_BANNER = "enter_section_revive_banner";
    // The text is not the constant's name in lower case: it has "boost" where the name has
    // BOOSTER, here and in the next key.
    static constexpr const char* ENTER_SECTION_BOOSTER_ROCKET = "enter_section_boostrocket";
    static constexpr const char* ENTER_SECTION_BOOSTER_MEDAL = "enter_section_boostmedal";
    // The capitals in IGM belong to the text.
    static constexpr const char* ENTER_SECTION_IGM_BANNER = "enter_section_IGM_banner";
    static constexpr const char* EXIT_SECTION_IGM = "exit_section_IGM";
    static constexpr const char* EXIT_SECTION_RESULTS = "exit_section_results";
    static constexpr const char* ENTER_SECTION_LEADERBOARDS_BANNER = "enter_section_leaderboards_banner";
    static constexpr const char* EXIT_SECTION_LEADERBOARDS = "exit_section_leaderboards";
    static constexpr const char* ENTER_SECTION_ACHIEVEMENTS_BANNER = "enter_section_achievements_banner";
    static constexpr const char* EXIT_SECTION_ACHIEVEMENTS = "exit_section_achievements";
    static constexpr const char* ENTER_SECTION_OPTIONS_BANNER = "enter_section_options_banner";
    static constexpr const char* EXIT_SECTION_OPTIONS = "exit_section_options";
};

}  // namespace SkerraFramework
