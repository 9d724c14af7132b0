// The viewport caption: its default style (the shipped font pinned), the
// text over its black shadow, hiding for an empty text, placement by
// alignment and margins, and which style changes render again.
#include "view/ViewportCaption.h"

#include "ViewFixture.h"
#include "view/DecoShapeImage.h"
#include "view/FastViewport.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::GPU::CaptionStyle;
using Orvik::GPU::Decoration;
using Orvik::GPU::ViewportCaption;

namespace {

// A viewport of 200 x 100 without widget, its caption, and the repaint
// requests the caption decoration made.
struct CaptionFixture {
    GPU::FastViewport viewport;
    // Bound in the member initialiser, so viewport must stay declared above it: members initialise
    // in declaration order, and Of needs a constructed viewport.
    ViewportCaption& caption = ViewportCaption::Of(viewport);
    // A running total since construction, never reset, so a test compares it with every request
    // made so far.
    int repaints = 0;

    CaptionFixture()
    {
        viewport.SetViewportRect(IRect(0, 0, 200, 100));
        // Connected after the rectangle is set, so a request raised by that first call is not
        // counted. The lambda holds this, so the fixture must stay at one address while its
        // viewport lives.
        QObject::connect(&viewport.Caption(), &Decoration::Repaint, [this](bool) { ++repaints; });
    }
    const GPU::cDecoShape* shape() { return viewport.Caption().Shape(0); }
    // Reads the offset from the third row of the transform. That row is the full placement only
    // while the transform is a pure translation, hence the check first; a failed check is reported
    // but the offset is still returned.
    DPoint place()
    {
        const DAffineTransform& t = viewport.Caption().Transform();
        EXPECT_TRUE(t.isTranslation());
        return {t(2, 0), t(2, 1)};
    }
};

// The text alone, drawn as the caption draws it, without a shadow.
QImage plainCaptionText(const QString& text, const CaptionStyle& s, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // Starting from zero alpha makes each pixel's alpha the text's own cover, which the shadow
    // test uses to sort pixels.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    p.setFont(s.font);
    QColor c = s.color;
    // The style's alpha is not part of the image: it is applied later as the shape's opacity. With
    // 160 left in, no pixel would reach 255 and the shadow test would count no solid text.
    c.setAlpha(255);
    p.setPen(c);
    // drawText takes the baseline, so ascent + 2 leaves two pixels above the line, half of the
    // four that the image adds to the text's height.
    p.drawText(2, QFontMetrics(s.font).ascent() + 2, text);
    return image;
}

} // namespace

TEST(ViewportCaption, DefaultStyleUsesTheShippedFont)
{
    const CaptionStyle s = GPU::defaultCaptionStyle();
    EXPECT_EQ(s.alignment, std::uint32_t(Qt::AlignTop | Qt::AlignHCenter));
    EXPECT_EQ(s.marginX, 10);
    EXPECT_EQ(s.marginY, 2);
    EXPECT_EQ(s.color, QColor(255, 255, 255, 160));
    EXPECT_TRUE(s.font.bold());
    EXPECT_EQ(s.font.pixelSize(), 30);
    // QFontInfo reports the font actually matched, while QFont::family would only return the
    // requested name, even when that font failed to load.
    EXPECT_EQ(QFontInfo(s.font).family(), QStringLiteral("Roboto"));

    // One caption per viewport, on the viewport's own decoration.
    CaptionFixture f;
    EXPECT_EQ(&ViewportCaption::Of(f.viewport), &f.caption);
    EXPECT_EQ(&f.caption.CaptionDecoration(), &f.viewport.Caption());
    EXPECT_EQ(f.caption.GetCaptionStyle(), s);
    // Until a text is set, the decoration is neither shown nor connected.
    EXPECT_FALSE(f.viewport.Caption().IsVisible());
    EXPECT_FALSE(f.viewport.IsConnected(&f.viewport.Caption()));
}

