// The real main scene laid out on phone and tablet screen shapes, in normal and large text: every touch
// target is big enough for a finger and reachable, the play field's bands keep apart, the windows sit in
// the middle, and every label fits its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "game/ui/cookbook_window.h"
#include "game/misc/player_profile.h"
#include "game/misc/player_settings.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/dish_card.h"
#include "game/ui/first_level_lesson.h"
#include "game/ui/game_header.h"
#include "game/ui/inventory_view.h"
#include "game/ui/level_caption_view.h"
#include "game/ui/level_completed_window.h"
#include "game/ui/new_recipe_window.h"
#include "game/ui/quest_panel_line.h"
#include "game/ui/quests_panel.h"
#include "game/ui/settings_window.h"
#include "game/ui/start_game_window.h"
#include "platform/core/display_preferences.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/storage/storage_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_rect.h"

namespace Game::Testing {
namespace {

using Autoplay::ScreenReader;
using Platform::Rect;

// The smallest side of a touch target, in reference pixels of the 1080x1920 canvas: about 7 mm on a
// phone, the common guideline for a fingertip.
constexpr float MIN_TOUCH_SIDE = 130.0f;
// Rounding of the layout to screen pixels.
constexpr float PIXEL_SLACK = 1.0f;

// One device to lay the scene out on. The insets are subtracted from the window: 720x1560 with
// "88,0,34,0" leaves a safe area 1438 px high. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct ScreenShape {
    std::string name;
    Platform::Vector2Int window;
    // "top,right,bottom,left" in pixels, as a phone reports its notch and gesture bar; empty for none.
    std::string safeAreaInsets;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ScreenShape.
void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

// A screen shape, and whether the player chose "Large text".
using LayoutCase = std::tuple<ScreenShape, bool>;

// Each edge gets the slack on its own, so an inner rectangle may stick out by up to a pixel on
// every side and still count as inside.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - PIXEL_SLACK && inner.y >= outer.y - PIXEL_SLACK &&
           inner.x + inner.width <= outer.x + outer.width + PIXEL_SLACK &&
           inner.y + inner.height <= outer.y + outer.height + PIXEL_SLACK;
}

// Width and height are those of the shared area, and negative when the rectangles are apart. Both
// must exceed the slack: neighbours that touch, or that share a strip 0.5 px wide because of
// rounding, do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > PIXEL_SLACK && height > PIXEL_SLACK;
}

// For failure messages only. The casts cut off the fraction, so a side of 129.6 prints as 129.
std::string Describe(const Rect& rect) {
    return "(" + std::to_string(static_cast<int>(rect.x)) + ", " + std::to_string(static_cast<int>(rect.y)) +
           ") " + std::to_string(static_cast<int>(rect.width)) + "x" +
           std::to_string(static_cast<int>(rect.height));
}

