#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

class QTextEngine;
class QTextLayout;

namespace Orvik::Document {

// One glyph of a laid-out text as the toolkit would paint it.
struct GlyphOutline {
    uint32_t color = 0xFF000000; // ARGB: the character format's foreground, else opaque black
    uint16_t character = 0;      // the UTF-16 unit of the text at the glyph
    double baseline = 0;         // after a superscript or subscript shift
    QPainterPath outline;        // at its place, with underline, overline and strike-out bars
};

// Appends the glyphs of every line of layout that meets clip (all lines when
// clip is not valid), in line order, then visual item order and glyph order.
// Changes the layout's engine (itemizing, releasing memory): no other thread
// may use the layout meanwhile.
void layoutGlyphOutlines(QTextLayout& layout, QPointF pos, QRectF clip, std::vector<GlyphOutline>& out);

// The glyphs of one line of a laid-out engine; origin is the layout's
// position plus the caller's offset.
void lineGlyphOutlines(QTextEngine* engine, int line, QPointF origin, std::vector<GlyphOutline>& out);

} // namespace Orvik::Document
