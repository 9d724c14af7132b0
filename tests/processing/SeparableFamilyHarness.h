#pragma once
// Shared pieces of the separable blend family tests: one element's stored
// inputs, running process5 over them, the double reference of a mode and
// the checks every family repeats (factories, type tuples).

#include "OperationHarness.h"

#include "document/blending/SeparableReference.h"
#include "processing/CombinerOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace Orvik::DataStorage::TestHelpers::SeparableFamily {

using Entry = ProcessingPtr (*)(int, int, int, int, int);
using Codes = std::array<int, 4>; // result, backdrop (colour and alpha), layer colour, layer alpha
using Orvik::Document::TestReference::Separable;

inline ProcessingPtr makeWith(Entry entry, const Codes& c, float opacity, bool complement)
{
    ProcessingPtr op = entry(c[0], c[1], c[1], c[2], c[3]);
    op->setOpacity(opacity);
    static_cast<CombinerOperation&>(*op).setComplement(complement);
    return op;
}

// The inputs of one element, as stored samples.
struct Sample {
    double b, ab, s, la;
};

// Runs op over the samples laid out as a block of the given size (row after
// row, rows 64 apart unless the block is one row); the results in order.
// inPlace: 1 writes over the backdrop colour, 2 over the layer colour.
inline std::vector<double> run(BaseDataProcessing& op, const std::vector<Sample>& in, ISize size,
                               int inPlace = 0)
{
    Block r(op.getArgType(0)), b(op.getArgType(1)), ab(op.getArgType(2)), s(op.getArgType(3)),
        la(op.getArgType(4));
    auto at = [&](std::size_t k) {
        return size.height == 1 ? int(k) : int(k / size.width * 64 + k % size.width);
    };
    for (std::size_t k = 0; k < in.size(); ++k) {
        b.set(at(k), in[k].b);
        ab.set(at(k), in[k].ab);
        s.set(at(k), in[k].s);
        la.set(at(k), in[k].la);
    }
    Block& out = inPlace == 1 ? b : inPlace == 2 ? s : r;
    op.process5(out.data(), b.data(), ab.data(), s.data(), la.data(), size, 0);
    std::vector<double> got;
    for (std::size_t k = 0; k < in.size(); ++k)
        got.push_back(out.get(at(k)));
    return got;
}

// The same run with the processor level forced (0: the scalar loops).
inline std::vector<double> runAt(int cpuLevel, BaseDataProcessing& op, const std::vector<Sample>& in,
                                 ISize size)
{
    CpuLevelScope scope(cpuLevel);
    return run(op, in, size);
}

// One element on the scalar loop (width 1) and on the vector path where the
// family has one (16 equal elements on a capable processor).
inline double scalarOf(BaseDataProcessing& op, const Sample& v)
{
    return run(op, {v}, {1, 1})[0];
}

inline double vectorOf(BaseDataProcessing& op, const Sample& v)
{
    CpuLevelScope level(1);
    return run(op, std::vector<Sample>(16, v), {16, 1})[0];
}

inline bool sameValue(double got, double want)
{
    return (std::isnan(got) && std::isnan(want)) || float(got) == float(want);
}

// The 4096 full-cover 8-bit pairs of backdrops b0 to b0 + 15 over every layer level.
inline std::vector<Sample> eightBitPairsFrom(int b0)
{
    std::vector<Sample> in;
    for (int k = 0; k < 4096; ++k)
        in.push_back({double(b0 + k / 256), 255, double(k % 256), 255});
    return in;
}

// ---- the double reference ----

inline double normalised(int type, double x)
{
    return type == -1   ? double(float(x) * (1.0f / 255.0f))
           : type == -2 ? double(float(x) * (1.0f / 65535.0f))
                        : double(float(x));
}


// The normalised result of one element by the double reference.
inline double referenceOver(Separable kind, const Codes& c, double opacity, bool complement, const Sample& v)
{
    return Orvik::Document::TestReference::separableOver(
        kind, normalised(c[2], v.s), normalised(c[3], v.la) * opacity, normalised(c[1], v.b),
        normalised(c[1], v.ab), complement);
}

