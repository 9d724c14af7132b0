/*
 * Draws and runs dialogs without a system frame. The constructor puts a shadow window between the
 * dialog and its parent; move, resize and show events then call placeShadow to keep that window
 * around the dialog. Hover and press events both go through hitResizeBorder, which stores the edge
 * that resizeTo later uses, while a press elsewhere can start a move. The option bits given at
 * construction decide which buttons, icon and drag modes exist. The destructor undoes the parent
 * chain before the shadow is deleted.
 */
#include "gui/FileOptionsDialog.h"

#include "app/ProductInfo.h"
#include "gui/RecursiveBlur.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace Orvik::GUI {

namespace {
// Truncates instead of rounding: at scale 1.25, 6 gives 7 and 16 gives 20.
int truncScaled(double k)
{
    return int(k * Style::scale());
}

QColor styleColor(int role)
{
    return Style::color(role, QColor());
}

QToolButton* makeTitleButton(QWidget* dialog, const char* icon)
{
    auto* button = new QToolButton(dialog);
    button->setFocusPolicy(Qt::NoFocus);
    Style::setWidgetShape(button, icon, "None", QSize(16, 16));
    return button;
}

QRect primaryAvailable()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}
} // namespace

ShadowDialogWidget::ShadowDialogWidget(QWidget* parent, FileOptionsDialog* dialog)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::NoDropShadowWindowHint),
      m_dialog(dialog)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("JustShadow"));
    // With blur 4 and offset 3 the margins are 4 at the left and top and 10 at the right and
    // bottom, so the window is 14 pixels wider and higher than the dialog.
    const int near = m_blurRadius - m_offset + 3;
    const int far = m_blurRadius + m_offset + 3;
    setContentsMargins(near, near, far, far);
}

// Paints the dialog's outline as flat alpha, blurs it and keeps the result. It reads m_dialog
// unchecked, so the caller must test it first, as paintEvent does.
void ShadowDialogWidget::rebuildCache()
{
    QRegion region = roundedRegion(QRect(0, 0, m_dialog->width(), m_dialog->height()));
    if (region.isEmpty())
        region = m_dialog->mask() + m_dialog->childrenRegion();
    // Rounded up to a multiple of four, for example 301 to 304, so that a row has no padding bytes
    // and the blur can take rowLength as its width.
    const int rowLength = (width() + 3) / 4 * 4;
    QImage image(rowLength, height(), QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        // Margin 4 plus offset 3 puts the outline 7 pixels in from the left and top, which leaves
        // 7 at the right and bottom too for the blur to spread into.
        const QPoint shift(contentsMargins().left() + m_offset, contentsMargins().top() + m_offset);
        for (const QRect& r : region)
            painter.fillRect(r.translated(shift), QColor(0, 0, 0, 96));
    }
    // The image's rows are 4-byte aligned, so its bytes are tightly packed.
    recursiveGaussianBlur(image.bits(), rowLength, image.height(), m_blurRadius);
    m_cache = QPixmap::fromImage(image);
}

void ShadowDialogWidget::paintEvent(QPaintEvent*)
{
    if (!m_dialog)
        return;
    if (m_cache.isNull())
        rebuildCache();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
    // The dialog's rectangle in its own coordinates, with its palette.
    Style::StyleOptionShadowFrame option;
    option.initFrom(this);
    option.frame = QRectF(0, 0, m_dialog->width(), m_dialog->height());
    option.palette = m_dialog->palette();
    style()->drawPrimitive(Style::PE_WindowShadow, &option, &painter, this);
}

void ShadowDialogWidget::resizeEvent(QResizeEvent* event)
{
    m_cache = QPixmap();
    QWidget::resizeEvent(event);
}

void ShadowDialogWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        m_cache = QPixmap();
    QWidget::changeEvent(event);
}

