/*
 * Runs the same misuse checks against the headless and the SDL backend: drawing outside a frame,
 * clips left open or popped too often, and a texture handle the backend never issued must throw
 * std::logic_error. The bool test parameter picks the backend, and the tests reach it through
 * IRenderBackend alone, so one body covers both. gtest builds a new fixture for each test, so a
 * frame left open by one cannot disturb the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/render/null_render_backend.h"
#include "platform/render/sdl_context.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"
#include "render_test_support.h"

namespace Platform {
namespace {

// The frame protocol every backend enforces the same way.
struct Backends {
    explicit Backends(bool headless) {
        if (headless) {
            backend = std::make_unique<NullRenderBackend>(NullRenderSettings{PANTRYLAB_CONTENT_DIR});
            return;
        }
        Testing::UseOffscreenVideo();
        context.emplace();
        window.emplace(*context, WindowSettings{"protocol", 64, 64});
        backend = std::make_unique<SdlRenderBackend>(*window, SdlRenderSettings{PANTRYLAB_CONTENT_DIR});
    }
    // Members are destroyed in reverse order, so the backend goes before the window it was built
    // on, and the window before its context. Both optionals stay empty in headless mode.
    std::optional<SdlContext> context;
    std::optional<SdlWindow> window;
    std::unique_ptr<IRenderBackend> backend;
};

class RenderBackendProtocolTest : public ::testing::TestWithParam<bool> {
protected:
    Backends _made{GetParam()};
    // Must come after _made: members initialise in declaration order, and this binds to the object
    // _made owns.
    IRenderBackend& _backend = *_made.backend;
};

TEST_P(RenderBackendProtocolTest, DrawingOutsideAFrameIsAProgrammingError) {
    const std::array<std::function<void()>, 5> calls{
        [&] { _backend.DrawImage(TextureHandle{}, Rect{}, ImageStyle{}); },
        [&] { _backend.FillRect(Rect{}, Color{}); },
        [&] { _backend.DrawText("x", Rect{}, TextStyle{}); },
        [&] { _backend.PushClip(Rect{}); },
        [&] { _backend.Present(); },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(), std::logic_error);
    }
    _backend.BeginFrame(Color{});
    EXPECT_THROW(_backend.BeginFrame(Color{}), std::logic_error);
}

TEST_P(RenderBackendProtocolTest, UnbalancedClipsAreProgrammingErrors) {
    _backend.BeginFrame(Color{});
    EXPECT_THROW(_backend.PopClip(), std::logic_error);
    _backend.PushClip(Rect{0.0f, 0.0f, 10.0f, 10.0f});
    // One clip is still pushed here, so Present must throw.
    EXPECT_THROW(_backend.Present(), std::logic_error);
    // The frame still ended, and the next one starts without the stale clip.
    _backend.BeginFrame(Color{});
    EXPECT_THROW(_backend.PopClip(), std::logic_error);
    _backend.Present();
}

TEST_P(RenderBackendProtocolTest, TexturesOfAnotherBackendAreRejected) {
    _backend.BeginFrame(Color{});
    EXPECT_THROW(_backend.DrawImage(TextureHandle{999, 4, 4}, Rect{0.0f, 0.0f, 4.0f, 4.0f}, ImageStyle{}),
                 std::logic_error);
    _backend.Present();
}

INSTANTIATE_TEST_SUITE_P(Backends, RenderBackendProtocolTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Null" : "Sdl";
                         });

}  // namespace
}  // namespace Platform
