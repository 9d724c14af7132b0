// Random profiles as other software writes them, built and serialised by
// lcms2 (linked by these tests only), read by our engine as a file reader
// reads an embedded profile, and random pixels converted by both engines.
// Each seed draws one profile (matrix-shaper RGB, grey, a table-based RGB
// or CMYK profile), a direction against sRGB or Lab, an intent, black point
// compensation, a pixel format and whether ours runs stage by stage.
// ORVIK_ICC_RANDOM_SEEDS (blank-separated seeds or first-last ranges)
// hunts with others; ORVIK_ICC_RANDOM_DUMP (a path prefix) writes each
// seed's profile to <prefix><seed>.icc for reducing a case.

#include "color/BuiltinProfiles.h"
#include "color/ColorFormat.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include "IccEnds.h"
#include "LcmsBytes.h"

#include <lcms2.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik::CMM;

namespace icc_sweep {

// splitmix64: the same draws with every standard library.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed)
    {
        // Neighbouring seeds start far apart.
        state = next();
    }
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / double(1ull << 53); }
    int pick(int n) { return int(next() % std::uint64_t(n)); }
    bool coin() { return (next() & 1) != 0; }

private:
    std::uint64_t state;
};

struct CurveDeleter {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveDeleter>;

// A random increasing curve from 0 towards 1: a gamma, one of the five
// parametric kinds (continuous where the kind has two pieces), or a table
// of 2 to 4096 entries, some quantised to 8 bits. `entries` forces a table
// of that size (lut8 and lut16 tags hold tables only).
Curve randomCurve(Rng& rng, std::string& what, int entries = 0, bool mild = false)
{
    const double g = mild ? rng.uniform(0.9, 1.1) : rng.uniform(0.6, 2.8);
    if (entries == 0) {
        const int kind = rng.pick(8);
        std::ostringstream s;
        s.precision(4);
        if (kind == 0) {
            s << "gamma " << g;
            what += s.str();
            return Curve(cmsBuildGamma(nullptr, g));
        }
        if (kind <= 5) {
            const int type = kind;
            std::vector<double> p;
            // Increasing, from its lowest value at 0 to at most 1 at 1: a
            // curve's inverse is only defined where it has a slope.
            if (type == 1) {
                p = {g};
            } else if (type == 2) {
                const double b = rng.uniform(0.0, 0.1);
                p = {g, 1.0 - b, b};
            } else if (type == 3) {
                const double b = rng.uniform(0.0, 0.08), c = rng.uniform(0.0, 0.05);
                p = {g, std::pow(1.0 - c, 1.0 / g) - b, b, c};
            } else if (type == 4) {
                const double d = rng.uniform(0.01, 0.1), a = rng.uniform(0.85, 1.0), b = 1.0 - a;
                p = {g, a, b, std::pow(a * d + b, g) / d, d};
            } else {
                const double d = rng.uniform(0.01, 0.1), b = rng.uniform(0.0, 0.15), e = rng.uniform(0.0, 0.03);
                const double a = std::pow(1.0 - e, 1.0 / g) - b, top = std::pow(a * d + b, g) + e;
                const double f = rng.uniform(0.0, 0.5) * top;
                p = {g, a, b, (top - f) / d, d, e, f};
            }
            s << "parametric " << type << " {";
            for (const double v : p)
                s << " " << v;
            s << " }";
            what += s.str();
            return Curve(cmsBuildParametricToneCurve(nullptr, type, p.data()));
        }
        static const int sizes[] = {2, 3, 7, 16, 256, 1024, 4096};
        entries = sizes[rng.pick(7)];
    }
    // Quantised to 8 bits only where that leaves no flat start.
    const bool eightBit = entries >= 16 && g <= 1.0 && rng.coin();
    // A blend of two gammas: strictly increasing, from 0 to 1.
    const double g2 = mild ? rng.uniform(0.9, 1.1) : rng.uniform(0.6, 2.8), w = rng.uniform(0.0, 0.5);
    std::vector<cmsUInt16Number> table(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const double x = double(i) / double(entries - 1);
        const double y = (1.0 - w) * std::pow(x, g) + w * std::pow(x, g2);
        const double v = eightBit ? std::round(y * 255.0) * 257.0 : std::round(y * 65535.0);
        table[std::size_t(i)] = cmsUInt16Number(v);
    }
    std::ostringstream s;
    s.precision(4);
    s << "table " << entries << (eightBit ? " 8-bit" : "") << " ~gamma " << g;
    what += s.str();
    return Curve(cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(entries), table.data()));
}

