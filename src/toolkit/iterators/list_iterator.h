#pragma once

namespace Tarnel::Iterators {

// Hands out elements one at a time, in an order that the implementation decides.
template <class T>
class IListIterator {
public:
    virtual ~IListIterator() = default;
    virtual T GetNext() = 0;
    virtual bool HasMore() const = 0;
};

}  // namespace Tarnel::Iterators
