#pragma once

namespace Platform {

// Whether platform services may start worker threads. A page served from a static host cannot turn
// on the shared memory that threads need in the browser, so there the game thread does all the work.
#ifdef __EMSCRIPTEN__
inline constexpr bool HAS_WORKER_THREADS = false;
#else
inline constexpr bool HAS_WORKER_THREADS = true;
#endif

}  // namespace Platform
