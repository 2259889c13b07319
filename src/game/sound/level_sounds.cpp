/*
 * Translates a level's events into effect calls on the shared GameSounds. The constructor makes
 * the subscriptions, and their callbacks use this object, so Dispose has to drop them before it
 * goes away. Cooking is the one part with state: the first positive progress starts the loop, and
 * the wait for confirmation ends it. Results, researched recipes and level completion map straight
 * to sounds.
 */
#include "game/sound/level_sounds.h"

#include "game/settings/ingredients.h"
#include "platform/ui/button.h"

namespace Game::Sound {
namespace {

// The cooking loop fades rather than cuts, so the end of cooking does not click.
constexpr float COOKING_LOOP_FADE = 0.12f;

}  // namespace

LevelSounds::LevelSounds(GameSounds& sounds, const CookingSystem::CookingTable& cookingTable,
                         Events::Level::LevelMessenger& levelMessenger, Code::Ui::FreeCellView* freeCell,
                         const Platform::Scene& scene)
    : _sounds(sounds) {
    _subscriptions.push_back(
        cookingTable.CookingProgress().Subscribe([this](float progress) { OnCookingProgress(progress); }));
    _subscriptions.push_back(cookingTable.ConfirmationWaiting().Subscribe(
        [this](bool waiting) { OnConfirmationWaiting(waiting); }));
    _subscriptions.push_back(
        cookingTable.Result().Subscribe([this](const Settings::IIngredient* result) { OnResult(result); }));
    _recipeResearched = levelMessenger.Subscribe(this, &LevelSounds::OnRecipeResearched);
    _levelCompleted = levelMessenger.Subscribe(this, &LevelSounds::OnLevelCompleted);
    if (freeCell != nullptr) {
        _subscriptions.push_back(freeCell->PickedUp().Subscribe([this] { _sounds.Play(GameSound::PickUp); }));
        _subscriptions.push_back(
            freeCell->Dropped().Subscribe([this] { _sounds.Play(GameSound::DropOnCell); }));
        _subscriptions.push_back(
            freeCell->DropRefused().Subscribe([this] { _sounds.Play(GameSound::DropMiss); }));
        _subscriptions.push_back(freeCell->Landed().Subscribe([this] { _sounds.Play(GameSound::Landing); }));
    }
    // Buttons are collected once here; one created later in the scene gets no tap sound from this
    // object.
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        for (Platform::Button* button : scene.RootAt(i).GetComponentsInChildren<Platform::Button>(true)) {
            _subscriptions.push_back(
                button->OnClick().AddListener([this] { _sounds.PlayUi(GameSound::ButtonTap); }));
        }
    }
}

void LevelSounds::Dispose() {
    // Subscriptions end first, so no progress callback can start another loop after the one below
    // is stopped.
    _subscriptions.clear();
    _recipeResearched.Dispose();
    _levelCompleted.Dispose();
    StopCookingLoop();
}

void LevelSounds::OnCookingProgress(float progress) {
    // Reacts to the first positive value only: progress 0, 0.2, 0.5 plays the start once, at 0.2.
    // If the loop clip is not in yet, the stopper stays empty and this run of cooking has no loop.
    if (progress > 0.0f && !_cooking) {
        _cooking = true;
        _sounds.Play(GameSound::CookStart);
        _cookingLoop = _sounds.Play(GameSound::CookingLoop, true);
    }
}

void LevelSounds::OnConfirmationWaiting(bool waiting) {
    if (waiting) {
        // Trash cooks at once, with no rising progress: it still gets its start.
        if (!_cooking) {
            _sounds.Play(GameSound::CookStart);
        }
        StopCookingLoop();
    }
    // Cleared for either value, so the next positive progress counts as a new start.
    _cooking = false;
}

void LevelSounds::OnResult(const Settings::IIngredient* result) {
    if (result == nullptr) {
        return;
    }
    _sounds.Play(result->Id() == Settings::Ingredients::TRASH_ID ? GameSound::Trash : GameSound::Success);
}

void LevelSounds::OnRecipeResearched(const Events::Level::RecipeResearchedEvent&) {
    _sounds.PlayUi(GameSound::WindowOpen);
    _sounds.Play(GameSound::NewRecipe);
}

void LevelSounds::OnLevelCompleted(const Events::Level::LevelCompletedEvent&) {
    _sounds.PlayUi(GameSound::WindowOpen);
    _sounds.Play(GameSound::LevelComplete);
}

// The reset makes a repeated stop do nothing, as both the confirmation and Dispose call this.
void LevelSounds::StopCookingLoop() {
    if (_cookingLoop) {
        _cookingLoop->Stop(COOKING_LOOP_FADE);
        _cookingLoop.reset();
    }
}

}  // namespace Game::Sound
