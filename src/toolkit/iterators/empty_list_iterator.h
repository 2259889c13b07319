#pragma once

#include "toolkit/iterators/list_iterator.h"

namespace Tarnel::Iterators {

// Yields nothing: GetNext() is default and HasMore() is false.
template <class T>
class EmptyListIterator final : public IListIterator<T> {
public:
    T GetNext() override { return T{}; }
    bool HasMore() const override { return false; }
};

}  // namespace Tarnel::Iterators
