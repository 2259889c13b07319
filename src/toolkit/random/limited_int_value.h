#pragma once

#include <algorithm>

namespace Tarnel::Tools {

// An integer kept no greater than a maximum by its setters; the constructor stores both values as given.
class LimitedIntValue {
public:
    LimitedIntValue() = default;
    LimitedIntValue(int max, int current) : _max(max), _current(current) {}

    int Max() const { return _max; }
    // Stores the new maximum and lowers Current to it if Current was greater.
    void SetMax(int max) {
        _max = max;
        _current = std::min(_max, _current);
    }

    int Current() const { return _current; }
    // Stores the value, capped at Max.
    void SetCurrent(int value) { _current = std::min(value, _max); }

private:
    int _max = 0;
    int _current = 0;
};

}  // namespace Tarnel::Tools
