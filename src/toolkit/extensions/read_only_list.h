#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Tarnel::Extensions {

// An indexed sequence with a count: std::vector, std::span, std::array, SizeLimitedList and the like.
template <class TList>
concept ReadOnlyList = requires(const TList& list, std::size_t index) {
    { std::size(list) } -> std::convertible_to<std::size_t>;
    list[index];
};

template <ReadOnlyList TList>
using ListElement = std::remove_cvref_t<decltype(std::declval<const TList&>()[std::size_t{0}])>;

// Counts are 32-bit signed, as list indices are throughout the toolkit.
template <ReadOnlyList TList>
int ListCount(const TList& list) {
    return static_cast<int>(std::size(list));
}

}  // namespace Tarnel::Extensions
