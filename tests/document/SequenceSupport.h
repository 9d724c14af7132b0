#pragma once
// What the seeded edit and merge sequences share: samples of any element
// type and their hashes, the walk over a document's layers, a copy of a
// document for a fresh drawing, and the makers their random builders draw
// layers and effects with. A maker draws in a fixed order: a seed keeps
// giving the same documents.

#include "document/DocumentData.h"
#include "document/LayerBlending.h"
#include "document/LayerGroup.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include "DocumentTestSupport.h"
#include "scenegraph/NodeHarness.h"

#include <QColor>
#include <QCryptographicHash>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Orvik::Document::SequenceSupport {

// ---- samples of any element type

inline std::vector<char> bytesOf(const DataStorage::DataChannel& ch)
{
    std::vector<char> bytes(std::size_t(ch.width()) * std::size_t(ch.height()) *
                            std::size_t(ch.elementSize()));
    if (!bytes.empty())
        DataStorage::getData(ch, ch.rect(), bytes.data(), 0);
    return bytes;
}

// Sample i scaled to 0..1 whatever the element type.
inline double unitSample(const std::vector<char>& bytes, int type, std::size_t i)
{
    switch (type) {
    case DataStorage::kTypeUInt16: {
        std::uint16_t v;
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        return v / 65535.0;
    }
    case DataStorage::kTypeFloat: {
        float v;
        std::memcpy(&v, bytes.data() + 4 * i, 4);
        return v;
    }
    default:
        return std::uint8_t(bytes[i]) / 255.0;
    }
}

// The uniform bytes of one sample of value (0..255) in type.
inline std::vector<char> sampleOf(int type, int value)
{
    std::vector<char> v;
    if (type == DataStorage::kTypeUInt16) {
        const std::uint16_t s = std::uint16_t(value * 257);
        v.resize(2);
        std::memcpy(v.data(), &s, 2);
    } else if (type == DataStorage::kTypeFloat) {
        const float s = float(value) / 255.0f;
        v.resize(4);
        std::memcpy(v.data(), &s, 4);
    } else {
        v.push_back(char(std::uint8_t(value)));
    }
    return v;
}

inline QByteArray md5Hex(const std::vector<char>& bytes)
{
    return QCryptographicHash::hash(QByteArray(bytes.data(), int(bytes.size())), QCryptographicHash::Md5)
        .toHex();
}

// A channel's size and the start of its hash; "none" for no channel.
inline QString hashOf(const DataStorage::DataChannel* ch)
{
    if (!ch)
        return QStringLiteral("none");
    return QStringLiteral("%1x%2/%3")
        .arg(ch->width())
        .arg(ch->height())
        .arg(QString::fromLatin1(md5Hex(bytesOf(*ch)).left(12)));
}

// The bytes of channel id of p as the view shows them: colour under zero
// alpha, never seen, is zero.
inline std::vector<char> seenBytes(const DataStorage::PixelPlane& p, int id)
{
    const DataStorage::DataChannel* ch = p.getChannel(id);
    std::vector<char> bytes = bytesOf(*ch);
    const DataStorage::DataChannel* a = p.getChannel(DataStorage::kChAlpha);
    if (a && ((1u << id) & DataStorage::kColorGroupMask)) {
        const std::vector<char> alpha = bytesOf(*a);
        const std::size_t size = std::size_t(ch->elementSize());
        for (std::size_t k = 0; k * size < bytes.size(); ++k)
            if (unitSample(alpha, a->type(), k) == 0.0)
                std::memset(bytes.data() + k * size, 0, size);
    }
    return bytes;
}

// Where channel id of p and of q differ most, colour weighted by its
// alpha as the view blends it (colour under zero alpha is never seen), the
// samples inside skip left out; of equal differences the first.
struct Difference {
    double by = 0; // 0..1
    int x = 0, y = 0;
    // The samples there (0..1), and their alphas when weighted.
    double first = 0, second = 0, firstAlpha = 1, secondAlpha = 1;
    bool weighted = false;
};

