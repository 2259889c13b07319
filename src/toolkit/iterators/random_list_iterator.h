#pragma once

#include <vector>

#include "toolkit/extensions/list_extensions.h"
#include "toolkit/iterators/list_iterator_base.h"

namespace Tarnel::Iterators {

// Yields a uniformly drawn element each time (Tarnel::Random), as long as the list is not empty.
template <class T, Extensions::ReadOnlyList TList = std::vector<T>>
class RandomListIterator final : public ListIteratorBase<T, TList> {
public:
    explicit RandomListIterator(const TList* list) : ListIteratorBase<T, TList>(list, "RandomListIterator") {}

    T GetNext() override { return Extensions::ListExtensions::GetRandomElement(this->List()); }
    bool HasMore() const override { return this->Count() > 0; }
};

}  // namespace Tarnel::Iterators
