#pragma once

#include <QAbstractNativeEventFilter>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <vector>

class QCoreApplication;
class QPainter;
class QWidget;

// The frame and caption the program draws for its top-level windows where the
// system lets it take over the non-client area. The rules (metrics, parts, hit
// tests, caption buttons, painting) are plain functions; the system calls sit
// behind NativeWindowCalls, which has no implementation on Linux: there the
// window manager keeps its frame and no window is ever registered.
namespace Orvik::Style {

// Hit-test codes; the same codes name the parts of a frame.
enum FrameHit : int {
    HitNowhere = 0,
    HitClient = 1,
    HitCaption = 2,
    HitSysMenu = 3,
    HitMinButton = 8,
    HitMaxButton = 9,
    HitLeft = 10,
    HitRight = 11,
    HitTop = 12,
    HitTopLeft = 13,
    HitTopRight = 14,
    HitBottom = 15,
    HitBottomLeft = 16,
    HitBottomRight = 17,
    HitBorder = 18,
    HitClose = 20,
};

// Native window style bits, as the system reports them.
enum WindowStyleBit : std::uint32_t {
    StyleMaximizeBox = 0x00010000u,
    StyleMinimizeBox = 0x00020000u,
    StyleThickFrame = 0x00040000u,
    StyleSysMenu = 0x00080000u,
    StyleDlgFrame = 0x00400000u,
    StyleBorder = 0x00800000u,
    StyleCaption = 0x00C00000u,
    StyleMaximize = 0x01000000u,
    StyleVisible = 0x10000000u,
    StyleMinimize = 0x20000000u,
    StyleChild = 0x40000000u,
    StylePopup = 0x80000000u,
};

// The system commands a caption button sends.
enum class SystemCommand { None, Minimize, Maximize, Restore, Close };

// A rectangle with exclusive right and bottom edges, as the system gives them.
struct FrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(const QPoint& p) const
    {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }
    bool meets(const FrameRect& o) const
    {
        return std::max(left, o.left) < std::min(right, o.right) &&
               std::max(top, o.top) < std::min(bottom, o.bottom);
    }
    FrameRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect toQRect() const { return QRect(left, top, width(), height()); }
};

// What the system tells of a window: rectangles in screen coordinates.
struct WindowInfo {
    FrameRect window;
    FrameRect client;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int status = 0; // 1 = the caption is active
};

// Caption sizes shared by every framed window.
struct CaptionMetrics {
    int iconLeft = 5;
    int iconSize = 16;
    int buttonWidth = 32;
    int titleIndentWithIcon = 0;
    int closeOffset = 0; // from the caption's right edge to a button's left edge
    int maxOffset = 0;
    int minOffset = 0;
};
CaptionMetrics captionMetricsFor(int captionHeight);
const CaptionMetrics& captionMetrics();
// Recompute from a caption height; without one, from the system's (unchanged
// when no system calls are installed).
void updateCaptionMetrics(int captionHeight);
void updateCaptionMetrics();

// The system calls the frame needs. None on Linux.
class NativeWindowCalls {
public:
    enum Metric { CaptionHeight, FrameX, FrameY, DialogFrameX, DialogFrameY };
    virtual ~NativeWindowCalls() = default;
    virtual int systemMetric(Metric metric) const = 0;
    // Grows an empty rectangle by the frame of the styles; false when it fails.
    virtual bool adjustWindowRect(FrameRect& rect, std::uint32_t style, std::uint32_t exStyle) const = 0;
    virtual bool windowInfo(quintptr window, WindowInfo& info) const = 0;
    virtual QWidget* widgetOf(quintptr window) const = 0;
};
void setNativeWindowCalls(const NativeWindowCalls* calls);
const NativeWindowCalls* nativeWindowCalls();

struct FrameMargins {
    int captionHeight = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
};
FrameMargins frameMargins(const NativeWindowCalls& calls, std::uint32_t style, std::uint32_t exStyle);

// One registered window.
struct FramedWindow {
    quintptr window = 0;
    WindowInfo info;
    QWidget* widget = nullptr;
    FrameMargins margins;
    int minState = 0; // 0 idle, 1 hovered, 2 pressed; at most one is non-zero
    int maxState = 0;
    int closeState = 0;
    QFont captionFont;

    bool hasCloseButton() const;
    bool isMaximized() const { return (info.style & StyleMaximize) != 0; }
    // A part's rectangle in window coordinates; other parts give an empty one.
    FrameRect partRect(int part) const;
    int hitTest(const QPoint& screen) const;
    // Sets one button's state (all others idle); returns the screen region to
    // repaint, empty when nothing changed.
    QRegion setButtonState(int part, int state, bool on);
    // Paints the frame line and caption band in window coordinates, limited to
    // region (window coordinates; empty = the whole frame). False when a given
    // region misses the caption band.
    bool paintFrame(QPainter* painter, const QRegion& region = QRegion()) const;
    // The icon file of a caption button in its current state.
    QString buttonIconFile(int part) const;
};

// A caption button held down: press, moves (shown as pressed only while over
// the button), release, and the command the release sends.
class CaptionButtonPress {
public:
    // False (nothing started) unless code is a caption button.
    bool press(FramedWindow& record, int code);
    void move(FramedWindow& record, const QPoint& screen);
    SystemCommand release(FramedWindow& record, const QPoint& screen);
    bool active() const { return m_code != HitNowhere; }

private:
    int m_code = HitNowhere;
    FrameRect m_rect;
    bool m_inside = false;
};

// The registered windows, in registration order.
std::vector<FramedWindow>& framedWindows();
FramedWindow* findFramedWindow(quintptr window, bool create, bool refreshMargins);
void forgetFramedWindow(quintptr window);
// Whether a widget is one whose frame the program draws.
bool isFramedWidget(const QWidget* widget);

// The native filter: installed with the application's style, handles no
// message here.
class windowsEventFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};
void installWindowsEventFilter(QCoreApplication* app);
void removeWindowsEventFilter(QCoreApplication* app);
const windowsEventFilter* installedWindowsEventFilter();

} // namespace Orvik::Style
