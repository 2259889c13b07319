/*
 * Discovers recipes through the library and checks the window that presents them: its content, its
 * pop-up animation and the confirmation that lets the game go on. Each test waits for the
 * "researched" line in the level log, lets the half-second pop finish, then taps OK or the result
 * cell. The "used" line follows only one frame after that tap, so the tests run a frame before
 * they look for it.
 */
#include "game/ui/new_recipe_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/tween/ease.h"
#include "screens_fixture.h"

namespace Game::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* NEW_RECIPE_WINDOW = "Canvas/Safe/NewRecipeWindow";
constexpr const char* CARD = "Canvas/Safe/NewRecipeWindow/Card";

// One level with every dish as a goal; the start window is confirmed, so the field is in play.
class NewRecipeWindowTest : public ScreensTest {
public:
    // The log is made after the start window is confirmed, so its lines begin with the first
    // discovery of the test.
    void SetUp() override {
        StartRun({Level({"salad", "soup", "sauce"})}, -1, 0.5f);
        Tap(Node("Canvas/Safe/StartWindow/Card/StartButton"));
        Frames(1);
        log = std::make_unique<LevelEventLog>(Scope().levelMessenger);
    }

    Ui::NewRecipeWindow& Window() const { return Get<Ui::NewRecipeWindow>(NEW_RECIPE_WINDOW); }
    bool Shown() const { return Node(NEW_RECIPE_WINDOW).ActiveSelf(); }
    bool OkInteractable() const { return Window().OkButton()->Interactable(); }
    float CardScale() const { return Node(CARD).GetTransform().LocalScale().x; }
    Ui::ItemCellView& IngredientCell(int index) const {
        return Get<Ui::ItemCellView>(std::string(CARD) + "/Ingredients/Cell" + std::to_string(index));
    }
    // Fixes a first use of the recipe and runs frames until the window shows it.
    void Discover(const std::string& recipeId) {
        Scope().library.FixateRecipeUsage(catalog->Recipe(recipeId));
        WaitUntilShowing(recipeId);
    }
    // Polls the level log rather than the window and stops in the very frame that wrote the line,
    // which lets callers count pop frames from there. It runs no frame if the line is already
    // last, and gives up after 600 frames. A failed assertion here leaves only this helper, not
    // the calling test.
    void WaitUntilShowing(const std::string& recipeId) {
        const std::string line = "researched " + recipeId;
        // The empty check must come first, since back() on an empty vector is undefined.
        for (int frame = 0; frame < 600 && (log->lines.empty() || log->lines.back() != line); ++frame) {
            Frames(1);
        }
        ASSERT_FALSE(log->lines.empty());
        ASSERT_EQ(log->lines.back(), line);
    }

    std::unique_ptr<LevelEventLog> log;
};

TEST_F(NewRecipeWindowTest, ShowsTheResultItsNameAndOneActiveCellPerIngredient) {
    EXPECT_FALSE(Shown()) << "hidden until a recipe is discovered";
    Discover("salad");

    EXPECT_TRUE(Shown());
    EXPECT_EQ(Node(NEW_RECIPE_WINDOW).SiblingIndex(), Node(NEW_RECIPE_WINDOW).Parent()->ChildCount() - 1)
        << "drawn in front";
    EXPECT_EQ(Get<Platform::Text>(std::string(CARD) + "/RecipeName").GetText(), "Name of salad");
    EXPECT_EQ(Window().ResultCell()->Ingredient(), catalog->Item("salad"));
    const std::vector<std::string> expected{"tomato", "onion", "knife"};
    // The card has five cells and salad needs three, so cells 3 and 4 must be switched off.
    for (int i = 0; i < 5; ++i) {
        if (i < 3) {
            EXPECT_TRUE(IngredientCell(i).GetSceneObject().ActiveSelf()) << i;
            EXPECT_EQ(IngredientCell(i).Ingredient(), catalog->Item(expected[static_cast<std::size_t>(i)]))
                << i;
        } else {
            EXPECT_FALSE(IngredientCell(i).GetSceneObject().ActiveSelf()) << i;
        }
    }
}

