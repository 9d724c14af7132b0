/*
 * Turns style names into style objects and fits single widgets to the current style through
 * palettes, frames, icons, cursors and window shapes. Creating and listing styles run over one
 * table, kStyles, while validStyleName maps a stored name onto one of the three shadow styles. The
 * fake-disabled functions keep their state on the widgets as dynamic properties: FakeDisabled
 * marks a widget, and FakePalette records a palette set here so that clearFakePalette knows what
 * to take back.
 */
#include "gui/style/StyleServices.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace Orvik::Style {

namespace {

struct StyleEntry {
    const char* name;
    QStyle* (*create)();
    bool listed; // among styleNames()
};

template <class T> QStyle* make()
{
    return new T;
}

const StyleEntry kStyles[] = {
    {"OrvikStyle", &make<OrvikStyle>, true},
    {"MidStyle", &make<MidStyle>, true},
    {"DarkStyle", &make<DarkStyle>, true},
    {"OrvikOldStyle", &make<OrvikOldStyle>, false},
    {"ModernStyle", &make<ModernStyle>, true},
    {"ModernGray", &make<ModernGray>, true},
    {"ModernDarkShadow", &make<ModernDarkShadow>, true},
    {"ModernLightShadow", &make<ModernLightShadow>, true},
    {"ModernMidShadow", &make<ModernMidShadow>, true},
};

// The names the options page offers, with their translations.
const char* const kOffered[] = {
    QT_TRANSLATE_NOOP("StyleName", "ModernDarkShadow"),
    QT_TRANSLATE_NOOP("StyleName", "ModernLightShadow"),
    QT_TRANSLATE_NOOP("StyleName", "ModernMidShadow"),
};

QPalette applicationStandardPalette()
{
    const QStyle* style = QApplication::style();
    return style ? style->standardPalette() : QPalette();
}

// Tests presence, not value: writing an invalid QVariant removes a dynamic property, which is how
// the marks are cleared.
bool carries(const QObject* object, const char* property)
{
    return object->property(property).isValid();
}

// Visits direct children only; callers that want the whole tree recurse in fn. The child list is
// iterated in place, so fn must not add or remove children of widget.
void forEachChildWidget(QWidget* widget, const std::function<void(QWidget*)>& fn)
{
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            fn(w);
    }
}

} // namespace

QStyle* createStyle(const QString& name)
{
    for (const StyleEntry& e : kStyles) {
        if (name == QLatin1String(e.name))
            return e.create();
    }
    return new OrvikStyle;
}

QStringList styleNames()
{
    QStringList names;
    for (const StyleEntry& e : kStyles) {
        if (e.listed)
            names << QString::fromLatin1(e.name);
    }
    return names;
}

// Goes by the ending of a listed name, so a new "…Shadow" row in kStyles counts as offered at
// once, but fillStyleCombo shows it only when kOffered has it too.
bool isStyleOffered(const QString& name)
{
    return !name.isEmpty() && styleNames().contains(name) && name.endsWith(QLatin1String("Shadow"));
}

QString defaultStyleName()
{
    return QStringLiteral("ModernDarkShadow");
}

// Unknown, empty and unlisted names take the default, so "OrvikOldStyle" becomes
// "ModernDarkShadow". Listed ones go by tone: "ModernGray" and "DarkStyle" become
// "ModernDarkShadow", "MidStyle" becomes "ModernMidShadow", and "OrvikStyle" and "ModernStyle"
// fall through to "ModernLightShadow".
QString validStyleName(const QString& name)
{
    if (name.isEmpty() || !styleNames().contains(name))
        return defaultStyleName();
    if (isStyleOffered(name))
        return name;
    // Older styles map onto the Modern style of their tone.
    if (name.contains(QLatin1String("Gray")) || name.contains(QLatin1String("Dark")))
        return QStringLiteral("ModernDarkShadow");
    if (name.contains(QLatin1String("Mid")))
        return QStringLiteral("ModernMidShadow");
    return QStringLiteral("ModernLightShadow");
}

