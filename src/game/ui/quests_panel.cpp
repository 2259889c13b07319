#include "game/ui/quests_panel.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"

namespace Game::Ui {

QuestsPanel::QuestsPanel(const QuestsPanel& other)
    : CopyableComponent(other),
      _lineTemplate(other._lineTemplate),
      _linesRoot(other._linesRoot),
      _touchHeight(other._touchHeight),
      _touchReachBelow(other._touchReachBelow) {}

void QuestsPanel::InjectFrom(const Platform::DiContainer& container) {
    Construct(container.Resolve<Quests::QuestManager>(), container.Resolve<Settings::Ingredients>());
}

void QuestsPanel::Construct(Quests::QuestManager& questManager, const Settings::Ingredients& ingredients) {
    if (_questManager != nullptr) {
        throw std::logic_error("QuestsPanel: Construct was called twice; inject the panel once");
    }
    if (!_lineTemplate || !_linesRoot) {
        throw std::logic_error(
            "QuestsPanel: the line template or the lines container is missing; set 'lineTemplate' and "
            "'linesRoot' in the scene");
    }
    _questManager = &questManager;
    _ingredients = &ingredients;
    _questCompletedSubscription = _questManager->QuestCompleted().Subscribe(
        [this](const std::string& recipeId) { OnQuestCompleted(recipeId); });
    MakeLines();
}

void QuestsPanel::MakeLines() {
    for (const Settings::IIngredient* goal : _questManager->GetLevelGoal()) {
        QuestPanelLine& line =
            Platform::SceneObject::Instantiate(*_lineTemplate, _linesRoot->GetSceneObject());
        // A template kept inactive in the scene gives inactive copies; every goal's line is shown.
        line.GetSceneObject().SetActive(true);
        const Settings::IIngredient* ingredient = _ingredients->GetIngredient(goal->Id());
        const Settings::IIngredient& shown = ingredient != nullptr ? *ingredient : *goal;
        line.SetText(shown.Name());
        line.SetIcon(shown.Icon());
        // A resumed level shows the goals reached before.
        if (_questManager->IsCompleted(goal->Id())) {
            line.SetCompleted(true);
        }
        _lines.emplace(goal->Id(), Platform::ObjectRef<QuestPanelLine>(&line));
    }
    FitTouchAreas();
}

void QuestsPanel::FitTouchAreas() {
    const auto* grid = _linesRoot->GetComponent<Platform::GridLayoutGroup>();
    const float extra = grid != nullptr ? _touchHeight - grid->CellSize().y : 0.0f;
    if (extra <= 0.0f) {
        return;
    }
    const int columns = std::max(grid->ColumnCount(), 1);
    const int rows = grid->RowCount(static_cast<int>(_lines.size()));
    // The extra room of each row, from the last row up: below it, and above it.
    std::vector<Platform::RectOffset> margins(static_cast<std::size_t>(rows));
    float belowNext = rows == 1 ? extra * 0.5f : std::clamp(_touchReachBelow, 0.0f, extra);
    for (int row = rows - 1; row >= 0; --row) {
        Platform::RectOffset& margin = margins[static_cast<std::size_t>(row)];
        margin.bottom = belowNext;
        margin.top = extra - margin.bottom;
        // The row above ends where this one's hit area begins.
        belowNext = grid->Spacing().y - margin.top;
    }
    int index = 0;
    for (const Settings::IIngredient* goal : _questManager->GetLevelGoal()) {
        const auto row = static_cast<std::size_t>(index++ / columns);
        QuestPanelLine* line = FindLine(goal->Id());
        auto* hit = line != nullptr ? line->GetComponent<Platform::Graphic>() : nullptr;
        if (hit != nullptr && row < margins.size()) {
            hit->SetHitMargin(margins[row]);
        }
    }
}

void QuestsPanel::OnQuestCompleted(const std::string& recipeId) {
    QuestPanelLine* line = FindLine(recipeId);
    if (line == nullptr) {
        // The quest manager reports only goals, and each goal has a line; a miss means the lines were
        // removed from the scene, and the panel then has nothing to mark.
        Platform::Log::Error("QuestsPanel: no line for the reached goal " + recipeId);
        return;
    }
    line->SetCompleted(true);
}

QuestPanelLine* QuestsPanel::FindLine(const std::string& ingredientId) const {
    auto found = _lines.find(ingredientId);
    return found != _lines.end() ? found->second.Get() : nullptr;
}

void QuestsPanel::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_lineTemplate);
    map.Remap(_linesRoot);
}

}  // namespace Game::Ui
