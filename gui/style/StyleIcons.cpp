/*
 * Turns picture-set names into icons and loads single pixmaps at the interface scale. A relative
 * name gets a StyleIconEngine, which holds a finished QIcon and compares the application style's
 * folder and the scale before each use, reloading when either changed. Loading searches the
 * style's own folder, then those of related styles, and hands each prefix to the SVG or PNG
 * builder, which fills the icon's modes and states. Folder and style name are read from the
 * installed style's "ResourcePath" property and object name, so both must be set before icons are
 * asked for.
 */
#include "gui/style/StyleIcons.h"

#include "gui/style/StyleScaling.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

#include <cmath>

namespace Orvik::Style {

namespace {

// Empty without a style or when the style has no such property; a relative name is then looked up
// just as it stands.
QString applicationFolder()
{
    const QStyle* style = QApplication::style();
    return style ? style->property("ResourcePath").toString() : QString();
}

QString applicationStyleName()
{
    const QStyle* style = QApplication::style();
    return style ? style->objectName() : QString();
}

// A default QSize() is -1 by -1, so callers that leave the size out count as giving none.
bool validSize(const QSize& size)
{
    return size.width() > 0 && size.height() > 0;
}

// Fractions are cut off, not rounded: 15 by 15 at 1.5 gives 22 by 22.
QSize scaledSize(const QSize& size, double factor)
{
    return QSize(int(size.width() * factor), int(size.height() * factor));
}

// One rendered state of an SVG set, or a null pixmap when the file is missing
// or does not parse.
QPixmap renderFile(const QString& file, const QSize& size, double factor)
{
    // States other than normal are optional, so a missing file is an expected case that lets the
    // caller use its fallback.
    if (!QFile::exists(file))
        return QPixmap();
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return QPixmap();
    return renderSvg(renderer, size, factor);
}

} // namespace

bool isAbsoluteName(const QString& name)
{
    // at(0) needs at least one character, and the size check below guards at(1) in the same way.
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    return first == QLatin1Char(':') || first == QLatin1Char('/') || first == QLatin1Char('\\') ||
           first == QLatin1Char('$') || (name.size() > 1 && name.at(1) == QLatin1Char(':'));
}

// ---- icon engine -----------------------------------------------------------

StyleIconEngine::StyleIconEngine(const QString& folder, const QString& name, const QSize& size, double scale)
    : m_folder(folder), m_name(name), m_scale(scale), m_size(size)
{
}

StyleIconEngine::~StyleIconEngine() = default;

void StyleIconEngine::load()
{
    // The lookup reads the current folder and scale itself; m_folder and m_scale serve just to
    // notice a change.
    m_icon = loadIconForEngine(m_name, m_size);
}

void StyleIconEngine::refresh()
{
    const QString folder = applicationFolder();
    const double factor = scale();
    // Comparing doubles exactly works here because both values come from scale(), so an unchanged
    // scale compares equal.
    if (folder != m_folder || factor != m_scale) {
        m_folder = folder;
        m_scale = factor;
        // This replaces the old icon even when the new style has no such set; the icon then stays
        // null until the folder or scale changes again.
        load();
    }
}

void StyleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize StyleIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    return m_icon.actualSize(size, mode, state);
}

QPixmap StyleIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    refresh();
    return m_icon.pixmap(size, mode, state);
}

QIconEngine* StyleIconEngine::clone() const
{
    // The copy takes the loaded icon along with its folder and scale, so it reloads no sooner than
    // the original would.
    return new StyleIconEngine(*this);
}

// ---- icons -----------------------------------------------------------------

