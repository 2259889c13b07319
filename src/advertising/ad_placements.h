/*
 * Gives compile-time names to the ad placements, as views of string literals that last for the
 * whole run, so a view can be kept or passed on without copying its text. Code that receives a
 * placement sees only the text, not which constant supplied it.
 */
#pragma once

#include <string_view>

namespace Advertising {

// The placement names that every ad request and ad event carries. RESULT_COINS and BONUS_LEVEL share
// one name; LOOT_CHEST_FORMAT takes the chest's id in place of "{0}".
class ADPlacements {
public:
    // With no constructor to call, the class serves purely as a scope for the constants.
    ADPlacements() = delete;

    static constexpr std::string_view QUESTS_CHEST = "quests_chest";
    static constexpr std::string_view BATTLE_PASS_SKIP = "battle_pass_skip";
    static constexpr std::string_view SHUFFLE_CARD = "shuffle_card";
    static constexpr std::string_view BUILD_COLLECT_ALL_GEMS = "building_collect_all_gems";
    static constexpr std::string_view REFRESH_QUEST = "refresh_quest";
    static constexpr std::string_view REVIVE = "revive";
    static constexpr std::string_view PERKS_REROLL = "perks_reroll";
    static constexpr std::string_view FREE_GEMS = "free_gems";
    // A pattern, not a finished name: for a chest id of "7" the placement is "store_loot_chest_7".
    // The view is constant, so filling it in has to build a new string.
    static constexpr std::string_view LOOT_CHEST_FORMAT = "store_loot_chest_{0}";
    static constexpr std::string_view UPGRADE = "upgrade";
    static constexpr std::string_view OFFLINE = "offline_reward";
    // The text equals BONUS_LEVEL, so a comparison by placement cannot separate the two, whereas
    // RESULT_BONUS has its own suffix.
    static constexpr std::string_view RESULT_COINS = "get_x3_coins";
    static constexpr std::string_view RESULT_BONUS = "get_x3_coins_bonus";
    static constexpr std::string_view RESULT_HAMMERS = "get_x3_hammers";
    static constexpr std::string_view SHOP = "get_shop_coins";
    static constexpr std::string_view CHEST_ROOM = "get_3_keys";
    static constexpr std::string_view GIFT_SCREEN = "gift_claim";
    static constexpr std::string_view BUILDING = "build";
    static constexpr std::string_view CLIENT_SHOP = "get_free_item";
    static constexpr std::string_view BONUS_LEVEL = "get_x3_coins";
    static constexpr std::string_view BOSS_CHEST = "boss_chest";
    // The capital letter in this prefix matters wherever placements are compared, since string
    // comparison is case-sensitive.
    static constexpr std::string_view SURVIVE_INTERSTITIAL = "Interstitial_survive";
    static constexpr std::string_view RESTART = "Interstitial_restart";
    static constexpr std::string_view AFTER_BACKGROUND = "Interstitial_after_background";
    static constexpr std::string_view AFTER_TWIST = "Interstitial_after_twist";
    static constexpr std::string_view AFTER_COLOR = "Interstitial_after_color";
    static constexpr std::string_view AFTER_RESULT = "Interstitial_after_result";
    static constexpr std::string_view BEFORE_RESULT = "Interstitial_before_result";
    static constexpr std::string_view INACTIVITY = "Interstitial_inactivity";
    static constexpr std::string_view GALLERY_CLOSE = "Interstitial_gallery_close";
    static constexpr std::string_view SETTINGS_CLOSE = "Interstitial_setting_close";
    static constexpr std::string_view SHOP_CLOSE = "Interstitial_shop_close";
    // A rewarded ad the player watches for a hint.
    static constexpr std::string_view HINT = "hint";
};

}  // namespace Advertising
