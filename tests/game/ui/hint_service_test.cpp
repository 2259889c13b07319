/*
 * Checks how hints for the next cook are revealed, paid for and earned back. A request shows one
 * step more of the recipe, first the tool, then one ingredient, then the whole, and uses a stored
 * hint or, when none is left, a rewarded ad. Highlights and messages arrive through subscriptions
 * and are gathered in vectors, while the inventory, the quests and the game clock come from a real
 * level scope. Cooking moves the hints on to the next recipe, and ticked play time is stored for
 * later free hints.
 */
#include "game/ui/hint_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model_fixture.h"
#include "platform/core/log.h"
#include "play_field_test_support.h"

namespace Game::Ui::Testing {
namespace {

// Rewarded ads that end when the test says so.
class FakeRewardedAds final : public IRewardedAds {
public:
    // Only keeps the callback, so the service stays waiting for its ad until the test calls End.
    void ShowRewarded(std::string_view placement, std::function<void(RewardedOutcome)> onDone) override {
        placements.emplace_back(placement);
        _onDone = std::move(onDone);
    }
    // The stored callback is emptied before it is called, so it may ask for another ad without
    // that one's callback being lost. Calling End with no ad open throws, as the function is
    // empty.
    void End(RewardedOutcome outcome) { std::exchange(_onDone, nullptr)(outcome); }

    std::vector<std::string> placements;

private:
    std::function<void(RewardedOutcome)> _onDone;
};

// The order of the members matters: the service is built from the stage, the ads, the level and
// the clock, so it comes after them. The subscriptions come last and so are destroyed first,
// before the vectors they write to and the service they listen to.
struct HintServiceTest : ::testing::Test {
    std::unique_ptr<Game::Testing::Catalog> catalog = Game::Testing::MakeCatalog(0.0f, 0.5f);
    Settings::LevelPlanner planner{
        Settings::LevelPlanner::MovesFromCatalog(catalog->recipes, catalog->ingredients)};
    Platform::MemoryPreferenceStore preferences;
    Game::Testing::FrameDriver frames;
    Misc::PlayerProfile profile{catalog->levels, preferences};
    Game::Testing::LevelScope level{*catalog, profile, preferences, frames};
    UiStage stage;
    FakeRewardedAds ads;
    Platform::CaptureLogSink log;
    std::unique_ptr<HintService> hints = MakeService();
    std::vector<HintHighlight> highlights;
    std::vector<std::string> messages;
    Platform::Subscription highlightSubscription =
        hints->Highlights().Subscribe([this](const HintHighlight& h) { highlights.push_back(h); });
    Platform::Subscription messageSubscription =
        hints->Messages().Subscribe([this](const std::string& m) { messages.push_back(m); });

