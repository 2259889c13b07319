/*
 * Keeps the strings that leave the game with analytics as compile-time constants in nested groups,
 * together with a helper that completes a patterned name. A sender takes an event name from Keys,
 * fills a parameter set under names from Params and passes both to the analytics controller; names
 * from UserProperties go through the controller's separate user-property calls. Changing a string
 * changes the name the data is sent under, while renaming a constant affects only the code.
 */
#pragma once

#include <string>
#include <string_view>

namespace Game::Analytics {

// The analytics vocabulary: event names, user-property names, parameter names and parameter values.
// Some constants share a wire string (TYPE and UPGRADE_TYPE, the four COUNT_ names); only part of the
// vocabulary is sent by this game, the rest is shared with other features.
class GameAnalytics {
public:
    // The class is only a scope for static members, so creating an object of it is a compile
    // error.
    GameAnalytics() = delete;

    // Event names.
    struct Keys {
        // Capitalisation varies between these strings ("Merge_completed" but "skin_unlock"). Copy
        // them exactly, because a tidied spelling would be sent as a different name.
        static constexpr std::string_view BATTLE_PASS = "Battle_pass_season_finish";
        static constexpr std::string_view INAPP_PURCHASED = "Inapp_purchased";
        static constexpr std::string_view SKIN_UNLOCK = "skin_unlock";
        static constexpr std::string_view MERGE_COMPLETED = "Merge_completed";
        static constexpr std::string_view NEW_SLOT_UNLOCK = "New_cell_open";
        static constexpr std::string_view CHEST_LEVEL_REWARD = "Chest_level_reward";
        static constexpr std::string_view OFFLINE_REWARD = "Offline_reward_claim";
        // The constant and its string use different words here, as they do for NEW_SLOT_UNLOCK, so
        // search for both when tracing an event.
        static constexpr std::string_view HOME_BUTTON = "main_menu_enter";
        static constexpr std::string_view RAID_BUTTON_CLICKED = "First_raid_button_enter";
        static constexpr std::string_view LEVEL_RESTART = "level_restart";
        // LevelAnalytics sends this with LEVEL_NUMBER, MODE and ATTEMPT.
        static constexpr std::string_view LEVEL_START = "Level_start";
        // LevelAnalytics sends this with LEVEL_NUMBER and LEVEL_TIME; it carries no attempt
        // number.
        static constexpr std::string_view LEVEL_FINISH = "Level_finish";
        static constexpr std::string_view DAILY_DISH_START = "Daily_dish_start";
        static constexpr std::string_view DAILY_DISH_FINISH = "Daily_dish_finish";
        static constexpr std::string_view FREE_KITCHEN_START = "Free_kitchen_start";
        static constexpr std::string_view FREE_KITCHEN_FINISH = "Free_kitchen_finish";
        static constexpr std::string_view SURVIVE_START = "Survive_start";
        static constexpr std::string_view SURVIVE_FINISH = "Survive_finish";
        static constexpr std::string_view UPGRADE_SKILL = "Upgrade_skill";
        // Sent for a shown interstitial with the show count, the placement, both failure counts
        // and the latency. VIDEO_SHOW carries the same parameters for a rewarded ad.
        static constexpr std::string_view INTERSTITIAL_SHOW = "Interstitial_show";
        static constexpr std::string_view INTERSTITIAL_TRY_SHOW = "Interstitial_try_show";
        static constexpr std::string_view VIDEO_SHOW = "Video_show";
        static constexpr std::string_view VIDEO_TRY_SHOW = "Video_try_show";
        // Takes the day number in place of "{0}".
        static constexpr std::string_view RETENTION = "Retentionsd_{0}_day";
        static constexpr std::string_view LATENCY_INTERSTITIAL = "Latency_interstitial";
        static constexpr std::string_view LATENCY_VIDEO = "Latency_video";
    };

    // User-property names.
    struct UserProperties {
        // Receives the persistent show counter after the current show has been added, the same
        // number as the "count" parameter of the event sent just before it.
        static constexpr std::string_view INTERSTITIALS_COUNT = "Interstitial_count";
        static constexpr std::string_view VIDEO_COUNT = "Video_count";
        static constexpr std::string_view SPEND_GOLD = "Spend_gold";
        static constexpr std::string_view SPEND_GEMS = "Spend_gems";
        // The value is the group id alone, whereas the group event carries the id inside its name.
        static constexpr std::string_view USER_GROUP_ID = "Group_iD";
        static constexpr std::string_view CONSTRACTION_LVL = "Construction_lvl";
        static constexpr std::string_view SQUAD = "Squad";
        static constexpr std::string_view SURVIVE_TIME = "Survive_time";
        static constexpr std::string_view LEVELS_TIME = "Levels_time";
        static constexpr std::string_view PLAYER_POWER = "Player_power";
        static constexpr std::string_view INAPP_REVENUE = "Inapp_revenue";
        static constexpr std::string_view LEVEL_COUNT = "Level_count";
    };

