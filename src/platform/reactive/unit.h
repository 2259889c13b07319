#pragma once

namespace Platform {

// The payload of a stream that only says "something happened".
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

}  // namespace Platform
