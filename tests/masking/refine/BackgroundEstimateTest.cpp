// The background estimate: a flat background recovered under the object at
// full and reduced scale, the fallbacks to deeper marks with their warnings,
// and the refusals that leave the output alone.
#include "masking/refine/BackgroundEstimate.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Orvik::ns_RefineEdge;
using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Three consecutive channel bits starting at kChL, so the loops can reach channel kChL + c and
// pair it with entry c of kBack and kFore.
const ChannelSet kLabSet((1u << kChL) | (1u << (kChL + 1)) | (1u << (kChL + 2)));
// kBack and kFore lie at least 20000 apart in each channel, so against the tolerance of 1 used
// below even a slight mix of object colour in the estimate fails the test.
const std::uint16_t kBack[3] = {20000, 40000, 25000};
const std::uint16_t kFore[3] = {50000, 20000, 45000};

// A Qt message handler is a plain function without user data, so the list it appends to has to be
// reached through a global. It is null except while a WarningCapture is alive.
QStringList* g_backgrWarnings = nullptr;
// Messages of other types, and warnings that arrive with no list set, are dropped; nothing is
// passed on to the previous handler.
void collectBackgrWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && g_backgrWarnings)
        g_backgrWarnings->append(text);
}

// Collects warnings for the length of a scope, and restores the old handler even when a failed
// ASSERT returns early. Captures must not be nested: the inner destructor clears the global
// pointer, and the outer one would then collect nothing more.
struct WarningCapture {
    QStringList texts;
    QtMessageHandler old;
    WarningCapture()
    {
        // The list is set before the handler goes in, and cleared only after the handler is out,
        // so the handler never runs installed without its list.
        g_backgrWarnings = &texts;
        old = qInstallMessageHandler(collectBackgrWarning);
    }
    ~WarningCapture()
    {
        qInstallMessageHandler(old);
        g_backgrWarnings = nullptr;
    }
};

// Background colour everywhere, the object's colour inside `object`.
PixelPlane labImage(ISize size, const IRect& object)
{
    PixelPlane p(kLabSet, kTypeUInt16, size);
    for (int c = 0; c < 3; ++c) {
        DataChannel* ch = p.getWritableChannel(kChL + c);
        ch->fillRect(ch->rect(), &kBack[c]);
        // The object is filled second because it overwrites part of the background fill.
        ch->fillRect(object, &kFore[c]);
    }
    return p;
}

// Builds the reduced plane that makeBackgr takes beside the full-size output: each channel is
// averaged down by the factor L.
PixelPlane reduce(const PixelPlane& full, int L)
{
    // Rounded up so that a partial last cell is kept: 150 x 100 at L = 3 gives 50 x 34, where the
    // last row stands for source row 99 alone.
    const ISize rs{(full.width() + L - 1) / L, (full.height() + L - 1) / L};
    PixelPlane r(kLabSet, kTypeUInt16, rs);
    for (int c = 0; c < 3; ++c)
        r.getWritableChannel(kChL + c)->reduceAverage(*full.getChannel(kChL + c), r.rect(), full.rect());
    return r;
}

// Reads a whole channel into packed rows, so pixel (x, y) is at y * width + x.
std::vector<std::uint16_t> channelValues(const PixelPlane& p, int id)
{
    std::vector<std::uint16_t> v(std::size_t(p.width()) * p.height());
    getData(*p.getChannel(id), p.rect(), v.data(), 0);
    return v;
}

} // namespace