// Starts a real headless application for each case, on its own temporary data folder, and waits
// until the level's inventory is filled. The tests then find views through Screen() and compare
// their rectangles in screen pixels; only sizes meant for a finger are converted to reference
// pixels, through Reference().
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    static const ScreenShape& Shape() { return std::get<0>(GetParam()); }

    // The order matters: insets and stored preferences have to be in place before the application
    // is built, and the canvas can be looked up only once the level is shown.
    void SetUp() override {
        // The window layer reads the insets once, when it starts.
        if (!Shape().safeAreaInsets.empty()) {
            ::setenv(Platform::ScreenMetrics::SAFE_AREA_VARIABLE.data(), Shape().safeAreaInsets.c_str(), 1);
        }
        // A case with normal text at the first level needs no stored values and starts from an
        // empty folder, as a fresh installation does. Otherwise both keys are written, and the
        // store goes out of scope at the end of this block, before the application starts on the
        // same folder.
        if (std::get<1>(GetParam()) || _levelIndex > 0) {
            auto preferences =
                Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(_dataDir.Path()));
            preferences->SetInt(Misc::PlayerSettings::LARGE_TEXT_KEY, std::get<1>(GetParam()) ? 1 : 0);
            preferences->SetInt(Misc::PlayerProfile::CURRENT_LEVEL_INDEX_KEY, _levelIndex);
            ASSERT_TRUE(preferences->Flush());
        }
        GameApplicationSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.dataDir = _dataDir.Path();
        settings.headless = true;
        settings.windowSize = Shape().window;
        _app = std::make_unique<GameApplication>(settings, GameApplication::CreateDefaultServices(settings));
        ::unsetenv(Platform::ScreenMetrics::SAFE_AREA_VARIABLE.data());

        // The condition is tested before each frame, so the loop stops as soon as the level is up
        // and gives up after 600 frames.
        for (int frame = 0; frame < 600 && !LevelShown(); ++frame) {
            _app->Run(1);
        }
        ASSERT_TRUE(LevelShown()) << "the level's scene did not show its inventory";
        _canvas =
            Screen().Find<Ui::InventoryView>()->GetSceneObject().GetComponentInParent<Platform::Canvas>();
        ASSERT_NE(_canvas, nullptr);
        // Canvases can be nested. The climb ends at the one on a root object, whose scale factor
        // the size checks use; it relies on that root object having a canvas.
        while (_canvas->GetSceneObject().Parent() != nullptr) {
            _canvas = _canvas->GetSceneObject().Parent()->GetComponentInParent<Platform::Canvas>();
        }
        // Proves that the stored choice reached the running game. Without this check a large-text
        // case could measure normal text and pass.
        ASSERT_FLOAT_EQ(Platform::DisplayPreferences::TextScale(), std::get<1>(GetParam()) ? 1.25f : 1.0f);
    }

    // GoogleTest calls this even when an ASSERT in SetUp failed, possibly before the application
    // was created, hence the test for null.
    void TearDown() override {
        if (_app) {
            _app->Shutdown();
        }
    }

    // Built anew on each call from the engine's scenes and events. The view pointers it finds
    // belong to the scene, not to the reader, so they may be kept after the reader is gone.
    ScreenReader Screen() const { return ScreenReader(_app->Engine().Scenes(), _app->Engine().Events()); }

    // An inventory view alone is not enough: its first cell must also hold an ingredient. The
    // count is tested first because it guards the access to cell 0.
    bool LevelShown() const {
        const auto* view = Screen().Find<Ui::InventoryView>();
        return view != nullptr && view->IngredientCellCount() > 0 &&
               view->IngredientCellAt(0).Ingredient() != nullptr;
    }

    // A missing rectangle is recorded as a failure but does not stop the test. The empty rectangle
    // returned instead lets the caller go on to its other targets.
    Rect RectOf(const Platform::SceneObject& object) const {
        const std::optional<Rect> rect = ScreenReader::ScreenRect(object);
        EXPECT_TRUE(rect.has_value()) << object.Name() << " has no rectangle on the canvas";
        return rect.value_or(Rect{});
    }

    // Turns screen pixels into the canvas's reference pixels, so that one limit holds for every
    // screen. With a scale factor of 2/3, for example, a side of 90 px counts as 135 and passes
    // the limit of 130.
    float Reference(float pixels) const { return pixels / _canvas->ScaleFactor(); }

    // The whole window, notch and gesture bar included. Centring is measured against this and
    // fitting against the safe area. On the tall phone the two have middles 27 px apart, since the
    // insets of 88 and 34 px differ.
    static Rect ScreenArea() {
        const Platform::Vector2Int size = Platform::Screen::Size();
        return Rect{0.0f, 0.0f, static_cast<float>(size.x), static_cast<float>(size.y)};
    }

    // A finger-sized target that lies wholly on the screen, clear of notches and system bars.
    void ExpectTouchTarget(const Platform::SceneObject& object, const std::string& what) const {
        const Rect rect = RectOf(object);
        // Here the slack is taken in reference pixels, so the smallest side that passes is 129.
        EXPECT_GE(Reference(rect.width), MIN_TOUCH_SIDE - PIXEL_SLACK)
            << what << " is too narrow: " << Describe(rect);
        EXPECT_GE(Reference(rect.height), MIN_TOUCH_SIDE - PIXEL_SLACK)
            << what << " is too low: " << Describe(rect);
        EXPECT_TRUE(Inside(rect, Platform::Screen::SafeArea()))
            << what << " " << Describe(rect) << " leaves the safe area "
            << Describe(Platform::Screen::SafeArea());
    }

    // The screen rectangle in which a press reaches the object's graphic: its own grown by the hit margin.
    Rect HitRectOf(const Platform::SceneObject& object) const {
        const Rect rect = RectOf(object);
        const auto* graphic = object.GetComponent<Platform::Graphic>();
        const Platform::RectTransform* transform = object.GetRectTransform();
        // Without a graphic there is no margin to add, and a local size of zero would make the
        // divisions below meaningless. Both cases fall back to the drawn rectangle.
        if (graphic == nullptr || transform == nullptr || transform->GetRect().width <= 0.0f ||
            transform->GetRect().height <= 0.0f) {
            return rect;
        }
        // Margins are given in the object's local units. The ratio of drawn to local size turns
        // them into pixels: a local width of 300 drawn 200 px wide turns a margin of 30 into 20
        // px.
        const float scaleX = rect.width / transform->GetRect().width;
        const float scaleY = rect.height / transform->GetRect().height;
        const Platform::RectOffset& margin = graphic->HitMargin();
        // The rectangle's origin is its lower left corner, so the left and bottom margins move it
        // outwards, while the size grows by both margins of each direction.
        return Rect{rect.x - margin.left * scaleX, rect.y - margin.bottom * scaleY,
                    rect.width + (margin.left + margin.right) * scaleX,
                    rect.height + (margin.top + margin.bottom) * scaleY};
    }

    // Each goal line of the header is a finger-sized tap target inside the safe area, and a press
    // anywhere in its hit area or on what it draws reaches that line: not a neighbour, nothing drawn over.
    void ExpectGoalLinesAreFingerSized(std::size_t goals) const {
        const auto* panel = Screen().Find<Ui::QuestsPanel>();
        ASSERT_NE(panel, nullptr);
        const Platform::SceneObject& lines = panel->LinesRoot()->GetSceneObject();
        std::size_t checked = 0;
        for (std::size_t i = 0; i < lines.ChildCount(); ++i) {
            const Platform::SceneObject& line = lines.ChildAt(i);
            // Children that are hidden, or that are not goal lines, take no presses as a goal and
            // are left out of the count.
            if (!line.IsActiveInHierarchy() || line.GetComponent<Ui::QuestPanelLine>() == nullptr) {
                continue;
            }
            ++checked;
            const std::string what = "goal line " + std::to_string(i);
            // The size limit applies to the hit area and not to the drawn line, which may be lower
            // than a fingertip.
            const Rect hit = HitRectOf(line);
            EXPECT_GE(Reference(hit.width), MIN_TOUCH_SIDE - PIXEL_SLACK) << what << " is too narrow";
            EXPECT_GE(Reference(hit.height), MIN_TOUCH_SIDE - PIXEL_SLACK)
                << what << " is too low: " << Describe(hit) << " (drawn " << Describe(RectOf(line)) << ")";
            EXPECT_TRUE(Inside(hit, Platform::Screen::SafeArea())) << what << " leaves the safe area";
            // Up to each edge of the hit area, and of what the line draws.
            const float inset = 2.0f * PIXEL_SLACK;
            const Rect drawn = RectOf(line);
            // Five heights by three horizontal positions make 15 presses for each line. The
            // heights of the drawn rectangle are probed too, since a line's drawing need not end
            // where its hit area does.
            for (const float y : {hit.y + inset, hit.Center().y, hit.y + hit.height - inset, drawn.y + inset,
                                  drawn.y + drawn.height - inset}) {
                for (const float x : {hit.x + inset, hit.Center().x, hit.x + hit.width - inset}) {
                    const Platform::SceneObject* at = Screen().ObjectAt({x, y});
                    // The press may land on the line itself or on a part of it, such as a label.
                    // Anything else means that a neighbour or something drawn above takes the
                    // touch.
                    EXPECT_TRUE(at != nullptr && (at == &line || at->IsDescendantOf(line)))
                        << "a press at (" << x << ", " << y << ") in the hit area of " << what << " "
                        << Describe(hit) << " reaches " << (at != nullptr ? at->Path() : "nothing");
                }
            }
        }
        // Besides a wrong number of goals, this catches a panel with no visible lines, for which
        // the loop would have checked nothing.
        EXPECT_EQ(checked, goals);
    }

    // An ASSERT can't be used in a function that returns a value, so a missing header is recorded
    // and an empty list returned.
    std::vector<std::pair<const Platform::Button*, std::string>> HeaderButtons() const {
        const auto* header = Screen().Find<Ui::GameHeader>();
        EXPECT_NE(header, nullptr);
        if (header == nullptr) {
            return {};
        }
        return {{header->CookbookButton(), "the header's cookbook button"},
                {header->DailyButton(), "the header's daily-dish button"},
                {header->HintButton(), "the header's hint button"},
                {header->SettingsButton(), "the header's settings button"}};
    }

    // The level the installation is at (0-based), set by a fixture before SetUp.
    int _levelIndex = 0;
    // Declared before the application, so it is destroyed after it: the folder outlives the game
    // that writes to it.
    Platform::Testing::TempDirectory _dataDir;
    std::unique_ptr<GameApplication> _app;
    // The outermost canvas, owned by the scene and so valid only until the application shuts down.
    const Platform::Canvas* _canvas = nullptr;
};

