#pragma once

#include <optional>
#include <vector>

#include "game/cooking/cooking_table.h"
#include "game/events/level_events.h"
#include "game/events/level_messenger.h"
#include "game/sound/game_sounds.h"
#include "game/ui/free_cell_view.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/scene.h"
#include "toolkit/event_system/event_subscription.h"
#include "toolkit/sound/sound_stopper.h"

namespace Game::Sound {

// The sounds of one level: it listens to the cooking table, the carried item, the level's events and
// the scene's buttons, and plays the matching effect through the run's GameSounds. While something
// cooks, a soft loop sizzles. One per level, in the scene scope; disposed with it.
class LevelSounds final : public Platform::IDisposable {
public:
    // `freeCell` may be nullptr (then picking up, dropping and landing are silent). The buttons are
    // those of `scene` when the level starts, active or not. Everything given must outlive the object.
    LevelSounds(GameSounds& sounds, const CookingSystem::CookingTable& cookingTable,
                Events::Level::LevelMessenger& levelMessenger, Code::Ui::FreeCellView* freeCell,
                const Platform::Scene& scene);
    LevelSounds(const LevelSounds&) = delete;
    LevelSounds& operator=(const LevelSounds&) = delete;
    ~LevelSounds() override { Dispose(); }

    // Ends every subscription and stops the cooking loop. Later calls do nothing.
    void Dispose() override;

private:
    void OnCookingProgress(float progress);
    void OnConfirmationWaiting(bool waiting);
    void OnResult(const Settings::IIngredient* result);
    void OnRecipeResearched(const Events::Level::RecipeResearchedEvent& evnt);
    void OnLevelCompleted(const Events::Level::LevelCompletedEvent& evnt);
    void StopCookingLoop();

    GameSounds& _sounds;
    std::vector<Platform::Subscription> _subscriptions;
    Tarnel::EventSystem::EventSubscription _recipeResearched;
    Tarnel::EventSystem::EventSubscription _levelCompleted;
    std::optional<SoundStopper> _cookingLoop;
    bool _cooking = false;
};

}  // namespace Game::Sound
