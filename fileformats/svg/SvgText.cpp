// SVG text: the characters of a text element (white space, positions,
// styles), the runs they form with their fonts and measures, and the text
// and text-on-path structures and layers made of the runs.

#include "fileformats/svg/SvgText.h"

#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/svg/SvgFileStruct.h"
#include "platform/FontTables.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/VPaths.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace Orvik::Document::FileFormat {

namespace {

using ::Orvik::Detail::Matrix3x3;

// Bounds of a run's font size in points. The lower one keeps the size above zero, as Qt requires;
// the upper one also limits letter spacing in both directions.
constexpr double kMaxPointSize = 16000;
constexpr double kMinPointSize = 0.01;

// A file's number as an int: truncated, within the range, NaN 0.
int toInt(double v)
{
    if (!(v == v))
        return 0;
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    return int(std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// A path entry without a single node (a path with no data) gives the text
// nothing to follow, and the writer saves such text as plain text.
bool followable(const SharedPtr<DataStorage::VPaths>& entry)
{
    if (!entry)
        return false;
    for (const auto& path : entry->paths())
        if (path && !path->nodes().empty())
            return true;
    return false;
}

double finiteOr0(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Maps CSS weights of 100 to 900 to the 0 to 99 scale of Qt 5. Weight 400 and anything unlisted
// become 50, the normal weight.
int qtWeight(int cssWeight)
{
    switch (cssWeight) {
    case 100:
        return 0;
    case 200:
        return 12;
    case 300:
        return 25;
    case 500:
        return 57;
    case 600:
        return 63;
    case 700:
        return 75;
    case 800:
        return 81;
    case 900:
        return 87;
    default:
        return 50;
    }
}

// Indexes 1 to 9 run from the narrowest to the widest stretch, with 5 as the normal 100 percent;
// other indexes also give 100.
int stretchPercent(int index)
{
    static const int kPercent[10] = {100, 50, 62, 75, 87, 100, 112, 125, 150, 200};
    return index >= 1 && index <= 9 ? kPercent[index] : 100;
}

QColor asColor(const QVariant& v)
{
    if (v.type() == QVariant::Color)
        return v.value<QColor>();
    if (v.canConvert<QColor>())
        return v.value<QColor>();
    return QColor();
}

// Maps p by m, dividing by the third coordinate when m is not affine.
DPoint mapPoint(const Matrix3x3& m, DPoint p)
{
    return m.map(p);
}

// The paint device the runs are measured on: the layers lay text out at
// the document's resolution, whatever the screen's.
QImage measuringDevice(double dpiX, double dpiY)
{
    // A single pixel is enough, as only the resolution is used. It is set in dots per metre: 72
    // dpi becomes 72 / 0.0254, rounded to 2835.
    QImage image(1, 1, QImage::Format_Mono);
    image.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    return image;
}

bool isQtSpace(char16_t c)
{
    return QChar(c).isSpace();
}

} // namespace

// ---------------------------------------------------------------- glyphs

bool SvgTextGlyph::sameStyle(const SvgTextGlyph& o) const
{
    // Gradients convert to no colour: two different ones, or one and no
    // fill, would share a run and show the first one's colour.
    const bool gradient = fill.userType() == SVG::gradientTypeId();
    if (gradient != (o.fill.userType() == SVG::gradientTypeId()))
        return false;
    if (gradient && !(fill == o.fill))
        return false;
    // Position, anchor and elementId are not compared: buildTextRuns checks movement and the
    // anchor itself. The path id counts only for text on a path.
    return asColor(fill) == asColor(o.fill) && stroke == o.stroke && fontFamily == o.fontFamily &&
           std::abs(fontSize - o.fontSize) <= 1e-6 && std::abs(weight - o.weight) <= 1e-6 &&
           std::abs(letterSpacing - o.letterSpacing) <= 1e-6 && strokeWidth == o.strokeWidth &&
           fontStyle == o.fontStyle && stretch == o.stretch && underline == o.underline && overline == o.overline &&
           lineThrough == o.lineThrough && onPath == o.onPath && (!onPath || pathId == o.pathId);
}

// Without "preserve", line feeds vanish rather than turn into spaces and inner white space
// collapses, but one space at either end survives so that collectTextGlyphs can decide about it: a
// line feed followed by "  Hi  there " gives " Hi there ". Text of white space alone becomes
// empty. With "preserve", each tab and line feed becomes a space and nothing collapses.
QString SvgFileStruct::readTextContent(const SvgNodeData::Ptr& node)
{
    const QByteArray space = node ? SvgNodeData::styleProperty(node, QByteArrayLiteral("xml:space")).toByteArray()
                                  : svgStyleDefault("xml:space").toByteArray();
    QString text = node ? valueText(node->text) : QString();
    text.remove(QChar(0x0D));
    if (space != "preserve") {
        text.remove(QChar(0x0A));
        const bool leading = text.startsWith(QChar(0x20));
        const bool trailing = text.endsWith(QChar(0x20));
        text = text.simplified();
        if (!text.isEmpty()) {
            if (leading)
                text.prepend(QChar(0x20));
            if (trailing)
                text.append(QChar(0x20));
        }
    } else {
        text.replace(QChar(0x09), QChar(0x20));
        text.replace(QChar(0x0A), QChar(0x20));
    }
    return text;
}

// Reads the position lists of one element. Horizontal values take the document width as their base
// and vertical ones the height; the element's font size serves as the em. A value that is not
// finite becomes 0 instead of being skipped, because the index in the list selects the character.
SvgTextPositioning SvgFileStruct::readTextPositions(const SvgNodeData::Ptr& node)
{
    SvgTextPositioning p;
    const double em = toUserUnits(node->fontSize(), height, 0);
    const auto read = [&](const char* name, double base, QVector<double>& out) {
        if (!node->hasAttribute(name))
            return;
        const QVariant v = SvgNodeData::attribute(node, name);
        if (v.type() == QVariant::List) {
            const QVariantList list = v.toList();
            for (const QVariant& item : list)
                out.append(finiteOr0(toUserUnits(item, base, em)));
        } else {
            out.append(finiteOr0(toUserUnits(v, base, em)));
        }
    };
    read("x", width, p.x);
    read("dx", width, p.dx);
    read("y", height, p.y);
    read("dy", height, p.dy);
    return p;
}

void SvgFileStruct::readTextStyle(SvgTextGlyph& g, const SvgNodeData::Ptr& node)
{
    // Read first, since the stroke width and letter spacing below use it as their em.
    g.fontSize = finiteOr0(toUserUnits(node->fontSize(), height, 0));
    g.weight = qtWeight(node->fontWeight());
    g.fontStyle = node->fontStyle();
    g.stretch = stretchPercent(node->fontStretch());
    g.elementId = valueText(node->id);
    // The sizes are unsigned and are limited to 2^30 so that they fit the int rectangle.
    g.fill = fillPaint(node, ::Orvik::Detail::RectT<int>(0, 0, int(std::min<std::uint32_t>(width, 1u << 30)),
                                                     int(std::min<std::uint32_t>(height, 1u << 30))));
    const QVariant stroke = strokeColor(node);
    if (stroke.type() == QVariant::Color)
        g.stroke = stroke.value<QColor>();
    const QVariant strokeWidth = node->styleProperty(QByteArrayLiteral("stroke-width"));
    if (strokeWidth.isValid()) {
        // The stroke is kept in whole document pixels, hence the scale and the rounding. A NaN
        // fails w == w and gives 0.
        const double w = toUserUnits(strokeWidth, width, g.fontSize) * scale;
        g.strokeWidth = w == w ? int(svgRoundHalfAway(std::clamp(w, 0.0, kSvgMaxStrokeWidth))) : 0;
    }
    const QVariant family = node->styleProperty(QByteArrayLiteral("font-family"));
    if (family.isValid())
        g.fontFamily = valueBytes(family);
    const QVariant decoration = node->styleProperty(QByteArrayLiteral("text-decoration"));
    if (decoration.isValid()) {
        const QByteArray d = valueBytes(decoration);
        g.underline = d == "underline";
        g.overline = d == "overline";
        g.lineThrough = d == "line-through";
    }
    const QVariant anchor = node->styleProperty(QByteArrayLiteral("text-anchor"));
    if (anchor.isValid()) {
        const QByteArray a = valueBytes(anchor);
        // These are Qt's alignment flags, left 1, right 2 and centre 4; readText passes them to
        // the block format unchanged.
        g.anchor = a == "middle" ? 4 : a == "end" ? 2 : 1;
    }
    const QVariant spacing = node->styleProperty(QByteArrayLiteral("letter-spacing"));
    if (spacing.isValid())
        g.letterSpacing = finiteOr0(toUserUnits(spacing, width, g.fontSize));
}

// Turns the character data below a node into glyphs, in document order. A first pass settles the
// white space of the node's direct text; a second appends glyphs and descends into child elements.
// counter numbers the characters across the whole text element, and stack holds the position lists
// of the node and its ancestors. startOffset and pathLength are references because buildTextRuns
// needs them after the walk.
void SvgFileStruct::collectTextGlyphs(std::vector<SvgTextGlyph>& glyphs, std::vector<SvgTextPositioning>& stack,
                                      const SvgNodeData::Ptr& node, int& counter, double& startOffset,
                                      double& pathLength, const QByteArray& pathId, bool onPath)
{
    SvgTextPositioning own = readTextPositions(node);
    // Ties entry 0 of this element's lists to the first character inside it.
    own.firstIndex = counter;
    stack.push_back(std::move(own));

    const std::size_t n = node->children.size();
    std::vector<QString> texts(n);
    std::vector<SvgNodeData::Ptr> trefTargets(n);
    bool tspanSeen = false, heldSpace = false;
    for (std::size_t i = 0; i < n; ++i) {
        const SvgNodeData::Ptr& c = node->children[i];
        if (!c)
            continue;
        if (c->name == "tspan") {
            // The space chopped from the text before a tspan is put back, since more text follows.
            // In "Hello <tspan>big</tspan> world" both spaces next to the tspan survive, while a
            // space at the very start or end of the node's text is lost.
            if (heldSpace && i > 0) {
                texts[i - 1].append(QChar(0x20));
                heldSpace = false;
            }
            tspanSeen = true;
            continue;
        }
        QString& t = texts[i];
        if (c->name == "tref") {
            const QByteArray id = referenceOf(*c);
            if (SvgNodeData::Ptr target = id.isEmpty() ? nullptr : resolveReference(id)) {
                // A tref takes only the first piece of character data found directly in its
                // target.
                for (const SvgNodeData::Ptr& d : target->children)
                    if (d && d->name.isEmpty()) {
                        t = readTextContent(d);
                        break;
                    }
            }
        } else if (c->name.isEmpty()) {
            t = readTextContent(c);
        }
        if (t.isEmpty())
            continue;
        // A leading space stays only after a tspan, where it separates two words.
        if (t.startsWith(QChar(0x20)) && !tspanSeen)
            t.remove(0, 1);
        heldSpace = t.endsWith(QChar(0x20));
        if (heldSpace)
            t.chop(1);
    }

    const auto append = [&](const QString& text, const SvgTextGlyph& style) {
        for (const QChar ch : text) {
            SvgTextGlyph g = style;
            g.character = ch.unicode();
            g.onPath = onPath;
            g.pathId = pathId;
            const int k = counter;
            double dxSum = 0, dySum = 0;
            bool hasDx = false, hasDy = false;
            // Searches from the innermost element outwards. The relative shifts add up until an
            // element supplies an absolute value for this character; shifts of elements further
            // out are ignored. With x="10 20 30" on the text and dx="5" on a tspan that starts at
            // the second character, that character gets x 20 and dx 5.
            for (auto p = stack.rbegin(); p != stack.rend(); ++p) {
                const int i = k - p->firstIndex;
                if (i >= 0 && i < p->dx.size()) {
                    dxSum += p->dx[i];
                    hasDx = true;
                }
                if (i >= 0 && i < p->x.size()) {
                    g.x = p->x[i];
                    break;
                }
            }
            // The same search for y is separate, because x and y may come from different elements.
            for (auto p = stack.rbegin(); p != stack.rend(); ++p) {
                const int i = k - p->firstIndex;
                if (i >= 0 && i < p->dy.size()) {
                    dySum += p->dy[i];
                    hasDy = true;
                }
                if (i >= 0 && i < p->y.size()) {
                    g.y = p->y[i];
                    break;
                }
            }
            if (hasDx)
                g.dx = dxSum;
            if (hasDy)
                g.dy = dySum;
            glyphs.push_back(std::move(g));
            ++counter;
        }
    };

    // The style of the node's own character data, read once for all of it.
    std::optional<SvgTextGlyph> ownStyle;
    for (std::size_t i = 0; i < n; ++i) {
        const SvgNodeData::Ptr& c = node->children[i];
        if (!c)
            continue;
        if (c->name.isEmpty()) {
            if (texts[i].isEmpty())
                continue;
            if (!ownStyle) {
                ownStyle.emplace();
                readTextStyle(*ownStyle, node);
            }
            append(texts[i], *ownStyle);
        } else if (c->name == "tref") {
            if (texts[i].isEmpty())
                continue;
            SvgTextGlyph style;
            // The style is that of the tref element itself, not of the element it refers to.
            readTextStyle(style, c);
            append(texts[i], style);
        } else if (c->name == "textPath") {
            const QByteArray id = referenceOf(*c);
            const auto it = id.isEmpty() ? pathsById.end() : pathsById.find(id);
            // Without a path to follow, the text goes on like that of any other child, with the
            // path state of its surroundings.
            if (it == pathsById.end() || !followable(it->second)) {
                collectTextGlyphs(glyphs, stack, c, counter, startOffset, pathLength, pathId, onPath);
                continue;
            }
            const Matrix3x3 m = c->accumulatedTransform();
            for (const auto& path : it->second->paths()) {
                if (!path)
                    continue;
                // Measured on a transformed copy, as the path in pathsById is shared and has to
                // stay in its own coordinates.
                DataStorage::VPath copy(*path);
                copy.transform(m, false);
                pathLength += finiteOr0(copy.length());
            }
            if (c->hasAttribute("startOffset")) {
                // Kept as a fraction of the path: an offset of 50 units on a length of 200 gives
                // 0.25.
                const double at = toUserUnits(SvgNodeData::attribute(c, "startOffset"), pathLength, 0);
                // Over a path of no length every offset is its start.
                startOffset = pathLength > 0 ? finiteOr0(at / pathLength) : 0;
            }
            collectTextGlyphs(glyphs, stack, c, counter, startOffset, pathLength, id, true);
        } else {
            collectTextGlyphs(glyphs, stack, c, counter, startOffset, pathLength, pathId, onPath);
        }
    }
    // From here on this element's position lists no longer apply.
    stack.pop_back();
}

// ---------------------------------------------------------------- runs

namespace {

// The font database and the family set are built once, on first use, and kept for the life of the
// process. g_FaceLock guards g_Faces only; the other two are just read after initFonts.
std::once_flag g_FontOnce;
QFontDatabase* g_FontDatabase = nullptr;
QSet<QString>* g_Families = nullptr;
QMutex g_FaceLock;
std::map<QString, std::pair<QString, QString>> g_Faces; // empty family: none

void initFonts()
{
    std::call_once(g_FontOnce, [] {
        g_FontDatabase = new QFontDatabase;
        g_Families = new QSet<QString>;
        for (const QString& f : g_FontDatabase->families())
            g_Families->insert(f);
    });
}

} // namespace

// Forgets the looked-up faces, failed lookups included, so the next request for such a name asks
// the font tables again. The set of families is kept.
void clearInstalledFontCache()
{
    QMutexLocker lock(&g_FaceLock);
    g_Faces.clear();
}

// Tries the name as an installed family, then as a PostScript name of a face, and last falls back
// to a serif font. The size of the result means nothing: the caller sets it.
QFont matchInstalledFont(const QString& family)
{
    initFonts();
    if (g_Families->contains(family))
        return QFont(family);
    std::pair<QString, QString> face;
    {
        QMutexLocker lock(&g_FaceLock);
        auto it = g_Faces.find(family);
        if (it == g_Faces.end()) {
            QString f, s;
            // A failed lookup is stored too, as an empty family, so an unknown name is searched
            // for only once.
            if (!Platform::fontTables().faceByPostScriptName(family, f, s))
                f.clear();
            it = g_Faces.emplace(family, std::make_pair(f, s)).first;
        }
        face = it->second;
    }
    if (!face.first.isEmpty()) {
        // Qt wants a point size to build a font from family and style, so the first one it lists
        // is used.
        const QList<int> sizes = g_FontDatabase->smoothSizes(face.first, face.second);
        if (!sizes.isEmpty())
            return g_FontDatabase->font(face.first, face.second, sizes.first());
    }
    QFont times(QStringLiteral("Times"));
    times.setStyleHint(QFont::Serif, QFont::PreferDefault);
    return times;
}

// Groups the glyphs into runs of one style while moving a pen (px, py) in user units. A run starts
// where the style changes or the pen jumps; startsLayer marks the runs at which readText opens a
// new structure, and startsChunk those with an absolute position, from which text is anchored.
// Passes at the end apply the anchors, once all the advances are known.
void SvgFileStruct::buildTextRuns(std::vector<SvgTextRun>& runs, const SvgNodeData::Ptr& node)
{
    std::vector<SvgTextGlyph> glyphs;
    std::vector<SvgTextPositioning> stack;
    int counter = 0;
    double startOffset = 0, pathLength = 0;
    collectTextGlyphs(glyphs, stack, node, counter, startOffset, pathLength, QByteArray(), false);
    const Matrix3x3 T = node->accumulatedTransform();
    // A space takes the paint, path and element id of the character before it, so these invisible
    // differences do not split a run. Going forwards, a series of spaces inherits from the same
    // character.
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        if (glyphs[i].character != 0x20)
            continue;
        glyphs[i].fill = glyphs[i - 1].fill;
        glyphs[i].stroke = glyphs[i - 1].stroke;
        glyphs[i].pathId = glyphs[i - 1].pathId;
        glyphs[i].elementId = glyphs[i - 1].elementId;
    }

    const QImage device = measuringDevice(xResolution, yResolution);
    std::optional<QFontMetricsF> metrics;
    // a is the width the current run has taken so far, so the growth of the measured text beyond a
    // is the advance of the newest character.
    double px = 0, py = 0, a = 0;
    std::optional<double> firstX;
    std::optional<SvgTextRun> current;
    // Points into glyphs, which must not change while the loop below runs.
    const SvgTextGlyph* previous = nullptr;
    // Each measurement shapes the whole text (with a font fallback lookup
    // per character missing from the font), so measuring every prefix is
    // quadratic: a long line took minutes. Past kExactRun code units a run
    // measures what a character adds to a short window of the text before
    // it (the ink of real text reaches no further back; the window restarts
    // every kWindow characters, so each measurement serves twice), and a run
    // cut to a path's length is cut by halving.
    constexpr int kExactRun = 64, kWindow = 4;
    int windowStart = -1;
    std::optional<QRectF> windowRect;
    const auto width = [&](const QString& t) { return metrics->boundingRect(t).width(); };
    // Sets the width without the outer spaces. On a path the width is that of the longest
    // beginning that fits its length; only the local copy is cut, and the run keeps its full text.
    const auto measure = [&](SvgTextRun& run) {
        QString t = run.text.trimmed();
        double w = width(t);
        if (pathLength > 0 && w > pathLength && t.size() > kExactRun) {
            int fits = 0, over = t.size();
            // The first fits characters are within the length and the first over characters exceed
            // it; halving keeps both true until they are neighbours.
            while (over - fits > 1) {
                const int mid = fits + (over - fits) / 2;
                (width(t.left(mid)) > pathLength ? over : fits) = mid;
            }
            t.truncate(fits);
            w = width(t);
        }
        // Short runs are cut here one character at a time; after the halving this normally has
        // nothing left to do.
        while (pathLength > 0 && w > pathLength && !t.isEmpty()) {
            t.chop(1);
            w = width(t);
        }
        run.width = w;
    };
    const auto valid = [](const QRectF& r) { return r.width() > 0 && r.height() > 0; };
    const auto append = [&](const SvgTextGlyph& c) {
        double advance = metrics->horizontalAdvance(QChar(0x20));
        const int k = current->text.size();
        current->text.append(QChar(c.character));
        if (isQtSpace(c.character)) {
            // A space has no ink, so it advances by the font's space width. The stored measurement
            // no longer covers the text before the next character and is dropped.
            windowRect.reset();
        } else if (k < kExactRun) {
            const QRectF r = metrics->boundingRect(current->text);
            if (valid(r))
                advance = r.width() - a;
        } else {
            // The character at index 64 starts a window at 60; those at 65 to 67 reuse it, and at
            // 68 it restarts at 64. Each one advances by the difference between the window's width
            // with and without it.
            if (windowStart < 0 || windowStart > k || k - windowStart >= 2 * kWindow) {
                windowStart = k - kWindow;
                windowRect.reset();
            }
            const QRectF before =
                windowRect ? *windowRect : metrics->boundingRect(current->text.mid(windowStart, k - windowStart));
            const QRectF r = metrics->boundingRect(current->text.mid(windowStart));
            windowRect = r;
            // A window of nothing but spaces has no ink rectangle, so its advance width is
            // subtracted instead.
            if (valid(r))
                advance = r.width() - (valid(before) ? before.width()
                                                     : metrics->horizontalAdvance(
                                                           current->text.mid(windowStart, k - windowStart)));
        }
        px += advance;
        a += advance;
        previous = &c;
    };
    const QString textId = QString::fromUtf8(node->id.constData(), int(qstrnlen(node->id.constData(), uint(node->id.size()))));

    for (const SvgTextGlyph& c : glyphs) {
        const double previousY = py;
        bool moved = false;
        if (c.x) {
            // An absolute x equal to where the pen already stands is no move, so text that places
            // every character at its natural position stays in one run.
            moved = std::abs(px - *c.x) > 1e-6;
            px = *c.x;
        }
        if (c.y)
            py = *c.y;
        if (c.dx) {
            moved = moved || std::abs(*c.dx) > 1e-6;
            px += *c.dx;
        }
        if (c.dy)
            py += *c.dy;
        // A shift in y also ends the run, through the comparison with the baseline before this
        // character.
        if (!moved && previous && c.sameStyle(*previous) && py == previousY) {
            append(c);
            continue;
        }
        if (current) {
            // The finished run is measured with the metrics of its own font, so this has to come
            // before they are replaced below.
            measure(*current);
            current->advance = metrics->horizontalAdvance(current->text);
            // The pen followed ink widths; it is corrected to the advance of the laid-out text.
            // With an ink width of 48 and an advance of 50 the next run starts 2 further on. After
            // a move the pen keeps its new place.
            if (!moved)
                px += current->advance - a;
            runs.push_back(*current);
        }
        SvgTextRun r;
        r.penX = px;
        r.startsChunk = !previous || c.x || c.y;
        if (!firstX)
            firstX = px;
        a = 0;
        // A run that only changes font or stroke stays in the layer of the run before it; a move,
        // another baseline, anchor or fill, or a change between path and plain text opens a new
        // one.
        const bool continues = !moved && previous && py == previousY && c.anchor == previous->anchor &&
                               c.onPath == previous->onPath && c.fill == previous->fill;
        if (!continues) {
            r.startsLayer = true;
            r.name = !c.elementId.isEmpty() ? c.elementId : textId;
            r.anchor = c.anchor;
            r.onPath = c.onPath;
            r.pathId = c.pathId;
            // Used for text on a path: x becomes the offset along the path and y, with its sign
            // turned, the offset from the baseline.
            r.x = toInt(px * scale);
            r.y = toInt(-py * scale);
        }
        r.startOffset = startOffset;
        r.fill = c.fill;
        r.stroke = c.stroke;
        r.strokeWidth = c.strokeWidth;
        if (!c.fontFamily.isEmpty()) {
            // Takes the first family of the list and turns apostrophes into spaces: "'Open Sans',
            // serif" asks for Open Sans.
            QByteArray bytes = c.fontFamily.left(int(qstrnlen(c.fontFamily.constData(), uint(c.fontFamily.size()))));
            bytes = bytes.left(bytes.indexOf(',') < 0 ? bytes.size() : bytes.indexOf(','));
            QString family = valueText(QVariant(bytes));
            family.replace(QChar(0x27), QChar(0x20));
            r.font = matchInstalledFont(family.trimmed());
        }
        // User units to points: a size of 16 at a resolution of 96 is 12 points. A size that is
        // not a number takes the lower bound.
        const double points = c.fontSize * 72 / yResolution;
        r.font.setPointSizeF(points == points ? std::clamp(points, kMinPointSize, kMaxPointSize) : kMinPointSize);
        r.font.setWeight(int(c.weight));
        r.font.setStyle(QFont::Style(std::clamp(c.fontStyle, 0, 2)));
        r.font.setStretch(std::clamp(c.stretch, 1, 4000));
        r.font.setUnderline(c.underline);
        r.font.setOverline(c.overline);
        r.font.setStrikeOut(c.lineThrough);
        r.font.setLetterSpacing(QFont::AbsoluteSpacing, std::clamp(c.letterSpacing, -kMaxPointSize, kMaxPointSize));
        // Must come before append, which measures the first character with the new font.
        metrics.emplace(r.font, const_cast<QImage*>(&device));
        // The layout puts the first baseline one ascent below the box's top:
        // the box goes there, so the baseline lands on the pen's y.
        if (r.startsLayer)
            r.transform = c.onPath ? T
                                   : Matrix3x3::translation(0, -metrics->ascent()) * Matrix3x3::translation(px, py) * T;
        current = std::move(r);
        windowStart = -1;
        windowRect.reset();
        append(c);
    }
    if (current) {
        measure(*current);
        current->advance = metrics->horizontalAdvance(current->text);
        runs.push_back(*current);
    }
    // A chunk split into several layers (by fill or dy) is anchored as a
    // whole: each fragment moves by the share of the chunk's advance and is
    // laid out from its start.
    for (std::size_t i = 0; i < runs.size();) {
        // j ends up at the first run of the next chunk, or at the end.
        std::size_t j = i + 1;
        while (j < runs.size() && !runs[j].startsChunk)
            ++j;
        const int anchor = runs[i].anchor;
        int layers = 0;
        bool onPath = false;
        for (std::size_t k = i; k < j; ++k) {
            layers += runs[k].startsLayer;
            onPath = onPath || runs[k].onPath;
        }
        if (layers > 1 && !onPath && (anchor == 2 || anchor == 4)) {
            // Two runs at 0 and 30 with advances of 30 and 20 make 50: end-anchored text moves
            // back by 50, centred text by 25.
            const double advance = runs[j - 1].penX + runs[j - 1].advance - runs[i].penX;
            const double shift = anchor == 2 ? advance : advance * 0.5;
            for (std::size_t k = i; k < j; ++k) {
                // The shift has now been applied, so the runs become start-anchored; otherwise
                // finishTextLayer would move each one again by its own width.
                runs[k].anchor = 1;
                // Placed on the left, the shift acts before the run's own transform, that is,
                // along the line of text in user units.
                if (runs[k].startsLayer)
                    runs[k].transform = Matrix3x3::translation(-shift, 0) * runs[k].transform;
            }
        }
        i = j;
    }
    // The distance the pen covered over the whole text. An end-anchored run on a path moves back
    // by what the other runs take: of a total of 100, a run of 40 moves by 60, or by 30 when
    // centred.
    const double total = firstX ? px - *firstX : 0;
    for (SvgTextRun& r : runs) {
        if (!r.onPath)
            continue;
        if (r.anchor == 2)
            r.x = toInt(r.x - (total - r.width));
        else if (r.anchor == 4)
            r.x = toInt(r.x - (total - r.width) * 0.5);
    }
}

// ---------------------------------------------------------------- structures

SvgDecomposedTransform decomposeTransform(const Matrix3x3& m)
{
    // Takes the transform apart by looking at where the corners of the unit square go. The caller
    // must rule out a zero determinant, which would lead to divisions by zero.
    const DPoint o = mapPoint(m, {0, 0}), e1 = mapPoint(m, {1, 0}), e2 = mapPoint(m, {0, 1}),
                 e3 = mapPoint(m, {1, 1});
    const auto dist = [](DPoint p, DPoint q) { return std::hypot(p.x - q.x, p.y - q.y); };
    SvgDecomposedTransform t;
    const double d = dist(o, e1);
    t.scaleX = m(0, 0) < 0 ? -d : d;
    // The area of the mapped square divided by its base gives its height, which is the vertical
    // scale free of shear.
    const double v = std::abs(m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) / d;
    t.scaleY = m(1, 1) < 0 ? -v : v;
    // Unequal diagonals mean shear. The law of cosines gives the cosine k of the angle between the
    // mapped axes, and k / sqrt(1 - k * k) is its cotangent. If (1,0) stays and (0,1) goes to
    // (1,1), k is 0.7071 and the shear 1.
    if (std::abs(dist(e1, e2) - dist(o, e3)) > 1e-5) {
        const double e = dist(o, e2), f = dist(e1, e2);
        const double k = (e * e + d * d - f * f) / (2 * d * e);
        t.shear = k / std::sqrt(1 - k * k);
    }
    // atan covers only -90 to 90 degrees; the signs of the scales carry the rest. A half turn
    // comes out as rotation 0 with both scales negative.
    t.rotation = std::atan(m(0, 1) / m(0, 0)) * 57.29577951308232;
    return t;
}

// Needs the complete text, because the content size places the anchor. The layer position is the
// top left of the box around the four mapped corners.
void SVGLayerStruct::finishTextLayer(const Matrix3x3& m, int anchor)
{
    TextLayer::sDataHolder* d = textData.detach();
    const DPoint size = d->ContentSize();
    const bool box = d->boxSize.x > 0 && d->boxSize.y > 0;
    // Moves the anchor point to the origin: content 80 wide, centred and translated to x 100,
    // covers 60 to 140, so the position is 60. Text in a box of fixed size is not moved.
    const double b = box ? 0 : anchor == 2 ? size.x : anchor == 4 ? size.x / 2 : 0;
    const DPoint corners[4] = {mapPoint(m, {-b, 0}), mapPoint(m, {size.x - b, 0}), mapPoint(m, {-b, size.y}),
                               mapPoint(m, {size.x - b, size.y})};
    double left = corners[0].x, top = corners[0].y;
    for (const DPoint& p : corners) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
    }
    position = IPoint{toInt(svgRoundHalfAway(left)), toInt(svgRoundHalfAway(top))};
    const SvgDecomposedTransform t = decomposeTransform(m);
    d->xform.angle = float(t.rotation);
    d->xform.scaleX = t.scaleX;
    d->xform.scaleY = t.scaleY;
    d->xform.shearX = t.shear;
    d->xform.shearY = t.fifth;
}

// The path takes the rotation, scales and shear, while the text follows the size of the transform
// through its resolution: a scale of 2 at 72 dpi gives 144. The signs of the scales are dropped
// there, as a resolution has to be positive.
void SVGLayerStruct::finishTextOnPathLayer(const Matrix3x3& m)
{
    TextOnPathLayer::sDataHolder* h = textOnPathData.detach();
    const SvgDecomposedTransform t = decomposeTransform(m);
    if (textPath) {
        DocPath* p = textPath.detach();
        DocPath::sDataHolder* pd = p->DataForEdit().detach();
        pd->params.angle = float(t.rotation);
        pd->params.scaleX = t.scaleX;
        pd->params.scaleY = t.scaleY;
        pd->params.shearX = t.shear;
        pd->params.shearY = t.fifth;
        // Called after the parameters are set, so that the mask is made with them.
        p->RenderMask();
    }
    h->resolutionX *= std::abs(t.scaleX);
    h->resolutionY *= std::abs(t.scaleY);
}

namespace {

void fillTextOnPath(TextOnPathLayer::sDataHolder& h, const SvgTextRun& r, double dpiX, double dpiY)
{
    h.text = r.text;
    h.resolutionX = dpiX;
    h.resolutionY = dpiY;
    h.fontFamily = r.font.family();
    h.fontSize = std::uint32_t(std::clamp(std::lround(r.font.pointSizeF()), 1L, long(kMaxPointSize)));
    h.weight = std::uint32_t(std::max(0, r.font.weight()));
    h.italic = r.font.style() != QFont::StyleNormal;
    h.capitalization = std::uint32_t(r.font.capitalization());
    h.letterSpacing = toInt(r.font.letterSpacing());
    // The start offset becomes the stretch of path the text is aligned in. End-anchored text fills
    // 0 to s, start-anchored text s to 1. Centred text gets the widest stretch with s in its
    // middle: s = 0.75 gives 0.5 to 1, s = 0.25 gives 0 to 0.5.
    const double s = r.startOffset;
    if (r.anchor == 2) {
        h.alignment = 2;
        h.start = 0;
        h.end = s;
    } else if (r.anchor == 4) {
        h.alignment = 1;
        h.start = s >= 0.5 ? 2 * s - 1 : 0;
        h.end = s >= 0.5 ? 1 : 2 * s;
    } else {
        h.alignment = 0;
        h.start = s;
        h.end = 1;
    }
    h.pathOffset = r.x;
    h.baselineOffset = r.y;
    // A run without a stroke carries a transparent one: it draws none.
    // So does one of no whole pixel: the layer's pen is at least one pixel wide.
    if (r.stroke.isValid() && r.stroke.alpha() > 0 && r.strokeWidth > 0) {
        h.stroke.mode = 1;
        h.stroke.color = DataStorage::ColorExchange(QColor(r.stroke.rgb()));
        h.stroke.width = std::uint32_t(std::max(0, r.strokeWidth));
    }
    if (r.fill.type() == QVariant::Color) {
        const QColor c = r.fill.value<QColor>();
        // An invalid colour stands for no fill.
        h.fill.mode = c.isValid() ? ShapeFill::Solid : ShapeFill::None;
        if (c.isValid())
            h.fill.color = DataStorage::ColorExchange(c);
    } else if (r.fill.userType() == SVG::gradientTypeId()) {
        const auto g = r.fill.value<SVG::Gradient>();
        h.fill.mode = ShapeFill::Gradient;
        h.fill.gradient.stops.assign(g.stops.begin(), g.stops.end());
        h.fill.gradient.smoothness = 100;
        h.fill.layout.shape = g.kind == 1 ? GradientLayout::Radial : GradientLayout::Linear;
        h.fill.layout.reverse = false;
        h.fill.layout.dither = true;
        h.fill.layout.scale = g.r;
        h.fill.layout.angle = g.angle;
        h.fill.layout.offsetX = g.x;
        h.fill.layout.offsetY = g.y;
    } else {
        // A fill that is neither a colour nor a gradient becomes black, the initial fill in SVG.
        h.fill.mode = ShapeFill::Solid;
        h.fill.color = DataStorage::ColorExchange(QColor(Qt::black));
    }
}

} // namespace

// Builds one structure for each group of runs that buildTextRuns marked with startsLayer. finish
// closes the open structure: it needs all the text, and it uses M and A of the run that opened it.
std::vector<SvgFileStruct::LayerPtr> SvgFileStruct::readText(const SvgNodeData::Ptr& node)
{
    std::vector<SvgTextRun> runs;
    buildTextRuns(runs, node);
    std::vector<LayerPtr> out;
    LayerPtr current;
    std::optional<QTextCursor> cursor;
    Matrix3x3 M;
    int A = 1;
    const auto finish = [&] {
        if (!current)
            return;
        // Text of nothing but white space shows nothing and reads back as
        // nothing once saved: like a lone space, it makes no layer.
        const QString shown = current->kind == SVGLayerStruct::TextOnPath ? current->textOnPathData->text
                                                                           : current->textData->document->toPlainText();
        // Also true for empty text.
        const bool blank = std::all_of(shown.begin(), shown.end(), [](QChar c) { return isQtSpace(c.unicode()); });
        // A transform that cannot be taken apart places nothing.
        const double det = M.determinant();
        if (blank) {
            // nothing to place
        } else if (!M.isFinite() || det == 0 || !std::isfinite(det)) {
            qCWarning(fileFormatLog()) << "SVG: text" << current->name
                                       << "has a transform that cannot place it and is left out";
        } else {
            if (current->kind == SVGLayerStruct::TextOnPath)
                current->finishTextOnPathLayer(M);
            else
                current->finishTextLayer(M, A);
            out.push_back(current);
        }
        current.reset();
        cursor.reset();
    };
    for (const SvgTextRun& R : runs) {
        // The open structure is closed before M and A are overwritten for the next one.
        if (R.startsLayer && current)
            finish();
        if (R.onPath) {
            if (current)
                continue;
            current = std::make_shared<SVGLayerStruct>();
            current->kind = SVGLayerStruct::TextOnPath;
            current->name = R.name;
            M = R.transform;
            current->textOnPathData = TextOnPathLayer::DataPtr::make();
            fillTextOnPath(*current->textOnPathData.data(), R, xResolution, yResolution);
            const QByteArray id = R.pathId;
            const auto it = pathsById.find(id);
            // The structure is kept without a path when the id is unknown.
            if (it == pathsById.end() || !it->second)
                continue;
            DocPath::ptr_t path(new DocPath);
            DocPath* p = path.detach();
            p->name = QString::fromUtf8(id.constData(), int(qstrnlen(id.constData(), uint(id.size()))));
            DocPath::sDataHolder* pd = p->DataForEdit().detach();
            pd->paths = it->second;
            // The box is taken before the path moves, since the position below needs the original
            // coordinates.
            const DRect box = pd->paths->boundingRect(true);
            if (box.left != 0 || box.top != 0)
                pd->paths.detach()->translate(DPoint{-box.left, -box.top});
            const DPoint c[4] = {mapPoint(M, {box.left, box.top}), mapPoint(M, {box.right, box.top}),
                                 mapPoint(M, {box.left, box.bottom}), mapPoint(M, {box.right, box.bottom})};
            pd->position = DPoint{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y})};
            p->UpdateData();
            current->textPath = path;
            continue;
        }
        if (!current) {
            current = std::make_shared<SVGLayerStruct>();
            current->kind = SVGLayerStruct::Text;
            current->name = R.name;
            M = R.transform;
            A = R.anchor;
            current->textData = TextLayer::DataPtr::make();
            TextLayer::sDataHolder* d = current->textData.data();
            // No undo steps are recorded while the text is filled in; buildTextLayer turns undo on
            // again.
            d->document->setUndoRedoEnabled(false);
            // The same resolution the runs were measured at, so that the layout agrees with their
            // widths.
            d->SetDPI(xResolution, yResolution);
            cursor.emplace(d->document);
            QTextBlockFormat block = cursor->blockFormat();
            block.setAlignment(Qt::Alignment(A));
            cursor->setBlockFormat(block);
        }
        if (current->kind == SVGLayerStruct::TextOnPath)
            continue;
        QTextCharFormat format = cursor->charFormat();
        QColor colour(Qt::black);
        if (R.fill.type() == QVariant::Color) {
            if (R.fill.value<QColor>().isValid())
                colour = R.fill.value<QColor>();
        } else if (R.fill.userType() == SVG::gradientTypeId()) {
            // The characters are given one plain colour, so a gradient is represented by its first
            // stop.
            const auto g = R.fill.value<SVG::Gradient>();
            if (!g.stops.isEmpty())
                colour = g.stops.first().color.toQColor();
        }
        format.setForeground(QBrush(colour));
        format.setFont(R.font, QTextCharFormat::FontPropertiesAll);
        cursor->insertText(R.text, format);
    }
    // No further run follows to close the last structure.
    finish();
    return out;
}