// The base class needs its parent before this object is built, so the shadow is created with a
// null dialog and gets the pointer in the body. A given parent then owns the shadow, which owns
// the dialog.
FileOptionsDialog::FileOptionsDialog(QWidget* parent, int options, Qt::WindowFlags extraFlags)
    : QDialog(new ShadowDialogWidget(parent, nullptr), extraFlags | Qt::Dialog | Qt::FramelessWindowHint)
{
    static_cast<ShadowDialogWidget*>(parentWidget())->m_dialog = this;
    m_options = options;
    if (parent) {
        parent->setAutoFillBackground(false);
        parent->update();
    }
    // Without this Qt sends no hover events, and event() could not change the cursor before a
    // button is pressed.
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(1, 1, 1, 1);

    if (options & CloseButton) {
        m_closeButton = makeTitleButton(this, "skin/top-icon-closew");
        connect(m_closeButton, &QToolButton::clicked, this, &FileOptionsDialog::closeWindow);
    }
    if (options & MenuButton) {
        m_menuButton = makeTitleButton(this, "skin/menuFO");
        m_menuButton->setAutoRaise(true);
        m_menuButton->show();
        connect(m_menuButton, &QToolButton::clicked, this, &FileOptionsDialog::buttonMenuClick);
    }
    if (options & MaximizeButton) {
        m_maximizeButton = makeTitleButton(this, "skin/top-icon-maxw");
        connect(m_maximizeButton, &QToolButton::clicked, this, &FileOptionsDialog::maximizeWindow);
    }
    if (options & WindowIcon)
        loadWindowIcon();
}

// The dialog is a child of its shadow, so it first moves to the shadow's parent; otherwise
// deleting the shadow could delete it again. When the shadow is the one being destroyed, the cast
// in shadow() no longer succeeds and nothing is done here.
FileOptionsDialog::~FileOptionsDialog()
{
    if (auto* shadowWidget = shadow()) {
        shadowWidget->forgetDialog();
        setParent(shadowWidget->parentWidget(), windowFlags());
        shadowWidget->setParent(nullptr);
        shadowWidget->deleteLater();
    }
}

ShadowDialogWidget* FileOptionsDialog::shadow() const
{
    return qobject_cast<ShadowDialogWidget*>(parentWidget());
}

void FileOptionsDialog::loadWindowIcon()
{
    // Sizes are tried in ascending order and the first missing file ends the search, so a gap at
    // 32 leaves just 16 and 24 in the icon.
    for (int n : {16, 24, 32, 48, 64, 96, 128, 256}) {
        QString name = QStringLiteral(":/appicon/Resources/") + ProductInfo::builtinProductName() +
                       QStringLiteral("_%1x%1.png").arg(n);
        name.remove(QLatin1Char(' '));
        if (!QFile::exists(name))
            break;
        m_windowIcon.addFile(name, QSize(n, n), QIcon::Normal, QIcon::Off);
    }
}

void FileOptionsDialog::setButtonMenu(QMenu* menu)
{
    // The pointer is stored without taking ownership, so the menu must live as long as it can be
    // opened.
    m_menu = menu;
}

// Grows the dialog's rectangle by the shadow's margins: a 300 x 200 dialog at (100, 100) gets a
// 314 x 214 shadow at (96, 96).
void FileOptionsDialog::placeShadow(const QPoint& pos, const QSize& size)
{
    auto* shadowWidget = shadow();
    if (!shadowWidget)
        return;
    const QMargins m = shadowWidget->contentsMargins();
    shadowWidget->setGeometry(QRect(pos.x() - m.left(), pos.y() - m.top(), size.width() + m.left() + m.right(),
                                    size.height() + m.top() + m.bottom()));
}

