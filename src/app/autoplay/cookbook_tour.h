#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/gesture_driver.h"
#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "platform/core/frame_loop.h"

namespace Game::Autoplay {

// A look at the cookbook for the README's pictures, through taps like a player's: it taps away the start
// window if one is up, opens the cookbook with the header's button, saves a picture, opens the card of
// the first discovered dish, saves another, and closes both. The engine must keep its last frame.
class CookbookTour {
public:
    static constexpr std::string_view COOKBOOK_FILE = "11_cookbook.png";
    static constexpr std::string_view DISH_CARD_FILE = "12_dish_card.png";

    explicit CookbookTour(GameApplication& game);
    CookbookTour(const CookbookTour&) = delete;
    CookbookTour& operator=(const CookbookTour&) = delete;

    // Takes the tour, writing both pictures into `folder`; one line for each step that failed.
    std::vector<std::string> Run(const std::filesystem::path& folder);

private:
    ScreenReader Screen() const;
    void Frames(int count);
    // Taps the object where a click reaches it; false when nothing can be tapped there now.
    bool TapObject(const Platform::SceneObject* object);
    bool Save(const std::filesystem::path& path);

    GameApplication& _game;
    GestureDriver _gestures;
    Platform::FrameHook _fingerHook;
};

}  // namespace Game::Autoplay
