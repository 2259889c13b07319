/*
 * Gives the game its table of preference entries and reads, writes and deletes its save files.
 * Every table accessor goes through Table, which builds all entries on the first call and keeps
 * them until the Saves object is destroyed. Save files take a separate path: a name is checked and
 * turned into a file path, then whole files are written or read as byte strings that
 * SaveSerializer fills or decodes. DeleteAll covers both sides, the store first and the data
 * folder after it.
 */
#include "app/saves.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/save_error.h"
#include "platform/services/atomic_file.h"
#include "platform/storage/paths.h"

// Binds each entry to its key, its default and the store. Members are built in the order they are
// declared, not in the order of the initializer list, so the two lists are kept the same and a new
// entry belongs at the same place in both. The keys are what existing installations have stored:
// changing one makes the old value unreachable.
struct Saves::Entries {
    Entries(Platform::IPreferenceStore& store, const Platform::Clock& clock, DateTime now,
            std::string applicationVersion)
        : RewardedNoAdsFailCount(std::string(REWARDED_NO_ADS_FAIL_COUNT_KEY), 0, store),
          RewardedNoInternetFailCount(std::string(REWARDED_NO_INTERNET_FAIL_COUNT_KEY), 0, store),
          InterstitialNoAdsFailCount(std::string(INTERSTITIAL_NO_ADS_FAIL_COUNT_KEY), 0, store),
          InterstitialNoInternetFailCount(std::string(INTERSTITIAL_NO_INTERNET_FAIL_COUNT_KEY), 0, store),
          FirstLaunchDate(std::string(FIRST_LAUNCH_DATE_KEY), now, store, clock),
          LastPlayerPower(std::string(LAST_PLAYER_POWER_KEY), 0.0, store),
          IsRaidButtonUnlocked(std::string(RAID_BUTTON_UNLOCK_KEY), 0, store),
          IsRaidButtonClicked(std::string(RAID_BUTTON_KEY), 0, store),
          SurviveTopScore(std::string(SURVIVE_TOP_SCORE_KEY), 0.0, store),
          GameplayType(std::string(GAMEPLAY_TYPE_KEY), std::string(), store),
          CurrentLevel(std::string(CURRENT_LEVEL_KEY), 1, store),
          CurrentLocationIndex(std::string(CURRENT_LOCATION_INDEX_KEY), 0, store),
          CurrentAnalyticsLevel(std::string(CURRENT_ANALYTICS_LEVEL_KEY), 1, store),
          CurrentSurviveLevel(std::string(CURRENT_SURVIVE_LEVEL_KEY), 1, store),
          CurrentBonusLevel(std::string(CURRENT_BONUS_LEVEL_KEY), 0, store),
          SoftCurrency(std::string(SOFT_CURRENCY_KEY), 0.0, store),
          HardCurrency(std::string(HARD_CURRENCY_KEY), 0, store),
          SpenSoftCurrency(std::string(SPEND_SOFT_CURRENCY_KEY), 0.0, store),
          InterstitialShowCount(std::string(INTERSTITIAL_SHOW_KEY), 0, store),
          InterstitialTotalCount(std::string(INTERSTITAL_TOTAL_KEY), 0, store),
          RewardedShowCount(std::string(REWARDED_SHOW_KEY), 0, store),
          RewardedTotalCount(std::string(REWARDED_TOTAL_KEY), 0, store),
          FirstRunDate(std::string(FIRST_RUN_DATE_KEY), now, store, clock),
          LastRetantionDay(std::string(LAST_RETENTION_DAY_KEY), 0, store),
          IsFirstRun(std::string(IS_FIRST_RUN_KEY), 1, store),
          AppVersion(std::string(CURRENT_APP_VERSION_KEY), std::move(applicationVersion), store),
          IsRateUsShown(std::string(IS_RATE_US_SHOWN_KEY), 0, store),
          ChestKeysCount(std::string(CHEST_KEYS_COUNT_KEY), 0, store),
          ChestRoomNumber(std::string(CHEST_ROOM_NUMBER_KEY), 0, store),
          TotalStarsCount(std::string(TOTAL_STARS_COUNT_KEY), 0, store),
          StartStarsCount(std::string(START_STARS_COUNT_KEY), -1, store),
          AdRevenue(std::string(AD_REVENUE_KEY), 0.0, store) {}

