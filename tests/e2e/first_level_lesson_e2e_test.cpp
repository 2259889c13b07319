// The first level's lesson on the real game: a fresh installation meets it on level 1, its steps follow
// what the player does on the table, taking the first dish or Skip ends it, and it never shows again.
// Level 1 starts with tomato, onion and knife; tomato and knife make its goal, chopped tomato.
#include <gtest/gtest.h>

#include <string>

#include "e2e/play_field_player.h"
#include "game/ui/first_level_lesson.h"
#include "game/ui/game_header.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/settings_window.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"

namespace Game::Testing {
namespace {

using Step = Ui::FirstLevelLesson::Step;

// Each helper looks the lesson up again on the current screen, so a test can close the game and
// launch it again without holding a reference into the ended run. The lookup must also work while
// the lesson is hidden, because the tests read its step after it has ended.
class FirstLevelLessonE2eTest : public ::testing::Test {
protected:
    Ui::FirstLevelLesson& Lesson() const { return *player.Screen().Find<Ui::FirstLevelLesson>(true); }
    bool Shown() const { return Lesson().VisiblePart()->IsActiveInHierarchy(); }
    std::string Caption() const { return Lesson().Caption()->GetText(); }
    bool HandShown() const { return Lesson().Hand()->GetSceneObject().IsActiveInHierarchy(); }
    // Closes the run before opening the preference file, so the value comes from what was stored
    // and not from the running game's memory. After this call a test must launch again before it
    // touches the screen or the table. A key that was never written reads as 0, so 1 proves that
    // the lesson's end was saved.
    int StoredLessonDone() {
        player.Close();
        auto preferences = Platform::SqlitePreferenceStore::Open(
            Platform::Paths::PreferenceFile(player.game.dataDir.Path()));
        return preferences->GetInt(Ui::FirstLevelLesson::LESSON_DONE_KEY, 0);
    }
    // The two extra frames after the release let the lesson react to the changed table before a
    // test reads its step.
    void DragItem(const std::string& id, const Ui::ItemCellView& target) {
        player.Drag(player.ClickPoint(player.InventoryCell(id).GetSceneObject()), player.DropPointOn(target));
        player.RunFrames(2);
    }
    void TapOn(const Platform::SceneObject& object) { player.Tap(player.ClickPoint(object)); }

    PlayFieldPlayer player;
};

TEST_F(FirstLevelLessonE2eTest, EachStepWaitsForThePlayerAndTheFirstDishTakenEndsItForGood) {
    ASSERT_NO_FATAL_FAILURE(player.Launch(0));
    player.RunFrames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Lesson().CurrentStep(), Step::DragIngredient);
    EXPECT_EQ(Caption(), Ui::FirstLevelLesson::DRAG_INGREDIENT_TEXT);
    EXPECT_TRUE(HandShown());
    // With no input for 120 frames the step must stay the same, so time alone doesn't advance the
    // lesson.
    player.RunFrames(120);
    EXPECT_EQ(Lesson().CurrentStep(), Step::DragIngredient) << "the lesson waits for the player";

    Ui::CookingTableView& table = player.TableView();
    DragItem("tomato", *table.IngredientCells()[0]);
    EXPECT_EQ(Lesson().CurrentStep(), Step::DragTool);
    EXPECT_EQ(Caption(), Ui::FirstLevelLesson::DRAG_TOOL_TEXT);

    DragItem("knife", *table.ToolCell());
    EXPECT_EQ(Lesson().CurrentStep(), Step::TapCook);
    EXPECT_EQ(Caption(), Ui::FirstLevelLesson::TAP_COOK_TEXT);

    TapOn(table.CookButton()->GetSceneObject());
    // Cooking takes a while, so the test waits for the model to hold a result, for at most 600
    // frames. A negative count means that the wait ran out.
    ASSERT_GE(player.FramesUntil([this] { return player.Table().Result().Value() != nullptr; }, 600), 0);
    player.RunFrames(1);
    EXPECT_EQ(Lesson().CurrentStep(), Step::TapResult);
    EXPECT_EQ(Caption(), Ui::FirstLevelLesson::TAP_RESULT_TEXT);