// Gathers every target under a readable name first and checks them all in one loop at the end, so
// one bad target does not hide the others.
TEST_P(LayoutTest, EveryTouchTargetIsFingerSizedAndInsideTheSafeArea) {
    auto* table = Screen().Find<Ui::CookingTableView>();
    auto* inventory = Screen().Find<Ui::InventoryView>();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(inventory, nullptr);

    std::vector<std::pair<const Platform::SceneObject*, std::string>> targets{
        {&table->ToolCell()->GetSceneObject(), "the table's tool cell"},
        {&table->ResultCell()->GetSceneObject(), "the result cell"},
        {&table->CookButton()->GetSceneObject(), "the cook button"},
        {&table->ClearButton()->GetSceneObject(), "the clear button"}};
    for (const Ui::ItemCellView* cell : table->IngredientCells()) {
        targets.emplace_back(&cell->GetSceneObject(), "table cell " + cell->GetSceneObject().Name());
    }
    for (const Ui::ItemCellView* cell : inventory->ToolCells()) {
        targets.emplace_back(&cell->GetSceneObject(), "inventory tool cell " + cell->GetSceneObject().Name());
    }
    // The grid's first row shows without scrolling; the rows below scroll through the same viewport.
    const auto* scroll =
        inventory->IngredientCellAt(0).GetSceneObject().GetComponentInParent<Platform::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const auto* grid =
        inventory->IngredientCellAt(0).GetSceneObject().Parent()->GetComponent<Platform::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // A level may start with fewer ingredients than the grid has columns: with 5 columns and 4
    // cells, only 4 are checked.
    const std::size_t firstRow = std::min<std::size_t>(grid->ColumnCount(), inventory->IngredientCellCount());
    for (std::size_t i = 0; i < firstRow; ++i) {
        targets.emplace_back(&inventory->IngredientCellAt(i).GetSceneObject(),
                             "inventory grid cell " + std::to_string(i));
    }
    // Cells further down are not measured one by one. They can be touched only through this
    // viewport, so it has to lie in the safe area as a whole.
    EXPECT_TRUE(Inside(RectOf(scroll->GetSceneObject()), Platform::Screen::SafeArea()))
        << "the inventory grid's viewport " << Describe(RectOf(scroll->GetSceneObject()))
        << " leaves the safe area";

    // The argument true includes windows that are not shown at the moment. Their buttons have
    // rectangles all the same, so no window needs to be opened here.
    const auto* start = Screen().Find<Ui::StartGameWindow>(true);
    const auto* recipe = Screen().Find<Ui::NewRecipeWindow>(true);
    const auto* completed = Screen().Find<Ui::LevelCompletedWindow>(true);
    ASSERT_TRUE(start != nullptr && recipe != nullptr && completed != nullptr);
    targets.emplace_back(&start->ConfirmButton()->GetSceneObject(), "the start window's button");
    targets.emplace_back(&recipe->OkButton()->GetSceneObject(), "the new-recipe window's OK");
    targets.emplace_back(&completed->OkButton()->GetSceneObject(), "the level-completed window's OK");
    ASSERT_TRUE(completed->KeepCookingButton() != nullptr && completed->FreeKitchenButton() != nullptr);
    targets.emplace_back(&completed->KeepCookingButton()->GetSceneObject(), "the ending's \"Keep cooking\"");
    targets.emplace_back(&completed->FreeKitchenButton()->GetSceneObject(), "the ending's \"Free kitchen\"");
    const auto* settings = Screen().Find<Ui::SettingsWindow>(true);
    ASSERT_NE(settings, nullptr);
    const Ui::SettingsWindow::Controls controls = settings->GetControls();
    const Ui::SettingsWindow::Pages pages = settings->GetPages();
    // Sliders, switches and buttons have different types; the pointer to their common base lets
    // them share one list, since only the scene object is needed.
    for (const auto& [object, what] : std::vector<std::pair<const Platform::Component*, std::string>>{
             {controls.musicVolume, "the music slider"},
             {controls.musicOn, "the music switch"},
             {controls.sfxVolume, "the effects slider"},
             {controls.sfxOn, "the effects switch"},
             {controls.ambienceVolume, "the ambience slider"},
             {controls.largeText, "the large-text switch"},
             {controls.reduceMotion, "the reduce-motion switch"},
             {controls.shareUsageData, "the usage-data switch"},
             {controls.resetButton, "the reset button"},
             {controls.creditsButton, "the credits button"},
             {controls.closeButton, "the settings window's Done"},
             {pages.confirmResetButton, "the reset confirmation's Reset"},
             {pages.cancelResetButton, "the reset confirmation's Cancel"},
             {pages.creditsBackButton, "the credits' Back"}}) {
        targets.emplace_back(&object->GetSceneObject(), what);
    }
    for (const auto& [button, what] : HeaderButtons()) {
        targets.emplace_back(&button->GetSceneObject(), what);
    }
    const auto* lesson = Screen().Find<Ui::FirstLevelLesson>(true);
    ASSERT_NE(lesson, nullptr);
    targets.emplace_back(&lesson->SkipButton()->GetSceneObject(), "the lesson's Skip button");

    for (const auto& [object, what] : targets) {
        ExpectTouchTarget(*object, what);
    }
}

