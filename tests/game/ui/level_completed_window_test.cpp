/*
 * Plays a level to its end and checks the window that then appears: its goal cells, its caption,
 * its ending part after the last level, and what a tap on OK sets off. Events raised on the level
 * messenger drive the window, while AfterResultLog, the stored preferences and the scene journal
 * record the outcome. The order matters: the start window is confirmed first, then the recipes are
 * used, and frames must run before the window shows and again before the scene is rebuilt.
 */
#include "game/ui/level_completed_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace Game::Testing {
namespace {

using Events::Level::AfterResultShowEvent;
using Events::Level::LevelCompletedEvent;
using Events::Level::RecipeUsedEvent;
using ::testing::ElementsAre;

constexpr const char* WINDOW = "Canvas/Safe/LevelCompletedWindow";

// Writes "after <level> (profile at <level>)" for every AfterResultShowEvent.
class AfterResultLog {
public:
    AfterResultLog(Events::Level::LevelMessenger& messenger, const Misc::PlayerProfile& profile)
        : _profile(profile), _subscription(messenger.Subscribe(this, &AfterResultLog::OnAfterResult)) {}

    std::vector<std::string> lines;

private:
    // Reads the profile while the event is being raised, so the line tells whether the profile had
    // already moved on at that moment.
    void OnAfterResult(const AfterResultShowEvent& e) {
        lines.push_back("after " + std::to_string(e.CompletedLevelNum) + " (profile at " +
                        std::to_string(_profile.CurrentLevelNum()) + ")");
    }

    const Misc::PlayerProfile& _profile;
    // Declared last so that it is set up after the list and the profile reference its handler
    // uses, and is dropped before them.
    Tarnel::EventSystem::EventSubscription _subscription;
};

class LevelCompletedWindowTest : public ScreensTest {
public:
    // Looks the window up again on each call, so after a rebuild it gives the new scene's window.
    // A reference kept from before the rebuild must not be used then.
    Ui::LevelCompletedWindow& Window() const { return Get<Ui::LevelCompletedWindow>(WINDOW); }
    bool Shown() const { return Node(WINDOW).ActiveSelf(); }
    const Settings::IIngredient* CellItem(std::size_t index) const {
        return Window().CompletedRecipeCells().at(index)->Ingredient();
    }
    void ConfirmStart() {
        Tap(Node("Canvas/Safe/StartWindow/Card/StartButton"));
        Frames(1);
    }
    void Use(const std::string& recipeId) {
        Scope().levelMessenger.RaiseEvent(RecipeUsedEvent(catalog->Recipe(recipeId)));
    }
};

// The run starts at index 4, so with five levels the next index wraps to 0, and with six it is 5.
// indexAfter counts from zero; the captions show it plus one.
struct LevelCountCase {
    int levelsCount;
    int indexAfter;
};

class LevelCompletedWindowLevelCountTest : public LevelCompletedWindowTest,
                                           public ::testing::WithParamInterface<LevelCountCase> {};

// Level 5 of five or six levels: the goals shown, the next number, then OK advances (wrapping after the
// last level), stores the index and rebuilds the main scene for the next level.
TEST_P(LevelCompletedWindowLevelCountTest, OkAdvancesTheProfileAndRebuildsTheMainScene) {
    std::vector<Settings::LevelSettings> levels;
    for (int i = 0; i < GetParam().levelsCount; ++i) {
        // Only the level at index 4 starts with salad, so a first quest line that names sauce
        // proves the header belongs to another level.
        levels.push_back(Level({i == 4 ? "salad" : "sauce", "soup", "salt"}));
    }
    KnowAllRecipes();
    StartRun(std::move(levels), 4);
    ConfirmStart();
    EXPECT_FALSE(Shown());

    Use("salad");
    Use("soup");
    // The goal salt is met through the recipe brine: a recipe's id need not be the id of the goal
    // it fulfils.
    Use("brine");
    RunFor(0.5);
    ASSERT_TRUE(Shown());
    // After the last level the window is the ending, and the caption promises level 1, not one past it.
    const bool ending = GetParam().indexAfter == 0;
    EXPECT_EQ(Get<Platform::Text>(std::string(WINDOW) + "/Card/LevelCaption").GetText(),
              "# " + std::to_string(GetParam().indexAfter + 1));
    EXPECT_EQ(Window().ShowsEnding(), ending);
    EXPECT_EQ(Node(std::string(WINDOW) + "/Card/LevelPart").ActiveSelf(), !ending);
    if (ending) {
        EXPECT_EQ(Get<Platform::Text>(std::string(WINDOW) + "/Card/EndingPart/EndingTitle").GetText(),
                  "Every dish cooked!");
        EXPECT_EQ(
            Get<Platform::Text>(std::string(WINDOW) + "/Card/EndingPart/Summary/LevelsCompleted").GetText(),
            "5 levels completed");
        // The regex must match the whole text and its first digit cannot be 0, so at least one
        // dish has to be counted.
        EXPECT_THAT(
            Get<Platform::Text>(std::string(WINDOW) + "/Card/EndingPart/Summary/DishesDiscovered").GetText(),
            ::testing::MatchesRegex("[1-9][0-9]* dishes discovered"));
    }
    EXPECT_EQ(CellItem(0), catalog->Item("salad"));
    EXPECT_EQ(CellItem(1), catalog->Item("soup"));
    EXPECT_EQ(CellItem(2), catalog->Item("salt"));
    EXPECT_EQ(CellItem(3), nullptr) << "three goals leave the fourth cell empty";
    EXPECT_FALSE(Window().CompletedRecipeCells()[3]->GetSceneObject().ActiveSelf())
        << "one dish slot per goal";
    EXPECT_FLOAT_EQ(Window().CompletedRecipeCells()[1]->GetTransform().LocalPosition().x, 0.0f)
        << "three slots are centred on the row";
    RunFor(0.2);
    EXPECT_FLOAT_EQ(Node(WINDOW).GetTransform().LocalScale().x, 1.0f);

    // Subscribed only now, so it hears just what the taps on OK raise.
    AfterResultLog after(Scope().levelMessenger, *profile);
    Platform::SceneObject& ok = Window().OkButton()->GetSceneObject();
    Tap(ok);
    Tap(ok);  // a second finger in the same frame
    // Two taps give one line, so the second tap is ignored. The profile still reads 5 because the
    // event goes out before the profile advances.
    EXPECT_THAT(after.lines, ElementsAre("after 5 (profile at 5)"));
    // The default of -1 keeps a missing key apart from a stored index of 0, which is the expected
    // value in the wrapping case.
    EXPECT_EQ(preferences.GetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, -1), GetParam().indexAfter);
    EXPECT_TRUE(Shown()) << "the window stays until its scene goes";
    EXPECT_THAT(sceneJournal, ElementsAre("loaded"));

