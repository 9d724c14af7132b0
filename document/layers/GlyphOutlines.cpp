/*
 * Collects one record per glyph of a laid-out text, with outline, colour, character and baseline,
 * in the visual order of each line. layoutGlyphOutlines makes sure the text is itemized, picks
 * lines by their vertical place against the clip and hands them to lineGlyphOutlines, which steps
 * through a line with LineItems and appends to out. Advances are summed in Qt's 26.6 fixed point.
 * A cache, when given, keeps outlines built at the origin, so a repeated glyph is only moved.
 */
#include "document/layers/GlyphOutlines.h"

#include <QTextLayout>

#include <QtGui/private/qfont_p.h>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qtextengine_p.h>

#include <climits>

// Walks a laid-out text the way QTextLayout::draw and QTextLine::draw do in
// Qt 5.15, but collects each glyph's outline instead of painting it. The
// toolkit's own line item iterator is not exported, so its steps are
// repeated here.

namespace Orvik::Document {

namespace {

// The items of one line in visual order, with the glyph range and x of each.
class LineItems {
public:
    // An empty line, or one whose text belongs to no item, leaves m_items at 0, and atEnd() is
    // then true at once.
    LineItems(QTextEngine* engine, int lineNumber, const QPointF& pos)
        : m_engine(engine), m_line(engine->lines[lineNumber]), m_lineEnd(m_line.from + m_line.length)
    {
        m_firstItem = engine->findItem(m_line.from);
        const int lastItem = engine->findItem(m_lineEnd - 1, m_firstItem);
        m_items = (m_firstItem >= 0 && lastItem >= m_firstItem) ? lastItem - m_firstItem + 1 : 0;
        m_visualOrder.resize(m_items);

        x = QFixed::fromReal(pos.x()) + m_line.x + engine->alignLine(m_line);
        QVarLengthArray<uchar> levels(m_items);
        for (int i = 0; i < m_items; ++i)
            levels[i] = engine->layoutData->items.at(i + m_firstItem).analysis.bidiLevel;
        if (m_items > 0)
            QTextEngine::bidiReorder(m_items, levels.data(), m_visualOrder.data());
        engine->shapeLine(m_line);
    }

    // With two items, next() may be called at -1 and at 0, after which m_logical is 1 and the walk
    // is over. A further call would index past m_visualOrder.
    bool atEnd() const { return m_logical >= m_items - 1; }

    QScriptItem& next()
    {
        // Adds the width of the previous item, so x is the left end of the current one until the
        // next call.
        x += itemWidth;
        ++m_logical;
        const int item = m_visualOrder[m_logical] + m_firstItem;
        const int itemLength = m_engine->length(item);
        si = &m_engine->layoutData->items[item];
        if (!si->num_glyphs)
            m_engine->shape(item);

        // An item can run over line breaks, so only its part on this line counts. An item at 10
        // with length 20, on a line from 15 to 25, gives 15 and 25, hence cluster entries 5 and
        // 15.
        itemStart = qMax(m_line.from, si->position);
        itemEnd = qMin(m_lineEnd, si->position + itemLength);
        if (si->analysis.flags >= QScriptAnalysis::TabOrObject) {
            glyphsStart = 0;
            glyphsEnd = 1;
            itemWidth = si->width;
            return *si;
        }
        const unsigned short* logClusters = m_engine->logClusters(si);
        QGlyphLayout glyphs = m_engine->shapedGlyphs(si);
        glyphsStart = logClusters[itemStart - si->position];
        // At the item's own end there is no further character of it whose cluster could be read,
        // so the glyph count is the limit.
        glyphsEnd = itemEnd == si->position + itemLength ? si->num_glyphs : logClusters[itemEnd - si->position];
        // A soft hyphen at the line break is shown.
        if (si->position + itemLength >= m_lineEnd &&
            m_engine->layoutData->string.at(m_lineEnd - 1).unicode() == QChar::SoftHyphen)
            glyphs.attributes[glyphsEnd - 1].dontPrint = false;
        // Summed after the hyphen is switched on, since effectiveAdvance() counts a glyph with
        // dontPrint as zero.
        itemWidth = 0;
        for (int g = glyphsStart; g < glyphsEnd; ++g)
            itemWidth += glyphs.effectiveAdvance(g);
        return *si;
    }

