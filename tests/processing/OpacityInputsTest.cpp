// Opacities outside 0..1 and non-numbers given to setOpacity of every
// family that reads it: each acts as the opacity clamped to 0..1, a NaN as 0,
// through the constant checks and the computed pieces alike.

#include "ChannelHelpers.h"
#include "OperationHarness.h"

#include "processing/ApplyProcessing.h"
#include "processing/CombinerOperations.h"
#include "processing/OperationFactories.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::DataStorage::TestHelpers;

namespace {


// The rounded product of two values of one type.
double productOf(int type, double a, double b)
{
    // Adding 127, half of 255 rounded down, before the division rounds to the nearest level: 90
    // and 230 give 20700, and (20700 + 127) / 255 is 81.
    if (type == -1)
        return double((std::uint32_t(a) * std::uint32_t(b) + 127u) / 255u);
    // Unsigned 32 bits are just enough here: the largest case, 65535 * 65535 + 32767 = 4294868992,
    // does not wrap.
    if (type == -2)
        return double((std::uint32_t(a) * std::uint32_t(b) + 32767u) / 65535u);
    // The product is rounded to float before it widens to double, because the test compares for
    // equality and a double product would differ in the low digits.
    return double(float(a) * float(b));
}

// One row of the table. The length of what sources returns also decides which applyProcessing call
// the test makes, so it must match the number of sources the operation takes.
struct Family {
    const char* name;
    std::function<ProcessingPtr(int type)> make;
    // The sources in argument order, from the two varying values p and q
    // and the type's full value f.
    std::function<std::vector<double>(double p, double q, double f)> sources;
    // The result at opacity 0 and at opacity 1.
    std::function<double(int type, double p, double q, double f)> atZero, atOne;
};

} // namespace

