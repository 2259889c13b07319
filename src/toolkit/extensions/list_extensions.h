#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/random_generator.h"
#include "toolkit/extensions/read_only_list.h"
#include "toolkit/extensions/text_contains.h"
#include "toolkit/random/clock_seed.h"
#include "toolkit/random/random.h"

namespace Tarnel::Extensions {

namespace Detail {

template <class TList>
decltype(auto) CheckedAt(const TList& list, int index) {
    if (index < 0 || index >= ListCount(list)) {
        throw std::out_of_range("ListExtensions: index " + std::to_string(index) + " is outside a list of " +
                                std::to_string(ListCount(list)) + " elements");
    }
    return list[static_cast<std::size_t>(index)];
}

}  // namespace Detail

// Operations on lists. A read-only list is any ReadOnlyList; a mutable list is a std::vector. "Default"
// is the element type's empty value T{} (nullptr for pointers). Nothing allocates except ConvertAll
// (its result) and the appends into caller-owned destinations.
class ListExtensions {
public:
    ListExtensions() = delete;

    // Appends every element of `addition`, in order.
    template <class T, ReadOnlyList TAddition>
    static void AddList(std::vector<T>& list, const TAddition& addition) {
        const int count = ListCount(addition);
        for (int i = 0; i < count; ++i) {
            list.push_back(addition[static_cast<std::size_t>(i)]);
        }
    }

    // Replaces the contents of `list` with those of `source`.
    template <class T, ReadOnlyList TSource>
    static void FillList(std::vector<T>& list, const TSource& source) {
        list.clear();
        AddList(list, source);
    }

    // The first element whose name contains `namePart` (Unicode case folded unless `caseSensitive`);
    // default if none. An empty `namePart` matches the first element.
    template <ReadOnlyList TList, class TNameGetter>
    static ListElement<TList> FindByNamePart(const TList& list, TNameGetter&& nameGetter,
                                             std::string_view namePart, bool caseSensitive = false) {
        const int count = ListCount(list);
        for (int i = 0; i < count; ++i) {
            const auto& element = list[static_cast<std::size_t>(i)];
            const auto& name = nameGetter(element);
            if (ContainsText(std::string_view(name), namePart, caseSensitive)) {
                return element;
            }
        }
        return ListElement<TList>{};
    }

    // The last element; default for an empty list.
    template <ReadOnlyList TList>
    static ListElement<TList> LastElement(const TList& list) {
        const int count = ListCount(list);
        return count > 0 ? ListElement<TList>(list[static_cast<std::size_t>(count - 1)])
                         : ListElement<TList>{};
    }

    // The last element; throws std::out_of_range for an empty list.
    template <ReadOnlyList TList>
    static ListElement<TList> GetLast(const TList& list) {
        return Detail::CheckedAt(list, ListCount(list) - 1);
    }

    // The element with the smallest selector value, the earliest on ties; default for an empty list.
    template <ReadOnlyList TList, class TSelector>
    static ListElement<TList> FindMin(const TList& list, TSelector&& selector) {
        return FindMinAndWhere(list, selector, [](const auto&) { return true; });
    }

    // Among the elements for which `filter` holds, the one with the smallest `selector` value, the earliest
    // on ties; default if none qualifies.
    template <ReadOnlyList TList, class TSelector, class TFilter>
    static ListElement<TList> FindMinAndWhere(const TList& list, TSelector&& selector, TFilter&& filter) {
        const int count = ListCount(list);
        int best = -1;
        float bestValue = 0.0f;
        for (int i = 0; i < count; ++i) {
            const auto& element = list[static_cast<std::size_t>(i)];
            if (!filter(element)) {
                continue;
            }
            const float value = static_cast<float>(selector(element));
            if (best < 0 || value < bestValue) {
                best = i;
                bestValue = value;
            }
        }
        return best >= 0 ? ListElement<TList>(list[static_cast<std::size_t>(best)]) : ListElement<TList>{};
    }

