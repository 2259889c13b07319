#pragma once

#include <utility>

#include "platform/storage/preference_store.h"
#include "platform/storage/preference_table.h"

namespace Platform {

// The reads and writes both preference stores share: they go to the table in memory. A store adds
// what it does with the changes (Flush, EndFrame).
class TablePreferenceStore : public IPreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override {
        return _table.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { _table.SetInt(key, value); }
    float GetFloat(std::string_view key, float defaultValue) const override {
        return _table.GetFloat(key, defaultValue);
    }
    void SetFloat(std::string_view key, float value) override { _table.SetFloat(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return _table.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override { _table.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return _table.HasKey(key); }
    void DeleteKey(std::string_view key) override { _table.Delete(key); }
    void DeleteAll() override { _table.Clear(); }
    std::vector<PreferenceEntry> Entries() const override { return _table.Entries(); }

protected:
    TablePreferenceStore() = default;
    explicit TablePreferenceStore(PreferenceTable table) : _table(std::move(table)) {}

    PreferenceTable _table;
};

}  // namespace Platform
