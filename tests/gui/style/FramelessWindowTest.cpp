/*
 * Exercises the rules of a window frame drawn by the style: metrics, hit tests, caption buttons,
 * registration and painting. FakeWindowCalls answers the system's questions from its fields, and
 * FrameCallsScope installs it for one test and then empties the shared window list. Geometry,
 * button and painting tests build their records by hand with framedRecord(), while the
 * registration test goes through findFramedWindow(). The last test needs neither and works on the
 * application's own style and its native event filter.
 */
#include "../StyleTestSupport.h"

#include "gui/style/FramelessWindow.h"
#include "gui/style/StylePalette.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Orvik::Style;

namespace {

// The system as a table: caption 23, thick frame 8 × 6, dialog frame 3.
class FakeWindowCalls : public NativeWindowCalls {
public:
    int systemMetric(Metric metric) const override
    {
        switch (metric) {
        case CaptionHeight:
            return caption;
        case FrameX:
            return 8;
        case FrameY:
            return 6;
        default:
            return 3;
        }
    }
    // With no rectangle set the call fails and leaves rect as it was, which sends frameMargins()
    // to its fallback on the system metrics. Both number arguments are ignored, so the answer is
    // the same for each window style.
    bool adjustWindowRect(FrameRect& rect, std::uint32_t, std::uint32_t) const override
    {
        if (!adjusted)
            return false;
        rect = *adjusted;
        return true;
    }
    // An unknown handle returns false and leaves info untouched; a test makes a window exist by
    // adding it to the map.
    bool windowInfo(quintptr window, WindowInfo& info) const override
    {
        const auto it = infos.find(window);
        if (it == infos.end())
            return false;
        info = it->second;
        return true;
    }
    QWidget* widgetOf(quintptr window) const override
    {
        const auto it = widgets.find(window);
        return it == widgets.end() ? nullptr : it->second;
    }

    // A changed caption reaches the shared metrics only through another updateCaptionMetrics().
    int caption = 23;
    std::optional<FrameRect> adjusted;
    std::map<quintptr, WindowInfo> infos;
    // The pointers are borrowed; the test that fills the map keeps the widgets alive.
    std::map<quintptr, QWidget*> widgets;
};

// Installs the fake calls and the caption metrics of a 23-pixel caption.
class FrameCallsScope {
public:
    FrameCallsScope()
    {
        // The calls go in first because updateCaptionMetrics() takes the caption height from them.
        // The member is built before this body runs and destroyed after the destructor's body, so
        // the installed pointer stays valid in between.
        setNativeWindowCalls(&calls);
        updateCaptionMetrics();
    }
    ~FrameCallsScope()
    {
        setNativeWindowCalls(nullptr);
        // The list is shared between tests and its records point to widgets of the finished test,
        // so it must be emptied here.
        framedWindows().clear();
    }
    FakeWindowCalls calls;
};

const std::uint32_t kResizable =
    StyleCaption | StyleSysMenu | StyleThickFrame | StyleMinimizeBox | StyleMaximizeBox | StyleVisible;

// A 400 × 300 window at (100, 50) on the screen, active, margins from an
// adjusted rectangle of 8-pixel sides and a 31-pixel top: caption 30, sides 7.
FramedWindow framedRecord(std::uint32_t style, QWidget* widget)
{
    FramedWindow record;
    record.window = 1;
    record.widget = widget;
    record.info.window = FrameRect{100, 50, 500, 350};
    record.info.style = style;
    record.info.status = 1;
    // The adjusted rectangle's distances lose one pixel each for the frame line: 31 - 1 = 30 for
    // the caption and 8 - 1 = 7 for the sides.
    record.margins = FrameMargins{30, 0, 7, 7, 7};
    return record;
}

QMainWindow* closableWindow()
{
    auto* w = new QMainWindow;
    // The close hint is set because the close button depends on it. There are no minimise or
    // maximise hints, yet those buttons work in the tests below, since they follow the native
    // style bits.
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
    return w;
}

QPoint centreOnScreen(const FramedWindow& record, int part)
{
    // partRect() counts from the window's corner while hitTest() takes screen points, so the
    // window's position is added. For the close button, 358 to 392 by 7 to 24, the centre is (375,
    // 15) in the window and (475, 65) on the screen.
    const FrameRect r = record.partRect(part);
    return QPoint(record.info.window.left + (r.left + r.right) / 2,
                  record.info.window.top + (r.top + r.bottom) / 2);
}

} // namespace

