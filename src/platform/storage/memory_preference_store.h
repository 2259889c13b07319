#pragma once

#include "platform/storage/preference_store.h"
#include "platform/storage/preference_table.h"

namespace Platform {

// A preference store that lives only as long as the object: for tests and headless fixtures.
// Same read and write rules as the persistent store; Flush and EndFrame always succeed.
class MemoryPreferenceStore final : public IPreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Flush() override;
    void EndFrame() override;
    std::vector<PreferenceEntry> Entries() const override;

private:
    PreferenceTable _table;
};

}  // namespace Platform
