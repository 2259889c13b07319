/*
 * Checks that an injector built over a container passes that container to a component below a
 * scene object and to a plain injectable object. When an extra argument is given, the component
 * gets a different container instead, one that resolves both the argument and what the scope has
 * bound. The probes keep the addresses they received, so the test can compare them after the
 * injection call has returned.
 */
#include "app/object_injector.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_object.h"

namespace Game::Installers {
namespace {

struct Service {};
struct Row {};

// Keeps the container it was injected from, as components that resolve again later do.
class Probe final : public Platform::CopyableComponent<Probe>, public Platform::IInjectable {
public:
    void InjectFrom(const Platform::DiContainer& container) override {
        service = &container.Resolve<Service>();
        source = &container;
    }
    const Service* service = nullptr;
    const Platform::DiContainer* source = nullptr;
};

class PlainProbe final : public Platform::IInjectable {
public:
    void InjectFrom(const Platform::DiContainer& container) override {
        service = &container.Resolve<Service>();
    }
    const Service* service = nullptr;
};

TEST(ObjectInjector, InjectsTreesAndPlainObjectsAndKeepsExtraArgumentContainersForTheScope) {
    Platform::DiContainer scope;
    Service service;
    scope.BindInstance(service);
    ObjectInjector injector(scope);

    Platform::SceneObject row("Row");
    // The component sits on a child, so the checks hold only if the injector walks down from the
    // object it is given.
    Probe& cell = row.AddChild("Cell").AddComponent<Probe>();
    injector.InjectGO(row);
    EXPECT_EQ(cell.service, &service);
    EXPECT_EQ(cell.source, &scope);

    PlainProbe plain;
    injector.Inject(plain);
    EXPECT_EQ(plain.service, &service);

    Platform::SceneObject extraRow("ExtraRow");
    Probe& extraCell = extraRow.AddComponent<Probe>();
    Row rowArgument;
    injector.InjectGOExtraArgs(extraRow, {Tarnel::Injection::ExtraArgument::Of(rowArgument)});
    ASSERT_NE(extraCell.source, &scope);
    // The child container is still there: a later lookup through it finds the extra argument.
    EXPECT_EQ(&extraCell.source->Resolve<Row>(), &rowArgument);
    // Service is bound only in the scope, so this lookup has to get from the call's own container
    // back to the scope.
    EXPECT_EQ(&extraCell.source->Resolve<Service>(), &service);
}

}  // namespace
}  // namespace Game::Installers