QIcon icon(const QString& name, const QSize& size)
{
    // Absolute names get a plain icon without an engine, so it keeps its pictures through a style
    // switch. An empty name ends as a null icon without a warning.
    if (name.isEmpty() || isAbsoluteName(name))
        return iconByPrefixAbs(name, size, true);
    auto engine = std::make_unique<StyleIconEngine>(applicationFolder(), name, size, scale());
    // Loading at once shows whether the set exists, so that a missing one gives a null QIcon
    // rather than an engine with nothing to draw.
    engine->load();
    if (engine->cachedIcon().isNull())
        return QIcon();
    // QIcon takes ownership of the engine, hence release(); on the early return above the
    // unique_ptr deletes it.
    return QIcon(engine.release());
}

QIcon loadIconForEngine(const QString& name, const QSize& size)
{
    QIcon result = iconByPrefixAbs(applicationFolder() + name, size, false);
    // Does nothing once an icon is found, so the first folder that has the set wins and the calls
    // below can simply follow each other.
    const auto tryFolder = [&](const char* style) {
        if (result.isNull())
            result = iconByPrefixAbs(
                QStringLiteral(":/Styles/") + QLatin1String(style) + QLatin1Char('/') + name, size, false);
    };
    QString s = applicationStyleName();
    // Each style's pictures fall back to its relatives': the dark Modern styles
    // through ModernGray to the classic dark ones, the light one through
    // ModernStyle, and everything at last to OrvikStyle.
    if (result.isNull()) {
        if (s == QLatin1String("ModernDarkShadow") || s == QLatin1String("ModernMidShadow")) {
            tryFolder("ModernGray");
            // Changing s lets the next chain go on from the relative. A set found nowhere else is
            // sought for ModernDarkShadow in its own folder, ModernGray, DarkStyle, MidStyle and
            // last OrvikStyle.
            s = QStringLiteral("ModernGray");
        } else if (s == QLatin1String("ModernLightShadow")) {
            tryFolder("ModernStyle");
            s = QStringLiteral("ModernStyle");
        }
        if (s == QLatin1String("ModernGray")) {
            tryFolder("DarkStyle");
            tryFolder("MidStyle");
        } else if (s == QLatin1String("ModernStyle")) {
            tryFolder("OrvikStyle");
        } else if (s == QLatin1String("MidStyle")) {
            tryFolder("DarkStyle");
        }
        if (s != QLatin1String("OrvikStyle"))
            tryFolder("OrvikStyle");
    }
    // The single lookups run with warn off, so a miss is reported once, after the whole chain has
    // failed.
    if (result.isNull())
        qWarning("Style::loadIconForEngine('%s') is failed\n", name.toLocal8Bit().constData());
    return result;
}

