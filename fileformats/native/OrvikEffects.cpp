/*
 * Converts layer effects to and from the tagged records of an effects block. When reading, the
 * entry table is loaded first, each record is opened separately, and its tag picks the reader that
 * builds the effect; numbers that are not finite are replaced before the layer receives it.
 * Several kinds have two tags, one for a shorter or older layout and one for the current layout.
 * Both are read, but only the current one is written. When writing, the records come first and the
 * table of tags and lengths last, so the byte counts returned by the writers become part of the
 * file.
 */
#include "fileformats/native/OrvikEffects.h"

#include "color/ColorExchange.h"
#include "document/Layer.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectsContour.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/native/RecordIO.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik::Document::FileFormat {

namespace {

// Record tags of the effects block.
enum EffectTag : std::uint32_t {
    // These numbers are stored in files and must not be renumbered. Colour overlay and colour
    // stroke have a single layout.
    kTagColorOverlay = 14,
    kTagColorStroke = 15,
    // The tags named Short mark records that end before the contour; for the drop shadow the
    // knock-out flag is absent too. Their full counterparts are 46 to 50.
    kTagShortDropShadow = 16,
    // Tags 17 to 19 share the older emboss layout read by readLegacyEmboss, and 43 to 45 are the
    // same three kinds in the current layout.
    kTagLegacyBevel = 17,
    kTagLegacyEmboss = 18,
    kTagLegacyScarf = 19,
    kTagShortInnerGlow = 20,
    kTagShortInnerShadow = 21,
    kTagShortOuterGlow = 22,
    kTagShortSatin = 24,
    kTagBevel = 43,
    kTagEmboss = 44,
    kTagScarf = 45,
    kTagInnerShadow = 46,
    kTagInnerGlow = 47,
    kTagOuterGlow = 48,
    kTagDropShadow = 49,
    kTagSatin = 50,
};

// The result is never null, so callers may go on changing it, as readLegacyEmboss does when it
// replaces the opacity.
LayerCombiner::ptr_t readCombiner(BaseReadWrite& s)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    const std::uint32_t mode = s.readU32();
    const float opacity = s.readFloat();
    c.detach()->SetMode(int(mode));
    // Any number that is not finite is kept as NaN, past the setter's clamp,
    // for the effect's check to replace by its kind's default.
    if (std::isfinite(opacity))
        c.detach()->SetOpacity(opacity);
    else
        c.detach()->opacity = std::numeric_limits<float>::quiet_NaN();
    return c;
}

// A missing combiner is written with the values of a newly constructed one. The fields cannot
// simply be left out, because the reader expects them in every record.
int writeCombiner(BaseReadWrite& s, const LayerCombiner::ptr_t& c)
{
    const LayerCombiner fallback;
    const LayerCombiner& k = c ? *c : fallback;
    return s.writeU32(std::uint32_t(k.mode)) + s.writeFloat(k.opacity);
}

// The head of every kind outside the emboss family.
void readHead(BaseReadWrite& s, LayerEffect& e, LayerCombiner::ptr_t& combiner, DataStorage::ColorExchange& colour)
{
    e.disabled = s.readU8() != 0;
    combiner = readCombiner(s);
    colour = readColor(s);
}

int writeHead(BaseReadWrite& s, const LayerEffect& e, const LayerCombiner::ptr_t& combiner,
              const DataStorage::ColorExchange& colour)
{
    return s.writeU8(e.disabled ? 1 : 0) + writeCombiner(s, combiner) + writeColor(s, colour);
}

// The stream deals in unsigned words and the cast restores the sign: 0xFFFFFFD3 is read as -45.
std::int32_t readInt(BaseReadWrite& s)
{
    return std::int32_t(s.readU32());
}

int writeInt(BaseReadWrite& s, std::int32_t v)
{
    return s.writeU32(std::uint32_t(v));
}

// Glow ranges are stored signed and limited to 1..100 on reading.
std::int32_t readRange(BaseReadWrite& s)
{
    // The value is made signed before it is limited, so a stored -5 becomes 1; as an unsigned word
    // it would be huge and end up as 100.
    return std::clamp(readInt(s), 1, 100);
}

// The parameter full tells the two layouts apart. For a short record the knock-out flag and the
// contour keep the values the effect was constructed with.
LayerEffect::ptr_t readDropShadow(BaseReadWrite& s, bool full)
{
    auto* e = new DropShadow;
    // Ownership is taken before the first read, because a read may throw and the effect would
    // otherwise leak. The plain pointer remains only as typed access to the parameters. The other
    // readers here follow the same pattern.
    LayerEffect::ptr_t held(e);
    DropShadow::EffectParams& p = e->params;
    readHead(s, *e, p.combiner, p.colour);
    p.distance = readInt(s);
    p.angle = readInt(s);
    p.spread = readInt(s);
    p.size = readInt(s);
    if (full) {
        p.layerKnocks = s.readU8() != 0;
        readContour(s, p.contour);
    }
    return held;
}

