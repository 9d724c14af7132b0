/*
 * Applies one interface scale factor to the style, the font and the sizes, margins and spacings of
 * widgets and layouts. setScale settles the factor, stores it in the style, refreshes palettes and
 * font, then walks the top-level windows through scaleWidget and scaleLayout. Before a value is
 * first scaled, its original is saved as a dynamic property on the object, and later factors
 * multiply that original, so rounding does not build up and factor 1 restores it. An "IgnoreScale"
 * property exempts a single object. The factor's limits come from the primary screen or from a
 * replacement query.
 */
#include "gui/style/StyleScaling.h"

#include "app/OrvikApplication.h"
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QPixmapCache>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Orvik::Style {

namespace {

constexpr int kUnbounded = QWIDGETSIZE_MAX;

// The static sits inside the function, so it is constructed on first use and can be set whatever
// the initialisation order of other files.
std::function<ScreenFacts()>& screenQuery()
{
    static std::function<ScreenFacts()> query;
    return query;
}

// The automatic factor's screen ratio, asked once per process (-1: not yet).
double g_cachedRatio = -1.0;

ScreenFacts primaryScreen()
{
    // A query that is set replaces the real screen entirely; nothing is merged from the two.
    if (const auto& query = screenQuery())
        return query();
    ScreenFacts facts;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        facts.virtualSize = screen->virtualSize();
        facts.logicalDpi = screen->logicalDotsPerInch();
    }
    return facts;
}

// Quarters up to 2, halves above.
double quantise(double r)
{
    // Adding 0.5 before floor rounds to the nearest step: 1.3 gives floor(5.7) / 4 = 1.25, and 2.3
    // gives floor(5.1) / 2 = 2.5.
    return r > 2.0 ? std::floor(2.0 * r + 0.5) / 2.0 : std::floor(4.0 * r + 0.5) / 4.0;
}

int scaledInt(int v, double f)
{
    // The fraction is cut off, not rounded: 5 at 1.25 is 6.25 and becomes 6.
    return int(v * f);
}

QString joinInts(const QList<int>& values)
{
    QStringList parts;
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// A spacing remembered in property (or the current one, remembered when the
// factor is not 1), set scaled through set.
template <class Get, class Set>
void scaleSpacing(QLayout* layout, const char* property, double f, bool skipZero, Get get, Set set)
{
    const QVariant stored = layout->property(property);
    // A remembered original is applied at any factor, including 1: a spacing of 6 shown as 9 at
    // 1.5 goes back to 6 here.
    if (stored.isValid()) {
        set(scaledInt(stored.toInt(), f));
        return;
    }
    const int current = get();
    if (f == 1.0 || (skipZero && current == 0))
        return;
    // The property must hold the unscaled value; saving it after the set would make the next
    // factor multiply an already scaled number.
    layout->setProperty(property, current);
    set(scaledInt(current, f));
}

// Minimum row heights or column widths of a grid, remembered as a comma list.
template <class Get, class Set>
void scaleGridLines(QGridLayout* grid, const char* property, int count, double f, Get get, Set set)
{
    const QVariant stored = grid->property(property);
    if (stored.isValid()) {
        const QStringList parts = stored.toString().split(QLatin1Char(','));
        // The list maps to lines by position, so when the count differs from the stored one the
        // lines keep their present sizes.
        if (parts.size() != count)
            return;
        for (int i = 0; i < count; ++i)
            set(i, scaledInt(parts[i].toInt(), f));
        return;
    }
    if (f == 1.0)
        return;
    QList<int> values;
    // Each line is read before it is scaled, so the list, for example "0,20,0", holds the
    // originals.
    for (int i = 0; i < count; ++i) {
        values << get(i);
        set(i, scaledInt(values.back(), f));
    }
    grid->setProperty(property, joinInts(values));
}

} // namespace

void setScreenQuery(std::function<ScreenFacts()> query)
{
    screenQuery() = std::move(query);
    // Forgetting the ratio makes the next autoScale ask the new query.
    g_cachedRatio = -1.0;
}

double scale()
{
    const auto* style = qobject_cast<const OrvikStyle*>(QApplication::style());
    return style ? style->scaleFactor() : 1.0;
}

double maxScale()
{
    const QSize size = primaryScreen().virtualSize;
    // The interface is allotted at least 900 by 500 unscaled pixels. A 1920 by 1080 desktop gives
    // min(2.16, 2.13) = 2.13, which lies within 1 to 3 and is rounded to 2.
    double r = std::min(size.height() / 500.0, size.width() / 900.0);
    r = std::max(std::min(r, 3.0), 1.0);
    return quantise(r);
}

double autoScale()
{
    // 120 dots per inch gives 120 / 96 = 1.25. Only the ratio is cached; maxScale asks the screen
    // again on each call.
    if (g_cachedRatio < 0.0)
        g_cachedRatio = int(primaryScreen().logicalDpi) / 96.0;
    const double b = g_cachedRatio < 1.0 ? 1.0 : g_cachedRatio;
    const double c = std::min(b, maxScale());
    // The capped ratio is cached before rounding. It is at least 1, so it cannot be mistaken for
    // the "not yet asked" mark.
    g_cachedRatio = c;
    return quantise(c);
}

void setScale(QStyle* style, double factor)
{
    if (!style)
        return;
    // A stored factor that is no positive number (a damaged setting) would
    // make every size meaningless: it counts as automatic, like 0.
    if (!std::isfinite(factor) || factor <= 0.0)
        factor = autoScale();
    // The limit binds an explicit choice too: 3 on a screen that allows 2 becomes 2.
    factor = std::min(factor, maxScale());
    // This has to precede the font and style steps below, because scale() and applyFontScale read
    // the factor back from the style.
    if (auto* orvik = qobject_cast<OrvikStyle*>(style))
        orvik->m_scale = factor;

    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        w->setProperty("FakeDisabled", QVariant());
        // Widgets marked this way drop their own palette and so take up the one set below. Setting
        // an invalid QVariant removes the mark.
        if (w->property("FakePalette").isValid()) {
            w->setPalette(QPalette());
            w->setProperty("FakePalette", QVariant());
        }
    }
    QApplication::setPalette(style->standardPalette());
    // Pixmaps cached under the previous factor or palette could otherwise be found again and
    // drawn.
    QPixmapCache::clear();
    if (QApplication::style() == style)
        applyFontScale(qApp); // the toolkit does not polish again for the same style
    else
        QApplication::setStyle(style); // takes ownership; polishes the application and every widget
    // A dialog with a parent is listed here and also reached as a child of its parent. The second
    // visit gives the same sizes, since it starts from the stored originals.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        scaleWidget(w, factor, true);

    // The signal comes last, so its receivers find the windows already scaled.
    if (OrvikApplication* app = OrvikApplication::instance()) {
        app->setStyleScale(factor);
        emit app->styleChanged();
    }
}