    std::unique_ptr<HintService> MakeService() {
        // The planner is handed over as a function that returns a reference to the fixture's
        // planner, which must therefore outlive the service.
        return std::make_unique<HintService>(
            *stage.cameraPositionService, [this]() -> const Settings::LevelPlanner& { return planner; },
            catalog->ingredients, level.inventory, level.quests, preferences, frames.clock, &ads);
    }
    // The player cooks `recipeId` and takes its result.
    void Cook(const std::string& recipeId) {
        // The recipe is reported as used before its result enters the inventory, and the second
        // step is a change of the inventory that clears the highlight.
        level.levelMessenger.RaiseEvent(Events::Level::RecipeUsedEvent(catalog->Recipe(recipeId)));
        level.inventory.AppendIngredient(catalog->Item(catalog->Recipe(recipeId)->ResultIngredient()));
    }
    // An empty highlight stands in when nothing has been published yet, so a failed expectation is
    // reported without reading an empty vector.
    HintHighlight Last() const { return highlights.empty() ? HintHighlight{} : highlights.back(); }
};

TEST_F(HintServiceTest, ThreeStepsForOneCookEachSpentOnlyWhenItShowsSomethingNew) {
    hints->RequestHint();
    // The flag stays false while only part of the recipe is shown and turns true with the third
    // step, when the tool and both ingredients are listed.
    EXPECT_EQ(Last(), (HintHighlight{{"knife"}, false}));
    EXPECT_EQ(messages.back(), "Try the Knife");
    EXPECT_TRUE(log.Contains("Try the Knife", Platform::LogLevel::Info));
    // A level starts with three free hints, so the first step leaves 2 and the third leaves 0.
    EXPECT_EQ(hints->HintsLeft().Value(), 2);

    hints->RequestHint();
    EXPECT_EQ(Last(), (HintHighlight{{"knife", "tomato"}, false}));
    EXPECT_EQ(messages.back(), "Try the Knife with the Name of tomato");
    hints->RequestHint();
    EXPECT_EQ(Last(), (HintHighlight{{"knife", "tomato", "onion"}, true}));
    EXPECT_EQ(messages.back(), "Try the Knife with Name of tomato and Name of onion");
    EXPECT_EQ(hints->HintsLeft().Value(), 0);

    hints->RequestHint();
    // Three steps and one repeat make four highlights: the repeat is published again but is not
    // charged.
    EXPECT_EQ(highlights.size(), 4u) << "the whole recipe is shown again";
    EXPECT_EQ(Last(), (HintHighlight{{"knife", "tomato", "onion"}, true}));
    EXPECT_EQ(hints->HintsLeft().Value(), 0);
    EXPECT_TRUE(ads.placements.empty()) << "nothing new costs nothing, not even an ad";
}

TEST_F(HintServiceTest, ANewItemClearsTheHighlightAndTheNextCookStartsOverAtItsTool) {
    hints->RequestHint();
    hints->RequestHint();
    Cook("salad");
    EXPECT_EQ(Last(), HintHighlight{}) << "the inventory changed";
    hints->RequestHint();
    EXPECT_EQ(Last(), (HintHighlight{{"pot"}, false}));
    // Two hints went on the salad and the third on the pot, so starting over at a new recipe does
    // not refill them.
    EXPECT_EQ(hints->HintsLeft().Value(), 0);

    Cook("soup");
    // Counted after the cook, so that a highlight cleared by the new item is not mistaken for a
    // hint.
    const std::size_t shown = highlights.size();
    hints->RequestHint();
    EXPECT_EQ(highlights.size(), shown) << "no hint once every goal is cooked";
    EXPECT_EQ(messages.back(), "Every dish of this level is cooked");
}

TEST_F(HintServiceTest, WithNoHintLeftARewardedAdPaysForTheStepOnlyWhenItsRewardIsEarned) {
    hints->RequestHint();
    hints->RequestHint();
    Cook("salad");
    hints->RequestHint();  // pot, the last free hint
    ASSERT_EQ(hints->HintsLeft().Value(), 0);

    struct Case {
        RewardedOutcome outcome;
        std::string message;
    };
    for (const Case& c :
         {Case{RewardedOutcome::Closed, "The ad was closed before its end: no hint this time"},
          Case{RewardedOutcome::NoAd, "No ad to watch right now: try again in a moment"},
          Case{RewardedOutcome::NoInternet, "No ad without the internet: try again when online"}}) {
        // Each way an ad can fail leaves the same state behind, so the three cases can run one
        // after another on one service.
        const std::size_t shown = highlights.size();
        hints->RequestHint();
        EXPECT_EQ(messages.back(), "Watch an ad for a hint");
        EXPECT_TRUE(hints->WaitingForAd());
        const std::size_t asked = ads.placements.size();
        // Asked again while the ad is still open, which must not start a second one.
        hints->RequestHint();
        EXPECT_EQ(ads.placements.size(), asked) << "one ad at a time";
        ads.End(c.outcome);
        EXPECT_FALSE(hints->WaitingForAd());
        EXPECT_EQ(messages.back(), c.message);
        EXPECT_EQ(highlights.size(), shown);
        // Still 1, for the pot that was paid for before the loop: an ad without a reward reveals
        // nothing.
        EXPECT_EQ(hints->RevealedSteps(), 1);
    }
    EXPECT_EQ(ads.placements, std::vector<std::string>(3, "hint"));

    hints->RequestHint();
    ads.End(RewardedOutcome::Earned);
    // The pot stays first and one ingredient joins it, so the earned ad continues the same recipe
    // from its second step.
    EXPECT_EQ(Last().itemIds.size(), 2u);
    EXPECT_EQ(Last().itemIds.front(), "pot");
    EXPECT_EQ(hints->RevealedSteps(), 2);
    EXPECT_EQ(hints->HintsLeft().Value(), 0) << "the reward pays for the step, not for a stored hint";
}

TEST_F(HintServiceTest, PlayTimeOfTheGameClockBringsFreeHintsBackAndIsStoredWithTheLevel) {
    hints->RequestHint();
    // The clock runs almost up to a free hint here, but without Tick, so none of this time may
    // count.
    frames.RunFor(HintWallet::SECONDS_PER_FREE_HINT - 1.0);
    // Two seconds at 60 frames each. With the time above they would pass the limit by one second,
    // so a hint given here would show that unticked frames were counted.
    for (int i = 0; i < 60 * 2; ++i) {
        frames.Frame();
        hints->Tick();
    }
    EXPECT_EQ(hints->HintsLeft().Value(), 2) << "only ticked frames count";
    hints->RequestHint();
    // Thirty more ticked seconds bring the counted play time to 32, while the request above has
    // taken the hints from 2 to 1.
    for (int i = 0; i < 60 * 30; ++i) {
        frames.Frame();
        hints->Tick();
    }
    frames.clock.SetPaused(true);
    // Ten minutes of ticks with the clock paused, which must add nothing to the 32 seconds.
    for (int i = 0; i < 60 * 600; ++i) {
        frames.Frame();
        hints->Tick();
    }
    hints->Dispose();
    EXPECT_EQ(hints->HintsLeft().Value(), 1) << "paused frames count nothing";
    // The stored value is 2 + 30 seconds, read after Dispose. The default of -1 makes the check
    // fail if nothing was stored.
    EXPECT_NEAR(preferences.GetFloat(HintWallet::PLAY_SECONDS_KEY, -1.0f), 32.0f, 0.1f);
}

}  // namespace
}  // namespace Game::Ui::Testing
