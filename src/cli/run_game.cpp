#include "cli/run_game.h"

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"

int RunGame(const GameOptions& options) {
    Platform::ConsoleLogSink console;
    auto consoleAttached = Platform::Log::Attach(console);
    Platform::FileLogSink file((options.dataDir / "pantrylab.log").string());
    auto fileAttached = Platform::Log::Attach(file);

    auto preferences =
        Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(options.dataDir));
    Platform::FrameLoop loop;
    Platform::FrameHook storeHook =
        loop.Add(Platform::FramePhase::EndOfFrame, [&](float) { preferences->EndFrame(); });
    loop.Run(options.frames, options.headless);
    preferences->Flush();
    return 0;
}
