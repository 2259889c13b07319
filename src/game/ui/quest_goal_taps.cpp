/*
 * Connects clicks on the quest lines' buttons to the cooking table's description and the dish
 * card. Injection fetches the quest manager and the cookbook, Construct finds the line of each
 * level goal through the panel and adds a click listener to its button, and each click then runs
 * OnGoalTapped. The panel has to build its lines first, because a goal whose line is not found is
 * logged and left without a listener.
 */
#include "game/ui/quest_goal_taps.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace Game::Ui {

QuestGoalTaps::QuestGoalTaps(const QuestGoalTaps& other)
    : CopyableComponent(other), _panel(other._panel), _table(other._table), _card(other._card) {}

void QuestGoalTaps::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Quests::QuestManager>(), container.Resolve<RecipeLibrarySystem::Cookbook>());
}

void QuestGoalTaps::Construct(const Quests::QuestManager& questManager,
                              const RecipeLibrarySystem::Cookbook& cookbook) {
    // The cookbook pointer doubles as the mark of a finished setup.
    if (_cookbook != nullptr) {
        throw std::logic_error("QuestGoalTaps: Construct was called twice; inject it once");
    }
    if (!_panel) {
        throw std::logic_error("QuestGoalTaps: the quest panel is missing; set 'panel' in the scene");
    }
    _cookbook = &cookbook;
    for (const Settings::IIngredient* goal : questManager.GetLevelGoal()) {
        QuestPanelLine* line = _panel->FindLine(goal->Id());
        Platform::Button* button = line != nullptr ? line->GetComponent<Platform::Button>() : nullptr;
        if (button == nullptr) {
            Platform::Log::Warning("QuestGoalTaps: the line of goal " + goal->Id() +
                                   " has no button; a tap on it does nothing");
            continue;
        }
        // The listener keeps the goal's pointer, not a copy, so the goal object must outlive it.
        _taps.push_back(button->OnClick().AddListener([this, goal] { OnGoalTapped(*goal); }));
    }
}

void QuestGoalTaps::OnGoalTapped(const Settings::IIngredient& goal) {
    if (CookingTableView* table = _table.Get()) {
        table->ShowDescription(goal.Name());
    }
    const RecipeLibrarySystem::CookbookEntry* entry = _cookbook->FindDiscovered(goal.Id());
    // A goal not yet discovered has no entry, so its tap shows the name alone.
    if (DishCard* card = _card.Get(); card != nullptr && entry != nullptr) {
        card->ShowEntry(*entry);
    }
}

void QuestGoalTaps::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_panel);
    map.Remap(_table);
    map.Remap(_card);
}

}  // namespace Game::Ui
