/*
 * Checks that a wrapped point reads back through the position interface and, at compile time, that
 * marking a field leaves its type alone.
 */
#include "toolkit/spatial/point_positioned_wrapper.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "toolkit/attributes/component_needed_attribute.h"

namespace Game {
namespace {

TEST(PointPositionedWrapper, PresentsAFixedPointAsAPosition) {
    const PointPositionedWrapper wrapper(Platform::Vector3{1, 2, 3});
    const IPositioned& positioned = wrapper;
    EXPECT_EQ(positioned.Position(), (Platform::Vector3{1, 2, 3}));
}

TEST(ComponentNeededAttribute, MarksAFieldWithoutChangingItsType) {
    struct Animator {};
    using Plugins::Tarnel::Tarnel::Attributes::ComponentNeeded;
    using Plugins::Tarnel::Tarnel::Attributes::ComponentNeededAttribute;
    // A mismatch stops the build rather than the test run, so at run time there is nothing left to
    // check.
    static_assert(std::is_same_v<ComponentNeeded<Animator, int*>, int*>);
    static_assert(std::is_same_v<ComponentNeededAttribute<Animator>::Needed, Animator>);
    SUCCEED();
}

}  // namespace
}  // namespace Game