// A random affine map of the encoded samples into [0, 1] per output:
// trilinear and tetrahedral interpolation (each engine picks its own for a
// tag's grid) are both exact on it, so what differs is what was read; the
// curves around the grid bring the bends.
struct AffineGrid {
    int inputs = 3, outputs = 3;
    double w[cmsMAXCHANNELS][4] = {}, o[cmsMAXCHANNELS] = {};

    AffineGrid(Rng& rng, int in, int out) : inputs(in), outputs(out)
    {
        for (int k = 0; k < out; ++k) {
            double lo = 0.0, hi = 0.0;
            for (int j = 0; j < in; ++j) {
                w[k][j] = rng.uniform(-0.6, 1.0);
                (w[k][j] < 0 ? lo : hi) += w[k][j];
            }
            // Scaled into a range of at most 1, then shifted into [0, 1].
            const double span = hi - lo, scale = span > 1.0 ? 1.0 / span : 1.0;
            for (int j = 0; j < in; ++j)
                w[k][j] *= scale;
            o[k] = -lo * scale + rng.uniform(0.0, 1.0 - std::min(1.0, span * scale));
        }
    }
};

cmsInt32Number affineSampler(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const auto* g = static_cast<const AffineGrid*>(cargo);
    for (int k = 0; k < g->outputs; ++k) {
        double v = g->o[k];
        for (int j = 0; j < g->inputs; ++j)
            v += g->w[k][j] * in[j] / 65535.0;
        out[k] = cmsUInt16Number(std::lround(65535.0 * std::min(1.0, std::max(0.0, v))));
    }
    return TRUE;
}

// One random profile: its bytes and what the conversions need to know.
struct Drawn {
    std::string what;
    QByteArray bytes;
    int channels = 3;
    bool lutBased = false;
    bool v4 = false;
    bool grey = false;
};

cmsCIExyY randomWhite(Rng& rng, std::string& what)
{
    cmsCIExyY w;
    switch (rng.pick(4)) {
    case 0:
        w = *cmsD50_xyY();
        what += "white D50";
        return w;
    case 1:
        cmsWhitePointFromTemp(&w, 6504);
        what += "white D65";
        return w;
    case 2: {
        const double t = rng.uniform(4000.0, 10000.0);
        cmsWhitePointFromTemp(&w, t);
        what += "white " + std::to_string(int(t)) + " K";
        return w;
    }
    default:
        w = {rng.uniform(0.30, 0.35), rng.uniform(0.31, 0.36), 1.0};
        what += "white xy " + std::to_string(w.x) + " " + std::to_string(w.y);
        return w;
    }
}

void setVersion(cmsHPROFILE h, bool v4, std::string& what, Drawn& d)
{
    d.v4 = v4;
    cmsSetProfileVersion(h, v4 ? 4.3 : 2.1);
    what += v4 ? ", v4" : ", v2";
}

// Three curves drawn as a set: as a table of the given size when the tag
// type holds tables only.
struct CurveSet {
    Curve held[4];
    cmsToneCurve* raw[4] = {};
    // Mild curves on the connection-space side keep the tables' colours
    // plausible.
    CurveSet(Rng& rng, int n, std::string& what, const char* name, int entries = 0, bool mild = false)
    {
        what += std::string(", ") + name + " [";
        for (int i = 0; i < n; ++i) {
            what += i ? "; " : "";
            held[i] = randomCurve(rng, what, entries, mild);
            raw[i] = held[i].get();
        }
        what += "]";
    }
};

Drawn matrixShaper(Rng& rng)
{
    Drawn d;
    d.what = "RGB matrix-shaper, ";
    const cmsCIExyY white = randomWhite(rng, d.what);
    // Real colours: x + y below 1, so that no primary has a negative Z.
    const auto primary = [&rng](double x0, double x1, double y0, double y1) {
        const double x = rng.uniform(x0, x1);
        return cmsCIExyY{x, rng.uniform(y0, std::min(y1, 0.99 - x)), 1.0};
    };
    const cmsCIExyYTRIPLE primaries = {primary(0.55, 0.70, 0.26, 0.36), primary(0.15, 0.35, 0.55, 0.80),
                                       primary(0.13, 0.17, 0.03, 0.10)};
    d.what += ", primaries " + std::to_string(primaries.Red.x) + " " + std::to_string(primaries.Red.y) + " / " +
              std::to_string(primaries.Green.x) + " " + std::to_string(primaries.Green.y) + " / " +
              std::to_string(primaries.Blue.x) + " " + std::to_string(primaries.Blue.y);
    CurveSet curves(rng, 3, d.what, "TRC");
    cmsHPROFILE h = cmsCreateRGBProfile(&white, &primaries, curves.raw);
    if (!h)
        return {};
    setVersion(h, rng.coin(), d.what, d);
    d.bytes = lcmsProfileBytes(h);
    cmsCloseProfile(h);
    return d;
}