inline Difference largestDifference(const DataStorage::PixelPlane& p, const DataStorage::PixelPlane& q,
                                    int id, const std::vector<IRect>& skip = {})
{
    Difference out;
    const std::vector<char> x = bytesOf(*p.getChannel(id)), y = bytesOf(*q.getChannel(id));
    if (x == y)
        return out;
    const int type = p.getChannel(id)->type();
    const DataStorage::DataChannel* pa = p.getChannel(DataStorage::kChAlpha);
    const DataStorage::DataChannel* qa = q.getChannel(DataStorage::kChAlpha);
    out.weighted = pa && qa && ((1u << id) & DataStorage::kColorGroupMask);
    const std::vector<char> xa = out.weighted ? bytesOf(*pa) : std::vector<char>(),
                            ya = out.weighted ? bytesOf(*qa) : std::vector<char>();
    const auto alphaOf = [&](const std::vector<char>& alpha, const DataStorage::DataChannel* a,
                             std::size_t k) { return out.weighted ? unitSample(alpha, a->type(), k) : 1.0; };
    const std::size_t w = std::size_t(p.width()), n = w * std::size_t(p.height());
    std::vector<bool> skipped(n, false);
    for (const IRect& r : skip)
        for (int yy = std::max(0, r.top); yy < std::min(p.height(), r.bottom); ++yy)
            for (int xx = std::max(0, r.left); xx < std::min(p.width(), r.right); ++xx)
                skipped[std::size_t(yy) * w + std::size_t(xx)] = true;
    std::size_t where = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (skipped[k])
            continue;
        const double d = std::abs(unitSample(x, type, k) * alphaOf(xa, pa, k) -
                                  unitSample(y, type, k) * alphaOf(ya, qa, k));
        if (d > out.by) {
            out.by = d;
            where = k;
        }
    }
    out.x = int(where % w);
    out.y = int(where / w);
    out.first = unitSample(x, type, where);
    out.second = unitSample(y, type, where);
    out.firstAlpha = alphaOf(xa, pa, where);
    out.secondAlpha = alphaOf(ya, qa, where);
    return out;
}

// ---- the layers

// Cached bounds and storage still to be fitted are no part of a layer's value.
constexpr std::uint32_t kCacheFlags = Layer::MaskBoundsInFull | Layer::MaskBoundsDirty | Layer::BoundsInFull |
                                      Layer::BoundsDirty | Layer::MaskToFit | Layer::ContentToFit;

// Every layer below group, depth first, each handed the path of its parent
// below at ("/id" a level).
inline void walk(const Layer* group, const std::string& at,
                 const std::function<void(const Layer*, const std::string&)>& fn)
{
    for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(group)->Children()) {
        fn(c.get(), at);
        if (c->IsGroup())
            walk(c.get(), at + "/" + std::to_string(c->GetId()), fn);
    }
}

// Kind, flags less the cached ones, offsets and blend channels; the name
// too when named.
inline QString headline(const Layer* l, bool named)
{
    QString s = QStringLiteral("kind=%1").arg(l->GetKind());
    if (named)
        s += QStringLiteral(" name=") + l->GetName();
    return s + QStringLiteral(" flags=%1 offset=(%2,%3) maskOffset=(%4,%5) blend=%6")
                   .arg(l->GetFlags() & ~kCacheFlags, 0, 16)
                   .arg(l->GetOffset().x)
                   .arg(l->GetOffset().y)
                   .arg(l->GetMaskOffset().x)
                   .arg(l->GetMaskOffset().y)
                   .arg(l->GetBlendChannels().bits(), 0, 16);
}

// Whether a blur the drawing rounds at its outermost taps shows anywhere
// (shadows, glows, satin and the emboss family's smoothing).
inline bool hasBlur(const Layer* l)
{
    if (!l->IsVisible() && !l->IsGroup())
        return false;
    if (!(l->GetFlags() & Layer::EffectsDisabled))
        for (const LayerEffect::ptr_t& e : l->GetEffects())
            if (!e->disabled &&
                (qobject_cast<const DropShadow*>(e.get()) || qobject_cast<const OuterGlow*>(e.get()) ||
                 qobject_cast<const InnerShadow*>(e.get()) || qobject_cast<const InnerGlow*>(e.get()) ||
                 qobject_cast<const Satin*>(e.get()) || qobject_cast<const BaseEmboss*>(e.get())))
                return true;
    if (l->IsGroup())
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            if (hasBlur(c.get()))
                return true;
    return false;
}

// A new document holding doc's layers, for a graph of its own.
inline DocumentData::ptr_t sameLayers(const DocumentData& doc)
{
    DocumentData::ptr_t d(new DocumentData);
    d.data()->SetChannels(doc.GetChannels());
    d.data()->SetElementType(doc.GetElementType());
    d.data()->SetSize(doc.GetWidth(), doc.GetHeight());
    static_cast<LayerGroup*>(d.data()->RootForEdit().data())->ChildrenForEdit() =
        static_cast<const LayerGroup*>(doc.Root().get())->Children();
    return d;
}

