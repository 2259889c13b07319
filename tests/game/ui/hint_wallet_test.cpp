/*
 * Checks that the hint wallet starts with three hints, spends them, earns them back from play time
 * and keeps both numbers in a preference store. The fixture owns the store and builds the wallet
 * on it, so a test can replace the wallet and see what the stored values alone bring back. Play
 * time goes in as steps of a sixtieth of a second.
 */
#include "game/ui/hint_wallet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "game/misc/progress_reset.h"
#include "platform/core/log.h"
#include "platform/storage/memory_preference_store.h"

namespace Game::Ui {
namespace {

struct HintWalletTest : ::testing::Test {
    Platform::MemoryPreferenceStore store;
    std::unique_ptr<HintWallet> wallet = std::make_unique<HintWallet>(store);

    // The game ends and starts again on the same data.
    void Restart() {
        // Play time is written only now and then, so without this save the new wallet would read
        // an older number.
        wallet->Save();
        wallet = std::make_unique<HintWallet>(store);
    }
    void Play(float seconds) {
        // The small margin absorbs rounding in the summed steps; without it a sum just short of
        // the target would add one frame too many.
        for (float played = 0.0f; played < seconds - 1e-4f; played += 1.0f / 60.0f) {
            wallet->AddPlayTime(1.0f / 60.0f);
        }
    }
};

// "Reset progress" clears the counters under the names it knows them by.
static_assert(HintWallet::HINTS_LEFT_KEY == Misc::ProgressReset::HINTS_LEFT_KEY);
static_assert(HintWallet::PLAY_SECONDS_KEY == Misc::ProgressReset::HINTS_PLAY_SECONDS_KEY);

TEST_F(HintWalletTest, ThreeAtTheFirstStartAndSpendingStopsAtNone) {
    EXPECT_EQ(wallet->HintsLeft().Value(), 3);
    EXPECT_TRUE(wallet->TrySpend());
    EXPECT_TRUE(wallet->TrySpend());
    EXPECT_TRUE(wallet->TrySpend());
    EXPECT_FALSE(wallet->TrySpend());
    EXPECT_EQ(wallet->HintsLeft().Value(), 0);
    EXPECT_EQ(store.GetInt(HintWallet::HINTS_LEFT_KEY, -1), 0);
}

TEST_F(HintWalletTest, OneMoreEveryThreeMinutesOfPlayUpToThreeAcrossRestarts) {
    wallet->TrySpend();
    wallet->TrySpend();
    wallet->TrySpend();
    Play(100.0f);
    Restart();
    EXPECT_EQ(wallet->HintsLeft().Value(), 0) << "a restart gives nothing";
    EXPECT_NEAR(wallet->PlaySeconds(), 100.0f, 0.1f) << "and loses no play time";
    // 100 + 80 = 180 seconds completes one period: a hint is added and the counter falls back to
    // about zero.
    Play(80.0f);
    EXPECT_EQ(wallet->HintsLeft().Value(), 1);
    EXPECT_NEAR(wallet->PlaySeconds(), 0.0f, 0.1f);
    Restart();
    EXPECT_EQ(wallet->HintsLeft().Value(), 1);

    Play(2 * 180.0f);
    EXPECT_EQ(wallet->HintsLeft().Value(), 3);
    Play(600.0f);
    EXPECT_EQ(wallet->HintsLeft().Value(), 3) << "play time beyond the cap counts nothing";
    EXPECT_EQ(wallet->PlaySeconds(), 0.0f);
    wallet->TrySpend();
    Play(179.0f);
    Restart();
    EXPECT_EQ(wallet->HintsLeft().Value(), 2) << "the time at the cap did not carry over";
}

TEST_F(HintWalletTest, PlayTimeIsWrittenEveryFewSecondsNotEveryFrame) {
    // A full wallet counts no play time, so a hint must be spent first.
    wallet->TrySpend();
    Play(HintWallet::SAVE_EVERY_SECONDS - 1.0f);
    EXPECT_FALSE(store.HasKey(HintWallet::PLAY_SECONDS_KEY));
    Play(1.5f);
    EXPECT_NEAR(store.GetFloat(HintWallet::PLAY_SECONDS_KEY, -1.0f), HintWallet::SAVE_EVERY_SECONDS, 0.1f);
}

TEST_F(HintWalletTest, StoredValuesOutOfRangeAreNamedAndBroughtIntoRange) {
    struct Case {
        int hints;
        float seconds;
        int expectedHints;
        float expectedSeconds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Seven hints are cut to three, and the valid 10 seconds go too because a full wallet gathers
    // no time. Minus two becomes zero and keeps its 10 seconds. Unusable times, even 1e9, become
    // zero and are not turned into hints.
    for (const Case& c : {Case{7, 10.0f, 3, 0.0f}, Case{-2, 10.0f, 0, 10.0f}, Case{1, nan, 1, 0.0f},
                          Case{1, -5.0f, 1, 0.0f}, Case{1, 1e9f, 1, 0.0f}}) {
        Platform::CaptureLogSink log;
        store.SetInt(HintWallet::HINTS_LEFT_KEY, c.hints);
        store.SetFloat(HintWallet::PLAY_SECONDS_KEY, c.seconds);
        HintWallet read(store);
        EXPECT_EQ(read.HintsLeft().Value(), c.expectedHints) << c.hints << ", " << c.seconds;
        EXPECT_EQ(read.PlaySeconds(), c.expectedSeconds) << c.hints << ", " << c.seconds;
        EXPECT_TRUE(log.Contains("HintWallet: the stored")) << c.hints << ", " << c.seconds;
    }
}

}  // namespace
}  // namespace Game::Ui
