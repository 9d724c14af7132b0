// ModernDarkShadow, the default style: its application and widget polish and
// item text. Its light and mid variants differ only in name and folder.
#include "gui/style/StyleFamily.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QTabWidget>
#include <QTextEdit>

namespace Orvik::Style {

namespace {

// Base is read once, from the palette's current group, and becomes Window in all three groups. The
// palette is the caller's copy, so nothing shows until setPalette, and a second call on the same
// widget gives the same result.
void windowAsBase(QWidget* widget, QPalette& palette)
{
    const QBrush base(palette.color(QPalette::Base));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, base);
    widget->setPalette(palette);
    widget->update();
}

} // namespace

void ModernDarkShadow::polish(QApplication* app)
{
    ModernStyle::polish(app);
    // The folder comes from the application style's object name, so each variant caches its own
    // arrows. The combo box builds the same paths when it draws, so both places must change
    // together.
    const QString prefix = QStringLiteral(":/Styles/") + QApplication::style()->objectName() +
                           QStringLiteral("/topbar/arrow_down-");
    for (const char* state : {"checked", "normal", "disabled"})
        cachePixmap(prefix + QLatin1String(state) + QStringLiteral(".svg"));
}

void ModernDarkShadow::polish(QWidget* widget)
{
    QPalette palette = widget->palette();
    if (qobject_cast<QTabWidget*>(widget))
        windowAsBase(widget, palette);
    if (widget->property("ContextUI").toBool())
        windowAsBase(widget, palette);
    auto* text = qobject_cast<QTextEdit*>(widget);
    if (text && !widget->property("FrameNEED").toBool())
        text->setFrameShape(QFrame::NoFrame);
    if (qobject_cast<QAbstractSpinBox*>(widget)) {
        // Only the family: size and weight stay inherited.
        QFont font;
        font.setFamily(QStringLiteral("Roboto Medium"));
        widget->setFont(font);
    }
    ModernStyle::polish(widget);
}

void ModernDarkShadow::unpolish(QWidget* widget)
{
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        text->setFrameShape(QFrame::Panel);
    // A default QFont sets no attribute of its own, which makes the box inherit its whole font
    // again.
    if (qobject_cast<QAbstractSpinBox*>(widget))
        widget->setFont(QFont());
    ModernStyle::unpolish(widget);
}

void ModernDarkShadow::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& pal,
                                    bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    // Empty text returns before the painter is touched.
    if (text.isEmpty())
        return;
    OrvikStyle::drawItemText(painter, rect, flags, pal, enabled, text, textRole);
}

// Starts at the widget itself and climbs through its parents; null gives false. The class is
// matched by name, which also accepts classes derived from it and needs no include of its header.
bool isInFloatingDock(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits("Orvik::GUI::FloatingDock"))
            return true;
    return false;
}

} // namespace Orvik::Style