void FileOptionsDialog::showEvent(QShowEvent* event)
{
    if (auto* shadowWidget = shadow()) {
        shadowWidget->show();
        // Deferred to the event loop, so it uses the position set by move() further down.
        QTimer::singleShot(0, this, [this] { placeShadow(pos(), size()); });
    }
    QWidget* chosen = nullptr;
    int widest = -1, tallest = -1;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        // A window that beats either maximum so far is taken: after 800 x 600, one of 200 x 900
        // wins on height alone, so the choice can depend on the list's order.
        if (w->width() > widest || w->height() > tallest)
            chosen = w;
        widest = std::max(widest, w->width());
        tallest = std::max(tallest, w->height());
    }
    if (!chosen || chosen->objectName() == QLatin1String("JustShadow")) {
        const QRect avail = primaryAvailable();
        move(avail.left() + (avail.width() - width()) / 2, avail.top() + (avail.height() - height()) / 2);
        return;
    }
    const QPoint origin = chosen->mapToGlobal(QPoint(0, 0));
    move(origin + QPoint(qRound((chosen->width() - width()) / 2.0), qRound((chosen->height() - height()) / 2.0)));
    QDialog::showEvent(event);
}

void FileOptionsDialog::moveEvent(QMoveEvent* event)
{
    placeShadow(event->pos(), size());
    QDialog::moveEvent(event);
}

void FileOptionsDialog::resizeEvent(QResizeEvent* event)
{
    placeShadow(pos(), event->size());
    QDialog::resizeEvent(event);
    placeTitleButtons();
}

// With close, maximize and menu buttons present, they start 24, 48 and 72 scaled pixels from the
// right edge in that order; without a close button the maximize button moves to 24.
void FileOptionsDialog::placeTitleButtons()
{
    const int side = truncScaled(16);
    const int top = truncScaled(6);
    const auto place = [&](QToolButton* b, int k) {
        if (b)
            b->setGeometry(width() - truncScaled(k), top, side, side);
    };
    place(m_closeButton, 24);
    place(m_maximizeButton, m_closeButton ? 48 : 24);
    place(m_menuButton, m_closeButton && m_maximizeButton ? 72 : m_closeButton ? 48 : 24);
}

void FileOptionsDialog::paintEvent(QPaintEvent* event)
{
    const double s = Style::scale();
    const double radius = std::lround(8 * s);
    const int W = width(), H = height();
    const int bar = int(TitleBarHeight * s);

    QColor body = styleColor(64), title = body;
    const QColor border = styleColor(103);
    if (Style::isModernDarkShadow()) {
        body = styleColor(119);
        title = styleColor(118);
    }
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    QLinearGradient gradient(0, 0, 0, H);
    // The two stops 0.001 either side of the bar's end make a sharp step: height 270 and bar 27
    // give 0.099 and 0.101. Clamping keeps them in Qt's valid range 0 to 1 on very low dialogs.
    const double t = H > 0 ? double(bar) / H : 0;
    gradient.setColorAt(std::clamp(t - 0.001, 0.0, 1.0), title);
    gradient.setColorAt(0, title);
    gradient.setColorAt(std::clamp(t + 0.001, 0.0, 1.0), body);
    gradient.setColorAt(1, body);

    const bool wasAntialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(border);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, wasAntialiased);

    // Stands in for a missing icon and so sets the title's start: at scale 1 the text begins at 0
    // + 8 + 4 = 12, or at 8 + 21 + 4 = 33 with an icon.
    QRect iconRect(0, 0, int(8 * s), 0);
    if (m_options & WindowIcon) {
        const int side = int(21 * s);
        iconRect = QRect(int(8 * s), (bar - side) / 2, side, side);
        m_windowIcon.paint(&painter, iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    if (m_options & WindowTitle) {
        QFont font = QApplication::font();
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(styleColor(47));
        const QFontMetrics metrics(font);
        const QString text =
            metrics.elidedText(windowTitle(), Qt::ElideRight, W - 2 * iconRect.width() - int(8 * s));
        // drawText takes the baseline, so the ascent is added to the top of the centred line.
        const int baseline = (bar - metrics.height()) / 2 + 1 + metrics.ascent();
        painter.drawText(QPoint(iconRect.x() + iconRect.width() + int(4 * s), baseline), text);
    }
    if (m_options & (WindowIcon | WindowTitle | CloseButton | MaximizeButton)) {
        painter.setPen(styleColor(46));
        painter.drawLine(0, bar - 1, W - 1, bar - 1);
    }
    event->accept();
}

bool FileOptionsDialog::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        // While resizing, the edge chosen at the press must stay; a hover outside the zones would
        // reset it to 0.
        if (m_resizing)
            return true;
        return hitResizeBorder(static_cast<QHoverEvent*>(e)->posF().toPoint());
    default:
        return QDialog::event(e);
    }
}

