/*
 * Checks how the data and content folders are chosen: an explicit path wins, otherwise the user's
 * own data folder or the bundled content is used. A data folder is created when missing, while a
 * content folder has to exist already. Failures arrive as PathError with the path in the message.
 */
#include "platform/storage/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::TempDirectory;

TEST(Paths, AGivenDataFolderIsCreatedWithItsParents) {
    TempDirectory temp;
    // The empty last part gives the path a trailing slash, which must be gone from the result,
    // since a path with it compares unequal to one without.
    std::filesystem::path wanted = temp.Path() / "a" / "b" / "";
    std::filesystem::path got = Paths::DataDirectory(wanted);
    EXPECT_EQ(got, temp.Path() / "a" / "b");
    EXPECT_TRUE(std::filesystem::is_directory(got));
    EXPECT_EQ(Paths::PreferenceFile(got), temp.Path() / "a" / "b" / "prefs.db");
}

TEST(Paths, ADataFolderThatCannotBeCreatedIsNamedInTheError) {
    TempDirectory temp;
    Testing::WriteFile(temp.Path() / "plain-file", "not a folder");
    // The first path is itself a plain file; the second has a plain file where a parent folder is
    // needed.
    for (const std::filesystem::path& path :
         {temp.Path() / "plain-file", temp.Path() / "plain-file" / "data"}) {
        try {
            Paths::DataDirectory(path);
            FAIL() << "accepted " << path;
        } catch (const PathError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

TEST(Paths, WithoutAnOverrideTheDataFolderIsTheUsersOwn) {
    TempDirectory temp;
    const char* previous = ::getenv("XDG_DATA_HOME");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable changes.
    std::optional<std::string> saved =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_DATA_HOME", temp.Path().c_str(), 1);
    std::filesystem::path got = Paths::DataDirectory(std::nullopt);
    // Put back before the checks, and unset if it was absent, so that later tests in this process
    // see the old environment.
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(got.filename(), "PantryLab");
    // rfind with start position 0 can match only at the beginning, so this tests that the path
    // starts with the temporary folder.
    EXPECT_EQ(got.string().rfind(temp.Path().string(), 0), 0u) << got;
    EXPECT_TRUE(std::filesystem::is_directory(got));
}

TEST(Paths, ContentFolderIsTheOverrideOrTheBundledOneAndMustExist) {
    TempDirectory temp;
    std::filesystem::path bundled = temp.Path() / "content";
    std::filesystem::path mine = temp.Path() / "mine";
    std::filesystem::create_directories(bundled);
    std::filesystem::create_directories(mine);
    EXPECT_EQ(Paths::ContentDirectory(std::nullopt, bundled), bundled);
    EXPECT_EQ(Paths::ContentDirectory(mine, bundled), mine);
    try {
        Paths::ContentDirectory(temp.Path() / "nowhere", bundled);
        FAIL() << "accepted a missing content folder";
    } catch (const PathError& error) {
        EXPECT_NE(std::string(error.what()).find("nowhere"), std::string::npos) << error.what();
        // The message has to name the option as well as the folder, so that the user knows which
        // setting to correct.
        EXPECT_NE(std::string(error.what()).find("--content"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Platform
