#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// Replaces `file` with `bytes` so that a reader sees either the old or the new contents, never a mix:
// the bytes go to "<file>.tmp", are synced to the disk and renamed over the file. Returns an empty
// string on success, else what went wrong (the old file is left as it was).
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Reads the whole file into `bytes`. False with the reason in `problem` when it cannot; `missing` tells
// whether that is because the file does not exist.
bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& problem,
                   bool& missing);

}  // namespace Platform
