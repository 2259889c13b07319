#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/iterators/list_iterator_base.h"

namespace Tarnel::Iterators {

// Yields the elements in order, starting over after the last, forever; over an empty list it yields
// default and HasMore() is false. A list that shrank below the position is started over.
template <class T, Extensions::ReadOnlyList TList = std::vector<T>>
class LoopedListSequenceIterator final : public ListIteratorBase<T, TList> {
public:
    explicit LoopedListSequenceIterator(const TList* list)
        : ListIteratorBase<T, TList>(list, "LoopedListSequenceIterator") {}

    T GetNext() override {
        const int count = this->Count();
        if (count == 0) {
            return T{};
        }
        if (_currentIndex >= count) {
            _currentIndex = 0;
        }
        T element = this->List()[static_cast<std::size_t>(_currentIndex)];
        if (++_currentIndex == count) {
            _currentIndex = 0;
        }
        return element;
    }
    bool HasMore() const override { return this->Count() > 0; }

private:
    int _currentIndex = 0;
};

}  // namespace Tarnel::Iterators