// Compares the field on two levels: first the three large bands with each other, then the parts of
// the header within its own card.
TEST_P(LayoutTest, HeaderTableAndInventoryBandsKeepApartInsideTheSafeArea) {
    const auto* header = Screen().Find<Ui::QuestsPanel>();
    const auto* caption = Screen().Find<Ui::LevelCaptionView>();
    const auto* table = Screen().Find<Ui::CookingTableView>();
    const auto* inventory = Screen().Find<Ui::InventoryView>();
    ASSERT_TRUE(header != nullptr && caption != nullptr && table != nullptr && inventory != nullptr);

    const std::vector<std::pair<std::string, Rect>> bands{
        {"the header", RectOf(header->GetSceneObject())},
        {"the table band", RectOf(table->GetSceneObject())},
        {"the inventory band", RectOf(inventory->GetSceneObject())}};
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_TRUE(Inside(bands[i].second, Platform::Screen::SafeArea()))
            << bands[i].first << " " << Describe(bands[i].second) << " leaves the safe area";
        // Starting at i + 1 compares each pair once and never a band with itself.
        for (std::size_t j = i + 1; j < bands.size(); ++j) {
            EXPECT_FALSE(Overlap(bands[i].second, bands[j].second))
                << bands[i].first << " " << Describe(bands[i].second) << " overlaps " << bands[j].first << " "
                << Describe(bands[j].second);
        }
    }
    // The header band is the first entry of the list, so its place there must not change.
    EXPECT_TRUE(Inside(RectOf(caption->GetSceneObject()), bands[0].second))
        << "the level caption leaves the header";

    // The header's buttons, its caption and its goal lines each keep their own place on the card.
    std::vector<std::pair<std::string, Rect>> headerParts{
        {"the level caption", RectOf(caption->GetSceneObject())},
        {"the goal lines", RectOf(header->LinesRoot()->GetSceneObject())}};
    for (const auto& [button, what] : HeaderButtons()) {
        headerParts.emplace_back(what, RectOf(button->GetSceneObject()));
    }
    // The caption, the goal lines and the four buttons make six parts and so 15 pairs.
    for (std::size_t i = 0; i < headerParts.size(); ++i) {
        EXPECT_TRUE(Inside(headerParts[i].second, bands[0].second))
            << headerParts[i].first << " " << Describe(headerParts[i].second) << " leaves the header";
        for (std::size_t j = i + 1; j < headerParts.size(); ++j) {
            EXPECT_FALSE(Overlap(headerParts[i].second, headerParts[j].second))
                << headerParts[i].first << " overlaps " << headerParts[j].first;
        }
    }
}

