// Three-plane multiplication: worked values in every working type, the
// constant check, and the four-source driver with offsets and in place.

#include "ChannelHelpers.h"
#include "MultiSourceHarness.h"

#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

TEST(Mul3Operation, WorkedValues)
{
    // The type codes of the destination and three sources come first, then the source values and
    // the expected result.
    struct Case {
        int d, s1, s2, s3;
        double a, b, c, expected;
    };
    const double k255 = double(1.0f / 255.0f);
    // 128 cubed over 255 squared is 32.25, stored as 32; a 16-bit destination gets 32 * 257 =
    // 8224, so scaling follows the 8-bit product. In the pairing row, 33481 * 46993 reduces to
    // 24008 and then to 1392; starting with sources 2 and 3 would give 2726 and then 1393.
    const Case cases[] = {
        {-1, -1, -1, -1, 255, 255, 255, 255},
        {-1, -1, -1, -1, 1, 1, 1, 0},
        {-1, -1, -1, -1, 128, 128, 128, 32},
        {-1, -1, -1, -1, 1, 128, 255, 0}, // 32640 is a little over half of 65025
        {-2, -2, -2, -2, 65535, 65535, 65535, 65535},
        {-2, -2, -2, -2, 32768, 32768, 32768, 8192},
        {-2, -2, -2, -2, 257, 257, 257, 0},
        {-2, -2, -2, -2, 33481, 46993, 3801, 1392}, // sources 1 and 2 pair first
        {-1, -1, -1, -2, 128, 128, 32768, 32},
        {-2, -1, -1, -1, 128, 128, 128, 8224},
        {-3, -1, -1, -1, 255, 255, 255, 1.0},
        {-3, -1, -1, -1, 128, 128, 128, double(32 * float(k255))},
        {-1, -3, -1, -1, 0.5, 255, 255, 128},
        {-1, -3, -1, -1, 1.0, 255, 255, 255},
        {-1, -3, -1, -1, 2.0, 255, 255, 255},  // floats saturate
        {-1, -3, -1, -1, -0.1, 255, 255, 0},
        {-2, -3, -2, -2, 0.5, 65535, 65535, 32768},
        {-3, -3, -3, -3, 0.5, 0.5, 0.5, 0.125},
    };
    // One element and a row of 16 must agree on every case. The ties 127.5 and 32767.5 both round
    // to an even number, so rounding half up and rounding ties to even give the same answer.
    for (int width : {1, 16})
        for (const Case& c : cases) {
            ProcessingPtr op = createProcessing_mul3(c.d, c.s1, c.s2, c.s3);
            EXPECT_NEAR(runSources(*op, width, {c.a, c.b, c.c}), c.expected, 1e-7)
                << c.d << c.s1 << c.s2 << c.s3 << " " << c.a << " width " << width;
        }
    // NaN has to become 0 in an integer destination, and a float above 1 saturates at both widths.
    ProcessingPtr op = createProcessing_mul3(-1, -3, -1, -1);
    EXPECT_EQ(runSources(*op, 1, {std::nan(""), 255, 255}), 0);
    EXPECT_EQ(runSources(*op, 1, {1.5, 255, 255}), 255);
    EXPECT_EQ(runSources(*op, 16, {1.5, 255, 255}), 255);
}

TEST(Mul3Operation, ConstantCheck)
{
    ProcessingPtr op = createProcessing_mul3(-1, -1, -1, -3);
    const std::uint8_t zero = 0, five = 5;
    const float fzero = -0.0f, nan = std::nanf(""), one = 1.0f;
    // If several sources are zero, the lowest-numbered one is reported. Negative zero counts as
    // zero, while NaN does not and leads to a fill when all three are constant.
    EXPECT_EQ(op->checkConstant4(&zero, &zero, nullptr), 1);
    EXPECT_EQ(op->checkConstant4(nullptr, &zero, nullptr), 2);
    EXPECT_EQ(op->checkConstant4(nullptr, nullptr, &fzero), 3);
    EXPECT_EQ(op->checkConstant4(&five, &five, &one), kCheckFill);
    EXPECT_EQ(op->checkConstant4(&five, nullptr, &one), kCheckProcess);
    EXPECT_EQ(op->checkConstant4(&five, &five, &nan), kCheckFill);
}

