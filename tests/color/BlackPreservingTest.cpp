// CMYK to CMYK grids that keep pure black or the black plane.

#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/XForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace Orvik::CMM;

namespace {

// A profile that cannot be read comes back as a null pointer, so callers must test the result
// before using it.
std::shared_ptr<cProfile> load(const char* path)
{
    auto p = std::make_shared<cProfile>();
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return {};
    return p;
}

// googletest builds a new fixture for each test, so a profile changed in one test does not carry
// over into the next.
struct Fixture : ::testing::Test {
    void SetUp() override
    {
        in = load("/usr/share/color/icc/ghostscript/default_cmyk.icc");
        out = load("/usr/share/color/icc/ghostscript/ps_cmyk.icc");
        // A fatal failure in SetUp makes googletest skip the test body, which is why the tests
        // dereference in and out without checking them again.
        ASSERT_TRUE(in && out);
        const sCIExyY d50 = xyzToChromaticity(kD50);
        lab = BuildLabIdentityProfile(&d50);
    }
    // Only the first four of the sixteen slots carry ink; the rest stay zero. The result is a
    // vector so that whole colours can be compared with one ==.
    std::vector<int> run(const cXForm& t, std::uint16_t c, std::uint16_t m, std::uint16_t y, std::uint16_t k) const
    {
        const std::uint16_t px[16] = {c, m, y, k};
        std::uint16_t o[16] = {};
        t.apply(px, o);
        return {o[0], o[1], o[2], o[3]};
    }
    // A null output selects the fixture's own out profile. The intent is 0 throughout, matching
    // the transforms the tests build directly.
    cXForm make(std::uint32_t flags, const cProfile* output = nullptr) const
    {
        return cXForm(in.get(), kCmyk16.code(), output ? output : out.get(), kCmyk16.code(), 0, flags);
    }
    std::shared_ptr<cProfile> in, out;
    cProfile::ptr_t lab;
};

using BlackPreservingTest = Fixture;

} // namespace

TEST_F(BlackPreservingTest, PureBlackStaysPureBlackWithEitherFlag)
{
    const cXForm probe = make(cXForm::StageByStage);
    // The expected K values come from this curve, measured through a stage by stage transform that
    // has neither black flag set.
    const cToneCurve curve = cXForm::buildBlackToneCurve(probe, *in, *out, *lab, 256);
    ASSERT_EQ(curve.table.size(), 256u);
    const cXForm plain = make(0);
    // The casts give the braced list a single element type, without which the loop range could not
    // be deduced.
    for (std::uint32_t flags : {std::uint32_t(cXForm::KeepPureBlack), std::uint32_t(cXForm::KeepBlackChannel),
                                cXForm::KeepPureBlack | cXForm::KeepBlackChannel}) {
        const cXForm t = make(flags);
        ASSERT_TRUE(t.isValid());
        // On a 17-point grid nodes lie 65535 / 16 = 4095.94 apart, so 0x4000 (16384) falls almost
        // exactly on node 4 (16383.75) and interpolation adds hardly any error.
        for (std::uint16_t k : {0x1000, 0x4000, 0x8000, 0xC000, 0xFFFF}) {
            const auto got = run(t, 0, 0, 0, k);
            EXPECT_EQ(got[0], 0) << flags << " " << k;
            EXPECT_EQ(got[1], 0);
            EXPECT_EQ(got[2], 0);
            EXPECT_NEAR(got[3], curve.eval(k), 2) << flags << " " << k;
        }
        // Plain conversion mixes colour into black.
        const auto mixed = run(plain, 0, 0, 0, 0xC000);
        EXPECT_GT(mixed[0] + mixed[1] + mixed[2], 0);
    }
}