void fillStyleCombo(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->setIconSize(QSize(0, 0));
    QString current = QApplication::style() ? QApplication::style()->objectName() : QString();
    if (!isStyleOffered(current))
        current = validStyleName(current);
    // The visible text is translated but the item data keeps the raw name, so the lookup below
    // does not depend on the language.
    for (const char* name : kOffered)
        combo->addItem(QCoreApplication::translate("StyleName", name), QString::fromLatin1(name));
    const int index = combo->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

bool isModernStyle()
{
    const auto* style = dynamic_cast<const BaseStyle*>(QApplication::style());
    return style && style->isModern();
}

bool isModernDarkShadow()
{
    return dynamic_cast<const ModernDarkShadow*>(QApplication::style()) != nullptr;
}

// ---- fake-disabled widgets --------------------------------------------------

void setFakeDisabled(QWidget* widget, int state, bool recursive)
{
    if (!widget)
        return;
    if (state == 1) {
        // The mark has to be there before applyFakePalette runs, which gives the palette to marked
        // widgets only.
        widget->setProperty("FakeDisabled", 1);
        QPalette palette = applicationStandardPalette();
        // Copies the Active colours into the Disabled group, so the widget stays disabled but
        // paints as if enabled. NoRole lies inside this range of roles and has no colour, hence
        // the skip.
        for (int role = QPalette::WindowText; role <= QPalette::ToolTipText; ++role) {
            const auto r = QPalette::ColorRole(role);
            if (r == QPalette::NoRole)
                continue;
            palette.setBrush(QPalette::Disabled, r, QBrush(palette.color(QPalette::Active, r)));
        }
        applyFakePalette(widget, palette, recursive);
    } else if (state == -1) {
        widget->setProperty("FakeDisabled", QVariant());
        clearFakePalette(widget, recursive);
    }
}

// Descends below a marked widget too, because explicitly disabled children have to be found and
// given the standard palette. The palette set here raises WA_SetPalette, so a repeated call stops
// at a widget already treated; clearFakePalette must come first for a new palette to take effect.
void applyFakePalette(QWidget* widget, const QPalette& palette, bool recursive)
{
    // A palette of the widget's own is left alone, children included.
    if (!widget || widget->testAttribute(Qt::WA_SetPalette))
        return;
    if (carries(widget, "FakeDisabled")) {
        widget->setPalette(palette);
        widget->setProperty("FakePalette", 1);
    } else if (widget->testAttribute(Qt::WA_ForceDisabled)) {
        // Truly disabled controls inside a fake-disabled area keep the disabled look.
        widget->setPalette(applicationStandardPalette());
        widget->setProperty("FakePalette", 1);
        return;
    }
    if (recursive)
        forEachChildWidget(widget, [&](QWidget* w) { applyFakePalette(w, palette, true); });
}

void clearFakePalette(QWidget* widget, bool recursive)
{
    if (!widget)
        return;
    // An empty palette drops the widget's own and lets it inherit again; the FakePalette test
    // spares palettes set elsewhere.
    if (carries(widget, "FakePalette")) {
        widget->setPalette(QPalette());
        widget->setProperty("FakePalette", QVariant());
    }
    if (recursive)
        forEachChildWidget(widget, [](QWidget* w) { clearFakePalette(w, true); });
}

bool isFakeDisabled(const QWidget* widget, bool inherited)
{
    if (!widget)
        return false;
    // A plain label in a marked group box gives true, since the mark is met at the box. If the
    // label itself was explicitly disabled and has no mark, the walk ends there with false. The
    // window is examined before the walk stops at it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const bool marked = carries(w, "FakeDisabled");
        if (w->testAttribute(Qt::WA_ForceDisabled) && !marked)
            return false;
        if (marked)
            inherited = true;
        if (w->isWindow())
            break;
    }
    return inherited;
}

// ---- shapes, icons, cursors ------------------------------------------------

void setButtonShape(QWidget* widget, const char* shape)
{
    if (!widget)
        return;
    widget->setProperty("orvikShape", QString::fromUtf8(shape));
    auto* button = qobject_cast<QAbstractButton*>(widget);
    // Asking for 512×512 makes a pixmap icon report the largest size it has up to that, so a 24×24
    // image is shown at 24×24.
    if (button && !button->icon().isNull())
        button->setIconSize(button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off));
}

