/*
 * Checks how ScreenMetrics turns an output size and optional insets into a safe rectangle with a
 * bottom-left origin, how it announces size changes, and how it reads insets from text or from an
 * environment variable. The variable is process-wide state, so a scoped helper sets it before a
 * ScreenMetrics is constructed and clears it when the scope ends.
 */
#include "platform/render/screen_metrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/core/log.h"

namespace Platform {
namespace {

// Sets the safe-area variable for the duration of a test.
class SafeAreaVariable {
public:
    explicit SafeAreaVariable(const char* value) { ::setenv("PANTRYLAB_SAFE_AREA", value, 1); }
    ~SafeAreaVariable() { ::unsetenv("PANTRYLAB_SAFE_AREA"); }
};

TEST(ScreenMetrics, SafeAreaIsTheWholeOutputUnlessInsetsAreSet) {
    ScreenMetrics screen(Vector2Int{540, 960});
    EXPECT_EQ(screen.SafeArea(), (Rect{0.0f, 0.0f, 540.0f, 960.0f}));
    screen.SetSafeAreaInsets(SafeAreaInsets{88.0f, 0.0f, 34.0f, 10.0f});
    // The insets are top, right, bottom, left: x = 10, y = 34, width = 540 - 10 - 0 = 530, height
    // = 960 - 88 - 34 = 838.
    EXPECT_EQ(screen.SafeArea(), (Rect{10.0f, 34.0f, 530.0f, 838.0f}));
    screen.SetSize(Vector2Int{50, 100});  // insets larger than the output leave an empty area
    screen.SetSafeAreaInsets(SafeAreaInsets{80.0f, 30.0f, 40.0f, 30.0f});
    // 50 - 30 - 30 and 100 - 80 - 40 are both negative, so the size clamps to 0 while the origin
    // stays at the left and bottom insets.
    EXPECT_EQ(screen.SafeArea(), (Rect{30.0f, 40.0f, 0.0f, 0.0f}));
    screen.SetSafeAreaInsets(std::nullopt);
    EXPECT_EQ(screen.SafeArea(), (Rect{0.0f, 0.0f, 50.0f, 100.0f}));
}

TEST(ScreenMetrics, SizeChangesAreObservable) {
    ScreenMetrics screen(Vector2Int{540, 960});
    std::vector<Vector2Int> seen;
    auto subscription = screen.Size().Subscribe([&](const Vector2Int& size) { seen.push_back(size); });
    screen.SetSize(Vector2Int{1080, 1920});
    screen.SetSize(Vector2Int{1080, 1920});
    // Subscribing delivers the current size at once, and setting an equal size notifies nobody,
    // hence two entries.
    EXPECT_EQ(seen, (std::vector<Vector2Int>{{540, 960}, {1080, 1920}}));
    EXPECT_THROW(screen.SetSize(Vector2Int{-1, 5}), std::invalid_argument);
    screen.SetDpi(0.0f);
    EXPECT_EQ(screen.Dpi(), ScreenMetrics::DEFAULT_DPI);
}

TEST(ScreenMetrics, ParsesInsetsAsTopRightBottomLeft) {
    struct Case {
        const char* text;
        std::optional<SafeAreaInsets> expected;
    };
    const std::vector<Case> cases{
        {"88,0,34,0", SafeAreaInsets{88.0f, 0.0f, 34.0f, 0.0f}},
        {" 1.5 , 2,3 ,4 ", SafeAreaInsets{1.5f, 2.0f, 3.0f, 4.0f}},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,-2,3,4", std::nullopt},
        {"top,2,3,4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenMetrics::ParseInsets(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ScreenMetrics, ReadsInsetsFromTheEnvironment) {
    {
        SafeAreaVariable variable("100,0,50,0");
        ScreenMetrics screen(Vector2Int{540, 960});
        EXPECT_EQ(screen.SafeArea(), (Rect{0.0f, 50.0f, 540.0f, 810.0f}));
    }
    // The sink must exist before the ScreenMetrics, whose constructor logs the warning.
    CaptureLogSink capture;
    SafeAreaVariable variable("notch");
    ScreenMetrics screen(Vector2Int{540, 960});
    EXPECT_FALSE(screen.Insets().has_value());
    EXPECT_TRUE(capture.Contains("Screen: PANTRYLAB_SAFE_AREA=\"notch\"", LogLevel::Warning));
}

}  // namespace
}  // namespace Platform