    // Parameter names.
    struct Params {
        static constexpr std::string_view BATTLE_PASS_SEASON = "season";
        static constexpr std::string_view REWARD_TIER = "reward_tier";
        static constexpr std::string_view PRODUCT_ID = "product_id";
        static constexpr std::string_view SPECIALIST_ID = "specialist_id";
        static constexpr std::string_view TIER = "tier";
        static constexpr std::string_view CELL_NUM = "cell_num";
        // Counts the failures of type NoVideoAvailable since the last show of the same kind of ad;
        // the controller sets it back to zero after each show report.
        static constexpr std::string_view FAILED_NO_ADS_COUNT = "no_ads_fail";
        // The NoInternet counterpart of FAILED_NO_ADS_COUNT, reset at the same moment.
        static constexpr std::string_view FAILED_NO_INET_COUNT = "no_inet_fail";
        // Carries the value of the latest "prepared" event for that kind of ad, or 0 if none has
        // arrived since the controller was created.
        static constexpr std::string_view LATENCY = "latency";
        static constexpr std::string_view IS_CLAIMED = "claim";
        static constexpr std::string_view IS_MULTIPLY = "multiply";
        static constexpr std::string_view SHOW_ADS_RESULT = "result";
        static constexpr std::string_view ADS_FAILED_TYPE = "failed_type";
        static constexpr std::string_view MODE = "mode";
        // Includes the start being reported, so the first start after a completion sends 1 and a
        // retry sends 2.
        static constexpr std::string_view ATTEMPT = "attempt";
        static constexpr std::string_view DATE = "date";
        static constexpr std::string_view STREAK = "streak";
        static constexpr std::string_view GOALS = "goals";
        static constexpr std::string_view WINS_COUNT = "wins_count";
        static constexpr std::string_view SURVIVE_ID = "survive_id";
        static constexpr std::string_view SKILL_LVL = "skill_lvl";
        static constexpr std::string_view SKILL_NAME = "skill_name";
        static constexpr std::string_view SPEND = "spend";
        static constexpr std::string_view WIN_CONDITION = "win_condition";
        static constexpr std::string_view TYPE = "type";
        static constexpr std::string_view PLACEMENT = "placement";
        // The event name tells what is counted, since the four constants give the same parameter
        // name. The controller relies on this by using this constant for rewarded ads too; giving
        // it a string of its own would also change Video_show.
        static constexpr std::string_view COUNT_SHOW_INTERSTITIAL = "count";
        static constexpr std::string_view COUNT_TRY_SHOW_INTERSTITIAL = "count";
        static constexpr std::string_view COUNT_SHOW_VIDEO = "count";
        static constexpr std::string_view COUNT_TRY_SHOW_VIDEO = "count";
        static constexpr std::string_view CONTROL_TYPE = "control_type";
        static constexpr std::string_view LEVEL_NUMBER = "level_num";
        static constexpr std::string_view LEVEL_QUALITY = "quality";
        // Seconds between the start and the completion of the level, sent as a float.
        static constexpr std::string_view LEVEL_TIME = "time";
        // Equal to TYPE, so one event cannot carry both as separately named parameters.
        static constexpr std::string_view UPGRADE_TYPE = "type";
        static constexpr std::string_view UPGRADE_LEVEL = "level";
        static constexpr std::string_view RETENTION_DAY = "day";
        static constexpr std::string_view VALUE = "value";
    };

    // Parameter values.
    struct Values {
        static constexpr std::string_view SUCCESS = "success";
        static constexpr std::string_view FAILED = "failed";
        static constexpr std::string_view NO_INTERNET = "no_internet";
        static constexpr std::string_view NO_ADS = "no_ads";
    };

    // `pattern` with every "{0}" replaced by `value` ("Retentionsd_{0}_day", "3" → "Retentionsd_3_day").
    static std::string Format(std::string_view pattern, std::string_view value);
};

}  // namespace Game::Analytics