    PrefsInt RewardedNoAdsFailCount;
    PrefsInt RewardedNoInternetFailCount;
    PrefsInt InterstitialNoAdsFailCount;
    PrefsInt InterstitialNoInternetFailCount;
    // Starts from the same `now` as FirstRunDate, so both dates of a fresh table come from a
    // single clock reading.
    PrefsDate FirstLaunchDate;
    PrefsDouble LastPlayerPower;
    PrefsInt IsRaidButtonUnlocked;
    PrefsInt IsRaidButtonClicked;
    PrefsDouble SurviveTopScore;
    PrefsString GameplayType;
    // Defaults to 1, as do CurrentAnalyticsLevel and CurrentSurviveLevel, while
    // CurrentLocationIndex and CurrentBonusLevel default to 0.
    PrefsInt CurrentLevel;
    PrefsInt CurrentLocationIndex;
    PrefsInt CurrentAnalyticsLevel;
    PrefsInt CurrentSurviveLevel;
    PrefsInt CurrentBonusLevel;
    PrefsDouble SoftCurrency;
    // A whole number, unlike the two soft currency entries, which are doubles.
    PrefsInt HardCurrency;
    PrefsDouble SpenSoftCurrency;
    PrefsInt InterstitialShowCount;
    PrefsInt InterstitialTotalCount;
    PrefsInt RewardedShowCount;
    PrefsInt RewardedTotalCount;
    PrefsDate FirstRunDate;
    PrefsInt LastRetantionDay;
    // An integer used as a flag; unlike the other flags here it defaults to 1.
    PrefsInt IsFirstRun;
    // Its default is the version handed to the Saves constructor, not a constant.
    PrefsString AppVersion;
    PrefsInt IsRateUsShown;
    PrefsInt ChestKeysCount;
    PrefsInt ChestRoomNumber;
    PrefsInt TotalStarsCount;
    // Defaults to -1, so an entry that was never set differs from a stored count of 0.
    PrefsInt StartStarsCount;
    // Stored under the text "AD_REVENU_KEY", which differs from the constant's name; saved values
    // depend on that exact spelling.
    PrefsDouble AdRevenue;
};

// Reads no preference yet; it only keeps the references and settings that Table needs later, and
// completes the list of files DeleteAll must leave alone.
Saves::Saves(Platform::IPreferenceStore& store, const Platform::Clock& clock, SaveLocations locations,
             std::string applicationVersion)
    : _store(store),
      _clock(clock),
      _locations(std::move(locations)),
      _applicationVersion(std::move(applicationVersion)) {
    // Removing the open database's files under it would lose or damage what it still writes.
    const std::string database =
        Platform::Paths::PreferenceFile(_locations.dataDirectory).filename().string();
    // DeleteAll compares whole file names, so each companion file needs an entry of its own. For a
    // database called x.db, "-wal" adds x.db-wal and ".lock" adds x.db.lock.
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) {
        _locations.filesInUse.push_back(database + suffix);
    }
}

// Defined here because the header only declares Entries, and unique_ptr needs the complete type to
// delete it.
Saves::~Saves() = default;

// Creates the entries on the first call and returns the same object afterwards. If a constructor
// throws, the pointer stays null and the next call tries again.
Saves::Entries& Saves::Table() {
    if (_entries == nullptr) {
        // The version is copied, so _applicationVersion stays intact for such a second try.
        _entries = std::make_unique<Entries>(_store, _clock, DateTime::Now(_clock), _applicationVersion);
    }
    return *_entries;
}

