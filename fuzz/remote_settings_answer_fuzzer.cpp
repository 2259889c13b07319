// An answer of the remote settings server, read as the game reads it: parsed, then every shipped record
// filled from it (so the bounds of each value are checked too).
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/services/remote_settings_table.h"
#include "remote_config/remote_config_library.h"

namespace {

const Game::Remote::RemoteConfigLibrary& Records() {
    static const Game::Remote::RemoteConfigLibrary library =
        Game::Remote::RemoteConfigLibrary::Load(PANTRYLAB_CONTENT_DIR);
    return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const std::optional<Platform::RemoteSettingsTable> table = Platform::RemoteSettingsTable::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), problem);
    if (!table) {
        return 0;
    }
    for (Game::Remote::RemoteConfig* record : Records().Configs()) {
        record->Initialize(*table, true);
        table->GetFloat(record->Key(), 0.0f);
    }
    const Game::Settings::RemoteValues& values = Records().Values();
    (void)values.InterstitialStartLevel();
    (void)values.InterstitialInactivityDelay();
    return 0;
}
