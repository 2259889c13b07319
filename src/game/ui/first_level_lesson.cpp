/*
 * Runs a step-by-step tutorial by polling the cooking table instead of listening to it. Every
 * Update of a running lesson asks StepNow which step fits the table; ShowStep changes the caption
 * when that differs, and MoveHand animates the hand along the points from HandPath. The one piece
 * of history is `_resultShown`, which tells a table emptied by taking the dish from one not yet
 * used. Step::Done is final, and it is also the state before Construct, so Update then touches no
 * collaborator.
 */
#include "game/ui/first_level_lesson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/injection/di_container.h"
#include "platform/scene/clone_map.h"

namespace Game::Ui {

FirstLevelLesson::FirstLevelLesson(const FirstLevelLesson& other)
    : CopyableComponent(other),
      IInjectable(other),
      _visiblePart(other._visiblePart),
      _hand(other._hand),
      _caption(other._caption),
      _skipButton(other._skipButton) {}

void FirstLevelLesson::RemapReferences(const Platform::CloneMap& map) {
    map.Remap(_visiblePart);
    map.Remap(_hand);
    map.Remap(_caption);
    map.Remap(_skipButton);
}

void FirstLevelLesson::InjectFrom(const Platform::DiContainer& container) {
    // HandPath reads cell and button positions from the concrete view, so another implementation
    // of the interface is rejected here.
    auto* tableView = dynamic_cast<CookingTableView*>(&container.Resolve<ICookingTableView>());
    if (tableView == nullptr) {
        throw std::logic_error("FirstLevelLesson: the scene's cooking table view is not a CookingTableView");
    }
    Construct(container.Resolve<CookingSystem::CookingTable>(), *tableView,
              container.Resolve<InventoryView>(), container.Resolve<Misc::PlayerProfile>(),
              container.Resolve<Platform::IPreferenceStore>());
}

void FirstLevelLesson::Construct(CookingSystem::CookingTable& cookingTable, CookingTableView& tableView,
                                 InventoryView& inventoryView, const Misc::PlayerProfile& profile,
                                 Platform::IPreferenceStore& preferences) {
    const std::string where = "FirstLevelLesson at '" + GetSceneObject().Path() + "'";
    // `_cookingTable` doubles as the "already set up" flag.
    if (_cookingTable != nullptr) {
        throw std::logic_error(where + " was set up twice; inject it once");
    }
    if (!_visiblePart || !_hand || !_caption || !_skipButton) {
        throw std::logic_error(where +
                               " lacks 'visiblePart', 'hand', 'caption' or 'skipButton' in its scene data");
    }
    _cookingTable = &cookingTable;
    _tableView = &tableView;
    _inventoryView = &inventoryView;
    _preferences = &preferences;
    _skipSubscription = _skipButton->OnClick().AddListener([this] { Skip(); });
    const bool firstLevel = profile.CurrentLevelNum() == 1;
    const bool taken = preferences.GetInt(LESSON_DONE_KEY, 0) != 0;
    // StepNow may set `_resultShown`, so it is asked just when the lesson will run. ShowStep is
    // called for Done as well, to hide a visible part that the scene left active.
    _step = firstLevel && !taken ? StepNow() : Step::Done;
    ShowStep(_step);
}

// Both the button and the natural end in Update come through here, so either one stores the flag.
// The early return keeps a lesson that isn't running, for example on level 2, from being marked as
// taken.
void FirstLevelLesson::Skip() {
    if (_step == Step::Done) {
        return;
    }
    _preferences->SetInt(LESSON_DONE_KEY, 1);
    ShowStep(Step::Done);
}

void FirstLevelLesson::Update(float deltaTime) {
    if (_step == Step::Done) {
        return;
    }
    const Step step = StepNow();
    if (step == Step::Done) {
        Skip();
        return;
    }
    if (step != _step) {
        ShowStep(step);
    }
    // The step is worked out before this check, so progress is followed even under a window.
    // ShowStep may just have activated the part; this line hides it again in the same frame. While
    // covered, the hand's time stands still.
    const bool covered = CoveredByWindow();
    _visiblePart->SetActive(!covered);
    if (!covered) {
        MoveHand(deltaTime);
    }
}

bool FirstLevelLesson::CoveredByWindow() const {
    // Climb to the canvas's child that holds the lesson; every later sibling is drawn above it.
    const Platform::SceneObject* below = &GetSceneObject();
    // Stops at the object whose parent is a root: for Canvas/Hud/Lesson that is Hud. This relies
    // on the canvas having no parent.
    while (below->Parent() != nullptr && below->Parent()->Parent() != nullptr) {
        below = below->Parent();
    }
    const Platform::SceneObject* canvas = below->Parent();
    // The lesson is itself a root, so it has no siblings to look through.
    if (canvas == nullptr) {
        return false;
    }
    for (std::size_t i = below->SiblingIndex() + 1; i < canvas->ChildCount(); ++i) {
        if (canvas->ChildAt(i).ActiveSelf()) {
            return true;
        }
    }
    return false;
}

// Not const, because it remembers having seen a result. The other checks run in a fixed order
// whatever the player did first: with the tool placed and no ingredient the answer is still
// DragIngredient, and adding an ingredient then leads straight to TapCook.
FirstLevelLesson::Step FirstLevelLesson::StepNow() {
    if (_cookingTable->Result().Value() != nullptr) {
        _resultShown = true;
        return Step::TapResult;
    }
    if (_resultShown) {
        // The result was taken: the player has cooked once from start to end.
        return Step::Done;
    }
    bool anyIngredient = false;
    // The list may hold null entries, so its size doesn't tell whether an ingredient lies on the
    // table.
    for (const Settings::IIngredient* item : _cookingTable->Ingredients()) {
        anyIngredient = anyIngredient || item != nullptr;
    }
    if (!anyIngredient) {
        return Step::DragIngredient;
    }
    if (_cookingTable->CookingTool().Value() == nullptr) {
        return Step::DragTool;
    }
    return Step::TapCook;
}

void FirstLevelLesson::ShowStep(Step step) {
    _step = step;
    // Restarts the gesture, so a new step doesn't begin halfway through a drag. MoveHand(0) at the
    // end then places the hand at once, not a frame later.
    _handTime = 0.0f;
    _visiblePart->SetActive(step != Step::Done);
    switch (step) {
        case Step::DragIngredient:
            _caption->SetText(std::string(DRAG_INGREDIENT_TEXT));
            break;
        case Step::DragTool:
            _caption->SetText(std::string(DRAG_TOOL_TEXT));
            break;
        case Step::TapCook:
            _caption->SetText(std::string(TAP_COOK_TEXT));
            break;
        case Step::TapResult:
            _caption->SetText(std::string(TAP_RESULT_TEXT));
            break;
        case Step::Done:
            return;
    }
    MoveHand(0.0f);
}

// Returns the first cell in list order that holds an item and isn't ghostly, or nullptr when there
// is none or the inventory view is gone.
const ItemCellView* FirstLevelLesson::FirstAvailableCell(bool tool) const {
    if (!_inventoryView) {
        return nullptr;
    }
    if (tool) {
        for (const ItemCellView* cell : _inventoryView->ToolCells()) {
            if (cell != nullptr && !cell->IsEmpty() && !cell->Ghostly()) {
                return cell;
            }
        }
        return nullptr;
    }
    for (std::size_t i = 0; i < _inventoryView->IngredientCellCount(); ++i) {
        const ItemCellView& cell = _inventoryView->IngredientCellAt(i);
        if (!cell.IsEmpty() && !cell.Ghostly()) {
            return &cell;
        }
    }
    return nullptr;
}

// Worked out anew on each call, so the hand follows cells that move. An empty result hides the
// hand alone; the caption stays.
std::optional<std::pair<Platform::Vector3, Platform::Vector3>> FirstLevelLesson::HandPath() const {
    if (!_tableView) {
        return std::nullopt;
    }
    const CookingTableView& table = *_tableView;
    // While the dish cooks the table's cells are ghostly and there is nothing to do but wait.
    if (_step != Step::TapResult && table.ToolCell()->Ghostly()) {
        return std::nullopt;
    }
    switch (_step) {
        case Step::DragIngredient: {
            const ItemCellView* source = FirstAvailableCell(false);
            const ItemCellView* target = table.GetEmptyCell().Cell;
            if (source == nullptr || target == nullptr) {
                return std::nullopt;
            }
            return std::pair{source->GetPosition(), target->GetPosition()};
        }
        case Step::DragTool: {
            const ItemCellView* source = FirstAvailableCell(true);
            if (source == nullptr) {
                return std::nullopt;
            }
            return std::pair{source->GetPosition(), table.ToolCellWorldPosition()};
        }
        case Step::TapCook: {
            const Platform::Vector3 button = table.CookButton()->GetTransform().Position();
            // Two identical points are how MoveHand recognises a tap.
            return std::pair{button, button};
        }
        case Step::TapResult: {
            const Platform::Vector3 result = table.ResultCell()->GetPosition();
            return std::pair{result, result};
        }
        case Step::Done:
            break;
    }
    return std::nullopt;
}

void FirstLevelLesson::MoveHand(float deltaTime) {
    const auto path = HandPath();
    _hand->GetSceneObject().SetActive(path.has_value());
    if (!path) {
        return;
    }
    // Wraps the time into one round: 1.5 s plus a 0.3 s frame gives 0.2 s, a phase of 0.125.
    // Without a path this isn't reached, so the gesture later resumes where it stopped.
    _handTime = std::fmod(_handTime + deltaTime, DRAG_ROUND_TIME);
    const float phase = _handTime / DRAG_ROUND_TIME;
    Platform::Vector3 at = path->first;
    if (path->first == path->second) {
        // A tap: the finger, pointing up from below, touches the point and draws back again.
        const float lift = 0.5f + 0.5f * std::cos(phase * 2.0f * 3.14159265f);
        // At phase 0 the lift is 1 and the hand is 40 units low; at phase 0.5 it is 0 and the
        // fingertip touches the point. The scale turns those units into world distance, so a scale
        // of 2 gives 80.
        at.y -= lift * 40.0f * _hand->LossyScale().y;
    } else {
        // A drag: a press at the source, the move with an ease in and out, a rest at the target.
        const float t = std::clamp((phase - 0.15f) / 0.55f, 0.0f, 1.0f);
        // `t` stays 0 up to phase 0.15 and is 1 from phase 0.70. In a 1.6 s round that makes 0.24
        // s of press, 0.88 s of movement and 0.48 s of rest. A `t` of 0.25 eases to about 0.16,
        // and 0.5 stays 0.5.
        const float eased = t * t * (3.0f - 2.0f * t);
        at = path->first + (path->second - path->first) * eased;
    }
    _hand->SetPosition(at);
}

}  // namespace Game::Ui
