/*
 * Checks the conversion of a laid-out QTextLayout into one record per character, each with an
 * outline, a colour and a baseline. Text is first broken into lines between beginLayout and
 * endLayout, then layoutGlyphOutlines walks those lines and appends to a vector, optionally
 * clipped to a rectangle or helped by a glyph cache. Expected places come from QFontMetricsF or
 * QPainterPath for the same font, so the checks do not depend on fixed glyph shapes. Coordinates
 * follow Qt, with y growing downwards.
 */
#include "document/layers/GlyphOutlines.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <vector>

using Orvik::Document::GlyphOutline;
using Orvik::Document::layoutGlyphOutlines;

namespace {

// A size in pixels rather than points keeps the metrics independent of the screen resolution.
QFont outlineFont()
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(40);
    return font;
}

// The text laid out on wide lines, as the text-on-path layer does (a line
// separator starts a second line).
std::vector<GlyphOutline> outlinesOf(const QString& text, const QVector<QTextLayout::FormatRange>& formats = {},
                                     const QFont& font = outlineFont())
{
    QTextLayout layout(text, font);
    layout.setFormats(formats);
    layout.beginLayout();
    // createLine returns an invalid line once the text is used up, which ends the loop. The width
    // of 16000 is far beyond these short texts, so only a separator can break them.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(16000);
    layout.endLayout();
    std::vector<GlyphOutline> out;
    // A null clip rectangle means no clipping, so the records of every line come back.
    layoutGlyphOutlines(layout, QPointF(), QRectF(), out);
    return out;
}

// Joins the characters in record order, so a missing, extra or misplaced record shows up as a
// plain string difference.
QString charactersOf(const std::vector<GlyphOutline>& records)
{
    QString s;
    for (const auto& r : records)
        s += QChar(r.character);
    return s;
}

QTextLayout::FormatRange rangeOf(int start, int length, const QTextCharFormat& format)
{
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = length;
    range.format = format;
    return range;
}

} // namespace

TEST(GlyphOutlines, EmptyLayoutsGiveNothing)
{
    // This layout never went through beginLayout and createLine, so it has text but no lines to
    // walk.
    QTextLayout unlaid(QStringLiteral("text"), outlineFont());
    std::vector<GlyphOutline> out;
    layoutGlyphOutlines(unlaid, QPointF(), QRectF(), out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(outlinesOf(QString()).empty());
}

TEST(GlyphOutlines, SeparatorsGiveNoRecordAndASpaceAnEmptyOne)
{
    const struct {
        QString text;
        QString characters;
    } cases[] = {
        {QStringLiteral("a\tb"), QStringLiteral("ab")},
        {QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b"), QStringLiteral("ab")},
        {QStringLiteral("a b"), QStringLiteral("a b")},
    };
    for (const auto& c : cases) {
        const auto records = outlinesOf(c.text);
        EXPECT_EQ(charactersOf(records), c.characters) << c.text.toStdString();
        for (const auto& r : records) {
            // Text without a foreground format comes out as opaque black, with alpha in the top
            // byte.
            EXPECT_EQ(r.color, 0xFF000000u);
            // Comparing the two booleans checks both directions: a space must have an empty
            // outline, and a letter must not.
            EXPECT_EQ(r.outline.isEmpty(), r.character == ' ') << r.character;
        }
    }
}

TEST(GlyphOutlines, GlyphMatchesTheFontsOwnPathAtItsPlace)
{
    const auto records = outlinesOf(QStringLiteral("Ag"));
    ASSERT_EQ(records.size(), 2u);
    QPainterPath expected;
    // addText takes the left end of the baseline, not the top of the text, so the record's own
    // baseline puts both paths at the same height.
    expected.addText(QPointF(0, records[0].baseline), outlineFont(), QStringLiteral("A"));
    const QRectF got = records[0].outline.boundingRect();
    const QRectF want = expected.boundingRect();
    EXPECT_NEAR(got.left(), want.left(), 0.5);
    EXPECT_NEAR(got.top(), want.top(), 0.5);
    EXPECT_NEAR(got.right(), want.right(), 0.5);
    EXPECT_NEAR(got.bottom(), want.bottom(), 0.5);
    EXPECT_NEAR(records[0].baseline, QFontMetricsF(outlineFont()).ascent(), 1.0);
    // The second glyph starts where the first one's advance ends.
    EXPECT_GT(records[1].outline.boundingRect().left(), want.right() - 1);
}

TEST(GlyphOutlines, FormatsColourShiftAndDecorate)
{
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    QTextCharFormat sub;
    sub.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // Four equal letters are used so that record 0, which has no format, serves as the reference
    // for the colour, shift and underline of the others.
    const auto records = outlinesOf(QStringLiteral("xxxx"), {rangeOf(1, 1, red), rangeOf(2, 1, sub), rangeOf(3, 1, underlined)});
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].color, 0xFF000000u);
    EXPECT_EQ(records[1].color, 0xFFFF0000u);

    // A subscript sits lower by a sixth of its font's height.
    const QFontMetricsF metrics(outlineFont());
    const double drop = records[2].baseline - records[0].baseline;
    EXPECT_GT(drop, 0.0);
    EXPECT_LE(drop, (metrics.ascent() + metrics.descent()) / 6 + 0.5);

    // The underline bar reaches below the plain glyph's outline.
    EXPECT_GT(records[3].outline.boundingRect().bottom(), records[0].outline.boundingRect().bottom());
    // The underline adds to the outline only; unlike a subscript it must not move the baseline.
    EXPECT_DOUBLE_EQ(records[3].baseline, records[0].baseline);
}

