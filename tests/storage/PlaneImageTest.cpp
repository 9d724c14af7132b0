#include "storage/PlaneImage.h"

#include "storage/PixelPlane.h"

#include "PlaneTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::DataStorage;
using namespace PlaneTestUtil;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Each id becomes one bit of a 32-bit set, so the ids must be below 32; their order and repeats
// make no difference.
PixelPlane planeOf(std::initializer_list<int> ids, ISize size, int type = kTypeUInt8)
{
    std::uint32_t bits = 0;
    for (int id : ids)
        bits |= 1u << id;
    return PixelPlane(ChannelSet(bits), type, size);
}

// Passes a single byte as the raw sample, so it suits 8-bit channels, and the channel must exist
// in the plane.
void fillChannel(PixelPlane& p, int id, std::uint8_t v)
{
    p.getWritableChannel(id)->fillRect(p.rect(), &v);
}

// The count is tested first, as a shorter table would have no entry for the later indices. qRgb
// sets alpha to 255, so the entries must be opaque too.
bool isGreyRamp(const QImage& image)
{
    if (image.colorCount() != 256)
        return false;
    for (int i = 0; i < 256; ++i)
        if (image.color(i) != qRgb(i, i, i))
            return false;
    return true;
}

} // namespace

TEST(PlaneImage, FormatChoicePerPlaneKind)
{
    // A width of 70 crosses the tile edge at 64 and is no multiple of 4, so the lines of an 8-bit
    // image end in two bytes of padding that must not shift the next row.
    PixelPlane grayOpaque = planeOf({kChGray, kChAlpha}, {70, 5});
    // Alpha at 255 throughout adds nothing to the picture, so this plane may become an 8-bit
    // image, while the varying alpha of the next one needs ARGB.
    fillChannel(grayOpaque, kChAlpha, 255);
    PixelPlane grayVarying = patternPlane(ChannelSet((1u << kChGray) | (1u << kChAlpha)), {70, 5});
    PixelPlane gray = patternPlane(ChannelSet(1u << kChGray), {70, 5});
    PixelPlane alphaOnly = patternPlane(ChannelSet(1u << kChAlpha), {70, 5});
    PixelPlane rgb = patternPlane(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), {70, 5});
    PixelPlane rgba = patternPlane(ChannelSet(0x201Cu), {70, 5});
    PixelPlane indexed = patternPlane(ChannelSet(1u << kChIndexed), {70, 5});
    PaletteRef pal = PaletteRef::make();
    // A green ramp with opaque alpha: entry 5 is 0xFF000500, which cannot be confused with the
    // grey table used when there is no palette.
    for (int i = 0; i < 256; ++i)
        pal.detach()->colors[i] = 0xFF000000u | std::uint32_t(i << 8);
    pal.detach()->count = 256;
    indexed.setPalette(pal);

    struct Case {
        const char* name;
        const PixelPlane* plane;
        bool trueColour;
        QImage::Format format;
    };
    const Case cases[] = {
        {"grey, opaque alpha", &grayOpaque, false, QImage::Format_Indexed8},
        {"grey, varying alpha", &grayVarying, false, QImage::Format_ARGB32},
        {"grey", &gray, false, QImage::Format_Indexed8},
        {"grey, true colour", &gray, true, QImage::Format_RGB32},
        {"alpha only", &alphaOnly, false, QImage::Format_Indexed8},
        {"rgb", &rgb, false, QImage::Format_RGB32},
        {"rgba", &rgba, false, QImage::Format_ARGB32},
        {"indexed", &indexed, false, QImage::Format_Indexed8},
    };
    for (const Case& c : cases) {
        QImage image;
        ASSERT_TRUE(imageFromPlane(image, {}, *c.plane, c.trueColour));
        EXPECT_EQ(image.format(), c.format) << c.name;
        EXPECT_EQ(image.size(), QSize(70, 5)) << c.name;
    }
    QImage image;
    imageFromPlane(image, {}, alphaOnly, false);
    EXPECT_TRUE(isGreyRamp(image));
    EXPECT_EQ(image.pixelIndex(3, 2), pattern(3, 2, kChAlpha));
    imageFromPlane(image, {}, indexed, false);
    EXPECT_EQ(image.color(5), pal->colors[5]);
    EXPECT_EQ(image.pixelIndex(3, 2), pattern(3, 2, kChIndexed));
    imageFromPlane(image, {}, rgba, false);
    EXPECT_EQ(image.pixel(4, 1), qRgba(pattern(4, 1, kChRed), pattern(4, 1, kChGreen), pattern(4, 1, kChBlue),
                                       pattern(4, 1, kChAlpha)));
    // The image still holds the previous result here, so an empty plane has to clear it and not
    // merely leave it alone.
    imageFromPlane(image, {}, PixelPlane(), false);
    EXPECT_TRUE(image.isNull());
}