// Runs each family in each element type, on uniform and on varying sources, at each listed
// opacity, and compares the whole 64 by 64 result for exact equality with atOne or atZero. No
// tolerance is allowed, so the formulas in the table must repeat the operation's own rounding.
TEST(OpacityInputs, ActAsTheClampedOpacityWithNaNAsZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Opacity {
        float value;
        bool full; // acts as 1, else as 0
    };
    // Both signs of NaN and of zero are listed, and 1.0000001f is the next float above 1, so the
    // clamp is tried right at its edges as well as far outside them.
    const Opacity opacities[] = {{nan, false},  {-nan, false},        {-inf, false}, {-1.0f, false},
                                 {-0.0f, false}, {0.0f, false},       {inf, true},   {2.0f, true},
                                 {1.0f, true},  {1.0000001f, true}};
    // Turns a factory of five type codes into one that takes a single type for all of them. The
    // inner lambda copies the function pointer, so it stays valid after this call returns.
    const auto five = [](ProcessingPtr (*f)(int, int, int, int, int)) {
        return [f](int t) { return f(t, t, t, t, t); };
    };
    // Blend modes over an opaque backdrop with an opaque layer.
    const auto overOpaque = [](double p, double q, double f) { return std::vector<double>{p, f, q, f}; };
    // The expected result at opacity 0 for the families that then give back their first source
    // unchanged.
    const auto backdrop = [](int, double p, double, double) { return p; };
    const Family families[] = {
        {"normal", five(&createProcessing_blend), overOpaque, backdrop,
         [](int, double, double q, double) { return q; }},
        {"multiply", five(&createProcessing_multiply), overOpaque, backdrop,
         [](int t, double p, double q, double) { return productOf(t, p, q); }},
        {"union", [](int t) { return createProcessing_alpha_blend(t, t, t); },
         [](double p, double, double f) { return std::vector<double>{p, f}; }, backdrop,
         [](int, double, double, double f) { return f; }},
        {"ipol3", [](int t) { return createProcessing_ipol3(t, t, t, t); },
         [](double p, double q, double f) { return std::vector<double>{p, q, f}; }, backdrop,
         [](int, double, double q, double) { return q; }},
        // Below full weight the mix runs on the 16-bit scale, floats too.
        {"ipol5", [](int t) { return createProcessing_ipol5(t, t, t, t); },
         [](double p, double q, double f) { return std::vector<double>{p, f, q, f, f}; },
         [](int t, double p, double, double) {
             // A float p is expected to come back through the 16-bit scale: 90/255 becomes 23130
             // and is then multiplied by 1/65535. The steps stay in float because the result can
             // differ from p in its last place and is compared exactly.
             return t == -3 ? double(float(std::uint32_t(float(p) * 65535.0f + 0.5f)) * (1.0f / 65535.0f)) : p;
         },
         [](int, double, double q, double) { return q; }},
        {"dissolve", [](int t) { return createProcessing_alpha_dissolve(t, t, 0); },
         [](double, double, double f) { return std::vector<double>{f}; },
         [](int, double, double, double) { return 0.0; }, [](int, double, double, double f) { return f; }},
    };
    const IRect tile{0, 0, 64, 64};
    for (const Family& family : families)
        for (int type : kCodes)
            for (const bool uniform : {false, true}) {
                const double f = fullOf(type);
                // Uniform sources hold levels 90 and 230 everywhere. In the varying case q takes
                // the pattern with its coordinates swapped and inverted, so it does not simply
                // follow p.
                const auto p = [&](int x, int y) { return uniform ? level(type, 90) : level(type, int(pattern(x, y))); };
                const auto q = [&](int x, int y) {
                    return uniform ? level(type, 230) : level(type, 255 - int(pattern(y, x)));
                };
                // The sources, each filled from its formula.
                const std::size_t count = family.sources(0, 0, f).size();
                // The values passed to sources just above do not matter, since only the length of
                // the list is used.
                std::vector<DataChannel> channels;
                for (std::size_t k = 0; k < count; ++k) {
                    channels.emplace_back(ISize{64, 64}, type);
                    fillAll(channels.back(), [&](int x, int y) { return family.sources(p(x, y), q(x, y), f)[k]; });
                }
                std::vector<SrcArg> args;
                // The addresses are taken only once all channels are in the vector. Taken inside
                // the filling loop, they would dangle as soon as the vector grew and moved its
                // elements.
                for (const DataChannel& c : channels)
                    args.push_back({&c, 0, 0});
                for (const Opacity& o : opacities) {
                    SCOPED_TRACE(testing::Message() << family.name << " type " << type << " uniform " << uniform
                                                    << " opacity " << o.value);
                    // A new operation for each opacity keeps anything set by the previous one from
                    // reaching this run.
                    ProcessingPtr op = family.make(type);
                    ASSERT_TRUE(op);
                    op->setOpacity(o.value);
                    DataChannel out(ISize{64, 64}, type);
                    // The destination starts at 7, which is no source's content, so at opacity 0
                    // the expected value has to be written and cannot just be left in place.
                    fillAll(out, [](int, int) { return 7.0; });
                    const DstArg dst = dstArg(out, tile);
                    switch (count) {
                    case 1: applyProcessing(*op, dst, args[0]); break;
                    case 2: applyProcessing(*op, dst, args[0], args[1]); break;
                    case 3: applyProcessing(*op, dst, args[0], args[1], args[2]); break;
                    case 4: applyProcessing(*op, dst, args[0], args[1], args[2], args[3]); break;
                    default: applyProcessing(*op, dst, args[0], args[1], args[2], args[3], args[4]); break;
                    }
                    const Elements got(out);
                    int wrong = 0;
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x) {
                            const double want = o.full ? family.atOne(type, p(x, y), q(x, y), f)
                                                       : family.atZero(type, p(x, y), q(x, y), f);
                            // Every mismatch is counted but only the first is printed, so a broken
                            // case does not flood the log with 4096 messages. A NaN result counts
                            // as wrong too, as it is unequal to any expected value.
                            if (got(x, y) != want && wrong++ == 0)
                                ADD_FAILURE() << "at " << x << "," << y << ": " << got(x, y) << ", expected " << want;
                        }
                    EXPECT_EQ(wrong, 0);
                }
            }
}
