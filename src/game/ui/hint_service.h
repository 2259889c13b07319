#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "advertising/ad_placements.h"
#include "game/inventory/inventory.h"
#include "game/quests/quest_manager.h"
#include "game/settings/ingredients.h"
#include "game/settings/level_planner.h"
#include "game/ui/hint_wallet.h"
#include "game/ui/rewarded_ads.h"
#include "game/ui/support/camera_position_service.h"
#include "platform/core/clock.h"
#include "platform/injection/lifecycle.h"
#include "platform/reactive/subject.h"
#include "platform/reactive/subscription.h"

namespace Game::Ui {

// What the screen shows of a hint: the inventory items to highlight (the tool first). Empty: nothing.
struct HintHighlight {
    std::vector<std::string> itemIds;
    // The items are the whole recipe: nothing more is to come for this cook.
    bool wholeRecipe = false;

    friend bool operator==(const HintHighlight&, const HintHighlight&) = default;
};

// Computes and shows hints. A hint is the next cook of a shortest plan from the inventory toward the
// level's unfinished goals, revealed in three steps for the same cook: its tool, then one ingredient
// too, then the whole recipe. A step costs a hint only when it shows something new; with no free hint
// left, a rewarded ad (the player's own request) pays for the step. One per scene.
class HintService final : public Platform::ITickable, public Platform::IDisposable {
public:
    static constexpr std::string_view REWARDED_PLACEMENT = Advertising::ADPlacements::HINT;
    static constexpr int MAX_STEPS = 3;

    // The planner, asked for when the first hint is: it reads the whole catalog.
    using PlannerSource = std::function<const Settings::LevelPlanner&()>;

    // Everything given must outlive the service; `ads` may be nullptr (no rewarded ads). Reads the
    // free hints from `preferences`.
    HintService(CameraPositionService& cameraPositionService, PlannerSource planner,
                const Settings::Ingredients& ingredients, const InventorySystem::Inventory& inventory,
                const Quests::QuestManager& questManager, Platform::IPreferenceStore& preferences,
                const Platform::Clock& clock, IRewardedAds* ads);
    HintService(const HintService&) = delete;
    HintService& operator=(const HintService&) = delete;
    ~HintService() override;

    // Writes `text` to the log as an information line and shows it on the table's description line.
    void ShowHint(std::string_view text);

    // What the hint button does: reveals the next step of the current cook's hint (or shows the last
    // one again, free), spending a free hint, or asking for a rewarded ad when none is left.
    void RequestHint();

    // Every hint shown (again), and an empty highlight whenever the inventory changes.
    const Platform::IObservable<HintHighlight>& Highlights() const { return _highlights; }
    // Every line for the table's description line: hints and what became of an ad.
    const Platform::IObservable<std::string>& Messages() const { return _messages; }
    const Platform::IReadOnlyReactiveProperty<int>& HintsLeft() const { return _wallet.HintsLeft(); }
    // A rewarded ad for a hint was asked for and has not ended yet.
    bool WaitingForAd() const { return _waitingForAd; }
    // Steps revealed so far of the current cook's hint (0 to MAX_STEPS).
    int RevealedSteps() const { return _revealedSteps; }

    // Counts the frame's play time toward the next free hint.
    void Tick() override;
    // Stores the play time.
    void Dispose() override;

private:
    struct Cook {
        const Settings::CookMove* move = nullptr;
        std::string toolId;
        std::vector<std::string> ingredientIds;
    };

    // The current cook's hint; false (and a line saying why) when there is none.
    bool FindCook(Cook& cook);
    // The last step that shows something new for this cook: a one-ingredient recipe is whole at step 2.
    static int LastStep(const Cook& cook);
    void Reveal(const Cook& cook, int step);
    void OnAdDone(RewardedOutcome outcome);
    std::string NameOf(const std::string& id) const;

    CameraPositionService* _cameraPositionService;
    PlannerSource _planner;
    const Settings::Ingredients& _ingredients;
    const InventorySystem::Inventory& _inventory;
    const Quests::QuestManager& _questManager;
    const Platform::Clock& _clock;
    IRewardedAds* _ads;
    HintWallet _wallet;
    Platform::Subject<HintHighlight> _highlights;
    Platform::Subject<std::string> _messages;
    Platform::Subscription _inventorySubscription;
    // The recipe whose hint is under way, and how many of its steps the player has seen.
    std::string _cookRecipeId;
    int _revealedSteps = 0;
    bool _waitingForAd = false;
};

}  // namespace Game::Ui
