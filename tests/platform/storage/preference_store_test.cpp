/*
 * Runs one set of rules against both preference stores, in memory and in SQLite, so that either
 * can replace the other. Each typed test gets a maker and a store opened by it, writes through the
 * IPreferenceStore interface, then calls Reopen and reads again. For SQLite this closes and
 * reopens the file, so the second read shows what was really saved. Reopen may replace the store
 * object, so references taken before it must not be used after it.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "platform/storage/memory_preference_store.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. It therefore
// has to stand in the namespace of PreferenceEntry and not in the unnamed one below.
void PrintTo(const PreferenceEntry& entry, std::ostream* out) {
    *out << entry.key << " (" << ToString(entry.type) << ") = " << entry.value;
}

namespace {

// Both stores must follow the same rules; "reopening" the memory store keeps the same object, the
// SQLite store is closed and opened again from its file.
struct MemoryStoreMaker {
    std::unique_ptr<IPreferenceStore> Open() { return std::make_unique<MemoryPreferenceStore>(); }
    void Reopen(std::unique_ptr<IPreferenceStore>&) {}
};

struct SqliteStoreMaker {
    Testing::TempDirectory directory;
    std::unique_ptr<IPreferenceStore> Open() {
        return SqlitePreferenceStore::Open(directory.Path() / "prefs.db");
    }
    void Reopen(std::unique_ptr<IPreferenceStore>& store) {
        // Closing comes first: the assignment alone would open the file while the old store still
        // holds it, and a second open of the same store is refused. The reset also saves changes
        // that no EndFrame has written yet.
        store.reset();
        store = Open();
    }
};

template <class Maker>
class PreferenceStoreContract : public ::testing::Test {
protected:
    void Reopen() { maker.Reopen(store); }

    // The order matters. The maker is built before the store that it opens, and destroyed after
    // it, so the SQLite file is closed before its temporary folder goes away.
    Maker maker;
    std::unique_ptr<IPreferenceStore> store = maker.Open();
};

using StoreMakers = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
// Each TYPED_TEST below runs once per maker. The fixture is a template base there, which is why
// its members are reached through this->.
TYPED_TEST_SUITE(PreferenceStoreContract, StoreMakers);

using Value = std::variant<int, float, std::string>;

void Set(IPreferenceStore& store, const std::string& key, const Value& value) {
    // The alternative held by the variant picks the setter, so one table can drive all three
    // types.
    if (const int* number = std::get_if<int>(&value)) {
        store.SetInt(key, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        store.SetFloat(key, *real);
    } else {
        store.SetString(key, std::get<std::string>(value));
    }
}

// Reads `key` as the type of `defaultValue`.
Value Get(const IPreferenceStore& store, const std::string& key, const Value& defaultValue) {
    if (const int* number = std::get_if<int>(&defaultValue)) {
        return store.GetInt(key, *number);
    }
    if (const float* real = std::get_if<float>(&defaultValue)) {
        return store.GetFloat(key, *real);
    }
    return store.GetString(key, std::get<std::string>(defaultValue));
}

// Floats compare by bit pattern, so NaN and negative zero must come back exactly.
std::string Describe(const Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return "int " + std::to_string(*number);
    }
    if (const float* real = std::get_if<float>(&value)) {
        // Compared as numbers, NaN would differ from itself and -0.0f would equal 0.0f. As bits,
        // NaN matches its own pattern, and -0.0f gives 2147483648 where 0.0f gives 0.
        return "float bits " + std::to_string(std::bit_cast<std::uint32_t>(*real));
    }
    const std::string& text = std::get<std::string>(value);
    // At most 40 characters are shown, next to the full size, so that a mismatch in the
    // 200,000-character case stays readable.
    return "string of " + std::to_string(text.size()) + " bytes \"" + text.substr(0, 40) + "\"";
}

struct ReadCase {
    const char* name;
    // Empty means that the key is never set, which differs from a stored empty string.
    std::optional<Value> stored;
    Value defaultValue;  // also picks the type that is read
    Value expected;
};

const float NAN_VALUE = std::numeric_limits<float>::quiet_NaN();
// The length 3 is needed because a string built from the bare literal would end at the zero byte.
// With the two UTF-8 characters, of 2 and 4 bytes, the whole is 9 bytes long.
const std::string BINARY_TEXT = std::string("a\0b", 3) + "\xc3\xa9\xf0\x9f\x8d\xb3";
const std::string LONG_TEXT(200000, 'x');

// A read of another type gives the default even where a conversion looks natural: 42 is not read
// as a float, nor "42" as an int. In those rows the expected value equals the default, and the
// default differs from what is stored.
const ReadCase READ_CASES[] = {
    {"int", Value(42), Value(7), Value(42)},
    {"smallest int", Value(INT_MIN), Value(0), Value(INT_MIN)},
    {"largest int", Value(INT_MAX), Value(0), Value(INT_MAX)},
    {"int read as float", Value(42), Value(1.5f), Value(1.5f)},
    {"int read as string", Value(42), Value(std::string("d")), Value(std::string("d"))},
    {"float 0.1", Value(0.1f), Value(7.0f), Value(0.1f)},
    {"negative zero", Value(-0.0f), Value(1.0f), Value(-0.0f)},
    {"NaN", Value(NAN_VALUE), Value(1.0f), Value(NAN_VALUE)},
    {"infinity", Value(-std::numeric_limits<float>::infinity()), Value(1.0f),
     Value(-std::numeric_limits<float>::infinity())},
    {"smallest subnormal", Value(std::numeric_limits<float>::denorm_min()), Value(1.0f),
     Value(std::numeric_limits<float>::denorm_min())},
    {"largest float", Value(std::numeric_limits<float>::max()), Value(1.0f),
     Value(std::numeric_limits<float>::max())},
    {"float read as int", Value(0.5f), Value(-1), Value(-1)},
    {"float read as string", Value(0.5f), Value(std::string("d")), Value(std::string("d"))},
    {"string", Value(std::string("hello")), Value(std::string("d")), Value(std::string("hello"))},
    {"empty string is a value", Value(std::string()), Value(std::string("d")), Value(std::string())},
    {"zero byte and UTF-8", Value(BINARY_TEXT), Value(std::string()), Value(BINARY_TEXT)},
    {"long string", Value(LONG_TEXT), Value(std::string()), Value(LONG_TEXT)},
    {"digits read as int", Value(std::string("42")), Value(0), Value(0)},
    {"string read as float", Value(std::string("0.5")), Value(2.0f), Value(2.0f)},
    {"absent int", std::nullopt, Value(-5), Value(-5)},
    {"absent float", std::nullopt, Value(2.5f), Value(2.5f)},
    {"absent string", std::nullopt, Value(std::string("d")), Value(std::string("d"))},
};

TYPED_TEST(PreferenceStoreContract, TypedReadsGiveTheStoredValueOrTheDefault) {
    IPreferenceStore& store = *this->store;
    int index = 0;
    for (const ReadCase& readCase : READ_CASES) {
        if (readCase.stored) {
            Set(store, "case" + std::to_string(index), *readCase.stored);
        }
        // Counts the absent cases too, so that a row has the same key number here and in the
        // reading loop; the key of an absent row is simply never written.
        ++index;
    }
    for (const char* moment : {"before saving", "after reopening"}) {
        index = 0;
        for (const ReadCase& readCase : READ_CASES) {
            std::string key = "case" + std::to_string(index++);
            SCOPED_TRACE(std::string(readCase.name) + ", " + moment);
            // Goes through this->store and not the reference above, which dangles once Reopen has
            // replaced the SQLite store.
            EXPECT_EQ(Describe(Get(*this->store, key, readCase.defaultValue)), Describe(readCase.expected));
            EXPECT_EQ(this->store->HasKey(key), readCase.stored.has_value());
        }
        this->store->EndFrame();
        this->Reopen();
    }
}

TYPED_TEST(PreferenceStoreContract, SettingAnotherTypeReplacesTheEntry) {
    this->store->SetInt("volume", 5);
    this->store->SetString("volume", "loud");
    this->store->EndFrame();
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("volume", -1), -1);
    EXPECT_EQ(this->store->GetString("volume", ""), "loud");
    // A key has one entry whatever its type: the string took the place of the int instead of
    // joining it.
    EXPECT_EQ(this->store->Entries(),
              (std::vector<PreferenceEntry>{{"volume", PreferenceType::String, "loud"}}));

    this->store->SetFloat("volume", 0.25f);
    // No EndFrame before this, so the float survives only if closing the store saves pending
    // changes.
    this->Reopen();
    EXPECT_EQ(this->store->GetString("volume", "none"), "none");
    EXPECT_EQ(this->store->GetFloat("volume", 1.0f), 0.25f);
}

TYPED_TEST(PreferenceStoreContract, DeletionsAndLaterWritesInOneFrameKeepTheirOrder) {
    // Valid until Reopen below, which for SQLite destroys this store; from there on the test uses
    // this->store.
    IPreferenceStore& first = *this->store;
    first.SetInt("a", 1);
    first.SetInt("b", 2);
    first.SetInt("c", 3);
    first.EndFrame();

    first.DeleteKey("b");
    first.DeleteKey("never-set");
    first.DeleteKey("a");
    first.SetInt("a", 9);  // deleted, then set again in the same frame
    first.SetInt("new", 4);
    first.DeleteKey("new");  // set, then deleted in the same frame
    EXPECT_FALSE(first.HasKey("b"));
    this->Reopen();
    // "a" keeps the 9 set after its deletion, "c" was not touched, and "b" and "new" are gone. If
    // the deletions were saved after the writes, "a" would be lost too.
    EXPECT_EQ(this->store->Entries(), (std::vector<PreferenceEntry>{{"a", PreferenceType::Int, "9"},
                                                                    {"c", PreferenceType::Int, "3"}}));

    this->store->DeleteAll();
    // The wipe covers only what came before it. If it were applied last when saving, this entry
    // would vanish with the others.
    this->store->SetString("after", "kept");  // written after the wipe in the same frame
    EXPECT_FALSE(this->store->HasKey("a"));
    this->store->EndFrame();
    this->Reopen();
    EXPECT_EQ(this->store->Entries(),
              (std::vector<PreferenceEntry>{{"after", PreferenceType::String, "kept"}}));
}

TYPED_TEST(PreferenceStoreContract, EntriesAreSortedByKeyWithTypeNamesAndExactText) {
    this->store->SetString("zeta", "last one");
    this->store->SetInt("alpha", -3);
    this->store->SetFloat("Music", 0.1f);
    this->store->SetFloat("beta", -0.0f);
    this->store->SetFloat("gamma", std::numeric_limits<float>::denorm_min());
    this->store->SetFloat("nan", NAN_VALUE);
    this->store->SetFloat("big", -std::numeric_limits<float>::infinity());
    // Keys sort by byte value, so the capital "Music" comes before "alpha". Floats appear in the
    // shortest text that reads back to the same value: "0.1" and not 0.100000001, and "1e-45" for
    // the smallest subnormal, which is about 1.4e-45.
    const std::vector<PreferenceEntry> expected = {
        {"Music", PreferenceType::Float, "0.1"},      {"alpha", PreferenceType::Int, "-3"},
        {"beta", PreferenceType::Float, "-0"},        {"big", PreferenceType::Float, "-inf"},
        {"gamma", PreferenceType::Float, "1e-45"},    {"nan", PreferenceType::Float, "nan"},
        {"zeta", PreferenceType::String, "last one"},
    };
    EXPECT_EQ(this->store->Entries(), expected);
    EXPECT_TRUE(this->store->Flush());
    this->Reopen();
    // The same list has to come back from the file, so the order and the text cannot depend on
    // what was still in memory.
    EXPECT_EQ(this->store->Entries(), expected);
}

TEST(PreferenceType, NamesRoundTrip) {
    for (PreferenceType type : {PreferenceType::Int, PreferenceType::Float, PreferenceType::String}) {
        EXPECT_EQ(ParsePreferenceType(ToString(type)), type);
    }
    EXPECT_EQ(ToString(PreferenceType::Float), "float");
    // Names are matched exactly, including case. An unknown name gives an empty result, not some
    // fallback type.
    EXPECT_EQ(ParsePreferenceType("double"), std::nullopt);
    EXPECT_EQ(ParsePreferenceType("Int"), std::nullopt);
}

}  // namespace
}  // namespace Platform
