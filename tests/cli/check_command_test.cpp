/*
 * Runs the content check on a private copy of the bundled content, damages chosen files and
 * examines the exit code and messages. An error gives code 1 and a closing total; a warning leaves
 * the code at 0. Several independent faults are reported in one run, but a broken catalog or start
 * scene ends the check before later files are read. The tests therefore break files together only
 * where one run reaches them all.
 */
#include "cli/check_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/storage_test_support.h"

namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

struct CheckRun {
    // A value that no test expects, so a result that was never filled in cannot pass.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A copy of the bundled content folder that a case may break.
class CheckCommandTest : public ::testing::Test {
public:
    CheckCommandTest() {
        // Members are initialised before this body runs, so the target path is already set.
        std::filesystem::copy(PANTRYLAB_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(content / relative, std::ios::trunc) << text;
    }
    // Replaces the first `from` of the file with `to`.
    void Edit(const std::string& relative, const std::string& from, const std::string& to) const {
        std::ifstream in(content / relative);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // If the text is not found, replace throws std::out_of_range. An edit that no longer
        // matches the bundled content thus fails the test instead of changing nothing.
        text.replace(text.find(from), from.size(), to);
        Write(relative, text);
    }
    CheckRun Run() const {
        std::ostringstream out;
        std::ostringstream err;
        CheckRun run;
        run.exitCode = RunCheckCommand(content, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    Platform::Testing::TempDirectory folder;
    // Built from the folder's path, so it must stay declared after the folder.
    std::filesystem::path content = folder.Path() / "content";
};

TEST_F(CheckCommandTest, TheBundledContentPasses) {
    const CheckRun run = Run();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Counts are matched as digits, so adding content does not break the test.
    EXPECT_THAT(run.out, ContainsRegex("content ok: [0-9]+ ingredients \\([0-9]+ tools\\), [0-9]+ recipes, "
                                       "[0-9]+ levels\n$"));
}

TEST_F(CheckCommandTest, ABrokenServiceFileFailsTheCheckNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    // Positions count from 1: in the first text, column 29 is the 0 given for batchSize.
    const Case cases[] = {
        {"services.json", R"({"analytics": {"batchSize": 0}})", "services.json:1:29: /analytics/batchSize"},
        {"remote/remote_configs.json", "{", "remote/remote_configs.json"},
        {"ads/simulated_network.json", R"({"fillRate": 7})", "simulated_network.json"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.file);
        // Kept outside the content folder and copied back at the end of each pass, so each run
        // sees a single broken file and the total of one error holds.
        const std::filesystem::path original = folder.Path() / "original";
        std::filesystem::copy_file(content / broken.file, original,
                                   std::filesystem::copy_options::overwrite_existing);
        Write(broken.file, broken.text);

        const CheckRun run = Run();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, HasSubstr(broken.message));
        EXPECT_THAT(run.err, HasSubstr("content has 1 error"));

        std::filesystem::copy_file(original, content / broken.file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// Every JSON file the game reads goes through the same bounded reader: a document nested 50,000 deep
// or a number beyond any float is one error naming the file, line and column, and the check goes on.
// Files are broken together where the game would read them all: the start scene stops the game before
// the level's scene and the templates are read.
TEST_F(CheckCommandTest, DeepNestingAndHugeNumbersInAnyFileAreOneLocatedError) {
    const std::vector<std::vector<std::string>> groups = {
        {"catalog/ingredients.json", "catalog/recipes.json", "catalog/levels.json",
         "catalog/game_settings.json", "remote/remote_configs.json", "services.json",
         "ads/simulated_network.json"},
        {"scenes/start.json"},
        {"scenes/main_scene.json", "templates/item_cell.json", "templates/fx_trash_puff.json"},
    };
    // With 64 levels allowed, the bracket in column 65 is the first one too many. In the second
    // text the number starts in column 7, and 1e400 is beyond a double, which ends near 1.8e308.
    const std::pair<std::string, std::string> broken[] = {
        {std::string(50000, '[') + std::string(50000, ']'), ":1:65: nested deeper than 64 levels"},
        {R"({"x": 1e400})", ":1:7: number overflow parsing '1e400'"},
    };
    for (const std::vector<std::string>& files : groups) {
        for (const auto& [text, message] : broken) {
            SCOPED_TRACE(files.front() + message);
            const std::filesystem::path originals = folder.Path() / "originals";
            // Copying without the overwrite option fails if the target exists, so backups from the
            // pass before have to go first.
            std::filesystem::remove_all(originals);
            for (const std::string& file : files) {
                std::filesystem::create_directories((originals / file).parent_path());
                std::filesystem::copy_file(content / file, originals / file);
                Write(file, text);
            }
            const CheckRun run = Run();
            EXPECT_EQ(run.exitCode, 1);
            for (const std::string& file : files) {
                EXPECT_THAT(run.err, HasSubstr("error: " + file + message));
            }
            EXPECT_THAT(run.err, HasSubstr("content has " + std::to_string(files.size()) +
                                           (files.size() == 1 ? " error" : " errors")));
            for (const std::string& file : files) {
                std::filesystem::copy_file(originals / file, content / file,
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
}

// Scenes and templates are read the way the game reads them, so what would stop the game stops the
// check; a template that others use is reported once.
TEST_F(CheckCommandTest, ASceneOrTemplateTheGameRefusesFailsTheCheck) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // The replacement ends inside the string, so "Nope" is glued to the front of the real type
    // name; that is why the expected message has no closing quote. The third edit moves the old
    // name to another key, which keeps the JSON valid while "type" becomes a list.
    const Case cases[] = {
        {"scenes/main_scene.json", R"("type": ")", R"("type": "Nope)", "unknown component type 'Nope"},
        {"templates/item_cell.json", R"("name": ")", R"("nmae": ")", "unknown node key 'nmae'"},
        {"templates/fx_trash_puff.json", R"("type": ")", R"("type": [0], "was": ")",
         "needs a \"type\" string"},
    };
    for (const Case& broken : cases) {
        Edit(broken.file, broken.from, broken.to);
    }
    const CheckRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    for (const Case& broken : cases) {
        // The location is followed by a path that starts with a slash and leads to the faulty
        // value within the file.
        EXPECT_THAT(run.err,
                    testing::ContainsRegex(std::string("error: ") + broken.file + ":[0-9]+:[0-9]+: /"));
        EXPECT_THAT(run.err, HasSubstr(broken.message));
    }
    EXPECT_THAT(run.err, HasSubstr("content has 3 errors"));
}

TEST_F(CheckCommandTest, ABrokenCatalogHidesWhatTheGameWouldOnlyFindAfterIt) {
    // The game starts on a level it cannot complete, and would then refuse the scene.
    Edit("catalog/levels.json", R"("start": ["tomato", "onion", "knife"])",
         R"("start": ["tomato", "onion"])");
    // This edit fails the check when made alone, as the test above shows. Here it has to go
    // unreported, so the total is 1 although two files are broken.
    Edit("scenes/main_scene.json", R"("type": ")", R"("type": "Nope)");
    const CheckRun run = Run();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("error: catalog/levels.json:"));
    EXPECT_THAT(run.err, HasSubstr("content has 1 error"));
}

TEST_F(CheckCommandTest, AMissingAdNetworkFileIsOnlyAWarning) {
    std::filesystem::remove(content / "ads/simulated_network.json");
    const CheckRun run = Run();
    // Only absence is tolerated: the same file with a bad value is an error in the service file
    // test above.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr("warning: ads/simulated_network.json: missing"));
}

}  // namespace
