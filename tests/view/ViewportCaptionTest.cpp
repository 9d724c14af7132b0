// The viewport caption: its default style (the shipped font pinned), the
// text over its black shadow, hiding for an empty text, placement by
// alignment and margins, and which style changes render again.
#include "view/ViewportCaption.h"

#include "view/DecoShapeImage.h"

#include <QFontInfo>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Orvik;
using Orvik::GPU::CaptionStyle;
using Orvik::GPU::Decoration;
using Orvik::GPU::ViewportCaption;

namespace {

// Stands in for the viewport: an area size and the connection it makes.
struct CaptionTestHost : GPU::CaptionHost {
    ISize size{200, 100};
    int attaches = 0;
    int repaints = 0;
    ISize CaptionAreaSize() const override { return size; }
    void AttachCaption(Decoration& d) override
    {
        if (d.IsConnected())
            return;
        ++attaches;
        d.SetConnected(true);
        QObject::connect(&d, &Decoration::Repaint, [this](bool) { ++repaints; });
    }
};

struct CaptionFixture {
    CaptionTestHost host;
    ViewportCaption caption{&host};
    ~CaptionFixture() { caption.CaptionDecoration().SetConnected(false); }

    const GPU::cDecoShape* shape() { return caption.CaptionDecoration().Shape(0); }
    DPoint place() const
    {
        const DAffineTransform& t = caption.CaptionDecoration().Transform();
        EXPECT_TRUE(t.isTranslation());
        return {t(2, 0), t(2, 1)};
    }
};

// The text alone, drawn as the caption draws it, without a shadow.
QImage plainCaptionText(const QString& text, const CaptionStyle& s, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::TextAntialiasing | QPainter::Antialiasing);
    p.setFont(s.font);
    QColor c = s.color;
    c.setAlpha(255);
    p.setPen(c);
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
    EXPECT_EQ(QFontInfo(s.font).family(), QStringLiteral("Roboto"));

    const ViewportCaption c;
    EXPECT_FALSE(c.CaptionDecoration().IsVisible());
    EXPECT_EQ(c.CaptionDecoration().DrawOrder(), 1);
    ASSERT_EQ(c.CaptionDecoration().ShapeCount(), 1);
    EXPECT_EQ(c.CaptionDecoration().Shape(0)->kind(), GPU::cDecoShape::kImage);
    EXPECT_EQ(c.CaptionDecoration().Shape(0)->id(), ViewportCaption::kShapeId);
}

TEST(ViewportCaption, TextSitsOverItsBlackShadow)
{
    CaptionStyle s = GPU::defaultCaptionStyle();
    s.color = QColor(250, 240, 60, 160);
    const QString text = QStringLiteral("Result");
    const QImage got = GPU::renderCaptionImage(text, s);
    const QFontMetrics m(s.font);
    ASSERT_EQ(got.size(), QSize(m.horizontalAdvance(text) + 4, m.height() + 4));
    const QImage plain = plainCaptionText(text, s, got.size());

    int solid = 0, shadow = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb g = got.pixel(x, y), p = plain.pixel(x, y);
            // The shadow only adds cover.
            ASSERT_GE(qAlpha(g), qAlpha(p)) << x << "," << y;
            if (qAlpha(p) == 255) {
                ASSERT_EQ(g, qRgba(250, 240, 60, 255)) << x << "," << y;
                ++solid;
            } else if (qAlpha(p) == 0 && qAlpha(g) > 0) {
                ASSERT_EQ(g & 0xFFFFFFu, 0u) << x << "," << y;
                ++shadow;
            }
        }
    EXPECT_GT(solid, 50);
    EXPECT_GT(shadow, 50);
    // Whole-pixel shadow fades out before the image's edge.
    EXPECT_EQ(qAlpha(got.pixel(0, 0)), 0);
}

TEST(ViewportCaption, EmptyTextHidesAndEqualTextRendersNothing)
{
    CaptionFixture f;
    f.caption.SetCaption(QStringLiteral("Original"));
    Decoration& d = f.caption.CaptionDecoration();
    EXPECT_TRUE(d.IsVisible());
    EXPECT_TRUE(d.IsConnected());
    EXPECT_EQ(f.host.attaches, 1);
    EXPECT_EQ(f.host.repaints, 1);
    const auto* image = dynamic_cast<const GPU::cShapeImage*>(f.shape());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageRect(), DRect(0, 0, f.caption.Image().width(), f.caption.Image().height()));
    EXPECT_FLOAT_EQ(image->opacity(), 160.0f / 255.0f);

    f.caption.SetCaption(QStringLiteral("Original"));
    EXPECT_EQ(f.shape(), image);
    EXPECT_EQ(f.host.repaints, 1);

    f.caption.SetCaption(QString());
    EXPECT_FALSE(d.IsVisible());
    EXPECT_TRUE(f.caption.Image().isNull());
    EXPECT_EQ(f.host.repaints, 2);

    // Showing it again needs no second connection.
    f.caption.SetCaption(QStringLiteral("Result"));
    EXPECT_TRUE(d.IsVisible());
    EXPECT_EQ(f.host.attaches, 1);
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
    const Case cases[] = {
        {Qt::AlignTop | Qt::AlignHCenter, 10, 2, [](int w) { return 100 - w * 0.5; }, [](int) { return 2.0; }},
        {Qt::AlignLeft | Qt::AlignBottom, 7, 3, [](int) { return 7.0; }, [](int h) { return 101.0 - 3 - h; }},
        {Qt::AlignRight | Qt::AlignVCenter, 4, 9, [](int w) { return 200.0 - 4 - w; },
         [](int h) { return 50 - h * 0.5; }},
        {Qt::AlignCenter, 0, 0, [](int w) { return 100 - w * 0.5; }, [](int h) { return 50 - h * 0.5; }},
    };
    CaptionFixture f;
    f.host.size = {200, 101};
    f.caption.SetCaption(QStringLiteral("Pane"));
    const int w = f.caption.Image().width(), h = f.caption.Image().height();
    for (const Case& c : cases) {
        CaptionStyle s = f.caption.GetCaptionStyle();
        s.alignment = c.align;
        s.marginX = c.mx;
        s.marginY = c.my;
        f.caption.SetCaptionStyle(s);
        EXPECT_EQ(f.place(), (DPoint{c.x(w), c.y(h)})) << std::hex << c.align;
    }
    // The owner places again when the area changes.
    f.host.size = {400, 300};
    f.caption.PlaceCaption();
    EXPECT_EQ(f.place(), (DPoint{200 - w * 0.5, 150 - h * 0.5}));
}

TEST(ViewportCaption, OnlyFontAndColourRenderAgain)
{
    CaptionFixture f;
    f.caption.SetCaption(QStringLiteral("Result"));
    const GPU::cDecoShape* first = f.shape();
    const qint64 key = f.caption.Image().cacheKey();
    const DPoint centred = f.place();

    CaptionStyle s = f.caption.GetCaptionStyle();
    s.alignment = Qt::AlignLeft | Qt::AlignTop;
    f.caption.SetCaptionStyle(s);
    EXPECT_EQ(f.shape(), first);
    EXPECT_EQ(f.caption.Image().cacheKey(), key);
    EXPECT_NE(f.place(), centred);
    EXPECT_EQ(f.place(), (DPoint{10, 2}));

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
    f.caption.SetCaption(QStringLiteral("Result"));
    EXPECT_EQ(f.caption.Image().height(), QFontMetrics(s.font).height() + 4);
}
