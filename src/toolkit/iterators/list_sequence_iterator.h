#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/iterators/list_iterator_base.h"

namespace Tarnel::Iterators {

// Yields the elements in order once; then default (also once the list has shrunk below the position).
template <class T, Extensions::ReadOnlyList TList = std::vector<T>>
class ListSequenceIterator final : public ListIteratorBase<T, TList> {
public:
    explicit ListSequenceIterator(const TList* list)
        : ListIteratorBase<T, TList>(list, "ListSequenceIterator") {}

    T GetNext() override {
        if (_currentIndex >= this->Count()) {
            return T{};
        }
        return this->List()[static_cast<std::size_t>(_currentIndex++)];
    }
    bool HasMore() const override { return _currentIndex < this->Count(); }

private:
    int _currentIndex = 0;
};

}  // namespace Tarnel::Iterators
