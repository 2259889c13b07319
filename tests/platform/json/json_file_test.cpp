/*
 * Checks the limits and error messages of the JSON reader. Texts go through the parser as both
 * plain and ordered documents, and the errors must name the file, the line and the column in a
 * single line of text. Further tests cover repeated keys, the order of members, the size limit and
 * reading from disk. The parse helper turns a thrown error into its message, so failing input can
 * be listed in a table.
 */
#include "platform/json/json_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

// Makes balanced brackets: Nested(3) gives "[[[]]]".
std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Returns an empty string when the text parses. The syntax flag is written only when an error is
// caught, so a caller must give it a starting value.
template <class Json>
std::string ParseError(const std::string& text, bool* syntax = nullptr) {
    try {
        JsonFile::Parse<Json>(text, "data/x.json");
    } catch (const JsonFileError& error) {
        if (syntax != nullptr) {
            *syntax = error.IsSyntaxError();
        }
        return error.what();
    }
    return "";
}

TEST(JsonFile, RefusesWhatNoContentFileNeedsWithOneLocatedLine) {
    struct Case {
        std::string text;
        std::string message;
        bool syntax;
    };
    // Columns count from 1 and point at the character that breaks the rule. With plain nesting
    // that is the 65th bracket. In the second row two spaces and a brace come first; the brace
    // uses up one level, so the 64th bracket is too many, at column 2 + 64 = 66. In the third, the
    // brackets inside the string do not count as nesting but do move the column: 9 + 64 = 73.
    const Case cases[] = {
        {Nested(50000), "data/x.json:1:65: nested deeper than 64 levels", false},
        {"{\"a\":\n  " + Nested(70) + "}", "data/x.json:2:66: nested deeper than 64 levels", false},
        {R"(["[[[[", )" + Nested(65), "data/x.json:1:73: nested deeper than 64 levels", false},
        {R"({"time": [1, 1e400]})", "data/x.json:1:14: number overflow parsing '1e400'", false},
        {R"({"time": -1e400})", "data/x.json:1:10: number overflow parsing '-1e400'", false},
        {"{\"a\": 1,\n \"b\": tru}", "data/x.json:2:10: syntax error while parsing value", true},
        {R"({"a": 1)", "data/x.json:1:8: syntax error while parsing object", true},
        {std::string(JsonFile::MAX_BYTES + 1, ' '),
         "data/x.json: larger than the 16 MiB a content file may hold", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (const std::string& message :
             {ParseError<nlohmann::json>(c.text), ParseError<nlohmann::ordered_json>(c.text)}) {
            // Finding the text at position 0 makes this a prefix test, so the parser may add
            // detail after the expected part.
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // Starts as the opposite of the expected value, so the check fails if the helper never
        // sets it.
        bool syntax = !c.syntax;
        ParseError<nlohmann::json>(c.text, &syntax);
        EXPECT_EQ(syntax, c.syntax);
    }
    // Exactly 64 levels is still allowed.
    EXPECT_EQ(ParseError<nlohmann::json>(Nested(64)), "");
}

// Ordered documents keep the order of the file; a repeated key keeps its first place and its last
// value, in small objects and in tables of thousands of members alike.
TEST(JsonFile, OrderedObjectsKeepFileOrderAndTheLastOfARepeatedKey) {
    std::string table = "{";
    // The keys run downwards from k999, so a document that sorted its keys could not pass for one
    // that keeps the file's order.
    for (int i = 999; i >= 0; --i) {
        table += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    }
    table += R"("k500": "again", "small": {"b": 1, "a": 2, "b": 3}})";
    const ParsedJson<nlohmann::ordered_json> parsed =
        JsonFile::Parse<nlohmann::ordered_json>(table, "t.json");
    EXPECT_TRUE(parsed.hasDuplicateKeys);
    // The thousand numbered keys and "small" make 1001; the second k500 replaces a value and adds
    // no member.
    ASSERT_EQ(parsed.root.size(), 1001u);
    EXPECT_EQ(parsed.root.begin().key(), "k999");
    EXPECT_EQ(parsed.root["k500"], "again");
    EXPECT_EQ(parsed.root["small"].dump(), R"({"b":3,"a":2})");
    // Counting down from k999 at index 0, k500 stands at 999 - 500 = 499, its first place.
    EXPECT_EQ(std::next(parsed.root.begin(), 499).key(), "k500");

    EXPECT_FALSE(JsonFile::Parse<nlohmann::json>(R"({"a": [1, {"b": null}]})", "t.json").hasDuplicateKeys);
    EXPECT_TRUE(JsonFile::Parse<nlohmann::json>(R"({"a": 1, "a": 2})", "t.json").hasDuplicateKeys);
}

TEST(JsonFile, ReadsAFileWithinTheLimitAndNamesOneThatIsMissingOrTooLarge) {
    const Testing::TempDirectory folder;
    const std::filesystem::path big = folder.Path() / "big.json";
    // The brackets and quotes put the file four bytes over the limit. The stream is a temporary,
    // so it is closed and its contents are written before the read below.
    std::ofstream(big) << "[\"" << std::string(JsonFile::MAX_BYTES, 'x') << "\"]";
    try {
        JsonFile::ReadText(big, "catalog/big.json");
        FAIL() << "read a file over the limit";
    } catch (const JsonFileError& error) {
        EXPECT_STREQ(error.what(), "catalog/big.json: larger than the 16 MiB a content file may hold");
    }
    try {
        // The error names the file by the second argument, not by its path on disk.
        JsonFile::ReadText(folder.Path() / "none.json", "catalog/none.json");
        FAIL() << "read a missing file";
    } catch (const JsonFileError& error) {
        EXPECT_STREQ(error.what(), "catalog/none.json: cannot open (No such file or directory)");
    }
    std::ofstream(folder.Path() / "ok.json") << R"({"fine": true})";
    EXPECT_EQ(JsonFile::Read<nlohmann::json>(folder.Path() / "ok.json", "ok.json").root["fine"], true);
}

}  // namespace
}  // namespace Platform
