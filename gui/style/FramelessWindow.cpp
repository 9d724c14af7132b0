// The frame rules of the program-drawn window frames: caption metrics,
// margins, part rectangles, hit tests, caption-button states and the
// registry of framed windows. Painting in FramelessWindowPaint.cpp.
#include "gui/style/FramelessWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMainWindow>

namespace Orvik::Style {

namespace {

// Shared by the whole process: a change moves the caption buttons of each registered window at its
// next partRect call. Until updateCaptionMetrics has run, the three offsets are 0 and a button's
// left edge falls on the caption's right edge.
CaptionMetrics g_metrics;
// Not owned: nothing here deletes it, so the object must outlive its use or be replaced by null
// first.
const NativeWindowCalls* g_calls = nullptr;
windowsEventFilter* g_filter = nullptr;

// A window whose records answer lookups: no child or minimised window, and
// one with the full caption or a system menu.
bool registrable(const WindowInfo& info)
{
    if (info.style & (StyleChild | StyleMinimize))
        return false;
    // StyleCaption is StyleBorder and StyleDlgFrame together, so a mere non-zero test would also
    // accept a window that has just a border.
    return (info.style & StyleCaption) == StyleCaption || (info.style & StyleSysMenu);
}

bool isButton(int part)
{
    return part == HitMinButton || part == HitMaxButton || part == HitClose;
}

} // namespace

// Derives all sizes from the icon size, which is the caption height less a scaled margin above and
// below. For a height of 23 the margin is 4 * 23 / 30 = 3, the icon 17 and a button 34 wide. The
// offsets become 34, 70 and 106, which leaves a gap of 2 pixels between neighbouring buttons.
CaptionMetrics captionMetricsFor(int captionHeight)
{
    CaptionMetrics m;
    m.iconLeft = 5;
    m.iconSize = captionHeight - 2 * (4 * captionHeight / 30);
    m.buttonWidth = 2 * m.iconSize;
    m.titleIndentWithIcon = m.iconSize + 10;
    m.closeOffset = 2 * m.iconSize;
    m.maxOffset = 4 * m.iconSize + 2;
    m.minOffset = 6 * m.iconSize + 4;
    return m;
}

const CaptionMetrics& captionMetrics()
{
    return g_metrics;
}

void updateCaptionMetrics(int captionHeight)
{
    g_metrics = captionMetricsFor(captionHeight);
}

void updateCaptionMetrics()
{
    if (g_calls)
        updateCaptionMetrics(g_calls->systemMetric(NativeWindowCalls::CaptionHeight));
}

void setNativeWindowCalls(const NativeWindowCalls* calls)
{
    g_calls = calls;
}

const NativeWindowCalls* nativeWindowCalls()
{
    return g_calls;
}

// Measures the frame by letting the system grow an empty rectangle; the plain metrics stand in
// when that call fails. Each margin is one less than the frame's thickness, which leaves one pixel
// for the border line.
FrameMargins frameMargins(const NativeWindowCalls& calls, std::uint32_t style, std::uint32_t exStyle)
{
    const bool thick = style & StyleThickFrame;
    const int fx = calls.systemMetric(thick ? NativeWindowCalls::FrameX : NativeWindowCalls::DialogFrameX);
    const int fy = calls.systemMetric(thick ? NativeWindowCalls::FrameY : NativeWindowCalls::DialogFrameY);
    int bottom = fy;
    int side = fx;
    int captionTotal = calls.systemMetric(NativeWindowCalls::CaptionHeight);
    FrameRect grown;
    if (calls.adjustWindowRect(grown, style, exStyle)) {
        bottom = grown.bottom;
        side = grown.right;
        // The top edge comes back negative and includes the upper frame. A top of -31 and a bottom
        // of 8 give 23 for the caption alone; captionHeight then becomes 23 + 8 - 1 = 30, so the
        // band also covers the upper frame, in line with a topMargin of 0.
        captionTotal = -(grown.top + grown.bottom);
    }
    FrameMargins m;
    m.captionHeight = captionTotal + bottom - 1;
    m.topMargin = 0;
    m.bottomMargin = bottom - 1;
    m.leftMargin = side - 1;
    m.rightMargin = side - 1;
    return m;
}

// ---- one window ----------------------------------------------------------------

bool FramedWindow::hasCloseButton() const
{
    if (!widget)
        return false;
    const Qt::WindowFlags flags = widget->windowFlags();
    return flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

// Works from the outside in: margins give the frame, one pixel further in lies the caption, and
// the buttons are placed from the caption's right edge. With a window width of 800, side margins
// of 7, a caption height of 30 and an icon size of 17, the caption spans x 8 to 792 and y 1 to 31.
// The close button then takes x 758 to 792 and y 7 to 24.
FrameRect FramedWindow::partRect(int part) const
{
    const CaptionMetrics& cm = g_metrics;
    const FrameRect frame{margins.leftMargin, margins.topMargin, info.window.width() - margins.rightMargin,
                          info.window.height() - margins.bottomMargin};
    const FrameRect caption{frame.left + 1, frame.top + 1, frame.right - 1,
                            frame.top + 1 + margins.captionHeight};
    const int iconTop = caption.top + (margins.captionHeight - cm.iconSize) / 2;
    const auto button = [&](int offset) {
        const int left = caption.right - offset;
        return FrameRect{left, iconTop, left + cm.buttonWidth, iconTop + cm.iconSize};
    };
    switch (part) {
    case HitBorder:
        return frame;
    case HitCaption:
        return caption;
    case HitClient: {
        FrameRect client{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
        if ((info.style & StyleCaption) == StyleCaption)
            client.top = caption.bottom;
        return client;
    }
    case HitSysMenu:
        // The system menu area is as wide as a button, twice the icon, so clicks just right of the
        // icon count too.
        return FrameRect{caption.left + cm.iconLeft, iconTop, caption.left + cm.iconLeft + cm.buttonWidth,
                         iconTop + cm.iconSize};
    case HitMinButton:
        return button(cm.minOffset);
    case HitMaxButton:
        return button(cm.maxOffset);
    case HitClose:
        return button(cm.closeOffset);
    default:
        return FrameRect{};
    }
}

// Tests the resize border first, then the parts from the smallest to the largest. The record's
// info must be current, since both the window position and the styles are read from it.
int FramedWindow::hitTest(const QPoint& screen) const
{
    const QPoint p = screen - QPoint(info.window.left, info.window.top);
    const bool thick = info.style & StyleThickFrame;
    // A maximised window has no resize zones, so its outermost pixels go straight to the part
    // tests below.
    if ((info.style & StyleBorder) && !(info.style & StyleMaximize)) {
        const FrameRect frame = partRect(HitBorder);
        if (!frame.contains(p))
            return HitNowhere;
        static const int kZones[3][3] = {{HitTopLeft, HitTop, HitTopRight},
                                         {HitLeft, HitNowhere, HitRight},
                                         {HitBottomLeft, HitBottom, HitBottomRight}};
        // Band index and depth into the band along one axis.
        const auto band = [](int v, int low, int high, int size, int& depth) {
            if (v >= low && v < low + size) {
                depth = v - low;
                return 0;
            }
            if (v >= high - size && v < high) {
                depth = high - v;
                return 2;
            }
            // A depth of size + 1 marks a point outside both bands. In the corner test this alone
            // pushes the sum past 10, so a point near just one edge can't pass as a corner.
            depth = size + 1;
            return 1;
        };
        int dx = 0;
        int dy = 0;
        int row = band(p.y(), frame.top, frame.bottom, 10, dy);
        int col = band(p.x(), frame.left, frame.right, 10, dx);
        // The corners are triangles, not squares. A point 3 right of and 4 below the frame's top
        // left corner sums to 7 and hits HitTopLeft; one at 9 and 9 sums to 18 and goes on to the
        // thin strips.
        if (dx + dy <= 10)
            return thick ? kZones[row][col] : HitBorder;
        // Along the edges just 3 pixels count. A window without a thick frame reports HitBorder
        // here and in the corners, which names no direction to resize in.
        row = band(p.y(), frame.top, frame.bottom, 3, dy);
        col = band(p.x(), frame.left, frame.right, 3, dx);
        if (kZones[row][col] != HitNowhere)
            return thick ? kZones[row][col] : HitBorder;
    }
    // The icon and the buttons lie inside the caption rectangle, so they must be tested before
    // HitCaption or it would swallow them.
    if ((info.style & StyleSysMenu) && partRect(HitSysMenu).contains(p))
        return HitSysMenu;
    if (hasCloseButton() && partRect(HitClose).contains(p))
        return HitClose;
    if ((info.style & StyleMinimizeBox) && partRect(HitMinButton).contains(p))
        return HitMinButton;
    if ((info.style & StyleMaximizeBox) && partRect(HitMaxButton).contains(p))
        return HitMaxButton;
    if ((info.style & StyleCaption) == StyleCaption && partRect(HitCaption).contains(p))
        return HitCaption;
    return partRect(HitClient).contains(p) ? HitClient : HitNowhere;
}

// Notes which button was lit, clears all three states and then sets the new one; this keeps at
// most one of them non-zero.
QRegion FramedWindow::setButtonState(int part, int state, bool on)
{
    int oldPart = HitNowhere;
    int oldState = 0;
    if (minState) {
        oldPart = HitMinButton;
        oldState = minState;
    } else if (maxState) {
        oldPart = HitMaxButton;
        oldState = maxState;
    } else if (closeState) {
        oldPart = HitClose;
        oldState = closeState;
    }
    minState = maxState = closeState = 0;

    int newPart = part;
    int newState = on ? state : 0;
    switch (part) {
    case HitMinButton:
        minState = newState;
        break;
    case HitMaxButton:
        maxState = newState;
        break;
    case HitClose:
        closeState = newState;
        break;
    default:
        // A part that is no button, such as HitCaption, just leaves all three idle, and the region
        // then covers the button that was lit before, if there was one.
        newPart = HitNowhere;
        newState = 0;
        break;
    }
    if (oldPart == newPart && oldState == newState)
        return QRegion();
    const auto onScreen = [this](int p) {
        return isButton(p) ? QRegion(partRect(p).moved(info.window.left, info.window.top).toQRect())
                           : QRegion();
    };
    // Moving the hover from the maximise to the close button returns both rectangles; going from
    // hovered to pressed on one button returns that one.
    QRegion repaint = onScreen(oldPart);
    if (newPart != oldPart)
        repaint |= onScreen(newPart);
    return repaint;
}

QString FramedWindow::buttonIconFile(int part) const
{
    const char* button = part == HitMinButton   ? "minw"
                         : part == HitMaxButton ? (isMaximized() ? "restoresize" : "maxw")
                                                : "closew";
    const int state = part == HitMinButton ? minState : part == HitMaxButton ? maxState : closeState;
    // An inactive caption takes precedence over hover and press. On an active maximised window, a
    // hovered maximise button gives "skin/top-icon-restoresize-normal-hovered.svg".
    const char* suffix = info.status != 1 ? "-normal-disabled"
                         : state == 2     ? "-normal-clicked"
                         : state == 1     ? "-normal-hovered"
                                          : "-normal";
    return QStringLiteral("skin/top-icon-%1%2.svg").arg(QLatin1String(button), QLatin1String(suffix));
}

// ---- a held caption button ---------------------------------------------------------

bool CaptionButtonPress::press(FramedWindow& record, int code)
{
    if (!isButton(code))
        return false;
    m_code = code;
    // Taken once, in screen coordinates: move and release compare with the place the button had
    // when it was pressed.
    m_rect = record.partRect(code).moved(record.info.window.left, record.info.window.top);
    record.setButtonState(code, 2, true);
    m_inside = true;
    return true;
}

void CaptionButtonPress::move(FramedWindow& record, const QPoint& screen)
{
    // Acts only when the pointer crosses the button's edge, so moves within one side change no
    // state.
    if (!active() || m_rect.contains(screen) == m_inside)
        return;
    m_inside = !m_inside;
    record.setButtonState(m_code, 2, m_inside);
}

SystemCommand CaptionButtonPress::release(FramedWindow& record, const QPoint& screen)
{
    if (!active())
        return SystemCommand::None;
    // When the pointer was last seen outside, move has already set the button idle.
    if (m_inside)
        record.setButtonState(m_code, 2, false);
    const int code = m_code;
    m_code = HitNowhere;
    m_inside = false;
    // The release point decides, not m_inside, which only knows the last move; letting go outside
    // the button cancels the command.
    if (!m_rect.contains(screen))
        return SystemCommand::None;
    switch (code) {
    case HitMinButton:
        return SystemCommand::Minimize;
    case HitMaxButton:
        return record.isMaximized() ? SystemCommand::Restore : SystemCommand::Maximize;
    default:
        return SystemCommand::Close;
    }
}

// ---- registry ------------------------------------------------------------------

std::vector<FramedWindow>& framedWindows()
{
    static std::vector<FramedWindow> records;
    return records;
}

bool isFramedWidget(const QWidget* widget)
{
    if (!widget)
        return false;
    // The main window is matched by class name through the meta-object, so its header isn't needed
    // here.
    if (widget->inherits("Orvik::GUI::OrvikMainWindow") || qobject_cast<const QMainWindow*>(widget))
        return true;
    if (!qobject_cast<const QDialog*>(widget))
        return false;
    const Qt::WindowFlags flags = widget->windowFlags();
    // A frameless dialog drops out unless it also asks for a title, in which case it is still
    // framed.
    return !(flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::WindowTitleHint));
}

// Looks a window up and refreshes its info on the way, or registers it when create is set. The
// result points into the registry vector: a later registration or forgetFramedWindow can
// invalidate it, so it must not be kept.
FramedWindow* findFramedWindow(quintptr window, bool create, bool refreshMargins)
{
    if (!g_calls)
        return nullptr;
    std::vector<FramedWindow>& records = framedWindows();
    for (FramedWindow& record : records) {
        if (record.window != window)
            continue;
        // A window that is minimised now yields null but stays registered, so its font and button
        // states are still there when it comes back.
        if (!g_calls->windowInfo(window, record.info) || !registrable(record.info))
            return nullptr;
        // Margins follow from the styles and cost further system calls, so a plain lookup keeps
        // the stored ones.
        if (create || refreshMargins)
            record.margins = frameMargins(*g_calls, record.info.style, record.info.exStyle);
        return &record;
    }
    if (!create)
        return nullptr;
    QWidget* widget = g_calls->widgetOf(window);
    if (!isFramedWidget(widget))
        return nullptr;
    FramedWindow record;
    record.window = window;
    record.widget = widget;
    if (!g_calls->windowInfo(window, record.info) || !registrable(record.info))
        return nullptr;
    record.margins = frameMargins(*g_calls, record.info.style, record.info.exStyle);
    // The system's caption font is not at hand here: the application's, bold.
    record.captionFont = widget->font();
    record.captionFont.setWeight(75);
    records.push_back(record);
    return &records.back();
}

// An unknown window changes nothing. Erasing shifts the records behind it, so pointers to them no
// longer name the same window.
void forgetFramedWindow(quintptr window)
{
    std::vector<FramedWindow>& records = framedWindows();
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [window](const FramedWindow& r) { return r.window == window; }),
                  records.end());
}

// ---- native filter --------------------------------------------------------------

bool windowsEventFilter::nativeEventFilter(const QByteArray&, void*, long*)
{
    // The window manager draws the frames here: every message goes on.
    return false;
}

// One filter object serves repeated calls; app must not be null.
void installWindowsEventFilter(QCoreApplication* app)
{
    if (!g_filter)
        g_filter = new windowsEventFilter;
    app->installNativeEventFilter(g_filter);
}

void removeWindowsEventFilter(QCoreApplication* app)
{
    if (!g_filter)
        return;
    app->removeNativeEventFilter(g_filter);
    delete g_filter;
    // Reset so that a later install creates a new filter.
    g_filter = nullptr;
}

const windowsEventFilter* installedWindowsEventFilter()
{
    return g_filter;
}

} // namespace Orvik::Style
