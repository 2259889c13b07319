#pragma once

#include <stdexcept>
#include <string>

#include "toolkit/extensions/read_only_list.h"
#include "toolkit/iterators/list_iterator.h"

namespace Tarnel::Iterators {

// The list-holding part of the iterators: they read the list they were built on (not a copy), so they see
// its later changes. The list must outlive the iterator.
template <class T, Extensions::ReadOnlyList TList>
class ListIteratorBase : public IListIterator<T> {
protected:
    // Throws std::invalid_argument when `list` is null.
    ListIteratorBase(const TList* list, const char* iteratorName) : _list(list) {
        if (list == nullptr) {
            throw std::invalid_argument(std::string(iteratorName) +
                                        ": the list is null; pass the list to iterate");
        }
    }

    const TList& List() const { return *_list; }
    int Count() const { return Extensions::ListCount(*_list); }

private:
    const TList* _list;
};

}  // namespace Tarnel::Iterators