// ---------------------------------------------------------------- document layers

void SvgFileStruct::buildTextLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                                   DataStorage::ProgressData* progress)
{
    if (!record->textData)
        return;
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    Layer::ptr_t layer(new TextLayer);
    auto* text = static_cast<TextLayer*>(layer.detach());
    prepareLayer(*text, *record, document, 1.0);
    TextLayer::sDataHolder* d = record->textData.detach();
    text->SetData(record->textData);
    d->document->setUndoRedoEnabled(true);
    d->position = DPoint{double(record->position.x), double(record->position.y)};
    text->SetOffset(d->position.x, d->position.y);
    // Starts with an empty plane in the document's channels, sample type and profile.
    d->pixels =
        PlanePtr::make(document.GetChannels(), document.GetElementType(), ISize{0, 0}, document.GetProfile());
    QAbstractTextDocumentLayout::PaintContext context;
    // A position of -1 tells Qt's layout to draw no text cursor.
    context.cursorPosition = -1;
    d->Render(nullptr, document.GetSize(), context, nullptr);
    text->CalcBounds(nullptr);
    record->layerId = int(document.AddLayer(layer, parent, 0, LayerGroup::Above));
}

// The counterpart for text on a path. Text data, path and an empty plane are handed over first,
// because Rebuild works from them; the bounds are computed after it.
void SvgFileStruct::buildTextOnPathLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent)
{
    if (!record->textOnPathData)
        return;
    Layer::ptr_t layer(new TextOnPathLayer);
    auto* text = static_cast<TextOnPathLayer*>(layer.detach());
    prepareLayer(*text, *record, document, 1.0);
    text->SetOffset(record->position.x, record->position.y);
    TextOnPathLayer::sDataHolder* h = record->textOnPathData.detach();
    text->textData = record->textOnPathData;
    text->path = record->textPath;
    h->plane =
        PlanePtr::make(document.GetChannels(), document.GetElementType(), ISize{0, 0}, document.GetProfile());
    h->needsRender = true;
    text->Rebuild(document.GetSize(), nullptr, nullptr);
    text->CalcBounds(nullptr);
    record->layerId = int(document.AddLayer(layer, parent, 0, LayerGroup::Above));
}

} // namespace Orvik::Document::FileFormat
