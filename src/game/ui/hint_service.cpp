/*
 * Picks the next cook toward the level's unfinished goals and reveals it step by step, paying for
 * a new step from the wallet or with a rewarded ad. RequestHint and OnAdDone both work out the
 * cook afresh through FindCook and hand it to Reveal, which publishes the highlight and then the
 * text. How far the hint has come is remembered per recipe, and FindCook starts again at 0 when
 * the plan turns to another one. Tick feeds play time to the wallet, and Dispose stores it.
 */
#include "game/ui/hint_service.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"

namespace Game::Ui {
namespace {

// "A", "A and B", "A, B and C".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : (i + 1 == names.size() ? " and " : ", ")) + names[i];
    }
    return text;
}

}  // namespace

HintService::HintService(CameraPositionService& cameraPositionService, PlannerSource planner,
                         const Settings::Ingredients& ingredients,
                         const InventorySystem::Inventory& inventory,
                         const Quests::QuestManager& questManager, Platform::IPreferenceStore& preferences,
                         const Platform::Clock& clock, IRewardedAds* ads)
    : _cameraPositionService(&cameraPositionService),
      _planner(std::move(planner)),
      _ingredients(ingredients),
      _inventory(inventory),
      _questManager(questManager),
      _clock(clock),
      _ads(ads),
      _wallet(preferences) {
    // A new item may change the plan, and the highlighted cells move with the grid.
    _inventorySubscription =
        inventory.Contents().ObserveAdd().Subscribe([this] { _highlights.OnNext(HintHighlight{}); });
}

HintService::~HintService() = default;

void HintService::ShowHint(std::string_view text) {
    Platform::Log::Info(text);
    _messages.OnNext(std::string(text));
}

void HintService::RequestHint() {
    // Taps during an ad do nothing, so only one ad request is open at a time.
    if (_waitingForAd) {
        return;
    }
    Cook cook;
    // Must come before the step checks, since it may set _revealedSteps back to 0 for a new
    // recipe.
    if (!FindCook(cook)) {
        return;
    }
    if (_revealedSteps >= LastStep(cook)) {
        Reveal(cook, _revealedSteps);
        return;
    }
    // Spending comes after a cook with an unseen step is found, so a tap that has nothing new to
    // show costs no hint.
    if (_wallet.TrySpend()) {
        Reveal(cook, _revealedSteps + 1);
        return;
    }
    if (_ads == nullptr) {
        ShowHint("No hints left");
        return;
    }
    // Set before the request: if the outcome arrived within the call, a flag set afterwards would
    // stay true and block later taps.
    _waitingForAd = true;
    ShowHint("Watch an ad for a hint");
    _ads->ShowRewarded(REWARDED_PLACEMENT, [this](RewardedOutcome outcome) { OnAdDone(outcome); });
}

void HintService::Tick() {
    _wallet.AddPlayTime(_clock.DeltaTime());
}

void HintService::Dispose() {
    _wallet.Save();
}

bool HintService::FindCook(Cook& cook) {
    std::vector<std::string> inventoryIds;
    for (const Settings::IIngredient* item : _inventory.Contents()) {
        inventoryIds.push_back(item->Id());
    }
    std::vector<std::string> unfinished;
    for (const Settings::IIngredient* goal : _questManager.GetLevelGoal()) {
        if (!_questManager.IsCompleted(goal->Id())) {
            unfinished.push_back(goal->Id());
        }
    }
    if (unfinished.empty()) {
        ShowHint("Every dish of this level is cooked");
        return false;
    }
    cook.move = _planner().NextCook(inventoryIds, unfinished);
    if (cook.move == nullptr) {
        ShowHint("No hint: no recipe leads from here to the dishes left");
        return false;
    }
    for (const std::string& id : cook.move->needs) {
        const Settings::IIngredient* item = _ingredients.GetIngredient(id);
        // The first tool needed becomes the cook's tool. A further tool, or an id the catalog does
        // not know, is listed with the ingredients.
        if (item != nullptr && item->IsTool() && cook.toolId.empty()) {
            cook.toolId = id;
        } else {
            cook.ingredientIds.push_back(id);
        }
    }
    // A new plan for the same recipe keeps the steps already seen; a different recipe starts from
    // the first step.
    if (cook.move->recipeId != _cookRecipeId) {
        _cookRecipeId = cook.move->recipeId;
        _revealedSteps = 0;
    }
    return true;
}

// Two or more ingredients give 3 steps; with one, step 2 already shows everything.
int HintService::LastStep(const Cook& cook) {
    return cook.ingredientIds.size() > 1 ? MAX_STEPS : MAX_STEPS - 1;
}

void HintService::Reveal(const Cook& cook, int step) {
    _revealedSteps = step;
    HintHighlight highlight;
    highlight.itemIds.push_back(cook.toolId);
    // For a recipe of three ingredients, steps 1, 2 and 3 show 0, 1 and 3 of them.
    const std::size_t shown =
        step >= MAX_STEPS ? cook.ingredientIds.size() : std::size_t{step >= 2 ? 1u : 0u};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < shown && i < cook.ingredientIds.size(); ++i) {
        highlight.itemIds.push_back(cook.ingredientIds[i]);
        names.push_back(NameOf(cook.ingredientIds[i]));
    }
    highlight.wholeRecipe = step >= LastStep(cook);
    _highlights.OnNext(highlight);
    // The text grows with the step: "Try the Pan", "Try the Pan with the Egg", "Try the Pan with
    // Egg and Milk".
    std::string text = "Try the " + NameOf(cook.toolId);
    if (names.size() == 1) {
        text += " with the " + names.front();
    } else if (!names.empty()) {
        text += " with " + JoinNames(names);
    }
    ShowHint(text);
}

void HintService::OnAdDone(RewardedOutcome outcome) {
    // Cleared for every outcome, so the button works again even when the ad gave nothing.
    _waitingForAd = false;
    switch (outcome) {
        case RewardedOutcome::Earned: {
            Cook cook;
            if (FindCook(cook)) {
                // The ad pays for this step, so the wallet is left alone. The inventory may have
                // changed meanwhile: if the plan is now another recipe, the count is back at 0 and
                // its tool is shown.
                Reveal(cook, std::min(_revealedSteps + 1, LastStep(cook)));
            }
            return;
        }
        case RewardedOutcome::Closed:
            ShowHint("The ad was closed before its end: no hint this time");
            return;
        case RewardedOutcome::NoAd:
            ShowHint("No ad to watch right now: try again in a moment");
            return;
        case RewardedOutcome::NoInternet:
            ShowHint("No ad without the internet: try again when online");
            return;
    }
}

std::string HintService::NameOf(const std::string& id) const {
    const Settings::IIngredient* item = _ingredients.GetIngredient(id);
    return item != nullptr ? item->Name() : id;
}

}  // namespace Game::Ui