    Frames(2);
    EXPECT_THAT(sceneJournal, ElementsAre("loaded", "unloaded", "loaded"));
    EXPECT_EQ(profile->CurrentLevelNum(), GetParam().indexAfter + 1);
    EXPECT_FALSE(Shown()) << "the new scene's window";
    EXPECT_FALSE(Node("Canvas/Safe/StartWindow").ActiveSelf());
    EXPECT_EQ(Get<Platform::Text>("Canvas/Safe/Header/Card/LevelCaption").GetText(),
              "# " + std::to_string(GetParam().indexAfter + 1));
    EXPECT_EQ(Node("Canvas/Safe/Header/Card/Lines/QuestLine(Clone)")
                  .Find("Name")
                  ->GetComponent<Platform::Text>()
                  ->GetText(),
              GetParam().indexAfter == 4 ? "Name of salad" : "Name of sauce");
    // Had the second tap queued another rebuild, these frames would give it time to reach the
    // journal.
    Frames(5);
    EXPECT_THAT(sceneJournal, ElementsAre("loaded", "unloaded", "loaded")) << "one rebuild only";
}

INSTANTIATE_TEST_SUITE_P(FiveOrSixLevels, LevelCompletedWindowLevelCountTest,
                         ::testing::Values(LevelCountCase{5, 0}, LevelCountCase{6, 5}));

TEST_F(LevelCompletedWindowTest, GoalsBeyondTheCellsAreLeftOutAndUnknownGoalsGiveEmptyCells) {
    StartRun({Level({"salad"}), Level({"soup"})});
    ConfirmStart();
    // Five goals meet four cells: missing is not in the catalog but keeps its place as an empty
    // second cell, and salt, the fifth, is dropped. The event carries a pointer to this local,
    // which lives until the test ends.
    const Settings::LevelSettings finished({"tomato", "missing", "onion", "water", "salt"}, {});
    Scope().levelMessenger.RaiseEvent(LevelCompletedEvent(&finished, 1));

    ASSERT_EQ(Window().CompletedRecipeCells().size(), 4u);
    EXPECT_EQ(CellItem(0), catalog->Item("tomato"));
    EXPECT_EQ(CellItem(1), nullptr);
    EXPECT_EQ(CellItem(2), catalog->Item("onion"));
    EXPECT_EQ(CellItem(3), catalog->Item("water"));
    EXPECT_EQ(Get<Platform::Text>(std::string(WINDOW) + "/Card/LevelCaption").GetText(), "# 2");
    Tap(Node("Canvas/Safe/LevelCompletedWindow/Card/LevelPart/Title"));
    EXPECT_EQ(FieldClicks(), 0) << "the backdrop keeps the play field from the pointer";
}

}  // namespace
}  // namespace Game::Testing
