#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Platform {

// A map that holds at most `capacity` entries and drops the least recently used one to make room.
// Lookups may use any key type that `Hash` and `Equal` accept (both must declare is_transparent for
// that), so a per-frame lookup by a view of its key allocates nothing.
template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<>>
class LruCache {
public:
    // Throws std::invalid_argument for a capacity of 0.
    explicit LruCache(std::size_t capacity) : _capacity(capacity) {
        if (capacity == 0) {
            throw std::invalid_argument("LruCache: a capacity of 0 keeps nothing; pass at least 1");
        }
    }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value stored under `key`, now the most recently used; nullptr when absent.
    template <typename K>
    Value* Find(const K& key) {
        auto found = _index.find(key);
        if (found == _index.end()) {
            return nullptr;
        }
        _order.splice(_order.begin(), _order, found->second);
        return &found->second->value;
    }

    // Stores `value` under `key` as the most recently used entry, replacing an entry with an equal key
    // and dropping the least recently used one when the cache is full.
    Value& Insert(Key key, Value value) {
        if (auto found = _index.find(KeyRef{&key}); found != _index.end()) {
            found->second->value = std::move(value);
            _order.splice(_order.begin(), _order, found->second);
            return found->second->value;
        }
        if (_order.size() >= _capacity) {
            _index.erase(KeyRef{&_order.back().key});
            _order.pop_back();
        }
        _order.push_front(Entry{std::move(key), std::move(value)});
        _index.emplace(KeyRef{&_order.front().key}, _order.begin());
        return _order.front().value;
    }

    std::size_t Size() const { return _order.size(); }
    std::size_t Capacity() const { return _capacity; }
    void Clear() {
        _index.clear();
        _order.clear();
    }

private:
    struct Entry {
        Key key;
        Value value;
    };
    // The index points at the keys inside the list nodes, which never move.
    struct KeyRef {
        const Key* key = nullptr;
    };
    template <typename K>
    static const auto& Deref(const K& key) {
        if constexpr (std::is_same_v<K, KeyRef>) {
            return *key.key;
        } else {
            return key;
        }
    }
    struct RefHash {
        using is_transparent = void;
        template <typename K>
        std::size_t operator()(const K& key) const {
            return Hash{}(Deref(key));
        }
    };
    struct RefEqual {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& left, const B& right) const {
            return Equal{}(Deref(left), Deref(right));
        }
    };

    std::size_t _capacity = 0;
    std::list<Entry> _order;
    std::unordered_map<KeyRef, typename std::list<Entry>::iterator, RefHash, RefEqual> _index;
};

}  // namespace Platform