// Laid out like the drop shadow, with choke in the place of spread and no knock-out flag before
// the contour.
LayerEffect::ptr_t readInnerShadow(BaseReadWrite& s, bool full)
{
    auto* e = new InnerShadow;
    LayerEffect::ptr_t held(e);
    InnerShadow::EffectParams& p = e->params;
    readHead(s, *e, p.combiner, p.colour);
    p.distance = readInt(s);
    p.angle = readInt(s);
    p.choke = readInt(s);
    p.size = readInt(s);
    if (full)
        readContour(s, p.contour);
    return held;
}

LayerEffect::ptr_t readSatin(BaseReadWrite& s, bool full)
{
    auto* e = new Satin;
    LayerEffect::ptr_t held(e);
    Satin::EffectParams& p = e->params;
    readHead(s, *e, p.combiner, p.colour);
    p.distance = readInt(s);
    p.angle = readInt(s);
    p.size = readInt(s);
    // The invert flag belongs to both layouts; only the contour after it depends on full.
    p.invert = s.readU8() != 0;
    if (full)
        readContour(s, p.contour);
    return held;
}

// Inner and outer glow share one layout and differ in a single field, choke or spread. The pointer
// to member tells the template which one receives the first number after the head.
template <class Glow> LayerEffect::ptr_t readGlow(BaseReadWrite& s, bool full, std::int32_t Glow::EffectParams::*first)
{
    auto* e = new Glow;
    LayerEffect::ptr_t held(e);
    typename Glow::EffectParams& p = e->params;
    readHead(s, *e, p.combiner, p.colour);
    p.*first = readInt(s);
    // Limited while reading, so a stored 0 becomes 1 and 500 becomes 100; the numbers before and
    // after it are taken as they are.
    p.range = readRange(s);
    p.size = readInt(s);
    if (full)
        readContour(s, p.contour);
    return held;
}

LayerEffect::ptr_t readColorOverlay(BaseReadWrite& s)
{
    auto* e = new ColorOverlay;
    LayerEffect::ptr_t held(e);
    readHead(s, *e, e->params.combiner, e->params.colour);
    return held;
}

LayerEffect::ptr_t readColorStroke(BaseReadWrite& s)
{
    auto* e = new ColorStroke;
    LayerEffect::ptr_t held(e);
    ColorStroke::EffectParams& p = e->params;
    readHead(s, *e, p.combiner, p.colour);
    p.size = readInt(s);
    // The value is dropped but has to be consumed, or it would be taken for the smooth field and
    // shift everything behind it.
    s.readU32(); // filler, written as 100
    p.smooth = readInt(s);
    p.fourth = readInt(s);
    const std::uint8_t position = s.readU8();
    // Codes 2 and 3 are centre and outside. Every other code, be it 1, 0 or 9, means inside, so an
    // unknown position does not fail the read.
    p.position = position == 2 ? LayerEffect::Centre : position == 3 ? LayerEffect::Outside : LayerEffect::Inside;
    return held;
}

// The caller owns the returned object. The default branch serves both plain emboss tags, current
// and legacy, since callers pass only the six tags of this family.
BaseEmboss* newEmboss(std::uint32_t tag)
{
    switch (tag) {
    case kTagBevel:
    case kTagLegacyBevel:
        return new Bevel;
    case kTagScarf:
    case kTagLegacyScarf:
        return new Scarf;
    default:
        return new Emboss;
    }
}

// These seven signed numbers are the part both emboss layouts have in common. writeEmbossEffect
// repeats the same order, so the two lists must change together.
void readEmbossParameters(BaseReadWrite& s, BaseEmboss::EffectParams& p)
{
    for (std::int32_t* v : {&p.size, &p.smooth, &p.angle, &p.altitude, &p.depth, &p.border, &p.gradient})
        *v = readInt(s);
}

// Codes 1..3 are the positions 0..2; anything else keeps the kind's own.
void readEmbossPosition(BaseReadWrite& s, BaseEmboss::EffectParams& p)
{
    // The byte is consumed whether or not it is usable: 3 gives position 2, while 0 or 4 leaves
    // the position set by the constructor.
    const std::uint8_t code = s.readU8();
    if (code >= 1 && code <= 3)
        p.position = code - 1;
}

