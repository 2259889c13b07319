/*
 * Checks two helpers around the container: injecting an object tree with extra arguments, and
 * registering a process whose life follows its scope. The first is observed through probe
 * components that keep the addresses they resolved, the second through a journal of life-cycle
 * steps. Comparing addresses shows that the bound objects themselves are served and not copies.
 */
#include "toolkit/injection/injection_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/injection/lifecycle.h"
#include "platform/scene/scene_object.h"

namespace Tarnel::Injection {
namespace {

struct Service {
    std::string name;
};
struct Row {
    int index = 0;
};

// Takes a service of the scope and, for rows made at run time, the row it belongs to.
class RowProbe final : public Platform::CopyableComponent<RowProbe>, public Platform::IInjectable {
public:
    void InjectFrom(const Platform::DiContainer& container) override {
        service = &container.Resolve<Service>();
        // The lookup that may fail is used here because a row is optional: the pointer is null
        // when none is bound, where the service above is required.
        row = container.TryResolve<Row>();
        source = &container;
    }
    const Service* service = nullptr;
    const Row* row = nullptr;
    const Platform::DiContainer* source = nullptr;
};

TEST(InjectionExtensions, ExtraArgumentsAreServedNextToTheParentsObjectsOnlyToTheInjectedTree) {
    Platform::DiContainer scope;
    Service service{"scope"};
    scope.BindInstance(service);
    Platform::SceneObject rowObject("Row");
    RowProbe& outer = rowObject.AddComponent<RowProbe>();
    RowProbe& inner = rowObject.AddChild("Cell").AddComponent<RowProbe>();
    Row row{3};

    // The extra row lives in a child container, which finds the service through its parent. The
    // caller owns that child and keeps it here, because the probes hold a plain pointer to it.
    std::unique_ptr<Platform::DiContainer> child =
        InjectionExtensions::InjectObjectExtraArgs(scope, rowObject, {ExtraArgument::Of(row)});

    for (const RowProbe* probe : {&outer, &inner}) {
        EXPECT_EQ(probe->service, &service);
        EXPECT_EQ(probe->row, &row);
        EXPECT_EQ(probe->source, child.get());
    }
    // The parent must stay unchanged, or a row meant for one tree would be served to others as
    // well.
    EXPECT_EQ(scope.TryResolve<Row>(), nullptr);
}

class Process final : public Platform::IInitializable, public Platform::IDisposable {
public:
    explicit Process(std::vector<std::string>& journal) : _journal(journal) { _journal.push_back("made"); }
    void Initialize() override { _journal.push_back("initialised"); }
    void Dispose() override { _journal.push_back("disposed"); }

private:
    // A reference, so the journal has to outlive the process, which still writes to it when
    // disposed.
    std::vector<std::string>& _journal;
};

TEST(InjectionExtensions, AnActivatedProcessIsMadeWithTheScopeAndRunsItsHooks) {
    std::vector<std::string> journal;
    {
        Platform::DiContainer scope;
        InjectionExtensions::ActivateProcess<Process>(
            scope, [&journal](const Platform::DiContainer&) { return std::make_unique<Process>(journal); });
        scope.Build();
        // Building the scope leaves the process made but not initialised; that takes the separate
        // call below.
        EXPECT_EQ(journal, (std::vector<std::string>{"made"}));
        scope.Initialize();
        Process& process = scope.Resolve<Process>();
        // The process has two interface bases, so its address is converted to the IDisposable part
        // before comparing. Equality shows that both lookups give one object.
        EXPECT_EQ(&scope.Resolve<Platform::IDisposable>(), static_cast<Platform::IDisposable*>(&process));
    }
    // There is no explicit Dispose call in the test: the last entry comes from the scope going out
    // of use.
    EXPECT_EQ(journal, (std::vector<std::string>{"made", "initialised", "disposed"}));
}

}  // namespace
}  // namespace Tarnel::Injection