TEST(PlaneImage, NoUndefinedPixels)
{
    // Indexed without palette: indices shown as greys, a full table.
    PixelPlane indexed = patternPlane(ChannelSet(1u << kChIndexed), {10, 3});
    QImage image;
    imageFromPlane(image, {}, indexed, false);
    EXPECT_TRUE(isGreyRamp(image));

    // A short palette still gives 256 defined entries.
    PaletteRef pal = PaletteRef::make();
    // Entries past the palette's count must come out as opaque black, as the check of entry 200
    // shows, so that a stray index still gives a defined colour.
    pal.detach()->count = 2;
    pal.detach()->colors[1] = 0xFFFF0000u;
    indexed.setPalette(pal);
    imageFromPlane(image, {}, indexed, false);
    ASSERT_EQ(image.colorCount(), 256);
    EXPECT_EQ(image.color(1), 0xFFFF0000u);
    EXPECT_EQ(image.color(200), 0xFF000000u);

    // Red and Green only: blue is black, alpha opaque.
    PixelPlane rg = planeOf({kChRed, kChGreen}, {3, 3});
    fillChannel(rg, kChRed, 10);
    fillChannel(rg, kChGreen, 20);
    imageFromPlane(image, {}, rg, false);
    // qRgb carries an alpha of 255, so this also checks that the missing alpha channel reads as
    // opaque.
    EXPECT_EQ(image.pixel(1, 1), qRgb(10, 20, 0));

    // Floats outside 0..1 and NaN saturate (NaN gives 0).
    PixelPlane f = planeOf({kChRed, kChGreen, kChBlue}, {2, 2}, kTypeFloat);
    // NaN fails every ordered comparison, so a plain clamp can let it through, and converting it
    // to an integer is undefined in C++. It needs a defined result of its own, here 0.
    const float big = 2.0f, negative = -1.0f, nan = std::numeric_limits<float>::quiet_NaN();
    f.getWritableChannel(kChRed)->fillRect(f.rect(), &big);
    f.getWritableChannel(kChGreen)->fillRect(f.rect(), &negative);
    f.getWritableChannel(kChBlue)->fillRect(f.rect(), &nan);
    imageFromPlane(image, {}, f, false);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));

    DataChannel fc({3, 1}, kTypeFloat);
    const float values[3] = {nan, 1.5f, -0.5f};
    setData(fc, fc.rect(), values, 0);
    // With false as the last argument the ramp stays in the colour table and the samples are
    // stored as indices, so the clamping can be read directly: 1.5 gives 255 and -0.5 gives 0.
    channelRampImage(image, fc, Qt::black, Qt::white, false);
    EXPECT_EQ(image.pixelIndex(0, 0), 0);
    EXPECT_EQ(image.pixelIndex(1, 0), 255);
    EXPECT_EQ(image.pixelIndex(2, 0), 0);
}

TEST(PlaneImage, ChannelRamp)
{
    DataChannel c({2, 1}, kTypeUInt16);
    const std::uint16_t v[2] = {65535, 256};
    setData(c, c.rect(), v, 0);
    QImage image;
    channelRampImage(image, c, QColor(0, 0, 0), QColor(255, 128, 0), true);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 128, 0));
    // One 8-bit step is 257 sixteen-bit values (65535 / 255), so 256 falls just short of the first
    // step and the plain low colour is expected.
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));

    QImage untouched(1, 1, QImage::Format_RGB32);
    // The ramp does not take this element type; the output image must then keep its old content,
    // as its 1 x 1 size shows.
    channelRampImage(untouched, DataChannel({2, 2}, 3), Qt::black, Qt::white, true);
    EXPECT_EQ(untouched.size(), QSize(1, 1));
}