// ---- the makers

// The seeded draws; every maker takes its numbers from here in the order it
// is written.
struct Dice {
    explicit Dice(unsigned seed) : rng(seed) {}
    std::mt19937 rng;

    // 0 to n - 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool coin() { return pick(2) == 1; }
    bool chance(int inN) { return pick(inN) == 0; }
    template <class T> T any(const std::vector<T>& v) { return v[std::size_t(pick(int(v.size())))]; }
};

// A blend mode of the table; never dissolve, whose noise follows the order
// pixels are drawn in, and pass-through only when asked for.
inline const LayerCombiner::ModeRow& anyMode(Dice& d, bool passThrough)
{
    for (;;) {
        const LayerCombiner::ModeRow& m = LayerCombiner::ModeTable[d.pick(30)];
        if (m.code > 0 && m.code != LayerCombiner::kDissolve &&
            (passThrough || m.code != LayerCombiner::kPassThrough))
            return m;
    }
}

inline LayerCombiner::ptr_t combinerOf(int mode, float opacity = 1.0f, float fill = 1.0f)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetMode(mode);
    c.data()->SetOpacity(opacity);
    c.data()->SetFillOpacity(fill);
    return c;
}

inline QColor anyColour(Dice& d)
{
    const int red = d.pick(256), green = d.pick(256), blue = d.pick(256);
    return QColor(red, green, blue);
}

enum class EffectKind { DropShadow, OuterGlow, Stroke, InnerShadow, Overlay };

// The bounds of an effect's drawn sizes (each drawn below its bound): the
// shadow's distance, the shadow's and glow's size less one, the stroke's
// width less one.
struct EffectReach {
    int distance;
    int size;
    int stroke;
};

// An effect of kind blending by c, in colour (an inner shadow keeps its
// own), its sizes drawn within reach.
inline LayerEffect::ptr_t effectOf(Dice& d, EffectKind kind, const QColor& colour,
                                   const LayerCombiner::ptr_t& c, const EffectReach& reach)
{
    switch (kind) {
    case EffectKind::DropShadow: {
        auto* e = new DropShadow;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(colour);
        e->params.distance = d.pick(reach.distance);
        e->params.angle = d.pick(360);
        e->params.size = 1 + d.pick(reach.size);
        return LayerEffect::ptr_t(e);
    }
    case EffectKind::OuterGlow: {
        auto* e = new OuterGlow;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(colour);
        e->params.size = 1 + d.pick(reach.size);
        return LayerEffect::ptr_t(e);
    }
    case EffectKind::Stroke: {
        auto* e = new ColorStroke;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(colour);
        e->params.size = 1 + d.pick(reach.stroke);
        e->params.position = d.pick(3);
        return LayerEffect::ptr_t(e);
    }
    case EffectKind::InnerShadow: {
        auto* e = new InnerShadow;
        e->params.combiner = c;
        return LayerEffect::ptr_t(e);
    }
    default: {
        auto* e = new ColorOverlay;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(colour);
        return LayerEffect::ptr_t(e);
    }
    }
}

// An RGBA plane of type and size, transparent but over area, which holds
// red, green, blue and alpha (0..255).
inline PlanePtr filledPlane(int type, ISize size, const IRect& area, const std::array<int, 4>& rgba)
{
    PlanePtr p = PlanePtr::make(DataStorage::ChannelSet(TestSupport::kRgba), type, size);
    const int channels[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                            DataStorage::kChAlpha};
    for (int i = 0; i < 4; ++i)
        p.data()
            ->getWritableChannel(channels[i])
            ->fillRect(area, sampleOf(type, rgba[std::size_t(i)]).data());
    return p;
}

// An 8-bit mask of size, white but over area, which holds value.
inline ChannelPtr maskOf(ISize size, const IRect& area, int value)
{
    ChannelPtr m = ChannelPtr::make(size, int(DataStorage::kTypeUInt8));
    const std::uint8_t full = 255, part = std::uint8_t(value);
    m.data()->fillRect(IRect{0, 0, size.width, size.height}, &full);
    m.data()->fillRect(area, &part);
    return m;
}

// Blend-if ranges: the layer's own four, then the underlying four.
inline LayerCombinerFilter::ptr_t blendIfOf(const std::array<std::uint8_t, 8>& ranges)
{
    LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
    std::copy(ranges.begin(), ranges.begin() + 4, f.data()->thisLayer);
    std::copy(ranges.begin() + 4, ranges.end(), f.data()->underlying);
    return f;
}

} // namespace Orvik::Document::SequenceSupport
