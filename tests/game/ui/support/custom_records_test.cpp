/*
 * Color and vector records are converted to platform values and back, then written and read as
 * plain floats. Both share one tape without separators, so each must read back as many floats as
 * it wrote, in the same order.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game/ui/support/custom_color.h"
#include "game/ui/support/custom_vector3.h"

namespace {

// Stands in for the save writer and reader: the records only use their float calls.
struct FloatTape {
    std::vector<float> values;
    std::size_t position = 0;
    void WriteFloat(float value) { values.push_back(value); }
    // The checked access throws past the end, so a record that reads too much fails the test.
    float ReadFloat() { return values.at(position++); }
};

TEST(CustomRecordsTest, ConvertDroppingAlphaAndRoundTripThroughTheSaveCalls) {
    CustomColor color(Platform::Color{0.25f, 0.5f, 0.75f, 0.1f});
    EXPECT_EQ(color.ToColor(), (Platform::Color{0.25f, 0.5f, 0.75f, 1.0f}));
    CustomVector3 vector(Platform::Vector3{1.5f, -2.0f, 3.25f});
    EXPECT_EQ(vector.ToVector3(), (Platform::Vector3{1.5f, -2.0f, 3.25f}));

    FloatTape tape;
    color.WriteTo(tape);
    vector.WriteTo(tape);
    // Three floats per record: the alpha of 0.1 is not written, and ToColor supplies 1.
    EXPECT_EQ(tape.values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.5f, -2.0f, 3.25f}));
    EXPECT_EQ(CustomColor::ReadFrom(tape), color);
    EXPECT_EQ(CustomVector3::ReadFrom(tape), vector);
}

}  // namespace