TEST_P(LayoutTest, TheClearButtonAndTheLessonKeepClearOfTheCellsAndTheCookButton) {
    const auto* table = Screen().Find<Ui::CookingTableView>();
    const auto* inventory = Screen().Find<Ui::InventoryView>();
    const auto* lesson = Screen().Find<Ui::FirstLevelLesson>(true);
    // Looked up without true on purpose: the window has to be on screen now, because the test goes
    // on by confirming it.
    auto* start = Screen().Find<Ui::StartGameWindow>();
    ASSERT_TRUE(table != nullptr && inventory != nullptr && lesson != nullptr && start != nullptr);
    // The lesson waits under the start window.
    start->ConfirmButton()->OnClick().Invoke();
    _app->Run(2);
    // Relies on the default level index of 0 and the empty data folder. A fixture that sets a
    // later level would not meet this condition.
    ASSERT_TRUE(lesson->VisiblePart()->IsActiveInHierarchy())
        << "a fresh installation starts with the lesson";

    std::vector<std::pair<std::string, Rect>> field{
        {"the cook button", RectOf(table->CookButton()->GetSceneObject())},
        {"the tool cell", RectOf(table->ToolCell()->GetSceneObject())},
        {"the result cell", RectOf(table->ResultCell()->GetSceneObject())}};
    for (const Ui::ItemCellView* cell : table->IngredientCells()) {
        field.emplace_back("table cell " + cell->GetSceneObject().Name(), RectOf(cell->GetSceneObject()));
    }
    const Rect clear = RectOf(table->ClearButton()->GetSceneObject());
    EXPECT_TRUE(Inside(clear, RectOf(table->GetSceneObject()))) << "the clear button leaves the table";
    // This runs before the inventory cells join the list: the clear button is compared with the
    // table's own parts only, the lesson's card with those and the inventory.
    for (const auto& [what, rect] : field) {
        EXPECT_FALSE(Overlap(clear, rect)) << "the clear button overlaps " << what;
    }
    // The lesson's card sits below everything a first level shows: the table and the items it starts with.
    for (const Ui::ItemCellView* cell : inventory->ToolCells()) {
        field.emplace_back("inventory tool cell " + cell->GetSceneObject().Name(),
                           RectOf(cell->GetSceneObject()));
    }
    // Stops at five cells or at the end of the grid, whichever comes first. Rows further down may
    // lie beneath the card.
    for (std::size_t i = 0; i < inventory->IngredientCellCount() && i < 5; ++i) {
        field.emplace_back("inventory grid cell " + std::to_string(i),
                           RectOf(inventory->IngredientCellAt(i).GetSceneObject()));
    }
    // The card is taken to be the direct parent of the Skip button, so wrapping that button in
    // another object would change what is measured.
    const Rect card = RectOf(*lesson->SkipButton()->GetSceneObject().Parent());
    EXPECT_TRUE(Inside(card, Platform::Screen::SafeArea())) << "the lesson's card leaves the safe area";
    for (const auto& [what, rect] : field) {
        EXPECT_FALSE(Overlap(card, rect)) << "the lesson's card overlaps " << what;
    }
}

