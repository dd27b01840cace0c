/*
 * Holds the analytics service's numbers as macro lists and turns each list into an enum with a
 * matching table of names. Callers use the enumerators directly, go through Parse when they have
 * only a text, or through NameOf when they have only a value; both search the table that Names
 * picks by the enum's type. A list takes another macro, X, and applies it to each entry, so the
 * same list yields different code at each use. GROMBLE_TRACKING_ENUMERATIONS ties the lists
 * together: a list left out of it gets neither an enum nor a table.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The numbers the analytics service knows: event ids and the values of their parameters. Every value is the
// service's own and must be sent exactly as it stands.
//
// Each enumeration is written once, as a list, which makes both the enumerators and the enumeration's name table;
// the name tables serve the lookups of texts that callers build from counter names ("TRACKING_ITEM_NAME_MS_" +
// "DASH"), so a name and its number can never drift apart.

#define GROMBLE_TRACKING_EVENTS(X)                      \
    X(TRACKING_EVENTS_CONNECT_TO_SOCIAL_NETWORK, 51820) \
    X(TRACKING_EVENTS_TUTORIAL_INTERACTION, 51833)      \
    X(TRACKING_EVENTS_PROGRESSION, 51835)               \
    X(TRACKING_EVENTS_LOADING_TIMES, 51903)             \
    X(TRACKING_EVENTS_INVENTORY_STATUS, 51904)          \
    X(TRACKING_EVENTS_SINGLE_MISSION_PLAYED, 51906)     \
    X(TRACKING_EVENTS_CURRENCY_SPENT, 51908)            \
    X(TRACKING_EVENTS_RATE_THE_GAME, 51911)             \
    X(TRACKING_EVENTS_CONNECT_TO_FED_SERVICES, 106282)  \
    X(TRACKING_EVENTS_USER_DEMOGRAPHICS_INFO, 187101)   \
    X(TRACKING_EVENTS_CURRENCY_ITEM_INCOMES, 205672)

// TutorialInteraction also reads these as commands for its own state: STARTED sets the current
// step, COMPLETED advances it by one, and INTERRUPTED leaves it alone.
#define GROMBLE_TRACKING_TUTORIAL_ACTION(X)            \
    X(TRACKING_TUTORIAL_ACTION_TUTORIAL_STARTED, 52244) \
    X(TRACKING_TUTORIAL_ACTION_TUTORIAL_COMPLETED, 52245) \
    X(TRACKING_TUTORIAL_ACTION_TUTORIAL_INTERRUPTED, 52246)

// The first five values must stay consecutive and in step order, because TutorialInteraction
// computes them as 284918 - 1 + step: 1 gives 284918 and 5 gives 284922. The last three are picked
// by name, so their numbers are free of that rule.
#define GROMBLE_TRACKING_TUTORIAL_PROGRESS(X)                                 \
    X(TRACKING_TUTORIAL_PROGRESS_JUMP, 284918)                                 \
    X(TRACKING_TUTORIAL_PROGRESS_DOUBLE_JUMP, 284919)                          \
    X(TRACKING_TUTORIAL_PROGRESS_FALL_DOWN, 284920)                            \
    X(TRACKING_TUTORIAL_PROGRESS_COLLECT, 284921)                              \
    X(TRACKING_TUTORIAL_PROGRESS_DASH, 284922)                                 \
    X(TRACKING_TUTORIAL_PROGRESS_FIRST_USE_OF_AIRSTRIKE_POWER_UP, 319602)      \
    X(TRACKING_TUTORIAL_PROGRESS_FIRST_USE_OF_FRENZY_DASH_POWER_UP, 319603)    \
    X(TRACKING_TUTORIAL_PROGRESS_RESCUE_OF_PLAYABLE_CHARACTER_IN_AP, 319604)

// INTERRUPT is also what a run left over from an earlier launch is reported with, paired with
// OS_INTERRUPT from the next list.
#define GROMBLE_TRACKING_RESULT(X)    \
    X(TRACKING_RESULT_LOSE, 111514) \
    X(TRACKING_RESULT_INTERRUPT, 111515)

// Says why a run ended and travels beside a TRACKING_RESULT. INTERRUPT with BACK_TO_MAIN_MENU_YES
// has a side effect in SingleMissionPlayedEvent: a main tutorial step in progress is reported as
// interrupted too.
#define GROMBLE_TRACKING_RESULT_PARAM(X)                  \
    X(TRACKING_RESULT_PARAM_BACK_TO_MAIN_MENU_YES, 111516) \
    X(TRACKING_RESULT_PARAM_CONNECTION_LOST, 111517)       \
    X(TRACKING_RESULT_PARAM_OS_INTERRUPT, 111518)          \
    X(TRACKING_RESULT_PARAM_RESTART_CHECKPOINT, 111519)    \
    X(TRACKING_RESULT_PARAM_RESTART_LEVEL, 111520)

// ConnectToFed sends SUCCESS or FAILURE from here, depending on whether its status is zero.
#define GROMBLE_TRACKING_INTERACTION_RESULT(X)                   \
    X(TRACKING_INTERACTION_RESULT_SUCCESS, 121025)                \
    X(TRACKING_INTERACTION_RESULT_FAILURE, 121026)                \
    X(TRACKING_INTERACTION_RESULT_BLOCKED, 121027)                \
    X(TRACKING_INTERACTION_RESULT_SAVE_RESTORE_ACCEPTED, 121282)  \
    X(TRACKING_INTERACTION_RESULT_SAVE_RESTORE_REJECTED, 121283)

// LoadingTimes treats the NORMAL_LAUNCH value as a request to choose: it sends 108490 on a first
// launch and 108491 otherwise, with a time it measures itself. The other values go out unchanged
// with the caller's time.
#define GROMBLE_TRACKING_ACTION_NAME(X)                                                  \
    X(TRACKING_ACTION_NAME_FIRST_LAUNCH_TIME_TO_MAIN_MENU_TUTORIAL_IN_ACTION_PHASE, 108490) \
    X(TRACKING_ACTION_NAME_NORMAL_LAUNCH_TIME_TO_MAIN_MENU_ACTION_PHASE_TUTORIAL, 108491)  \
    X(TRACKING_ACTION_NAME_MAIN_MENU_REACH_ACTION_PHASE, 108492)

// UserDemographicsInfo maps the game's own gender codes to these one by one: 1 to MALE, 2 to
// FEMALE and any other code to NOT_SHARED. The values are not evenly spaced, so an offset from the
// code would not work.
#define GROMBLE_TRACKING_USER_GENDER(X)        \
    X(TRACKING_USER_GENDER_MALE, 212301)        \
    X(TRACKING_USER_GENDER_FEMALE, 212302)      \
    X(TRACKING_USER_GENDER_NOT_SHARED, 214607)

// Callers can pass GAME_LAUNCH without knowing whether the game has run before; InventoryStatus
// turns it into FRESH_INSTALL on a first launch.
#define GROMBLE_TRACKING_INVENTORY_TRIGGER(X)          \
    X(TRACKING_INVENTORY_TRIGGER_GAME_LAUNCH, 193994)   \
    X(TRACKING_INVENTORY_TRIGGER_FRESH_INSTALL, 193996) \
    X(TRACKING_INVENTORY_TRIGGER_CONNECT_TO_SNS, 223739)

// The CurrencySpent overload that takes the item as text reports SKIP_MISSION alone and drops the
// other actions; the overload that takes an enumerator sends whichever action it is given.
#define GROMBLE_TRACKING_SPEND_ACTION(X)     \
    X(TRACKING_SPEND_ACTION_BUY, 111547)      \
    X(TRACKING_SPEND_ACTION_UNLOCK, 123014)   \
    X(TRACKING_SPEND_ACTION_SKIP_MISSION, 286861)

// Sent as the purchase_location of a currency-spent event, exactly as the caller gave it.
#define GROMBLE_TRACKING_SCREEN(X)          \
    X(TRACKING_SCREEN_MAIN_MENU, 284908)     \
    X(TRACKING_SCREEN_OPTION, 284909)        \
    X(TRACKING_SCREEN_LEADERBOARD, 284910)   \
    X(TRACKING_SCREEN_ACHIEVEMENT, 284911)   \
    X(TRACKING_SCREEN_MISSIONS, 284912)      \
    X(TRACKING_SCREEN_BOOSTER, 284913)       \
    X(TRACKING_SCREEN_CONTINUE, 284914)      \
    X(TRACKING_SCREEN_RESULT, 284915)        \
    X(TRACKING_SCREEN_AGE_GATE, 284916)      \
    X(TRACKING_SCREEN_CREDITS, 284917)

// QUEST_COMPLETED and ACHIEVEMENT are special in CurrencyItemIncomes: they carry an income
// criteria and send zero for the item. Other sources do the reverse, sending zero as criteria and
// passing the item on. A new source that needs a criteria must be added to that test.
#define GROMBLE_TRACKING_INCOME_SOURCE(X)                          \
    X(TRACKING_INCOME_SOURCE_DAILY_REWARD, 205675)                  \
    X(TRACKING_INCOME_SOURCE_IGP_REWARD, 205676)                    \
    X(TRACKING_INCOME_SOURCE_LEADERBOARD_REWARD_RECEIVED, 205677)   \
    X(TRACKING_INCOME_SOURCE_LOTTERY_GACHA, 205678)                 \
    X(TRACKING_INCOME_SOURCE_QUEST_COMPLETED, 205679)               \
    X(TRACKING_INCOME_SOURCE_TROPHY_UNLOCKED, 205680)               \
    X(TRACKING_INCOME_SOURCE_ACHIEVEMENT, 205681)                   \
    X(TRACKING_INCOME_SOURCE_FREE_CASH, 205682)                     \
    X(TRACKING_INCOME_SOURCE_CRM_REWARD, 230188)                    \
    X(TRACKING_INCOME_SOURCE_AD_REWARD, 230492)                     \
    X(TRACKING_INCOME_SOURCE_CONNECT_TO_SOCIAL_NETWORK, 230493)     \
    X(TRACKING_INCOME_SOURCE_IAP_SUBSCRIPTION, 233656)              \
    X(TRACKING_INCOME_SOURCE_REWARD_FROM_SURVEY, 255073)            \
    X(TRACKING_INCOME_SOURCE_SHARE_TO_SOCIAL_NETWORK, 287209)       \
    X(TRACKING_INCOME_SOURCE_CLICK_ON_ICON_IN_MAIN_MENU, 319600)

// The MS entries stand before the AC ones although their numbers are higher. That is harmless,
// since lookups walk the whole table and do not rely on sorted values. CurrencyItemIncomes finds
// these by text, so renaming an entry changes which texts are recognised.
#define GROMBLE_TRACKING_INCOME_CRITERIA(X)                        \
    X(TRACKING_INCOME_CRITERIA_MS_DISTANCE, 286886)                 \
    X(TRACKING_INCOME_CRITERIA_MS_DOUBLE_JUMP, 286887)              \
    X(TRACKING_INCOME_CRITERIA_MS_SWIPE_DOWN, 286888)               \
    X(TRACKING_INCOME_CRITERIA_MS_ENEMY_KILL, 286889)               \
    X(TRACKING_INCOME_CRITERIA_MS_RESCUE_CHARACTER, 286890)         \
    X(TRACKING_INCOME_CRITERIA_MS_MEDAL, 286891)                    \
    X(TRACKING_INCOME_CRITERIA_MS_ENEMY_KILL_BY_DASH, 286892)       \
    X(TRACKING_INCOME_CRITERIA_MS_GET_POWER_UP, 286893)             \
    X(TRACKING_INCOME_CRITERIA_MS_OBSTACLE_DESTROY, 286894)         \
    X(TRACKING_INCOME_CRITERIA_MS_DESTROY_BARREL, 286895)           \
    X(TRACKING_INCOME_CRITERIA_MS_DASH, 286896)                     \
    X(TRACKING_INCOME_CRITERIA_AC_RUN_IN_JUNGLE, 286874)            \
    X(TRACKING_INCOME_CRITERIA_AC_RUN_IN_DESERT, 286875)            \
    X(TRACKING_INCOME_CRITERIA_AC_RUN_IN_SPACE_SHIP, 286876)        \
    X(TRACKING_INCOME_CRITERIA_AC_ENEMY_KILL, 286877)               \
    X(TRACKING_INCOME_CRITERIA_AC_MEDAL, 286878)                    \
    X(TRACKING_INCOME_CRITERIA_AC_GET_POWER_UP, 286879)             \
    X(TRACKING_INCOME_CRITERIA_AC_USE_DOUBLE_MEDAL, 286880)         \
    X(TRACKING_INCOME_CRITERIA_AC_USE_HELICOPTER, 286881)           \
    X(TRACKING_INCOME_CRITERIA_AC_DISTANCE, 286882)                 \
    X(TRACKING_INCOME_CRITERIA_AC_RESCUE_CHARACTER, 286883)         \
    X(TRACKING_INCOME_CRITERIA_AC_ENEMY_KILL_BY_DASH, 286884)       \
    X(TRACKING_INCOME_CRITERIA_AC_DESTROY_BARREL, 286885)           \
    X(TRACKING_INCOME_CRITERIA_AC_CHARACTER_UNLOCK, 319601)

// The MS numbers cannot be derived from the income criteria by a fixed offset, because 286865 is
// skipped here: MS_DISTANCE is 286862 against 286886, a gap of 24, while MS_ENEMY_KILL is 286866
// against 286889, a gap of 23. Look them up by name instead.
#define GROMBLE_TRACKING_ITEM_NAME(X)                       \
    X(TRACKING_ITEM_NAME_REVIVE, 281135)                     \
    X(TRACKING_ITEM_NAME_DOUBLE_MEDALS, 281136)              \
    X(TRACKING_ITEM_NAME_ROCKET_PUSH, 281137)                \
    X(TRACKING_ITEM_NAME_MAGNET, 281138)                     \
    X(TRACKING_ITEM_NAME_IMMUNE_SHIELD, 281139)              \
    X(TRACKING_ITEM_NAME_MEGA_MEDALS, 281140)                \
    X(TRACKING_ITEM_NAME_MS_DISTANCE, 286862)                \
    X(TRACKING_ITEM_NAME_MS_DOUBLE_JUMP, 286863)             \
    X(TRACKING_ITEM_NAME_MS_SWIPE_DOWN, 286864)              \
    X(TRACKING_ITEM_NAME_MS_ENEMY_KILL, 286866)              \
    X(TRACKING_ITEM_NAME_MS_RESCUE_CHARACTER, 286867)        \
    X(TRACKING_ITEM_NAME_MS_MEDAL, 286868)                   \
    X(TRACKING_ITEM_NAME_MS_ENEMY_KILL_BY_DASH, 286869)      \
    X(TRACKING_ITEM_NAME_MS_GET_POWER_UP, 286870)            \
    X(TRACKING_ITEM_NAME_MS_OBSTACLE_DESTROY, 286871)        \
    X(TRACKING_ITEM_NAME_MS_DESTROY_BARREL, 286872)          \
    X(TRACKING_ITEM_NAME_MS_DASH, 286873)                    \
    X(TRACKING_ITEM_NAME_COMMANDO, 281141)                   \
    X(TRACKING_ITEM_NAME_KILL_BILL, 281144)                  \
    X(TRACKING_ITEM_NAME_JEDI, 281145)                       \
    X(TRACKING_ITEM_NAME_ROBOCOP, 281146)                    \
    X(TRACKING_ITEM_NAME_SPARTAN_WARRIOR, 281149)            \
    X(TRACKING_ITEM_NAME_AGENT, 281152)

// Follows the outcome of the log-in, not of the user-id request after it: a good log-in whose id
// could not be fetched still sends SUCCESSFUL, with "0" as the user id.
#define GROMBLE_TRACKING_CONNECTION_STATE(X)        \
    X(TRACKING_CONNECTION_STATE_SUCCESSFUL, 52014)   \
    X(TRACKING_CONNECTION_STATE_FAILED, 52015)

// A list of one entry goes through the same macros as the longer ones; the connect event sends
// this value as a constant.
#define GROMBLE_TRACKING_SOCIAL_NETWORK(X) X(TRACKING_SOCIAL_NETWORK_FACEBOOK, 52009)

// The trailing underscore of LATER_ is part of the name as the table stores it, so Parse accepts
// "TRACKING_RATE_OPTIONS_LATER_" but not the same text without it.
#define GROMBLE_TRACKING_RATE_OPTIONS(X)                   \
    X(TRACKING_RATE_OPTIONS_YES_REDIRECTED_TO_SHOP, 117640) \
    X(TRACKING_RATE_OPTIONS_LATER_, 117642)

// Every enumeration, by its type name and its list.
#define GROMBLE_TRACKING_ENUMERATIONS(E)                                  \
    E(TRACKING_EVENTS, GROMBLE_TRACKING_EVENTS)                           \
    E(TRACKING_TUTORIAL_ACTION, GROMBLE_TRACKING_TUTORIAL_ACTION)         \
    E(TRACKING_TUTORIAL_PROGRESS, GROMBLE_TRACKING_TUTORIAL_PROGRESS)     \
    E(TRACKING_RESULT, GROMBLE_TRACKING_RESULT)                           \
    E(TRACKING_RESULT_PARAM, GROMBLE_TRACKING_RESULT_PARAM)               \
    E(TRACKING_INTERACTION_RESULT, GROMBLE_TRACKING_INTERACTION_RESULT)   \
    E(TRACKING_ACTION_NAME, GROMBLE_TRACKING_ACTION_NAME)                 \
    E(TRACKING_USER_GENDER, GROMBLE_TRACKING_USER_GENDER)                 \
    E(TRACKING_INVENTORY_TRIGGER, GROMBLE_TRACKING_INVENTORY_TRIGGER)     \
    E(TRACKING_SPEND_ACTION, GROMBLE_TRACKING_SPEND_ACTION)               \
    E(TRACKING_SCREEN, GROMBLE_TRACKING_SCREEN)                           \
    E(TRACKING_INCOME_SOURCE, GROMBLE_TRACKING_INCOME_SOURCE)             \
    E(TRACKING_INCOME_CRITERIA, GROMBLE_TRACKING_INCOME_CRITERIA)         \
    E(TRACKING_ITEM_NAME, GROMBLE_TRACKING_ITEM_NAME)                     \
    E(TRACKING_CONNECTION_STATE, GROMBLE_TRACKING_CONNECTION_STATE)       \
    E(TRACKING_SOCIAL_NETWORK, GROMBLE_TRACKING_SOCIAL_NETWORK)           \
    E(TRACKING_RATE_OPTIONS, GROMBLE_TRACKING_RATE_OPTIONS)

// The service's enumerations. Their enumerators convert to the int a parameter carries.
class TrackingEvents {
public:
// The comma after the last enumerator is legal in an enum, so the lists need no special last
// entry.
#define GROMBLE_ENUMERATOR(name, value) name = value,
// The enums are unscoped, so their enumerators land directly in TrackingEvents and a name may
// occur only once across all lists. The fixed int32_t type keeps the size the same for each enum
// and makes a cast from any int32_t well defined, even one that no enumerator has.
#define GROMBLE_ENUMERATION(type, list) enum type : int32_t { list(GROMBLE_ENUMERATOR) };
    // Must come before the Names declarations below, which use these types in their signatures.
    GROMBLE_TRACKING_ENUMERATIONS(GROMBLE_ENUMERATION)
#undef GROMBLE_ENUMERATION
#undef GROMBLE_ENUMERATOR

    // One enumerator's name and value.
    template <typename Enum>
    struct Named {
        // Views the string literal made from the enumerator's name, so it stays valid for the
        // whole program and needs no owner.
        std::string_view name;
        Enum value;
    };

    // The name table of an enumeration, in declaration order; chosen by the type of the argument, whose value
    // does not matter (Names(TRACKING_ITEM_NAME{})).
#define GROMBLE_NAME_TABLE(type, list) static std::span<const Named<type>> Names(type);
    // One overload per enumeration. Neither an int nor another enumeration converts to the
    // parameter type, so a wrong argument fails to compile instead of picking the wrong table.
    GROMBLE_TRACKING_ENUMERATIONS(GROMBLE_NAME_TABLE)
#undef GROMBLE_NAME_TABLE

    // The value a text stands for: an enumerator's name in any letter case, or the decimal number of one of the
    // enumeration's values. None for any other text, a number outside the enumeration included.
    template <typename Enum>
    static std::optional<Enum> Parse(std::string_view text) {
        // Names are tried first. An enumerator's name cannot begin with a digit, so no text can
        // match both as a name and as a number.
        for (const Named<Enum>& entry : Names(Enum{})) {
            if (SameIgnoringCase(entry.name, text)) return entry.value;
        }
        // Reached only when no name matched. As a TRACKING_RESULT, "111515" gives
        // TRACKING_RESULT_INTERRUPT; as a TRACKING_SCREEN the same text gives none, because that
        // table lacks the number.
        if (const std::optional<int32_t> number = ParseNumber(text)) {
            for (const Named<Enum>& entry : Names(Enum{})) {
                // Returning the table's own value rather than casting the number means that the
                // result is a declared enumerator.
                if (entry.value == *number) return entry.value;
            }
        }
        return std::nullopt;
    }

    // The name of a value; empty for a number the enumeration does not hold.
    template <typename Enum>
    static std::string_view NameOf(Enum value) {
        // A linear search is enough for tables this short. Should two entries ever share a value,
        // the earlier one in the list would give the name.
        for (const Named<Enum>& entry : Names(Enum{})) {
            if (entry.value == value) return entry.name;
        }
        // An empty view is the only sign of an unknown value, so callers test for it with empty().
        return {};
    }

private:
    // Both texts are compared whole: a prefix of a name does not match.
    static bool SameIgnoringCase(std::string_view a, std::string_view b);
    // Not a template, so its body can stay in the source file along with the number parser it
    // needs.
    static std::optional<int32_t> ParseNumber(std::string_view text);
};
