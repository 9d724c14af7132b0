#include "gui/PopupDialog.h"

#include "gui/style/StyleOptions.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>

namespace Orvik::GUI {

PopupDialog::PopupDialog(QWidget* parent, int movable) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    if (Style::isModernStyle()) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAutoFillBackground(false);
    }
    m_movable = movable;
}

PopupDialog::~PopupDialog() = default;

void PopupDialog::popup(const QPoint& pos)
{
    move(pos);
    show();
    raise();
    activateWindow();
}

QRect PopupDialog::fitToScreen(const QPoint& pos, QWidget* w)
{
    if (!w)
        return QRect();
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int minLeft = avail.left() + 2;
    const int minTop = avail.top() + 2;
    const int maxRight = avail.right() - 1;
    const int maxBottom = avail.bottom() - 1;
    const QSize hint = w->sizeHint();
    const int width = std::min(w->maximumWidth(), std::max(hint.width(), w->minimumWidth()));
    const int height = std::min(w->maximumHeight(), std::max(hint.height(), w->minimumHeight()));
    // The right and bottom edges push first; the left and top win when the
    // pop-up is larger than the screen.
    int x = pos.x();
    if (x + width > maxRight)
        x = maxRight - width;
    x = std::max(x, minLeft);
    int y = pos.y();
    if (y + height > maxBottom)
        y = maxBottom - height;
    y = std::max(y, minTop);
    return QRect(x, y, width, height);
}

void PopupDialog::Activate()
{
    raise();
    activateWindow();
}

void PopupDialog::SetIgnoreKeyboard()
{
    m_ignoreKeyboard = true;
}

void PopupDialog::SetEnabledKeyboard()
{
    m_ignoreKeyboard = false;
}

void PopupDialog::done(int r)
{
    m_closed = true;
    m_result = r;
    hide();
    // Closed without a close event: a delete-on-close pop-up goes later.
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
    emit finished(r);
    if (r == 1)
        emit accepted();
    else if (r == 0)
        emit rejected();
}

void PopupDialog::accept()
{
    done(1);
}

void PopupDialog::reject()
{
    done(0);
}

namespace {
bool isOwnedBy(const QWidget* ancestor, const QWidget* w)
{
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (p == ancestor)
            return true;
    return false;
}
} // namespace

PopupDialog::Verdict PopupDialog::judgeFocusLoss()
{
    if (m_closed || !isVisible() || property("IgnoreAll").isValid())
        return Verdict::Keep;
    QWidget* active = QApplication::activeWindow();
    if (active == this)
        return Verdict::Keep;
    if (active) {
        auto* ignore = qobject_cast<QWidget*>(property("IgnoreWidget").value<QObject*>());
        if (ignore &&
            (active == ignore ||
             (ignore->isVisible() && ignore->rect().contains(ignore->mapFromGlobal(QCursor::pos()))))) {
            QTimer::singleShot(0, this, &PopupDialog::Activate);
            return Verdict::Keep;
        }
        // A window owned by the pop-up took the focus.
        if (isOwnedBy(this, active))
            return Verdict::Keep;
    }
    return Verdict::Close;
}

void PopupDialog::TryDeactivate()
{
    if (judgeFocusLoss() == Verdict::Close)
        closeOnFocusLoss();
}

void PopupDialog::closeOnFocusLoss()
{
    if (m_closed)
        return;
    PopupDialog* outer = nullptr;
    for (QWidget* p = parentWidget(); p && !outer; p = p->parentWidget())
        outer = qobject_cast<PopupDialog*>(p);
    if (outer && !outer->m_closed && outer->isVisible() && outer->judgeFocusLoss() == Verdict::Close)
        outer->closeOnFocusLoss();
    accept();
}

bool PopupDialog::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        if (!m_ignoreKeyboard && !m_closed) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_Escape) {
                reject();
                return true;
            }
            if ((key->key() == Qt::Key_Return && key->modifiers() == Qt::NoModifier) ||
                (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier)) {
                accept();
                return true;
            }
        }
        break;
    case QEvent::Leave:
        emit leave();
        break;
    case QEvent::Show:
        m_closed = false;
        break;
    case QEvent::WindowDeactivate:
        TryDeactivate();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void PopupDialog::mousePressEvent(QMouseEvent* e)
{
    if (m_movable && e->button() == Qt::LeftButton) {
        m_pressPos = e->localPos().toPoint();
        setCursor(Qt::ArrowCursor);
    }
    QWidget::mousePressEvent(e);
}

void PopupDialog::mouseMoveEvent(QMouseEvent* e)
{
    if (m_movable && (e->buttons() & Qt::LeftButton))
        setGeometry(QRect(pos() + (e->localPos().toPoint() - m_pressPos), size()));
    QWidget::mouseMoveEvent(e);
}

void PopupDialog::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_movable && e->button() == Qt::LeftButton)
        setCursor(Qt::ArrowCursor);
    QWidget::mouseReleaseEvent(e);
}

void PopupDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(Style::PE_NewsItemBackground, &option, &painter, this);
}

} // namespace Orvik::GUI
