// The calculation thread: no keys, equal records, the colour pass and its
// undoing, key compaction, the kernel block, the Gradient mode, and the
// settings check.
#include "masking/chromakey/ChromaKernelParams.h"

#include "ChromaThreadSupport.h"
#include "masking/chromakey/AdaptiveKey.h"
#include "masking/chromakey/SmartBlur.h"
#include "processing/ChannelBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace ChromaThreadTest;
using Orvik::ns_ChromaKey::buildKernelParams;

namespace {

// The source is built from w and h, so those two must stay declared before it. The initial mask is
// 200 everywhere, not 255, which lets a test tell a copied mask from a keyed alpha, whose kept
// pixels read 255.
struct ThreadFixture {
    int w = 96, h = 64;
    PixelPlane source = keyedLayer(w, h);
    calcThread thread;
    ThreadFixture() { thread.setSource(source, initialMaskOf(w, h, 200)); }
};

} // namespace

// On a freshly connected thread the default record counts as no change: request() returns false,
// and running anyway ends without a result.
TEST(ChromaKeyThread, DefaultsAfterConnectionGiveNoResult)
{
    ThreadFixture f;
    EXPECT_FALSE(f.thread.request(ChromaKeyParams()));
    runToEnd(f.thread);
    EXPECT_FALSE(f.thread.resultReady.load());
    EXPECT_EQ(f.thread.state.load(), 2);
}

TEST(ChromaKeyThread, NoKeysCopiesTheInitialMask)
{
    // No keys at all, and keys that are all see-through.
    ChromaKeyParams none;
    // Moves the record away from the defaults without adding a key; an untouched default record
    // would be turned down by request(), as the test above shows.
    none.threshold = 7;
    ChromaKeyParams clear;
    // A blue key with alpha 0: the record differs from the default one, yet it holds no key that
    // counts.
    clear.key[1] = QColor(0, 0, 255, 0);
    for (const ChromaKeyParams& p : {none, clear}) {
        ThreadFixture f;
        ASSERT_TRUE(f.thread.request(p));
        runToEnd(f.thread);
        ASSERT_TRUE(f.thread.resultReady.load());
        EXPECT_EQ(f.thread.computed, p);
        for (std::uint8_t v : readAll<std::uint8_t>(f.thread.alphaChannel))
            ASSERT_EQ(v, 200);
    }
}

TEST(ChromaKeyThread, KeyRemovesTheBackdropAndAnEqualRunDoesNothing)
{
    ThreadFixture f;
    f.thread.request(greenKey());
    runToEnd(f.thread);
    ASSERT_TRUE(f.thread.resultReady.load());
    const auto a = readAll<std::uint8_t>(f.thread.alphaChannel);
    // Row 10, column 5 lies in the backdrop and must be removed; the next check takes column 96 -
    // 5 = 91 of the same row, which must stay fully opaque.
    EXPECT_EQ(a[std::size_t(10 * f.w + 5)], 0);
    EXPECT_EQ(a[std::size_t(10 * f.w + f.w - 5)], 255);

    // Runs again with no new request. The record is already computed, so resultReady has to read
    // false afterwards and not keep the true of the first run.
    runToEnd(f.thread);
    EXPECT_FALSE(f.thread.resultReady.load());
}