    // A new dish: its window comes first.
    auto* window = player.Screen().Find<Ui::NewRecipeWindow>(true);
    ASSERT_NE(window, nullptr);
    // Both conditions are needed before the tap: the window has to be on screen and its button has
    // to accept input.
    ASSERT_GE(player.FramesUntil(
                  [window] {
                      return window->OkButton()->Interactable() &&
                             window->GetSceneObject().IsActiveInHierarchy();
                  },
                  600),
              0);
    TapOn(window->OkButton()->GetSceneObject());
    player.RunFrames(30);
    // Closing the window is not taking the dish, so the step must not have moved yet.
    EXPECT_EQ(Lesson().CurrentStep(), Step::TapResult);
    // The result touch area over the field hands the tap to the result.
    player.Tap(PlayFieldPlayer::CenterOf(table.ResultCell()->GetSceneObject()));
    ASSERT_GE(player.FramesUntil([this] { return Lesson().CurrentStep() == Step::Done; }, 120), 0);
    EXPECT_FALSE(Shown());

    EXPECT_EQ(StoredLessonDone(), 1);
    // The same level index on the same data folder: only the stored flag differs from the first
    // launch, so it must be what keeps the lesson away.
    ASSERT_NO_FATAL_FAILURE(player.Launch(0));
    player.RunFrames(2);
    EXPECT_FALSE(Shown()) << "the lesson never shows again";
    EXPECT_EQ(Lesson().CurrentStep(), Step::Done);
}

TEST_F(FirstLevelLessonE2eTest, AWindowOverThePlayFieldHidesItAndHoldsTheHand) {
    ASSERT_NO_FATAL_FAILURE(player.Launch(0));
    player.RunFrames(2);
    ASSERT_TRUE(Shown());
    auto* header = player.Screen().Find<Ui::GameHeader>();
    ASSERT_NE(header, nullptr);
    TapOn(header->SettingsButton()->GetSceneObject());
    auto* settings = player.Screen().Find<Ui::SettingsWindow>(true);
    ASSERT_TRUE(settings != nullptr && settings->IsOpen());
    player.RunFrames(2);
    EXPECT_FALSE(Shown()) << "the lesson shows through the settings window";
    // Sampled once the lesson is already hidden, then compared exactly 30 frames later, so even a
    // small movement of the hand fails the test.
    const Platform::Vector3 held = Lesson().Hand()->Position();
    player.RunFrames(30);
    EXPECT_EQ(Lesson().Hand()->Position(), held) << "the hidden hand keeps moving";

    TapOn(settings->GetControls().closeButton->GetSceneObject());
    ASSERT_GE(player.FramesUntil([this] { return Shown(); }, 120), 0) << "the lesson did not come back";
    // Opening and closing the settings neither advances the lesson nor ends it.
    EXPECT_EQ(Lesson().CurrentStep(), Step::DragIngredient);
}

TEST_F(FirstLevelLessonE2eTest, SkipEndsItForGoodAndALaterLevelNeverShowsIt) {
    // Index 1 is the second level. Nothing is stored yet, so the level alone keeps the lesson
    // hidden, and the launch at index 0 below shows that this visit did not mark it as done.
    ASSERT_NO_FATAL_FAILURE(player.Launch(1));
    player.RunFrames(2);
    EXPECT_FALSE(Shown()) << "only the first level teaches";

    ASSERT_NO_FATAL_FAILURE(player.Launch(0));
    player.RunFrames(2);
    ASSERT_TRUE(Shown());
    const Platform::SceneObject& skip = Lesson().SkipButton()->GetSceneObject();
    EXPECT_GE(skip.GetRectTransform()->Size().y, 130.0f);
    TapOn(skip);
    player.RunFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Lesson().CurrentStep(), Step::Done);
    // The table is as it was: Skip took nothing from the field.
    EXPECT_EQ(player.Table().CookingTool().Value(), nullptr);

    // Skip stores the same flag as taking the first dish.
    EXPECT_EQ(StoredLessonDone(), 1);
    ASSERT_NO_FATAL_FAILURE(player.Launch(0));
    player.RunFrames(2);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace Game::Testing
