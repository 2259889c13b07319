#pragma once

#include <filesystem>
#include <ostream>

// `pantrylab check`: validates the content folder: the catalog, the remote value records, service
// settings and simulated ad network settings the game reads at start-up, and the scenes and templates
// (read by starting the game headless on a throwaway data folder). Prints each level's shortest plan
// length to `out` and every warning and error to `err`; on success the last line of `out` is "content ok: N
// ingredients (T tools), R recipes, L levels". Returns 0 without errors, else 1.
int RunCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err);