TEST(ChromaKeyThread, AlphaBlursRunWithTheirRadii)
{
    // The keyed alpha blurred by the stages' own passes: the Gaussian at
    // tenths of a pixel, the smart blur at whole pixels, guided by L.
    struct Case {
        int blurRadius, smartBlur;
    };
    // Supplies both the unblurred alpha and the L guide for every case below; that works because
    // each fixture builds the same layer and the key is the same.
    ThreadFixture plain;
    plain.thread.request(greenKey());
    runToEnd(plain.thread);
    ASSERT_TRUE(plain.thread.resultReady.load());
    // The Gaussian alone, the smart blur alone, then both. The last case also pins their order,
    // since the expected alpha takes the Gaussian first and the smart blur on top of it.
    for (const Case c : {Case{15, 0}, Case{0, 1}, Case{20, 2}}) {
        ThreadFixture f;
        ChromaKeyParams p = greenKey();
        p.blurRadius = c.blurRadius;
        p.smartBlur = c.smartBlur;
        f.thread.request(p);
        runToEnd(f.thread);
        ASSERT_TRUE(f.thread.resultReady.load());
        DataChannel want(plain.thread.alphaChannel, kTypeUInt8);
        // The record counts tenths of a pixel, so 15 becomes a radius of 1.5 and 20 a radius of 2.
        if (c.blurRadius > 0)
            Orvik::DataStorage::blurChannel<std::uint8_t>(want, want, float(c.blurRadius) / 10.0f, want.rect());
        if (c.smartBlur > 0)
            ASSERT_TRUE(Orvik::ns_ChromaKey::smartBlurAlpha(want, *plain.thread.labPlane.getChannel(kChL), c.smartBlur,
                                                            0.01f, nullptr));
        const auto got = readAll<std::uint8_t>(f.thread.alphaChannel);
        // Without this check the equality below could also pass if neither blur changed a single
        // sample.
        EXPECT_NE(got, readAll<std::uint8_t>(plain.thread.alphaChannel)) << c.blurRadius << " " << c.smartBlur;
        EXPECT_EQ(got, readAll<std::uint8_t>(want)) << c.blurRadius << " " << c.smartBlur;
    }
}

TEST(ChromaKeyThread, GradientBackgroundTakesTheLocalKeys)
{
    // "Gradient" measures every pixel against its blurred local key, not
    // against the picked key.
    ThreadFixture f;
    ChromaKeyParams p = greenKey();
    p.useLumen = 2;
    f.thread.request(p);
    runToEnd(f.thread);
    ASSERT_TRUE(f.thread.resultReady.load());
    const PixelPlane& lab = f.thread.labPlane;
    // The expected alpha is computed directly from the thread's own Lab plane and the same record,
    // so only the choice of the alpha path is under test, not the Lab conversion.
    DataChannel want(f.thread.alphaChannel.size(), kTypeUInt8);
    ASSERT_TRUE(Orvik::ns_ChromaKey::runAdaptiveAlpha(
        buildKernelParams(p, PixelFormat(Orvik::ns_ChromaKey::kLabChannels, kTypeUInt16)), lab, want, nullptr));
    EXPECT_EQ(readAll<std::uint8_t>(f.thread.alphaChannel), readAll<std::uint8_t>(want));
    // The same key in the default mode must give another alpha; otherwise this layer could not
    // show whether the mode was followed.
    ThreadFixture uniform;
    uniform.thread.request(greenKey());
    runToEnd(uniform.thread);
    EXPECT_NE(readAll<std::uint8_t>(uniform.thread.alphaChannel), readAll<std::uint8_t>(want));
}

TEST(ChromaKeyThread, DecontaminationBackToZeroRestoresSourceColours)
{
    ThreadFixture f;
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    ChromaKeyParams p = greenKey(2, 60);
    p.decontame = 100;
    f.thread.request(p);
    runToEnd(f.thread);
    ASSERT_TRUE(f.thread.resultReady.load());
    // Collects over the three channels: one differing channel is enough, as decontamination need
    // not alter each of them.
    bool changed = false;
    for (int id : rgb)
        changed |= readAll<std::uint8_t>(*f.thread.colorPlane.getChannel(id)) !=
                    readAll<std::uint8_t>(*f.source.getChannel(id));
    EXPECT_TRUE(changed);

    // Only a colour strength changes, which leaves the alpha parameters equal. The run must still
    // deliver a result, and the colour plane must hold the source's bytes again, not the recovered
    // ones of the first run.
    p.decontame = 0;
    f.thread.request(p);
    runToEnd(f.thread);
    ASSERT_TRUE(f.thread.resultReady.load());
    for (int id : rgb)
        EXPECT_EQ(readAll<std::uint8_t>(*f.thread.colorPlane.getChannel(id)),
                  readAll<std::uint8_t>(*f.source.getChannel(id)))
            << id;
}

