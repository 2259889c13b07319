#pragma once

#include <memory>
#include <string>

#include "game/recipe_library/cookbook.h"
#include "game/ui/cookbook_grid.h"
#include "game/ui/cookbook_icon_preloader.h"
#include "game/ui/dish_card.h"
#include "game/ui/game_header.h"
#include "platform/injection/lifecycle.h"
#include "platform/input/input.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The full-screen cookbook: "Discovered N / M" (and "N / M" on the header's cookbook button), a grid of
// every dish, an order button (discovery order or A-Z) and a filter for the dishes of this level's items.
// The header's cookbook button opens it; a tap on a discovered dish opens its card; the close button or
// the phone's back key closes it. It follows discoveries while open; closed, it costs nothing per frame
// and catches up when it opens again.
class CookbookWindow final : public Platform::CopyableComponent<CookbookWindow>,
                             public Platform::IInjectable {
public:
    static constexpr const char* ORDER_DISCOVERY_CAPTION = "Order: found";
    static constexpr const char* ORDER_A_TO_Z_CAPTION = "Order: A-Z";

    CookbookWindow() = default;
    // A copy keeps the scene data, not the collaborators or the subscriptions.
    CookbookWindow(const CookbookWindow& other);

    // Follows the cookbook's discoveries and the buttons, writes the counters and hides the window.
    // Throws std::logic_error for missing scene data or a second call.
    void Construct(RecipeLibrarySystem::Cookbook& cookbook, const Platform::Input& input);
    // Construct with the scene's cookbook and the input; with the run's frame loop and renderer, the
    // dishes' pictures are loaded ahead in idle frames.
    void InjectFrom(const Platform::DiContainer& container) override;

    // Shows the window in front, its grid at the top, with what is discovered now.
    void Open();
    void Close();
    bool IsOpen() const { return GetSceneObject().ActiveSelf(); }

    void ToggleOrder();
    void ToggleLevelFilter();

    // "Discovered N / M" and the header's "N / M".
    static std::string ProgressCaption(std::size_t discovered, std::size_t total);
    static std::string HeaderCaption(std::size_t discovered, std::size_t total);

    // Scene data.
    CookbookGrid* Grid() const { return _grid.Get(); }
    void SetGrid(CookbookGrid* grid) { _grid = grid; }
    Platform::Text* ProgressText() const { return _progressText.Get(); }
    void SetProgressText(Platform::Text* text) { _progressText = text; }
    Platform::Button* CloseButton() const { return _closeButton.Get(); }
    void SetCloseButton(Platform::Button* button) { _closeButton = button; }
    Platform::Button* OrderButton() const { return _orderButton.Get(); }
    void SetOrderButton(Platform::Button* button) { _orderButton = button; }
    Platform::Text* OrderText() const { return _orderText.Get(); }
    void SetOrderText(Platform::Text* text) { _orderText = text; }
    Platform::Button* FilterButton() const { return _filterButton.Get(); }
    void SetFilterButton(Platform::Button* button) { _filterButton = button; }
    // Shown while the filter is on.
    Platform::SceneObject* FilterCheck() const { return _filterCheck.Get(); }
    void SetFilterCheck(Platform::SceneObject* check) { _filterCheck = check; }
    // The header whose cookbook button opens the window and shows the counter (optional).
    GameHeader* Header() const { return _header.Get(); }
    void SetHeader(GameHeader* header) { _header = header; }
    // The card a tapped dish opens (optional).
    DishCard* Card() const { return _card.Get(); }
    void SetCard(DishCard* card) { _card = card; }

    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // While open: the back key closes the window (unless it closed the card in front of it).
    void Update(float deltaTime) override;

private:
    void OnDiscoveredCountChanged(std::size_t discovered);
    void ShowArrangement();
    void ShowCaptions();

    Platform::ObjectRef<CookbookGrid> _grid;
    Platform::ObjectRef<Platform::Text> _progressText;
    Platform::ObjectRef<Platform::Button> _closeButton;
    Platform::ObjectRef<Platform::Button> _orderButton;
    Platform::ObjectRef<Platform::Text> _orderText;
    Platform::ObjectRef<Platform::Button> _filterButton;
    Platform::ObjectRef<Platform::SceneObject> _filterCheck;
    Platform::ObjectRef<GameHeader> _header;
    Platform::ObjectRef<DishCard> _card;

    RecipeLibrarySystem::Cookbook* _cookbook = nullptr;
    const Platform::Input* _input = nullptr;
    // The grid shows an older arrangement (a discovery came while the window was closed).
    bool _stale = true;
    std::vector<Platform::Subscription> _subscriptions;
    // Loads the dishes' pictures ahead in idle frames; none in a run without a renderer.
    std::unique_ptr<CookbookIconPreloader> _iconPreloader;
};

}  // namespace Game::Ui