// This family has a head of its own, with two combiners followed by two colours, so readHead does
// not apply.
LayerEffect::ptr_t readEmboss(BaseReadWrite& s, std::uint32_t tag)
{
    BaseEmboss* e = newEmboss(tag);
    LayerEffect::ptr_t held(e);
    BaseEmboss::EffectParams& p = e->params;
    e->disabled = s.readU8() != 0;
    p.highlightCombiner = readCombiner(s);
    p.shadowCombiner = readCombiner(s);
    p.highlightColor = readColor(s);
    p.shadowColor = readColor(s);
    readEmbossParameters(s, p);
    p.isUp = s.readU8() != 0;
    readEmbossPosition(s, p);
    return held;
}

// The older layout: no shadow mode (Normal) and no up flag; the opacities
// are whole percents after the colours.
LayerEffect::ptr_t readLegacyEmboss(BaseReadWrite& s, std::uint32_t tag)
{
    BaseEmboss* e = newEmboss(tag);
    LayerEffect::ptr_t held(e);
    BaseEmboss::EffectParams& p = e->params;
    e->disabled = s.readU8() != 0;
    p.highlightCombiner = readCombiner(s);
    // This layout stores no shadow combiner, so a new one is made here to carry the shadow opacity
    // set below.
    p.shadowCombiner = LayerCombiner::ptr_t(new LayerCombiner);
    p.highlightColor = readColor(s);
    p.shadowColor = readColor(s);
    const std::uint32_t highlight = s.readU32();
    const std::uint32_t shadow = s.readU32();
    // This replaces the opacity that readCombiner has just taken from the record. Whole percents
    // are capped before the division: 75 gives 0.75 and 250 gives 1.
    p.highlightCombiner.detach()->SetOpacity(float(std::min<std::uint32_t>(highlight, 100)) / 100.f);
    p.shadowCombiner.detach()->SetOpacity(float(std::min<std::uint32_t>(shadow, 100)) / 100.f);
    readEmbossParameters(s, p);
    readEmbossPosition(s, p);
    return held;
}

} // namespace

// Gives the tag under which an effect is written, which is the current layout where a kind has
// two. 0 means the type is not stored, and writeEffectsBlock leaves such effects out.
std::uint32_t effectRecordTag(int type)
{
    switch (type) {
    case LayerEffect::TypeEmboss:
        return kTagEmboss;
    case LayerEffect::TypeColorOverlay:
        return kTagColorOverlay;
    case LayerEffect::TypeDropShadow:
        return kTagDropShadow;
    case LayerEffect::TypeInnerShadow:
        return kTagInnerShadow;
    case LayerEffect::TypeSatin:
        return kTagSatin;
    case LayerEffect::TypeOuterGlow:
        return kTagOuterGlow;
    case LayerEffect::TypeInnerGlow:
        return kTagInnerGlow;
    case LayerEffect::TypeColorStroke:
        return kTagColorStroke;
    case LayerEffect::TypeBevel:
        return kTagBevel;
    case LayerEffect::TypeScarf:
        return kTagScarf;
    default:
        return 0;
    }
}

namespace {

// The short and the full tag of a kind lead to the same reader, and the comparison with the full
// tag supplies its full argument: tag 16 gives false and tag 49 gives true. An unknown tag returns
// null without reading anything.
LayerEffect::ptr_t readEffectOfTag(std::uint32_t tag, BaseReadWrite& s)
{
    switch (tag) {
    case kTagColorOverlay:
        return readColorOverlay(s);
    case kTagColorStroke:
        return readColorStroke(s);
    case kTagShortDropShadow:
    case kTagDropShadow:
        return readDropShadow(s, tag == kTagDropShadow);
    case kTagLegacyBevel:
    case kTagLegacyEmboss:
    case kTagLegacyScarf:
        return readLegacyEmboss(s, tag);
    case kTagShortInnerGlow:
    case kTagInnerGlow:
        return readGlow<InnerGlow>(s, tag == kTagInnerGlow, &InnerGlow::EffectParams::choke);
    case kTagShortInnerShadow:
    case kTagInnerShadow:
        return readInnerShadow(s, tag == kTagInnerShadow);
    case kTagShortOuterGlow:
    case kTagOuterGlow:
        return readGlow<OuterGlow>(s, tag == kTagOuterGlow, &OuterGlow::EffectParams::spread);
    case kTagShortSatin:
    case kTagSatin:
        return readSatin(s, tag == kTagSatin);
    case kTagBevel:
    case kTagEmboss:
    case kTagScarf:
        return readEmboss(s, tag);
    default:
        return LayerEffect::ptr_t();
    }
}

} // namespace

