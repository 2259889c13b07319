/*
 * Checks the panel that lists a level's goals, one line each, with a check mark and a label colour
 * for those reached. Most tests load the main scene from the content templates, raise recipe-used
 * events on the level's messenger and read the resulting nodes by path. The last one wires a panel
 * by hand, because it needs the container of the lines hidden while a goal is reached.
 */
#include "game/ui/quests_panel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screens_fixture.h"

namespace Game::Testing {
namespace {

using Events::Level::RecipeUsedEvent;

// The tests that load the main scene compare these with colours set in the content templates, so a
// change of colour there has to be repeated here.
const Platform::Color DEEP_BROWN{0x6b / 255.0f, 0x3e / 255.0f, 0x26 / 255.0f, 1.0f};
const Platform::Color SUCCESS_GREEN{0x6b / 255.0f, 0xaf / 255.0f, 0x5b / 255.0f, 1.0f};

// The tolerance of 0.001 per channel absorbs float rounding but is smaller than one byte step
// (1/255, about 0.0039), so neighbouring byte colours still differ.
MATCHER_P(NearColor, expected, "") {
    return std::abs(arg.r - expected.r) < 1e-3f && std::abs(arg.g - expected.g) < 1e-3f &&
           std::abs(arg.b - expected.b) < 1e-3f && std::abs(arg.a - expected.a) < 1e-3f;
}

class QuestsPanelTest : public ScreensTest {
public:
    static constexpr const char* LINES = "Canvas/Safe/Header/Card/Lines";

    Platform::SceneObject& Line(std::size_t index) const { return Node(LINES).ChildAt(index); }
    std::string Name(std::size_t index) const {
        return Line(index).Find("Name")->GetComponent<Platform::Text>()->GetText();
    }
    Platform::Color NameColor(std::size_t index) const {
        return Line(index).Find("Name")->GetComponent<Platform::Text>()->GetColor();
    }
    // Reads the check mark's own flag, so a hidden parent does not make a reached goal look open.
    bool Checked(std::size_t index) const { return Line(index).Find("Check")->ActiveSelf(); }
    // Must come before StartRun: the library is built from these preferences when the main scene
    // loads.
    void SetUp() override { KnowAllRecipes(); }
    // Reports a use without any cooking. It needs a started run, since both the catalog and the
    // level scope are created there.
    void Use(const std::string& recipeId) {
        Scope().levelMessenger.RaiseEvent(RecipeUsedEvent(catalog->Recipe(recipeId)));
    }
};

TEST_F(QuestsPanelTest, OneOpenLinePerGoalInTheLevelsOrderUnderTheLevelCaption) {
    StartRun({Level({"soup", "salad", "sauce"})});

    ASSERT_EQ(Node(LINES).ChildCount(), 3u);
    // The label shows the ingredient's name from the catalog, not the goal's id.
    EXPECT_EQ(Name(0), "Name of soup");
    EXPECT_EQ(Name(1), "Name of salad");
    EXPECT_EQ(Name(2), "Name of sauce");
    EXPECT_EQ(Line(1).Find("Icon")->GetComponent<Platform::Image>()->Sprite(), "icons/salad.png");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Line(i).IsActiveInHierarchy());
        EXPECT_FALSE(Checked(i)) << i;
        EXPECT_THAT(NameColor(i), NearColor(DEEP_BROWN)) << i;
    }
    EXPECT_EQ(Get<Platform::Text>("Canvas/Safe/Header/Card/LevelCaption").GetText(), "# 1");
}

TEST_F(QuestsPanelTest, AReachedGoalMarksOnlyItsOwnLineForGood) {
    StartRun({Level({"soup", "salad", "sauce"})});

    Use("salad");
    // No frame has run since the event, so the line has to change within the call that raises it.
    EXPECT_FALSE(Checked(0));
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(2));
    EXPECT_THAT(NameColor(1), NearColor(SUCCESS_GREEN));
    EXPECT_THAT(NameColor(0), NearColor(DEEP_BROWN));

    // Reaching the same goal again must not switch the mark back. Brine yields salt, which is not
    // among this level's goals.
    Use("salad");
    Use("brine");  // its result is no goal
    Frames(2);
    EXPECT_TRUE(Checked(1));
    EXPECT_FALSE(Checked(0));
    EXPECT_FALSE(Checked(2));
    EXPECT_THAT(NameColor(1), NearColor(SUCCESS_GREEN));
}