TEST(FrameRules, CaptionMetricsMarginsAndButtonRectangles)
{
    // A fresh object shows the defaults; the shared metrics are already filled for a 23-pixel
    // caption once the scope below exists.
    const CaptionMetrics initial;
    EXPECT_EQ(initial.iconSize, 16);
    EXPECT_EQ(initial.buttonWidth, 32);
    EXPECT_EQ(initial.closeOffset + initial.maxOffset + initial.minOffset + initial.titleIndentWithIcon, 0);

    FrameCallsScope scope;
    const CaptionMetrics& m = captionMetrics();
    EXPECT_EQ(m.iconLeft, 5);
    EXPECT_EQ(m.iconSize, 17);
    EXPECT_EQ(m.buttonWidth, 34);
    EXPECT_EQ(m.titleIndentWithIcon, 27);

    // Margins: the system's adjusted rectangle, else its frame metrics (the
    // bottom from the vertical frame size, the sides from the horizontal one).
    const FrameMargins fallback = frameMargins(scope.calls, kResizable, 0);
    EXPECT_EQ(fallback.captionHeight, 23 + 6 - 1);
    EXPECT_EQ(fallback.bottomMargin, 5);
    EXPECT_EQ(fallback.leftMargin, 7);
    EXPECT_EQ(fallback.rightMargin, 7);
    // Without the thick frame the dialog frame counts instead: 3 - 1 = 2.
    EXPECT_EQ(frameMargins(scope.calls, StyleCaption, 0).bottomMargin, 2);
    // Distances are measured outwards from zero, each less the one-pixel line: top 31 gives 30,
    // bottom 8 gives 7 and left 8 gives 7.
    scope.calls.adjusted = FrameRect{-8, -31, 8, 8};
    const FrameMargins adjusted = frameMargins(scope.calls, kResizable, 0);
    EXPECT_EQ(adjusted.captionHeight, 30);
    EXPECT_EQ(adjusted.bottomMargin, 7);
    EXPECT_EQ(adjusted.leftMargin, 7);

    std::unique_ptr<QMainWindow> widget(closableWindow());
    const FramedWindow record = framedRecord(kResizable, widget.get());
    // The caption lies between the two frame lines at x 7 and x 392, so it starts at 7 + 1 = 8 and
    // ends before 400 - 7 - 1 = 392. Right and bottom are exclusive.
    const FrameRect caption = record.partRect(HitCaption);
    EXPECT_EQ(caption.left, 8);
    EXPECT_EQ(caption.top, 1);
    EXPECT_EQ(caption.right, 392);
    EXPECT_EQ(caption.bottom, 31);
    // Buttons from the caption's right edge, icon-high and centred in it.
    const struct {
        int part;
        int fromRight;
        int toRight;
    } buttons[] = {{HitClose, 34, 0}, {HitMaxButton, 70, 36}, {HitMinButton, 106, 72}};
    // Each button is 34 wide with a gap of 2 to the next: close spans 34 to 0 from the right edge,
    // maximise 70 to 36, minimise 106 to 72.
    for (const auto& b : buttons) {
        const FrameRect r = record.partRect(b.part);
        EXPECT_EQ(caption.right - r.left, b.fromRight) << b.part;
        EXPECT_EQ(caption.right - r.right, b.toRight) << b.part;
        // The whole-number division puts the odd spare pixel below the button: (30 - 17) / 2 = 6,
        // so the top is at 7 and the bottom at 24.
        EXPECT_EQ(r.top, 1 + (30 - 17) / 2) << b.part;
        EXPECT_EQ(r.height(), 17) << b.part;
    }
    EXPECT_EQ(record.partRect(HitClient).top, 31);
    EXPECT_EQ(record.partRect(HitBorder).bottom, 300 - 7);

    scope.calls.caption = 30;
    updateCaptionMetrics();
    EXPECT_EQ(captionMetrics().iconSize, 30 - 2 * 4);
    // The scope's destructor does not reset the metrics, so the 23-pixel caption is put back by
    // hand for whatever runs next.
    updateCaptionMetrics(23);
}

