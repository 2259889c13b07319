/*
 * Joins the cookbook data to the grid, the captions, the header and the dish card. Construct wires
 * the buttons and the discovered count once; from then on the order and filter handlers change the
 * cookbook, and captions and grid are read back from it. _stale tells whether the grid lags
 * behind: a discovery sets it, ShowArrangement clears it and Open looks at it. Construct must run
 * before the window is opened or toggled, as those paths use _cookbook and _grid without checking.
 */
#include "game/ui/cookbook_window.h"

#include <stdexcept>

#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

// Leaves _cookbook null, so the copy can be constructed in its own right.
CookbookWindow::CookbookWindow(const CookbookWindow& other)
    : CopyableComponent(other),
      _grid(other._grid),
      _progressText(other._progressText),
      _closeButton(other._closeButton),
      _orderButton(other._orderButton),
      _orderText(other._orderText),
      _filterButton(other._filterButton),
      _filterCheck(other._filterCheck),
      _header(other._header),
      _card(other._card) {}

void CookbookWindow::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<RecipeLibrarySystem::Cookbook>(), container.Resolve<Platform::Input>());
    auto* loop = container.TryResolve<Platform::FrameLoop>();
    auto* backend = container.TryResolve<Platform::IRenderBackend>();
    if (loop != nullptr && backend != nullptr) {
        // Construct has to come first: it sets _cookbook and checks _grid, and both are
        // dereferenced here.
        _iconPreloader = std::make_unique<CookbookIconPreloader>(*_cookbook, *_grid.Get(), *loop, *backend);
    }
}

void CookbookWindow::Construct(RecipeLibrarySystem::Cookbook& cookbook, const Platform::Input& input) {
    if (_cookbook != nullptr) {
        throw std::logic_error("CookbookWindow: Construct was called twice; inject the window once");
    }
    // Checked before anything is stored or subscribed, so a failed call leaves the window as it
    // was.
    if (!_grid || !_progressText || !_closeButton || !_orderButton || !_filterButton) {
        throw std::logic_error(
            "CookbookWindow: scene data is missing; set 'grid', 'progressText', 'closeButton', 'orderButton' "
            "and 'filterButton' in the scene");
    }
    _cookbook = &cookbook;
    _input = &input;
    _subscriptions.push_back(_closeButton->OnClick().AddListener([this] { Close(); }));
    _subscriptions.push_back(_orderButton->OnClick().AddListener([this] { ToggleOrder(); }));
    _subscriptions.push_back(_filterButton->OnClick().AddListener([this] { ToggleLevelFilter(); }));
    if (GameHeader* header = _header.Get(); header != nullptr && header->CookbookButton() != nullptr) {
        _subscriptions.push_back(header->CookbookButton()->OnClick().AddListener([this] { Open(); }));
    }
    _subscriptions.push_back(
        _grid->Picked().Subscribe([this](const RecipeLibrarySystem::CookbookEntry* entry) {
            if (DishCard* card = _card.Get(); card != nullptr && entry != nullptr) {
                card->ShowEntry(*entry);
            }
        }));
    // The handler reads _cookbook, so that is set before subscribing. The counters are written
    // only through this handler.
    _subscriptions.push_back(cookbook.DiscoveredCount().Subscribe(
        [this](std::size_t discovered) { OnDiscoveredCountChanged(discovered); }));
    ShowCaptions();
    Close();
}

std::string CookbookWindow::ProgressCaption(std::size_t discovered, std::size_t total) {
    // 12 of 80 becomes "Discovered 12 / 80".
    return "Discovered " + HeaderCaption(discovered, total);
}

std::string CookbookWindow::HeaderCaption(std::size_t discovered, std::size_t total) {
    return std::to_string(discovered) + " / " + std::to_string(total);
}

void CookbookWindow::Open() {
    GetSceneObject().SetAsLastSibling();
    GetSceneObject().SetActive(true);
    if (_stale) {
        ShowArrangement();
    }
    // Comes last because new entries can change the content's height, which the top position
    // depends on.
    _grid->ScrollToTop();
}

void CookbookWindow::Close() {
    // The card is hidden by its own call, so that it is not left shown when the window goes.
    if (DishCard* card = _card.Get(); card != nullptr && card->IsShown()) {
        card->Hide();
    }
    GetSceneObject().SetActive(false);
}

void CookbookWindow::ToggleOrder() {
    _cookbook->SetOrder(_cookbook->Order() == RecipeLibrarySystem::CookbookOrder::Discovery
                            ? RecipeLibrarySystem::CookbookOrder::AToZ
                            : RecipeLibrarySystem::CookbookOrder::Discovery);
    ShowCaptions();
    ShowArrangement();
    // A new order puts other dishes at the old scroll position, so the view starts over.
    _grid->ScrollToTop();
}

void CookbookWindow::ToggleLevelFilter() {
    _cookbook->SetLevelItemsOnly(!_cookbook->LevelItemsOnly());
    ShowCaptions();
    ShowArrangement();
    _grid->ScrollToTop();
}

void CookbookWindow::OnDiscoveredCountChanged(std::size_t discovered) {
    const std::size_t total = _cookbook->TotalCount();
    _progressText->SetText(ProgressCaption(discovered, total));
    if (GameHeader* header = _header.Get(); header != nullptr && header->ProgressText() != nullptr) {
        header->ProgressText()->SetText(HeaderCaption(discovered, total));
    }
    // Marked in either case: an open window clears it at once below, a closed one refills its grid
    // on the next Open. The scroll position is not reset, so a discovery does not throw the player
    // back to the top.
    _stale = true;
    if (IsOpen()) {
        ShowArrangement();
    }
}

void CookbookWindow::ShowArrangement() {
    // The grid copies the pointers, so the list from Shown needs to last only for this call, but
    // the entries themselves must live on.
    _grid->SetEntries(_cookbook->Shown());
    _stale = false;
}

void CookbookWindow::ShowCaptions() {
    if (Platform::Text* order = _orderText.Get()) {
        order->SetText(_cookbook->Order() == RecipeLibrarySystem::CookbookOrder::Discovery
                           ? ORDER_DISCOVERY_CAPTION
                           : ORDER_A_TO_Z_CAPTION);
    }
    if (Platform::SceneObject* check = _filterCheck.Get()) {
        check->SetActive(_cookbook->LevelItemsOnly());
    }
}

void CookbookWindow::Update(float /*deltaTime*/) {
    if (_input == nullptr ||
        !(_input->GetKeyDown(Platform::KeyCode::Back) || _input->GetKeyDown(Platform::KeyCode::Escape))) {
        return;
    }
    // One press closes one window: the card in front goes first, whichever of the two updates first.
    const DishCard* card = _card.Get();
    // If the card updates first, it is hidden already but reports the key for this frame; if the
    // window does, the card is still shown. Both cases keep the window open.
    if (card == nullptr || (!card->IsShown() && !card->ClosedByBackKeyThisFrame())) {
        Close();
    }
}

// A new scene reference must be added here and in the copy constructor.
void CookbookWindow::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_grid);
    map.Remap(_progressText);
    map.Remap(_closeButton);
    map.Remap(_orderButton);
    map.Remap(_orderText);
    map.Remap(_filterButton);
    map.Remap(_filterCheck);
    map.Remap(_header);
    map.Remap(_card);
}

}  // namespace Game::Ui
