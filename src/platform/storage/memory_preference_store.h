#pragma once

#include "platform/storage/table_preference_store.h"

namespace Platform {

// A preference store that lives only as long as the object: for tests and headless fixtures.
// Same read and write rules as the persistent store; Flush and EndFrame always succeed.
class MemoryPreferenceStore final : public TablePreferenceStore {
public:
    MemoryPreferenceStore() = default;
    // Starts with the entries of `table` (read from a file, for instance).
    explicit MemoryPreferenceStore(PreferenceTable table) : TablePreferenceStore(std::move(table)) {}

    // Nothing to save; committing only drops the records of deleted keys.
    bool Flush() override {
        _table.MarkCommitted();
        return true;
    }
    void EndFrame() override { _table.MarkCommitted(); }
};

}  // namespace Platform
