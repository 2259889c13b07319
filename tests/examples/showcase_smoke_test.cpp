#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs the showcase the way a person would, on the offscreen video driver, and checks that its
// screenshot is a real picture: the window's size, and many different colours.
TEST(ShowcaseSmoke, RendersARealSceneToAScreenshot) {
    auto shot = std::filesystem::temp_directory_path() /
                ("pantrylab_showcase_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(shot);
    std::ostringstream command;
    command << "SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy "
            << PANTRYLAB_SHOWCASE_BINARY << " --frames 10 --screenshot " << shot.string() << " > /dev/null";
    ASSERT_EQ(std::system(command.str().c_str()), 0);

    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, 540);
    EXPECT_EQ(pixels->h, 960);
    std::set<Uint32> colours;
    for (int y = 0; y < pixels->h; y += 7) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; x += 7) {
            colours.insert(row[x]);
        }
    }
    SDL_FreeSurface(pixels);
    EXPECT_GT(colours.size(), 200u) << "the screenshot looks blank";
    std::filesystem::remove(shot);
}

}  // namespace
