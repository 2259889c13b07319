// The game heard through SDL's disk audio driver: the bot plays two levels in a window, and what the
// device mixed is read back from the file the driver wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "e2e/e2e_installation.h"
#include "game/cooking/cooking_table.h"
#include "game/events/level_messenger.h"
#include "platform/audio/sdl_audio_backend.h"

namespace Game::Testing {
namespace {

// Routes the device to a file for as long as it lives.
class DiskAudioDriver {
public:
    explicit DiskAudioDriver(const std::filesystem::path& file)
        : _previous(std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy") {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskAudioDriver() { setenv("SDL_AUDIODRIVER", _previous.c_str(), 1); }
    DiskAudioDriver(const DiskAudioDriver&) = delete;
    DiskAudioDriver& operator=(const DiskAudioDriver&) = delete;

private:
    std::string _previous;
};

// Signed 16-bit interleaved frames, as the device mixes them, folded to the louder channel.
struct Capture {
    std::vector<float> levels;
    int rate = 0;

    static Capture Read(const std::filesystem::path& file, int rate, int channels) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Capture capture;
        capture.rate = rate;
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
        for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
            float loudest = 0.0f;
            for (int channel = 0; channel < channels; ++channel) {
                std::int16_t sample = 0;
                std::memcpy(&sample, bytes.data() + at + 2 * static_cast<std::size_t>(channel), 2);
                loudest = std::max(loudest, std::abs(static_cast<float>(sample)) / 32768.0f);
            }
            capture.levels.push_back(loudest);
        }
        return capture;
    }
    // Root mean square of the frames in [from, from + seconds).
    float Rms(std::int64_t from, double seconds) const {
        const auto count = static_cast<std::int64_t>(seconds * rate);
        double sum = 0.0;
        std::int64_t taken = 0;
        for (std::int64_t i = std::max<std::int64_t>(0, from); i < from + count; ++i) {
            if (i >= static_cast<std::int64_t>(levels.size())) {
                break;
            }
            sum += static_cast<double>(levels[static_cast<std::size_t>(i)]) *
                   levels[static_cast<std::size_t>(i)];
            ++taken;
        }
        return taken > 0 ? static_cast<float>(std::sqrt(sum / static_cast<double>(taken))) : 0.0f;
    }
    // Whether a sound starts within `window` seconds from `at`: some 5 ms of it are clearly audible
    // (above -40 dBFS) and four times louder than the 50 ms before `at`.
    bool OnsetWithin(std::int64_t at, double window) const {
        const float before = Rms(at - rate / 20, 0.05);
        const auto block = static_cast<std::int64_t>(0.005 * rate);
        for (std::int64_t from = at; from < at + static_cast<std::int64_t>(window * rate);
             from += block / 2) {
            const float level = Rms(from, 0.005);
            if (level > 0.01f && level > 4.0f * before) {
                return true;
            }
        }
        return false;
    }
};

// Notes where the device stands in its stream when a level is completed.
struct StreamMark {
    const Platform::SdlAudioBackend& device;
    std::vector<std::int64_t>& marks;
    void OnLevelCompleted(const Events::Level::LevelCompletedEvent&) {
        marks.push_back(static_cast<std::int64_t>(device.MixedFrames()));
    }
};

TEST(SoundCaptureE2eTest, EveryCookAndEveryLevelCompletionIsHeardWithin50Milliseconds) {
    E2eInstallation installation;
    const std::filesystem::path file = installation.dataDir.Path() / "capture.raw";
    std::vector<std::int64_t> cookEnds;
    std::vector<std::int64_t> levelEnds;
    int deviceRate = 0;
    int deviceChannels = 0;
    {
        DiskAudioDriver driver(file);
        installation.headless = false;
        GameApplication& app = installation.Launch();
        app.Run(1);  // the device opens once the first frame is on screen
        auto* device = dynamic_cast<Platform::SdlAudioBackend*>(&app.Engine().Audio().Backend());
        ASSERT_NE(device, nullptr) << "the disk driver is SDL's own device";
        deviceRate = device->DeviceRate();
        deviceChannels = 2;

        // Each level's scene brings a new table and messenger; the moments are taken where the device
        // stands in its stream, so they line up with the file sample for sample.
        StreamMark levelEnd{*device, levelEnds};
        Installers::MainSceneScope* watched = nullptr;
        Platform::Subscription result;
        Tarnel::EventSystem::EventSubscription completed;
        bool muted = false;
        Platform::FrameHook watch = app.Engine().Loop().Add(Platform::FramePhase::LateUpdate, [&](float) {
            if (!muted && app.Engine().GetClock().FrameCount() > 2) {
                // The music and the ambience would hide the effects' onsets.
                app.Sounds().Volumes().SetMusicVolume(0.0f);
                app.Sounds().Volumes().SetAmbienceVolume(0.0f);
                muted = true;
            }
            Installers::MainSceneScope* scope = app.SceneScope();
            if (scope == watched || scope == nullptr) {
                return;
            }
            watched = scope;
            const auto& table = scope->Container().Resolve<CookingSystem::CookingTable>();
            result = table.Result().Subscribe([&](const Settings::IIngredient* dish) {
                if (dish != nullptr) {
                    cookEnds.push_back(static_cast<std::int64_t>(device->MixedFrames()));
                }
            });
            completed = scope->Container().Resolve<Events::Level::LevelMessenger>().Subscribe(
                &levelEnd, &StreamMark::OnLevelCompleted);
        });
        {
            // The bot hooks the game's frame loop, so it must go before the game closes.
            Autoplay::AutoplaySettings settings;
            settings.levels = 2;
            Autoplay::Autoplay bot(app, settings, installation.progress);
            ASSERT_TRUE(bot.Run()) << installation.progress.str();
        }
        result.Dispose();
        completed.Dispose();
        watch.Reset();
        ASSERT_TRUE(installation.Close());
    }

    const Capture capture = Capture::Read(file, deviceRate, deviceChannels);
    ASSERT_GT(capture.levels.size(), static_cast<std::size_t>(deviceRate)) << "the run was captured";
    EXPECT_GT(capture.Rms(0, static_cast<double>(capture.levels.size()) / deviceRate), 0.0f) << "not silent";
    ASSERT_FALSE(cookEnds.empty());
    EXPECT_EQ(levelEnds.size(), 2u);
    for (const std::int64_t at : cookEnds) {
        EXPECT_TRUE(capture.OnsetWithin(at, 0.05)) << "no sound within 50 ms of a cook's end at frame " << at;
    }
    for (const std::int64_t at : levelEnds) {
        EXPECT_TRUE(capture.OnsetWithin(at, 0.05))
            << "no sound within 50 ms of a level's end at frame " << at;
    }
}

}  // namespace
}  // namespace Game::Testing