TEST_F(QuestsPanelTest, TheOpenColourIsTheTemplateLabelsColour) {
    const Platform::Color plum{0.5f, 0.1f, 0.4f, 1.0f};
    // -1 stores no level index and 0.5f repeats the default; both are spelled out only to reach
    // the callback. It recolours the template before the scene loads, and plum differs from both
    // usual colours, so a fixed colour would fail.
    StartRun({Level({"soup", "salad"})}, -1, 0.5f, [&] {
        engine->Templates()
            .Get("templates/quest_panel_line.json")
            .Find("Name")
            ->GetComponent<Platform::Text>()
            ->SetColor(plum);
    });

    EXPECT_THAT(NameColor(0), NearColor(plum));
    Use("soup");
    EXPECT_THAT(NameColor(0), NearColor(SUCCESS_GREEN));
    EXPECT_THAT(NameColor(1), NearColor(plum));
}

// A panel whose lines are built under a hidden container: a goal reached before the lines are first
// shown stays marked when they appear.
TEST(QuestsPanelHiddenLinesTest, AGoalReachedWhileTheLinesAreHiddenStaysMarked) {
    auto catalog = MakeCatalog();
    Platform::MemoryPreferenceStore preferences;
    Misc::PlayerProfile profile(catalog->levels, preferences);
    FrameDriver frames;
    LevelScope level(*catalog, profile, preferences, frames);

    Platform::SceneManager scenes;
    Platform::Scene& scene = scenes.CreateScene("Panel");
    Platform::SceneObject& panelObject = scene.CreateObject("Panel", Platform::TransformKind::Rect);
    Platform::SceneObject& lines = panelObject.AddChild("Lines", Platform::TransformKind::Rect);
    // Hidden before Construct, so the lines are created under an inactive parent and have never
    // been shown when the event arrives.
    lines.SetActive(false);
    Platform::SceneObject lineTemplate("Line", Platform::TransformKind::Rect);
    auto& label = lineTemplate.AddChild("Name", Platform::TransformKind::Rect).AddComponent<Platform::Text>();
    label.SetColor(DEEP_BROWN);
    Platform::SceneObject& check = lineTemplate.AddChild("Check", Platform::TransformKind::Rect);
    auto& line = lineTemplate.AddComponent<Ui::QuestPanelLine>();
    line.SetLabel(&label);
    line.SetCompletedFlag(&check);
    line.SetCompletedQuestColor(SUCCESS_GREEN);
    auto& panel = panelObject.AddComponent<Ui::QuestsPanel>();
    panel.SetLineTemplate(&line);
    panel.SetLinesRoot(&lines.GetTransform());
    // Stands in for injection and comes after the template and the root are set, as the lines are
    // built from them.
    panel.Construct(level.quests, catalog->ingredients);

    level.levelMessenger.RaiseEvent(RecipeUsedEvent(catalog->Recipe("soup")));
    lines.SetActive(true);

    ASSERT_EQ(lines.ChildCount(), 2u);
    // Nothing above switched the template's check mark off, so an inactive one here is the line's
    // own doing for an open goal. Soup is the second goal, hence the mark on child 1.
    EXPECT_FALSE(lines.ChildAt(0).Find("Check")->ActiveSelf());
    EXPECT_TRUE(lines.ChildAt(1).Find("Check")->ActiveSelf());
    EXPECT_THAT(lines.ChildAt(1).Find("Name")->GetComponent<Platform::Text>()->GetColor(),
                NearColor(SUCCESS_GREEN));
    EXPECT_THAT(lines.ChildAt(0).Find("Name")->GetComponent<Platform::Text>()->GetColor(),
                NearColor(DEEP_BROWN));
    EXPECT_THROW(panel.Construct(level.quests, catalog->ingredients), std::logic_error)
        << "a second injection would double the lines";
}

}  // namespace
}  // namespace Game::Testing
