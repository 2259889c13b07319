/*
 * Feeds WAV bytes to the decoder, from memory or from a temporary directory, and compares the clip
 * or the refusal that comes back. MakeWav() wraps sample bytes in the chunks a WavSpec describes;
 * Decode() takes them as they are, while Load() reads a file and chooses by length between
 * decoding and streaming. A null clip comes with its reason in `error`, so the refusal tests check
 * the two together.
 */
#include "platform/audio/wav_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio_test_support.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::Bytes;
using Testing::MakeWav;
using Testing::Put32;
using Testing::WavSpec;

// Appends the bit pattern of the values lowest byte first, as the file holds them: 1.0f is
// 0x3F800000 and gives 00 00 80 3F.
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
    // 8-bit samples are centred on 128 and scaled by 256, so 255 becomes 127 * 256 = 32512; wider
    // integers keep their top 16 bits. A float beyond 1.0 is held at 32767 instead of wrapping.
    // The extensible case carries its real format tag in the extension, not in the first field.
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
        // Stereo samples stay interleaved: {16, 32} is one frame, left then right.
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

    // The header claims 1000 bytes where five follow, enough for two 16-bit samples.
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
    // The 3-channel case gets six bytes, one whole 16-bit frame, so that the channel count is what
    // is refused. The case with tag 2 also has an odd sample size, and the message has to name the
    // format.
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

// Long clips come back streamed, holding only where their samples are; short ones decoded.
TEST(WavDecoderTest, LoadStreamsLongClipsAndDecodesShortOnes) {
    struct Case {
        const char* label;
        WavSpec spec;
        std::size_t frames;
        bool streamed;
    };
    // The limit passed to Load() is 0.5 s: 2205 frames at 22050 Hz are 0.1 s, and 22050 are 1 s.
    // The claimed 1000000 bytes would be 500000 mono frames, so the frame count shows that the
    // bytes present decide.
    const Case cases[] = {
        {"a short clip is decoded", {}, 2205, false},
        {"a long clip is streamed", {.channels = 2}, 22050, true},
        {"a claimed length past the file's end is cut to it", {.declaredDataSize = 1000000}, 22050, true},
        // The header is not in the first block read, so the whole file is decoded instead.
        {"a header of 70 KB", {.listBytes = 70001}, 22050, false},
    };
    Testing::TempDirectory folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Bytes file = MakeWav(c.spec, Testing::ChirpData(c.spec, c.frames));
        Testing::WriteBytes(folder.Path() / "clip.wav", file);
        std::string error;
        const std::unique_ptr<AudioClip> clip =
            WavDecoder::Load(folder.Path() / "clip.wav", "clip.wav", error, 0.5);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->FrameCount(), c.frames);
        EXPECT_EQ(clip->Channels(), c.spec.channels);
        EXPECT_EQ(clip->File() != nullptr, c.streamed);
        EXPECT_EQ(clip->Samples().size(),
                  c.streamed ? 0 : c.frames * static_cast<std::size_t>(c.spec.channels));
        if (c.streamed) {
            const std::size_t dataBytes =
                c.frames * static_cast<std::size_t>(c.spec.channels * c.spec.bits / 8);
            // The samples end the file, so their offset is the size of what precedes them: in the
            // stereo case 88200 bytes of samples follow 56 bytes of headers and chunks.
            EXPECT_EQ(clip->File()->layout.dataOffset, file.size() - dataBytes);
        }
    }

    std::string error;
    Testing::WriteFile(folder.Path() / "text.wav", "hello");
    // Both files fail before their length matters, so the limit is left at its default. `error` is
    // shared, so the last check also shows that the earlier message was replaced.
    EXPECT_EQ(WavDecoder::Load(folder.Path() / "text.wav", "text.wav", error), nullptr);
    EXPECT_EQ(error, "not a RIFF/WAVE file");
    EXPECT_EQ(WavDecoder::Load(folder.Path() / "gone.wav", "gone.wav", error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("cannot read"));
}

}  // namespace
}  // namespace Platform
