/*
 * Checks how RemoteConfigLibrary loads its records from a content directory. One test loads the
 * authored content, fills the records from empty settings and compares the resulting defaults with
 * the expected ones. The other writes small files, most of them with one mistake, and expects a
 * ContentError that names the file and the place inside it. Load builds the whole library at once,
 * so a mistake shows up there and not when a record is first read.
 */
#include "remote_config/remote_config_library.h"

#include <gtest/gtest.h>

#include <string>

#include "game/settings/content_error.h"
#include "platform/storage/storage_test_support.h"
#include "remote_config/fake_remote_settings.h"
#include "remote_config/remote_config_bool.h"
#include "remote_config/remote_config_int.h"
#include "remote_config/remote_config_string.h"

namespace Game::Remote {
namespace {

// Pins the authored content itself, so changing one of these defaults in the content means
// changing the number here too.
TEST(RemoteConfigLibraryTest, TheAuthoredRecordsGiveTheGamesDefaults) {
    RemoteConfigLibrary library = RemoteConfigLibrary::Load(PANTRYLAB_CONTENT_DIR);
    EXPECT_EQ(library.MaxDelay(), 3.0f);
    EXPECT_EQ(library.SettingsRecord().Key(), "remote_settings_ready");

    // With no values set, each record finds its key absent and takes its own default.
    Testing::FakeRemoteSettings nothing;
    for (RemoteConfig* record : library.Configs()) {
        record->Initialize(nothing, false);
    }
    EXPECT_EQ(library.Get<RemoteConfigString>("MediatorType").RequiredValue(),
              "Advertising.IronSourceMediator");
    EXPECT_EQ(library.Get<RemoteConfigInt>("AfterInterstitialCooldown").RequiredValue(), 90);
    EXPECT_EQ(library.Get<RemoteConfigInt>("AfterRewardedCooldown").RequiredValue(), 30);
    EXPECT_FALSE(library.Get<RemoteConfigBool>("BannerAvailability").RequiredValue());
    // Only the presence of a value is checked here, and below only that the text is not empty, so
    // these two defaults can change freely.
    EXPECT_TRUE(library.Get<RemoteConfigInt>("BannerStartLevel").Value().has_value());
    EXPECT_FALSE(library.Get<RemoteConfigString>("GroupId").RequiredValue().empty());

    // The values are read through the same records, which is why this comes after the loop:
    // reading a record that has not been filled throws.
    const Settings::RemoteValues& values = library.Values();
    // Authored to keep ads out of the player's way: nothing before the celebration, none for
    // thinking time, none in the first two levels.
    EXPECT_EQ(values.InterstitialStartLevel(), 3);
    EXPECT_EQ(values.InterstitialAfterBackgroundDelay(), 60);
    EXPECT_EQ(values.InterstitialInactivityDelay(), 180);
    EXPECT_FALSE(values.InterstitialBeforeResult());
    EXPECT_TRUE(values.InterstitialAfterResult());
    EXPECT_TRUE(values.InterstitialAfterBackground());
    EXPECT_FALSE(values.InterstitialInactivity());

    // Get checks the record's type as well as its name, and a string record asked for as a bool is
    // refused. Find reports an unknown name with null and does not throw.
    EXPECT_THROW(library.Get<RemoteConfigBool>("MediatorType"), std::invalid_argument);
    EXPECT_EQ(library.Find("NoSuchRecord"), nullptr);
}

TEST(RemoteConfigLibraryTest, ProblemsAreNamedWithTheirPlace) {
    // The same block ends every generated file: the three number slots point to record L and the
    // four switches to record B, so a case has to supply both.
    const std::string values =
        R"("remoteValues": {"interstitialStartLevel": "L", "interstitialAfterBackgroundDelay": "L",
           "interstitialInactivityDelay": "L", "interstitialBeforeResult": "B", "interstitialAfterResult": "B",
           "interstitialAfterBackground": "B", "interstitialInactivity": "B"})";
    // Puts a complete file together from its records and its list of configs. B is also the
    // settings record, and maxDelay is fixed at 3, so a case varies nothing but these two parts.
    auto file = [&](const std::string& records, const std::string& configs) {
        return "{\"records\": {" + records + "},\n\"controller\": {\"settings\": \"B\", \"maxDelay\": 3, " +
               "\"configs\": [" + configs + "]},\n" + values + "}";
    };
    // A valid pair that other cases extend, for instance with a string record S. S is not listed
    // in configs and still loads, since nothing in remoteValues refers to it.
    const std::string good = R"("L": {"type": "int", "key": "level", "default": 2},
                                "B": {"type": "bool", "key": "on", "default": true})";
    // Places are written as paths into the JSON with indexes from 0, so the second "L" in a list
    // of L, B, L is /controller/configs/2. Text that is not JSON gets a line and column instead:
    // the broken file has 13 characters, and the error is reported at 1:14, just past its end.
    struct Case {
        // The raw strings reach the file unchanged, so the "a\nb" default is a JSON escape that
        // turns into a line break only when the file is parsed.
        std::string text;
        // Null marks a file that must load. Otherwise it is the part of the error text to look
        // for. Where min is 5 and max is 1, the default of 2 is out of range as well, yet min
        // being greater than max is what gets reported.
        const char* message;
    } cases[] = {
        {file(good, R"("L", "B")"), nullptr},
        {file(good, R"("L")"),
         "/remoteValues/interstitialBeforeResult: the record \"B\" is not in /controller/configs"},
        {file(good, R"("L", "B", "L")"), "/controller/configs/2: the record \"L\" is listed twice"},
        {file(good, R"("L", "X")"), "/controller/configs/1: no record is called \"X\""},
        {file(
             R"("L": {"type": "int", "key": "level", "default": 2.5}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/records/L/default: expected a whole number that fits 32 bits, found 2.5"},
        {file(
             R"("L": {"type": "bool", "key": "level", "default": true}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/remoteValues/interstitialStartLevel: the record \"L\" is not an int record"},
        {file(
             R"("L": {"type": "long", "key": "level", "default": 2}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/records/L/type: unknown type \"long\""},
        {file(
             R"("L": {"type": "int", "key": "", "default": 2}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/records/L/key: the key is empty"},
        {file(good + R"(, "L": {"type": "int", "key": "x", "default": 1})", R"("L", "B")"),
         "/records/L: this name appears twice"},
        {"{\"records\": {", "remote/remote_configs.json:1:14: not JSON"},
        {file(good + R"(, "S": {"type": "string", "key": "s", "default": "ab", "maxLength": 8})",
              R"("L", "B")"),
         nullptr},
        {file(
             R"("L": {"type": "int", "key": "level", "default": 2, "min": 5, "max": 60}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/records/L/default: the default lies outside min to max"},
        {file(
             R"("L": {"type": "int", "key": "level", "default": 2, "min": 5, "max": 1}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/records/L/min: min is greater than max"},
        {file(
             R"("L": {"type": "int", "key": "level", "default": 2, "max": 2.5}, "B": {"type": "bool", "key": "on", "default": true})",
             R"("L", "B")"),
         "/records/L/max: expected a whole number that fits 32 bits, found 2.5"},
        {file(good + R"(, "S": {"type": "string", "key": "s", "default": "a\nb"})", R"("L", "B")"),
         "/records/S/default: the default holds a character other than letters, digits and . _ - :"},
        {file(good + R"(, "S": {"type": "string", "key": "s", "default": "abc", "maxLength": 2})",
              R"("L", "B")"),
         "/records/S/default: the default is 3 characters long, more than 2"},
        {file(good + R"(, "S": {"type": "string", "key": "s", "default": "", "maxLength": 0})",
              R"("L", "B")"),
         "/records/S/maxLength: expected a whole number from 1 to 4096, found 0"},
        {file(
             R"("L": {"type": "int", "key": "level", "default": 2}, "B": {"type": "bool", "key": "on", "default": true, "min": 0})",
             R"("L", "B")"),
         "/records/B/min: a bool record has no min"},
    };
    Platform::Testing::TempDirectory content;
    // The library's file lies in this subfolder, so it is made once before the first case is
    // written.
    std::filesystem::create_directories(content.Path() / "remote");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the same file, and Load reads it afresh.
        Platform::Testing::WriteFile(content.Path() / RemoteConfigLibrary::FILE, c.text);
        if (c.message == nullptr) {
            EXPECT_NO_THROW(RemoteConfigLibrary::Load(content.Path()));
            continue;
        }
        try {
            RemoteConfigLibrary::Load(content.Path());
            // Reached only if Load did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const Settings::ContentError& error) {
            const std::string what = error.what();
            EXPECT_TRUE(what.starts_with("remote/remote_configs.json:")) << what;
            // The message is searched for and not compared as a whole, because a position in the
            // file may stand between the file name and the path.
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace Game::Remote