// Like the accessors below, returns a reference into the table. It stays valid for the life of
// this Saves object, since nothing replaces the table, not even DeleteAll.
PrefsInt& Saves::RewardedNoAdsFailCount() {
    return Table().RewardedNoAdsFailCount;
}

PrefsInt& Saves::RewardedNoInternetFailCount() {
    return Table().RewardedNoInternetFailCount;
}

PrefsInt& Saves::InterstitialNoAdsFailCount() {
    return Table().InterstitialNoAdsFailCount;
}

PrefsInt& Saves::InterstitialNoInternetFailCount() {
    return Table().InterstitialNoInternetFailCount;
}

// The date is set when the table is created, so using any other entry first already fixes it; this
// call may come much later.
PrefsDate& Saves::FirstLaunchDate() {
    return Table().FirstLaunchDate;
}

PrefsDouble& Saves::LastPlayerPower() {
    return Table().LastPlayerPower;
}

PrefsInt& Saves::IsRaidButtonUnlocked() {
    return Table().IsRaidButtonUnlocked;
}

PrefsInt& Saves::IsRaidButtonClicked() {
    return Table().IsRaidButtonClicked;
}

PrefsDouble& Saves::SurviveTopScore() {
    return Table().SurviveTopScore;
}

PrefsString& Saves::GameplayType() {
    return Table().GameplayType;
}

PrefsInt& Saves::CurrentLevel() {
    return Table().CurrentLevel;
}

PrefsInt& Saves::CurrentLocationIndex() {
    return Table().CurrentLocationIndex;
}

PrefsInt& Saves::CurrentAnalyticsLevel() {
    return Table().CurrentAnalyticsLevel;
}

PrefsInt& Saves::CurrentSurviveLevel() {
    return Table().CurrentSurviveLevel;
}

PrefsInt& Saves::CurrentBonusLevel() {
    return Table().CurrentBonusLevel;
}

PrefsDouble& Saves::SoftCurrency() {
    return Table().SoftCurrency;
}

PrefsInt& Saves::HardCurrency() {
    return Table().HardCurrency;
}

PrefsDouble& Saves::SpenSoftCurrency() {
    return Table().SpenSoftCurrency;
}

PrefsInt& Saves::InterstitialShowCount() {
    return Table().InterstitialShowCount;
}

PrefsInt& Saves::InterstitialTotalCount() {
    return Table().InterstitialTotalCount;
}

PrefsInt& Saves::RewardedShowCount() {
    return Table().RewardedShowCount;
}

PrefsInt& Saves::RewardedTotalCount() {
    return Table().RewardedTotalCount;
}

PrefsDate& Saves::FirstRunDate() {
    return Table().FirstRunDate;
}

PrefsInt& Saves::LastRetantionDay() {
    return Table().LastRetantionDay;
}

PrefsInt& Saves::IsFirstRun() {
    return Table().IsFirstRun;
}

PrefsString& Saves::AppVersion() {
    return Table().AppVersion;
}

PrefsInt& Saves::IsRateUsShown() {
    return Table().IsRateUsShown;
}

PrefsInt& Saves::ChestKeysCount() {
    return Table().ChestKeysCount;
}

PrefsInt& Saves::ChestRoomNumber() {
    return Table().ChestRoomNumber;
}

PrefsInt& Saves::TotalStarsCount() {
    return Table().TotalStarsCount;
}

PrefsInt& Saves::StartStarsCount() {
    return Table().StartStarsCount;
}

PrefsDouble& Saves::AdRevenue() {
    return Table().AdRevenue;
}

namespace {

// Guards every path built from a save name. It must run before the name is joined to a folder,
// because joining an absolute path would replace the folder.
void CheckName(std::string_view name) {
    // The view is given its length of 3 explicitly; otherwise it would end at the NUL and that
    // character would not be searched for. Two dots are refused anywhere, so "a..b" fails while
    // "a.b" passes.
    const bool unsafe = name.empty() ||
                        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
                        name.find("..") != std::string_view::npos;
    if (unsafe) {
        throw std::invalid_argument("Saves: the save name \"" + std::string(name) +
                                    "\" is empty or could leave its folder; use a plain file name "
                                    "without path separators or \"..\"");
    }
}

}  // namespace

