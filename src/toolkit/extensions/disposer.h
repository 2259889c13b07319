#pragma once

#include <functional>
#include <utility>

#include "platform/reactive/disposable.h"

namespace Game::Extensions {

// A disposable that runs a callback, so it can join a composite or any owner of disposables. Unlike most
// disposables, every Dispose() runs the callback again; destruction runs nothing, so a Disposer can be
// handed to code that decides itself when (and how often) to dispose.
class Disposer final : public Platform::IDisposable {
public:
    explicit Disposer(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}

    // Calls the callback, if there is one.
    void Dispose() override {
        if (_onDispose) {
            _onDispose();
        }
    }

private:
    std::function<void()> _onDispose;
};

}  // namespace Game::Extensions
