#pragma once

#include <cstddef>
#include <vector>

#include "toolkit/iterators/list_iterator_base.h"

namespace Tarnel::Iterators {

// Yields the elements in order, starting over after the last, forever; over an empty list it yields
// default and HasMore() is false.
template <class T, Extensions::ReadOnlyList TList = std::vector<T>>
class LoopedListSequenceIterator final : public ListIteratorBase<T, TList> {
public:
    explicit LoopedListSequenceIterator(const TList* list)
        : ListIteratorBase<T, TList>(list, "LoopedListSequenceIterator") {}

    T GetNext() override {
        const int count = this->Count();
        if (_currentIndex == count) {
            return T{};
        }
        T element = this->List()[static_cast<std::size_t>(_currentIndex)];
        if (++_currentIndex == count) {
            _currentIndex = 0;
        }
        return element;
    }
    bool HasMore() const override { return _currentIndex < this->Count(); }

private:
    int _currentIndex = 0;
};

}  // namespace Tarnel::Iterators
