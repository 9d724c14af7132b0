#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <map>
#include <tuple>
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

// Outlines already loaded, at the origin, by font engine and glyph: a text
// shows few distinct glyphs, and loading an outline runs the font's hinting.
// Valid while the layouts' font engines live (one drawing).
struct GlyphPathCache {
    // Engine, glyph, and the glyph's own offset (26.6 fixed point).
    using Key = std::tuple<const void*, std::uint32_t, int, int>;
    std::map<Key, QPainterPath> paths;
};

// Appends the glyphs of every line of layout that meets clip (all lines when
// clip is not valid), in line order, then visual item order and glyph order.
// Changes the layout's engine (itemizing, releasing memory): no other thread
// may use the layout meanwhile.
void layoutGlyphOutlines(QTextLayout& layout, QPointF pos, QRectF clip, std::vector<GlyphOutline>& out,
                         GlyphPathCache* cache = nullptr);

// The glyphs of one line of a laid-out engine; origin is the layout's
// position plus the caller's offset.
void lineGlyphOutlines(QTextEngine* engine, int line, QPointF origin, std::vector<GlyphOutline>& out,
                       GlyphPathCache* cache = nullptr);

} // namespace Orvik::Document
