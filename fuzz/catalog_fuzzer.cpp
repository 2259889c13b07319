// The catalog readers: the input as each of the four catalog files in turn.
#include "fuzz_support.h"
#include "game/settings/content_error.h"
#include "game/settings/content_reader.h"

using Game::Settings::ContentError;
using Game::Settings::ContentReader;

// The readers take a folder, not bytes, so the input is written under the name each one opens just
// before that reader is called. Refusal with a ContentError is a normal outcome, and the next
// reader still gets its turn. The final 0 tells libFuzzer that the input may join the corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& content = Fuzz::ScratchFolder();
    Fuzz::WriteInput(ContentReader::INGREDIENTS_FILE, data, size);
    Fuzz::ExpectOnly<ContentError>("ReadIngredients", [&] { ContentReader::ReadIngredients(content); });
    Fuzz::WriteInput(ContentReader::RECIPES_FILE, data, size);
    Fuzz::ExpectOnly<ContentError>("ReadRecipes", [&] { ContentReader::ReadRecipes(content); });
    Fuzz::WriteInput(ContentReader::LEVELS_FILE, data, size);
    Fuzz::ExpectOnly<ContentError>("ReadLevels", [&] { ContentReader::ReadLevels(content); });
    Fuzz::WriteInput(ContentReader::GAME_SETTINGS_FILE, data, size);
    Fuzz::ExpectOnly<ContentError>("ReadGameSettings", [&] { ContentReader::ReadGameSettings(content); });
    return 0;
}