void scaleWidget(QWidget* widget, double f, bool recursive)
{
    if (!widget)
        return;
    // The mark covers this widget's own size limits only; the children below are still visited and
    // checked for their own marks.
    if (!widget->property("IgnoreScale").isValid()) {
        const QLayout* layout = widget->layout();
        const QLayout::SizeConstraint constraint =
            layout ? layout->sizeConstraint() : QLayout::SetDefaultConstraint;
        if (constraint != QLayout::SetMinimumSize && constraint != QLayout::SetMaximumSize) {
            const QVariant stored = widget->property("MinSizeScaled");
            QSize s = stored.isValid() ? stored.toSize() : widget->minimumSize();
            // Without a stored size, factor 1 or an unset minimum leaves nothing to do or
            // remember. A minimum of 100 by 30 becomes 150 by 45 at 1.5, and a later 1.25 gives
            // 125 by 37 from the original, not 187 by 56.
            if (stored.isValid() || (f != 1.0 && s != QSize(0, 0))) {
                if (!stored.isValid())
                    widget->setProperty("MinSizeScaled", s);
                widget->setMinimumSize(scaledInt(s.width(), f), scaledInt(s.height(), f));
            }
        }
        if (constraint != QLayout::SetMinAndMaxSize && constraint != QLayout::SetMaximumSize) {
            const QVariant stored = widget->property("MaxSizeScaled");
            QSize s = stored.isValid() ? stored.toSize() : widget->maximumSize();
            // Both sides at kUnbounded mean that no maximum was set.
            if (stored.isValid() || (f != 1.0 && s != QSize(kUnbounded, kUnbounded))) {
                if (!stored.isValid())
                    widget->setProperty("MaxSizeScaled", s);
                // One side may be bounded and the other not: 200 by kUnbounded at 2 becomes 400 by
                // kUnbounded. Multiplying as double and capping before the conversion keeps the
                // result within Qt's limit.
                const auto cap = [f](int v) { return int(std::min(double(v) * f, double(kUnbounded))); };
                widget->setMaximumSize(cap(s.width()), cap(s.height()));
            }
        }
    }
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            if (recursive)
                scaleWidget(w, f, true);
        } else if (auto* l = qobject_cast<QLayout*>(child)) {
            // The widget's own layout is scaled even when recursive is false; that flag governs
            // child widgets only.
            scaleLayout(l, f);
        }
    }
}