TEST(FrameRules, HitTestsAtEdgesCornersAndButtons)
{
    FrameCallsScope scope;
    std::unique_ptr<QMainWindow> widget(closableWindow());
    // Frame left edge at window x 7, top at 0; the window at (100, 50).
    const QPoint corner(100 + 7 + 2, 50 + 2);
    const QPoint leftEdge(100 + 7 + 2, 50 + 150);
    // Two pixels in from the frame line at x 107 still counts as the resizing edge, five pixels in
    // is already client area.
    const QPoint inside(100 + 7 + 5, 50 + 150);
    const struct {
        std::uint32_t style;
        int corner;
        int leftEdge;
        int inside;
    } cases[] = {
        {kResizable, HitTopLeft, HitLeft, HitClient},
        {kResizable & ~StyleThickFrame, HitBorder, HitBorder, HitClient},
        {kResizable | StyleMaximize, HitCaption, HitClient, HitClient},
    };
    // The same three points are asked under three styles. Without the thick frame the edges turn
    // into a plain border that cannot be dragged, and a maximised window has no edges, so its
    // corner is caption and its side client area.
    for (const auto& c : cases) {
        const FramedWindow record = framedRecord(c.style, widget.get());
        EXPECT_EQ(record.hitTest(corner), c.corner) << std::hex << c.style;
        EXPECT_EQ(record.hitTest(leftEdge), c.leftEdge) << std::hex << c.style;
        EXPECT_EQ(record.hitTest(inside), c.inside) << std::hex << c.style;
    }
    const FramedWindow record = framedRecord(kResizable, widget.get());
    EXPECT_EQ(record.hitTest(QPoint(90, 40)), HitNowhere);
    // The frame ends at 400 - 7 = 393 and 300 - 7 = 293 in the window, and the point lies two
    // pixels inside both.
    EXPECT_EQ(record.hitTest(QPoint(100 + 393 - 2, 50 + 293 - 2)), HitBottomRight);
    for (const int part : {HitClose, HitMaxButton, HitMinButton, HitSysMenu})
        EXPECT_EQ(record.hitTest(centreOnScreen(record, part)), part);
    EXPECT_EQ(record.hitTest(QPoint(100 + 200, 50 + 15)), HitCaption);
    // No close button without its window hint; buttons follow the native styles.
    widget->setWindowFlags(Qt::Window | Qt::WindowTitleHint);
    EXPECT_EQ(record.hitTest(centreOnScreen(record, HitClose)), HitCaption);
    // This style has no maximise box, so the place where the button would be answers as caption.
    const FramedWindow noBoxes = framedRecord(StyleCaption | StyleThickFrame, widget.get());
    EXPECT_EQ(noBoxes.hitTest(centreOnScreen(noBoxes, HitMaxButton)), HitCaption);
}

TEST(FrameRules, CaptionButtonPressDragAndRelease)
{
    FrameCallsScope scope;
    std::unique_ptr<QMainWindow> widget(closableWindow());
    const QPoint off(100 + 200, 50 + 15);
    enum Path { Release, DragOff, DragOffAndBack };
    const struct {
        int button;
        bool maximized;
        Path path;
        SystemCommand sent;
    } cases[] = {
        {HitMaxButton, false, Release, SystemCommand::Maximize},
        {HitMaxButton, true, Release, SystemCommand::Restore},
        {HitMaxButton, false, DragOff, SystemCommand::None},
        {HitMaxButton, false, DragOffAndBack, SystemCommand::Maximize},
        {HitMinButton, false, Release, SystemCommand::Minimize},
        {HitClose, false, Release, SystemCommand::Close},
    };
    // Each case gets a fresh record and press, so no pressed state is carried over. The same
    // button sends Maximize or Restore depending on the maximised bit.
    for (const auto& c : cases) {
        FramedWindow record = framedRecord(kResizable | (c.maximized ? StyleMaximize : 0u), widget.get());
        const QPoint on = centreOnScreen(record, c.button);
        CaptionButtonPress press;
        ASSERT_TRUE(press.press(record, c.button));
        EXPECT_EQ(record.buttonIconFile(c.button).endsWith(QLatin1String("-normal-clicked.svg")), true);
        QPoint last = on;
        if (c.path != Release) {
            // Dragging off takes away the pressed look but keeps the press going, which is why
            // moving back brings up state 2 again.
            press.move(record, off);
            EXPECT_EQ(record.minState + record.maxState + record.closeState, 0) << "dragged off";
            last = off;
        }
        if (c.path == DragOffAndBack) {
            press.move(record, on);
            EXPECT_EQ(record.maxState, 2);
            last = on;
        }
        // The command depends on where the button is let go: off the pressed button it is None,
        // back on it the command is sent. Either way the states are cleared and the press ends.
        EXPECT_EQ(press.release(record, last), c.sent) << c.button << ' ' << c.path;
        EXPECT_EQ(record.minState + record.maxState + record.closeState, 0);
        EXPECT_FALSE(press.active());
    }
    FramedWindow record = framedRecord(kResizable, widget.get());
    CaptionButtonPress press;
    // The caption itself is no button, so a press there is refused and no tracking starts.
    EXPECT_FALSE(press.press(record, HitCaption));
}

