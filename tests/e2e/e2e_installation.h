#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/game_application.h"
#include "platform/storage/storage_test_support.h"

namespace Game::Testing {

// One installation of the whole game, run in-process (headless unless asked) on the bundled content
// with the real services (the preference database, save files, analytics queue and simulated ad network
// with its overlay) in a temporary data folder that outlives each run.
class E2eInstallation {
public:
    ~E2eInstallation() { Close(); }

    // Starts a run on the installation's folder (ending the previous one first).
    GameApplication& Launch() {
        Close();
        GameApplicationSettings settings;
        settings.contentDir = PANTRYLAB_CONTENT_DIR;
        settings.dataDir = dataPath;
        settings.headless = headless;
        settings.seed = 11;
        settings.remoteSettingsUrl = remoteSettingsUrl;
        app = std::make_unique<GameApplication>(settings, GameApplication::CreateDefaultServices(settings));
        return *app;
    }

    // Ends the run as the game does on quit; true when everything was saved.
    bool Close() {
        bot.reset();
        if (!app) {
            return true;
        }
        const bool saved = app->Shutdown();
        app.reset();
        return saved;
    }

    // Steps frames until `done` holds, at most `limit` of them; returns whether it held.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            app->Run(1);
        }
        return done();
    }

    // Lets the bot play `levels` levels of the current run; returns whether it completed them within
    // `limit` frames. Its progress lines go to `progress`.
    bool PlayLevels(int levels, int limit) {
        Game::Autoplay::AutoplaySettings settings;
        settings.levels = levels;
        bot = std::make_unique<Game::Autoplay::Autoplay>(*app, settings, progress);
        RunUntil([this] { return bot->Done(); }, limit);
        return bot->Succeeded();
    }

    template <class T>
    T& FromScene() {
        return app->SceneScope()->Container().Resolve<T>();
    }

    Platform::Testing::TempDirectory dataDir;
    // Where the runs keep their data: `dataDir` unless a test puts it elsewhere.
    std::filesystem::path dataPath = dataDir.Path();
    // False for a window (with the test's SDL video driver) and the audio device, paced in real time.
    bool headless = true;
    // Where the remote settings come from; none for the bundled services file's address.
    std::optional<std::string> remoteSettingsUrl;
    std::unique_ptr<GameApplication> app;
    std::unique_ptr<Game::Autoplay::Autoplay> bot;
    std::ostringstream progress;
};

}  // namespace Game::Testing