// Measures the windows where they are laid out, without opening them. A card has to be in the
// middle of the full screen and still clear the insets, so on the tall phone the larger inset at
// the top limits its height on both sides.
TEST_P(LayoutTest, WindowsAreCentredAndFitTheSafeArea) {
    const auto* start = Screen().Find<Ui::StartGameWindow>(true);
    const auto* recipe = Screen().Find<Ui::NewRecipeWindow>(true);
    const auto* completed = Screen().Find<Ui::LevelCompletedWindow>(true);
    ASSERT_TRUE(start != nullptr && recipe != nullptr && completed != nullptr);
    // A window's card is what holds its button.
    const auto* settings = Screen().Find<Ui::SettingsWindow>(true);
    ASSERT_NE(settings, nullptr);
    // Confirmation and credits are pages of the settings window but have cards of their own, so
    // each is found through a button that it holds.
    const std::vector<std::pair<std::string, const Platform::SceneObject*>> cards{
        {"the start window", start->ConfirmButton()->GetSceneObject().Parent()},
        {"the new-recipe window", recipe->OkButton()->GetSceneObject().Parent()},
        {"the level-completed window", completed->OkButton()->GetSceneObject().Parent()},
        {"the settings window", settings->GetControls().closeButton->GetSceneObject().Parent()},
        {"the reset confirmation", settings->GetPages().confirmResetButton->GetSceneObject().Parent()},
        {"the credits", settings->GetPages().creditsBackButton->GetSceneObject().Parent()}};
    const Rect screen = ScreenArea();
    for (const auto& [what, card] : cards) {
        const Rect rect = RectOf(*card);
        EXPECT_NEAR(rect.Center().x, screen.Center().x, PIXEL_SLACK) << what << " " << Describe(rect);
        EXPECT_NEAR(rect.Center().y, screen.Center().y, PIXEL_SLACK) << what << " " << Describe(rect);
        EXPECT_TRUE(Inside(rect, Platform::Screen::SafeArea()))
            << what << " " << Describe(rect) << " does not fit the safe area "
            << Describe(Platform::Screen::SafeArea());
    }
}