TEST_F(BlackPreservingTest, KeepPureBlackLeavesOtherColoursAsThePlainTransform)
{
    const cXForm plain = make(0), pure = make(cXForm::KeepPureBlack),
                 both = make(cXForm::KeepPureBlack | cXForm::KeepBlackChannel);
    std::mt19937 rng(9);
    // Cells away from the C = M = Y = 0 plane hold no pure-black node.
    std::uniform_int_distribution<int> u(0x1100, 0xFFFF), k(0, 0xFFFF);
    for (int i = 0; i < 2000; ++i) {
        const std::uint16_t c = std::uint16_t(u(rng)), m = std::uint16_t(u(rng)), y = std::uint16_t(u(rng)),
                            kk = std::uint16_t(k(rng));
        ASSERT_EQ(run(pure, c, m, y, kk), run(plain, c, m, y, kk));
        // With both flags set, colours off the black axis must still equal the plain result, so
        // KeepPureBlack takes precedence over keeping the black plane.
        ASSERT_EQ(run(both, c, m, y, kk), run(plain, c, m, y, kk));
    }
}

TEST_F(BlackPreservingTest, BlackPlaneHoldsTheInkLimit)
{
    // Into the built-in profile (300 % of ink) the input's rich blacks solve
    // to more ink than the output takes, and are cut back to its limit.
    const cProfile::ptr_t builtin = BuildCMYKProfile();
    for (const cProfile* output : {static_cast<const cProfile*>(out.get()), builtin.get()}) {
        SCOPED_TRACE(output == out.get() ? "ps_cmyk" : "built-in");
        const cXForm t = make(cXForm::KeepBlackChannel, output);
        ASSERT_TRUE(t.isValid());
        // The output's ink limit: the largest ink sum of its own round trip.
        const cXForm trip(output, kCmyk16.code(), output, kCmyk16.code(), 0, cXForm::StageByStage);
        std::int32_t limit = 0;
        const int points = t.linkTable.gridParams.samples;
        ASSERT_EQ(points, 17);
        // This table only supplies the grid to walk: with the same number of points as the link
        // table, the limit is measured at the same input nodes.
        cLUT probe(points, 4, 4);
        // The sampler callback captures nothing, so the transform and the running maximum travel
        // through its void pointer.
        std::pair<const cXForm*, std::int32_t*> cargo{&trip, &limit};
        probe.Sample(
            [](const std::uint16_t* in, std::uint16_t*, void* p) {
                auto* c = static_cast<std::pair<const cXForm*, std::int32_t*>*>(p);
                std::uint16_t o[16] = {};
                c->first->apply(in, o);
                *c->second = std::max<std::int32_t>(*c->second, o[0] + o[1] + o[2] + o[3]);
                return 1;
            },
            &cargo, cLUT::SampleInspectOnly);
        ASSERT_GT(limit, 0);
        const std::vector<std::uint16_t>& table = t.linkTable.table;
        // Each node holds four output values, hence the stride of 4 and n / 4 as the node number.
        // Sums need 32 bits: four full inks make 262140.
        for (std::size_t n = 0; n + 3 < table.size(); n += 4) {
            const std::int32_t cmy = table[n] + table[n + 1] + table[n + 2];
            if (cmy == 0 || n == 0) // pure K, and the white node forced to paper
                continue;
            EXPECT_LE(cmy + table[n + 3], limit + 3) << "node " << n / 4;
        }
    }
}

TEST_F(BlackPreservingTest, OutputWithoutForwardTablesIsSampledPlainly)
{
    cProfile noA2B = *out;
    // The three tags are the device to Lab or XYZ tables of the separate intents; all go, so none
    // can stand in for another.
    for (std::uint32_t tag : {makeSignature("A2B0"), makeSignature("A2B1"), makeSignature("A2B2")})
        noA2B.removeTag(tag);
    const cXForm pure = make(cXForm::KeepPureBlack, &noA2B), plain = make(0, &noA2B);
    ASSERT_TRUE(pure.isValid());
    // Comparing the whole tables covers every grid node, not just a few sampled colours.
    EXPECT_EQ(pure.linkTable.table, plain.linkTable.table);
}