LayerEffect::ptr_t readEffect(std::uint32_t tag, BaseReadWrite& s)
{
    LayerEffect::ptr_t effect = readEffectOfTag(tag, s);
    // This also replaces the NaN that readCombiner and readContour leave on purpose, so the
    // readers for single kinds should be reached through this function. An unknown tag leaves
    // effect null and is passed on as null.
    if (effect)
        replaceNonFinite(*effect.detach());
    return effect;
}

// Everything is read into locals and assigned at the end, so a failure partway leaves the contour
// as it was. All points come first and all their flags after them.
void readContour(BaseReadWrite& s, EffectsContour& c)
{
    QString name = readString(s);
    const std::int32_t noise = readInt(s);
    const bool antialias = s.readU8() != 0;
    const std::uint32_t n = s.readU32();
    // Each point takes 16 bytes and its flag one more: refuse counts the
    // record cannot hold before sizing anything by them.
    const qint64 left = bytesLeft(s);
    // With 100 bytes left, 100 / 17 is 5: five points need 85 bytes and pass, six would need 102
    // and are refused.
    if (left < 0 || std::uint64_t(n) > std::uint64_t(left) / 17)
        throwFileFormatError("Read beyond of file!");
    std::vector<std::pair<float, float>> points;
    points.reserve(n);
    // A double beyond the float range would not convert; one that is not finite stays NaN for the
    // effect's check.
    const auto single = [](double v) {
        constexpr double top = std::numeric_limits<float>::max();
        // A stored 1e300 becomes the largest float and -1e300 its negative, while an infinity
        // becomes NaN and is not clamped.
        return std::isfinite(v) ? float(std::clamp(v, -top, top)) : std::numeric_limits<float>::quiet_NaN();
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = s.readDouble();
        const double y = s.readDouble();
        points.emplace_back(single(x), single(y));
    }
    std::vector<std::uint8_t> flags(n);
    // The result is compared with the request so that a short read is an error instead of leaving
    // the remaining flags at 0. With no points the call is skipped.
    if (n > 0 && s.readBytes(flags.data(), int(n)) != int(n))
        throwFileFormatError("Read beyond of file!");
    c.Name = std::move(name);
    c.Noise = noise;
    c.Antialias = antialias;
    c.Points = std::move(points);
    c.Smooth = std::move(flags);
}

// The coordinates are kept as floats and widened to doubles, so each point costs 16 bytes plus one
// for its flag, the 17 that readContour counts with.
int writeContour(BaseReadWrite& s, const EffectsContour& c)
{
    int n = writeString(s, c.Name);
    n += writeInt(s, c.Noise);
    n += s.writeU8(c.Antialias ? 1 : 0);
    // The number of points also stands for the number of flags. Three points with one flag store
    // that flag and two zeros, and flags beyond the points are not written.
    n += s.writeU32(std::uint32_t(c.Points.size()));
    for (const auto& [x, y] : c.Points)
        n += s.writeDouble(double(x)) + s.writeDouble(double(y));
    // One flag per point; a shorter flag list stores its missing flags as 0.
    for (std::size_t i = 0; i < c.Points.size(); ++i)
        n += s.writeU8(i < c.Smooth.size() ? c.Smooth[i] : 0);
    return n;
}

// Writes the current layout whatever layout the effect was read from, so its records go under the
// tags 43 to 45.
int writeEmbossEffect(BaseReadWrite& s, const BaseEmboss& e)
{
    const BaseEmboss::EffectParams& p = e.params;
    int n = s.writeU8(e.disabled ? 1 : 0);
    n += writeCombiner(s, p.highlightCombiner);
    n += writeCombiner(s, p.shadowCombiner);
    n += writeColor(s, p.highlightColor);
    n += writeColor(s, p.shadowColor);
    for (std::int32_t v : {p.size, p.smooth, p.angle, p.altitude, p.depth, p.border, p.gradient})
        n += writeInt(s, v);
    n += s.writeU8(p.isUp ? 1 : 0);
    // Shifted by one to undo the mapping in readEmbossPosition: positions 0..2 are stored as 1..3.
    return n + s.writeU8(std::uint8_t(p.position + 1));
}