TEST(PlaneImage, Thumbnails)
{
    const PixelPlane plane = patternPlane(ChannelSet(0x201Cu), {1000, 500});
    struct Case {
        int n;
        QSize size;
    };
    // The number limits the longer side and the proportions are kept. 600 cannot be reached by
    // halving 1000, and 2000 shows that a plane smaller than the limit is not enlarged.
    for (const Case& c : {Case{100, {100, 50}}, Case{600, {600, 300}}, Case{1000, {1000, 500}}, Case{2000, {1000, 500}}}) {
        QImage image;
        ASSERT_TRUE(planeToImage(image, plane, c.n));
        EXPECT_EQ(image.size(), c.size) << c.n;
        EXPECT_EQ(image.format(), QImage::Format_ARGB32) << c.n;
    }
    // One channel goes through the white ramp.
    const PixelPlane gray = patternPlane(ChannelSet(1u << kChGray), {500, 1000});
    QImage image;
    ASSERT_TRUE(planeToImage(image, gray, 100));
    // The height is the longer side here, so it is the one brought to 100.
    EXPECT_EQ(image.size(), QSize(50, 100));
    // Mixed element types shrink too.
    PixelPlane mixed = planeOf({kChRed, kChGreen, kChBlue}, {1000, 500});
    mixed.addChannel(kChAlpha, kTypeUInt16);
    ASSERT_TRUE(planeToImage(image, mixed, 100));
    EXPECT_EQ(image.size(), QSize(100, 50));
}

