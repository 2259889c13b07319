/*
 * Drives the running game through its cookbook with queued finger taps and saves two pictures on
 * the way. Run steps the frame loop itself: waits and taps alike pass by fixed frames, and a hook
 * in the input phase plays the queued gesture as those frames go by. Each object to tap is looked
 * up on the screen first, so a step fails when its target is missing, hidden or out of a click's
 * reach. Failures come back as lines of text, and a step that later ones depend on ends the tour
 * early.
 */
#include "app/autoplay/cookbook_tour.h"

#include <optional>

#include "app/main_scene_scope.h"
#include "game/recipe_library/cookbook.h"
#include "game/ui/cookbook_window.h"
#include "game/ui/dish_card.h"
#include "game/ui/game_header.h"
#include "game/ui/start_game_window.h"

namespace Game::Autoplay {
namespace {

// Frames a window's pop-up and the first drawing of its pictures take before it is looked at.
constexpr int LOOK_FRAMES = 45;
constexpr int READY_LIMIT_FRAMES = 900;

}  // namespace

CookbookTour::CookbookTour(GameApplication& game) : _game(game), _gestures(game.Engine().GetInput()) {
    // The hook captures this object, so the tour must stay where it was built. Without the hook no
    // queued step would play, and the wait in TapObject would not end.
    _fingerHook = game.Engine().Loop().Add(Platform::FramePhase::Input, [this](float) { _gestures.Step(); });
}

ScreenReader CookbookTour::Screen() const {
    return ScreenReader(_game.Engine().Scenes(), _game.Engine().Events());
}

void CookbookTour::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        _game.Engine().Loop().Step(Platform::FrameLoop::FIXED_DELTA);
    }
}

bool CookbookTour::TapObject(const Platform::SceneObject* object) {
    if (object == nullptr || !ScreenReader::IsShown(object)) {
        return false;
    }
    const std::optional<Platform::Vector2> point = Screen().FindClickPoint(*object);
    if (!point) {
        return false;
    }
    _gestures.Tap(*point);
    // A tap is queued as down, end, end, up, end, so it takes three frames to play out. Returning
    // earlier would leave the finger down during the next step.
    while (_gestures.Busy()) {
        Frames(1);
    }
    return true;
}

bool CookbookTour::Save(const std::filesystem::path& path) {
    return _game.Engine().SaveScreenshot(path.string());
}

std::vector<std::string> CookbookTour::Run(const std::filesystem::path& folder) {
    std::vector<std::string> problems;
    const Ui::GameHeader* header = nullptr;
    bool ready = false;
    // Looks once every 45 frames, so at most 900 / 45 = 20 times. The header is looked up afresh
    // each round and counts as ready only when a click can reach its cookbook button.
    for (int frame = 0; frame < READY_LIMIT_FRAMES && !ready; frame += LOOK_FRAMES) {
        Frames(LOOK_FRAMES);
        header = Screen().Find<Ui::GameHeader>();
        const Platform::SceneObject* button = header != nullptr && header->CookbookButton() != nullptr
                                                  ? &header->CookbookButton()->GetSceneObject()
                                                  : nullptr;
        ready = button != nullptr && Screen().FindClickPoint(*button).has_value();
        // The start window is tapped only while the button is out of reach; the next round's
        // frames then give it time to go.
        if (const auto* start = Screen().Find<Ui::StartGameWindow>(); !ready && start != nullptr) {
            TapObject(start->ConfirmButton() != nullptr ? &start->ConfirmButton()->GetSceneObject()
                                                        : nullptr);
        }
    }
    // Testing `ready` first matters: it is true only if the header and its button were both found,
    // and the second half uses them unchecked.
    if (!ready || !TapObject(&header->CookbookButton()->GetSceneObject())) {
        return {"cookbook tour: the header's cookbook button could not be tapped"};
    }
    Frames(LOOK_FRAMES);
    const auto* window = Screen().Find<Ui::CookbookWindow>();
    if (window == nullptr) {
        return {"cookbook tour: the cookbook did not open"};
    }
    // A picture that cannot be written is noted, but the tour goes on to the dish card.
    if (!Save(folder / COOKBOOK_FILE)) {
        problems.push_back("cookbook tour: " + std::string(COOKBOOK_FILE) + " could not be written");
    }
    // The discovered dish in view that most other discovered dishes use: its card shows both lists.
    const auto& cookbook = _game.SceneScope()->Container().Resolve<RecipeLibrarySystem::Cookbook>();
    const Platform::SceneObject* dish = nullptr;
    std::size_t mostUses = 0;
    for (std::size_t i = 0; i < window->Grid()->CellCount(); ++i) {
        const Ui::CookbookCell& cell = window->Grid()->CellAt(i);
        if (cell.Dish() == nullptr || !cell.Dish()->Discovered() ||
            !ScreenReader::IsShown(&cell.GetSceneObject())) {
            continue;
        }
        const std::size_t uses = cookbook.UsedIn(*cell.Dish()).size();
        // The first usable cell is taken even with no uses at all. After that only a strictly
        // larger count wins, so uses of 2, 5 and 5 pick the second cell.
        if (dish == nullptr || uses > mostUses) {
            dish = &cell.GetSceneObject();
            mostUses = uses;
        }
    }
    const Ui::DishCard* card = window->Card();
    // With no dish chosen this passes null, which TapObject refuses, so that case ends in the same
    // problem line as a card that stays closed.
    const bool tapped = TapObject(dish);
    Frames(LOOK_FRAMES);
    if (!tapped || card == nullptr || !card->IsShown()) {
        problems.push_back("cookbook tour: no discovered dish's card opened");
        return problems;
    }
    if (!Save(folder / DISH_CARD_FILE)) {
        problems.push_back("cookbook tour: " + std::string(DISH_CARD_FILE) + " could not be written");
    }
    // The card is left before the window is closed. Neither result is checked, so a button that
    // cannot be tapped adds no problem line.
    TapObject(card->BackButton() != nullptr ? &card->BackButton()->GetSceneObject() : nullptr);
    TapObject(window->CloseButton() != nullptr ? &window->CloseButton()->GetSceneObject() : nullptr);
    Frames(1);
    return problems;
}

}  // namespace Game::Autoplay
