#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/remote_settings.h"

namespace Platform {

// One answer of the remote settings server: a JSON object of key → value, read with the typed rules of
// IRemoteSettings. A value of the wrong type reads as the default and logs one warning per key.
class RemoteSettingsTable final : public IRemoteSettings {
public:
    // An empty table: every read gives its default.
    RemoteSettingsTable() = default;

    // The table of a JSON object text; none, with the reason in `problem`, for text that is not one.
    static std::optional<RemoteSettingsTable> Parse(std::string_view text, std::string& problem);

    // A table is one answer already received.
    bool FetchUnderWay() const override { return false; }
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    bool GetBool(std::string_view key, bool defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    // Number of keys.
    std::size_t Size() const { return _values.size(); }

private:
    explicit RemoteSettingsTable(nlohmann::json values) : _values(std::move(values)) {}
    // The value under `key`, or nullptr.
    const nlohmann::json* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, const nlohmann::json& value, std::string_view expected) const;

    nlohmann::json _values = nlohmann::json::object();
    mutable std::set<std::string, std::less<>> _warnedKeys;
};

}  // namespace Platform