TEST(ViewportCaption, TextSitsOverItsBlackShadow)
{
    CaptionStyle s = GPU::defaultCaptionStyle();
    // Three different channel values reveal swapped channels, which the white default would hide.
    s.color = QColor(250, 240, 60, 160);
    const QString text = QStringLiteral("Result");
    const QImage got = GPU::renderCaptionImage(text, s);
    const QFontMetrics m(s.font);
    // Fatal on mismatch, because the loop below reads both images at the same coordinates.
    ASSERT_EQ(got.size(), QSize(m.horizontalAdvance(text) + 4, m.height() + 4));
    const QImage plain = plainCaptionText(text, s, got.size());

    int solid = 0, shadow = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb g = got.pixel(x, y), p = plain.pixel(x, y);
            // The shadow only adds cover.
            ASSERT_GE(qAlpha(g), qAlpha(p)) << x << "," << y;
            // Full text cover must give the exact text colour, and cover without text must be pure
            // black. Partly covered edge pixels blend the two, so only their alpha is checked.
            if (qAlpha(p) == 255) {
                ASSERT_EQ(g, qRgba(250, 240, 60, 255)) << x << "," << y;
                ++solid;
            } else if (qAlpha(p) == 0 && qAlpha(g) > 0) {
                ASSERT_EQ(g & 0xFFFFFFu, 0u) << x << "," << y;
                ++shadow;
            }
        }
    // Without these minimum counts, two blank images would pass the loop.
    EXPECT_GT(solid, 50);
    EXPECT_GT(shadow, 50);
    // Whole-pixel shadow fades out before the image's edge.
    EXPECT_EQ(qAlpha(got.pixel(0, 0)), 0);
}

TEST(ViewportCaption, EmptyTextHidesAndEqualTextRendersNothing)
{
    CaptionFixture f;
    f.caption.SetCaption(QStringLiteral("Original"));
    Decoration& d = f.viewport.Caption();
    EXPECT_TRUE(d.IsVisible());
    EXPECT_TRUE(f.viewport.IsConnected(&d));
    // Connecting, showing and setting the first image together cost a single repaint request.
    EXPECT_EQ(f.repaints, 1);
    const auto* image = dynamic_cast<const GPU::cShapeImage*>(f.shape());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageRect(), DRect(0, 0, f.caption.Image().width(), f.caption.Image().height()));
    // The colour's alpha arrives here as opacity, 160 / 255 or about 0.63.
    EXPECT_FLOAT_EQ(image->opacity(), 160.0f / 255.0f);

    f.caption.SetCaption(QStringLiteral("Original"));
    // The same shape pointer shows that an equal text did not replace the image.
    EXPECT_EQ(f.shape(), image);
    EXPECT_EQ(f.repaints, 1);

    f.caption.SetCaption(QString());
    EXPECT_FALSE(d.IsVisible());
    EXPECT_TRUE(f.caption.Image().isNull());
    EXPECT_EQ(f.repaints, 2);

    // Shown again on the same connection; a viewport that dropped every
    // decoration gets the caption back.
    f.caption.SetCaption(QStringLiteral("Result"));
    EXPECT_TRUE(d.IsVisible());
    // Showing again must not add the decoration a second time.
    EXPECT_EQ(f.viewport.Decorations().size(), 1u);
    f.viewport.DisconnectAll();
    // The connection returns without another SetCaption call.
    EXPECT_TRUE(f.viewport.IsConnected(&d));
    EXPECT_TRUE(d.IsVisible());
}

TEST(ViewportCaption, PlacedByAlignmentAndMargins)
{
    struct Case {
        std::uint32_t align;
        int mx, my;
        // Expected place from the area (200 x 101) and the image size.
        double (*x)(int w);
        double (*y)(int h);
    };
    // A margin counts only on an axis aligned to an edge: the first case ignores its 10 across,
    // the third its 9 down.
    const Case cases[] = {
        {Qt::AlignTop | Qt::AlignHCenter, 10, 2, [](int w) { return 100 - w * 0.5; },
         [](int) { return 2.0; }},
        {Qt::AlignLeft | Qt::AlignBottom, 7, 3, [](int) { return 7.0; }, [](int h) { return 101.0 - 3 - h; }},
        {Qt::AlignRight | Qt::AlignVCenter, 4, 9, [](int w) { return 200.0 - 4 - w; },
         [](int h) { return 50 - h * 0.5; }},
        {Qt::AlignCenter, 0, 0, [](int w) { return 100 - w * 0.5; }, [](int h) { return 50 - h * 0.5; }},
    };
    CaptionFixture f;
    // The odd height pins the rounding: centring starts from 50, the whole half of 101, while
    // bottom alignment uses the full 101. Half the image size is not rounded, so an odd image
    // lands on a half pixel.
    f.viewport.SetViewportRect(IRect(0, 0, 200, 101));
    f.caption.SetCaption(QStringLiteral("Pane"));
    // Measured once, since the cases change only alignment and margins, which keep the image.
    const int w = f.caption.Image().width(), h = f.caption.Image().height();
    for (const Case& c : cases) {
        CaptionStyle s = f.caption.GetCaptionStyle();
        s.alignment = c.align;
        s.marginX = c.mx;
        s.marginY = c.my;
        f.caption.SetCaptionStyle(s);
        EXPECT_EQ(f.place(), (DPoint{c.x(w), c.y(h)})) << std::hex << c.align;
    }
    // The viewport places it again when its rectangle changes.
    f.viewport.SetViewportRect(IRect(5, 5, 405, 305));
    // Still the last case's centring with zero margins. The new area is 400 x 300, so the halves
    // are 200 and 150; the rectangle's origin of 5 does not enter.
    EXPECT_EQ(f.place(), (DPoint{200 - w * 0.5, 150 - h * 0.5}));
}