    QFixed x;
    QFixed itemWidth;
    QScriptItem* si = nullptr;
    int itemStart = 0;
    int itemEnd = 0;
    int glyphsStart = 0;
    int glyphsEnd = 0;

private:
    QTextEngine* m_engine;
    // A reference into the engine's lines, so the line array must not change during the walk.
    const QScriptLine& m_line;
    int m_lineEnd;
    int m_firstItem = -1;
    int m_items = 0;
    int m_logical = -1;
    QVarLengthArray<int> m_visualOrder;
};

// The decoration flags a text item of this format and font would carry.
QTextItem::RenderFlags decorationFlags(const QTextCharFormat& format, const QFont& font)
{
    // An explicit underline style in the format overrides the font, even when it is NoUnderline.
    // Wavy, dotted or dashed styles set no flag; only a single line is carried over.
    QTextItem::RenderFlags flags;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    if (format.hasProperty(QTextFormat::TextUnderlineStyle))
        underline = format.underlineStyle();
    else if (format.boolProperty(QTextFormat::FontUnderline) || font.underline())
        underline = QTextCharFormat::SingleUnderline;
    if (underline == QTextCharFormat::SingleUnderline)
        flags |= QTextItem::Underline;
    if (font.overline() || format.fontOverline())
        flags |= QTextItem::Overline;
    if (font.strikeOut() || format.fontStrikeOut())
        flags |= QTextItem::StrikeOut;
    return flags;
}

} // namespace

// Records are appended; out is not cleared. The engine's layoutData must exist by now, which
// layoutGlyphOutlines ensures with itemize().
void lineGlyphOutlines(QTextEngine* engine, int lineNumber, QPointF origin, std::vector<GlyphOutline>& out,
                       GlyphPathCache* cache)
{
    if (!engine || lineNumber < 0 || lineNumber >= engine->lines.size())
        return;
    const QScriptLine& line = engine->lines[lineNumber];
    // The origin is cut to steps of 1/64: 10.3 becomes 659 / 64 = 10.296875.
    const QFixed lineBaseline = line.y + line.ascent + QFixed::fromFixed(int(origin.y() * 64));
    const QString& text = engine->layoutData->string;

    LineItems items(engine, lineNumber, origin);
    while (!items.atEnd()) {
        QScriptItem& si = items.next();
        const auto flags = si.analysis.flags;
        // Skipped items yield no record, but their width still counts through the following
        // next().
        if (flags == QScriptAnalysis::LineOrParagraphSeparator || flags == QScriptAnalysis::Tab ||
            flags == QScriptAnalysis::Object)
            continue;

        QFont font = engine->font(si);
        uint32_t color = 0xFF000000;
        QTextCharFormat format;
        QFixed itemBaseline = lineBaseline;
        if (engine->hasFormats()) {
            format = engine->format(&si);
            const QBrush foreground = format.foreground();
            if (foreground.style() != Qt::NoBrush)
                color = foreground.color().rgba();
            const auto valign = format.verticalAlignment();
            if (valign == QTextCharFormat::AlignSuperScript || valign == QTextCharFormat::AlignSubScript) {
                QFontEngine* scriptEngine = QFontPrivate::get(font)->engineForScript(si.analysis.script);
                // Y grows downward: with a height of 18 a subscript sinks by 3 and a superscript
                // rises by 9.
                const QFixed height = scriptEngine->ascent() + scriptEngine->descent();
                if (valign == QTextCharFormat::AlignSubScript)
                    itemBaseline += height / 6;
                else
                    itemBaseline -= height / 2;
            }
        }

        QFontEngine* fontEngine = engine->fontEngine(si);
        if (!fontEngine)
            continue;
        const QTextItem::RenderFlags decorations = decorationFlags(format, font);
        const QGlyphLayout glyphs = engine->shapedGlyphs(&si);
        const qreal lineWidth = fontEngine->lineThickness().toReal();
        const qreal ascent = fontEngine->ascent().toReal();
        const qreal underlinePosition = fontEngine->underlinePosition().toReal();

        QFixed advanceSum;
        for (int g = items.glyphsStart; g < items.glyphsEnd; ++g) {
            const QGlyphLayout one = glyphs.mid(g, 1);
            const QFixed advance = glyphs.effectiveAdvance(g);
            const qreal x = (items.x + advanceSum).toReal();
            const qreal y = itemBaseline.toReal();

            GlyphOutline record;
            record.color = color;
            const int at = si.position + g;
            record.character = at >= 0 && at < text.size() ? text.at(at).unicode() : 0;
            record.baseline = y;
            // With winding fill, a decoration bar added below stays solid where it crosses the
            // glyph.
            record.outline.setFillRule(Qt::WindingFill);
            if (cache) {
                // The outline at the origin, moved by the position as the
                // engine stores it (26.6 fixed point).
                const GlyphPathCache::Key key{fontEngine, std::uint32_t(one.glyphs[0]), one.offsets[0].x.value(),
                                              one.offsets[0].y.value()};
                auto it = cache->paths.find(key);
                if (it == cache->paths.end()) {
                    QPainterPath atOrigin;
                    atOrigin.setFillRule(Qt::WindingFill);
                    // Built without decorations, since the bars depend on the advance and are
                    // added to each record below.
                    fontEngine->addOutlineToPath(0, 0, one, &atOrigin, QTextItem::RenderFlags());
                    it = cache->paths.emplace(key, std::move(atOrigin)).first;
                }
                record.outline.addPath(
                    it->second.translated(QFixed::fromReal(x).toReal(), QFixed::fromReal(y).toReal()));
            } else {
                fontEngine->addOutlineToPath(x, y, one, &record.outline, decorations);
            }
            const qreal width = advance.toReal();
            // Each glyph carries its own piece of bar, as wide as its advance, so neighbouring
            // pieces meet. With an ascent of 12 the strike-out starts 4 above the baseline.
            if (decorations & QTextItem::Underline)
                record.outline.addRect(x, y + underlinePosition, width, lineWidth);
            if (decorations & QTextItem::Overline)
                record.outline.addRect(x, y - (ascent + 1), width, lineWidth);
            if (decorations & QTextItem::StrikeOut)
                record.outline.addRect(x, y - ascent / 3, width, lineWidth);
            out.push_back(std::move(record));
            advanceSum += advance;
        }
    }
}

void layoutGlyphOutlines(QTextLayout& layout, QPointF pos, QRectF clip, std::vector<GlyphOutline>& out,
                         GlyphPathCache* cache)
{
    QTextEngine* engine = layout.engine();
    if (!engine || engine->lines.isEmpty())
        return;
    // The freeMemory() at the end of an earlier call can have dropped this data while the lines
    // remain.
    if (!engine->layoutData)
        engine->itemize();

    const QPointF origin = layout.position() + pos;
    // QFixed multiplies an int by 64, so the limits are divided first to keep them from
    // overflowing.
    QFixed clipStart = QFixed(INT_MIN / 256);
    QFixed clipEnd = QFixed(INT_MAX / 256);
    if (clip.isValid()) {
        clipStart = QFixed::fromFixed(int((clip.y() - origin.y()) * 64));
        clipEnd = clipStart + QFixed::fromFixed(int(clip.height() * 64));
    }

    int first = 0;
    int last = engine->lines.size();
    for (int i = 0; i < engine->lines.size(); ++i) {
        const QScriptLine& line = engine->lines.at(i);
        if (line.y > clipEnd) {
            last = i;
            break;
        }
        if (line.y + line.height() < clipStart)
            first = i;
    }
    for (int i = first; i < last; ++i)
        lineGlyphOutlines(engine, i, origin, out, cache);

    if (!layout.cacheEnabled())
        engine->freeMemory();
}

} // namespace Orvik::Document
