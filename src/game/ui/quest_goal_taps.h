#pragma once

#include <vector>

#include "game/quests/quest_manager.h"
#include "game/recipe_library/cookbook.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/dish_card.h"
#include "game/ui/quests_panel.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

// Makes the quest panel's goals tappable: a tap on a goal's line writes the goal's name on the table's
// description line and, once the goal's dish is discovered, opens its card. Each line needs a button.
class QuestGoalTaps final : public Platform::CopyableComponent<QuestGoalTaps>, public Platform::IInjectable {
public:
    QuestGoalTaps() = default;
    // A copy keeps the scene data, not the subscriptions.
    QuestGoalTaps(const QuestGoalTaps& other);

    // Listens to the line of every goal of the level; the panel must have made its lines. Throws
    // std::logic_error when the panel is not set or on a second call.
    void Construct(const Quests::QuestManager& questManager, const RecipeLibrarySystem::Cookbook& cookbook);
    // Construct with the scene's quest manager and cookbook.
    void InjectFrom(const Platform::DiContainer& container) override;

    // What a tap on the goal's line does.
    void OnGoalTapped(const Settings::IIngredient& goal);

    // Scene data: the panel (required), the table whose description line shows the name and the card
    // (both optional).
    QuestsPanel* Panel() const { return _panel.Get(); }
    void SetPanel(QuestsPanel* panel) { _panel = panel; }
    CookingTableView* Table() const { return _table.Get(); }
    void SetTable(CookingTableView* table) { _table = table; }
    DishCard* Card() const { return _card.Get(); }
    void SetCard(DishCard* card) { _card = card; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::ObjectRef<QuestsPanel> _panel;
    Platform::ObjectRef<CookingTableView> _table;
    Platform::ObjectRef<DishCard> _card;
    const RecipeLibrarySystem::Cookbook* _cookbook = nullptr;
    std::vector<Platform::Subscription> _taps;
};

}  // namespace Game::Ui
