#include "game/ui/quests_panel.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/scene_object.h"

namespace Game::Ui {

QuestsPanel::QuestsPanel(const QuestsPanel& other)
    : CopyableComponent(other), _lineTemplate(other._lineTemplate), _linesRoot(other._linesRoot) {}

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
