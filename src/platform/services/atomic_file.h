#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace Platform {

// Replaces `file` with `bytes` so that a reader sees either the old or the new contents, never a mix:
// the bytes go to "<file>.tmp" (a folder of that name is removed first), are synced to the disk and
// renamed over the file, and the folder is synced. Returns an empty string on success, else what went
// wrong (the old file is left as it was, unless only the folder's sync failed).
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Reads the whole file into `bytes`. False with the reason in `problem` when it cannot or when it is
// larger than `maxBytes`; `missing` tells whether that is because the file does not exist.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& problem, bool& missing,
                   std::uintmax_t maxBytes = std::numeric_limits<std::uintmax_t>::max());

}  // namespace Platform