// At L = 3 the object's edges do not fall on cell borders: cell column 13 covers columns 39 to 41,
// one of background and two of object. Such mixed averages must not reach the estimate. The band
// reaches 10 pixels beyond the object on each side and so covers these cells.
TEST(BackgroundEstimate, FlatBackgroundRecoveredUnderTheObject)
{
    const ISize size{150, 100};
    const IRect object{40, 30, 110, 80};
    for (const int L : {1, 3}) {
        const PixelPlane full = labImage(size, object);
        const PixelPlane reduced = reduce(full, L);
        DataChannel mask(size, kTypeUInt8);
        const std::uint8_t in = 255;
        mask.fillRect(object, &in);
        DataChannel band(size, kTypeUInt16), strokes(size, kTypeUInt16);
        const std::uint16_t soft = 20000;
        band.fillRect({30, 20, 120, 90}, &soft); // a band around the object, code 2 there
        // The output starts as a copy that still holds the object's colour, so the check below
        // passes only if the pixels under the object are really replaced.
        PixelPlane out(full);
        ASSERT_TRUE(makeBackgr<std::uint8_t>(0, L, reduced, mask, band, strokes, out)) << L;
        for (int c = 0; c < 3; ++c) {
            for (const std::uint16_t v : channelValues(out, kChL + c))
                ASSERT_NEAR(v, kBack[c], 1) << L << " " << c;
        }
    }
}

// The object spans the whole short side, so background is left only at the two ends of the long
// side. Band and strokes stay zero, and at scale 1 the full plane itself serves as the reduced
// one.
TEST(BackgroundEstimate, OneAndTwoPixelThinImages)
{
    for (const ISize size : {ISize{60, 1}, ISize{60, 2}, ISize{2, 60}}) {
        // The object always takes the middle third of the long side: a 2 x 60 image gives columns
        // 0 to 2 and rows 20 to 40, ends exclusive.
        const IRect object = size.width > 2 ? IRect{20, 0, 40, size.height} : IRect{0, 20, size.width, 40};
        const PixelPlane full = labImage(size, object);
        DataChannel mask(size, kTypeUInt8);
        const std::uint8_t in = 255;
        mask.fillRect(object, &in);
        DataChannel band(size, kTypeUInt16), strokes(size, kTypeUInt16);
        PixelPlane out(full);
        ASSERT_TRUE(makeBackgr<std::uint8_t>(0, 1, full, mask, band, strokes, out)) << size.width;
        for (int c = 0; c < 3; ++c)
            for (const std::uint16_t v : channelValues(out, kChL + c))
                ASSERT_NEAR(v, kBack[c], 1) << size.width << " " << c;
    }
}

TEST(BackgroundEstimate, FallsBackToDeeperMarksWithWarnings)
{
    const ISize size{90, 70};
    const IRect object{30, 20, 60, 50};
    // One warning means the first fallback found pixels, two mean that the second was needed as
    // well. With band 30000 and strokes 50000 the deeper of the two decides, hence 2.
    struct Case {
        std::uint16_t band;
        std::uint16_t strokes;
        int warnings;
    };
    // Plus strokes rank like the band: under either, no clean background.
    for (const Case c : {Case{30000, 0, 1}, Case{50000, 0, 2}, Case{0, 30000, 1}, Case{0, 50000, 2},
                         Case{30000, 50000, 2}}) {
        const PixelPlane full = labImage(size, object);
        DataChannel mask(size, kTypeUInt16);
        const std::uint16_t in = 65535;
        mask.fillRect(object, &in);
        DataChannel band(size, kTypeUInt16), strokes(size, kTypeUInt16);
        // Both fills cover the whole image, background included, so no pixel is left with a clean
        // mark and at least one fallback is needed in each case.
        band.fillRect(band.rect(), &c.band);
        strokes.fillRect(strokes.rect(), &c.strokes);
        PixelPlane out(full);
        WarningCapture capture;
        ASSERT_TRUE(makeBackgr<std::uint16_t>(0, 1, full, mask, band, strokes, out));
        // This has to be an ASSERT: the lines below index into the list, and a missing warning
        // would make them read past its end.
        ASSERT_EQ(capture.texts.size(), c.warnings) << c.band << " " << c.strokes;
        EXPECT_TRUE(capture.texts[0].startsWith(QStringLiteral("cnt_marked == 0, vMarkRed = eMarkReddish")));
        if (c.warnings == 2) {
            EXPECT_TRUE(capture.texts[1].startsWith(QStringLiteral("cnt_reddish == 0, vMarkRed = eMarkZero")));
        }
        // The marks only decide which background pixels may be used. The mask still keeps the
        // object's pixels out, so the estimate is as exact as without a fallback.
        for (const std::uint16_t v : channelValues(out, kChL))
            ASSERT_NEAR(v, kBack[0], 1);
    }
}

