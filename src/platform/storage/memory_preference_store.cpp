/*
 * Passes preference reads and writes straight to the in-memory _table, which applies the rules for
 * defaults and types. Nothing here touches a disk, so the contents end with the object. Flush and
 * EndFrame differ from the rest: they mark the table's changes as committed.
 */
#include "platform/storage/memory_preference_store.h"

namespace Platform {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return _table.GetInt(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    _table.SetInt(key, value);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return _table.GetFloat(key, defaultValue);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    _table.SetFloat(key, value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return _table.GetString(key, defaultValue);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    _table.SetString(key, value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return _table.HasKey(key);
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    _table.Delete(key);
}

void MemoryPreferenceStore::DeleteAll() {
    _table.Clear();
}

// Nothing to save; committing only drops the records of deleted keys.
bool MemoryPreferenceStore::Flush() {
    _table.MarkCommitted();
    // With no write that could fail, the result is always true.
    return true;
}

// The same commit as Flush, without a result, so a caller that only ends frames also sheds the
// records of deleted keys.
void MemoryPreferenceStore::EndFrame() {
    _table.MarkCommitted();
}

std::vector<PreferenceEntry> MemoryPreferenceStore::Entries() const {
    return _table.Entries();
}

}  // namespace Platform
