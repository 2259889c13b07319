#pragma once

#include <string_view>

#include "platform/reactive/reactive_property.h"
#include "platform/storage/preference_store.h"

namespace Game::Ui {

// The player's free hints: three at the first start, then one more for every three minutes of play
// while fewer than three are left. Both the count and the play time toward the next hint are stored,
// so a restart neither loses nor multiplies them. Game thread only.
class HintWallet {
public:
    static constexpr int MAX_FREE_HINTS = 3;
    static constexpr float SECONDS_PER_FREE_HINT = 180.0f;
    // Play time is written this often (and by Save); a crash loses at most this much of it.
    static constexpr float SAVE_EVERY_SECONDS = 5.0f;
    static constexpr std::string_view HINTS_LEFT_KEY = "hintsLeft";
    static constexpr std::string_view PLAY_SECONDS_KEY = "hintsPlaySeconds";

    // Reads the stored state; a stored value out of range is logged and brought into range. The store
    // must outlive the wallet.
    explicit HintWallet(Platform::IPreferenceStore& store);
    HintWallet(const HintWallet&) = delete;
    HintWallet& operator=(const HintWallet&) = delete;

    // Free hints left, 0 to MAX_FREE_HINTS.
    const Platform::IReadOnlyReactiveProperty<int>& HintsLeft() const { return _hintsLeft; }
    // Seconds of play counted toward the next free hint (0 while the wallet is full).
    float PlaySeconds() const { return _playSeconds; }

    // Takes one hint and stores the new count; false (and nothing changes) when none is left.
    bool TrySpend();
    // Counts `seconds` of play (negative or non-finite values count nothing).
    void AddPlayTime(float seconds);
    // Writes the play time now.
    void Save();

private:
    void SetHintsLeft(int hints);

    Platform::IPreferenceStore& _store;
    Platform::ReactiveProperty<int> _hintsLeft{MAX_FREE_HINTS};
    float _playSeconds = 0.0f;
    float _unsavedSeconds = 0.0f;
};

}  // namespace Game::Ui
