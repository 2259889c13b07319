#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "toolkit/extensions/list_extensions.h"
#include "toolkit/iterators/list_iterator_base.h"

namespace Tarnel::Iterators {

// Yields an element drawn by integer weight (ListExtensions::GetRandomWithWeight) each time, as long as
// the list is not empty.
template <class T, Extensions::ReadOnlyList TList = std::vector<T>>
class WeightRandomListIterator final : public ListIteratorBase<T, TList> {
public:
    WeightRandomListIterator(const TList* list, std::function<int(const T&)> weightGetter)
        : ListIteratorBase<T, TList>(list, "WeightRandomListIterator"),
          _weightGetter(std::move(weightGetter)) {}

    T GetNext() override {
        return Extensions::ListExtensions::GetRandomWithWeight(this->List(), _weightGetter);
    }
    bool HasMore() const override { return this->Count() > 0; }

private:
    std::function<int(const T&)> _weightGetter;
};

}  // namespace Tarnel::Iterators
