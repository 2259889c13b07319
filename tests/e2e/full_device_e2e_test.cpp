#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "e2e/e2e_installation.h"
#include "game/ui/support/save_warning_notice.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/paths.h"
#include "platform/storage/sqlite_preference_store.h"
#include "platform/storage/storage_test_support.h"

namespace Game::Testing {
namespace {

constexpr int LEVEL_FRAMES = 12000;

// A device that fills up and gets room again: a small file system of its own where mounting is
// permitted, else a limit on the size of every file this process writes (which needs no privileges).
class FillingDevice {
public:
    explicit FillingDevice(bool tinyFileSystem) {
        if (tinyFileSystem) {
            _tiny = std::make_unique<Platform::Testing::TinyFileSystem>(200);
        }
    }
    bool Usable() const { return !_tiny || _tiny->Mounted(); }
    std::filesystem::path DataPath(const std::filesystem::path& otherwise) const {
        return _tiny ? _tiny->Path() : otherwise;
    }
    void Fill() {
        if (_tiny) {
            _tiny->Fill();
        } else {
            _limit.emplace(0);
        }
    }
    void Free() {
        if (_tiny) {
            _tiny->FreeFiller();
        } else {
            _limit.reset();
        }
    }

private:
    std::unique_ptr<Platform::Testing::TinyFileSystem> _tiny;
    std::optional<Platform::Testing::FileSizeLimit> _limit;
};

const Ui::SaveWarningNotice* Notice(GameApplication& app) {
    Platform::Scene* start = app.Engine().Scenes().FindScene(GameApplication::START_SCENE_NAME);
    Platform::SceneObject* root =
        start != nullptr ? start->Find(Ui::SaveWarningNotice::OBJECT_NAME) : nullptr;
    return root != nullptr ? root->GetComponent<Ui::SaveWarningNotice>() : nullptr;
}

class FullDeviceTest : public ::testing::TestWithParam<bool> {};

TEST_P(FullDeviceTest, PlayGoesOnTheWarningShowsOnceAndEverythingIsSavedWhenRoomReturns) {
    FillingDevice device(GetParam());
    if (!device.Usable()) {
        GTEST_SKIP() << "mounting a 200 KiB tmpfs is not permitted here; the file size limit covers this";
    }
    E2eInstallation installation;
    installation.dataPath = device.DataPath(installation.dataDir.Path());
    Platform::CaptureLogSink log;

    installation.Launch();
    ASSERT_TRUE(installation.PlayLevels(1, LEVEL_FRAMES)) << installation.progress.str();
    ASSERT_TRUE(installation.Close());
    // Closing leaves the store's log for the next start, where it would take the first saves in the
    // room it holds; copied into the file, it gives that room back to the device, which then fills up.
    Platform::Testing::RawDatabase(Platform::Paths::PreferenceFile(installation.dataPath))
        .Exec("PRAGMA wal_checkpoint(TRUNCATE)");

    // The device is already full when the game starts, and stays full for a level.
    device.Fill();
    GameApplication& app = installation.Launch();
    ASSERT_TRUE(installation.PlayLevels(1, LEVEL_FRAMES)) << installation.progress.str();
    const Ui::SaveWarningNotice* notice = Notice(app);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->WasShown());
    EXPECT_TRUE(app.Preferences().SavesFailing());
    EXPECT_EQ(app.Preferences().GetInt("currentLevelIndex", 0), 2);
    const std::string known = app.Preferences().GetString("knownRecipes", "");
    installation.RunUntil([&] { return !notice->IsShown(); }, 2000);
    installation.app->Run(600);
    EXPECT_FALSE(notice->IsShown()) << "the notice is shown once, not again at every retry";

    device.Free();
    EXPECT_TRUE(installation.RunUntil([&] { return !app.Preferences().SavesFailing(); }, 400));
    ASSERT_TRUE(installation.Close());

    auto store =
        Platform::SqlitePreferenceStore::Open(Platform::Paths::PreferenceFile(installation.dataPath));
    EXPECT_EQ(store->GetInt("currentLevelIndex", 0), 2);
    EXPECT_EQ(store->GetString("knownRecipes", ""), known);
    EXPECT_TRUE(log.Contains("saved the pending changes", Platform::LogLevel::Info));
}

INSTANTIATE_TEST_SUITE_P(Device, FullDeviceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TinyFileSystem" : "FileSizeLimit";
                         });

}  // namespace
}  // namespace Game::Testing