Drawn grey(Rng& rng)
{
    Drawn d;
    d.what = "grey, ";
    d.channels = 1;
    d.grey = true;
    const cmsCIExyY white = randomWhite(rng, d.what);
    CurveSet curve(rng, 1, d.what, "TRC");
    cmsHPROFILE h = cmsCreateGrayProfile(&white, curve.raw[0]);
    if (!h)
        return {};
    const bool lab = rng.pick(3) == 0;
    if (lab)
        cmsSetPCS(h, cmsSigLabData);
    d.what += lab ? ", Lab PCS" : ", XYZ PCS";
    setVersion(h, rng.coin(), d.what, d);
    d.bytes = lcmsProfileBytes(h);
    cmsCloseProfile(h);
    return d;
}

// A table-based output profile, RGB or CMYK, with A2B0 and B2A0: lut8 or
// lut16 in version 2, lutAtoB and lutBtoA in version 4 (a grid of its own
// points per input, an optional matrix stage).
Drawn lutProfile(Rng& rng, bool cmyk)
{
    Drawn d;
    d.lutBased = true;
    d.channels = cmyk ? 4 : 3;
    const bool v4 = rng.coin();
    const int tagType = v4 ? 2 : rng.pick(2); // 0 lut8, 1 lut16, 2 lutAtoB / lutBtoA
    static const char* const typeNames[] = {"lut8", "lut16", "mAB/mBA"};
    const bool labPcs = cmyk || rng.coin();
    d.what = std::string(cmyk ? "CMYK" : "RGB") + " output tables " + typeNames[tagType] +
             (labPcs ? ", Lab PCS" : ", XYZ PCS");

    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    setVersion(h, v4, d.what, d);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmyk ? cmsSigCmykData : cmsSigRgbData);
    cmsSetPCS(h, labPcs ? cmsSigLabData : cmsSigXYZData);
    bool ok = true;
    for (const bool aToB : {true, false}) {
        const int in = aToB ? d.channels : 3, out = aToB ? 3 : d.channels;
        d.what += aToB ? "; A2B0" : "; B2A0";
        cmsUInt32Number points[cmsMAXCHANNELS];
        const int maxPoints = in == 4 ? 9 : 17;
        if (tagType == 2) {
            d.what += " grid";
            for (int i = 0; i < in; ++i) {
                points[i] = cmsUInt32Number(2 + rng.pick(maxPoints - 1));
                d.what += " " + std::to_string(points[i]);
            }
        } else {
            const cmsUInt32Number n = cmsUInt32Number(2 + rng.pick(maxPoints - 1));
            std::fill(points, points + in, n);
            d.what += " grid " + std::to_string(n);
        }
        cmsStage* grid = cmsStageAllocCLut16bitGranular(nullptr, points, cmsUInt32Number(in), cmsUInt32Number(out),
                                                        nullptr);
        AffineGrid affine(rng, in, out);
        cmsStageSampleCLut16bit(grid, affineSampler, &affine, 0);
        static const int tableSizes[] = {2, 16, 256, 1024, 4096};
        const int entries = tagType == 0 ? 256 : tagType == 1 ? tableSizes[rng.pick(5)] : 0;
        // lut8 and lut16: curves, grid, curves. lutAtoB: A, grid, M, matrix,
        // B; lutBtoA: B, matrix, M, grid, A (the matrix pair optional).
        CurveSet first(rng, in, d.what, aToB ? "A" : "B", entries, !aToB);
        CurveSet last(rng, out, d.what, aToB ? "B" : "A", tagType == 1 ? tableSizes[rng.pick(5)] : entries, aToB);
        std::vector<cmsStage*> stages = {cmsStageAllocToneCurves(nullptr, cmsUInt32Number(in), first.raw)};
        std::unique_ptr<CurveSet> m;
        std::vector<cmsStage*> pair;
        if (tagType == 2 && rng.coin()) {
            // Near identity, so that the grid's range stays meaningful.
            m = std::make_unique<CurveSet>(rng, 3, d.what, "M", 0, true);
            double mat[9], offset[3];
            for (int i = 0; i < 9; ++i)
                mat[i] = (i % 4 == 0 ? 0.85 : 0.0) + rng.uniform(0.0, 0.07);
            for (double& o : offset)
                o = rng.uniform(0.0, 0.04);
            d.what += ", matrix";
            cmsStage* curvesM = cmsStageAllocToneCurves(nullptr, 3, m->raw);
            cmsStage* mstage = cmsStageAllocMatrix(nullptr, 3, 3, mat, offset);
            pair = aToB ? std::vector<cmsStage*>{curvesM, mstage} : std::vector<cmsStage*>{mstage, curvesM};
        }
        if (!aToB)
            stages.insert(stages.end(), pair.begin(), pair.end());
        stages.push_back(grid);
        if (aToB)
            stages.insert(stages.end(), pair.begin(), pair.end());
        stages.push_back(cmsStageAllocToneCurves(nullptr, cmsUInt32Number(out), last.raw));
        cmsPipeline* lut = cmsPipelineAlloc(nullptr, cmsUInt32Number(in), cmsUInt32Number(out));
        for (cmsStage* s : stages)
            cmsPipelineInsertStage(lut, cmsAT_END, s);
        if (tagType == 0)
            cmsPipelineSetSaveAs8bitsFlag(lut, TRUE);
        ok = ok && cmsWriteTag(h, aToB ? cmsSigAToB0Tag : cmsSigBToA0Tag, lut);
        cmsPipelineFree(lut);
    }
    // A paper white for the absolute intent.
    const cmsCIEXYZ paper = rng.coin() ? *cmsD50_XYZ() : cmsCIEXYZ{0.90, 0.93, 0.76};
    ok = ok && cmsWriteTag(h, cmsSigMediaWhitePointTag, &paper);
    if (ok)
        d.bytes = lcmsProfileBytes(h);
    cmsCloseProfile(h);
    return d;
}

} // namespace icc_sweep