TEST_P(LayoutTest, TheCookbookAndTheDishCardKeepFingerSizedTargetsInsideTheSafeArea) {
    auto* window = Screen().Find<Ui::CookbookWindow>(true);
    auto* card = Screen().Find<Ui::DishCard>(true);
    ASSERT_TRUE(window != nullptr && card != nullptr);
    // Opened directly and given two frames, so that the grid has its tiles in place before they
    // are looked up.
    window->Open();
    _app->Run(2);
    std::vector<std::pair<const Platform::SceneObject*, std::string>> targets{
        {&window->CloseButton()->GetSceneObject(), "the cookbook's close button"},
        {&window->OrderButton()->GetSceneObject(), "the cookbook's order button"},
        {&window->FilterButton()->GetSceneObject(), "the cookbook's level filter"}};
    // The first row of dishes shows without scrolling.
    for (std::size_t column = 0; column < static_cast<std::size_t>(window->Grid()->Columns()); ++column) {
        ASSERT_NE(window->Grid()->CellFor(column), nullptr);
        targets.emplace_back(&window->Grid()->CellFor(column)->GetSceneObject(),
                             "the cookbook's tile " + std::to_string(column));
    }
    EXPECT_TRUE(Inside(RectOf(window->Grid()->Scroll()->GetSceneObject()), Platform::Screen::SafeArea()))
        << "the cookbook's list leaves the safe area";

    // Switched on directly instead of by choosing a dish. The test is about the card's layout, not
    // about the dish it would show.
    card->GetSceneObject().SetActive(true);
    _app->Run(1);
    targets.emplace_back(&card->BackButton()->GetSceneObject(), "the dish card's back button");
    for (const auto& cell : card->MadeFromCells()) {
        targets.emplace_back(&cell->GetSceneObject(),
                             "the dish card's tile " + cell->GetSceneObject().Name());
    }
    // The rectangles are read only here, after the last frame has run, with the cookbook and the
    // card both open.
    for (const auto& [object, what] : targets) {
        ExpectTouchTarget(*object, what);
    }
    const Rect cardRect = RectOf(*card->BackButton()->GetSceneObject().Parent());
    EXPECT_NEAR(cardRect.Center().x, ScreenArea().Center().x, PIXEL_SLACK)
        << "the dish card " << Describe(cardRect);
    EXPECT_TRUE(Inside(cardRect, Platform::Screen::SafeArea()))
        << "the dish card " << Describe(cardRect) << " does not fit the safe area";
}