// Whether a normalised reference lies within 1e-3 of an 8-bit step of a
// rounding tie in the type.
inline bool nearHalf(double ref, int type)
{
    const double scaled = ref * fullOf(type);
    return std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3 / 255 * fullOf(type);
}

// Integers exact, or one step off within 1e-3 of an 8-bit step of a tie;
// floats within 1e-6.
inline ::testing::AssertionResult matches(int type, double got, double ref)
{
    if (type == -3) {
        if (std::fabs(got - ref) <= 1e-6)
            return ::testing::AssertionSuccess();
    } else {
        const double scaled = std::clamp(ref * fullOf(type), 0.0, fullOf(type));
        const double rounded = std::floor(scaled + 0.5);
        const bool nearTie = std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-3 / 255 * fullOf(type);
        if (got == rounded || (nearTie && std::fabs(got - rounded) <= 1))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", reference " << ref;
}

// Nominal 8-bit levels as samples of a type.
inline Sample levels(const Codes& c, int b, int ab, int s, int la)
{
    return {level(c[1], b), level(c[1], ab), level(c[2], s), level(c[3], la)};
}

// ---- checks every family repeats ----

// The 81 members of one entry: each built fresh, with its codes, full
// opacity and no flag, each of its own type.
inline void expectAll81MembersFresh(Entry entry, const char* name)
{
    std::set<const void*> vtables;
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes) {
                    ProcessingPtr op = entry(a, b, b, c, d);
                    ASSERT_TRUE(op) << name;
                    const int want[] = {a, b, b, c, d, 0};
                    for (int i = 0; i < 6; ++i)
                        EXPECT_EQ(op->getArgType(i), want[i]);
                    EXPECT_EQ(op->refCount(), 1);
                    EXPECT_EQ(op->opacity(), 1.0f);
                    EXPECT_EQ(static_cast<CombinerOperation&>(*op).clampedOpacity(), 1.0f);
                    EXPECT_FALSE(op->isComplemented());
                    vtables.insert(*reinterpret_cast<const void* const*>(op.get()));
                }
    EXPECT_EQ(vtables.size(), 81u) << name;
}

// Every type tuple, plain and flagged, at opacity 0.7 over eight rows of
// levels: the same in place over the backdrop (and over the layer colour when
// asked) as apart, and within matches() of the reference.
inline void expectEveryTupleMatches(Entry entry, Separable kind, const char* name, bool layerInPlace = false)
{
    const int rows[][4] = {{77, 0, 200, 0},      {200, 255, 100, 255}, {100, 255, 200, 255},
                           {128, 128, 192, 255}, {50, 255, 30, 128},   {255, 200, 0, 77},
                           {10, 0, 240, 90},     {180, 60, 250, 1}};
    for (int a : kCodes)
        for (int b : kCodes)
            for (int c : kCodes)
                for (int d : kCodes)
                    for (bool complement : {false, true}) {
                        const Codes codes{a, b, c, d};
                        ProcessingPtr op = makeWith(entry, codes, 0.7f, complement);
                        std::vector<Sample> in;
                        for (const auto& r : rows)
                            in.push_back(levels(codes, r[0], r[1], r[2], r[3]));
                        const std::vector<double> apart = run(*op, in, {8, 1});
                        if (a == b)
                            EXPECT_EQ(run(*op, in, {8, 1}, 1), apart);
                        if (layerInPlace && a == c)
                            EXPECT_EQ(run(*op, in, {8, 1}, 2), apart);
                        for (std::size_t k = 0; k < in.size(); ++k) {
                            const double ref = referenceOver(kind, codes, double(0.7f), complement, in[k]);
                            EXPECT_TRUE(matches(a, apart[k], ref))
                                << name << " (" << a << ", " << b << ", " << c << ", " << d << ") flag "
                                << complement << " element " << k;
                        }
                    }
}

} // namespace Orvik::DataStorage::TestHelpers::SeparableFamily
