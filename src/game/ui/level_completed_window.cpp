/*
 * Shows the result of a completed level, then carries the player's choice into the profile and
 * restarts the main scene. Construct checks the scene data, subscribes and hides the window;
 * OnLevelCompleted later shows it and fills it from the profile, the known recipes and the event's
 * level. The profile stays on the finished level while the window is up. OkClicked and
 * FreeKitchenClicked move it on, share the `_confirmed` flag so that only one of them acts, and
 * end in ReloadMainScene.
 */
#include "game/ui/level_completed_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "game/misc/free_kitchen.h"
#include "game/ui/level_caption_view.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

// The collaborators stay null, so the copy passes Construct's second-call check and needs its own
// injection. `_cellSlots` is left out because Construct records it again. A new scene reference
// belongs both in this list and in RemapReferences.
LevelCompletedWindow::LevelCompletedWindow(const LevelCompletedWindow& other)
    : CopyableComponent(other),
      _okButton(other._okButton),
      _levelNumText(other._levelNumText),
      _completedRecipeCells(other._completedRecipeCells),
      _levelPart(other._levelPart),
      _endingPart(other._endingPart),
      _dishesDiscoveredText(other._dishesDiscoveredText),
      _levelsCompletedText(other._levelsCompletedText),
      _titleText(other._titleText),
      _nextTitleText(other._nextTitleText),
      _endingChoices(other._endingChoices),
      _keepCookingButton(other._keepCookingButton),
      _freeKitchenButton(other._freeKitchenButton) {}

void LevelCompletedWindow::InjectFrom(const Platform::DiContainer& container) {
    // The known recipes and the daily dish are optional: they are kept as pointers that may be
    // null, and the code using them checks for that.
    SetKnownRecipes(container.TryResolve<RecipeLibrarySystem::KnownRecipesLibrary>());
    SetDailyDish(container.TryResolve<Daily::DailyDish>());
    Construct(container.Resolve<Events::Level::LevelMessenger>(), container.Resolve<Misc::PlayerProfile>(),
              container.Resolve<Settings::Ingredients>(), container.Resolve<Platform::TweenManager>(),
              container.Resolve<Platform::SceneLoader>());
}

void LevelCompletedWindow::Construct(Events::Level::LevelMessenger& levelMessenger,
                                     Misc::PlayerProfile& playerProfile,
                                     const Settings::Ingredients& ingredients, Platform::TweenManager& tweens,
                                     Platform::SceneLoader& sceneLoader) {
    // `_levelMessenger` doubles as the mark of an earlier Construct. It is set only after the
    // scene data check, so a call that threw for missing data can be repeated once the data is
    // set.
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
    if (_keepCookingButton) {
        _keepCookingSubscription = _keepCookingButton->OnClick().AddListener([this] { OkClicked(); });
    }
    if (_freeKitchenButton) {
        _freeKitchenSubscription =
            _freeKitchenButton->OnClick().AddListener([this] { FreeKitchenClicked(); });
    }
    _cellSlots.clear();
    // The places are recorded before any goal list moves the cells, so shifts do not add up over
    // repeated showings. An empty reference gets a zero slot to keep the indexes of both lists
    // aligned.
    for (const auto& cell : _completedRecipeCells) {
        _cellSlots.push_back(cell ? cell->GetTransform().LocalPosition() : Platform::Vector3{0.0f});
    }
    Hide();
}

void LevelCompletedWindow::OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt) {
    Show();
    _popUp.Play(*_tweens, GetTransform(), APPEAR_DURATION, Platform::TweenManager::DEFAULT_EASE);
    // The profile advances only on OK: this is the level that follows, level 1 after the last one.
    const int finished = _playerProfile->CurrentLevelNum();
    const int levels = _playerProfile->LevelsCount();
    // With 30 levels, finishing 29 gives "# 30", while finishing 30 is the last and gives "# 1".
    // The mode is part of the test so that a daily dish or free kitchen played at the last level
    // does not bring up the ending.
    const bool last = finished >= levels && _playerProfile->Mode() == Misc::PlayMode::Levels;
    _levelNumText->SetText(LevelCaptionView::Format(last ? 1 : finished + 1));
    ShowEnding(last && _endingPart);
    if (last && _levelsCompletedText) {
        _levelsCompletedText->SetText(std::to_string(levels) + (levels == 1 ? " level" : " levels") +
                                      " completed");
    }
    if (last && _dishesDiscoveredText) {
        // A missing library counts as zero and gives "0 dishes discovered"; exactly one dish takes
        // the singular.
        const std::size_t dishes = _knownRecipes != nullptr ? _knownRecipes->KnownRecipes().Count() : 0;
        _dishesDiscoveredText->SetText(std::to_string(dishes) + (dishes == 1 ? " dish" : " dishes") +
                                       " discovered");
    }
    // Comes after the ordinary caption is set, because the daily dish and the free kitchen
    // overwrite it with their own.
    ShowSpecialLevel();
    static const std::vector<std::string> NO_GOALS;
    ShowGoals(evnt.Level != nullptr ? evnt.Level->QuestResultIngredients() : NO_GOALS);
}

void LevelCompletedWindow::ShowSpecialLevel() {
    const auto word = [](const Platform::ObjectRef<Platform::Text>& text, const std::string& words) {
        if (text) {
            text->SetText(words);
        }
    };
    switch (_playerProfile->Mode()) {
        case Misc::PlayMode::Levels:
            return;
        case Misc::PlayMode::DailyDish: {
            // Complete is called when the result is shown, not on OK, and returns the streak for
            // the text: 1 gives "1 day in a row", 3 gives "3 days in a row". Without a daily dish
            // the streak reads 0.
            const int streak = _dailyDish != nullptr ? _dailyDish->Complete() : 0;
            word(_titleText, "Daily dish cooked!");
            word(_nextTitleText,
                 std::to_string(streak) + (streak == 1 ? " day" : " days") + " in a row. Back to");
            _levelNumText->SetText(LevelCaptionView::Format(_playerProfile->CurrentLevelNum()));
            return;
        }
        case Misc::PlayMode::FreeKitchen:
            word(_titleText, "Dishes discovered!");
            word(_nextTitleText, "Next in the free kitchen");
            _levelNumText->SetText(NextFreeKitchen() ? "More dishes" : "All discovered");
            return;
    }
}

