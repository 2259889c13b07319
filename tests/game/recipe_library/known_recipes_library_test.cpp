/*
 * Checks how discovered recipes and failed ingredient combinations are remembered, stored as JSON
 * arrays under two preference keys, and turned into level events. A test builds a library from the
 * fixture's catalog, messenger, task scope and a preference store, then drives it by direct calls
 * or raised events. Time passes only when the test steps frames. Results are read from the stored
 * text, the library's queries or the event log, and the loading tests fill the preferences before
 * they make the library.
 */
#include "game/recipe_library/known_recipes_library.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/model_fixture.h"
#include "platform/core/log.h"
#include "platform/reactive/subject.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/storage/storage_test_support.h"

namespace Game::RecipeLibrarySystem {
namespace {

using Settings::IIngredient;

// Members are destroyed in reverse order, so the task scope goes before the frame driver whose
// scheduler it was built on. A library made in a test body goes before both. The 1.5 is the
// announcement delay in seconds that the timing tests rely on.
struct KnownRecipesLibraryTest : ::testing::Test {
    std::unique_ptr<Testing::Catalog> catalog = Testing::MakeCatalog(/*delayBeforeRecipeShow=*/1.5f);
    Platform::MemoryPreferenceStore preferences;
    Testing::FrameDriver frames;
    Platform::TaskScope tasks{frames.scheduler};
    Events::Level::LevelMessenger messenger;

    std::unique_ptr<KnownRecipesLibrary> MakeLibrary() {
        return std::make_unique<KnownRecipesLibrary>(messenger, catalog->recipes, catalog->ingredients,
                                                     catalog->settings, preferences, tasks);
    }
    std::vector<const IIngredient*> Items(std::initializer_list<const char*> ids) const {
        std::vector<const IIngredient*> items;
        for (const char* id : ids) {
            items.push_back(catalog->Item(id));
        }
        return items;
    }
};

TEST_F(KnownRecipesLibraryTest, FirstRunKnowsNothingAndSavesEmptyArrays) {
    auto library = MakeLibrary();
    EXPECT_FALSE(library->HasRecipe(catalog->Recipe("salad")));
    EXPECT_FALSE(library->CheckTrashCombination(Items({"tomato", "pot"})));
    library->Dispose();
    // The fallback "absent" differs from "[]", so the check tells a stored empty array from a key
    // that was never written.
    EXPECT_EQ(preferences.GetString("knownRecipes", "absent"), "[]");
    EXPECT_EQ(preferences.GetString("trashRecipes", "absent"), "[]");
}

// Soup is used twice and keeps its first place. The third combination holds the same items as the
// first in another order, so it adds nothing, and the stored text keeps the order first given:
// water, salt, pot.
TEST_F(KnownRecipesLibraryTest, SavesCompactArraysInDiscoveryOrder) {
    auto library = MakeLibrary();
    library->FixateRecipeUsage(catalog->Recipe("soup"));
    library->FixateRecipeUsage(catalog->Recipe("salad"));
    library->FixateRecipeUsage(catalog->Recipe("soup"));
    library->AddTrashCombination(Items({"water", "salt", "pot"}));
    library->AddTrashCombination(Items({"onion", "knife"}));
    library->AddTrashCombination(Items({"salt", "water", "pot"}));  // the same combination
    library->Dispose();
    EXPECT_EQ(preferences.GetString("knownRecipes", ""), R"(["soup","salad"])");
    EXPECT_EQ(preferences.GetString("trashRecipes", ""), R"([["water","salt","pot"],["onion","knife"]])");
}

TEST_F(KnownRecipesLibraryTest, ADiscoveryIsKeptWhenTheProcessIsKilledInTheSameLevel) {
    Platform::Testing::TempDirectory directory;
    const std::filesystem::path file = directory.Path() / "prefs.db";
    // The child opens its store after the fork, so no database connection crosses it, and the
    // parent opens the file only once waitpid has returned.
    const pid_t child = ::fork();
    if (child == 0) {
        // The level never ends: no Dispose, no pause; only the store's end of frame.
        auto store = Platform::SqlitePreferenceStore::Open(file);
        KnownRecipesLibrary library(messenger, catalog->recipes, catalog->ingredients, catalog->settings,
                                    *store, tasks);
        library.FixateRecipeUsage(catalog->Recipe("soup"));
        library.AddTrashCombination(Items({"onion", "knife"}));
        store->EndFrame();
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // SIGKILL runs no destructors or exit handlers, so what the parent reads below had reached the
    // file by EndFrame. Had the kill failed, the child would exit with code 3 and the test would
    // stop here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    auto store = Platform::SqlitePreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("knownRecipes", ""), R"(["soup"])");
    EXPECT_EQ(store->GetString("trashRecipes", ""), R"([["onion","knife"]])");
}

TEST_F(KnownRecipesLibraryTest, NewRecipeIsAnnouncedAfterTheDelayAndUsedOnlyAfterAcknowledgement) {
    auto library = MakeLibrary();
    Testing::LevelEventLog log(messenger);
    frames.Frame();
    const double start = frames.clock.Time();

    library->FixateRecipeUsage(catalog->Recipe("salad"));
    EXPECT_TRUE(library->HasRecipe(catalog->Recipe("salad")));
    double researchedAt = 0.0;
    while (log.lines.empty()) {
        frames.Frame();
        researchedAt = frames.clock.Time() - start;
    }
    // The delay is noticed only when a frame runs, so the event may come one sixtieth of a second
    // late but not early: between 1.5 and about 1.517 seconds, plus a little for rounding.
    EXPECT_NEAR(researchedAt, 1.5, 1.0 / 60.0 + 1e-6);
    EXPECT_GE(researchedAt, 1.5 - 1e-6);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"researched salad"}));

