#pragma once

namespace Platform {

// The social network's SDK as the game starts it: initialisation only, with no completion or
// visibility callbacks. Game thread only.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    // Starts the SDK; later calls do nothing.
    virtual void Init() = 0;
    // Whether Init has run.
    virtual bool IsInitialized() const = 0;
};

// The SDK of a build without a social network (desktop, tests): starting it only records that it was
// started and writes one log line, so a start-up that forgets it, or runs it twice, shows in the log.
class OfflineSocialSdk final : public ISocialSdk {
public:
    void Init() override;
    bool IsInitialized() const override { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace Platform
