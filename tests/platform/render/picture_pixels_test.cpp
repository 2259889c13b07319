/*
 * Checks the choice of size for decoding a picture, given its file size and the scale it is shown
 * at, and when a smaller decoded copy has to be decoded again. A scale that is not a number asks
 * for the full file size but never for another decoding.
 */
#include "platform/render/picture_pixels.h"

#include <gtest/gtest.h>

#include <limits>

namespace Platform {
namespace {

TEST(PicturePixelsTest, DecodesAtTheShownShareOfTheFileAndAgainOnlyWhenClearlyLarger) {
    using PicturePixels::DecodedSize;
    using PicturePixels::NeedsMore;
    const Vector2Int icon{128, 96};
    EXPECT_EQ(DecodedSize(icon, 0.5f), (Vector2Int{64, 48}));
    EXPECT_EQ(DecodedSize(icon, 1.0f), icon);
    EXPECT_EQ(DecodedSize(icon, 3.0f), icon) << "never larger than the file";
    EXPECT_EQ(DecodedSize(icon, std::numeric_limits<float>::quiet_NaN()), icon);
    // 3 * 0.01 is far below one pixel and is raised to 1, while 200 * 0.01 gives 2.
    EXPECT_EQ(DecodedSize(Vector2Int{3, 200}, 0.01f), (Vector2Int{1, 2})) << "at least a pixel";

    // A scale of 0.52 would want about 67x50, close enough to 64x48; 0.6 would want about 77x58.
    EXPECT_FALSE(NeedsMore({64, 48}, icon, 0.52f)) << "within the margin";
    EXPECT_TRUE(NeedsMore({64, 48}, icon, 0.6f));
    EXPECT_FALSE(NeedsMore(icon, icon, 4.0f)) << "decoded as the file already";
    EXPECT_FALSE(NeedsMore({64, 48}, icon, std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
}  // namespace Platform