TEST(FrameRules, HoverStatesRepaintRegionsAndIconFiles)
{
    FrameCallsScope scope;
    std::unique_ptr<QMainWindow> widget(closableWindow());
    FramedWindow record = framedRecord(kResizable, widget.get());
    // The repaint region is in screen coordinates, hence the move by the window's position: the
    // close button at (358, 7) becomes (458, 57), 34 by 17.
    const QRect closeOnScreen = record.partRect(HitClose).moved(100, 50).toQRect();
    EXPECT_EQ(record.setButtonState(HitClose, 1, true), QRegion(closeOnScreen));
    EXPECT_EQ(record.closeState, 1);
    EXPECT_TRUE(record.setButtonState(HitClose, 1, true).isEmpty()) << "unchanged";
    EXPECT_EQ(record.buttonIconFile(HitClose), QStringLiteral("skin/top-icon-closew-normal-hovered.svg"));
    // Moving onto the caption clears the hover and repaints the old button only.
    EXPECT_EQ(record.setButtonState(HitCaption, 1, true), QRegion(closeOnScreen));
    EXPECT_EQ(record.closeState, 0);

    // Status 0 is an inactive window and selects the disabled pictures; a maximised one shows the
    // restore picture in place of the maximise one.
    const struct {
        int status;
        bool maximized;
        int part;
        const char* file;
    } files[] = {
        {1, false, HitMinButton, "skin/top-icon-minw-normal.svg"},
        {1, true, HitMaxButton, "skin/top-icon-restoresize-normal.svg"},
        {0, false, HitMaxButton, "skin/top-icon-maxw-normal-disabled.svg"},
        {0, false, HitClose, "skin/top-icon-closew-normal-disabled.svg"},
    };
    for (const auto& f : files) {
        FramedWindow r = framedRecord(kResizable | (f.maximized ? StyleMaximize : 0u), widget.get());
        r.info.status = f.status;
        EXPECT_EQ(r.buttonIconFile(f.part), QLatin1String(f.file));
    }
}

