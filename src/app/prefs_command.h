#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/preference_store.h"

// `pantrylab prefs`, for testers and support. `args` are the words after "prefs" (the data folder
// already chosen):
//   list              every entry as "key<TAB>type<TAB>value", one a line, sorted by key; tabs,
//                     line breaks, backslashes and other control characters in keys and values are
//                     written as \t, \n, \r, \\ and \xNN so that every entry stays on its line
//   get KEY           the value of one entry as it is stored; exit 1 when there is no such key
//   delete-all        asks "Delete all saved progress? [y/N]" on `out`, reads the answer from `in`,
//                     and wipes the store on "y" or "yes"; --yes skips the question
// Returns 0 on success, 1 when the key is absent, the deletion was declined or the store could not be
// saved, 2 for a usage error (the usage goes to `err`).
int RunPrefsCommand(Platform::IPreferenceStore& store, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err);

// The same on the preference database of a data folder (none: the platform's per-user folder). list
// and get only read: they create no folder, database or lock file, and work on a read-only folder. A
// folder or database that cannot be opened, or is damaged, is reported on `err` in one line, with
// exit code 1.
int RunPrefsCommand(const std::optional<std::filesystem::path>& dataDirectory,
                    const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err);
