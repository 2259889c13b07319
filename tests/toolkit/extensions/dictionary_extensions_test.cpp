/*
 * Checks that Set replaces an existing key, adds a missing one and returns the same dictionary;
 * with a copy, the nested call would lose "b".
 */
#include "toolkit/extensions/dictionary_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Game::Common::ToolsExtensions {
namespace {

TEST(DictionaryExtensions, SetInsertsOrReplacesAndChains) {
    std::map<std::string, int> dictionary{{"a", 1}};
    DictionaryExtensions::Set(DictionaryExtensions::Set(dictionary, "a", 2), "b", 3);
    EXPECT_EQ(dictionary, (std::map<std::string, int>{{"a", 2}, {"b", 3}}));
}

}  // namespace
}  // namespace Game::Common::ToolsExtensions
