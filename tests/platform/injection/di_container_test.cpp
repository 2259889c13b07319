/*
 * Checks the dependency container: how it creates, shares, finds and ends objects, and how it
 * injects a tree of scene objects. The small types at the top write their lifecycle steps into a
 * shared trace, so a test can compare the whole order of events with one expected list. Containers
 * whose ending matters live in an inner block, which puts their disposal into the trace before the
 * comparison. The later tests compare addresses instead, to prove which registered instance a
 * lookup returned.
 */
#include "platform/injection/di_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace Platform {
namespace {

using Trace = std::vector<std::string>;

// Reports all four lifecycle steps. It holds the trace by reference and writes to it from its
// destructor, so the trace must be declared before whatever owns the library.
struct Library final : IInitializable, IDisposable {
    explicit Library(Trace& trace) : trace(trace) { trace.push_back("library created"); }
    ~Library() override { trace.push_back("library destroyed"); }
    void Initialize() override { trace.push_back("library initialised"); }
    void Dispose() override { trace.push_back("library disposed"); }
    Trace& trace;
};

// Needs a library to be constructed, which gives the container a dependency to order by. The
// library's address is kept so a test can compare it with the one the container returns.
struct Table final : IDisposable {
    Table(Trace& trace, Library& library) : trace(trace), library(&library) {
        trace.push_back("table created");
    }
    ~Table() override { trace.push_back("table destroyed"); }
    void Dispose() override { trace.push_back("table disposed"); }
    Trace& trace;
    Library* library;
};

// Has neither hook interface, so its creation is the one thing it can add to the trace.
struct Messenger {
    explicit Messenger(Trace& trace) { trace.push_back("messenger created"); }
};

struct Ticker final : ITickable {
    void Tick() override { ++ticks; }
    int ticks = 0;
};

TEST(DiContainer, EagerObjectsAreBuiltInDependencyOrderAndEndInReverse) {
    Trace trace;
    {
        DiContainer container;
        // Registered before its collaborator: building it creates the library first.
        container.Bind<Table>(DiContainer::Creation::Eager, [&](const DiContainer& c) {
            // Resolving inside the factory is what sets the order: the table's constructor cannot
            // run until the library exists, although the library is registered last.
            return std::make_unique<Table>(trace, c.Resolve<Library>());
        });
        container.Bind<Messenger>(DiContainer::Creation::Lazy,
                                  [&](const DiContainer&) { return std::make_unique<Messenger>(trace); });
        container.Bind<Library>(DiContainer::Creation::Eager,
                                [&](const DiContainer&) { return std::make_unique<Library>(trace); });
        container.Build();
        container.Initialize();
        // Compares the address of a field inside the table, so it passes only if both lookups
        // return the same table.
        EXPECT_EQ(&container.Resolve<Table>().library, &container.Resolve<Table>().library);
        EXPECT_EQ(container.Resolve<Table>().library, &container.Resolve<Library>());
        trace.push_back("built");
        // The lazy messenger is made by this first lookup, after the "built" mark. The second
        // lookup must reuse it, as a second instance would add another entry to the trace.
        container.Resolve<Messenger>();
        container.Resolve<Messenger>();
    }
    // The ending takes two passes, both in reverse order of creation: first the dispose hooks run,
    // then the objects are destroyed. While the table is being disposed, the library it points to
    // is therefore still undisposed, and it is still alive when the table is destroyed.
    EXPECT_EQ(trace,
              (Trace{"library created", "table created", "library initialised", "built", "messenger created",
                     "table disposed", "library disposed", "table destroyed", "library destroyed"}));
}

TEST(DiContainer, GivenInstancesGetTheirHooksButAreNotOwned) {
    Trace trace;
    // Declared outside the block so that it outlives the container. The expected trace has no
    // "library destroyed", because the container disposes a given instance without deleting it.
    Library library(trace);
    {
        DiContainer container;
        container.BindInstance(library);
        container.Build();
        container.Initialize();
        container.Initialize();  // once only
        EXPECT_EQ(&container.Resolve<Library>(), &library);
    }
    EXPECT_EQ(trace, (Trace{"library created", "library initialised", "library disposed"}));
}

TEST(DiContainer, ContractsChooseWhatARegistrationServes) {
    Ticker ticker;
    Ticker hidden;
    DiContainer container;
    // Two tickers of the same type split the roles: the first can be looked up but gets no ticks,
    // the second gets ticks but cannot be looked up.
    container.BindInstance(ticker, DiContainer::Contracts::TypeOnly);
    container.BindInstance(hidden, DiContainer::Contracts::HooksOnly);
    container.Tick();
    EXPECT_EQ(ticker.ticks, 0);
    EXPECT_EQ(hidden.ticks, 1);
    // The hooks-only registration is not found by its type: the type-only one is.
    EXPECT_EQ(&container.Resolve<Ticker>(), &ticker);
}

struct InventoryView {};
struct QuestPanel {};

TEST(DiContainer, RegistrationsMayServeOnlySomeRequesters) {
    SceneObject uiRoot("UiRoot");
    SceneObject dynamicRoot("DynamicUiRoot");
    DiContainer container;
    // Both registrations serve the same type, and the predicate on the requester's type decides
    // between them. The two predicates are exact opposites, so one and only one matches any
    // requester.
    container.BindInstance(dynamicRoot, DiContainer::Contracts::TypeOnly,
                           [](std::type_index requester) { return requester == typeid(InventoryView); });
    container.BindInstance(uiRoot, DiContainer::Contracts::TypeOnly,
                           [](std::type_index requester) { return requester != typeid(InventoryView); });
    EXPECT_EQ(&container.Resolve<SceneObject>(typeid(InventoryView)), &dynamicRoot);
    EXPECT_EQ(&container.Resolve<SceneObject>(typeid(QuestPanel)), &uiRoot);
}

TEST(DiContainer, AChildServesItsOwnAndItsParentsObjects) {
    Trace trace;
    DiContainer parent;
    parent.Bind<Library>(DiContainer::Creation::Lazy,
                         [&](const DiContainer&) { return std::make_unique<Library>(trace); });
    Ticker extra;
    DiContainer child(&parent);
    child.BindInstance(extra);
    EXPECT_EQ(&child.Resolve<Ticker>(), &extra);
    // A lookup the child cannot serve goes up to its parent and shares the parent's instance. It
    // does not go down: the parent knows nothing of the child's ticker, and TryResolve answers
    // null where Resolve would throw.
    EXPECT_EQ(&child.Resolve<Library>(), &parent.Resolve<Library>());
    EXPECT_EQ(parent.TryResolve<Ticker>(), nullptr);
}

TEST(DiContainer, MissingContractsAndCyclesAreClearErrors) {
    struct Chicken {};
    DiContainer container;
    // The factory asks for the very type it is building, the shortest possible cycle. The
    // container must notice this during the nested lookup, since otherwise the factory would call
    // itself without end.
    container.Bind<Chicken>(DiContainer::Creation::Lazy, [](const DiContainer& c) {
        c.Resolve<Chicken>();
        return std::make_unique<Chicken>();
    });
    EXPECT_THROW(container.Resolve<Messenger>(), ResolveError);
    try {
        container.Resolve<Chicken>();
        FAIL() << "a cycle must be refused";
    } catch (const ResolveError& error) {
        EXPECT_NE(std::string(error.what()).find("depends on itself"), std::string::npos);
    }
}

// Takes its ticker from the container through InjectFrom. The pointer stays null until then, which
// lets the test tell an injected component from one that was passed over.
struct NeedsTable final : CopyableComponent<NeedsTable>, IInjectable {
    void InjectFrom(const DiContainer& container) override { Construct(container.Resolve<Ticker>()); }
    void Construct(Ticker& ticker) { constructedWith = &ticker; }
    Ticker* constructedWith = nullptr;
};

TEST(DiContainer, InjectsEveryInjectableComponentOfATreeIncludingInactiveOnes) {
    Ticker ticker;
    DiContainer container;
    container.BindInstance(ticker);
    SceneObject root("Root");
    auto& top = root.AddComponent<NeedsTable>();
    SceneObject& hiddenChild = root.AddChild("Hidden");
    // Deactivated before injection, so the nested component is reached only if the walk ignores
    // the active state.
    hiddenChild.SetActive(false);
    auto& nested = hiddenChild.AddComponent<NeedsTable>();
    container.InjectGameObject(root);
    EXPECT_EQ(top.constructedWith, &ticker);
    EXPECT_EQ(nested.constructedWith, &ticker);
}

}  // namespace
}  // namespace Platform
