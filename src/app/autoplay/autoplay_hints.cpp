// The bot's play from the hints alone: it never reads the catalog. For each cook it presses the
// header's hint button until the glowing inventory cells show a whole recipe, then cooks what glows.
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "game/ui/game_header.h"
#include "game/ui/hint_glow.h"
#include "platform/ui/button.h"

namespace Game::Autoplay {
namespace {

// Frames the bot waits after pressing the hint button (and after an ad left the screen) for a new
// glow before it presses again: a hint that needs an ad may have found none ready.
constexpr std::int64_t BOT_HINT_WAIT_FRAMES = 45;

// What the glows on the inventory show: the tool row's glowing tool, the grid's glowing ingredients.
struct HintReading {
    std::string tool;
    std::vector<std::string> ingredients;
    bool wholeRecipe = false;

    std::size_t Glows() const { return ingredients.size() + (tool.empty() ? 0 : 1); }
};

HintReading ReadHintGlows(const Ui::InventoryView& inventory) {
    HintReading reading;
    bool everyGlowWhole = true;
    auto look = [&](const Ui::ItemCellView& cell, bool toolRow) {
        const Ui::HintGlow* glow = Ui::HintGlow::LitOn(cell);
        if (glow == nullptr || !ScreenReader::IsShown(&glow->GetSceneObject()) ||
            cell.Ingredient() == nullptr) {
            return;
        }
        everyGlowWhole = everyGlowWhole && glow->WholeRecipe();
        if (toolRow) {
            reading.tool = cell.Ingredient()->Id();
        } else {
            reading.ingredients.push_back(cell.Ingredient()->Id());
        }
    };
    for (const Ui::ItemCellView* cell : inventory.ToolCells()) {
        if (cell != nullptr) {
            look(*cell, true);
        }
    }
    for (std::size_t i = 0; i < inventory.IngredientCellCount(); ++i) {
        look(inventory.IngredientCellAt(i), false);
    }
    reading.wholeRecipe = everyGlowWhole && !reading.tool.empty() && !reading.ingredients.empty();
    return reading;
}

}  // namespace

void Autoplay::AskHints(Ui::InventoryView& inventory) {
    const HintReading seen = ReadHintGlows(inventory);
    if (seen.wholeRecipe) {
        PlannedCook cook;
        cook.recipeId = "hinted";
        cook.tool = seen.tool;
        cook.ingredients = seen.ingredients;
        Trace("the hints show the whole recipe: " + seen.tool + " with " +
              std::to_string(seen.ingredients.size()) + " ingredients");
        _route->cooks.push_back(std::move(cook));
        _hintPressFrame = -1;
        StartCook(_route->cooks.size() - 1);
        return;
    }
    if (_hintPressFrame >= 0 && seen.Glows() <= _glowsAtPress &&
        Frames() - _hintPressFrame < BOT_HINT_WAIT_FRAMES) {
        return;
    }
    const auto* header = _screen.Find<Ui::GameHeader>();
    Platform::Button* button = header != nullptr ? header->HintButton() : nullptr;
    if (button == nullptr || !ScreenReader::IsShown(&button->GetSceneObject())) {
        Fail("level " + std::to_string(_route->levelNum) + ": the header shows no hint button");
        return;
    }
    const std::optional<Platform::Vector2> point = _screen.FindClickPoint(button->GetSceneObject());
    if (!point) {
        return;
    }
    const Platform::Text* badge = header->HintBadgeText();
    TapAt(*point,
          "the hint button" + (badge != nullptr ? " (badge " + badge->GetText() + ")" : std::string()));
    ++_hintPresses;
    _glowsAtPress = seen.Glows();
    _hintPressFrame = Frames();
}

}  // namespace Game::Autoplay
