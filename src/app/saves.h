#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/prefs_date.h"
#include "app/prefs_double.h"
#include "app/prefs_int.h"
#include "app/prefs_string.h"
#include "app/save_serializer.h"
#include "platform/core/clock.h"
#include "platform/storage/preference_store.h"

// Where Saves keeps its files.
struct SaveLocations {
    // The player's data folder: save files are "<name>.dat" directly inside it.
    std::filesystem::path dataDirectory;
    // The packaged resources: "<name>.bytes" files that ship with the game (Save with fromResources
    // writes them while developing; LoadFromResources reads them).
    std::filesystem::path resourcesDirectory;
    // Names of files in the data folder that the running game holds open (the log, for instance).
    // DeleteAll leaves them; the preference database and its companion files are always left.
    std::vector<std::string> filesInUse;
};

// The application-wide table of typed preference values, and save files of any Saveable type.
// The table's entries are created together, in table order, when the first of them is used: their
// constructors read the store then, and the two dates store the current local time on a fresh
// installation. The store and the clock must outlive this object. Game thread only.
class Saves {
public:
    static constexpr std::string_view REWARDED_NO_ADS_FAIL_COUNT_KEY = "REWARDED_NO_ADS_FAIL_COUNT_KEY";
    static constexpr std::string_view REWARDED_NO_INTERNET_FAIL_COUNT_KEY =
        "REWARDED_NO_INTERNET_FAIL_COUNT_KEY";
    static constexpr std::string_view INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY =
        "INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY";
    static constexpr std::string_view INTERSTITIAL_NO_INTERNET_FAIL_COUNT_KEY =
        "INTERSTITIAL_NO_INTERNET_FAIL_COUNT_KEY";
    static constexpr std::string_view FIRST_LAUNCH_DATE_KEY = "FIRST_LAUNCH_DATE_KEY";
    static constexpr std::string_view LAST_PLAYER_POWER_KEY = "LAST_PLAYER_POWER_KEY";
    static constexpr std::string_view RAID_BUTTON_UNLOCK_KEY = "RAID_BUTTON_UNLOCK_KEY";
    static constexpr std::string_view RAID_BUTTON_KEY = "RAID_BUTTON_KEY";
    static constexpr std::string_view SURVIVE_TOP_SCORE_KEY = "SURVIVE_TOP_SCORE_KEY";
    static constexpr std::string_view GAMEPLAY_TYPE_KEY = "GAMEPLAY_TYPE_KEY";
    static constexpr std::string_view CURRENT_LEVEL_KEY = "current_level_key";
    static constexpr std::string_view CURRENT_LOCATION_INDEX_KEY = "CURRENT_LOCATION_INDEX_KEY";
    static constexpr std::string_view CURRENT_ANALYTICS_LEVEL_KEY = "CURRENT_ANALYTICS_LEVEL_KEY";
    static constexpr std::string_view CURRENT_SURVIVE_LEVEL_KEY = "current_survive_level_key";
    static constexpr std::string_view CURRENT_BONUS_LEVEL_KEY = "current_bonus_level_key";
    static constexpr std::string_view SOFT_CURRENCY_KEY = "soft_currency_key";
    static constexpr std::string_view HARD_CURRENCY_KEY = "hard_currency_key";
    static constexpr std::string_view SPEND_SOFT_CURRENCY_KEY = "SPEND_SOFT_CURRENCY_KEY";
    static constexpr std::string_view INTERSTITIAL_SHOW_KEY = "INTERSTITIAL_SHOW_KEY";
    static constexpr std::string_view INTERSTITAL_TOTAL_KEY = "INTERSTITAL_TOTAL_KEY";
    static constexpr std::string_view REWARDED_SHOW_KEY = "REWARDED_SHOW_KEY";
    static constexpr std::string_view REWARDED_TOTAL_KEY = "REWARDED_TOTAL_KEY";
    static constexpr std::string_view FIRST_RUN_DATE_KEY = "FIRST_RUN_DATE_KEY";
    static constexpr std::string_view LAST_RETENTION_DAY_KEY = "LAST_RETENTION_DAY_KEY";
    static constexpr std::string_view IS_FIRST_RUN_KEY = "IS_FIRST_RUN_KEY";
    static constexpr std::string_view CURRENT_APP_VERSION_KEY = "CURRENT_APP_VERSION_KEY";
    static constexpr std::string_view IS_RATE_US_SHOWN_KEY = "IS_RATE_US_SHOWN_KEY";
    static constexpr std::string_view CHEST_KEYS_COUNT_KEY = "CHEST_KEYS_COUNT_KEY";
    static constexpr std::string_view CHEST_ROOM_NUMBER_KEY = "CHEST_ROOM_NUMBER_KEY";
    static constexpr std::string_view TOTAL_STARS_COUNT_KEY = "TOTAL_STARS_COUNT_KEY";
    static constexpr std::string_view START_STARS_COUNT_KEY = "START_STARS_COUNT_KEY";
    static constexpr std::string_view AD_REVENUE_KEY = "AD_REVENU_KEY";