QIcon iconByPrefixAbs(const QString& prefix, const QSize& size, bool warn)
{
    if (prefix.isEmpty())
        return QIcon();
    // The mere presence of this file selects SVG; if it does not parse, the PNG forms are not
    // tried.
    if (QFile::exists(prefix + QStringLiteral("-normal.svg")))
        return iconByPrefixAbsSvg(prefix, size, warn);

    const double f = scale();
    const auto load = [&](const char* suffix) {
        return loadScaledPixmap(prefix + QLatin1String(suffix), size, f);
    };
    QIcon result;
    // The older form goes before "-normal.png". With just ".png" and "-hover.png" present, the
    // clicked picture is the hover one.
    const QPixmap base = load(".png");
    if (!base.isNull()) {
        QPixmap hover = load("-hover.png");
        if (hover.isNull())
            hover = base;
        QPixmap clicked = load("-clicked.png");
        if (clicked.isNull())
            clicked = hover;
        const QPixmap disabled = load("-disabled.png");
        result.addPixmap(base, QIcon::Normal, QIcon::Off);
        result.addPixmap(hover, QIcon::Active, QIcon::Off);
        // The older form shows its clicked picture for Active with On, while the newer one uses
        // Selected with Off.
        result.addPixmap(clicked, QIcon::Active, QIcon::On);
        // Without a file nothing is added, and QIcon derives the disabled look from the pictures
        // it has.
        if (!disabled.isNull())
            result.addPixmap(disabled, QIcon::Disabled, QIcon::Off);
        return result;
    }

    const QPixmap normal = load("-normal.png");
    if (normal.isNull()) {
        if (warn)
            qWarning("Style::iconByPrefixAbs('%s') is failed\n",
                     (prefix + QStringLiteral("-normal.*")).toLocal8Bit().constData());
        return QIcon();
    }
    QPixmap hovered = load("-normal-hovered.png");
    if (hovered.isNull())
        hovered = normal;
    QPixmap clicked = load("-normal-clicked.png");
    if (clicked.isNull())
        clicked = hovered;
    const QPixmap disabled = load("-normal-disabled.png");
    result.addPixmap(normal, QIcon::Normal, QIcon::Off);
    result.addPixmap(hovered, QIcon::Active, QIcon::Off);
    result.addPixmap(clicked, QIcon::Selected, QIcon::Off);
    if (!disabled.isNull())
        result.addPixmap(disabled, QIcon::Disabled, QIcon::Off);

    // Without a checked picture the set has one look, and the clicked picture also stands for an
    // active icon that is on.
    const QPixmap checked = load("-checked.png");
    if (checked.isNull()) {
        result.addPixmap(clicked, QIcon::Active, QIcon::On);
        return result;
    }
    QPixmap checkedHovered = load("-checked-hovered.png");
    if (checkedHovered.isNull())
        checkedHovered = checked;
    QPixmap checkedClicked = load("-checked-clicked.png");
    if (checkedClicked.isNull())
        checkedClicked = checkedHovered;
    const QPixmap checkedDisabled = load("-checked-disabled.png");
    result.addPixmap(checked, QIcon::Normal, QIcon::On);
    result.addPixmap(checkedHovered, QIcon::Active, QIcon::On);
    result.addPixmap(checkedClicked, QIcon::Selected, QIcon::On);
    if (!checkedDisabled.isNull())
        result.addPixmap(checkedDisabled, QIcon::Disabled, QIcon::On);
    return result;
}

QIcon iconByPrefixAbsSvg(const QString& prefix, const QSize& size, bool warn)
{
    const double f = scale();
    const QString normalFile = prefix + QStringLiteral("-normal.svg");
    QSvgRenderer normalRenderer(normalFile);
    if (!normalRenderer.isValid()) {
        if (warn)
            qWarning("Style::iconByPrefixAbsSvg('%s') is failed\n", normalFile.toLocal8Bit().constData());
        return QIcon();
    }
    // Each state falls back to the one before it: without a hovered and a clicked file, both show
    // the normal picture.
    const auto state = [&](const char* suffix, const QPixmap& fallback) {
        const QPixmap p = renderFile(prefix + QLatin1String(suffix), size, f);
        return p.isNull() ? fallback : p;
    };
    QIcon result;
    const QPixmap normal = renderSvg(normalRenderer, size, f);
    const QPixmap hovered = state("-normal-hovered.svg", normal);
    const QPixmap clicked = state("-normal-clicked.svg", hovered);
    // The fallback is the normal picture at a quarter of its opacity, so SVG icons get a disabled
    // picture of their own even without a file.
    const QPixmap disabled = state("-normal-disabled.svg", fadedPixmap(normal, 0.25));
    result.addPixmap(normal, QIcon::Normal, QIcon::Off);
    result.addPixmap(hovered, QIcon::Active, QIcon::Off);
    result.addPixmap(clicked, QIcon::Selected, QIcon::Off);
    result.addPixmap(disabled, QIcon::Disabled, QIcon::Off);

    const QString checkedFile = prefix + QStringLiteral("-checked.svg");
    if (!QFile::exists(checkedFile)) {
        result.addPixmap(clicked, QIcon::Active, QIcon::On);
        return result;
    }
    QSvgRenderer checkedRenderer(checkedFile);
    if (!checkedRenderer.isValid()) {
        // A checked file that does not parse costs just the checked half; the icon keeps its
        // unchecked pictures.
        result.addPixmap(clicked, QIcon::Active, QIcon::On);
        if (warn)
            qWarning("Style::iconByPrefixAbsSvg('%s') is failed\n", checkedFile.toLocal8Bit().constData());
        return result;
    }
    const QPixmap checked = renderSvg(checkedRenderer, size, f);
    const QPixmap checkedHovered = state("-checked-hovered.svg", checked);
    const QPixmap checkedClicked = state("-checked-clicked.svg", checkedHovered);
    const QPixmap checkedDisabled = state("-checked-disabled.svg", fadedPixmap(checked, 0.25));
    result.addPixmap(checked, QIcon::Normal, QIcon::On);
    result.addPixmap(checkedHovered, QIcon::Active, QIcon::On);
    result.addPixmap(checkedClicked, QIcon::Selected, QIcon::On);
    result.addPixmap(checkedDisabled, QIcon::Disabled, QIcon::On);
    return result;
}