std::filesystem::path Saves::SaveFile(std::string_view name) const {
    CheckName(name);
    // The ending is appended as text, so a dot in the name survives: "level.1" becomes
    // "level.1.dat".
    return _locations.dataDirectory / (std::string(name) + ".dat");
}

std::filesystem::path Saves::ResourceFile(std::string_view name) const {
    CheckName(name);
    return _locations.resourcesDirectory / (std::string(name) + ".bytes");
}

// Creates the folder when needed, then replaces the file in one step. Both kinds of failure end as
// a SaveError carrying the target file.
void Saves::WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The error code is tested rather than the return value, which is also false when the folder
    // already exists.
    if (error) {
        throw SaveError("Saves: cannot create the folder " + file.parent_path().string() + " for " +
                            file.filename().string() + ": " + error.message(),
                        file);
    }
    const std::string failure = Platform::WriteFileAtomically(file, bytes);
    // WriteFileAtomically reports success as an empty string and a failure as its description.
    if (!failure.empty()) {
        throw SaveError("Saves: cannot write " + file.string() + ": " + failure, file);
    }
}

std::optional<std::string> Saves::ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file leaves `error` clear and gives none. A lookup that itself fails sets it and
    // throws, so a file that cannot be checked is not mistaken for one that was never saved.
    if (!std::filesystem::exists(file, error)) {
        if (error) {
            throw SaveError("Saves: cannot look for " + file.string() + ": " + error.message(), file);
        }
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit and is caught here. A file that
    // opens but is empty returns an empty string, which the header check then refuses.
    if (!in && !in.eof()) {
        throw SaveError("Saves: cannot read " + file.string(), file);
    }
    return bytes;
}

void Saves::DeleteAll() {
    // The preferences go first and are flushed, so they stay deleted even if a file below causes
    // an exception.
    _store.DeleteAll();
    _store.Flush();

    std::error_code error;
    if (!std::filesystem::is_directory(_locations.dataDirectory, error)) {
        return;
    }
    std::string firstFailure;
    int failures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(_locations.dataDirectory, error)) {
        // Separate from `error`, so trouble with one file is not taken for a failure to list the
        // folder.
        std::error_code entryError;
        // is_regular_file follows links, so a link to a folder needs the second test to be
        // included. Removing it deletes the link, not its target.
        if (!entry.is_regular_file(entryError) && !entry.is_symlink(entryError)) {
            continue;  // subfolders and what is inside them stay
        }
        const std::string name = entry.path().filename().string();
        if (std::find(_locations.filesInUse.begin(), _locations.filesInUse.end(), name) !=
            _locations.filesInUse.end()) {
            continue;
        }
        // A false result without an error means the file was already gone, which is not a failure.
        if (!std::filesystem::remove(entry.path(), entryError) && entryError) {
            // Counts every failure but keeps the text of the first: with three undeletable files
            // the message says 3 and names one.
            if (failures++ == 0) {
                firstFailure = entry.path().string() + ": " + entryError.message();
            }
        }
    }
    // Set when the folder could not be opened; the loop then had no entries to visit.
    if (error) {
        throw SaveError("Saves: cannot list the data folder " + _locations.dataDirectory.string() + ": " +
                            error.message(),
                        _locations.dataDirectory);
    }
    // Thrown only after the loop, so one stubborn file does not keep the others from being
    // deleted. The error carries the folder as its path, since several files may be involved.
    if (failures > 0) {
        throw SaveError("Saves: could not delete " + std::to_string(failures) +
                            " file(s) of the data folder, "
                            "first " +
                            firstFailure,
                        _locations.dataDirectory);
    }
}
