#pragma once

namespace Platform {

// Something that a scope or an owner ends explicitly. Disposing twice must be harmless.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    // Releases what the object holds; later calls do nothing.
    virtual void Dispose() = 0;
};

}  // namespace Platform