    // The element with the largest selector value, the earliest on ties; default for an empty list or
    // when no value exceeds the lowest finite float.
    template <ReadOnlyList TList, class TSelector>
    static ListElement<TList> FindMax(const TList& list, TSelector&& selector) {
        const int count = ListCount(list);
        int best = -1;
        float bestValue = std::numeric_limits<float>::lowest();
        for (int i = 0; i < count; ++i) {
            const float value = static_cast<float>(selector(list[static_cast<std::size_t>(i)]));
            if (value > bestValue) {
                best = i;
                bestValue = value;
            }
        }
        return best >= 0 ? ListElement<TList>(list[static_cast<std::size_t>(best)]) : ListElement<TList>{};
    }

    // The first element for which `selector` holds; default if none.
    template <ReadOnlyList TList, class TSelector>
    static ListElement<TList> FindWhere(const TList& list, TSelector&& selector) {
        const int count = ListCount(list);
        for (int i = 0; i < count; ++i) {
            const auto& element = list[static_cast<std::size_t>(i)];
            if (selector(element)) {
                return element;
            }
        }
        return ListElement<TList>{};
    }

    // The first value from the head for which `predicate` holds; default if none.
    template <class T, class TPredicate>
    static T FindWhere(const std::list<T>& list, TPredicate&& predicate) {
        for (const T& value : list) {
            if (predicate(value)) {
                return value;
            }
        }
        return T{};
    }

    // The smallest `func` value; the largest finite float for an empty list.
    template <ReadOnlyList TList, class TFunc>
    static float Min(const TList& list, TFunc&& func) {
        float result = std::numeric_limits<float>::max();
        const int count = ListCount(list);
        for (int i = 0; i < count; ++i) {
            result = std::min(result, static_cast<float>(func(list[static_cast<std::size_t>(i)])));
        }
        return result;
    }

    // The largest `func` value; the lowest finite float for an empty list.
    template <ReadOnlyList TList, class TFunc>
    static float Max(const TList& list, TFunc&& func) {
        float result = std::numeric_limits<float>::lowest();
        const int count = ListCount(list);
        for (int i = 0; i < count; ++i) {
            result = std::max(result, static_cast<float>(func(list[static_cast<std::size_t>(i)])));
        }
        return result;
    }

    // Clears `results`, then appends every element for which `func` holds, in order.
    template <ReadOnlyList TList, class TFunc, class T>
    static void TakeWhere(const TList& list, TFunc&& func, std::vector<T>& results) {
        results.clear();
        const int count = ListCount(list);
        for (int i = 0; i < count; ++i) {
            const auto& element = list[static_cast<std::size_t>(i)];
            if (func(element)) {
                results.push_back(element);
            }
        }
    }

    // Removes the first element for which `predicate` holds, if any.
    template <class T, class TPredicate>
    static void RemoveFirst(std::vector<T>& list, TPredicate&& predicate) {
        auto found = std::find_if(list.begin(), list.end(), predicate);
        if (found != list.end()) {
            list.erase(found);
        }
    }

    // Applies `count` random transpositions of two distinct positions (a count of 1 swaps the element
    // with itself), drawn from a fresh clock-seeded generator. Not a uniform permutation.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        Platform::RandomGenerator generator(static_cast<std::uint32_t>(ClockSeed::Now()));
        for (int i = 0; i < count; ++i) {
            const int first = generator.Range(0, count);
            const int offset = generator.Range(0, count - 1);
            const int second = (first + offset + 1) % count;
            using std::swap;
            swap(list[static_cast<std::size_t>(first)], list[static_cast<std::size_t>(second)]);
        }
    }

    // Removes every null element.
    template <class T>
    requires requires(const T& element) { element == nullptr; }
    static void RemoveNulls(std::vector<T>& list) {
        std::erase_if(list, [](const T& element) { return element == nullptr; });
    }

    // Removes the last element, if there is one.
    template <class T>
    static void RemoveLastElement(std::vector<T>& list) {
        if (!list.empty()) {
            list.pop_back();
        }
    }

    // An element at an index drawn with Tarnel::Random::Range(0, count); default for an empty list.
    template <ReadOnlyList TList>
    static ListElement<TList> GetRandomElement(const TList& list) {
        const int count = ListCount(list);
        if (count <= 0) {
            return ListElement<TList>{};
        }
        return list[static_cast<std::size_t>(Random::Range(0, count))];
    }