std::optional<Settings::LevelSettings> LevelCompletedWindow::NextFreeKitchen() const {
    // The planner comes from the daily dish, so without one there is no free kitchen. A missing
    // library only means an empty set, as if nothing were discovered yet.
    if (_dailyDish == nullptr) {
        return std::nullopt;
    }
    std::unordered_set<std::string> known;
    if (_knownRecipes != nullptr) {
        for (const Settings::IRecipe* recipe : _knownRecipes->KnownRecipes().Items()) {
            known.insert(recipe->Id());
        }
    }
    return Misc::FreeKitchen(_dailyDish->Planner(), *_ingredients).NextKitchen(known);
}

void LevelCompletedWindow::ShowEnding(bool ending) {
    if (_levelPart) {
        _levelPart->SetActive(!ending);
    }
    if (_endingPart) {
        _endingPart->SetActive(ending);
    }
    // The ending's two choices stand in for OK, where the free kitchen can be offered.
    const bool choices = ending && _endingChoices && _dailyDish != nullptr;
    if (_endingChoices) {
        _endingChoices->SetActive(choices);
    }
    // OK is switched back on whenever the choices are not shown, so a window without them keeps
    // its way on.
    _okButton->GetSceneObject().SetActive(!choices);
}

void LevelCompletedWindow::ShowGoals(const std::vector<std::string>& goals) {
    // The shown cells take the places of the row's last ones, shifted back by half the gap they leave,
    // so that a row laid out with even spacing stays centred.
    const std::size_t shown = std::min(goals.size(), _completedRecipeCells.size());
    // With slots at x 0, 100 and 200 and two goals, the shift is (200 - 100) / 2 = 50, so the
    // cells stand at 50 and 150, around the row's middle of 100. No goals would make `shown - 1`
    // wrap around, and cells replaced since Construct may not match the slots in number; both
    // cases use no shift.
    const Platform::Vector3 shift = shown == 0 || _cellSlots.size() != _completedRecipeCells.size()
                                        ? Platform::Vector3{0.0f}
                                        : (_cellSlots.back() - _cellSlots[shown - 1]) * 0.5f;
    for (std::size_t i = 0; i < _completedRecipeCells.size(); ++i) {
        ItemCellView* cell = _completedRecipeCells[i].Get();
        if (cell == nullptr) {
            continue;
        }
        cell->Assign(i < shown ? _ingredients->GetIngredient(goals[i]) : nullptr);
        cell->SetActive(i < shown);
        if (i < _cellSlots.size()) {
            cell->GetTransform().SetLocalPosition(_cellSlots[i] + shift);
        }
    }
}

void LevelCompletedWindow::OkClicked() {
    // A second OK before the scene goes would skip a level and queue a second unload.
    if (_confirmed) {
        return;
    }
    _confirmed = true;
    // Raised before the switch below, because NextLevel would change the number the event has to
    // report.
    _levelMessenger->RaiseEvent(Events::Level::AfterResultShowEvent(_playerProfile->CurrentLevelNum()));
    switch (_playerProfile->Mode()) {
        case Misc::PlayMode::Levels:
            _playerProfile->NextLevel();
            break;
        case Misc::PlayMode::DailyDish:
            _playerProfile->ReturnToLevels();
            break;
        case Misc::PlayMode::FreeKitchen:
            if (std::optional<Settings::LevelSettings> kitchen = NextFreeKitchen()) {
                _playerProfile->PlaySpecialLevel(Misc::PlayMode::FreeKitchen, std::move(*kitchen));
            } else {
                _playerProfile->ReturnToLevels();
            }
            break;
    }
    ReloadMainScene();
}

void LevelCompletedWindow::FreeKitchenClicked() {
    if (_confirmed) {
        return;
    }
    _confirmed = true;
    _levelMessenger->RaiseEvent(Events::Level::AfterResultShowEvent(_playerProfile->CurrentLevelNum()));
    // The level list moves on first, so when no kitchen is left the player simply continues with
    // the level that OK would have given.
    _playerProfile->NextLevel();
    if (std::optional<Settings::LevelSettings> kitchen = NextFreeKitchen()) {
        _playerProfile->PlaySpecialLevel(Misc::PlayMode::FreeKitchen, std::move(*kitchen));
    }
    ReloadMainScene();
}

void LevelCompletedWindow::ReloadMainScene() {
    // The completion runs after this window is gone; the loader lives for the run.
    Platform::SceneLoader* loader = _sceneLoader;
    loader->UnloadScene(MAIN_SCENE_BUILD_INDEX, [loader] { loader->LoadSceneAdditive(MAIN_SCENE_NAME); });
}

// Call it before Construct, which records the cells' places; with a different number of cells
// afterwards the row is not centred.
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
    map.Remap(_levelPart);
    map.Remap(_endingPart);
    map.Remap(_dishesDiscoveredText);
    map.Remap(_levelsCompletedText);
    map.Remap(_titleText);
    map.Remap(_nextTitleText);
    map.Remap(_endingChoices);
    map.Remap(_keepCookingButton);
    map.Remap(_freeKitchenButton);
}

}  // namespace Game::Ui
