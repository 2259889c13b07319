#pragma once

#include <cstdint>

namespace Game::Extensions {

// Bit operations on 32-bit signed ints; a bit index is taken modulo 32 (33 means bit 1, -1 bit 31).
class BitMaskExtensions {
public:
    BitMaskExtensions() = delete;

    static int IncludeBit(int value, int bitIndex) { return value | Bit(bitIndex); }
    static int ExcludeBit(int value, int bitIndex) { return value & ~Bit(bitIndex); }
    // Sets every bit of `mask` in `value`.
    static void IncludeMask(int& value, int mask) { value |= mask; }
    // Clears every bit of `mask` in `value`.
    static void ExcludeMask(int& value, int mask) { value &= ~mask; }
    static bool HasBit(int value, int bitIndex) { return (value & Bit(bitIndex)) != 0; }

private:
    static int Bit(int bitIndex) {
        return static_cast<int>(std::uint32_t{1} << (static_cast<std::uint32_t>(bitIndex) & 31u));
    }
};

}  // namespace Game::Extensions
