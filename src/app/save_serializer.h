#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class SaveWriter;
class SaveReader;

// How a type is written to a save file. Provided for bool, std::int32_t, std::int64_t, float, double,
// std::string, std::vector<T> and std::map<std::string, T>; a record type of the game takes part by
// declaring
//   static constexpr std::string_view SAVE_TYPE_NAME = "...";   // unique among saved types
//   void WriteTo(SaveWriter& writer) const;
//   static T ReadFrom(SaveReader& reader);
template <typename T>
struct SaveTraits;

template <typename T>
concept Saveable = requires(const T& value, SaveWriter& writer, SaveReader& reader) {
    { SaveTraits<T>::TypeName() } -> std::convertible_to<std::string>;
    SaveTraits<T>::Write(writer, value);
    { SaveTraits<T>::Read(reader) } -> std::same_as<T>;
};

// Appends values in the save format: little-endian fixed-width numbers, strings and lists prefixed
// with their 32-bit length.
class SaveWriter {
public:
    // Each writes one value of its type.
    void WriteBool(bool value);
    void WriteByte(std::uint8_t value);
    // Bytes as they are, without a length (fixed markers).
    void WriteBytes(std::string_view bytes);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteInt64(std::int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    // Throws std::length_error beyond 4 GiB.
    void WriteString(std::string_view value);
    // Any Saveable value.
    template <Saveable T>
    void Write(const T& value) {
        SaveTraits<T>::Write(*this, value);
    }

    // What has been written so far; TakeBytes hands it over and leaves the writer empty.
    const std::string& Bytes() const { return _bytes; }
    std::string TakeBytes() { return std::move(_bytes); }

private:
    void WriteRaw(const void* data, std::size_t size);

    std::string _bytes;
};

// Reads values written by SaveWriter, in the same order. Every read past the end, and any malformed
// value, throws SaveError naming `source` (the file being read).
class SaveReader {
public:
    SaveReader(std::string_view bytes, std::string source);

    // Each reads one value of its type, as the matching Write wrote it.
    bool ReadBool();
    std::uint8_t ReadByte();
    // The next `size` bytes, as they are.
    std::string_view ReadBytes(std::size_t size);
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();
    // The length of a list of elements of at least `minimumElementSize` bytes each; checked against
    // what is left, so a damaged length cannot ask for a huge allocation.
    std::uint32_t ReadCount(std::size_t minimumElementSize);
    // Any Saveable value.
    template <Saveable T>
    T Read() {
        return SaveTraits<T>::Read(*this);
    }

    // Bytes not read yet.
    std::size_t Remaining() const { return _bytes.size() - _position; }
    // Throws SaveError with `problem` and the source's name.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    void ReadRaw(void* data, std::size_t size);
    std::string_view _bytes;
    std::size_t _position = 0;
    std::string _source;
};

// A whole save file: a header with the format version and the saved type's name, then the value.
class SaveSerializer {
public:
    static constexpr std::string_view MAGIC = "PLSV";
    static constexpr std::uint8_t FORMAT_VERSION = 1;

    // The file contents for `value`.
    template <Saveable T>
    static std::string Serialize(const T& value) {
        SaveWriter writer;
        WriteHeader(writer, SaveTraits<T>::TypeName());
        writer.Write(value);
        return writer.TakeBytes();
    }

    // Throws SaveError naming `source` when the bytes are no save, are damaged, or hold another type.
    template <Saveable T>
    static T Deserialize(std::string_view bytes, const std::string& source) {
        SaveReader reader(bytes, source);
        ReadHeader(reader, SaveTraits<T>::TypeName());
        T value = reader.Read<T>();
        if (reader.Remaining() != 0) {
            reader.Fail("has " + std::to_string(reader.Remaining()) + " bytes after the saved value");
        }
        return value;
    }

private:
    static void WriteHeader(SaveWriter& writer, const std::string& typeName);
    static void ReadHeader(SaveReader& reader, const std::string& expectedTypeName);
};

// ---- Built-in types ----------------------------------------------------------------------------

template <>
struct SaveTraits<bool> {
    static std::string TypeName() { return "bool"; }
    static void Write(SaveWriter& writer, bool value) { writer.WriteBool(value); }
    static bool Read(SaveReader& reader) { return reader.ReadBool(); }
};

template <>
struct SaveTraits<std::int32_t> {
    static std::string TypeName() { return "int32"; }
    static void Write(SaveWriter& writer, std::int32_t value) { writer.WriteInt32(value); }
    static std::int32_t Read(SaveReader& reader) { return reader.ReadInt32(); }
};

template <>
struct SaveTraits<std::int64_t> {
    static std::string TypeName() { return "int64"; }
    static void Write(SaveWriter& writer, std::int64_t value) { writer.WriteInt64(value); }
    static std::int64_t Read(SaveReader& reader) { return reader.ReadInt64(); }
};

template <>
struct SaveTraits<float> {
    static std::string TypeName() { return "float"; }
    static void Write(SaveWriter& writer, float value) { writer.WriteFloat(value); }
    static float Read(SaveReader& reader) { return reader.ReadFloat(); }
};

template <>
struct SaveTraits<double> {
    static std::string TypeName() { return "double"; }
    static void Write(SaveWriter& writer, double value) { writer.WriteDouble(value); }
    static double Read(SaveReader& reader) { return reader.ReadDouble(); }
};

template <>
struct SaveTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static void Write(SaveWriter& writer, const std::string& value) { writer.WriteString(value); }
    static std::string Read(SaveReader& reader) { return reader.ReadString(); }
};

template <Saveable T>
struct SaveTraits<std::vector<T>> {
    static std::string TypeName() { return "list<" + SaveTraits<T>::TypeName() + ">"; }
    static void Write(SaveWriter& writer, const std::vector<T>& values) {
        writer.WriteUInt32(static_cast<std::uint32_t>(values.size()));
        for (const T& value : values) {
            writer.Write(value);
        }
    }
    static std::vector<T> Read(SaveReader& reader) {
        const std::uint32_t count = reader.ReadCount(1);
        std::vector<T> values;
        values.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            values.push_back(reader.Read<T>());
        }
        return values;
    }
};

template <Saveable T>
struct SaveTraits<std::map<std::string, T>> {
    static std::string TypeName() { return "map<string," + SaveTraits<T>::TypeName() + ">"; }
    static void Write(SaveWriter& writer, const std::map<std::string, T>& values) {
        writer.WriteUInt32(static_cast<std::uint32_t>(values.size()));
        for (const auto& [key, value] : values) {
            writer.WriteString(key);
            writer.Write(value);
        }
    }
    static std::map<std::string, T> Read(SaveReader& reader) {
        const std::uint32_t count = reader.ReadCount(5);
        std::map<std::string, T> values;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string key = reader.ReadString();
            T value = reader.Read<T>();
            if (!values.emplace(std::move(key), std::move(value)).second) {
                reader.Fail("repeats a key of a saved map");
            }
        }
        return values;
    }
};

template <typename T>
concept SaveRecord = requires(const T& value, SaveWriter& writer, SaveReader& reader) {
    { T::SAVE_TYPE_NAME } -> std::convertible_to<std::string_view>;
    value.WriteTo(writer);
    { T::ReadFrom(reader) } -> std::same_as<T>;
};

template <SaveRecord T>
struct SaveTraits<T> {
    static std::string TypeName() { return std::string(T::SAVE_TYPE_NAME); }
    static void Write(SaveWriter& writer, const T& value) { value.WriteTo(writer); }
    static T Read(SaveReader& reader) { return T::ReadFrom(reader); }
};