TEST_F(NewRecipeWindowTest, PopsUpInElasticForHalfASecondAndTakesOkOnlyAfterwards) {
    Discover("salad");
    // The pop started in the frame that showed the window and took that frame's time.
    constexpr int POP_FRAMES = 30;
    // Starts at 1 because one frame of the pop has already passed, and checks frames 1 to 29. It
    // leaves at 29 without running another frame, so the tap below still falls inside the pop;
    // frame 30 then ends it.
    for (int frame = 1;; ++frame) {
        ASSERT_NEAR(CardScale(), Platform::Evaluate(Platform::Ease::ElasticIn, frame / 30.0f), 1e-4f)
            << frame;
        ASSERT_FALSE(OkInteractable()) << frame;
        if (frame == POP_FRAMES - 1) {
            break;
        }
        Frames(1);
    }
    Tap(Window().OkButton()->GetSceneObject());
    EXPECT_TRUE(Shown()) << "a tap during the pop-up confirms nothing";
    Frames(1);
    // Still waiting here proves that the early tap was dropped and not merely delayed.
    EXPECT_TRUE(Scope().library.WaitsForConfirmation());

    EXPECT_FLOAT_EQ(CardScale(), 1.0f);
    EXPECT_TRUE(OkInteractable());
    EXPECT_EQ(FieldClicks(), 0);
    Tap(Window().OkButton()->GetSceneObject());
    EXPECT_FALSE(Shown());
    EXPECT_THAT(log->lines, ElementsAre("researched salad")) << "the use is reported at the next frame";
    Frames(1);
    EXPECT_THAT(log->lines, ElementsAre("researched salad", "used salad"));
    // Salad is the level's first goal, so its tick appears on the first quest line.
    EXPECT_TRUE(Node("Canvas/Safe/Header/Card/Lines").ChildAt(0).Find("Check")->ActiveSelf());
}

TEST_F(NewRecipeWindowTest, ATapOnTheResultCellConfirmsAsOkDoes) {
    Discover("soup");
    RunFor(0.5);
    Tap(Window().ResultCell()->GetSceneObject());
    EXPECT_FALSE(Shown());
    Frames(1);
    EXPECT_THAT(log->lines, ElementsAre("researched soup", "used soup"));
}

TEST_F(NewRecipeWindowTest, ASecondDiscoveryDuringThePopReplacesTheContentAndOneOkReleasesBoth) {
    // The two discoveries lie 0.25 s apart, half the length of a pop, so that the second can
    // arrive while the first is still growing.
    Scope().library.FixateRecipeUsage(catalog->Recipe("salad"));
    RunFor(0.25);
    Scope().library.FixateRecipeUsage(catalog->Recipe("sauce"));
    WaitUntilShowing("salad");
    RunFor(0.25);
    const float partial = CardScale();
    WaitUntilShowing("sauce");

    // Without a scale other than 1 at this point, the resting scale checked at the end would prove
    // nothing about where the second pop grows to.
    EXPECT_NE(partial, 1.0f);
    EXPECT_EQ(Get<Platform::Text>(std::string(CARD) + "/RecipeName").GetText(), "Name of sauce");
    EXPECT_EQ(Window().ResultCell()->Ingredient(), catalog->Item("sauce"));
    // At least 0.25 + 0.35 = 0.6 s have passed since salad was shown, which is beyond its 0.5 s
    // pop, but only 0.35 s since sauce was. The further 0.15 s below completes the second pop.
    RunFor(0.35);
    EXPECT_FALSE(OkInteractable()) << "the first pop's end does not free OK during the second pop";
    RunFor(0.15);
    EXPECT_TRUE(OkInteractable());
    EXPECT_FLOAT_EQ(CardScale(), 1.0f) << "the second pop grows to the resting scale, not the partial one";

    Tap(Window().OkButton()->GetSceneObject());
    Frames(1);
    EXPECT_THAT(log->lines, ElementsAre("researched salad", "researched sauce", "used salad", "used sauce"));
    EXPECT_FALSE(Shown());
}

TEST_F(NewRecipeWindowTest, ARecipeWhoseResultIsMissingIsStillShownSoThePlayerCanGoOn) {
    // Must exist before the discovery, because the error is logged by the time the window shows
    // the recipe.
    Platform::CaptureLogSink errors;
    Discover("ghost");
    EXPECT_TRUE(errors.Contains("NewRecipeWindow: recipe ghost names no catalog result 'nowhere'",
                                Platform::LogLevel::Error));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Get<Platform::Text>(std::string(CARD) + "/RecipeName").GetText(), "");
    EXPECT_TRUE(Window().ResultCell()->IsEmpty());
    RunFor(0.5);
    Tap(Window().OkButton()->GetSceneObject());
    Frames(1);
    EXPECT_THAT(log->lines, ElementsAre("researched ghost", "used ghost"));
}

}  // namespace
}  // namespace Game::Testing