QString resourceFilePath(const QString& name)
{
    if (name.isEmpty() || isAbsoluteName(name))
        return name;
    // Joins the path without testing that the file exists and without the fallback folders that
    // icons use.
    return applicationFolder() + name;
}

// ---- pixmaps ---------------------------------------------------------------

QPixmap renderSvg(QSvgRenderer& renderer, const QSize& size, double factor)
{
    // The picture is stretched to the target: a size of 16 by 16 at 1.5 gives 24 by 24 whatever
    // the drawing's own proportions. A target below one pixel gives a null pixmap.
    const QSize target = scaledSize(validSize(size) ? size : renderer.defaultSize(), factor);
    if (!validSize(target))
        return QPixmap();
    QImage image(target, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the drawing need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap loadScaledPixmap(const QString& file, const QSize& size, double factor)
{
    QPixmap pixmap(file);
    // At factor 1 the file's own size is kept and the size argument has no effect.
    if (factor == 1.0 || pixmap.isNull())
        return pixmap;
    if (validSize(size))
        return pixmap.scaled(scaledSize(size, factor), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The width follows the height, keeping the proportions: 20 by 15 at 1.5 becomes 22 high.
    return pixmap.scaledToHeight(int(pixmap.height() * factor), Qt::SmoothTransformation);
}

bool loadPixmap(QPixmap& pixmap, const QString& file, const QSize& size)
{
    // A given size counts as final pixels and is not scaled again: at scale 1.5 an SVG asked for
    // at 16 by 16 stays so, while one of that natural size without a request becomes 24 by 24.
    const double f = validSize(size) ? 1.0 : scale();
    if (!file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        pixmap = loadScaledPixmap(file, size, f);
        return !pixmap.isNull();
    }
    QSvgRenderer renderer(file);
    // The caller's pixmap stays untouched here, whereas a raster file that fails to load leaves it
    // null.
    if (!renderer.isValid())
        return false;
    pixmap = renderSvg(renderer, size, f);
    return !pixmap.isNull();
}

QPixmap fadedPixmap(const QPixmap& pixmap, double opacity)
{
    QImage image(pixmap.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, pixmap);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap appIconPixmap(int width, bool scaled)
{
    // Rounds to the nearest pixel, unlike the sizes above: 15 at 1.5 gives 23.
    if (scaled)
        width = int(std::lround(width * scale()));
    const QIcon program = QApplication::windowIcon();
    if (program.isNull())
        return QPixmap();
    const QList<QSize> sizes = program.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty())
        return QPixmap();
    // The first size in list order that is at least as wide wins: from 16, 32 and 48, a width of
    // 24 takes 32 and shrinks it.
    for (const QSize& s : sizes) {
        if (s.width() == width)
            return program.pixmap(s);
        if (s.width() > width)
            return program.pixmap(s).scaledToWidth(width, Qt::SmoothTransformation);
    }
    return program.pixmap(sizes.first()).scaledToWidth(width, Qt::SmoothTransformation);
}

} // namespace Orvik::Style