    // applicationVersion: the default of AppVersion.
    Saves(Platform::IPreferenceStore& store, const Platform::Clock& clock, SaveLocations locations,
          std::string applicationVersion);
    Saves(const Saves&) = delete;
    Saves& operator=(const Saves&) = delete;
    ~Saves();

    // The entries of the table (creating all of them on first use).
    PrefsInt& RewardedNoAdsFailCount();
    PrefsInt& RewardedNoInternetFailCount();
    PrefsInt& InterstitialNoAdsFailCount();
    PrefsInt& InterstitialNoInternetFailCount();
    PrefsDate& FirstLaunchDate();
    PrefsDouble& LastPlayerPower();
    PrefsInt& IsRaidButtonUnlocked();
    PrefsInt& IsRaidButtonClicked();
    PrefsDouble& SurviveTopScore();
    PrefsString& GameplayType();
    PrefsInt& CurrentLevel();
    PrefsInt& CurrentLocationIndex();
    PrefsInt& CurrentAnalyticsLevel();
    PrefsInt& CurrentSurviveLevel();
    PrefsInt& CurrentBonusLevel();
    PrefsDouble& SoftCurrency();
    PrefsInt& HardCurrency();
    PrefsDouble& SpenSoftCurrency();
    PrefsInt& InterstitialShowCount();
    PrefsInt& InterstitialTotalCount();
    PrefsInt& RewardedShowCount();
    PrefsInt& RewardedTotalCount();
    PrefsDate& FirstRunDate();
    PrefsInt& LastRetantionDay();
    PrefsInt& IsFirstRun();
    PrefsString& AppVersion();
    PrefsInt& IsRateUsShown();
    PrefsInt& ChestKeysCount();
    PrefsInt& ChestRoomNumber();
    PrefsInt& TotalStarsCount();
    PrefsInt& StartStarsCount();
    PrefsDouble& AdRevenue();

    // Writes `data` to "<data folder>/<name>.dat", or to "<resources>/<name>.bytes" with fromResources,
    // replacing the file as a whole (a crash leaves the old file or the new one, never a mix). Throws
    // std::invalid_argument for a name that could leave the folder, SaveError when writing fails.
    template <Saveable T>
    void Save(std::string_view name, const T& data, bool fromResources = false) {
        WriteFile(fromResources ? ResourceFile(name) : SaveFile(name), SaveSerializer::Serialize(data));
    }

    // The object saved as `name`, or none when there is no such file. Throws SaveError for a file that
    // is damaged or holds another type than T, std::invalid_argument for a name that could leave the
    // folder.
    template <Saveable T>
    std::optional<T> Load(std::string_view name) const {
        return ReadObject<T>(SaveFile(name));
    }

    // The packaged resource `name`, or none when there is none; errors as for Load.
    template <Saveable T>
    std::optional<T> LoadFromResources(std::string_view name) const {
        return ReadObject<T>(ResourceFile(name));
    }

    // Deletes every preference entry (made permanent at once), then every file directly inside the data
    // folder except the files in use. Entries already created keep their cached values until the next
    // run. Throws SaveError, after trying every file, if some file could not be deleted.
    void DeleteAll();

    // The file of a save name / a resource name. Throws std::invalid_argument for an empty name or one
    // with a path separator, "..", or a NUL character.
    std::filesystem::path SaveFile(std::string_view name) const;
    std::filesystem::path ResourceFile(std::string_view name) const;

private:
    struct Entries;
    Entries& Table();

    template <Saveable T>
    static std::optional<T> ReadObject(const std::filesystem::path& file) {
        std::optional<std::string> bytes = ReadFile(file);
        if (!bytes) {
            return std::nullopt;
        }
        return SaveSerializer::Deserialize<T>(*bytes, file.string());
    }
    static void WriteFile(const std::filesystem::path& file, const std::string& bytes);
    // None when the file does not exist; throws SaveError when it cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

    Platform::IPreferenceStore& _store;
    const Platform::Clock& _clock;
    SaveLocations _locations;
    std::string _applicationVersion;
    std::unique_ptr<Entries> _entries;
};
