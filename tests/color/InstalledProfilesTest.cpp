// Every ICC profile installed under /usr/share/color (other software's:
// display, camera, print and abstract profiles), read by our engine as a
// file reader reads an embedded profile and by lcms2 (linked by these tests
// only), and samples converted by both against sRGB and Lab.

#include "color/BuiltinProfiles.h"
#include "color/ColorFormat.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include "IccEnds.h"
#include "LcmsBytes.h"

#include <lcms2.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik::CMM;

namespace icc_installed {

using namespace IccEnds;

// A grid of device values (corners and a 5-step lattice, then a ramp), or
// of Lab values.
Pixels gridPixels(const End& e, int& count, bool coarse = false)
{
    // Device points are kept here as fractions from 0 to 1 and Lab points in their natural units,
    // so the scaling for each engine waits for the loop at the end.
    std::vector<std::vector<double>> pts;
    // Lab gives 11 x 9 x 9 = 891 points, or 6 x 5 x 5 = 150 when coarse, and gets no extra ramp.
    if (e.lab || e.dataLab) {
        const int step = coarse ? 40 : 20;
        for (int l = 0; l <= 100; l += coarse ? 20 : 10)
            for (int a = -80; a <= 80; a += step)
                for (int b = -80; b <= 80; b += step)
                    pts.push_back({double(l), double(a), double(b)});
    } else {
        // Steps shrink as channels grow, to bound the product: 5^4 = 625 points for four channels,
        // 9^3 = 729 for three, 257 for one. Coarse gives 81, 125 and 33.
        const int steps = coarse ? (e.channels == 4 ? 2 : e.channels == 3 ? 4 : 32)
                                 : (e.channels == 4 ? 4 : e.channels == 3 ? 8 : 256);
        const int n = e.channels;
        int total = 1;
        for (int k = 0; k < n; ++k)
            total *= steps + 1;
        for (int i = 0; i < total; ++i) {
            std::vector<double> v(static_cast<std::size_t>(n));
            // The index is read as a number in base steps + 1, one digit for each channel, lowest
            // first. With 8 steps and three channels, 100 splits into digits 1, 2, 1, which is the
            // point (0.125, 0.25, 0.125).
            int r = i;
            for (int k = 0; k < n; ++k) {
                v[std::size_t(k)] = double(r % (steps + 1)) / steps;
                r /= steps + 1;
            }
            pts.push_back(v);
        }
        // The ramp gives all channels the same value, 65 points or 17 when coarse. It repeats some
        // lattice points, such as both ends, which costs a little time and changes no maximum.
        for (int i = 0; i <= (coarse ? 16 : 64); ++i)
            pts.push_back(std::vector<double>(std::size_t(n), i / (coarse ? 16.0 : 64.0)));
    }
    // This counts pixels, not channel values; callers size their buffers and run the transforms by
    // it.
    count = int(pts.size());
    Pixels p;
    const int ch = (e.lab || e.dataLab) ? 3 : e.channels;
    p.theirs.resize(std::size_t(count * ch));
    // Our buffer is sized in bytes and theirs in floats. Lab takes 4 bytes a value whatever the
    // bits field says, because the loop below writes it as float.
    p.ours.resize(std::size_t(count * ch) * std::size_t((e.lab || e.dataLab) ? 4 : e.bits / 8));
    for (int j = 0; j < count; ++j)
        for (int c = 0; c < ch; ++c) {
            const int i = j * ch + c;
            const double x = pts[std::size_t(j)][std::size_t(c)];
            if (e.lab || e.dataLab) {
                reinterpret_cast<float*>(p.ours.data())[i] = float(x);
                p.theirs[std::size_t(i)] = float(x);
                continue;
            }
            // Holds the sample after rounding to the integer depth, so that both engines start
            // from the same colour. In 8 bits 0.125 becomes 32, and the reference gets 32/255 =
            // 0.1255; given 0.125 instead, it would show our input rounding as a conversion
            // difference.
            double v;
            if (e.bits == 8) {
                const int b = int(std::lround(x * 255));
                p.ours[std::size_t(i)] = std::uint8_t(b);
                v = b / 255.0;
            } else if (e.bits == 16) {
                const int w = int(std::lround(x * 65535));
                reinterpret_cast<std::uint16_t*>(p.ours.data())[i] = std::uint16_t(w);
                v = w / 65535.0;
            } else {
                reinterpret_cast<float*>(p.ours.data())[i] = float(x);
                v = x;
            }
            p.theirs[std::size_t(i)] = float(v * theirScale(e));
        }
    return p;
}

// One conversion by both engines over the grid, with the tolerance rules of
// the random sweep.
Result convert(const End& from, const End& to, int intent, bool bpc, bool stages, bool lutBased)
{
    // Filled in by gridPixels, so the grid has to be built in its own statement before the count
    // is passed on.
    int n = 0;
    const Pixels src = gridPixels(from, n);
    return compareWithReference(from, to, src, n, intent, bpc, stages, lutBased);
}

// Returns resolved paths, sorted and without repeats. If the directory is missing the list is
// empty, so the hunt below converts nothing while the write-back test stops at its minimum count.
std::vector<QString> installedProfiles()
{
    std::vector<QString> out;
    QSet<QString> seen;
    QDirIterator it(QStringLiteral("/usr/share/color"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix != QLatin1String("icc") && suffix != QLatin1String("icm"))
            continue;
        // Links are resolved so that a profile installed under several names is tested once. The
        // suffix was checked on the name as listed, not on the link's target.
        const QString real = QFileInfo(path).canonicalFilePath();
        if (seen.contains(real))
            continue;
        seen.insert(real);
        out.push_back(real);
    }
    // Directory iteration has no promised order; sorting keeps the reports of two runs comparable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace icc_installed

// Hunting: every installed profile both ways against sRGB and Lab, every
// intent, with and without compensation, 8, 16-bit and float, grid and
// stage by stage. Prints each conversion past the tolerance;
// ORVIK_ICC_INSTALLED_FILTER (part of a path) narrows it to some profiles.
TEST(InstalledProfiles, DISABLED_HuntAgainstReference)
{
    using namespace icc_installed;
    // Unset or empty selects every profile. The match is case-sensitive and made against the
    // resolved path, so the name of a link does not select its target.
    const QByteArray filter = qgetenv("ORVIK_ICC_INSTALLED_FILTER");
    int oursOk = 0, theirsOk = 0, total = 0, bad = 0, runs = 0;
    for (const QString& path : installedProfiles()) {
        if (!filter.isEmpty() && !path.contains(QString::fromLatin1(filter)))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ++total;
        End e;
        e.what = QFileInfo(path).fileName().toStdString();
        e.bytes = bytes;
        cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        const cProfile::ptr_t ours = ourProfile(e);
        theirsOk += h ? 1 : 0;
        oursOk += ours ? 1 : 0;
        // A refusal by either engine is printed and counted, not failed. The handle is closed here
        // only if lcms2 opened one.
        if (!h || !ours) {
            std::printf("%s: lcms2 %s, ours %s\n", path.toLocal8Bit().constData(), h ? "reads" : "refuses",
                        ours ? "reads" : "refuses");
            if (h)
                cmsCloseProfile(h);
            continue;
        }
        // Everything needed from the lcms2 handle is read before it is closed; the conversions
        // below work from the bytes held in e.
        const cmsProfileClassSignature cls = cmsGetDeviceClass(h);
        const cmsColorSpaceSignature cs = cmsGetColorSpace(h);
        const bool lutBased = !cmsIsMatrixShaper(h);
        cmsCloseProfile(h);
        // These classes have no ordinary device-to-connection-space pair to run both ways: named
        // colours are looked up, a link joins its two ends directly, and an abstract profile stays
        // within the connection space.
        if (cls == cmsSigNamedColorClass || cls == cmsSigLinkClass || cls == cmsSigAbstractClass) {
            std::printf("%s: class %08x not converted\n", path.toLocal8Bit().constData(), unsigned(cls));
            continue;
        }
        e.channels = cs == cmsSigGrayData ? 1 : cs == cmsSigCmykData ? 4 : 3;
        e.cmyk = cs == cmsSigCmykData;
        e.dataLab = cs == cmsSigLabData;
        const bool xyzData = cs == cmsSigXYZData;
        if (xyzData) {
            std::printf("%s: XYZ data not converted\n", path.toLocal8Bit().constData());
            continue;
        }
        // The major version sits in the top byte, so 4.3 is 0x04300000 and passes, while 2.4 is
        // 0x02400000 and does not.
        const bool v4 = ours->version >= 0x04000000u;
        // Three other ends, two directions, four intents, compensation on and off, three depths
        // and two stage modes make 288 combinations for a profile, before the skips below.
        for (int otherKind = 0; otherKind < 3; ++otherKind) {
            End other = referenceEnd(otherKind);
            for (const bool forward : {true, false})
                for (int intent = 0; intent < 4; ++intent)
                    for (const bool bpc : {false, true})
                        for (const int bits : {8, 16, 32})
                            for (const bool stages : {false, true}) {
                                // Intent 3 is absolute colorimetric, where black point
                                // compensation has no meaning. It runs for version 4 profiles
                                // alone, both ways with kind 2 and only towards kind 0.
                                if (intent == 3 && (bpc || !v4 || otherKind == 1 || (!forward && otherKind == 0)))
                                    continue;
                                // Into a table-based profile older than version 4, what remains is
                                // intent 1 without compensation, as intent 3 was already dropped
                                // above.
                                if (!forward && lutBased && !v4 && (bpc || intent == 0 || intent == 2))
                                    continue;
                                // Copies, since the depth set below belongs to this combination
                                // and must not carry over to the next.
                                End mine = e, them = other;
                                mine.bits = bits;
                                them.bits = other.lab ? 32 : bits;
                                const End& from = forward ? mine : them;
                                const End& to = forward ? them : mine;
                                // A Lab source forces stage mode. The pass with stages off would
                                // then repeat the other one, so it is dropped before it is
                                // counted.
                                const bool st = stages || from.lab || from.dataLab;
                                if (st != stages)
                                    continue;
                                ++runs;
                                const Result r = convert(from, to, intent, bpc, st, lutBased);
                                if (r.skipped)
                                    continue;
                                // The limit moves with the peer figure: a peer of 1.5 allows a
                                // worst of 3.5. The outer maximum keeps it from falling below 2.
                                if (r.worst > std::max(2.0, r.peer + 2.0)) {
                                    // Going past the limit is counted and printed without failing
                                    // the test, so the output has to be read.
                                    ++bad;
                                    std::printf("BAD %s (%d) -> %s (%d) intent %d%s%s: worst %.2f peer %.2f n %d%s\n",
                                                from.what.c_str(), from.bits, to.what.c_str(), to.bits, intent,
                                                bpc ? " bpc" : "", st ? " stages" : "", r.worst, r.peer, r.compared,
                                                r.detail.c_str());
                                }
                            }
        }
    }
    std::printf("profiles %d, lcms2 read %d, ours read %d, runs %d, beyond tolerance %d\n", total, theirsOk, oursOk,
                runs, bad);
}

// Every installed profile is read by ours (the named-colour ones aside:
// their 'B2A0' elements overlap, and an unreadable tag fails a load), and
// written back by ours it converts, read by lcms2, as lcms2 converts the
// original: Lab from the device and back, every intent.
TEST(InstalledProfiles, WrittenBackConvertAsTheOriginals)
{
    using namespace icc_installed;
    const std::vector<QString> paths = installedProfiles();
    // scripts/install-deps.sh installs them.
    ASSERT_GE(paths.size(), 60u);
    for (const QString& path : paths) {
        const std::string name = path.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        End e;
        e.bytes = f.readAll();
        cmsHPROFILE a = cmsOpenProfileFromMem(e.bytes.constData(), cmsUInt32Number(e.bytes.size()));
        ASSERT_TRUE(a) << name;
        const cmsProfileClassSignature cls = cmsGetDeviceClass(a);
        const cmsColorSpaceSignature cs = cmsGetColorSpace(a);
        const cProfile::ptr_t ours = ourProfile(e);
        // Checked before our result, so a named-colour profile that ours refuses is passed over
        // without a failure.
        if (cls == cmsSigNamedColorClass) {
            cmsCloseProfile(a);
            continue;
        }
        if (!ours) {
            ADD_FAILURE() << name << ": ours refuses it";
            cmsCloseProfile(a);
            continue;
        }
        cProfile copy(*ours);
        QBuffer buf;
        ASSERT_TRUE(copy.saveToDevice(&buf)) << name;
        const QByteArray written = buf.data();
        // Our own reader must accept the written bytes too; a refusal is reported, and the
        // comparison through lcms2 still goes on.
        End back;
        back.bytes = written;
        EXPECT_TRUE(ourProfile(back)) << name << ": ours refuses what it wrote";
        cmsHPROFILE b = cmsOpenProfileFromMem(written.constData(), cmsUInt32Number(written.size()));
        if (!b) {
            ADD_FAILURE() << name << ": lcms2 refuses what ours wrote";
            cmsCloseProfile(a);
            continue;
        }
        End dev;
        dev.channels = cs == cmsSigGrayData ? 1 : cs == cmsSigCmykData ? 4 : 3;
        dev.cmyk = cs == cmsSigCmykData;
        // XYZ data is marked as Lab to get a three-channel grid with signed values; the format
        // below and the division by 100 further down turn it into XYZ input.
        dev.dataLab = cs == cmsSigLabData || cs == cmsSigXYZData;
        const cmsUInt32Number fmt = cs == cmsSigXYZData ? TYPE_XYZ_FLT : theirFormat(dev);
        const bool shaper = cmsIsMatrixShaper(a);
        // One Lab end serves both transforms, so a difference between their results comes from the
        // profiles. It is created after the early exits above, which therefore have only the
        // original to close.
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        for (int intent = 0; intent < 4; ++intent)
            for (const bool forward : {true, false}) {
                // Abstract and link profiles carry a transform in one direction only, so there is
                // nothing to run from Lab.
                if ((cls == cmsSigAbstractClass || cls == cmsSigLinkClass) && !forward)
                    continue;
                // A matrix-shaper's intents share its tags; inverting its
                // curves is most of the reference's time.
                if (!forward && intent != 1 && shaper)
                    continue;
                int n = 0;
                End src = forward ? dev : End{};
                src.lab = !forward;
                const Pixels px = gridPixels(src, n, true);
                std::vector<float> in = px.theirs;
                // Brings the Lab grid to the scale of XYZ floats: (50, -80, 40) becomes (0.5,
                // -0.8, 0.4).
                if (forward && cs == cmsSigXYZData)
                    for (float& v : in)
                        v /= 100.0f;
                // Must agree with the channel count of the output format, or the transform would
                // write past the buffers sized from it.
                const int outCh = forward ? 3 : (dev.dataLab ? 3 : dev.channels);
                // Both transforms are built here so that they differ in the profile alone.
                // Optimization is off because lcms2 may otherwise replace the pipeline with a
                // resampled approximation, whose error would mix with what is measured.
                const auto make = [&](cmsHPROFILE p) {
                    return forward ? cmsCreateTransform(p, fmt, lab, TYPE_Lab_FLT, cmsUInt32Number(intent),
                                                        cmsFLAGS_NOOPTIMIZE)
                                   : cmsCreateTransform(lab, TYPE_Lab_FLT, p, fmt, cmsUInt32Number(intent),
                                                        cmsFLAGS_NOOPTIMIZE);
                };
                cmsHTRANSFORM t1 = make(a), t2 = make(b);
                // An intent that lcms2 cannot build for either profile is accepted and skipped;
                // one that works for just one of them is a failure, and the transform that was
                // made is still freed.
                EXPECT_EQ(t1 != nullptr, t2 != nullptr) << name << " intent " << intent;
                if (!t1 || !t2) {
                    if (t1)
                        cmsDeleteTransform(t1);
                    if (t2)
                        cmsDeleteTransform(t2);
                    continue;
                }
                std::vector<float> o1(std::size_t(n * outCh)), o2(o1.size());
                cmsDoTransform(t1, in.data(), o1.data(), cmsUInt32Number(n));
                cmsDoTransform(t2, in.data(), o2.data(), cmsUInt32Number(n));
                cmsDeleteTransform(t1);
                cmsDeleteTransform(t2);
                // Device values within their range, as percentages: past it
                // is the reference's unbounded float extension (an identity
                // 'curv' of no entries, written back as two), not the
                // profile.
                const bool device = !forward && !dev.dataLab;
                // Float ink runs from 0 to 100 in lcms2 and other device values from 0 to 1. So a
                // gray of 0.5 and an ink of 50 both compare as 50, and an ink of 103 counts as
                // 100.
                const double top = dev.cmyk ? 100.0 : 1.0;
                const auto value = [&](const std::vector<float>& o, int i) {
                    const double v = o[std::size_t(i)];
                    return device ? std::clamp(v, 0.0, top) * 100.0 / top : v;
                };
                double worst = 0.0;
                // The difference of a pixel is the Euclidean distance over its channels, and the
                // largest one is kept. Channel differences of 0.003, 0.004 and 0 give 0.005,
                // within the limit of 0.01.
                for (int p = 0; p < n; ++p) {
                    double d = 0.0;
                    for (int k = 0; k < outCh; ++k) {
                        const double diff = value(o1, p * outCh + k) - value(o2, p * outCh + k);
                        d += diff * diff;
                    }
                    worst = std::max(worst, std::sqrt(d));
                }
                // Written back, all differ by 0.0014 at most.
                EXPECT_LE(worst, 0.01) << name << " intent " << intent << (forward ? " to Lab" : " from Lab");
            }
        cmsCloseProfile(lab);
        cmsCloseProfile(a);
        cmsCloseProfile(b);
    }
}
