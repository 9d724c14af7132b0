// Every test profile of the Debian packages loads, saves and reloads with
// the same tags; version 4 profiles carry the MD5 of their bytes as ID.

#include "color/Profile.h"

#include "TestProfiles.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

using namespace Orvik::CMM;

namespace {

bool sameCurve(const cToneCurve& a, const cToneCurve& b)
{
    // Vector equality covers length and values, so a curve resampled to another size counts as
    // different.
    return a.table == b.table;
}

// Compares the first n curves; n is the channel count of the side the set belongs to, and slots
// beyond it are ignored.
bool sameSet(const sCurveSet& a, const sCurveSet& b, int n)
{
    for (int i = 0; i < n; ++i)
        if (!sameCurve(a.curves[i], b.curves[i]))
            return false;
    return true;
}

::testing::AssertionResult sameLut(const cLUT& a, const cLUT& b)
{
    // This has to come first: the channel counts of a later serve as loop bounds for the curves of
    // both LUTs.
    if (a.flags != b.flags || a.inputChannels != b.inputChannels || a.outputChannels != b.outputChannels)
        return ::testing::AssertionFailure() << "flags or channels differ: " << a.flags << " " << b.flags;
    if (a.table != b.table || a.gridParams.samples != b.gridParams.samples)
        return ::testing::AssertionFailure() << "grids differ";
    // The matrices and offsets are compared byte for byte with no tolerance, so a save and reload
    // must reproduce them exactly.
    if (std::memcmp(a.matrix.m, b.matrix.m, sizeof a.matrix.m) != 0 ||
        std::memcmp(a.inputMatrix.m, b.inputMatrix.m, sizeof a.inputMatrix.m) != 0 ||
        std::memcmp(a.outputMatrix.m, b.outputMatrix.m, sizeof a.outputMatrix.m) != 0 ||
        std::memcmp(a.inputOffset, b.inputOffset, sizeof a.inputOffset) != 0 ||
        std::memcmp(a.outputOffset, b.outputOffset, sizeof a.outputOffset) != 0 || a.labShift != b.labShift)
        return ::testing::AssertionFailure() << "matrices differ";
    if (!sameSet(a.inputCurves, b.inputCurves, a.inputChannels) ||
        !sameSet(a.outputCurves, b.outputCurves, a.outputChannels) ||
        !sameSet(a.inputMatrixCurves, b.inputMatrixCurves, a.inputChannels) ||
        !sameSet(a.outputMatrixCurves, b.outputMatrixCurves, a.outputChannels))
        return ::testing::AssertionFailure() << "curves differ";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameValue(const TagValue& a, const TagValue& b)
{
    // Once the indices agree, each std::get on b below names the alternative it really holds;
    // otherwise it would throw std::bad_variant_access.
    if (a.index() != b.index())
        return ::testing::AssertionFailure() << "kinds differ";
    if (auto* x = std::get_if<cLUT>(&a))
        return sameLut(*x, std::get<cLUT>(b));
    if (auto* x = std::get_if<cToneCurve>(&a))
        return sameCurve(*x, std::get<cToneCurve>(b)) ? ::testing::AssertionSuccess()
                                                       : ::testing::AssertionFailure() << "curve tables differ";
    if (auto* x = std::get_if<QString>(&a))
        return *x == std::get<QString>(b) ? ::testing::AssertionSuccess()
                                          : ::testing::AssertionFailure() << x->toStdString() << " vs "
                                                                          << std::get<QString>(b).toStdString();
    if (auto* x = std::get_if<sCIEXYZ>(&a)) {
        const sCIEXYZ& y = std::get<sCIEXYZ>(b);
        return (x->X == y.X && x->Y == y.Y && x->Z == y.Z) ? ::testing::AssertionSuccess()
                                                           : ::testing::AssertionFailure() << "XYZ differs";
    }
    if (auto* x = std::get_if<sMatrix3>(&a))
        return std::memcmp(x->m, std::get<sMatrix3>(b).m, sizeof x->m) == 0 ? ::testing::AssertionSuccess()
                                                                            : ::testing::AssertionFailure();
    if (auto* x = std::get_if<sChromaticities>(&a))
        return std::memcmp(x, &std::get<sChromaticities>(b), sizeof *x) == 0 ? ::testing::AssertionSuccess()
                                                                             : ::testing::AssertionFailure();
    if (auto* x = std::get_if<QDateTime>(&a))
        return *x == std::get<QDateTime>(b) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    // Raw bytes are what remains after the branches above. A new alternative in TagValue needs its
    // own branch, or this std::get throws for it.
    return std::get<sRawTag>(a).bytes == std::get<sRawTag>(b).bytes ? ::testing::AssertionSuccess()
                                                                     : ::testing::AssertionFailure() << "bytes differ";
}

} // namespace

TEST(ProfileFiles, EveryTestProfileLoadsSavesAndReloadsWithTheSameTags)
{
    const QStringList files = Orvik::Test::debianTestProfiles();
    // The lower bound keeps the loop from passing with few or no files to check.
    ASSERT_GE(files.size(), 60) << "the test profile packages are installed by scripts/install-deps.sh";
    int v4 = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        cProfile p;
        if (path.endsWith(QLatin1String("/Crayons.icc")) || path.endsWith(QLatin1String("/x11-colors.icc"))) {
            // colord's named-colour profiles: their B2A0 lutBtoA declares
            // three inputs but holds one M curve, which runs into its
            // matrix. A load error, never a crash.
            Orvik::Test::CriticalLogCapture log;
            EXPECT_FALSE(p.loadFromFile(path));
            EXPECT_TRUE(log.records().contains("lib.cmm: Bad tag signature 10000 found\n"));
            // A failed load must not leave behind the tags it had read before the error.
            EXPECT_TRUE(p.tags.empty());
            continue;
        }
        // A failed ASSERT ends the whole test at this file, since the steps below need a loaded
        // profile; the EXPECT checks let the remaining files run.
        ASSERT_TRUE(p.loadFromFile(path));
        EXPECT_FALSE(p.tags.empty());
        EXPECT_FALSE(p.getDescription().isEmpty());

        QBuffer out;
        // The buffer is handed over unopened, so saveToDevice has to open it itself.
        ASSERT_TRUE(p.saveToDevice(&out));
        const QByteArray bytes = out.data();
        ASSERT_EQ(bytes.size() % 4, 0);
        cProfile back;
        ASSERT_TRUE(back.loadFromMemory(bytes.constData(), bytes.size()));
        // Equal counts, together with the look-up of each tag of p below, also rule out extra tags
        // in the reloaded profile.
        ASSERT_EQ(back.tags.size(), p.tags.size());
        for (const auto& [sig, value] : p.tags) {
            const TagValue* other = back.findTag(std::uint32_t(sig));
            ASSERT_NE(other, nullptr);
            EXPECT_TRUE(sameValue(value, *other)) << std::hex << sig;
        }
        EXPECT_EQ(back.colorSpace, p.colorSpace);
        EXPECT_EQ(back.pcs, p.pcs);
        EXPECT_EQ(back.version, p.version);
        EXPECT_EQ(back.mediaWhitePoint.X, p.mediaWhitePoint.X);
        EXPECT_EQ(back.getDescription(), p.getDescription());

        if (p.majorVersion() >= 4) {
            ++v4;
            QByteArray zeroed = bytes;
            // The ICC rule computes the ID with three header fields set to zero: the flags at 44,
            // the rendering intent at 64 and the ID itself at 84 to 99. Hashing the saved bytes as
            // they stand would give another value.
            for (int i : {44, 45, 46, 47, 64, 65, 66, 67})
                zeroed[i] = 0;
            for (int i = 84; i < 100; ++i)
                zeroed[i] = 0;
            const QByteArray md5 = QCryptographicHash::hash(zeroed, QCryptographicHash::Md5);
            EXPECT_EQ(bytes.mid(84, 16), md5);
            // The ID must also reach the reloaded object, not just the file bytes.
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back.profileId), 16), md5);
        } else {
            // Before version 4 these 16 header bytes are not an ID and must be written as zero.
            EXPECT_EQ(bytes.mid(84, 16), QByteArray(16, '\0'));
        }
    }
    // Without a version 4 profile among the files, the MD5 checks above would never have run.
    EXPECT_GT(v4, 0);
}
