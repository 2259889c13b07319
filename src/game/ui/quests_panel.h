#pragma once

#include <map>
#include <string>

#include "game/quests/quest_manager.h"
#include "game/settings/ingredients.h"
#include "game/ui/quest_panel_line.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"

namespace Game::Ui {

// The on-screen list of the level's goals: one line per goal, copied from a line template under a
// container at construction, marked completed when the quest manager reports the goal reached. A line
// is a tap target: when the lines are drawn lower than the touch height, each line's hit area grows to
// it without moving or resizing what shows (see FitTouchAreas).
class QuestsPanel final : public Platform::CopyableComponent<QuestsPanel>, public Platform::IInjectable {
public:
    QuestsPanel() = default;
    // A copy keeps the scene data, not the lines, the collaborators or the subscription.
    QuestsPanel(const QuestsPanel& other);

    // Follows the goal-completed stream for as long as the panel lives and builds the lines. Throws
    // std::logic_error when the line template or the container is not set.
    void Construct(Quests::QuestManager& questManager, const Settings::Ingredients& ingredients);
    // Construct with the quest manager and the catalog of the container.
    void InjectFrom(const Platform::DiContainer& container) override;

    // One line per goal of the level, in goal order, as the last children of the container; the goals
    // reached already are marked.
    void MakeLines();
    // Marks the line of the reached goal completed.
    void OnQuestCompleted(const std::string& recipeId);

    // The line of a goal, or nullptr.
    QuestPanelLine* FindLine(const std::string& ingredientId) const;

    // Scene data.
    QuestPanelLine* LineTemplate() const { return _lineTemplate.Get(); }
    void SetLineTemplate(QuestPanelLine* lineTemplate) { _lineTemplate = lineTemplate; }
    Platform::Transform* LinesRoot() const { return _linesRoot.Get(); }
    void SetLinesRoot(Platform::Transform* linesRoot) { _linesRoot = linesRoot; }
    // The height each line's hit area reaches, in reference units; 0 leaves the hit areas as drawn.
    float TouchHeight() const { return _touchHeight; }
    void SetTouchHeight(float height) { _touchHeight = height; }
    // How far below the lines' last row a hit area may reach (to the panel's edge, past which other
    // targets lie), in reference units.
    float TouchReachBelow() const { return _touchReachBelow; }
    void SetTouchReachBelow(float reach) { _touchReachBelow = reach; }

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    // Grows the hit area of every line to the touch height, row by row of the container's grid: a lone
    // row grows evenly; otherwise the last row reaches down as far as it may and takes the rest from the
    // gap above it, and each row above starts where the one below ends and grows upward.
    void FitTouchAreas();

    Platform::ObjectRef<QuestPanelLine> _lineTemplate;
    Platform::ObjectRef<Platform::Transform> _linesRoot;
    float _touchHeight = 0.0f;
    float _touchReachBelow = 0.0f;
    Quests::QuestManager* _questManager = nullptr;
    const Settings::Ingredients* _ingredients = nullptr;
    std::map<std::string, Platform::ObjectRef<QuestPanelLine>, std::less<>> _lines;
    Platform::Subscription _questCompletedSubscription;
};

}  // namespace Game::Ui
