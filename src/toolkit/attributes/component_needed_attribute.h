#pragma once

namespace Plugins::Tarnel::Tarnel::Attributes {

// Editor metadata: the component type that a marked field's object must have. It has no run-time
// behaviour; C++ has no field attributes with type arguments, so a field is marked in its declaration,
// for readers and source tools (the compiler sees the plain field type):
//   ComponentNeeded<Animator, SceneObject*> _animatedObject;  // a SceneObject* that must have an Animator
template <class TNeeded>
struct ComponentNeededAttribute {
    using Needed = TNeeded;
};

// A field of type TField marked with ComponentNeededAttribute<TNeeded>.
template <class TNeeded, class TField>
using ComponentNeeded = TField;

}  // namespace Plugins::Tarnel::Tarnel::Attributes