void scaleLayout(QLayout* layout, double f)
{
    if (!layout)
        return;
    if (!layout->property("IgnoreScale").isValid()) {
        const QVariant stored = layout->property("MarginsScaled");
        if (stored.isValid()) {
            // The QRect is just a holder for four numbers: x, y, width and height carry the left,
            // top, right and bottom margins.
            const QRect m = stored.toRect();
            layout->setContentsMargins(scaledInt(m.x(), f), scaledInt(m.y(), f), scaledInt(m.width(), f),
                                       scaledInt(m.height(), f));
        } else if (f != 1.0) {
            const QMargins m = layout->contentsMargins();
            if (!m.isNull()) {
                layout->setProperty("MarginsScaled", QRect(m.left(), m.top(), m.right(), m.bottom()));
                layout->setContentsMargins(scaledInt(m.left(), f), scaledInt(m.top(), f),
                                           scaledInt(m.right(), f), scaledInt(m.bottom(), f));
            }
        }
        // Grids and forms keep separate vertical and horizontal spacings, which a single spacing()
        // cannot express when they differ, so each is remembered under its own property.
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            scaleSpacing(
                grid, "VSpacingScaled", f, false, [grid] { return grid->verticalSpacing(); },
                [grid](int v) { grid->setVerticalSpacing(v); });
            scaleSpacing(
                grid, "HSpacingScaled", f, false, [grid] { return grid->horizontalSpacing(); },
                [grid](int v) { grid->setHorizontalSpacing(v); });
            scaleGridLines(
                grid, "MinRowScaled", grid->rowCount(), f,
                [grid](int i) { return grid->rowMinimumHeight(i); },
                [grid](int i, int v) { grid->setRowMinimumHeight(i, v); });
            scaleGridLines(
                grid, "MinColumnScaled", grid->columnCount(), f,
                [grid](int i) { return grid->columnMinimumWidth(i); },
                [grid](int i, int v) { grid->setColumnMinimumWidth(i, v); });
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            scaleSpacing(
                form, "VSpacingScaled", f, false, [form] { return form->verticalSpacing(); },
                [form](int v) { form->setVerticalSpacing(v); });
            scaleSpacing(
                form, "HSpacingScaled", f, false, [form] { return form->horizontalSpacing(); },
                [form](int v) { form->setHorizontalSpacing(v); });
        } else {
            // Here a spacing of 0 is neither changed nor remembered, unlike in the grid and form
            // cases.
            scaleSpacing(
                layout, "SpacingScaled", f, true, [layout] { return layout->spacing(); },
                [layout](int v) { layout->setSpacing(v); });
        }
    }
    // Nested layouts are reached even when this one carries the ignore mark.
    for (QObject* child : layout->children()) {
        if (auto* l = qobject_cast<QLayout*>(child))
            scaleLayout(l, f);
    }
    layout->invalidate();
}

