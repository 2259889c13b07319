#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/gesture_driver.h"
#include "app/autoplay/screen_reader.h"
#include "app/game_application.h"
#include "platform/core/frame_loop.h"

namespace Game::Autoplay {

// Pictures of the settings window for the README, taken the way a player opens it: the first level's
// start is confirmed, the header's gear tapped and the window saved as it is, then with "Large text"
// switched on; the switch is put back, the window closed and the run ended. The engine must keep its
// last frame.
class SettingsScreenshots {
public:
    static constexpr const char* NORMAL_FILE = "settings.png";
    static constexpr const char* LARGE_TEXT_FILE = "settings_large_text.png";

    // Takes the pictures of `game`'s run into `folder` (created when missing) within `frameLimit`
    // frames, then quits the run. Returns one line for each thing that went wrong; empty when both
    // pictures were saved.
    static std::vector<std::string> Take(GameApplication& game, const std::filesystem::path& folder,
                                         int frameLimit = 3000);

private:
    using Step = std::function<bool()>;

    SettingsScreenshots(GameApplication& game, std::filesystem::path folder);
    void OnFrame();
    // A step that taps what `target` finds (nothing found: it waits for it).
    Step TapStep(std::function<const Platform::SceneObject*()> target);
    Step SaveStep(const char* file);
    void Fail(std::string problem);

    GameApplication& _game;
    std::filesystem::path _folder;
    ScreenReader _screen;
    GestureDriver _finger;
    std::deque<Step> _steps;
    std::vector<std::string> _problems;
    int _framesLeft = 0;
    double _settleUntil = 0.0;
    Platform::FrameHook _hook;
};

}  // namespace Game::Autoplay