// Measures the text with the renderer that draws it, in the style and at the scale used on screen,
// so wrapping and the large-text setting count as the player would see them.
TEST_P(LayoutTest, EveryLabelFitsItsBoxAndNoTwoOfAWindowOverlap) {
    Platform::IRenderBackend& backend = _app->Engine().Renderer();
    const float pixelsPerUnit = _canvas->ScaleFactor();
    std::size_t checked = 0;
    // Every label the scene holds, shown or not: the windows' labels wait inactive for their turn.
    for (std::size_t r = 0; r < _canvas->GetSceneObject().GetScene()->RootCount(); ++r) {
        const Platform::SceneObject& root = _canvas->GetSceneObject().GetScene()->RootAt(r);
        for (const Platform::Text* text : root.GetComponentsInChildren<Platform::Text>(true)) {
            // A label that gets its text later has nothing to measure yet.
            if (text->GetText().empty()) {
                continue;
            }
            const Rect box = RectOf(text->GetSceneObject());
            const Platform::TextStyle style = text->DrawnStyle(pixelsPerUnit);
            // The box's width is passed as the limit for wrapping, so the height that comes back
            // covers all the lines the text needs in this box.
            const Platform::Vector2 size = backend.MeasureText(text->GetText(), box.width, style);
            EXPECT_LE(size.x, box.width + PIXEL_SLACK)
                << "\"" << text->GetText() << "\" is wider than its box " << Describe(box);
            // A line's height includes the font's spacing; its letters take the font's size.
            const float lineHeight = backend.MeasureText("Ag", box.width, style).y;
            // Recovers the number of lines from the measured height. With letters of 40 px and a
            // line height of 48, a height of 96 gives 2 lines, which need 80 px: a box of 85 px
            // passes, although the height with spacing would not fit it. Rounding absorbs small
            // differences in measurement.
            const float lines = std::round(size.y / lineHeight);
            EXPECT_LE(lines * style.size, box.height + PIXEL_SLACK)
                << "\"" << text->GetText() << "\" takes " << lines << " lines of " << style.size
                << " px, more than its box " << Describe(box);
            ++checked;
        }
    }
    // Guards against a pass without work: if the search found few labels or none, the loop above
    // would have nothing to fail on.
    EXPECT_GT(checked, 30u);

    // The settings window's rows keep apart: no label runs into a control.
    const auto* settings = Screen().Find<Ui::SettingsWindow>(true);
    ASSERT_NE(settings, nullptr);
    const Platform::SceneObject* card = settings->GetControls().closeButton->GetSceneObject().Parent();
    std::vector<std::pair<std::string, Rect>> parts;
    // Takes the card's direct children, shown or hidden, and not what lies inside them. A row's
    // label and its control are kept apart only if they are children of the card themselves.
    for (std::size_t i = 0; i < card->ChildCount(); ++i) {
        const Platform::SceneObject& part = card->ChildAt(i);
        parts.emplace_back(part.Name(), RectOf(part));
        EXPECT_TRUE(Inside(parts.back().second, RectOf(*card))) << part.Name() << " leaves the settings card";
    }
    // Checks each pair once, as with the header's parts.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                << parts[i].first << " overlaps " << parts[j].first;
        }
    }
}

// Level 50 has four goals: two rows of lines, whose hit areas share the gap between them.
class FourGoalLayoutTest : public LayoutTest {
public:
    // The constructor runs before SetUp, which writes the index to the store. The index counts
    // from 0, so 49 is level 50; not being 0, it makes SetUp write the store in the normal-text
    // cases too.
    FourGoalLayoutTest() { _levelIndex = 49; }
};

TEST_P(FourGoalLayoutTest, EveryGoalLineIsAFingerSizedTapTarget) {
    // The level's start window covers the header until the player goes on.
    Screen().Find<Ui::StartGameWindow>()->ConfirmButton()->OnClick().Invoke();
    // The window may take several frames to go. Find without true returns null once it is no
    // longer shown, and 120 frames are the limit.
    for (int frame = 0; frame < 120 && Screen().Find<Ui::StartGameWindow>() != nullptr; ++frame) {
        _app->Run(1);
    }
    ASSERT_EQ(Screen().Find<Ui::StartGameWindow>(), nullptr) << "the start window did not close";
    // The number is exact, so a level 50 with another number of goals fails here instead of
    // quietly testing a simpler layout.
    ExpectGoalLinesAreFingerSized(4);
}

// The tall phone has a notch at the top and a gesture bar at the bottom.
const auto SCREEN_SHAPES =
    ::testing::Combine(::testing::Values(ScreenShape{"phone_9x16", {720, 1280}, ""},
                                         ScreenShape{"tall_phone_9x19_5", {720, 1560}, "88,0,34,0"},
                                         ScreenShape{"tablet_3x4", {960, 1280}, ""}),
                       ::testing::Bool());

// Gives names such as "tall_phone_9x19_5_large_text". They have to differ from case to case, which
// they do as long as the shapes' names differ.
std::string LayoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return std::get<0>(info.param).name + (std::get<1>(info.param) ? "_large_text" : "_normal_text");
}

// Three shapes, each with normal and large text, make six cases for every test of the suite.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, LayoutTest, SCREEN_SHAPES, LayoutCaseName);
// The derived fixture is a suite of its own: it does not run the tests of LayoutTest again, and it
// needs this line to get any cases at all.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, FourGoalLayoutTest, SCREEN_SHAPES, LayoutCaseName);

}  // namespace
}  // namespace Game::Testing
