// Run converters: extra channels pass, are filled opaque or dropped;
// formats beyond the working area are refused.

#include "color/Processing.h"
#include "color/XForm.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Orvik::CMM;

namespace {

// A transform whose per-pixel function swaps samples 0 and 2.
struct SwapTransform : cXForm {
    SwapTransform()
    {
        pixelFn = [](const cXForm&, const std::uint16_t* in, std::uint16_t* out) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        };
    }
};

// Device formats without colour space.
constexpr std::uint32_t kDev16 = 3 * 8 + 2;
constexpr std::uint32_t kDevA16 = (1 << 7) | kDev16;
constexpr std::uint32_t kDevA8 = (1 << 7) | (3 * 8 + 1);
constexpr std::uint32_t kDevGrayA16 = (1 << 7) | (1 * 8 + 2);

} // namespace

TEST(ProcessingTest, ExtraChannelsTable)
{
    const SwapTransform t;
    {   // missing alpha arrives opaque
        const std::vector<std::uint16_t> src = {1, 2, 3, 4, 5, 6};
        std::vector<std::uint8_t> dst(8, 7);
        cInternalProcessing{&t, kDev16, kDevA8}.process(src.data(), dst.data(), 2);
        EXPECT_EQ(dst[3], 255);
        EXPECT_EQ(dst[7], 255);
    }
    {   // alpha passes unchanged
        const std::vector<std::uint16_t> src = {1, 2, 3, 0x1234};
        std::vector<std::uint16_t> dst(4);
        cInternalProcessing{&t, kDevA16, kDevA16}.process(src.data(), dst.data(), 1);
        EXPECT_EQ(dst, (std::vector<std::uint16_t>{3, 2, 1, 0x1234}));
    }
    {   // alpha dropped
        const std::vector<std::uint16_t> src = {1, 2, 3, 0x1234};
        std::vector<std::uint16_t> dst(4, 9);
        cInternalProcessing{&t, kDevA16, kDev16}.process(src.data(), dst.data(), 1);
        EXPECT_EQ(dst, (std::vector<std::uint16_t>{3, 2, 1, 9}));
    }
    {   // gray alpha sits in slot 3 on both sides
        const std::vector<std::uint16_t> src = {0x4000, 0x2222};
        std::vector<std::uint16_t> dst(2);
        cInternalProcessing{&t, kDevGrayA16, kDevGrayA16}.process(src.data(), dst.data(), 1);
        EXPECT_EQ(dst, (std::vector<std::uint16_t>{0x4000, 0x2222}));
    }
}

TEST(ProcessingTest, CountZeroWritesNothing)
{
    const SwapTransform t;
    std::uint16_t dst[4] = {7, 7, 7, 7};
    cInternalProcessing{&t, kDev16, kDev16}.process(nullptr, dst, 0);
    EXPECT_EQ(dst[0], 7);
}

TEST(ProcessingTest, FormatsBeyondTheWorkingAreaAreRefused)
{
    const SwapTransform t;
    // 15 colour channels and 3 extras need 18 slots.
    const std::uint32_t wide = (3 << 7) | (15 * 8 + 2);
    EXPECT_THROW(cInternalProcessing(&t, wide, kDev16), std::invalid_argument);
    EXPECT_THROW(cInternalProcessing(&t, kDev16, wide), std::invalid_argument);
    // 14 channels and 2 extras, against a 3-slot destination with 2 extras: fits.
    EXPECT_NO_THROW(cInternalProcessing(&t, (2 << 7) | (14 * 8 + 2), (2 << 7) | kDev16));
    EXPECT_THROW(cInternalProcessing(&t, 7, kDev16), std::invalid_argument); // sample kind 7
}
