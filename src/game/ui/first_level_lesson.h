#pragma once

#include <optional>
#include <string_view>

#include "game/cooking/cooking_table.h"
#include "game/misc/player_profile.h"
#include "game/ui/cooking_table_view.h"
#include "game/ui/inventory_view.h"
#include "platform/injection/lifecycle.h"
#include "platform/math/vector.h"
#include "platform/reactive/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace Game::Ui {

// The first level's lesson, shown once per installation: an animated hand shows each step of a cooking
// and waits for the player to do it (drag an ingredient onto the table, drag the tool onto the tool
// cell, tap Cook, tap the result), with the step's caption on screen. It follows what lies on the table,
// so the steps may come in any order; taking the first result, or Skip, ends it for good. Only the Skip
// button catches the pointer: the lesson never stands between the player and what it teaches. While a
// window covers the play field (the level's start, a new recipe…) the lesson hides and waits.
class FirstLevelLesson final : public Platform::CopyableComponent<FirstLevelLesson>,
                               public Platform::IInjectable {
public:
    // Set to 1 once the lesson was taken or skipped.
    static constexpr std::string_view LESSON_DONE_KEY = "lessonDone";
    // Seconds of one round of the hand's drag: a press at the source, the move, a rest at the target.
    static constexpr float DRAG_ROUND_TIME = 1.6f;

    enum class Step { DragIngredient, DragTool, TapCook, TapResult, Done };
    static constexpr std::string_view DRAG_INGREDIENT_TEXT = "Drag an ingredient onto the table";
    static constexpr std::string_view DRAG_TOOL_TEXT = "Drag the tool onto the tool cell";
    static constexpr std::string_view TAP_COOK_TEXT = "Tap Cook";
    static constexpr std::string_view TAP_RESULT_TEXT = "Tap the dish to take it";

    FirstLevelLesson() = default;
    // A copy takes the scene data only.
    FirstLevelLesson(const FirstLevelLesson& other);

    // Scene data: the part that shows (caption card, hand and button), the hand whose top centre is its
    // fingertip, the caption and the Skip button.
    Platform::SceneObject* VisiblePart() const { return _visiblePart.Get(); }
    void SetVisiblePart(Platform::SceneObject* part) { _visiblePart = part; }
    Platform::Transform* Hand() const { return _hand.Get(); }
    void SetHand(Platform::Transform* hand) { _hand = hand; }
    Platform::Text* Caption() const { return _caption.Get(); }
    void SetCaption(Platform::Text* caption) { _caption = caption; }
    Platform::Button* SkipButton() const { return _skipButton.Get(); }
    void SetSkipButton(Platform::Button* button) { _skipButton = button; }

    // Shows the lesson when this is the first level and the lesson was never taken; otherwise hides it.
    // Throws std::logic_error for missing scene data or a second call.
    void Construct(CookingSystem::CookingTable& cookingTable, CookingTableView& tableView,
                   InventoryView& inventoryView, const Misc::PlayerProfile& profile,
                   Platform::IPreferenceStore& preferences);
    void InjectFrom(const Platform::DiContainer& container) override;

    // The step the lesson waits for; Done once it has ended or when it does not show.
    Step CurrentStep() const { return _step; }
    // Ends the lesson for good.
    void Skip();

    void Update(float deltaTime) override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Step StepNow();
    // Whether a window shows above the play field: windows are the canvas's children drawn after the
    // one that holds the lesson.
    bool CoveredByWindow() const;
    void ShowStep(Step step);
    void MoveHand(float deltaTime);
    // Where the hand starts and ends this step (the same point for a tap); empty when nothing to show.
    std::optional<std::pair<Platform::Vector3, Platform::Vector3>> HandPath() const;
    const ItemCellView* FirstAvailableCell(bool tool) const;

    Platform::ObjectRef<Platform::SceneObject> _visiblePart;
    Platform::ObjectRef<Platform::Transform> _hand;
    Platform::ObjectRef<Platform::Text> _caption;
    Platform::ObjectRef<Platform::Button> _skipButton;

    CookingSystem::CookingTable* _cookingTable = nullptr;
    Platform::ObjectRef<CookingTableView> _tableView;
    Platform::ObjectRef<InventoryView> _inventoryView;
    Platform::IPreferenceStore* _preferences = nullptr;
    Platform::Subscription _skipSubscription;

    Step _step = Step::Done;
    bool _resultShown = false;
    float _handTime = 0.0f;
};

}  // namespace Game::Ui