TEST(GlyphOutlines, ClipKeepsOnlyTheLinesItMeets)
{
    QTextLayout layout(QStringLiteral("one two"), outlineFont());
    layout.beginLayout();
    double y = 0;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        // Four columns take "one " with its trailing space, which leaves "two" for the second
        // line.
        line.setNumColumns(4);
        line.setPosition(QPointF(0, y));
        // The extra gap of 100 puts the second line far below the clip, which ends at y = 10.
        y += line.height() + 100;
    }
    layout.endLayout();
    ASSERT_EQ(layout.lineCount(), 2);
    std::vector<GlyphOutline> all;
    layoutGlyphOutlines(layout, QPointF(), QRectF(), all);
    std::vector<GlyphOutline> firstOnly;
    // The clip covers only the top 10 pixels of the first line, yet whole records are expected:
    // clipping selects lines and does not cut outlines.
    layoutGlyphOutlines(layout, QPointF(), QRectF(0, 0, 100, 10), firstOnly);
    // The space where the line breaks belongs to no line's glyphs.
    EXPECT_EQ(charactersOf(all), QStringLiteral("onetwo"));
    EXPECT_EQ(charactersOf(firstOnly), QStringLiteral("one"));
}

// Outlines taken from the cache of loaded glyphs match freshly loaded ones.
TEST(GlyphOutlines, CachedOutlinesMatchLoadedOnes)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(31);
    font.setUnderline(true);
    // Repeated letters give the cache something to reuse, while the combining cedilla and acute
    // accent and the double space test marks and empty glyphs.
    const QString text = QStringLiteral("Cache c\u0327a ca\u0301ches  caches");
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setLineWidth(16000);
    layout.endLayout();
    std::vector<GlyphOutline> plain, cached;
    layoutGlyphOutlines(layout, QPointF(3.3, 7.7), QRectF(), plain);
    Orvik::Document::GlyphPathCache cache;
    // The fractional origin and differing pen positions mean a cached outline has to be moved to
    // each place where it is used; reusing it where it was first loaded would fail the comparison.
    layoutGlyphOutlines(layout, QPointF(3.3, 7.7), QRectF(), cached, &cache);
    ASSERT_EQ(plain.size(), cached.size());
    // Fewer cached paths than records shows that repeated glyphs share an entry.
    EXPECT_LT(cache.paths.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const QPainterPath& a = plain[i].outline;
        const QPainterPath& b = cached[i].outline;
        // This must stop the test on a mismatch, because the loop below indexes both paths with
        // the count of the first.
        ASSERT_EQ(a.elementCount(), b.elementCount()) << i;
        for (int e = 0; e < a.elementCount(); ++e) {
            EXPECT_NEAR(a.elementAt(e).x, b.elementAt(e).x, 1e-6) << i;
            EXPECT_NEAR(a.elementAt(e).y, b.elementAt(e).y, 1e-6) << i;
        }
    }
}