// The type id decides the cast, so each class must report its own type. The records are in the
// full layout and belong with the tag from effectRecordTag; under a short tag the reader would
// stop before the contour. A type not listed writes nothing and returns 0.
int writeEffect(BaseReadWrite& s, const LayerEffect& e)
{
    switch (e.GetType()) {
    case LayerEffect::TypeEmboss:
    case LayerEffect::TypeBevel:
    case LayerEffect::TypeScarf:
        return writeEmbossEffect(s, static_cast<const BaseEmboss&>(e));
    case LayerEffect::TypeColorOverlay: {
        const auto& p = static_cast<const ColorOverlay&>(e).params;
        return writeHead(s, e, p.combiner, p.colour);
    }
    case LayerEffect::TypeColorStroke: {
        const auto& p = static_cast<const ColorStroke&>(e).params;
        int n = writeHead(s, e, p.combiner, p.colour);
        n += writeInt(s, p.size) + s.writeU32(100) + writeInt(s, p.smooth) + writeInt(s, p.fourth);
        // The reader takes 2 for centre and 3 for outside, so this relies on those enumerators
        // having the values 1 and 2.
        return n + s.writeU8(std::uint8_t(p.position + 1));
    }
    case LayerEffect::TypeDropShadow: {
        const auto& p = static_cast<const DropShadow&>(e).params;
        int n = writeHead(s, e, p.combiner, p.colour);
        n += writeInt(s, p.distance) + writeInt(s, p.angle) + writeInt(s, p.spread) + writeInt(s, p.size);
        // The reader looks for this flag and the contour only under the full tag.
        n += s.writeU8(p.layerKnocks ? 1 : 0);
        return n + writeContour(s, p.contour);
    }
    case LayerEffect::TypeInnerShadow: {
        const auto& p = static_cast<const InnerShadow&>(e).params;
        int n = writeHead(s, e, p.combiner, p.colour);
        n += writeInt(s, p.distance) + writeInt(s, p.angle) + writeInt(s, p.choke) + writeInt(s, p.size);
        return n + writeContour(s, p.contour);
    }
    case LayerEffect::TypeSatin: {
        const auto& p = static_cast<const Satin&>(e).params;
        int n = writeHead(s, e, p.combiner, p.colour);
        n += writeInt(s, p.distance) + writeInt(s, p.angle) + writeInt(s, p.size);
        n += s.writeU8(p.invert ? 1 : 0);
        return n + writeContour(s, p.contour);
    }
    case LayerEffect::TypeOuterGlow: {
        const auto& p = static_cast<const OuterGlow&>(e).params;
        int n = writeHead(s, e, p.combiner, p.colour);
        n += writeInt(s, p.spread) + writeInt(s, p.range) + writeInt(s, p.size);
        return n + writeContour(s, p.contour);
    }
    case LayerEffect::TypeInnerGlow: {
        const auto& p = static_cast<const InnerGlow&>(e).params;
        int n = writeHead(s, e, p.combiner, p.colour);
        n += writeInt(s, p.choke) + writeInt(s, p.range) + writeInt(s, p.size);
        return n + writeContour(s, p.contour);
    }
    default:
        return 0;
    }
}

void readEffectsBlock(BaseReadWrite& block, Layer& layer)
{
    RecordReader r;
    r.stream = &block;
    r.entries = readEntries(block);
    // Loading the entries moves the stream, so it is put back to the start of the block before any
    // record is opened.
    if (!block.seek(0))
        throwFileFormatError("Read beyond of file!");
    for (const RecordEntry& e : r.entries) {
        // An empty record cannot hold even the leading disabled byte, so it is passed over instead
        // of failing the whole block.
        if (e.length == 0)
            continue;
        auto w = r.open(e);
        // Entries are handled in table order. A tag that no reader knows yields null and is
        // skipped, so the remaining effects still load; a record that breaks off throws and ends
        // the block.
        if (LayerEffect::ptr_t effect = readEffect(e.tag, *w))
            layer.AddEffect(effect, -1);
    }
}

// Records are written back to back and the table follows them. Nothing separates the records, so
// the table's lengths are what tells them apart.
int writeEffectsBlock(BaseReadWrite& s, const std::vector<LayerEffect::ptr_t>& effects)
{
    EntryList entries;
    int n = 0;
    for (const LayerEffect::ptr_t& e : effects) {
        // Null pointers and types without a tag both end up as 0 and are skipped, leaving neither
        // bytes nor a table entry.
        const std::uint32_t tag = e ? effectRecordTag(e->GetType()) : 0;
        if (tag == 0)
            continue;
        const int len = writeEffect(s, *e);
        // The length comes from the writer's return value, not from the stream position. A writer
        // that left a field out of its sum would put a wrong length into the table.
        entries.push_back({tag, std::uint64_t(len)});
        n += len;
    }
    // Without any stored effect not even an empty table is written, and the caller sees 0 bytes.
    if (entries.empty())
        return 0;
    return n + writeEntries(s, entries);
}

} // namespace Orvik::Document::FileFormat