void setWidgetShape(QWidget* button, const char* iconName, const char* shape, const QSize& size)
{
    if (!button)
        return;
    button->setProperty("orvikShape", QString::fromUtf8(shape));
    button->setProperty("orvikIcon", QString::fromUtf8(iconName));
    if (size.width() > 0 && size.height() > 0)
        button->setProperty("orvikIconSize", size);
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        b->setIcon(icon(QString::fromUtf8(iconName), size));
}

QCursor loadCursor(const char* name, int hotX, int hotY, const QSize& size)
{
    QPixmap pixmap;
    // One negative dimension is enough to count as unsized, and loadPixmap then gets an invalid
    // QSize. A hot spot of -1 makes QCursor use the pixmap's centre.
    const bool unsized = size.width() < 0 || size.height() < 0;
    const QString file = QStringLiteral(":/cursors/") + QString::fromUtf8(name);
    if (!loadPixmap(pixmap, file, unsized ? QSize() : size))
        return QCursor(Qt::ArrowCursor);
    return QCursor(pixmap, hotX, hotY);
}

// ---- palettes and windows ----------------------------------------------------

void setListPalette(QFrame* frame)
{
    if (!frame)
        return;
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    frame->setLineWidth(0);
    QPalette palette = frame->palette();
    const QPalette standard = applicationStandardPalette();
    palette.setColor(QPalette::All, QPalette::Light, color(ComponentLight, QColor(255, 255, 255)));
    palette.setColor(QPalette::All, QPalette::Dark, color(ComponentDark, QColor(162, 162, 162)));
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    // ModernDarkShadow keeps the frame's own Base; under other styles the list takes the window
    // background and blends into its surroundings.
    if (!isModernDarkShadow()) {
        for (const auto g : groups)
            palette.setBrush(g, QPalette::Base, standard.brush(g, QPalette::Window));
    }
    for (const auto g : groups) {
        palette.setBrush(g, QPalette::Text, standard.brush(g, QPalette::WindowText));
        palette.setBrush(g, QPalette::Highlight, standard.brush(g, QPalette::Mid));
        palette.setBrush(g, QPalette::HighlightedText, standard.brush(g, QPalette::WindowText));
    }
    frame->setPalette(palette);
}

// Unlike setListPalette, takes Base from the application palette whatever the style and leaves the
// highlight roles as the frame has them.
void polishListView(QFrame* frame)
{
    if (!frame)
        return;
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    frame->setLineWidth(0);
    QPalette palette = frame->palette();
    const QPalette application = QApplication::palette();
    palette.setColor(QPalette::All, QPalette::Light, color(ComponentLight, QColor(255, 255, 255)));
    palette.setColor(QPalette::All, QPalette::Dark, color(ComponentDark, QColor(162, 162, 162)));
    for (const auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(g, QPalette::Base, application.brush(g, QPalette::Base));
        palette.setBrush(g, QPalette::Text, application.brush(g, QPalette::Text));
    }
    frame->setPalette(palette);
}

void setComboEditable(QComboBox* combo, bool editable, bool /*unused*/)
{
    if (combo)
        combo->setEditable(editable);
}

QRegion roundedRegion(const QRect& rect)
{
    if (rect.right() < rect.left() || rect.bottom() < rect.top())
        return QRegion();
    QBitmap bitmap(rect.size());
    bitmap.clear();
    {
        // The painter has to end before QRegion reads the bitmap, hence the inner block. Pixels in
        // color1 become the region; at scale 1.5 the corner radius is 12 pixels.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const double radius = 8.0 * scale();
        path.addRoundedRect(QRectF(rect.left() + 0.5, rect.top() + 0.5, rect.width() - 1, rect.height() - 1),
                            radius, radius, Qt::AbsoluteSize);
        painter.fillPath(path, Qt::color1);
    }
    return QRegion(bitmap);
}

Qt::WindowFlags dialogWindowFlags()
{
    // CustomizeWindowHint turns off the default title bar hints, so only the title is asked for,
    // without a system menu or close button.
    return Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint;
}

} // namespace Orvik::Style