    frames.Frames(30);
    EXPECT_EQ(log.lines.size(), 1u);  // still waiting for the player
    library->ConfirmRecipeResearching();
    EXPECT_EQ(log.lines.size(), 1u);  // the wait is checked in the frame, not in the call
    frames.Frame();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"researched salad", "used salad"}));

    library->FixateRecipeUsage(catalog->Recipe("salad"));  // known now: used at once
    EXPECT_EQ(log.lines.back(), "used salad");
    EXPECT_EQ(log.lines.size(), 3u);
}

// Salad is due at 1.5 s. Soup is used at 1.0 s and due at 2.5 s, so at 3.0 s both have been
// announced and wait. One confirmation releases them in the order they were found.
TEST_F(KnownRecipesLibraryTest, OneAcknowledgementReleasesEveryWaitingRecipe) {
    auto library = MakeLibrary();
    Testing::LevelEventLog log(messenger);
    library->FixateRecipeUsage(catalog->Recipe("salad"));
    frames.RunFor(1.0);
    library->FixateRecipeUsage(catalog->Recipe("soup"));
    frames.RunFor(2.0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"researched salad", "researched soup"}));
    library->ConfirmRecipeResearching();
    frames.Frame();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"researched salad", "researched soup", "used salad", "used soup"}));
}

// No frame runs here: a recipe used through the messenger is announced without the delay and needs
// no confirmation. The second event adds only a used line, because sauce is known by then.
TEST_F(KnownRecipesLibraryTest, RecipeUsedFromElsewhereIsAnnouncedOnlyWhenNew) {
    auto library = MakeLibrary();
    Testing::LevelEventLog log(messenger);
    messenger.RaiseEvent(Events::Level::RecipeUsedEvent(catalog->Recipe("sauce")));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"researched sauce", "used sauce"}));
    messenger.RaiseEvent(Events::Level::RecipeUsedEvent(catalog->Recipe("sauce")));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"researched sauce", "used sauce", "used sauce"}));
    EXPECT_EQ(library->KnownRecipes().Count(), 1u);
}

// Four stored ids load as two: removed_recipe is not in the catalog and the second sauce is a
// duplicate. A combination with one unknown item is dropped whole, so ["gone","pot"] does not
// shrink to ["pot"]. None of this is logged.
TEST_F(KnownRecipesLibraryTest, LoadsStoredSetsDroppingWhatTheCatalogNoLongerHas) {
    preferences.SetString("knownRecipes", R"(["sauce","removed_recipe","salad","sauce"])");
    preferences.SetString("trashRecipes", R"([["tomato","water","knife"],["gone","pot"],["salt","onion"]])");
    Platform::CaptureLogSink capture;
    auto library = MakeLibrary();
    EXPECT_TRUE(capture.Entries().empty());

    ASSERT_EQ(library->KnownRecipes().Count(), 2u);
    EXPECT_EQ(library->KnownRecipes().Items()[0]->Id(), "sauce");
    EXPECT_EQ(library->KnownRecipes().Items()[1]->Id(), "salad");
    EXPECT_TRUE(library->CheckTrashCombination(Items({"water", "tomato", "knife"})));
    EXPECT_FALSE(library->CheckTrashCombination(Items({"tomato", "water"})));
    EXPECT_EQ(library->TrashRecipes().Count(), 2u);

    library->Dispose();
    EXPECT_EQ(preferences.GetString("knownRecipes", ""), R"(["sauce","salad"])");
    EXPECT_EQ(preferences.GetString("trashRecipes", ""), R"([["tomato","water","knife"],["salt","onion"]])");
}

TEST_F(KnownRecipesLibraryTest, AnUnreadableStoredValueCountsAsEmptyWithOneWarning) {
    struct Case {
        const char* key;
        const char* text;
    };
    // One bad element voids the whole value: ["salad",2] gives no recipes, not salad alone.
    for (const Case& c : {Case{"knownRecipes", "not json"}, Case{"knownRecipes", R"({"salad":1})"},
                          Case{"knownRecipes", R"(["salad",2])"}, Case{"knownRecipes", R"([["salad"]])"},
                          Case{"trashRecipes", R"(["tomato","pot"])"},
                          Case{"trashRecipes", R"([["tomato",1]])"}, Case{"trashRecipes", "[[\"tomato\""}}) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Clearing the store leaves c.key as the one key present, so the single warning must be
        // about it and the absent key has to stay silent.
        preferences.DeleteAll();
        preferences.SetString(c.key, c.text);
        Platform::CaptureLogSink capture;
        auto library = MakeLibrary();
        EXPECT_EQ(library->KnownRecipes().Count() + library->TrashRecipes().Count(), 0u);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, Platform::LogLevel::Warning);
        EXPECT_TRUE(capture.Contains(std::string("\"") + c.key + "\""));
    }
}

TEST_F(KnownRecipesLibraryTest, SavesWhenTheApplicationGoesToTheBackground) {
    Platform::Subject<bool> applicationPause;
    auto library = MakeLibrary();
    library->ObserveApplicationPause(applicationPause);
    library->FixateRecipeUsage(catalog->Recipe("soup"));
    EXPECT_EQ(preferences.GetString("knownRecipes", ""), R"(["soup"])") << "a discovery is written at once";
    // The discovery is already stored, so the key is removed to make a later save visible. A false
    // value must not bring it back; a true one must.
    preferences.DeleteKey("knownRecipes");

    applicationPause.OnNext(false);
    EXPECT_FALSE(preferences.HasKey("knownRecipes"));
    applicationPause.OnNext(true);
    EXPECT_EQ(preferences.GetString("knownRecipes", ""), R"(["soup"])");

    library.reset();  // the subscription ends with the library
    EXPECT_EQ(applicationPause.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace Game::RecipeLibrarySystem
