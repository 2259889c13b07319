/*
 * A run's first level is held back by a window until the player confirms, and these tests follow
 * that through taps and frames. They load a run through the shared fixture and read the outcome
 * from the window's active flag, its caption, the click count of the play field and a log of level
 * events. The last test builds the window on its own to check the error for a reference that was
 * not set.
 */
#include "game/ui/start_game_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace Game::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartGameWindowTest : public ScreensTest {
public:
    Platform::SceneObject& Window() const { return Node("Canvas/Safe/StartWindow"); }
    Platform::SceneObject& StartButton() const { return Node("Canvas/Safe/StartWindow/Card/StartButton"); }
    std::string Caption() const {
        return Get<Platform::Text>("Canvas/Safe/StartWindow/Card/LevelCaption").GetText();
    }
};

TEST_F(StartGameWindowTest, TheFirstLevelOfARunWaitsForTheConfirmAndStartsOnce) {
    StartRun({Level({"salad"}), Level({"soup"}), Level({"sauce"})}, 2);
    LevelEventLog log(Scope().levelMessenger);

    EXPECT_TRUE(Window().IsActiveInHierarchy());
    // The 2 given to StartRun counts from zero, so the caption and the logged start both say 3.
    EXPECT_EQ(Caption(), "# 3");
    Tap(Node("Canvas/Safe/StartWindow/Card/Title"));
    Frames(1);
    EXPECT_EQ(FieldClicks(), 0) << "the backdrop keeps the play field from the pointer";
    EXPECT_THAT(log.lines, IsEmpty());

    Tap(StartButton());
    Frames(1);
    EXPECT_FALSE(Window().ActiveSelf());
    EXPECT_TRUE(profile->GameStartConfirmed());
    EXPECT_THAT(log.lines, ElementsAre("started 3"));

    // The tap lands where the button used to be. With the window hidden it reaches the play field
    // instead, which is why the click count goes from 0 to 1 while the log gains no line.
    Tap(StartButton());
    Frames(1);
    EXPECT_THAT(log.lines, ElementsAre("started 3")) << "a hidden window starts nothing";
    EXPECT_EQ(FieldClicks(), 1) << "the play field is free once the window is gone";
}

TEST_F(StartGameWindowTest, ALevelLaterInTheRunHidesTheWindowAndStartsNothing) {
    StartRun({Level({"salad"}), Level({"soup"})});
    Tap(StartButton());
    Frames(1);

    // The new load is requested from the unload callback, so the main scene comes back after the
    // old one has gone. The run was already confirmed by the tap above.
    engine->Loader().UnloadScene(1, [this] { engine->Loader().LoadSceneAdditive(MAIN_SCENE); });
    Frames(2);
    ASSERT_EQ(LoadCount(), 2);
    // Attached after the reload, the log covers the three frames that follow and not the start of
    // the first level.
    LevelEventLog log(Scope().levelMessenger);
    Frames(3);
    EXPECT_FALSE(Window().ActiveSelf());
    EXPECT_EQ(Caption(), "# 1") << "the template's text: the caption is not set";
    // With no listener on the button, a tap on it could not start the level a second time.
    EXPECT_EQ(StartButton().GetComponent<Platform::Button>()->OnClick().ListenerCount(), 0u);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(StartGameWindowSceneDataTest, ConstructWithoutTheButtonSaysWhatToSet) {
    auto catalog = MakeCatalog();
    Platform::MemoryPreferenceStore preferences;
    Misc::PlayerProfile profile(catalog->levels, preferences);
    FrameDriver frames;
    LevelScope level(*catalog, profile, preferences, frames);
    Platform::SceneObject object("Window", Platform::TransformKind::Rect);
    auto& window = object.AddComponent<Ui::StartGameWindow>();
    try {
        // The component was added without setting its button, so Construct must throw, and the
        // message must name the field to fill in.
        window.Construct(profile, level.quests);
        FAIL() << "expected a logic error";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("confirmButton"));
    }
}

}  // namespace
}  // namespace Game::Testing
