/*
 * Checks how the style draws item text, spaces controls in layouts and greys disabled icons. The
 * text tests call drawItemText inside paint() and draw the expected picture inside a second
 * paint(), so canvas and font are equal on both sides and the two images can be compared whole.
 * The spacing and icon tests put their questions straight to a ModernDarkShadow on the stack,
 * without installing it.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleFamily.h"

#include <QPainter>
#include <QStyleOption>
#include <gtest/gtest.h>

using namespace Orvik::Style;

namespace {

// A classic style whose hints ask for etched disabled text.
class EtchingStyle : public OrvikStyle {
public:
    int styleHint(StyleHint sh, const QStyleOption* opt, const QWidget* w,
                  QStyleHintReturn* ret) const override
    {
        if (sh == SH_EtchDisabledText)
            return 1;
        if (sh == SH_DitherDisabledText)
            return 0;
        return OrvikStyle::styleHint(sh, opt, w, ret);
    }
};

const QRect kTextRect(4, 6, 60, 24);
const int kFlags = Qt::AlignLeft | Qt::AlignTop;

QImage canvas()
{
    // The canvas is large enough for kTextRect, which ends at x 63 and y 29, with room for the
    // shifted etch.
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

template <typename Draw> QImage paint(Draw draw)
{
    QImage image = canvas();
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    draw(painter);
    return image;
}

} // namespace

TEST(StyleText, DisabledTextIsEtchedByTheScale)
{
    struct Case {
        double scale;
        QColor inactiveText;
        QColor etch;
        double offset;
    };
    const Case cases[] = {
        {1.0, QColor(40, 40, 40), Qt::red, 1.0}, // dark text: the palette's Light
        {2.0, QColor(40, 40, 40), Qt::red, 1.5},
        {1.0, QColor(200, 200, 200), QColor(180, 180, 180), 1.0}, // light text: grey 180
    };
    const InstalledStyle restore("ModernDarkShadow", 1.0);
    for (const Case& c : cases) {
        auto* style = new EtchingStyle;
        setScale(style, c.scale);
        ASSERT_DOUBLE_EQ(style->scaleFactor(), c.scale);
        QPalette palette;
        palette.setColor(QPalette::Light, Qt::red);
        // The inactive text colour picks the etch: (40, 40, 40) gives the red Light, (200, 200,
        // 200) gives grey 180. The active colour below is clear, so the letters themselves add no
        // pixels.
        palette.setColor(QPalette::Inactive, QPalette::WindowText, c.inactiveText);
        palette.setColor(QPalette::Active, QPalette::WindowText, Qt::transparent); // shows the etch alone
        const QImage drawn = paint([&](QPainter& p) {
            style->drawItemText(&p, kTextRect, kFlags, palette, false, QStringLiteral("Etch"),
                                QPalette::WindowText);
        });
        const QImage expected = paint([&](QPainter& p) {
            p.setPen(c.etch);
            // The etch stands in a rectangle raised by one pixel and one pixel taller, then moved
            // by the offset both ways. At scale 2 that is left 4 + 1.5 = 5.5 and top 6 - 1 + 1.5 =
            // 6.5; QRectF is needed to keep the half pixels.
            p.drawText(QRectF(kTextRect.left() + c.offset, kTextRect.top() - 1 + c.offset, kTextRect.width(),
                              kTextRect.height() + 1),
                       kFlags, QStringLiteral("Etch"));
        });
        EXPECT_EQ(drawn, expected) << "scale " << c.scale;
    }
}

TEST(StyleText, TextSitsOnePixelAboveTheCommonStyles)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::black);
    QCommonStyle common;
    // Text is drawn enabled here, so even the style that asks for etching must give the plain
    // letters.
    for (QStyle* style :
         {static_cast<QStyle*>(QApplication::style()), static_cast<QStyle*>(new EtchingStyle)}) {
        const QImage ours = paint([&](QPainter& p) {
            style->drawItemText(&p, kTextRect, kFlags, palette, true, QStringLiteral("Text"),
                                QPalette::WindowText);
        });
        const QImage raised = paint([&](QPainter& p) {
            common.drawItemText(&p, kTextRect.translated(0, -1), kFlags, palette, true,
                                QStringLiteral("Text"), QPalette::WindowText);
        });
        EXPECT_EQ(ours, raised) << style->objectName().toStdString();
        // The application owns its installed style, so just the one made for this loop is deleted.
        // The check above is an EXPECT, which lets a failing pass still reach this line.
        if (style != QApplication::style())
            delete style;
    }
    // Empty text paints nothing, whatever the flags.
    const QImage empty = paint([&](QPainter& p) {
        QApplication::style()->drawItemText(&p, kTextRect, kFlags, palette, false, QString(),
                                            QPalette::WindowText);
    });
    EXPECT_EQ(empty, canvas());
}

TEST(StyleText, LayoutSpacing)
{
    using P = QSizePolicy;
    // The orientation counts as well as the pair: two push buttons stand 10 apart side by side but
    // 9 apart when stacked.
    struct Case {
        P::ControlType first;
        P::ControlType second;
        Qt::Orientation orientation;
        int spacing;
    };
    const Case cases[] = {
        {P::RadioButton, P::RadioButton, Qt::Vertical, 1},  {P::RadioButton, P::CheckBox, Qt::Vertical, 2},
        {P::CheckBox, P::RadioButton, Qt::Vertical, 2},     {P::Label, P::LineEdit, Qt::Horizontal, 6},
        {P::PushButton, P::PushButton, Qt::Horizontal, 10}, {P::PushButton, P::PushButton, Qt::Vertical, 9},
        {P::LineEdit, P::ButtonBox, Qt::Vertical, 11},      {P::LineEdit, P::CheckBox, Qt::Horizontal, 8},
        {P::GroupBox, P::LineEdit, Qt::Vertical, 11},       {P::LineEdit, P::Slider, Qt::Vertical, 6},
    };
    ModernDarkShadow style;
    for (const Case& c : cases)
        EXPECT_EQ(style.layoutSpacing(c.first, c.second, c.orientation), c.spacing)
            << c.first << " " << c.second << " " << c.orientation;
}

TEST(StyleText, DisabledIconsGreyOnlyWithADistinctDisabledColour)
{
    ModernDarkShadow style;
    QPixmap source(8, 8);
    source.fill(QColor(0, 120, 220));
    QStyleOption opt;
    opt.palette.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    opt.palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
    // Active and Disabled text are both black here, so the icon must come back in its own blue.
    // Setting Disabled to grey below is the one change before the second call.
    const QImage same = style.generatedIconPixmap(QIcon::Disabled, source, &opt).toImage();
    EXPECT_EQ(same.pixelColor(4, 4), QColor(0, 120, 220));
    opt.palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    const QImage distinct = style.generatedIconPixmap(QIcon::Disabled, source, &opt).toImage();
    // The exact grey is left open; the middle pixel just has to differ from the source.
    EXPECT_NE(distinct.pixelColor(4, 4), QColor(0, 120, 220));
}
