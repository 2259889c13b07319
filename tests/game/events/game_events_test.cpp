#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/game_events.h"
#include "game/events/ui_events.h"
#include "game/events/ui_messenger.h"
#include "game/settings/ingredient.h"
#include "platform/reactive/subscription.h"

namespace Game::Events {
namespace {

using Ui::AddIngredientToTableRequest;
using Ui::PutIngredientToInventoryRequest;

// Stands for the cooking table view: refuses every ingredient and sends it back at once.
struct RefusingTable {
    explicit RefusingTable(Ui::UiMessenger& messenger, std::vector<std::string>& trace)
        : messenger(messenger), trace(trace) {
        // The messenger is given this object's address, so the object must stay where it is while
        // subscribed.
        subscription = messenger.Subscribe(this, &RefusingTable::OnAdd);
    }
    void OnAdd(const AddIngredientToTableRequest& request) {
        trace.push_back("table got " + request.Ingredient->Id() + " for cell " +
                        std::to_string(request.IngredientCellIndex));
        // Raised while the add request is still being delivered, which makes the delivery nested.
        messenger.RaiseEvent(PutIngredientToInventoryRequest(request.Ingredient));
    }
    Ui::UiMessenger& messenger;
    std::vector<std::string>& trace;
    Tarnel::EventSystem::EventSubscription subscription;
};

// Stands for the inventory view.
struct Inventory {
    explicit Inventory(Ui::UiMessenger& messenger, std::vector<std::string>& trace) : trace(trace) {
        add = messenger.Subscribe(this, &Inventory::OnAdd);
        put = messenger.Subscribe(this, &Inventory::OnPut);
    }
    void OnAdd(const AddIngredientToTableRequest& request) {
        trace.push_back("inventory marks " + request.Ingredient->Id());
    }
    void OnPut(const PutIngredientToInventoryRequest& request) {
        trace.push_back("inventory frees " + request.Ingredient->Id());
    }
    std::vector<std::string>& trace;
    Tarnel::EventSystem::EventSubscription add;
    Tarnel::EventSystem::EventSubscription put;
};

TEST(UiMessenger, ARequestRaisedByAHandlerIsDeliveredBeforeTheRemainingHandlersRun) {
    Ui::UiMessenger messenger;
    std::vector<std::string> trace;
    RefusingTable table(messenger, trace);
    // Must be built after the table: the expected trace relies on the table having subscribed to
    // the add request first.
    Inventory inventory(messenger, trace);
    const Settings::Ingredient tomato("tomato");
    messenger.RaiseEvent(AddIngredientToTableRequest(&tomato, 2));
    // Delivery goes depth first: the table's handler raises the put request, the inventory's OnPut
    // runs inside that call, and the inventory's OnAdd comes last. The inventory therefore frees
    // the tomato before it marks it, an order that real views have to cope with.
    EXPECT_EQ(trace, (std::vector<std::string>{"table got tomato for cell 2", "inventory frees tomato",
                                               "inventory marks tomato"}));
}

TEST(GameEvents, GroupListenersHearTheGroupUntilTheyLeave) {
    std::vector<std::string> heard;
    // The stream outlives the test, so the count must be 0 at the start, and again after Dispose
    // so that later tests in the process find it without this listener.
    EXPECT_EQ(GameEvents::OnGroupRecieved().SubscriberCount(), 0u);
    Platform::Subscription listener =
        GameEvents::OnGroupRecieved().Subscribe([&](const std::string& group) { heard.push_back(group); });
    GameEvents::OnGroupRecieved().OnNext("group_b");
    listener.Dispose();
    EXPECT_EQ(GameEvents::OnGroupRecieved().SubscriberCount(), 0u);
    GameEvents::OnGroupRecieved().OnNext("group_c");
    EXPECT_EQ(heard, std::vector<std::string>{"group_b"});
}

}  // namespace
}  // namespace Game::Events