bool FileOptionsDialog::hitResizeBorder(const QPoint& p)
{
    const int g = int(std::lround(8 * Style::scale()));
    const int W = width(), H = height();
    const auto none = [&] {
        setCursor(Qt::ArrowCursor);
        m_resizeEdge = 0;
        return false;
    };
    if (!rect().contains(p) || !(m_options & Resizable))
        return none();
    struct Zone {
        QRect area;
        Qt::CursorShape cursor;
        int edge;
    };
    // Edge numbers are 1 left, 2 top, 3 right, 4 bottom, then 5 to 8 for the corners top left, top
    // right, bottom left and bottom right; resizeTo relies on them. Edge strips are 10 pixels deep
    // at any scale, corners g pixels square. The first match wins: at scale 1 the point (8, 8)
    // lies in both the left and top strips and counts as left.
    const Zone zones[] = {
        {QRect(QPoint(0, g), QPoint(9, H - g - 1)), Qt::SizeHorCursor, 1},
        {QRect(QPoint(g, 0), QPoint(W - g - 1, 9)), Qt::SizeVerCursor, 2},
        {QRect(QPoint(W - 10, g), QPoint(W - 1, H - g - 1)), Qt::SizeHorCursor, 3},
        {QRect(QPoint(g, H - 10), QPoint(W - g - 1, H - 1)), Qt::SizeVerCursor, 4},
        {QRect(0, 0, g, g), Qt::SizeFDiagCursor, 5},
        {QRect(W - g, 0, g, g), Qt::SizeBDiagCursor, 6},
        {QRect(0, H - g, g, g), Qt::SizeBDiagCursor, 7},
        {QRect(W - g, H - g, g, g), Qt::SizeFDiagCursor, 8},
    };
    for (const Zone& z : zones) {
        if (z.area.contains(p)) {
            setCursor(z.cursor);
            m_resizeEdge = z.edge;
            return true;
        }
    }
    return none();
}

void FileOptionsDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QDialog::mousePressEvent(event);
    if (hitResizeBorder(event->localPos().toPoint())) {
        m_resizing = true;
        m_lastGlobal = event->screenPos().toPoint();
    } else if (!m_resizing && (m_options & Movable)) {
        m_pressOffset = event->localPos().toPoint();
        setCursor(Qt::ArrowCursor);
    }
}

// A move shifts the dialog by the cursor's local distance from the press point: pressed at (50,
// 10) and now at (57, 12), it moves by (7, 2). The press point is then under the cursor again, so
// m_pressOffset needs no update.
void FileOptionsDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_resizing && (m_options & Resizable))
        resizeTo(event->screenPos().toPoint());
    else if ((m_options & Movable) && (event->buttons() & Qt::LeftButton))
        setGeometry(geometry().translated(event->localPos().toPoint() - m_pressOffset));
}

void FileOptionsDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_resizing = false;
        setCursor(Qt::ArrowCursor);
    }
}

