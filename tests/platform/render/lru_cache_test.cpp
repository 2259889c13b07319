/*
 * Checks a cache with a fixed capacity that drops the entry unused for longest. Insert and a
 * successful Find both make an entry the newest, so the order of calls in each test decides which
 * key goes. The values are unique pointers, which the cache has to move because they cannot be
 * copied.
 */
#include "platform/render/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
namespace {

struct StringHash {
    using is_transparent = void;
    // A string and a view of the same text hash alike, so a lookup can use the view without
    // building a string.
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using Cache = LruCache<std::string, std::unique_ptr<int>, StringHash>;

TEST(LruCache, DropsTheLeastRecentlyUsedEntryWhenFull) {
    Cache cache(2);
    cache.Insert("a", std::make_unique<int>(1));
    cache.Insert("b", std::make_unique<int>(2));
    ASSERT_NE(cache.Find(std::string_view("a")), nullptr);  // "b" is now the oldest
    cache.Insert("c", std::make_unique<int>(3));
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Find(std::string_view("b")), nullptr);
    EXPECT_EQ(**cache.Find(std::string_view("a")), 1);
    EXPECT_EQ(**cache.Find(std::string_view("c")), 3);
}

TEST(LruCache, InsertingAnExistingKeyReplacesItsValue) {
    Cache cache(2);
    cache.Insert("a", std::make_unique<int>(1));
    cache.Insert("b", std::make_unique<int>(2));
    // Replacing also makes "a" the newest; if it kept its old place, the next insertion would
    // evict it instead of "b".
    cache.Insert("a", std::make_unique<int>(10));
    cache.Insert("c", std::make_unique<int>(3));  // evicts "b", the oldest after "a" was replaced
    EXPECT_EQ(**cache.Find(std::string_view("a")), 10);
    EXPECT_EQ(cache.Find(std::string_view("b")), nullptr);
    EXPECT_THROW(Cache(0), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