    // An element drawn by weight. With integer weights, r = Random::Range(0, sum + 1) and the first element
    // whose running total reaches r is chosen, so r = 0 picks the first element even at weight 0. With
    // float weights, r = Random::Range(0, sum). Default for an empty list.
    template <ReadOnlyList TList, class TWeightGetter>
    static ListElement<TList> GetRandomWithWeight(const TList& list, TWeightGetter&& weightGetter) {
        using Weight = std::remove_cvref_t<std::invoke_result_t<TWeightGetter&, const ListElement<TList>&>>;
        static_assert(std::is_arithmetic_v<Weight>, "a weight getter returns an int or a float");
        if constexpr (std::is_integral_v<Weight>) {
            return PickByWeight<int>(list, weightGetter, [](int sum) { return Random::Range(0, sum + 1); });
        } else {
            return PickByWeight<float>(list, weightGetter,
                                       [](float sum) { return Random::Range(0.0f, sum); });
        }
    }

    // Calls `action` on each element in index order; the count is taken once, before the first call.
    template <class TList, class TAction>
    static void ForEach(TList& list, TAction&& action) {
        const int count = static_cast<int>(std::size(list));
        for (int i = 0; i < count; ++i) {
            action(list[static_cast<std::size_t>(i)]);
        }
    }

    // Clears `destination`, then appends source[startIndex] .. source[startIndex + count - 1]; a count of 0
    // means up to the end. An index past the source throws std::out_of_range (after the elements before
    // it were appended).
    template <ReadOnlyList TSource, class T>
    static void MakeCopyTo(const TSource& source, std::vector<T>& destination, int startIndex = 0,
                           int count = 0) {
        ConvertCopyTo(
            source, destination, [](const auto& element) -> const auto& { return element; }, startIndex,
            count);
    }

    // As MakeCopyTo, appending `elementConverter(element)`.
    template <ReadOnlyList TSource, class T, class TConverter>
    static void ConvertCopyTo(const TSource& source, std::vector<T>& destination,
                              TConverter&& elementConverter, int startIndex = 0, int count = 0) {
        destination.clear();
        if (count == 0) {
            count = ListCount(source) - startIndex;
        }
        for (int i = startIndex; i < startIndex + count; ++i) {
            destination.push_back(elementConverter(Detail::CheckedAt(source, i)));
        }
    }

    // A new list of `func(element)`, in order.
    template <ReadOnlyList TList, class TFunc>
    static auto ConvertAll(const TList& list, TFunc&& func) {
        using Result = std::remove_cvref_t<std::invoke_result_t<TFunc&, const ListElement<TList>&>>;
        std::vector<Result> results;
        const int count = ListCount(list);
        results.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            results.push_back(func(list[static_cast<std::size_t>(i)]));
        }
        return results;
    }

    // list[index], or `defaultValue` when `index` is negative or not below the count.
    template <ReadOnlyList TList>
    static ListElement<TList> GetElementOrDefault(
        const TList& list, int index, const ListElement<TList>& defaultValue = ListElement<TList>{}) {
        if (index < 0 || index >= ListCount(list)) {
            return defaultValue;
        }
        return list[static_cast<std::size_t>(index)];
    }

private:
    template <class TWeight, class TList, class TWeightGetter, class TDraw>
    static ListElement<TList> PickByWeight(const TList& list, TWeightGetter& weightGetter, TDraw&& draw) {
        const int count = ListCount(list);
        TWeight sum = 0;
        for (int i = 0; i < count; ++i) {
            sum += static_cast<TWeight>(weightGetter(list[static_cast<std::size_t>(i)]));
        }
        const TWeight target = draw(sum);
        TWeight runningTotal = 0;
        for (int i = 0; i < count; ++i) {
            const auto& element = list[static_cast<std::size_t>(i)];
            runningTotal += static_cast<TWeight>(weightGetter(element));
            if (runningTotal >= target) {
                return element;
            }
        }
        return ListElement<TList>{};
    }
};

}  // namespace Tarnel::Extensions