TEST(ChromaKeyThread, TransparentMiddleKeyIsSkipped)
{
    registerColorServices();
    const PixelFormat lab(Orvik::ns_ChromaKey::kLabChannels, kTypeUInt16);
    ChromaKeyParams three;
    three.key[0] = QColor(0, 255, 0);
    three.key[1] = QColor(0, 0, 255, 0);
    three.key[2] = QColor(255, 0, 0);
    // Gives the Lab values expected for red without writing them out as numbers.
    ChromaKeyParams redOnly;
    redOnly.key[0] = QColor(255, 0, 0);
    const auto k = buildKernelParams(three, lab);
    const auto r = buildKernelParams(redOnly, lab);
    // Of three slots the middle one has alpha 0, so two keys remain and red moves from slot 2 to
    // slot 1. This is asserted first because the checks below read index 1.
    ASSERT_EQ(k.keyCount, 2);
    EXPECT_EQ(k.keyL[1], r.keyL[0]);
    EXPECT_EQ(k.keyA[1], r.keyA[0]);
    EXPECT_EQ(k.keyB[1], r.keyB[0]);
    EXPECT_LT(k.keyA[0], 32767.0f); // green: negative a*
}

TEST(ChromaKeyThread, KernelFieldsFollowTheRecord)
{
    registerColorServices();
    const PixelFormat lab(Orvik::ns_ChromaKey::kLabChannels, kTypeUInt16);
    ChromaKeyParams p;
    p.key[0] = QColor(0, 0, 0, 0);
    p.key[1] = QColor(0, 255, 0, 1); // nearly transparent, still a key
    p.threshold = 7;
    p.transition = 41;
    p.decontame = 30;
    p.desaturate = 1;
    p.useLumen = 2;
    const auto k = buildKernelParams(p, lab);
    EXPECT_EQ(k.keyCount, 1);
    // Levels are percentages of a quarter of the 16-bit range, 16383.75: threshold 7 gives about
    // 1146.9 and transition 41 about 6717.3.
    EXPECT_FLOAT_EQ(k.lowLevel, 0.07f * 65535.0f / 4.0f);
    EXPECT_FLOAT_EQ(k.highLevel, 0.41f * 65535.0f / 4.0f);
    EXPECT_FLOAT_EQ(k.decontamination, 0.30f);
    EXPECT_FLOAT_EQ(k.desaturation, 0.01f);
    EXPECT_EQ(k.mode, 2);
    ASSERT_FALSE(k.desatTable.empty());
    // The middle entry stands for an input of about one half, so with desaturate at 1 it should be
    // near 0.483.
    EXPECT_NEAR(k.desatTable[k.desatTable.size() / 2], std::pow(0.5, 1.05), 2e-3);
    p.desaturate = 0;
    // The table exists only while desaturation is on; at 0 it must be empty, so code that reads it
    // has to check the strength or the size first.
    EXPECT_TRUE(buildKernelParams(p, lab).desatTable.empty());
}

// Each case changes one field of a default record and states whether that has to count as an alpha
// change. A new field of the record needs a row here.
TEST(ChromaKeyParams, OnlyTheColourStrengthsLeaveTheAlphaAlone)
{
    const ChromaKeyParams base;
    const struct {
        const char* what;
        void (*change)(ChromaKeyParams&);
        bool alpha;
    } cases[] = {
        {"decontame", [](ChromaKeyParams& p) { p.decontame = 40; }, false},
        {"desaturate", [](ChromaKeyParams& p) { p.desaturate = 40; }, false},
        {"key", [](ChromaKeyParams& p) { p.key[2] = QColor(1, 2, 3); }, true},
        {"threshold", [](ChromaKeyParams& p) { p.threshold = 9; }, true},
        {"transition", [](ChromaKeyParams& p) { p.transition = 60; }, true},
        {"blurRadius", [](ChromaKeyParams& p) { p.blurRadius = 15; }, true},
        {"smartBlur", [](ChromaKeyParams& p) { p.smartBlur = 2; }, true},
        {"useLumen", [](ChromaKeyParams& p) { p.useLumen = 0; }, true},
    };
    for (const auto& c : cases) {
        ChromaKeyParams changed = base;
        c.change(changed);
        EXPECT_EQ(ChromaKeyParams::alphaParamsDiffer(changed, base), c.alpha) << c.what;
        // Asked in both orders, because the answer must not depend on which record is the newer
        // one.
        EXPECT_EQ(ChromaKeyParams::alphaParamsDiffer(base, changed), c.alpha) << c.what;
        // Makes sure the change really took effect: a case that set a field to its default value
        // would leave the records equal and prove nothing.
        EXPECT_NE(changed, base) << c.what;
    }
}

