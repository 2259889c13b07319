#include "platform/audio/sdl_clip_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_test_support.h"
#include "platform/audio/wav_decoder.h"
#include "platform/storage/storage_test_support.h"

namespace Platform {
namespace {

using Testing::WavSpec;

// The index of the first byte where `played` leaves `clip` played over and over, or nullopt.
std::optional<std::size_t> FirstDifference(const std::vector<std::uint8_t>& played,
                                           const std::vector<std::uint8_t>& clip) {
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (played[i] != clip[i % clip.size()]) {
            return i;
        }
    }
    return std::nullopt;
}

// The fixture is written as a file, then decoded whole and streamed from the file. Read in pieces of
// a device callback, the looping stream must give the bytes of the decoded clip's converted chunk, as
// a looping chunk plays them: across the blocks read from the file (the last one partial) and the
// loop's seam, pass after pass.
TEST(SdlClipStreamTest, AStreamedFileGivesTheConvertedDecodedClipAcrossBlocksAndLoops) {
    struct Case {
        const char* label;
        WavSpec spec;
        double pitch;
        int deviceRate;
    };
    const Case cases[] = {
        {"8-bit mono at 22 kHz, as the music", {.bits = 8}, 1.0, 44100},
        {"16-bit stereo at the device's rate", {.channels = 2, .rate = 44100, .bits = 16}, 1.0, 44100},
        {"16-bit mono at a pitch, to 48 kHz", {.bits = 16}, 1.37, 48000},
    };
    Testing::TempDirectory folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Testing::Bytes file =
            Testing::MakeWav(c.spec, Testing::ChirpData(c.spec, 2 * SdlClipStream::BLOCK_FRAMES + 1234));
        const std::filesystem::path path = folder.Path() / "chirp.wav";
        Testing::WriteBytes(path, file);
        std::string error;
        const std::unique_ptr<AudioClip> decoded = WavDecoder::Decode(file, "chirp.wav", error);
        const std::unique_ptr<AudioClip> streamed = WavDecoder::Load(path, "chirp.wav", error, 0.0);
        ASSERT_NE(decoded, nullptr) << error;
        ASSERT_NE(streamed, nullptr) << error;
        ASSERT_NE(streamed->File(), nullptr);

        const DeviceFormat device{.rate = c.deviceRate, .format = AUDIO_S16SYS, .channels = 2};
        const int sourceRate = static_cast<int>(std::lround(c.spec.rate * c.pitch));
        const std::vector<std::uint8_t> chunk = SdlClipStream(*decoded, sourceRate, device, false).ReadAll();
        ASSERT_GT(chunk.size(), 0U);

        SdlClipStream stream(*streamed, sourceRate, device, true);
        std::vector<std::uint8_t> played;
        std::vector<std::uint8_t> callback(4096);
        while (played.size() < chunk.size() * 5 / 2) {
            ASSERT_EQ(stream.Read(callback), callback.size()) << "a looping stream never runs dry";
            played.insert(played.end(), callback.begin(), callback.end());
        }
        const std::optional<std::size_t> differs = FirstDifference(played, chunk);
        EXPECT_FALSE(differs.has_value()) << "byte " << *differs << " of pass " << *differs / chunk.size();
        EXPECT_FALSE(stream.IsOver());
        EXPECT_EQ(stream.Failure(), std::nullopt);
    }
}

}  // namespace
}  // namespace Platform
