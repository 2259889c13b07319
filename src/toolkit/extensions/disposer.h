#pragma once

#include <functional>
#include <utility>

namespace Game::Extensions {

// A disposable that runs a callback. Every Dispose() runs it again; destruction runs nothing, so a
// Disposer can be handed to code that decides itself when (and how often) to dispose.
class Disposer {
public:
    explicit Disposer(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}

    // Calls the callback, if there is one.
    void Dispose() {
        if (_onDispose) {
            _onDispose();
        }
    }

private:
    std::function<void()> _onDispose;
};

}  // namespace Game::Extensions
