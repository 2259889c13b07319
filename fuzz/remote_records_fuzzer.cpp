// The remote value records file.
#include "fuzz_support.h"
#include "game/settings/content_error.h"
#include "remote_config/remote_config_library.h"

// Load takes a folder, so the input first replaces the records file there. A ContentError counts
// as a proper refusal of the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::WriteInput(Game::Remote::RemoteConfigLibrary::FILE, data, size);
    Fuzz::ExpectOnly<Game::Settings::ContentError>(
        "RemoteConfigLibrary", [] { Game::Remote::RemoteConfigLibrary::Load(Fuzz::ScratchFolder()); });
    return 0;
}