TEST(ChromaKeyParams, CheckedTable)
{
    struct Case {
        int threshold, transition, useLumen;
        int wantThreshold, wantTransition, wantLumen;
    };
    // The threshold is held to 0..97 and the transition to at most 100 and at least threshold + 3:
    // 10/10 becomes 10/13, and 99/50 becomes 97/100. A useLumen outside 0..2 falls back to 1 and
    // not to the nearest bound, so both 3 and -1 give 1.
    const Case cases[] = {
        {2, 20, 1, 2, 20, 1},     {-5, 150, 0, 0, 100, 0}, {10, 10, 2, 10, 13, 2},
        {99, 50, 3, 97, 100, 1}, {40, 42, -1, 40, 43, 1},
    };
    for (const Case& c : cases) {
        ChromaKeyParams p;
        p.threshold = c.threshold;
        p.transition = c.transition;
        p.useLumen = c.useLumen;
        const ChromaKeyParams q = p.checked();
        EXPECT_EQ(q.threshold, c.wantThreshold) << c.threshold << "/" << c.transition;
        EXPECT_EQ(q.transition, c.wantTransition) << c.threshold << "/" << c.transition;
        EXPECT_EQ(q.useLumen, c.wantLumen);
    }
    // The smart blur is clamped to 0..5, so 9 gives 5 and -2 gives 0.
    for (const auto& [smart, want] : {std::pair{5, 5}, std::pair{9, 5}, std::pair{-2, 0}}) {
        ChromaKeyParams p;
        p.smartBlur = smart;
        EXPECT_EQ(p.checked().smartBlur, want) << smart;
    }
}

namespace {

// The keyed layer and its initial mask at one sample depth.
struct DeepThreadFixture {
    int w = 96, h = 64;
    PixelPlane source;
    calcThread thread;
    explicit DeepThreadFixture(int type)
    {
        const PixelPlane eight = keyedLayer(w, h);
        source = PixelPlane(PixelFormat(eight.getChannels(), type), eight.size());
        // Every depth is filled from the same 8-bit layer, so differences between the results come
        // from the processing and not from the picture.
        copyData(source, eight, eight.rect(), {0, 0});
        thread.setSource(source, DataChannel(initialMaskOf(w, h, 200), type));
    }
};

// Scales samples to 0..1 so that depths can be compared: an 8-bit 200 becomes about 0.784, while
// float samples pass unchanged. T has to match the channel's sample type, which unitSamplesOf
// takes care of.
template <class T> std::vector<double> unitSamples(const DataChannel& c)
{
    std::vector<double> out;
    const double top = sizeof(T) == 1 ? 255.0 : sizeof(T) == 2 ? 65535.0 : 1.0;
    for (T v : readAll<T>(c))
        out.push_back(double(v) / top);
    return out;
}

// Any type other than the two integer ones is read as float.
std::vector<double> unitSamplesOf(const DataChannel& c)
{
    return c.type() == kTypeUInt8    ? unitSamples<std::uint8_t>(c)
           : c.type() == kTypeUInt16 ? unitSamples<std::uint16_t>(c)
                                     : unitSamples<float>(c);
}

} // namespace

