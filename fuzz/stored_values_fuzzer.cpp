// The decoders of stored values: the known recipes and trash combinations (JSON text), the stored dates
// (decimal text of the 64-bit encoding) and every typed preference of the Saves table. The input's
// lines become the stored values: a line starting with "i " is stored as an int, "f " as a float, any
// other as text; key by key, the lines are used in turn.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "advertising/level_ad.h"
#include "app/date_time.h"
#include "app/saves.h"
#include "fuzz_support.h"
#include "game/events/level_messenger.h"
#include "game/recipe_library/known_recipes_library.h"
#include "game/settings/content_loader.h"
#include "platform/core/clock.h"
#include "platform/core/scheduler.h"
#include "platform/core/task_scope.h"
#include "platform/storage/memory_preference_store.h"

namespace {

const Game::Settings::GameContent& Content() {
    static const Game::Settings::GameContent* content =
        new Game::Settings::GameContent(Game::Settings::ContentLoader::Load(PANTRYLAB_CONTENT_DIR));
    return *content;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void Store(Platform::IPreferenceStore& store, std::string_view key, std::string_view line) {
    if (line.starts_with("i ")) {
        int value = 0;
        std::from_chars(line.data() + 2, line.data() + line.size(), value);
        store.SetInt(key, value);
    } else if (line.starts_with("f ") && line.size() >= 6) {
        float value = 0.0f;
        std::memcpy(&value, line.data() + 2, sizeof(value));  // any bit pattern: NaN, infinities
        store.SetFloat(key, value);
    } else {
        store.SetString(key, line);
    }
}

// The keys of every entry of the Saves table.
std::vector<std::string> SavesKeys(const Platform::Clock& clock) {
    Platform::MemoryPreferenceStore empty;
    Saves saves(empty, clock, SaveLocations{Fuzz::ScratchFolder(), Fuzz::ScratchFolder(), {}}, "1.0.0");
    return {
        saves.RewardedNoAdsFailCount().Key(), saves.FirstLaunchDate().Key(), saves.LastPlayerPower().Key(),
        saves.GameplayType().Key(),           saves.CurrentLevel().Key(),    saves.SoftCurrency().Key(),
        saves.FirstRunDate().Key(),           saves.AppVersion().Key(),      saves.AdRevenue().Key()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(text);
    Platform::Clock clock;

    // Each stored date, decoded and written back, decodes to the same instant.
    if (const auto ticks = Game::Advertisement::LevelAd::DecodeUtcTicks(text)) {
        if (Game::Advertisement::LevelAd::DecodeUtcTicks(
                Game::Advertisement::LevelAd::EncodeUtcTicks(*ticks)) != ticks) {
            std::abort();
        }
    }
    (void)DateTime::FromBinaryText(text, clock);

    Platform::MemoryPreferenceStore store;
    static const std::vector<std::string> savesKeys = SavesKeys(clock);
    std::vector<std::string> keys = savesKeys;
    keys.emplace_back(Game::RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey);
    keys.emplace_back(Game::RecipeLibrarySystem::KnownRecipesLibrary::TrashKey);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Store(store, keys[i], lines[i % lines.size()]);
    }
    store.SetString(Game::RecipeLibrarySystem::KnownRecipesLibrary::RecipesKey, text);
    store.SetString(Game::RecipeLibrarySystem::KnownRecipesLibrary::TrashKey, lines.front());

    Saves saves(store, clock, SaveLocations{Fuzz::ScratchFolder(), Fuzz::ScratchFolder(), {}}, "1.0.0");
    (void)saves.FirstLaunchDate().Value();

    Platform::Scheduler scheduler(clock);
    Platform::TaskScope tasks(scheduler);
    Game::Events::Level::LevelMessenger messenger;
    const Game::Settings::GameContent& content = Content();
    Game::RecipeLibrarySystem::KnownRecipesLibrary library(messenger, content.recipes, content.ingredients,
                                                           content.gameSettings, store, tasks);
    library.Dispose();  // writes back what it read
    return 0;
}