namespace icc_sweep {

using namespace IccEnds;

Pixels randomPixels(Rng& rng, const End& e, int count)
{
    Pixels p;
    const int n = count * e.channels;
    p.theirs.resize(std::size_t(n));
    p.ours.resize(std::size_t(n) * std::size_t(e.lab ? 4 : e.bits / 8));
    for (int i = 0; i < n; ++i) {
        const int c = i % e.channels;
        if (e.lab) {
            const float v = c == 0 ? float(rng.uniform(0.0, 100.0)) : float(rng.uniform(-80.0, 80.0));
            reinterpret_cast<float*>(p.ours.data())[i] = v;
            p.theirs[std::size_t(i)] = v;
            continue;
        }
        // The first pixels at the corners of the device cube.
        const bool corner = i / e.channels < (1 << e.channels);
        const bool high = ((i / e.channels) >> c) & 1;
        double v;
        if (e.bits == 8) {
            const int b = corner ? (high ? 255 : 0) : rng.pick(256);
            p.ours[std::size_t(i)] = std::uint8_t(b);
            v = b / 255.0;
        } else if (e.bits == 16) {
            const int w = corner ? (high ? 65535 : 0) : rng.pick(65536);
            reinterpret_cast<std::uint16_t*>(p.ours.data())[i] = std::uint16_t(w);
            v = w / 65535.0;
        } else {
            const float f = corner ? (high ? 1.0f : 0.0f) : float(rng.uniform(0.0, 1.0));
            reinterpret_cast<float*>(p.ours.data())[i] = f;
            v = f;
        }
        p.theirs[std::size_t(i)] = float(v * theirScale(e));
    }
    return p;
}

Drawn drawProfile(Rng& rng)
{
    switch (rng.pick(5)) {
    case 0:
    case 1:
        return matrixShaper(rng);
    case 2:
        return grey(rng);
    case 3:
        return lutProfile(rng, false);
    default:
        return lutProfile(rng, true);
    }
}

constexpr int kPixels = 1024;

// One seed's conversion by both engines; the worst difference within the
// device range the reference gives, in 8-bit codes or delta E, against the
// tolerance, with what it takes to replay it.
void runSeed(std::uint64_t seed)
{
    Rng rng(seed);
    const Drawn drawn = drawProfile(rng);
    ASSERT_FALSE(drawn.bytes.isEmpty()) << "seed " << seed << ": lcms2 refused " << drawn.what;
    if (!qgetenv("ORVIK_ICC_RANDOM_DUMP").isEmpty()) {
        QFile f(QString::fromLocal8Bit(qgetenv("ORVIK_ICC_RANDOM_DUMP")) + QString::number(seed) + ".icc");
        if (f.open(QIODevice::WriteOnly))
            f.write(drawn.bytes);
    }
    End random;
    random.what = drawn.what;
    random.bytes = drawn.bytes;
    random.channels = drawn.channels;
    random.cmyk = drawn.channels == 4;
    const int otherKind = rng.pick(3);
    End other = referenceEnd(otherKind);
    static const int bits[] = {8, 16, 32};
    random.bits = bits[rng.pick(3)];
    other.bits = other.lab ? 32 : bits[rng.pick(3)];
    const bool forward = rng.coin();
    const End& from = forward ? random : other;
    const End& to = forward ? other : random;
    int intent = rng.pick(4);
    // Absolute intent between version 4 ends only: lcms2 takes a version 2
    // display profile's media white as D50 whatever its tag says, ours the
    // tag with the profile's adaptation; and a version 4 grey display
    // profile lcms2 writes keeps its own white in 'wtpt' without 'chad',
    // whose adaptation ours derives from that white.
    // Lab in goes without it too: the adaptation into the profile's white
    // takes saturated Lab past the XYZ encoding, where ours clips.
    if (intent == 3 && (!drawn.v4 || drawn.grey || otherKind == 1 || (!forward && otherKind == 0)))
        intent = 1;
    bool bpc = intent != 3 && rng.pick(3) == 0;
    // Into a version 2 table profile no compensation: ours takes its black
    // from the device black, the reference searches the tables for it.
    if (!forward && drawn.lutBased && !drawn.v4) {
        bpc = false;
        if (intent == 0 || intent == 2)
            intent = 1;
    }
    // A grid over Lab holds colours past the device's gamut, whose clipping
    // bends the channels between nodes: Lab in runs stage by stage.
    const bool stages = from.lab || rng.coin();
    std::ostringstream name;
    name << "seed " << seed << ": " << from.what << " (" << from.bits << "-bit) -> " << to.what << " (" << to.bits
         << "-bit), intent " << intent << (bpc ? ", bpc" : "") << (stages ? ", stage by stage" : "");
    const std::string what = name.str();

    const Pixels src = randomPixels(rng, from, kPixels);
    const Result r = compareWithReference(from, to, src, kPixels, intent, bpc, stages, drawn.lutBased);
    ASSERT_FALSE(r.skipped) << what << ": lcms2 builds no transform";
    ASSERT_FALSE(r.noGrid) << what << ": lcms2 builds no grid";
    // Within two 8-bit codes or two delta E, as the standard profiles: the
    // steep ends of inverse curves through 16-bit tables; a grid within two
    // more than the reference's grid.
    EXPECT_LE(r.worst, std::max(2.0, r.peer + 2.0)) << what << r.detail << " (reference's grid " << r.peer << ")";
}

// Seeds chosen to draw every kind: matrix-shapers both ways against sRGB
// and Lab (absolute, compensated, perceptual), grey over XYZ and Lab,
// lut8, lut16 and lutAtoB/lutBtoA tables with and without their matrix,
// CMYK both ways; 8, 16-bit and float; grids and stage by stage.
std::vector<std::uint64_t> seeds()
{
    const QByteArray env = qgetenv("ORVIK_ICC_RANDOM_SEEDS");
    if (env.isEmpty())
        return {8, 14, 22, 37, 51, 68, 90, 10, 31, 40, 65, 1, 4, 17, 30, 118, 5, 12, 29, 35};
    std::vector<std::uint64_t> out;
    for (const QString& part : QString::fromLatin1(env).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList range = part.split(QLatin1Char('-'));
        const std::uint64_t first = range[0].toULongLong(), last = range.value(1, range[0]).toULongLong();
        for (std::uint64_t s = first; s <= last; ++s)
            out.push_back(s);
    }
    return out;
}

} // namespace icc_sweep