// On spaces the decoration bars stand alone: an overline's top one pixel
// above the ascent, a strike-out bar a third of the ascent up, one line
// thick. A superscript rises by half its font's height.
TEST(GlyphOutlines, BarsAndSuperscriptSitWhereTheFontSays)
{
    QTextCharFormat over;
    over.setFontOverline(true);
    QTextCharFormat strike;
    strike.setFontStrikeOut(true);
    QTextCharFormat sup;
    sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // Spaces have no outline of their own, so the bounding boxes of records 1 and 2 are those of
    // the bars alone.
    const auto records =
        outlinesOf(QStringLiteral("x  x"), {rangeOf(1, 1, over), rangeOf(2, 1, strike), rangeOf(3, 1, sup)});
    ASSERT_EQ(records.size(), 4u);
    const QFontMetricsF metrics(outlineFont());
    const QRectF overBar = records[1].outline.boundingRect();
    EXPECT_NEAR(overBar.top(), records[1].baseline - metrics.ascent() - 1, 0.1);
    const QRectF strikeBar = records[2].outline.boundingRect();
    EXPECT_NEAR(strikeBar.top(), records[2].baseline - metrics.ascent() / 3, 0.1);
    EXPECT_NEAR(strikeBar.height(), metrics.lineWidth(), 0.1);

    const double height = metrics.ascent() + metrics.descent();
    // y grows downwards, so a raised baseline is the smaller number and the rise comes out
    // positive.
    const double rise = records[0].baseline - records[3].baseline;
    // The lower bound is above a sixth of the height, so a superscript shifted by only the
    // subscript's amount would fail.
    EXPECT_GT(rise, height / 6 + 1);
    EXPECT_LE(rise, height / 2 + 0.5);

    // An underlined font underlines without any format.
    QFont underlinedFont = outlineFont();
    underlinedFont.setUnderline(true);
    const auto plain = outlinesOf(QStringLiteral("x"));
    const auto underlined = outlinesOf(QStringLiteral("x"), {}, underlinedFont);
    ASSERT_EQ(underlined.size(), 1u);
    EXPECT_GT(underlined[0].outline.boundingRect().bottom(), plain[0].outline.boundingRect().bottom() + 1);
}

// A clip on the third line drops the first line but keeps the one just
// above it, whose glyphs may still reach down into the clip.
TEST(GlyphOutlines, ClipKeepsTheLineJustAboveIt)
{
    QTextLayout layout(QStringLiteral("one two six"), outlineFont());
    layout.beginLayout();
    double y = 0, third = 0;
    for (int i = 0; i < 3; ++i) {
        QTextLine line = layout.createLine();
        line.setNumColumns(4);
        line.setPosition(QPointF(0, y));
        // Overwritten on each pass, this ends as the top of the last line.
        third = y;
        y += line.height() + 100;
    }
    layout.endLayout();
    ASSERT_EQ(layout.lineCount(), 3);
    std::vector<GlyphOutline> records;
    // The clip starts 5 pixels into the third line, about 105 below the bottom of the second, so
    // the second line is kept for being next to it and not for touching it.
    layoutGlyphOutlines(layout, QPointF(), QRectF(0, third + 5, 100, 10), records);
    EXPECT_EQ(charactersOf(records), QStringLiteral("twosix"));
}
