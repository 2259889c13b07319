/*
 * Reads a picture's size from the first 24 bytes of a PNG file. The checks run from the outside
 * in: the file opens, is long enough, has the signature and the IHDR type, and declares a usable
 * size. The first failure sets the error text and ends the read; on success the error is left
 * untouched.
 */
#include "platform/render/png_header.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace Platform {
namespace {

constexpr std::array<unsigned char, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the first chunk, which must be IHDR: length (4), type (4), width (4), height (4).
constexpr std::size_t HEADER_BYTES = 24;
// The largest dimension the format allows.
constexpr std::uint32_t MAX_DIMENSION = 0x7FFFFFFFu;

// Each byte is widened before the shift, since a promoted int could overflow at 24 bits. Bytes 0,
// 0, 2, 28 give 2 * 256 + 28 = 540.
std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<PngHeader> PngHeader::Read(const std::filesystem::path& file, std::string& error) {
    // Binary mode matters: the signature contains line-ending bytes that a text stream may
    // translate.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::array<unsigned char, HEADER_BYTES> bytes{};
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        error = "the file is too short for a PNG header";
        return std::nullopt;
    }
    if (!std::equal(SIGNATURE.begin(), SIGNATURE.end(), bytes.begin())) {
        error = "not a PNG file (wrong signature)";
        return std::nullopt;
    }
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') {
        error = "the PNG file does not start with its IHDR chunk";
        return std::nullopt;
    }
    // The width follows 8 signature, 4 length and 4 type bytes, hence offset 16.
    const std::uint32_t width = BigEndian(&bytes[16]);
    const std::uint32_t height = BigEndian(&bytes[20]);
    // The upper limit also guarantees that both values fit the int casts below.
    if (width == 0 || height == 0 || width > MAX_DIMENSION || height > MAX_DIMENSION) {
        error =
            "the PNG header declares an invalid size " + std::to_string(width) + "x" + std::to_string(height);
        return std::nullopt;
    }
    return PngHeader{Vector2Int{static_cast<int>(width), static_cast<int>(height)}};
}

}  // namespace Platform
