#pragma once

#include <cstdint>
#include <utility>

namespace Platform {

// Counts changes to anything that shows on the screen. Setters of drawn state (transforms, images,
// texts, canvas groups, activation) and running animations call Set(); the engine draws a frame only
// when the count moved since the frame it drew last, so an unchanged screen costs no drawing. A
// change outside any scene (a template being set up) only costs one extra frame. Game thread only.
class RedrawMark {
public:
    static void Set() { ++_generation; }
    // Moves on with every Set; compare it with the value seen at the last drawn frame.
    static std::uint64_t Generation() { return _generation; }

    // Sets a drawn field; a different value marks the screen changed. Returns whether it changed.
    template <class T, class U>
    static bool Assign(T& field, U&& value) {
        if (field == value) {
            return false;
        }
        field = std::forward<U>(value);
        Set();
        return true;
    }

private:
    static inline std::uint64_t _generation = 1;
};

}  // namespace Platform
