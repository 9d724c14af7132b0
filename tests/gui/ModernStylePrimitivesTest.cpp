/*
 * Paints single style primitives into small images and compares pixels, or whole images, with
 * palette colours, skin pictures or an untouched background. A test first holds an InstalledStyle
 * that names the style and its scale, then takes the style from QApplication::style(), builds an
 * option by hand and paints through drawn. The colour lookup in extended also goes through the
 * application style, so expected colours have to be read while the matching style is installed.
 * qDrawStylePanel is the exception: it is called directly, with no style installed by its test.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleDrawing.h"
#include "gui/style/StyleFamily.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "support/LogCapture.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <functional>

using namespace Orvik::Style;

namespace {

// A colour chosen to stand out: a pixel that still equals it counts as not painted.
const QColor kBack(255, 0, 255);

// Each call starts from a new image with the same format and background, so two results can be
// compared as a whole. Calling it with an empty function gives the reference for "nothing was
// drawn".
QImage drawn(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBack);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// The cast is unchecked, so the application style has to be an OrvikStyle when this runs. rgb()
// returns the colour as opaque, which means that the alpha of a role is not compared.
QRgb extended(int role)
{
    return static_cast<OrvikStyle*>(QApplication::style())->extendedColor(role, Qt::red).rgb();
}

} // namespace

TEST(ModernStylePrimitives, FakeDisabledButtonsDrawEnabledAndTheOptionComesBack)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    QWidget window;
    auto* button = new QPushButton(&window);
    button->setEnabled(false);
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.rect = QRect(0, 0, 60, 24);
    // Hover is set for both paintings, so the change of frame colour below can come only from the
    // fake-disabled mark and not from the mouse state.
    opt.state |= QStyle::State_MouseOver;
    ASSERT_FALSE(opt.state & QStyle::State_Enabled);
    const auto frameAt = [&] {
        // The pixel is in the middle of the top edge, away from the corners, so it shows the frame
        // colour alone.
        return drawn(60, 24,
                     [&](QPainter& p) {
                         style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, button);
                     })
            .pixel(30, 0);
    };
    EXPECT_EQ(frameAt(), extended(ComboBoxFrameColor)); // disabled: the idle frame
    setFakeDisabled(button, 1, false);
    // Drawn as a hovered enabled button: the hover frame (role 122).
    EXPECT_EQ(frameAt(), extended(122));
    // The same option is used for both paintings. Drawing the button as enabled needs other state
    // flags and another colour group for a while, and the caller must find both as they were
    // afterwards: still without State_Enabled and still in the Disabled group.
    EXPECT_FALSE(opt.state & QStyle::State_Enabled);
    EXPECT_EQ(opt.palette.currentColorGroup(), QPalette::Disabled);
}

TEST(ModernStylePrimitives, FramesAndFocus)
{
    const InstalledStyle scaled("ModernDarkShadow", 1.5);
    QStyle* style = QApplication::style();
    const QPalette palette = style->standardPalette();
    QFrame frame;
    QStyleOptionFrame opt;
    opt.rect = QRect(0, 0, 40, 30);
    opt.palette = palette;
    opt.lineWidth = 0;
    const auto paintFrame = [&] {
        return drawn(40, 30, [&](QPainter& p) { style->drawPrimitive(QStyle::PE_Frame, &opt, &p, &frame); });
    };
    EXPECT_EQ(paintFrame().pixel(0, 15), kBack.rgb()); // line width 0: nothing
    opt.lineWidth = 1;
    QImage plain = paintFrame();
    // With the scale at 1.5 the left side of the frame covers columns 0 and 1, so column 2 is the
    // first that keeps the background.
    EXPECT_EQ(plain.pixel(1, 15), palette.color(QPalette::Midlight).rgb()); // qRound(1.5) = 2 wide
    EXPECT_EQ(plain.pixel(2, 15), kBack.rgb());
    frame.setProperty("orvikShape", QStringLiteral("RoundedFillBack"));
    const QImage rounded = paintFrame();
    EXPECT_EQ(rounded.pixel(20, 15), palette.color(QPalette::Window).rgb());
    EXPECT_EQ(rounded.pixel(0, 0), kBack.rgb()); // radius 9 leaves the corner
    // An option of the wrong kind draws nothing.
    QStyleOption wrong;
    wrong.rect = opt.rect;
    EXPECT_EQ(drawn(40, 30, [&](QPainter& p) { style->drawPrimitive(QStyle::PE_Frame, &wrong, &p, &frame); }),
              drawn(40, 30, [](QPainter&) {}));

    // Focus: a frame 2.0 wide in colour 115 at any scale; else qRound(scaled(1)).
    QStyleOptionButton button;
    button.rect = QRect(0, 0, 60, 24);
    button.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    QPushButton widget;
    const auto buttonImage = [&] {
        return drawn(60, 24, [&](QPainter& p) {
            style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &p, &widget);
        });
    };
    const QImage focused = buttonImage();
    EXPECT_EQ(focused.pixel(0, 12), extended(OnKeyBoardFocusColor));
    EXPECT_EQ(focused.pixel(1, 12), extended(OnKeyBoardFocusColor));
    // At 1.4 the idle frame is qRound(1.4) = 1 wide, so column 1 already shows the button face. At
    // 1.5 it would be 2 wide, the same as the focus frame, and the two widths could not be told
    // apart.
    const InstalledStyle rescaled("ModernDarkShadow", 1.4);
    // The style has to be fetched again, since the pointer taken above belongs to the style
    // installed before.
    style = QApplication::style();
    button.state = QStyle::State_Enabled;
    const QImage idle = buttonImage();
    EXPECT_EQ(idle.pixel(0, 12), extended(ComboBoxFrameColor));
    EXPECT_EQ(idle.pixel(1, 12), extended(ButtonNormalColor));
}

TEST(ModernStylePrimitives, CheckBoxPicturesByState)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyle* style = QApplication::style();
    struct Case {
        QStyle::State state;
        const char* file;
    };
    const Case cases[] = {
        {QStyle::State_Enabled | QStyle::State_On | QStyle::State_Sunken, "checkbox-checked-clicked.svg"},
        {QStyle::State_NoChange, "checkbox-partial-disabled.svg"},
        {QStyle::State_Enabled | QStyle::State_Off | QStyle::State_MouseOver, "checkbox-normal-hovered.svg"},
        {QStyle::State_Enabled | QStyle::State_Off, "checkbox-normal.svg"},
    };
    for (const Case& c : cases) {
        QStyleOptionButton opt;
        // The offset of 2 and 3 shows that the picture is placed at the corner of the option's
        // rectangle and not at the origin of the painter.
        opt.rect = QRect(2, 3, 14, 14);
        opt.state = c.state;
        const QPixmap picture = loadScaledPixmap(
            QStringLiteral(":/Styles/ModernDarkShadow/skin/") + QLatin1String(c.file), QSize(), 1.0);
        // A null pixmap draws nothing, so without this check a missing picture could leave both
        // images blank and the comparison would still pass.
        ASSERT_FALSE(picture.isNull()) << c.file;
        EXPECT_EQ(
            drawn(20, 20, [&](QPainter& p) { style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p); }),
            drawn(20, 20, [&](QPainter& p) { p.drawPixmap(2, 3, picture); }))
            << c.file;
    }
}

TEST(ModernStylePrimitives, ToolBarSeparatorInAHorizontalBar)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    QStyleOption opt;
    opt.rect = QRect(0, 0, 4, 20);
    // The flag describes the bar, not the line: in a horizontal bar the separator is upright. It
    // has two lines, in column 0 and column 3 of a rectangle 4 wide, with the background left
    // between them.
    opt.state = QStyle::State_Horizontal;
    opt.palette = QApplication::style()->standardPalette();
    const QImage image = drawn(4, 20, [&](QPainter& p) {
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, &p);
    });
    EXPECT_EQ(image.pixel(0, 10), extended(MenuAndComboboxSplittersColor));
    EXPECT_EQ(image.pixel(3, 10), opt.palette.color(QPalette::Base).rgb());
    EXPECT_EQ(image.pixel(1, 10), kBack.rgb());
    EXPECT_EQ(image.pixel(0, 0), kBack.rgb()); // lines start one pixel down
}

TEST(ModernStylePrimitives, StylePanelWithOddParameters)
{
    const QPalette palette;
    const QBrush fill(Qt::green);
    {
        // The capture lives in its own block, so each half of the test sees only its own messages.
        // An empty rectangle is skipped in silence.
        const Orvik::Test::WarningLogCapture log;
        const QImage image = drawn(20, 20, [&](QPainter& p) {
            qDrawStylePanel(&p, QRect(2, 2, 0, 10), palette, QFrame::Raised, 1, 3.0, &fill);
        });
        EXPECT_EQ(image, drawn(20, 20, [](QPainter&) {}));
        EXPECT_TRUE(log.records().isEmpty());
    }
    {
        // A line width of -1 is reported, but the panel is still filled: the pixel at 9, 9 lies
        // inside the rectangle and has to be green.
        const Orvik::Test::WarningLogCapture log;
        const QImage image = drawn(20, 20, [&](QPainter& p) {
            qDrawStylePanel(&p, QRect(2, 2, 14, 14), palette, QFrame::Sunken, -1, 3.0, &fill);
        });
        EXPECT_EQ(log.records(), QStringList{QStringLiteral("default: qDrawStylePanel: Invalid parameters")});
        EXPECT_EQ(image.pixel(9, 9), QColor(Qt::green).rgb());
    }
}

TEST(ModernStylePrimitives, DropDownArrowIsLightenedInModernGrayOnly)
{
    for (const char* name : {"ModernGray", "ModernStyle"}) {
        const InstalledStyle installed(name, 1.0);
        StyleOptionToolButtonRects opt;
        opt.rects = {QRect(0, 0, 40, 20)};
        opt.state = QStyle::State_Enabled;
        const QString path = QStringLiteral(":/Styles/") + QLatin1String(name) +
                             QStringLiteral("/components/arrow_down-normal.svg");
        const QImage image = drawn(40, 20, [&](QPainter& p) {
            QApplication::style()->drawPrimitive(QStyle::PrimitiveElement(QStyle::PE_CustomBase + 5), &opt,
                                                 &p);
        });
        const auto at = [&](int factor) {
            return drawn(40, 20, [&](QPainter& p) {
                ModernStyle::drawLightenedPixmap(&p, path, QPointF(15, 7), factor);
            });
        };
        const bool gray = QLatin1String(name) == QLatin1String("ModernGray");
        EXPECT_EQ(image, at(gray ? 150 : 100)) << name;
        // The second comparison shows that the factors 100 and 150 give different pictures here.
        // If the arrow were not drawn at all, both references would be equal and this line would
        // fail.
        EXPECT_NE(image, at(gray ? 100 : 150)) << name;
    }
}

TEST(ModernStylePrimitives, FocusFrameOnlyWithFocus)
{
    const InstalledStyle installed("ModernDarkShadow", 1.0);
    auto* style = qobject_cast<ModernStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QStyleOption opt;
    opt.rect = QRect(0, 0, 40, 20);
    const auto frame = [&] {
        return drawn(40, 20, [&](QPainter& p) {
            style->drawFocusFrame(&opt, &p);
            // The painter belongs to the caller, so the opacity and the antialiasing hint used for
            // the frame must be back at their defaults after the call.
            EXPECT_EQ(p.opacity(), 1.0);
            EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
        });
    };
    EXPECT_EQ(frame(), drawn(40, 20, [](QPainter&) {}));
    opt.state = QStyle::State_HasFocus;
    const QColor edge = frame().pixelColor(20, 1);
    const QColor focus = QColor::fromRgb(extended(OnKeyBoardFocusColor));
    // Colour 115 at opacity 0.7 over the background.
    EXPECT_NEAR(edge.blue(), 0.7 * focus.blue() + 0.3 * kBack.blue(), 3);
    // The background has no green, so only 0.7 of the focus colour's green remains, while blue
    // gains 0.3 * 255 = 76.5. The tolerance of 3 absorbs rounding in the blending.
    EXPECT_NEAR(edge.green(), 0.7 * focus.green() + 0.3 * kBack.green(), 3);
}