TEST(ViewportCaption, OnlyFontAndColourRenderAgain)
{
    CaptionFixture f;
    f.caption.SetCaption(QStringLiteral("Result"));
    const GPU::cDecoShape* first = f.shape();
    // QImage copies share a cache key until one is modified, so an unchanged key means the same
    // rendered pixels.
    const qint64 key = f.caption.Image().cacheKey();
    const DPoint centred = f.place();

    CaptionStyle s = f.caption.GetCaptionStyle();
    s.alignment = Qt::AlignLeft | Qt::AlignTop;
    f.caption.SetCaptionStyle(s);
    EXPECT_EQ(f.shape(), first);
    EXPECT_EQ(f.caption.Image().cacheKey(), key);
    EXPECT_NE(f.place(), centred);
    EXPECT_EQ(f.place(), (DPoint{10, 2}));

    // Only alpha differs from the default, yet this counts as a colour change and renders again.
    s.color = QColor(255, 255, 255, 255);
    f.caption.SetCaptionStyle(s);
    EXPECT_NE(f.caption.Image().cacheKey(), key);
    EXPECT_FLOAT_EQ(f.shape()->opacity(), 1.0f);

    // A hidden caption takes a new style without rendering or showing.
    f.caption.SetCaption(QString());
    s.font.setPixelSize(12);
    f.caption.SetCaptionStyle(s);
    EXPECT_FALSE(f.caption.CaptionDecoration().IsVisible());
    EXPECT_TRUE(f.caption.Image().isNull());
    // The size set while hidden was kept, and the next text renders with it.
    f.caption.SetCaption(QStringLiteral("Result"));
    EXPECT_EQ(f.caption.Image().height(), QFontMetrics(s.font).height() + 4);
}

TEST(ViewportCaption, DrawnOverTheCanvasAtItsPlace)
{
    Orvik::Test::ViewFixture fx(240, 60);
    GPU::FastViewport viewport(fx.widget.get());
    viewport.SetViewportRect(IRect(0, 0, 240, 60));
    const QColor canvas(40, 60, 80);
    viewport.SetBackgroundColor(canvas);
    viewport.show();
    ViewportCaption& caption = ViewportCaption::Of(viewport);
    CaptionStyle s = caption.GetCaptionStyle();
    s.alignment = Qt::AlignLeft | Qt::AlignBottom;
    s.marginX = 7;
    s.marginY = 3;
    caption.SetCaptionStyle(s);
    caption.SetCaption(QStringLiteral("Before"));
    // Uploads may take several frames, so one render might not show the caption yet.
    for (int i = 0; i < 6; ++i)
        fx.widget->Render();

    // The caption image over the canvas at (7, 60 - 3 - height), its alpha
    // times the colour's alpha.
    const QImage text = caption.Image();
    const int left = 7, top = 60 - 3 - text.height();
    const double opacity = s.color.alphaF();
    QImage want(240, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x) {
            const bool inside = x >= left && y >= top && x < left + text.width() && y < top + text.height();
            // Outside the caption the alpha is zero, so the mix yields the plain canvas.
            const QRgb t = inside ? text.pixel(x - left, y - top) : 0u;
            // An opaque white text pixel at alpha 160 gets a = 0.627, so red becomes 255 * 0.627 +
            // 40 * 0.373, rounded to 175.
            const double a = qAlpha(t) / 255.0 * opacity;
            auto mix = [&](int c, int b) { return int(std::lround(c * a + b * (1 - a))); };
            want.setPixel(x, y,
                          qRgb(mix(qRed(t), canvas.red()), mix(qGreen(t), canvas.green()),
                               mix(qBlue(t), canvas.blue())));
        }
    const QImage got = fx.image();
    int worst = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 240; ++x) {
            const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(g) - qRed(w)), std::abs(qGreen(g) - qGreen(w)),
                              std::abs(qBlue(g) - qBlue(w))});
        }
    // The largest difference in any channel may be 2, leaving room for rounding between this
    // arithmetic and the rendered blend.
    EXPECT_LE(worst, 2);
    // Detaches the viewport while the fixture's widget still exists.
    viewport.SetWidget(nullptr);
}
