#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tarnel::SpecialCollections {

// A list of at most MaxSize values that keeps the most recent ones, oldest first. Storage is allocated
// once, at construction; adding at full capacity moves every value one place forward.
template <class T>
class SizeLimitedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Throws std::out_of_range for a negative size. A size of 0 is accepted, but Add then throws.
    explicit SizeLimitedList(int maxSize) : _maxSize(maxSize) {
        if (maxSize < 0) {
            throw std::out_of_range("SizeLimitedList: the maximum size " + std::to_string(maxSize) +
                                    " is negative; give it a size of at least 1");
        }
        _list.reserve(static_cast<std::size_t>(maxSize));
    }

    int Count() const { return static_cast<int>(_list.size()); }
    int MaxSize() const { return _maxSize; }
    std::size_t size() const { return _list.size(); }
    const T& operator[](std::size_t index) const { return _list[index]; }
    const_iterator begin() const { return _list.begin(); }
    const_iterator end() const { return _list.end(); }

    // Appends `value`; at full capacity the oldest value is dropped.
    void Add(T value) {
        if (Count() < _maxSize) {
            _list.push_back(std::move(value));
            return;
        }
        if (_maxSize < 1) {
            throw std::out_of_range(
                "SizeLimitedList: cannot add to a list of maximum size 0; give it a size of at least 1");
        }
        std::move(_list.begin() + 1, _list.end(), _list.begin());
        _list.back() = std::move(value);
    }

    void Clear() { _list.clear(); }

private:
    std::vector<T> _list;
    int _maxSize = 0;
};

}  // namespace Tarnel::SpecialCollections
