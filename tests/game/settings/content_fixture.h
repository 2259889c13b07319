/*
 * Gives a test a real content folder that it can break in a controlled way. The constructor
 * creates the folder and writes four catalog files and the icons they name; a test then changes
 * them with Edit, Write or Remove and hands Root() to the code under test. Changes go straight to
 * disk, so successive edits add up. The destructor deletes the folder, so paths into it must not
 * outlive the fixture.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Game::Settings::Testing {

// A content folder in the temp directory, written file by file by a test and removed afterwards.
// It starts as a small valid catalog: tomato, egg, butter, knife and pan, three recipes, two levels.
class ContentFixture {
public:
    static constexpr std::string_view INGREDIENTS = R"({
  "trash": {"name": "Trash", "description": "Oops.", "icon": "icons/trash.png"},
  "ingredients": {
    "tomato": {"id": "tomato", "name": "Tomato", "description": "Red.", "icon": "icons/tomato.png"},
    "egg": {"id": "egg", "name": "Egg", "description": "Fragile.", "icon": "icons/egg.png"},
    "butter": {"id": "butter", "name": "Butter", "description": "Soft.", "icon": "icons/butter.png"},
    "chopped_tomato": {"id": "chopped_tomato", "name": "Chopped tomato", "description": "Cubes.", "icon": "icons/chopped_tomato.png"},
    "fried_egg": {"id": "fried_egg", "name": "Fried egg", "description": "Sunny.", "icon": "icons/fried_egg.png"},
    "shakshuka": {"id": "shakshuka", "name": "Shakshuka", "description": "Eggs in sauce.", "icon": "icons/shakshuka.png"},
    "knife": {"id": "knife", "name": "Knife", "isTool": true, "description": "Sharp.", "icon": "icons/knife.png"},
    "pan": {"id": "pan", "name": "Pan", "isTool": true, "description": "Hot.", "icon": "icons/pan.png"}
  }
})";
    // The three recipes cover both kinds of cooking time: chop_tomato has 0, for which the loader
    // test expects the default of 2.0, and the others have their own.
    static constexpr std::string_view RECIPES = R"({
  "recipes": {
    "chop_tomato": {"id": "chop_tomato", "ingredients": ["tomato", "knife"], "result": "chopped_tomato", "description": "", "cookingTime": 0},
    "fry_egg": {"id": "fry_egg", "ingredients": ["egg", "butter", "pan"], "result": "fried_egg", "description": "", "cookingTime": 3.5},
    "shakshuka": {"id": "shakshuka", "ingredients": ["chopped_tomato", "egg", "pan"], "result": "shakshuka", "description": "", "cookingTime": 4}
  }
})";
    // Each level has its own line, so messages can tell them apart as 3:5 and 4:5.
    static constexpr std::string_view LEVELS = R"({
  "levels": [
    {"goals": ["chopped_tomato"], "start": ["tomato", "knife"]},
    {"goals": ["shakshuka", "fried_egg"], "start": ["tomato", "egg", "butter", "knife", "pan"]}
  ]
})";
    static constexpr std::string_view GAME_SETTINGS =
        R"({"defaultCookingTime": 2.0, "delayBeforeRecipeShow": 0.6, "delayBeforeLevelCompleteShow": 1.0, "timeToCatchItemInScroll": 0.25})";

    ContentFixture() {
        static int counter = 0;
        // The process id separates test programs running at once, and the counter separates
        // fixtures within one, for example pantrylab_content_4711_0 and pantrylab_content_4711_1.
        // Process ids are reused, so remove_all clears what an earlier run may have left.
        _root = std::filesystem::temp_directory_path() /
                ("pantrylab_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "catalog");
        std::filesystem::create_directories(_root / "icons");
        Write("catalog/ingredients.json", INGREDIENTS);
        Write("catalog/recipes.json", RECIPES);
        Write("catalog/levels.json", LEVELS);
        Write("catalog/game_settings.json", GAME_SETTINGS);
        for (const char* icon : {"trash", "tomato", "egg", "butter", "chopped_tomato", "fried_egg",
                                 "shakshuka", "knife", "pan"}) {
            // The icons hold only the eight-byte PNG signature: enough for a check that the file
            // exists, but not an image to decode.
            Write(std::string("icons/") + icon + ".png", std::string_view("\x89PNG\r\n\x1a\n", 8));
        }
    }
    ~ContentFixture() {
        // The error_code overload reports failure without a filesystem exception, which must not
        // leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    // A copy would delete the same folder a second time, possibly while the other object still
    // uses it.
    ContentFixture(const ContentFixture&) = delete;
    ContentFixture& operator=(const ContentFixture&) = delete;

    const std::filesystem::path& Root() const { return _root; }

    void Write(const std::string& relative, std::string_view text) const {
        std::ofstream out(_root / relative, std::ios::binary | std::ios::trunc);
        out << text;
    }

    void Remove(const std::string& relative) const { std::filesystem::remove(_root / relative); }

    // Replaces the first occurrence of `from` in a file by `to`; the fixture text must contain it.
    void Edit(const std::string& relative, std::string_view from, std::string_view to) const {
        std::ifstream in(_root / relative, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        // Without this, an edit that no longer matches the fixture would leave valid content, and
        // the test would fail or pass for the wrong reason.
        if (at == std::string::npos) {
            throw std::logic_error("ContentFixture::Edit: \"" + std::string(from) + "\" is not in " +
                                   relative);
        }
        text.replace(at, from.size(), to);
        Write(relative, text);
    }

private:
    std::filesystem::path _root;
};

}  // namespace Game::Settings::Testing
