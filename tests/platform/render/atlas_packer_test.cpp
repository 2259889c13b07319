/*
 * Checks how rectangles are placed on one square atlas page shared by pictures and texts. Allocate
 * returns a region of the requested size, with the padding kept free around it, or nothing when
 * there is no room. The two sides use up the same page, but ClearTexts frees the texts alone, and
 * some rows are held back from pictures so that text still fits.
 */
#include "platform/render/atlas_packer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform {
namespace {

using Side = AtlasPacker::Side;

// Two padded regions share no pixel.
bool Apart(const AtlasRegion& a, const AtlasRegion& b) {
    constexpr int P = AtlasPacker::PADDING;
    // Grows both regions by the padding and asks whether one ends before the other begins along
    // either axis. Touching paddings count as apart, so the regions themselves are at least twice
    // the padding away from each other.
    return a.x + a.width + P <= b.x - P || b.x + b.width + P <= a.x - P || a.y + a.height + P <= b.y - P ||
           b.y + b.height + P <= a.y - P;
}

TEST(AtlasPackerTest, RegionsKeepTheirPaddingApartAndInsideThePage) {
    AtlasPacker packer(256);
    std::vector<AtlasRegion> placed;
    // Icons, marks and text strips of mixed sizes, until both sides meet.
    const int sizes[][2] = {{60, 60}, {30, 20}, {100, 12}, {60, 60}, {8, 8}, {120, 40}, {60, 61}};
    for (int round = 0; round < 20; ++round) {
        for (const auto& size : sizes) {
            // Alternating by round makes both sides grow together and compete for the same rows.
            const Side side = round % 2 == 0 ? Side::Pictures : Side::Texts;
            // Refusals are expected: with padding, the 20 rounds ask for about 379,000 pixels of a
            // page that has 65,536.
            if (auto region = packer.Allocate(size[0], size[1], side)) {
                EXPECT_EQ(region->width, size[0]);
                EXPECT_EQ(region->height, size[1]);
                placed.push_back(*region);
            }
        }
    }
    // Without enough placed regions the pair check below would pass while proving little.
    ASSERT_GT(placed.size(), 10u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const AtlasRegion& r = placed[i];
        EXPECT_GE(r.x, AtlasPacker::PADDING);
        EXPECT_GE(r.y, AtlasPacker::PADDING);
        EXPECT_LE(r.x + r.width + AtlasPacker::PADDING, 256);
        EXPECT_LE(r.y + r.height + AtlasPacker::PADDING, 256);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            EXPECT_TRUE(Apart(r, placed[j])) << "regions " << i << " and " << j << " overlap";
        }
    }
}

TEST(AtlasPackerTest, ClearingTheTextsFreesTheirRoomAndKeepsThePictures) {
    AtlasPacker packer(64);
    // With a pixel of padding on each side this takes 64x32, half of the page; the text of the
    // same size takes the other half.
    const auto picture = packer.Allocate(62, 30, Side::Pictures);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(packer.Allocate(62, 30, Side::Texts));
    // The page is full on both sides now.
    EXPECT_FALSE(packer.Allocate(10, 10, Side::Texts));
    EXPECT_FALSE(packer.Allocate(10, 10, Side::Pictures));
    packer.ClearTexts();
    // The size that filled the text half before must fit again, without touching the picture
    // placed earlier.
    const auto text = packer.Allocate(62, 30, Side::Texts);
    ASSERT_TRUE(text);
    EXPECT_TRUE(Apart(*picture, *text));
}

TEST(AtlasPackerTest, PicturesLeaveTheLastRowsToTextBlocks) {
    AtlasPacker packer(64);
    const int reserve = packer.TextReserve();
    // Keeps the text height requested below, the reserve less its two paddings, above zero.
    ASSERT_GT(reserve, 2 * AtlasPacker::PADDING);
    // Refused on an empty page because it would need the reserved rows; a text of this size is
    // accepted on a page of 64.
    EXPECT_FALSE(packer.Allocate(62, 62, Side::Pictures));
    // With its padding this is exactly 64 minus the reserve high, so it uses up the rows open to
    // pictures. The text below then fills the reserve to the last row.
    ASSERT_TRUE(packer.Allocate(62, 64 - reserve - 2 * AtlasPacker::PADDING, Side::Pictures));
    EXPECT_FALSE(packer.Allocate(1, 1, Side::Pictures)) << "no row is left for pictures";
    EXPECT_TRUE(packer.Allocate(62, reserve - 2 * AtlasPacker::PADDING, Side::Texts));
}

TEST(AtlasPackerTest, RefusesWhatCannotFit) {
    AtlasPacker packer(64);
    EXPECT_FALSE(packer.Allocate(63, 10, Side::Pictures));  // with its padding it is wider than the page
    EXPECT_FALSE(packer.Allocate(0, 10, Side::Pictures));
    EXPECT_TRUE(packer.Allocate(62, 62, Side::Texts));
    // A page of 2 pixels would be used up by the padding alone.
    EXPECT_THROW(AtlasPacker(2), std::invalid_argument);
}

}  // namespace
}  // namespace Platform