TEST(BackgroundEstimate, RefusesWithoutTouchingTheOutput)
{
    const ISize size{80, 60};
    const PixelPlane full = labImage(size, {10, 10, 30, 30});
    DataChannel mask(size, kTypeFloat);
    const float in = 0.75f;
    // With 0.75 everywhere each pixel is on the object side, so both fallbacks are tried in vain.
    // That accounts for the two warnings counted below, ahead of the refusal.
    mask.fillRect(mask.rect(), &in); // nothing on the background side
    DataChannel band(size, kTypeUInt16), strokes(size, kTypeUInt16);
    PixelPlane out(full);
    {
        WarningCapture capture;
        EXPECT_FALSE(makeBackgr<float>(0, 1, full, mask, band, strokes, out));
        EXPECT_EQ(capture.texts.size(), 2);
    }
    // The output is compared with its source at two levels: the record of tile 0, then the value
    // of each pixel in the channel.
    EXPECT_EQ(out.getChannel(kChL)->tileRecord(0), full.getChannel(kChL)->tileRecord(0));
    EXPECT_EQ(channelValues(out, kChL), channelValues(full, kChL));
    // 0.5 lies on side 0.
    const float halfValue = 0.5f;
    mask.fillRect(mask.rect(), &halfValue);
    EXPECT_TRUE(makeBackgr<float>(0, 1, full, mask, band, strokes, out));
    // The integer members: the half value itself lies on side 0, one above on side 1.
    for (const int v : {127, 128}) {
        DataChannel m8(size, kTypeUInt8);
        const auto v8 = std::uint8_t(v);
        m8.fillRect(m8.rect(), &v8);
        // Keeps the warnings of the refused value out of the test log; their number is not checked
        // here.
        WarningCapture quiet;
        EXPECT_EQ(makeBackgr<std::uint8_t>(0, 1, full, m8, band, strokes, out), v == 127) << v;
    }
    for (const int v : {32767, 32768}) {
        DataChannel m16(size, kTypeUInt16);
        const auto v16 = std::uint16_t(v);
        m16.fillRect(m16.rect(), &v16);
        WarningCapture quiet;
        EXPECT_EQ(makeBackgr<std::uint16_t>(0, 1, full, m16, band, strokes, out), v == 32767) << v;
    }
    // Sizes that disagree, a reduced plane of the wrong size.
    DataChannel small({80, 59}, kTypeUInt16);
    // The mask still holds 0.5, which was accepted above with the same planes, so only the band's
    // height of 59 instead of 60 can cause this refusal. On the next line it is the scale: L = 2
    // calls for a 40 x 30 plane, and the full 80 x 60 one is passed.
    EXPECT_FALSE(makeBackgr<float>(0, 1, full, mask, small, strokes, out));
    EXPECT_FALSE(makeBackgr<float>(0, 2, full, mask, band, strokes, out));
    // Either Lab plane in 8 bits: refused, the output as it was.
    PixelPlane reduced8(kLabSet, kTypeUInt8, size), out8(kLabSet, kTypeUInt8, size);
    EXPECT_FALSE(makeBackgr<float>(0, 1, reduced8, mask, band, strokes, out));
    EXPECT_FALSE(makeBackgr<float>(0, 1, full, mask, band, strokes, out8));
    // Starts at 1 so that the check for 0 proves isUniform stored the tile value, rather than
    // passing on the initial one.
    std::uint8_t untouched = 1;
    EXPECT_TRUE(out8.getChannel(kChL)->isUniform(&untouched));
    EXPECT_EQ(untouched, 0);
}
