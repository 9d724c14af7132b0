// The built-in CMYK profile: its generator reproduces the committed
// resource, and the profile matches the measured patches it was fitted to.

#include "color/BuiltinProfiles.h"
#include "color/CmykProfileMaker.h"
#include "color/ColorMath.h"
#include "color/XForm.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orvik::CMM;

namespace {

// Packs four characters with the first in the top byte: "A2B1" becomes 0x41324231. Unlike
// makeSignature it takes a pointer, so it works on loop variables. The string must have at least
// four characters. The casts through uint8_t stop a negative char from spreading its sign into the
// higher bytes.
std::uint32_t sigOf(const char* t)
{
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
}

// The measured patches are read from this path. If the file is absent the reader returns an empty
// list, and SetUp then fails every test of the fixture.
const QString kPatches = QStringLiteral("/usr/share/color/icc/FOGRA39L.ti3");

// Patches and profile are made once for the whole suite, because reading and building them for
// each test would be slow. The tests share both, so they must treat them as read-only.
struct CmykProfileTest : ::testing::Test {
    static void SetUpTestSuite()
    {
        patches = new std::vector<sCmykPatch>(readCmykPatches(kPatches));
        profile = new cProfile::ptr_t(BuildCMYKProfile());
    }
    static void TearDownTestSuite()
    {
        delete patches;
        delete profile;
    }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests can use
        // patches->front() and the profile without checks of their own.
        ASSERT_EQ(patches->size(), 1617u);
        ASSERT_TRUE(*profile);
    }
    // Dereferences the lookup directly, so the name has to be a LUT tag that the profile holds.
    static const cLUT& lut(const char* s) { return *profile->data()->tag<cLUT>(sigOf(s)); }
    // The first patch is the bare paper, which serves as the white for all the others.
    static sCIELab relative(const sCmykPatch& p) { return paperRelativeLab(p.lab, patches->front().lab); }
    static std::vector<sCmykPatch>* patches;
    static cProfile::ptr_t* profile;
};
std::vector<sCmykPatch>* CmykProfileTest::patches = nullptr;
cProfile::ptr_t* CmykProfileTest::profile = nullptr;

// Gives Eval room for 16 channels, although three are decoded.
sCIELab evalLab(const cLUT& lut, const std::uint16_t* in)
{
    std::uint16_t out[16] = {};
    lut.Eval(in, out);
    return decodeLab16(out);
}

// Patch inks are fractions from 0 to 1, so full ink becomes 65535.
void toCmyk16(const sCmykPatch& p, std::uint16_t out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = saturate16(double(p.cmyk[i]) * 65535.0);
}

} // namespace

