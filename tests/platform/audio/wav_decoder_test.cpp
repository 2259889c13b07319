#include "platform/audio/wav_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

struct WavSpec {
    std::uint16_t tag = 1;
    int channels = 1;
    int rate = 22050;
    int bits = 16;
    bool extensible = false;
    bool withFmt = true;
    bool withData = true;
    // Declared data size; 0 means the real size.
    std::uint32_t declaredDataSize = 0;
};

// A WAV file with an odd-sized chunk before the samples, so chunk padding is exercised too.
Bytes MakeWav(const WavSpec& spec, const Bytes& data) {
    Bytes body;
    PutTag(body, "WAVE");
    if (spec.withFmt) {
        PutTag(body, "fmt ");
        Put32(body, spec.extensible ? 40 : 16);
        Put16(body, spec.extensible ? 0xFFFE : spec.tag);
        Put16(body, static_cast<std::uint32_t>(spec.channels));
        Put32(body, static_cast<std::uint32_t>(spec.rate));
        const int block = spec.channels * spec.bits / 8;
        Put32(body, static_cast<std::uint32_t>(spec.rate * block));
        Put16(body, static_cast<std::uint32_t>(block));
        Put16(body, static_cast<std::uint32_t>(spec.bits));
        if (spec.extensible) {
            Put16(body, 22);
            Put16(body, static_cast<std::uint32_t>(spec.bits));
            Put32(body, 0);
            Put16(body, spec.tag);
            body.insert(body.end(), 14, 0);
        }
    }
    PutTag(body, "LIST");
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});
    if (spec.withData) {
        PutTag(body, "data");
        Put32(body,
              spec.declaredDataSize != 0 ? spec.declaredDataSize : static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    }
    Bytes file;
    PutTag(file, "RIFF");
    Put32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes out;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Put32(out, bits);
    }
    return out;
}

TEST(WavDecoderTest, ConvertsEverySampleFormatToSixteenBits) {
    struct Case {
        const char* label;
        WavSpec spec;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    const Case cases[] = {
        {"8-bit unsigned", {.bits = 8}, {0, 128, 255}, {-32768, 0, 32512}},
        {"16-bit", {.bits = 16}, {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00}, {-32768, 32767, 1}},
        {"24-bit", {.bits = 24}, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, {-32768, 32767}},
        {"32-bit", {.bits = 32}, {0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F}, {-32768, 32767}},
        {"float", {.tag = 3, .bits = 32}, FloatBytes({1.0f, -0.5f, 2.0f}), {32767, -16384, 32767}},
        {"extensible 16-bit", {.bits = 16, .extensible = true}, {0x00, 0x80, 0xFF, 0x7F}, {-32768, 32767}},
        {"stereo 16-bit", {.channels = 2, .bits = 16}, {0x10, 0x00, 0x20, 0x00}, {16, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        std::unique_ptr<AudioClip> clip = WavDecoder::Decode(MakeWav(c.spec, c.data), "test.wav", error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Samples(), c.expected);
        EXPECT_EQ(clip->Channels(), c.spec.channels);
        EXPECT_EQ(clip->SampleRate(), 22050);
        EXPECT_EQ(clip->Name(), "test.wav");
    }
}

TEST(WavDecoderTest, LengthComesFromTheDataChunkAndATruncatedChunkIsReadToTheEnd) {
    std::string error;
    Bytes second(22050 * 2, 0);  // one second of 16-bit mono
    std::unique_ptr<AudioClip> clip = WavDecoder::Decode(MakeWav({}, second), "second.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);

    Bytes truncated = MakeWav({.declaredDataSize = 1000}, {0x01, 0x00, 0x02, 0x00, 0x03});
    clip = WavDecoder::Decode(truncated, "cut.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, 2}))
        << "the odd trailing byte is no whole frame";
}

TEST(WavDecoderTest, RefusesWhatItCannotPlayAndSaysWhy) {
    struct Case {
        Bytes file;
        const char* problem;
    };
    const Bytes samples = {0, 0, 0, 0};
    Bytes notRiff = MakeWav({}, samples);
    notRiff[0] = 'X';
    const Case cases[] = {
        {Bytes{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {notRiff, "not a RIFF/WAVE file"},
        {MakeWav({.withFmt = false}, samples), "no 'fmt ' chunk"},
        {MakeWav({.withData = false}, samples), "no 'data' chunk"},
        {MakeWav({.channels = 3}, Bytes(6, 0)), "3 channels (only mono and stereo)"},
        {MakeWav({.tag = 2, .bits = 4}, samples), "unsupported sample format 2"},
        {MakeWav({.bits = 12}, samples), "unsupported 12-bit samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::string error;
        EXPECT_EQ(WavDecoder::Decode(c.file, "bad.wav", error), nullptr);
        EXPECT_THAT(error, ::testing::HasSubstr(c.problem));
    }
}

}  // namespace
}  // namespace Platform