TEST(PlaneImage, ScaleAndFit)
{
    QImage src(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel(x, y, qRgba(x * 60, y * 100, 7 * x + y, 255 - x));
    QImage same;
    scaleImage(same, src, 4, 2);
    // Scaling to the same size must give an exact copy, with no smoothing.
    EXPECT_EQ(same, src);
    QImage half;
    scaleImage(half, src, 2, 1);
    // Averages the four packed bytes at once and rounds down: shared bits plus half of the
    // differing ones. The mask drops the bit that the shift brings in from the next byte. For 180
    // and 120 that is 48 + 102 = 150.
    auto avg = [](QRgb a, QRgb b) { return (((a ^ b) >> 1) & 0x7F7F7F7Fu) + (a & b); };
    // The 2 x 2 block is averaged in steps, each rounding down, and the expectation must do the
    // same. Blue at x = 0 has 0 and 7, then 1 and 8; this gives 3 and 4, then 3, although the mean
    // of all four is 4.
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(half.pixel(x, 0), avg(avg(src.pixel(2 * x, 0), src.pixel(2 * x + 1, 0)),
                                        avg(src.pixel(2 * x, 1), src.pixel(2 * x + 1, 1))));
    QImage fitted;
    fitImage(fitted, src, 4);
    // The longer side already equals the limit, so the image comes back unchanged.
    EXPECT_EQ(fitted, src);
    fitImage(fitted, src, 2);
    EXPECT_EQ(fitted.size(), QSize(2, 1));
}

TEST(PlaneImage, PlaneFromImage)
{
    QImage grey(5, 3, QImage::Format_Indexed8);
    QVector<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    // The table has to be set before the pixels: on an 8-bit image setPixel writes an index, and
    // Qt refuses one that lies beyond the table.
    grey.setColorTable(ramp);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            grey.setPixel(x, y, uint(x * 10 + y));
    // Starts with another channel and size, so the checks show that both are replaced: red gives
    // way to gray and alpha, and 2 x 2 becomes 5 x 3.
    PixelPlane plane = patternPlane(ChannelSet(1u << kChRed), {2, 2});
    ASSERT_TRUE(planeFromPaintDevice(plane, grey, false, true));
    EXPECT_EQ(plane.getChannels(kAllChannelsMask), ChannelSet((1u << kChGray) | (1u << kChAlpha)));
    EXPECT_EQ(plane.size(), (ISize{5, 3}));
    EXPECT_FALSE(plane.profile());
    EXPECT_EQ(read<std::uint8_t>(*plane.getChannel(kChAlpha)), std::vector<std::uint8_t>(15, 255));
    // Index 7 in rows of 5 is x = 2, y = 1, and the image was given 2 * 10 + 1 there.
    EXPECT_EQ(read<std::uint8_t>(*plane.getChannel(kChGray))[7], 21); // (2, 1)

    QImage rgb(3, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    PixelPlane existing = planeOf({kChRed, kChGreen, kChBlue}, {1, 1});
    ASSERT_TRUE(planeFromPaintDevice(existing, rgb, true, false));
    // With the flags the other way round the plane keeps its red, green and blue channels and just
    // takes on the image's size.
    EXPECT_EQ(existing.size(), (ISize{3, 2}));
    EXPECT_EQ(read<std::uint8_t>(*existing.getChannel(kChBlue)), std::vector<std::uint8_t>(6, 3));
}

namespace {

// Gray to 32-bit ARGB as (g, 0, 255 - g), so a converted image is recognisable.
struct GrayToArgb : ColorTransform {
    void convert(const void* src, void* dst, int n) const override
    {
        const auto* s = static_cast<const std::uint8_t*>(src);
        auto* d = static_cast<std::uint32_t*>(dst);
        // Runs from the end because each output pixel is four times as wide as its input sample.
        // If src and dst are the same buffer, going forwards would overwrite samples not yet read.
        for (int i = n - 1; i >= 0; --i)
            d[i] = qRgba(s[i], 0, 255 - s[i], 255);
    }
    std::uint32_t inputColorFormat() const override { return 1 | (1 << 3); }
    std::uint32_t outputColorFormat() const override { return 1 | (3 << 3) | (1 << 7); }
    PixelFormat inputFormat() const override { return PixelFormat(ChannelSet::of(kChGray), kTypeUInt8); }
    PixelFormat outputFormat() const override { return PixelFormat::argb32(); }
};

// ARGB to ARGB with red and blue exchanged.
struct SwapRedBlue : ColorTransform {
    void convert(const void* src, void* dst, int n) const override
    {
        const auto* s = static_cast<const std::uint32_t*>(src);
        auto* d = static_cast<std::uint32_t*>(dst);
        // Input and output pixels have the same width, so going forwards is fine even in place.
        for (int i = 0; i < n; ++i)
            d[i] = qRgba(qBlue(s[i]), qGreen(s[i]), qRed(s[i]), qAlpha(s[i]));
    }
    std::uint32_t inputColorFormat() const override { return 1 | (3 << 3) | (1 << 7); }
    std::uint32_t outputColorFormat() const override { return 1 | (3 << 3) | (1 << 7); }
    PixelFormat inputFormat() const override { return PixelFormat::argb32(); }
    PixelFormat outputFormat() const override { return PixelFormat::argb32(); }
};

struct TestProfile : ColorProfileHandle {
    std::uint32_t colorSpaceSignature() const override { return kSigRgbData; }
};

// The provider is a plain function without state of its own, so it finds the test's transforms
// through these pointers. They must be set before it is installed.
GrayToArgb* g_grayToArgb = nullptr;
SwapRedBlue* g_swap = nullptr;

// Chooses by pixel format and ignores both profiles. For the gray source the channel set alone is
// compared; an empty reference means that no transform exists for the pair.
TransformRef provide(const PixelFormat& s, const ColorProfileHandle*, const PixelFormat& d, const ColorProfileHandle*)
{
    if (s.getChannels() == ChannelSet::of(kChGray) && d == PixelFormat::argb32())
        return TransformRef(g_grayToArgb);
    if (s == PixelFormat::argb32() && d == PixelFormat::argb32())
        return TransformRef(g_swap);
    return {};
}

} // namespace

TEST(PlaneImage, ColourTransformsWhenTheEngineHasOne)
{
    GrayToArgb grayToArgb;
    SwapRedBlue swap;
    // The transforms live on the stack, so each gets a reference of its own first. The count then
    // stays above zero when the references handed out by provide are released.
    grayToArgb.addRef();
    swap.addRef();
    g_grayToArgb = &grayToArgb;
    g_swap = &swap;
    setColorTransformProvider(&provide);

    PixelPlane gray = planeOf({kChGray}, {3, 2});
    fillChannel(gray, kChGray, 40);
    QImage image;
    imageFromPlane(image, {}, gray, true);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // Without the transform a gray of 40 would show as (40, 40, 40); here blue is 255 - 40 = 215,
    // so the provider's transform was used.
    EXPECT_EQ(image.pixel(2, 1), qRgb(40, 0, 215));

    const ProfileRef target(new TestProfile);
    convertImageProfile(image, target);
    EXPECT_EQ(image.pixel(2, 1), qRgb(215, 0, 40));

    // Must happen while the two transforms still exist, as provide hands out pointers to them, and
    // it keeps later tests in the same process free of this provider.
    setColorTransformProvider(nullptr);
    // Without an engine nothing changes.
    convertImageProfile(image, target);
    // A second exchange would bring back (40, 0, 215), so the unchanged pixel shows that no
    // transform ran.
    EXPECT_EQ(image.pixel(2, 1), qRgb(215, 0, 40));
}
