#include "game/ui/level_completed_window.h"

#include <stdexcept>
#include <string>

#include "game/ui/level_caption_view.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

LevelCompletedWindow::LevelCompletedWindow(const LevelCompletedWindow& other)
    : CopyableComponent(other),
      _okButton(other._okButton),
      _levelNumText(other._levelNumText),
      _completedRecipeCells(other._completedRecipeCells) {}

void LevelCompletedWindow::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Events::Level::LevelMessenger>(), container.Resolve<Misc::PlayerProfile>(),
              container.Resolve<Settings::Ingredients>(), container.Resolve<Platform::TweenManager>(),
              container.Resolve<Platform::SceneLoader>());
}

void LevelCompletedWindow::Construct(Events::Level::LevelMessenger& levelMessenger,
                                     Misc::PlayerProfile& playerProfile,
                                     const Settings::Ingredients& ingredients, Platform::TweenManager& tweens,
                                     Platform::SceneLoader& sceneLoader) {
    if (_levelMessenger != nullptr) {
        throw std::logic_error("LevelCompletedWindow: Construct was called twice; inject the window once");
    }
    if (!_okButton || !_levelNumText) {
        throw std::logic_error(
            "LevelCompletedWindow: the OK button or the level caption is missing; set 'okButton' and "
            "'levelNumText' in the scene");
    }
    _levelMessenger = &levelMessenger;
    _playerProfile = &playerProfile;
    _ingredients = &ingredients;
    _tweens = &tweens;
    _sceneLoader = &sceneLoader;
    _levelCompletedSubscription = levelMessenger.Subscribe(this, &LevelCompletedWindow::OnLevelCompleted);
    _okClickSubscription = _okButton->OnClick().AddListener([this] { OkClicked(); });
    Hide();
}

void LevelCompletedWindow::OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt) {
    Show();
    _popUp.Play(*_tweens, GetTransform(), APPEAR_DURATION, Platform::TweenManager::DEFAULT_EASE);
    // The profile advances only on OK, so this is the number of the level that follows (not wrapped).
    _levelNumText->SetText(LevelCaptionView::Format(_playerProfile->CurrentLevelNum() + 1));
    static const std::vector<std::string> NO_GOALS;
    const std::vector<std::string>& goals =
        evnt.Level != nullptr ? evnt.Level->QuestResultIngredients() : NO_GOALS;
    for (std::size_t i = 0; i < _completedRecipeCells.size(); ++i) {
        ItemCellView* cell = _completedRecipeCells[i].Get();
        if (cell == nullptr) {
            continue;
        }
        cell->Assign(i < goals.size() ? _ingredients->GetIngredient(goals[i]) : nullptr);
    }
}

void LevelCompletedWindow::OkClicked() {
    // A second OK before the scene goes would skip a level and queue a second unload.
    if (_confirmed) {
        return;
    }
    _confirmed = true;
    _levelMessenger->RaiseEvent(Events::Level::AfterResultShowEvent(_playerProfile->CurrentLevelNum()));
    _playerProfile->NextLevel();
    // The completion runs after this window is gone; the loader lives for the run.
    Platform::SceneLoader* loader = _sceneLoader;
    loader->UnloadScene(MAIN_SCENE_BUILD_INDEX, [loader] { loader->LoadSceneAdditive(MAIN_SCENE_NAME); });
}

void LevelCompletedWindow::SetCompletedRecipeCells(const std::vector<ItemCellView*>& cells) {
    _completedRecipeCells.assign(cells.begin(), cells.end());
}

void LevelCompletedWindow::Show() const {
    GetSceneObject().SetActive(true);
}

void LevelCompletedWindow::Hide() const {
    GetSceneObject().SetActive(false);
}

void LevelCompletedWindow::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_okButton);
    map.Remap(_levelNumText);
    for (auto& cell : _completedRecipeCells) {
        map.Remap(cell);
    }
}

}  // namespace Game::Ui