void rescaleWidget(QWidget* widget, bool recursive)
{
    // Brings a widget to the factor already in force; under a style of another class nothing is
    // changed.
    if (const auto* style = qobject_cast<const OrvikStyle*>(QApplication::style()))
        scaleWidget(widget, style->scaleFactor(), recursive);
}

void applyFontScale(QObject* application)
{
    if (!application)
        return;
    const double f = scale();
    const QVariant stored = application->property("FontSizeScaled");
    // The base is 12 pixels unless the property already holds another. The property keeps the
    // base, not the result, so 12 gives 15 at 1.25 and 18 at 1.5 in whichever order the factors
    // come.
    int base = 12;
    if (stored.isValid())
        base = stored.toInt();
    else
        application->setProperty("FontSizeScaled", base);
    QFont font = QApplication::font();
    // At least 1, because Qt rejects a pixel size of 0 or less.
    font.setPixelSize(std::max(1, int(base * f)));
    QApplication::setFont(font);
}

void setIgnoreScale(QObject* object, bool on, bool recursive)
{
    if (!object)
        return;
    // Switching off removes the property instead of storing false: the scaling code tests only
    // whether it is valid, so a stored false would still exempt the object.
    object->setProperty("IgnoreScale", on ? QVariant(true) : QVariant());
    if (!recursive)
        return;
    for (QObject* child : object->children()) {
        if (qobject_cast<QWidget*>(child) || qobject_cast<QLayout*>(child))
            setIgnoreScale(child, on, true);
    }
}

void setIgnoreScaleFixed(QFrame* frame, bool mark)
{
    if (!frame)
        return;
    frame->setFrameStyle(frame->frameShape() | QFrame::Plain);
    // The fixed size sets both minimum and maximum, which scaleWidget would scale like any other:
    // at factor 2 the line would be 2 pixels thick. The mark below keeps it at 1.
    if (frame->frameShape() == QFrame::HLine)
        frame->setFixedHeight(1);
    else if (frame->frameShape() == QFrame::VLine)
        frame->setFixedWidth(1);
    if (mark)
        frame->setProperty("IgnoreScale", true);
}

void invalidateLayoutRecursive(QLayout* layout)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* nested = item->layout())
            invalidateLayoutRecursive(nested);
        else
            item->invalidate();
    }
    // activate redoes only a layout marked as out of date, so invalidate has to come first.
    layout->invalidate();
    layout->activate();
}

void updateLayoutsRecursive(QWidget* widget)
{
    if (!widget)
        return;
    // Children go first, so that this widget's layout is worked out from their refreshed size
    // hints.
    for (QObject* child : widget->children()) {
        if (auto* w = qobject_cast<QWidget*>(child))
            updateLayoutsRecursive(w);
    }
    widget->updateGeometry();
    if (QLayout* layout = widget->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QLayout* nested = item->layout())
                invalidateLayoutRecursive(nested);
            else
                item->invalidate();
        }
        layout->invalidate();
        layout->activate();
    }
}

void fillScaleCombo(QComboBox* combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->setIconSize(QSize(0, 0));
    double stored = 0.0;
    if (OrvikApplication* app = OrvikApplication::instance())
        stored = app->styleSettingsGroup().value(QStringLiteral("UIScale"), 0.0).toDouble();
    combo->addItem(QCoreApplication::translate("QApplication", "Auto"), 0.0);
    combo->insertSeparator(combo->count());
    const double m = maxScale();
    // The factors must stay in ascending order, as the loop stops at the first one above the
    // limit. With a limit of 2 the list ends at 200%.
    for (const double f : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        if (f > m)
            break;
        combo->addItem(QString::number(int(f * 100)) + QLatin1Char('%'), f);
    }
    // Index 0 is "Auto", which also stands for a stored factor missing from the list, such as 3
    // where the limit is 2.
    int selected = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        // The separator has no data and is skipped. Comparing with == works because the listed
        // factors are quarters, which a double holds exactly.
        if (data.isValid() && data.toDouble() == stored) {
            selected = i;
            break;
        }
    }
    combo->setCurrentIndex(selected);
}

} // namespace Orvik::Style