TEST_F(CmykProfileTest, GeneratorReproducesTheResource)
{
    QFile f(QStringLiteral(":/profile/cmyk.icc"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray committed = f.readAll();
    // The match is byte for byte: any change to the generator's output needs the resource
    // regenerated with it. EXPECT_TRUE on the comparison avoids printing both byte arrays when
    // they differ.
    EXPECT_TRUE(makeCmykProfileBytes(*patches) == committed);
}

TEST_F(CmykProfileTest, HeaderAndTags)
{
    const cProfile& p = *profile->data();
    // Version 2.1: the major number is in the top byte, the minor one in the next half byte.
    EXPECT_EQ(p.version, 0x02100000u);
    EXPECT_EQ(p.deviceClass, makeSignature("prtr"));
    EXPECT_EQ(p.colorSpace, makeSignature("CMYK"));
    EXPECT_EQ(p.pcs, makeSignature("Lab "));
    for (const char* t : {"desc", "cprt", "wtpt", "A2B0", "A2B1", "A2B2", "B2A0", "B2A1", "B2A2", "gamt"})
        EXPECT_TRUE(p.hasTag(sigOf(t))) << t;
    ASSERT_TRUE(p.tag<QString>(makeSignature("desc")));
    EXPECT_EQ(*p.tag<QString>(makeSignature("desc")), QStringLiteral("Quillmere CMYK coated"));
    // The resource has no 'dmnd': the builder adds it.
    ASSERT_TRUE(p.tag<QString>(makeSignature("dmnd")));
    EXPECT_EQ(*p.tag<QString>(makeSignature("dmnd")), QStringLiteral("CMYK built-in"));
    // The paper patch is the media white.
    const sCIELab paper = xyzToLab(p.mediaWhitePoint);
    // Unlike the relative values used elsewhere in this fixture, this compares the paper's
    // absolute colour. The small tolerance covers rounding in the stored white.
    EXPECT_LT(labDistance(paper, patches->front().lab), 0.05f);
}

TEST_F(CmykProfileTest, A2BMatchesThePatches)
{
    const cLUT& a2b = lut("A2B1");
    double sum = 0.0, worst = 0.0;
    for (const sCmykPatch& p : *patches) {
        std::uint16_t in[4];
        toCmyk16(p, in);
        // A2B1 gives colours relative to the media, so the measured value is first brought to the
        // paper's white. Otherwise the tint of the paper would count as an error in every light
        // patch.
        const double e = labDistance(evalLab(a2b, in), relative(p));
        sum += e;
        worst = std::max(worst, e);
    }
    // A low mean alone could hide a few bad patches, so the worst one has its own, wider limit.
    EXPECT_LE(sum / patches->size(), 1.0);
    EXPECT_LE(worst, 5.0);
}

TEST_F(CmykProfileTest, B2AThenA2BReturnsInGamutPatches)
{
    const cLUT &a2b = lut("A2B1"), &b2a = lut("B2A1");
    double sum = 0.0;
    int count = 0;
    for (const sCmykPatch& p : *patches) {
        // Patches printed within the ink limit are inside the profile's gamut.
        if (p.cmyk[0] + p.cmyk[1] + p.cmyk[2] + p.cmyk[3] > 3.0f)
            continue;
        std::uint16_t lab[3], cmyk[16] = {};
        encodeLab16(relative(p), lab);
        // Lab to ink and back to Lab. The result is compared with the measurement, not with A2B of
        // the original inks, so the mean contains the fitting error of both tables.
        b2a.Eval(lab, cmyk);
        sum += labDistance(evalLab(a2b, cmyk), relative(p));
        ++count;
    }
    // Keeps the mean honest: if the ink filter skipped most patches, a good average would say
    // little.
    ASSERT_GT(count, 1000);
    EXPECT_LE(sum / count, 1.0);
}

TEST_F(CmykProfileTest, InkLimitHoldsOnEveryNode)
{
    for (const char* t : {"B2A0", "B2A1", "B2A2"}) {
        const cLUT& b2a = lut(t);
        ASSERT_EQ(b2a.outputChannels, 4);
        for (std::size_t i = 0; i < b2a.table.size(); i += 4) {
            const std::uint32_t total =
                std::uint32_t(b2a.table[i]) + b2a.table[i + 1] + b2a.table[i + 2] + b2a.table[i + 3];
            // Three full inks are the limit. Four values rounded separately can each gain half a
            // unit, which is the 2 allowed on top. Interpolation averages nodes, so a limit kept
            // at every node also holds for the grid's output between them.
            ASSERT_LE(total, 3u * 65535u + 2u) << t << " node " << i / 4;
        }
    }
}

TEST_F(CmykProfileTest, PureBlackStaysPureBlack)
{
    const cProfile* p = profile->data();
    // The same profile stands on both sides. Without KeepPureBlack, a K-only colour would pass
    // through Lab and could return as a mixture of all four inks.
    const cXForm t(p, kCmyk16.code(), p, kCmyk16.code(), 0, cXForm::KeepPureBlack);
    ASSERT_TRUE(t.isValid());
    for (std::uint16_t k : {std::uint16_t(0x1000), std::uint16_t(0x8000), std::uint16_t(0xFFFF)}) {
        const std::uint16_t in[16] = {0, 0, 0, k};
        std::uint16_t out[16] = {};
        t.apply(in, out);
        // The OR is 0 just when cyan, magenta and yellow are all 0. The amount of black may
        // change, so K is only required to stay above 0.
        EXPECT_EQ(out[0] | out[1] | out[2], 0) << k;
        EXPECT_GT(out[3], 0) << k;
    }
}

// A smooth fit: one more step of any single ink never lightens much (a
// wild extrapolation in the sparse high-ink corners would).
TEST_F(CmykProfileTest, MoreInkNeverLightensMuch)
{
    const cLUT& a2b = lut("A2B1");
    const int n = a2b.gridParams.samples;
    float worst = 0.0f;
    for (std::size_t node = 0; node < a2b.table.size() / 3; ++node) {
        std::size_t stride = 1, rest = node;
        // Walks the axes from the fastest (K, stride 1) to the slowest. rest % n is the node's
        // position on the current axis: with n = 5, node 7 is at 2 on the last axis and at 1 on
        // the one before.
        for (int axis = 3; axis >= 0; --axis, stride *= std::size_t(n), rest /= std::size_t(n)) {
            // The last point of an axis has no neighbour with more ink. The stride and rest
            // updates sit in the loop header, so they still run after continue.
            if (int(rest % std::size_t(n)) == n - 1)
                continue;
            const float rise = float(a2b.table[(node + stride) * 3]) - float(a2b.table[node * 3]);
            // The first output is lightness, with 65280 codes for 100 units. Dividing by 652.8
            // turns the rise into L* units, and the limit below is 1.5 of them.
            worst = std::max(worst, rise / 652.8f);
        }
    }
    EXPECT_LE(worst, 1.5f);
}

TEST(CmykPatchReaderTest, RefusesFilesItCannotFullyRead)
{
    // The field count stays 8 while the formats below have six to eight fields, and the
    // seven-field case must still be read: the format line decides, not this number.
    const char* head = "CTI3\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n";
    const struct {
        const char* format;
        const char* row;
        std::size_t patches;
    } cases[] = {
        {"CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B", "0 10 20 30 50.5 -1 2", 1},
        {"SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B", "7 0 10 20 30 50.5 -1 2", 1},
        {"CMYK_C CMYK_M CMYK_Y LAB_L LAB_A LAB_B", "0 10 20 50.5 -1 2", 0}, // no K field
        {"CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B", "0 10 20 30 50.5 x 2", 0},
        {"CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B", "0 10 20 130 50.5 -1 2", 0}, // ink above 100
        {"CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B", "0 10 20 30 50.5 -1", 0},   // short row
    };
    for (const auto& c : cases) {
        QTemporaryFile f;
        ASSERT_TRUE(f.open());
        // The data row ends in a carriage return and line feed, so the reader must not let the
        // extra character spoil the last number.
        f.write(QByteArray(head) + c.format + "\nEND_DATA_FORMAT\nBEGIN_DATA\n" + c.row + "\r\nEND_DATA\n");
        // Closing writes the buffered text out before the reader opens the file by name. The file
        // itself exists until f goes out of scope at the end of the pass.
        f.close();
        const std::vector<sCmykPatch> got = readCmykPatches(f.fileName());
        ASSERT_EQ(got.size(), c.patches) << c.format << " / " << c.row;
        if (got.empty())
            continue;
        // Percent becomes a fraction: 30 is read as 0.30. The case with SAMPLE_ID in front gives
        // the same values, so columns are found by name and not by position.
        EXPECT_FLOAT_EQ(got[0].cmyk[3], 0.30f);
        EXPECT_FLOAT_EQ(got[0].lab.L, 50.5f);
        EXPECT_FLOAT_EQ(got[0].lab.a, -1.0f);
    }
    EXPECT_TRUE(readCmykPatches(QStringLiteral("/nonexistent.ti3")).empty());
    EXPECT_TRUE(makeCmykProfileBytes({}).isEmpty());
}

// The generator takes the paper and at least ten more patches.
TEST(CmykProfileMaker, NeedsThePaperAndElevenPatches)
{
    std::vector<sCmykPatch> patches(1);
    patches[0].lab = {95.0f, 0.0f, -2.0f};
    for (int i = 1; i <= 10; ++i) {
        sCmykPatch p;
        // The inks take turns while coverage and darkness grow together: the tenth patch has 1.0
        // of ink 2 and a lightness of 35.
        p.cmyk[i % 4] = 0.1f * float(i);
        p.lab = {95.0f - 6.0f * float(i), float(i % 3), -float(i % 5)};
        patches.push_back(p);
    }
    sCmykProfileSettings small;
    // Two points per axis are the smallest grid, which keeps this test quick; the number of
    // patches is what matters here.
    small.a2bPoints = 2;
    small.b2aPoints = 2;
    EXPECT_TRUE(makeCmykProfile(patches, small));
    std::vector<sCmykPatch> noPaper = patches;
    // Five percent of black on the first patch means it is no longer bare paper, and the maker
    // refuses the set.
    noPaper[0].cmyk[3] = 0.05f;
    EXPECT_FALSE(makeCmykProfile(noPaper, small));
    // Ten patches are left with the paper included, one short of the minimum.
    patches.pop_back();
    EXPECT_FALSE(makeCmykProfile(patches, small));
}