// Random profiles of every kind lcms2 writes convert random pixels as lcms2
// converts them.
TEST(RandomProfileSweep, RandomProfilesConvertAsTheReference)
{
    for (const std::uint64_t seed : icc_sweep::seeds())
        icc_sweep::runSeed(seed);
}

namespace icc_sweep {

// The device value whose linear interpolation in the table gives y.
double invertTable(const std::vector<std::uint16_t>& t, double y)
{
    const double n = double(t.size() - 1);
    for (std::size_t i = 1; i < t.size(); ++i) {
        const double a = t[i - 1] / 65535.0, b = t[i] / 65535.0;
        if (y <= b)
            return (double(i - 1) + (b > a ? (y - a) / (b - a) : 0.0)) / n;
    }
    return 1.0;
}

} // namespace icc_sweep

// Output curves that are short tables ('curv' of a few entries, as some
// software writes them), of unlike lengths, invert their own linear
// interpolation: neutral Lab into grey and RGB profiles gives the device
// values found from the tables by hand. Three lengths, and one short table
// between two of one length.
TEST(RandomProfileSweep, ShortTableCurvesInvertTheirInterpolation)
{
    const std::vector<std::uint16_t> t7 = {0, 3148, 9411, 18604, 30889, 46465, 65535}, t3 = {0, 20000, 65535},
                                     t16 = {0,     500,   2200,  5200,  9600,  15000, 21700, 29600,
                                            38600, 48600, 56000, 60000, 62500, 64000, 65000, 65535};
    for (const auto& tables : {std::vector<std::vector<std::uint16_t>>{t7, t3, t16},
                               std::vector<std::vector<std::uint16_t>>{t16, t7, t16}}) {
        SCOPED_TRACE(tables[0].size());
        cToneCurve curves[3];
        for (int c = 0; c < 3; ++c)
            curves[c].table = tables[std::size_t(c)];
        const sCIExyY d50 = xyzToChromaticity(kD50);
        // D50 primaries that sum to the white: neutral Lab gives R = G = B = Y.
        const sCIEXYZ columns[3] = {
            {0.4361f, 0.2225f, 0.0139f}, {0.3851f, 0.7169f, 0.0971f}, {0.1431f, 0.0606f, 0.7139f}};
        sCIExyY primaries[3];
        for (int c = 0; c < 3; ++c)
            primaries[c] = xyzToChromaticity(columns[c]);
        const cProfile::ptr_t lab = BuildLabIdentityProfile(&d50);
        const cProfile::ptr_t gray = BuildGrayProfile(&d50, &curves[0]);
        const cProfile::ptr_t rgb = BuildRGBProfile(&d50, primaries, curves);
        ASSERT_TRUE(lab && gray && rgb);
        std::vector<float> labs;
        for (int i = 0; i <= 100; ++i)
            labs.insert(labs.end(), {float(i), 0.0f, 0.0f});
        const int n = int(labs.size() / 3);
        // Stage by stage: a grid over Lab bends the steep starts between its
        // nodes.
        {
            const std::uint32_t flags = cXForm::StageByStage;
            const cXForm toGray(lab.data(), kLabFloat.code(), gray.data(), kGrayFloat.code(), 1, flags);
            const cXForm toRgb(lab.data(), kLabFloat.code(), rgb.data(), kRgbFloat.code(), 1, flags);
            ASSERT_TRUE(toGray.isValid() && toRgb.isValid());
            std::vector<float> g(static_cast<std::size_t>(n)), c(static_cast<std::size_t>(n) * 3);
            toGray.convert(labs.data(), g.data(), n);
            toRgb.convert(labs.data(), c.data(), n);
            double worstGray = 0.0, worstRgb = 0.0;
            for (int i = 0; i < n; ++i) {
                const double l = labs[std::size_t(i) * 3];
                const double y = l > 8.0 ? std::pow((l + 16.0) / 116.0, 3.0) : l / 903.2963;
                worstGray = std::max(worstGray, std::abs(g[std::size_t(i)] - icc_sweep::invertTable(tables[0], y)));
                // The RGB profile's matrix rounds through s15.16 colorants:
                // within its last bits of the neutral.
                for (int k = 0; k < 3; ++k)
                    worstRgb = std::max(worstRgb, std::abs(c[std::size_t(i) * 3 + std::size_t(k)] -
                                                           icc_sweep::invertTable(tables[std::size_t(k)], y)));
            }
            // Sampled at the tables' own few points, the inverses were 16 codes off.
            EXPECT_LE(worstGray * 255.0, 0.75) << flags;
            EXPECT_LE(worstRgb * 255.0, 1.0) << flags;
        }
    }
}