TEST(Mul3Operation, DriverWithOffsetsAndInPlace)
{
    const ISize size{150, 140};
    DataChannel s1(size, -1), s2(size, -1), s3(size, -2), dst(size, -1);
    fillAll(s1, [](int x, int y) { return (x * 7 + y * 3) % 256; });
    fillAll(s2, [](int x, int y) { return (x * 5 + y * 11) % 256; });
    fillAll(s3, [](int x, int y) { return (x * 301 + y * 777) % 65536; });
    // A uniform zero tile in source 2 takes that tile's zero.
    s2.fillRect(IRect(64, 64, 128, 128), nullptr);
    // Offsets place the sources on the destination: element (x, y) reads source 2 at (x - 10, y)
    // and source 3 at (x, y - 20). Outside a source the value is zero, so the product is zero for
    // x < 10 or y < 20.
    const IPoint o1{0, 0}, o2{10, 0}, o3{0, 20};
    ProcessingPtr op = createProcessing_mul3(-1, -1, -1, -2);
    DstArg d;
    d.channel = &dst;
    d.region = Region(dst.rect());
    applyProcessing(*op, d, SrcArg{&s1, o1.x, o1.y}, SrcArg{&s2, o2.x, o2.y}, SrcArg{&s3, o3.x, o3.y});
    for (int y = 0; y < size.height; y += 3)
        for (int x = 0; x < size.width; x += 3) {
            if (x < 10 || y < 20) {
                EXPECT_EQ(elementAt(dst, x, y), 0);
                continue;
            }
            // Source 3 is 16-bit, so the 8-bit sources are widened by 257 before multiplying.
            const std::uint32_t a = std::uint32_t(elementAt(s1, x, y)) * 257;
            const std::uint32_t b = std::uint32_t(elementAt(s2, x - 10, y)) * 257;
            const std::uint32_t c = std::uint32_t(elementAt(s3, x, y - 20));
            // Each product is rounded separately, with sources 1 and 2 first. Unsigned 32 bits
            // suffice: 65535 * 65535 + 32767 is 4294868992, just below 2^32, whereas a signed int
            // would overflow.
            const std::uint32_t m = (a * b + 32767) / 65535, r = (m * c + 32767) / 65535;
            ASSERT_EQ(elementAt(dst, x, y), (r + 127) / 257) << x << "," << y;
        }

    // Source 1 as the destination itself gives the same as a separate destination.
    DataChannel inPlace(s1);
    DstArg d2;
    d2.channel = &inPlace;
    d2.region = Region(inPlace.rect());
    applyProcessing(*op, d2, SrcArg{&inPlace, 0, 0}, SrcArg{&s2, 10, 0}, SrcArg{&s3, 0, 20});
    // The comparison covers the area where all three sources overlap; the zero margins were
    // checked in the loop above.
    for (int y = 20; y < size.height; ++y)
        for (int x = 10; x < size.width; ++x)
            ASSERT_EQ(elementAt(inPlace, x, y), elementAt(dst, x, y)) << x << "," << y;

    // A source of the wrong type in argument 3.
    DataChannel wrong(size, -1);
    // The operation was created for a 16-bit third source, and reading 8-bit storage as 16-bit
    // would use the wrong element size. The driver has to reject the mismatch with an exception.
    EXPECT_THROW(applyProcessing(*op, d, SrcArg{&s1}, SrcArg{&s2}, SrcArg{&wrong}), std::logic_error);
}

TEST(Mul3Operation, VectorPathMatchesScalarLoop)
{
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> level(0, 65535);
    for (int d : kCodes)
        for (int a : kCodes)
            for (int b : kCodes)
                for (int c : kCodes) {
                    Block s1(a), s2(b), s3(c), vec(d), sca(d);
                    // One draw from 0 to 65535 serves every type: its remainder by 256 for 8-bit,
                    // the number itself for 16-bit, and a fraction from 0 to 1 for float.
                    auto value = [&](int type) {
                        const int v = level(rng);
                        return type == -1 ? v % 256 : type == -2 ? v : v / 65535.0;
                    };
                    for (int i = 0; i < 4096; ++i) {
                        s1.set(i, value(a));
                        s2.set(i, value(b));
                        s3.set(i, value(c));
                    }
                    ProcessingPtr op = createProcessing_mul3(d, a, b, c);
                    for (Block* out : {&vec, &sca}) {
                        // The level is set before process4 runs and lasts for one pass of the
                        // loop, so the first output uses level 1 and the second the scalar level
                        // 0.
                        CpuLevelScope cpu(out == &vec ? 1 : 0);
                        op->process4(out->data(), s1.data(), s2.data(), s3.data(), ISize{4096, 1}, 0);
                    }
                    // Floats rounded into integers may differ by one unit (ties to even).
                    const bool rounded = a == -3 || b == -3 || c == -3 || d != -3;
                    const bool allFloat = a == -3 && b == -3 && c == -3;
                    // All-float products must match exactly. A float result that passed through
                    // integers may differ by one 8-bit step, 1 / 255, plus a small float error;
                    // integer destinations may differ by one unit.
                    const double unit = d == -3 ? (allFloat ? 0 : 1.0 / 255 + 1e-6) : rounded ? 1 : 0;
                    for (int i = 0; i < 4096; ++i)
                        ASSERT_NEAR(vec.get(i), sca.get(i), unit) << d << a << b << c << " at " << i;
                }
}
