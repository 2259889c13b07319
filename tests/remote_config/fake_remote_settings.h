/*
 * Answers remote settings requests from a map of typed values. The four typed getters go through
 * Read, which counts the call and falls back to the caller's default; HasKey and FetchUnderWay are
 * not counted.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/remote_settings.h"

namespace Game::Remote::Testing {

// Remote settings held in memory: a test sets values, says whether a fetch is under way, and counts the
// reads.
class FakeRemoteSettings final : public Platform::IRemoteSettings {
public:
    using Value = std::variant<bool, int, float, std::string>;

    void Set(const std::string& key, Value value) { _values[key] = std::move(value); }

    void SetFetchUnderWay(bool underWay) { _fetchUnderWay = underWay; }

    bool FetchUnderWay() const override { return _fetchUnderWay; }
    bool HasKey(std::string_view key) const override { return _values.find(key) != _values.end(); }
    int GetInt(std::string_view key, int defaultValue) const override { return Read(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return Read(key, defaultValue);
    }
    bool GetBool(std::string_view key, bool defaultValue) const override { return Read(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return Read(key, std::string(defaultValue));
    }

    int Reads() const { return _reads; }

private:
    template <class T>
    T Read(std::string_view key, T defaultValue) const {
        ++_reads;
        auto found = _values.find(key);
        if (found == _values.end()) {
            return defaultValue;
        }
        // A value stored under another type is treated like an absent one, without conversion: an
        // int 20 read through GetFloat gives the default.
        const T* value = std::get_if<T>(&found->second);
        return value != nullptr ? *value : defaultValue;
    }

    // The transparent comparison lets find take a string_view without building a string first.
    std::map<std::string, Value, std::less<>> _values;
    bool _fetchUnderWay = false;
    // Mutable because the const getters count their reads.
    mutable int _reads = 0;
};

}  // namespace Game::Remote::Testing