TEST(FrameRules, OnlyMainWindowsAndTitledDialogsAreRegistered)
{
    FrameCallsScope scope;
    std::unique_ptr<QMainWindow> main(closableWindow());
    QDialog titled;
    QDialog frameless(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    QDialog framelessTitled(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint);
    QWidget plain;
    // The widget must be a main window or a dialog; a frameless dialog passes only with the title
    // hint. The native style can still refuse it: child windows, minimised ones and those without
    // a caption stay out, even for a main window that was accepted under another handle.
    const struct {
        quintptr id;
        QWidget* widget;
        std::uint32_t style;
        bool registered;
    } cases[] = {
        {11, main.get(), kResizable, true},
        {12, &titled, kResizable, true},
        {13, &frameless, kResizable, false},
        {14, &framelessTitled, kResizable, true},
        {15, &plain, kResizable, false},
        {16, main.get(), kResizable | StyleChild, false},
        {17, main.get(), kResizable | StyleMinimize, false},
        {18, main.get(), StyleThickFrame, false},
    };
    for (const auto& c : cases) {
        WindowInfo info;
        info.window = FrameRect{0, 0, 300, 200};
        info.style = c.style;
        scope.calls.infos[c.id] = info;
        scope.calls.widgets[c.id] = c.widget;
        // Nothing else in this test adds to the list, so it is the lookup that registers windows.
        // Both settings of the flags must agree on each handle.
        EXPECT_EQ(findFramedWindow(c.id, true, true) != nullptr, c.registered) << c.id;
        EXPECT_EQ(findFramedWindow(c.id, false, false) != nullptr, c.registered) << c.id;
    }
    // Handles 11, 12 and 14, once each although they were looked up twice.
    EXPECT_EQ(framedWindows().size(), 3u);
    EXPECT_EQ(findFramedWindow(99, false, false), nullptr);

    // A registered window that is minimised later answers no lookups but stays.
    scope.calls.infos[11].style |= StyleMinimize;
    EXPECT_EQ(findFramedWindow(11, false, false), nullptr);
    EXPECT_EQ(framedWindows().size(), 3u);
    forgetFramedWindow(11);
    ASSERT_EQ(framedWindows().size(), 2u);
    // Removing the first record keeps the others in the order of their registration.
    EXPECT_EQ(framedWindows()[0].window, 12u);
    EXPECT_EQ(framedWindows()[1].window, 14u);

    // Without system calls (Linux) nothing is ever registered.
    setNativeWindowCalls(nullptr);
    // Handle 12 was found before, so the null answer comes from the missing system calls.
    EXPECT_EQ(findFramedWindow(12, true, true), nullptr);
}

TEST(FrameRules, PaintFrameDrawsLineBandAndButtons)
{
    FrameCallsScope scope;
    std::unique_ptr<QMainWindow> widget(closableWindow());
    widget->setWindowTitle(QStringLiteral("W"));
    FramedWindow record = framedRecord(kResizable, widget.get());
    const QRgb border = asPainted(color(WindowBorder, QColor(112, 112, 112)));
    const QRgb window = asPainted(QApplication::palette().color(QPalette::Window));
    // The image is the return value, so paintFrame()'s answer comes out through the pointer. An
    // empty region asks for the whole frame.
    const auto paint = [&](const QRegion& region, bool* drawn) {
        return painted(QSize(400, 300), [&](QPainter* p) { *drawn = record.paintFrame(p, region); });
    };
    bool drawn = false;
    const QImage whole = paint(QRegion(), &drawn);
    EXPECT_TRUE(drawn);
    const struct {
        int x;
        int y;
        QRgb colour;
    } probes[] = {
        {7, 150, border},   // left frame line
        {392, 150, border}, // right frame line
        {200, 292, border}, // bottom frame line
        {7, 0, border},     // band outline
        {270, 5, window},   // band between title and buttons
        {200, 150, 0},      // client area untouched
    };
    // The lines are expected at 7, at 400 - 7 - 1 = 392 and at 300 - 7 - 1 = 292. Pixel value 0 is
    // fully clear, so the client area must not be painted at all.
    for (const auto& probe : probes)
        EXPECT_EQ(whole.pixel(probe.x, probe.y), probe.colour) << probe.x << ',' << probe.y;
    // The hovered close icon is drawn over the band.
    record.setButtonState(HitClose, 1, true);
    const QImage hovered = paint(QRegion(), &drawn);
    const FrameRect close = record.partRect(HitClose);
    int iconPixels = 0;
    // Pixels that differ from the band's colour are counted, as the exact shape of the picture
    // does not matter here. The loops stop before bottom and right, which are exclusive.
    for (int y = close.top; y < close.bottom; ++y)
        for (int x = close.left; x < close.right; ++x)
            iconPixels += hovered.pixel(x, y) != window;
    EXPECT_GT(iconPixels, 10);

    // A region that misses the caption band draws nothing.
    const QImage missed = paint(QRegion(50, 100, 20, 20), &drawn);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(missed.pixel(7, 110), 0u);
    // A maximised window has no frame line.
    record.info.style |= StyleMaximize;
    EXPECT_EQ(paint(QRegion(), &drawn).pixel(7, 150), 0u);
}

TEST(FrameRules, StyleInstallsAndRemovesTheNativeFilter)
{
    QStyle* style = QApplication::style();
    ASSERT_NE(installedWindowsEventFilter(), nullptr);
    style->unpolish(qApp);
    EXPECT_EQ(installedWindowsEventFilter(), nullptr);
    // The application's style is shared with the other tests, so the filter taken out above has to
    // be put back.
    style->polish(qApp);
    ASSERT_NE(installedWindowsEventFilter(), nullptr);
    // The 7 is a marker: a message of another platform must be passed on with the result
    // unwritten. The message pointer is null, so the event type has to be checked before the
    // message is read.
    long result = 7;
    EXPECT_FALSE(const_cast<windowsEventFilter*>(installedWindowsEventFilter())
                     ->nativeEventFilter("xcb_generic_event_t", nullptr, &result));
    EXPECT_EQ(result, 7);
}
