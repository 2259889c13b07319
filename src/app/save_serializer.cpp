/*
 * Turns values into the bytes of a save file and back. SaveWriter appends to one growing string,
 * and SaveReader walks a view of such bytes with a position that only moves forward. Both header
 * functions follow the same order (marker, format version, type name), so a foreign file is
 * refused before its value is read. Single values carry no type mark, so reads must repeat the
 * order of the writes.
 */
#include "app/save_serializer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "app/save_error.h"
#include "platform/core/bit_cast.h"

namespace {

// The format is little-endian whatever the device.
template <typename T>
T ToLittleEndian(T value) {
    // Reversing bytes is its own inverse, so the writer and the reader share this function.
    if constexpr (std::endian::native == std::endian::big) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // Swaps from both ends towards the middle: 01 02 03 04 becomes 04 02 03 01, then 04 03 02
        // 01.
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
        }
        std::memcpy(&value, bytes, sizeof(T));
    }
    return value;
}

}  // namespace

void SaveWriter::WriteRaw(const void* data, std::size_t size) {
    _bytes.append(static_cast<const char*>(data), size);
}

void SaveWriter::WriteBool(bool value) {
    const unsigned char byte = value ? 1 : 0;
    WriteRaw(&byte, 1);
}

void SaveWriter::WriteByte(std::uint8_t value) {
    WriteRaw(&value, 1);
}

void SaveWriter::WriteBytes(std::string_view bytes) {
    WriteRaw(bytes.data(), bytes.size());
}

void SaveWriter::WriteInt32(std::int32_t value) {
    value = ToLittleEndian(value);
    WriteRaw(&value, sizeof value);
}

void SaveWriter::WriteUInt32(std::uint32_t value) {
    value = ToLittleEndian(value);
    WriteRaw(&value, sizeof value);
}

void SaveWriter::WriteInt64(std::int64_t value) {
    value = ToLittleEndian(value);
    WriteRaw(&value, sizeof value);
}

// Stores the exact bit pattern, so nothing is rounded: 1.0f is 0x3F800000 and is written as 00 00
// 80 3F.
void SaveWriter::WriteFloat(float value) {
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void SaveWriter::WriteDouble(double value) {
    WriteInt64(std::bit_cast<std::int64_t>(value));
}

void SaveWriter::WriteString(std::string_view value) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("SaveWriter: a string of " + std::to_string(value.size()) +
                                " bytes is too long for a save file (4 GiB at most)");
    }
    // The length counts bytes, not characters: "ab" is written as 02 00 00 00 61 62.
    WriteUInt32(static_cast<std::uint32_t>(value.size()));
    WriteRaw(value.data(), value.size());
}

// Keeps only a view of `bytes`, so the caller's buffer must outlive the reader.
SaveReader::SaveReader(std::string_view bytes, std::string source)
    : _bytes(bytes), _source(std::move(source)) {}

void SaveReader::Fail(const std::string& problem) const {
    throw SaveError("Saves: " + _source + " " + problem, _source);
}

void SaveReader::ReadRaw(void* data, std::size_t size) {
    // Checked before the copy, so the position never passes the end and the subtraction in
    // Remaining cannot wrap around.
    if (Remaining() < size) {
        Fail("ends early (damaged or cut short): " + std::to_string(size) +
             " more bytes expected at offset " + std::to_string(_position));
    }
    std::memcpy(data, _bytes.data() + _position, size);
    _position += size;
}

bool SaveReader::ReadBool() {
    unsigned char byte = 0;
    ReadRaw(&byte, 1);
    // WriteBool produces only 0 and 1, so another value means damage. ReadRaw has already moved
    // past the byte, hence the minus one in the message.
    if (byte > 1) {
        Fail("holds " + std::to_string(byte) + " where a true/false value belongs, at offset " +
             std::to_string(_position - 1));
    }
    return byte == 1;
}

std::uint8_t SaveReader::ReadByte() {
    std::uint8_t value = 0;
    ReadRaw(&value, 1);
    return value;
}

// The result points into the reader's input and is valid only as long as that buffer; ReadString
// makes a copy for this reason.
std::string_view SaveReader::ReadBytes(std::size_t size) {
    const std::size_t at = _position;
    if (Remaining() < size) {
        Fail("ends early (damaged or cut short): " + std::to_string(size) +
             " more bytes expected at offset " + std::to_string(at));
    }
    _position += size;
    return _bytes.substr(at, size);
}

std::int32_t SaveReader::ReadInt32() {
    std::int32_t value = 0;
    ReadRaw(&value, sizeof value);
    return ToLittleEndian(value);
}

std::uint32_t SaveReader::ReadUInt32() {
    std::uint32_t value = 0;
    ReadRaw(&value, sizeof value);
    return ToLittleEndian(value);
}

std::int64_t SaveReader::ReadInt64() {
    std::int64_t value = 0;
    ReadRaw(&value, sizeof value);
    return ToLittleEndian(value);
}

float SaveReader::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

double SaveReader::ReadDouble() {
    return std::bit_cast<double>(ReadInt64());
}

std::string SaveReader::ReadString() {
    const std::uint32_t size = ReadCount(1);
    return std::string(ReadBytes(size));
}

std::uint32_t SaveReader::ReadCount(std::size_t minimumElementSize) {
    const std::size_t at = _position;
    const std::uint32_t count = ReadUInt32();
    // Dividing avoids the overflow that multiplying the count could cause. With 14 bytes left and
    // elements of at least 5, 14 / 5 allows 2, so a count of 3 fails. A minimum of 0 skips the
    // check and the division by zero.
    if (minimumElementSize > 0 && count > Remaining() / minimumElementSize) {
        Fail("is damaged: a length of " + std::to_string(count) + " at offset " + std::to_string(at) +
             " runs past the end");
    }
    return count;
}

// Any change to this layout must be matched in ReadHeader, and the marker and version must stay in
// front for the version check to work.
void SaveSerializer::WriteHeader(SaveWriter& writer, const std::string& typeName) {
    writer.WriteBytes(MAGIC);
    writer.WriteByte(FORMAT_VERSION);
    writer.WriteString(typeName);
}

void SaveSerializer::ReadHeader(SaveReader& reader, const std::string& expectedTypeName) {
    // The size is tested first so that a file of, say, 3 bytes is reported as no save file, not as
    // one cut short.
    if (reader.Remaining() < MAGIC.size() || reader.ReadBytes(MAGIC.size()) != MAGIC) {
        reader.Fail("is not a save file of this game");
    }
    const std::uint8_t version = reader.ReadByte();
    // Only an equal version is accepted, older ones included, so raising FORMAT_VERSION makes
    // existing saves unreadable unless a conversion is added here.
    if (version != FORMAT_VERSION) {
        reader.Fail("has save format " + std::to_string(version) + "; this version reads format " +
                    std::to_string(FORMAT_VERSION));
    }
    const std::string typeName = reader.ReadString();
    if (typeName != expectedTypeName) {
        reader.Fail("holds a saved \"" + typeName + "\", not the \"" + expectedTypeName +
                    "\" asked for; load it as the type it was saved as");
    }
}