void FileOptionsDialog::resizeTo(const QPoint& globalPos)
{
    QPoint g = globalPos;
    const QPoint d = g - m_lastGlobal;
    const bool left = m_resizeEdge == 1 || m_resizeEdge == 5 || m_resizeEdge == 7;
    const bool right = m_resizeEdge == 3 || m_resizeEdge == 6 || m_resizeEdge == 8;
    const bool top = m_resizeEdge == 2 || m_resizeEdge == 5 || m_resizeEdge == 6;
    const bool bottom = m_resizeEdge == 4 || m_resizeEdge == 7 || m_resizeEdge == 8;
    QRect r = geometry();
    const int W = r.width(), H = r.height();
    int newW = W, newH = H;
    if (left)
        newW = W - d.x();
    if (right)
        newW = W + d.x();
    if (top)
        newH = H - d.y();
    if (bottom)
        newH = H + d.y();
    newW = std::clamp(newW, minimumWidth(), maximumWidth());
    newH = std::clamp(newH, minimumHeight(), maximumHeight());
    // What the limits refused goes back to the cursor, so it stays on the border.
    QPoint refused;
    if (left)
        refused.rx() = (W - newW) - d.x();
    if (right)
        refused.rx() = (newW - W) - d.x();
    if (top)
        refused.ry() = (H - newH) - d.y();
    if (bottom)
        refused.ry() = (newH - H) - d.y();
    // Example: right edge, width 300, minimum 280, d.x = -60. The width becomes 280, refused is
    // -20 + 60 = 40, and the cursor goes 40 pixels back to the right. Adding this to g makes the
    // next delta start from the corrected place.
    if (!refused.isNull()) {
        QCursor::setPos(QCursor::pos() + refused);
        g += refused;
    }
    // QRect::right() is left + width - 1, hence the + 1: with right at 399, width 280 sets left to
    // 120 and the right border stays put.
    if (left)
        r.setLeft(r.right() - newW + 1);
    else
        r.setWidth(newW);
    if (top)
        r.setTop(r.bottom() - newH + 1);
    else
        r.setHeight(newH);
    setGeometry(r);
    m_lastGlobal = g;
}

// Keeps its own flag and changes the geometry by hand; Qt's window state isn't touched. Size and
// position are saved before the change, for the next call to restore.
void FileOptionsDialog::maximizeWindow()
{
    if (!m_maximized) {
        m_maximized = true;
        m_savedSize = QRect(QPoint(0, 0), size());
        m_savedPos = pos();
        const QRect avail = primaryAvailable();
        setGeometry(QRect(QPoint(avail.left() + 3, avail.top() + 3), QPoint(avail.right() + 20, avail.bottom() + 20)));
        if (m_maximizeButton)
            Style::setWidgetShape(m_maximizeButton, "skin/top-icon-restoresize", "None", QSize(16, 16));
    } else {
        m_maximized = false;
        if (!m_savedSize.isNull()) {
            setGeometry(QRect(m_savedPos, m_savedSize.size()));
            if (m_maximizeButton)
                Style::setWidgetShape(m_maximizeButton, "skin/top-icon-maxw", "None", QSize(16, 16));
        }
    }
}

void FileOptionsDialog::closeWindow()
{
    close();
}

void FileOptionsDialog::buttonMenuClick()
{
    if (!m_menuButton || !m_menu)
        return;
    const QPoint at = m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()));
    m_menu->setGeometry(QRect(at, m_menu->sizeHint()));
    m_menu->popup(at);
}

void setLayoutMargins(QLayout* layout, int options)
{
    if (!layout)
        return;
    constexpr int inTitleBar = FileOptionsDialog::WindowIcon | FileOptionsDialog::WindowTitle |
                               FileOptionsDialog::CloseButton | FileOptionsDialog::TitleBarSpace |
                               FileOptionsDialog::MaximizeButton;
    if (!(options & inTitleBar))
        return;
    QMargins m = layout->contentsMargins();
    // Added to the present margin, 9 becoming 36, so a second call on the same layout would add it
    // again.
    m.setTop(m.top() + FileOptionsDialog::TitleBarHeight);
    layout->setContentsMargins(m);
}

QRegion roundedRegion(const QRect& rect)
{
    return Style::roundedRegion(rect);
}

} // namespace Orvik::GUI
