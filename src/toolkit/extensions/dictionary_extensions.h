#pragma once

#include <utility>

namespace Game::Common::ToolsExtensions {

class DictionaryExtensions {
public:
    DictionaryExtensions() = delete;

    // Stores `value` under `key`, inserting or replacing, and returns the dictionary for chaining.
    template <class TDictionary, class TKey, class TValue>
    static TDictionary& Set(TDictionary& dictionary, TKey&& key, TValue&& value) {
        dictionary.insert_or_assign(std::forward<TKey>(key), std::forward<TValue>(value));
        return dictionary;
    }
};

}  // namespace Game::Common::ToolsExtensions
