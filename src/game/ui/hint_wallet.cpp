/*
 * Counts free hints and the play time that earns new ones, keeping both in the preference store.
 * The constructor brings stored values into range; after that SetHintsLeft writes the count at
 * once, while AddPlayTime gathers seconds and writes them through Save at intervals.
 */
#include "game/ui/hint_wallet.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace Game::Ui {

HintWallet::HintWallet(Platform::IPreferenceStore& store) : _store(store) {
    const int stored = store.GetInt(HINTS_LEFT_KEY, MAX_FREE_HINTS);
    if (stored < 0 || stored > MAX_FREE_HINTS) {
        Platform::Log::Warning("HintWallet: the stored \"" + std::string(HINTS_LEFT_KEY) + "\" is " +
                               std::to_string(stored) + ", outside 0 to " + std::to_string(MAX_FREE_HINTS) +
                               "; using " + std::to_string(stored < 0 ? 0 : MAX_FREE_HINTS));
    }
    _hintsLeft.SetValue(stored < 0 ? 0 : (stored > MAX_FREE_HINTS ? MAX_FREE_HINTS : stored));
    const float seconds = store.GetFloat(PLAY_SECONDS_KEY, 0.0f);
    if (!std::isfinite(seconds) || seconds < 0.0f || seconds >= SECONDS_PER_FREE_HINT) {
        Platform::Log::Warning("HintWallet: the stored \"" + std::string(PLAY_SECONDS_KEY) + "\" is " +
                               std::to_string(seconds) + ", outside 0 to " +
                               std::to_string(static_cast<int>(SECONDS_PER_FREE_HINT)) + "; using 0");
    } else if (_hintsLeft.Value() < MAX_FREE_HINTS) {
        // Kept only below the maximum, because a full wallet earns nothing and holds no play time.
        _playSeconds = seconds;
    }
}

bool HintWallet::TrySpend() {
    if (_hintsLeft.Value() == 0) {
        return false;
    }
    SetHintsLeft(_hintsLeft.Value() - 1);
    return true;
}

void HintWallet::AddPlayTime(float seconds) {
    // Time played with a full wallet is not banked, so the wait for a hint starts at the next
    // spend.
    if (_hintsLeft.Value() >= MAX_FREE_HINTS || !std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    _playSeconds += seconds;
    _unsavedSeconds += seconds;
    if (_playSeconds >= SECONDS_PER_FREE_HINT) {
        // The remainder carries over: 179.5 + 1 = 180.5 gives one hint and leaves 0.5 seconds.
        _playSeconds -= SECONDS_PER_FREE_HINT;
        SetHintsLeft(_hintsLeft.Value() + 1);
        if (_hintsLeft.Value() >= MAX_FREE_HINTS) {
            _playSeconds = 0.0f;
        }
        // Saved right along with the new count; otherwise a restart could pair that count with the
        // old, nearly full time and grant another hint too early.
        Save();
    } else if (_unsavedSeconds >= SAVE_EVERY_SECONDS) {
        Save();
    }
}

void HintWallet::Save() {
    _unsavedSeconds = 0.0f;
    _store.SetFloat(PLAY_SECONDS_KEY, _playSeconds);
}

void HintWallet::SetHintsLeft(int hints) {
    _hintsLeft.SetValue(hints);
    _store.SetInt(HINTS_LEFT_KEY, hints);
}

}  // namespace Game::Ui