// A 16-bit or float layer keys as the 8-bit one does (within one 8-bit
// code); its Gaussian pass is the plain blur of its own unblurred alpha, and
// its decontaminated colours match the 8-bit ones (within a code and a half).
TEST(ChromaKeyThread, DeepLayersKeyBlurAndRecoverAsEightBitOnes)
{
    ChromaKeyParams blurred = greenKey(2, 60);
    blurred.blurRadius = 15;
    blurred.decontame = 100;
    // Both records go through the same thread one after the other, so the second run replaces the
    // fields of the first; whatever is needed from the first must be taken before it.
    const auto run = [](DeepThreadFixture& f, const ChromaKeyParams& p) {
        f.thread.request(p);
        runToEnd(f.thread);
        return f.thread.resultReady.load();
    };
    DeepThreadFixture eight(kTypeUInt8);
    ASSERT_TRUE(run(eight, greenKey(2, 60)));
    // Taken before the blurred run below overwrites the alpha channel.
    const std::vector<double> plain8 = unitSamplesOf(eight.thread.alphaChannel);
    ASSERT_TRUE(run(eight, blurred));
    const PixelPlane colour8 = eight.thread.colorPlane;
    const std::vector<double> alpha8 = unitSamplesOf(eight.thread.alphaChannel);
    for (const int type : {int(kTypeUInt16), int(kTypeFloat)}) {
        SCOPED_TRACE(type);
        DeepThreadFixture f(type);
        ASSERT_TRUE(run(f, greenKey(2, 60)));
        ASSERT_EQ(f.thread.alphaChannel.type(), type);
        // Set aside before the second run: it serves first as the unblurred alpha, then is blurred
        // in place to become the expected one.
        DataChannel want(f.thread.alphaChannel, type);
        const std::vector<double> plain = unitSamplesOf(want);
        ASSERT_EQ(plain.size(), plain8.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_NEAR(plain[i], plain8[i], 1.0 / 255) << i;

        ASSERT_TRUE(run(f, blurred));
        // The radius of 15 tenths is 1.5 pixels, applied at the layer's own depth; going through 8
        // bits would round away more than the check below allows.
        if (type == kTypeUInt16)
            Orvik::DataStorage::blurChannel<std::uint16_t>(want, want, 1.5f, want.rect());
        else
            Orvik::DataStorage::blurChannel<float>(want, want, 1.5f, want.rect());
        const std::vector<double> got = unitSamplesOf(f.thread.alphaChannel), expected = unitSamplesOf(want);
        // One 16-bit step is about 1.5e-5, so 1e-6 demands identical 16-bit samples and leaves
        // room only for float rounding.
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], expected[i], 1e-6) << i;
        EXPECT_NE(got, plain);

        // Colours are compared where both alphas leave the pixel alone or both
        // are partial and large enough for their rounding not to matter.
        bool changed = false;
        for (int id : {kChRed, kChGreen, kChBlue}) {
            const std::vector<double> c = unitSamplesOf(*f.thread.colorPlane.getChannel(id));
            const std::vector<double> c8 = unitSamplesOf(*colour8.getChannel(id));
            const std::vector<double> s = unitSamplesOf(*f.source.getChannel(id));
            for (std::size_t i = 0; i < c.size(); ++i) {
                // Sorts an alpha into fully clear (0), partial (1) and fully opaque (2).
                const auto kind = [](double a) { return a <= 0.0 ? 0 : a >= 1.0 ? 2 : 1; };
                // An alpha that is 1 in 8 bits but 0.999 at the deeper depth is skipped, as only
                // one of the two is partial. So is a partial pair whose 8-bit alpha is 0.2; at
                // 0.25 and above it is compared.
                if (kind(got[i]) != kind(alpha8[i]) || (kind(got[i]) == 1 && alpha8[i] < 0.25))
                    continue;
                ASSERT_NEAR(c[i], c8[i], 1.5 / 255) << id << " " << i;
            }
            // Compares the whole channel with the source, skipped pixels included, so that a
            // colour pass that did nothing cannot pass unnoticed.
            changed |= c != s;
        }
        EXPECT_TRUE(changed);
    }
}
