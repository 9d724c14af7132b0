// Real layer effects through the scene graph's node: two drop shadows, an
// outer glow, a colour overlay and an inner shadow on one layer composite
// in stacking order, equal to a composite worked out here from each
// effect's own alpha. A graph redrawn after an edit equals one drawn afresh.
// A layer's opacity fades its effects wherever they draw.
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"

#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/adjustments/Adjustment_Invert.h"

#include "../scenegraph/GraphHarness.h"
#include "EffectTestSupport.h"

#include <QColor>

#include <cmath>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

constexpr int kDoc = 128;

bool inSquare(int x, int y)
{
    return x >= 40 && x < 88 && y >= 44 && y < 84;
}

LayerCombiner::ptr_t normalAt(float opacity)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetOpacity(opacity);
    return c;
}

struct Effects {
    DropShadow* blueShadow = new DropShadow;
    DropShadow* greenShadow = new DropShadow;
    OuterGlow* glow = new OuterGlow;
    ColorOverlay* overlay = new ColorOverlay;
    InnerShadow* inner = new InnerShadow;

    Effects()
    {
        blueShadow->params.combiner = normalAt(0.8f);
        blueShadow->params.colour = DataStorage::ColorExchange(QColor(0, 0, 255));
        blueShadow->params.distance = 10;
        blueShadow->params.size = 8;
        greenShadow->params.combiner = normalAt(0.6f);
        greenShadow->params.colour = DataStorage::ColorExchange(QColor(0, 255, 0));
        greenShadow->params.distance = 6;
        greenShadow->params.angle = 90;
        greenShadow->params.size = 6;
        glow->params.combiner = normalAt(0.5f);
        glow->params.size = 20; // reaching under both shadows
        overlay->params.combiner = normalAt(0.3f);
        overlay->params.colour = DataStorage::ColorExchange(QColor(0, 255, 0));
        inner->params.combiner = normalAt(0.7f);
    }
};

// Each effect's alpha (0..1) and colour over the document.
struct Drawn {
    std::vector<double> alpha;
    double colour[3];
    double opacity;
};

Drawn draw(const LayerEffect& e, const DataStorage::DataChannel& layerAlpha, const double colour[3])
{
    DataStorage::PixelPlane target(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8, ISize{kDoc, kDoc});
    IRect area{0, 0, kDoc, kDoc};
    DataStorage::BufferMgr buffers;
    e.Render(DataStorage::ChannelRegion(DataStorage::Region(area), DataStorage::ChannelSet(kRgba)), layerAlpha,
             1.0f, target, area, nullptr, buffers);
    Drawn d{EffectTest::samples(*target.getChannel(13), target.rect()), {colour[0], colour[1], colour[2]},
            e.GetCombiner()->opacity};
    return d;
}

void over(double c[3], const Drawn& d, int k)
{
    const double a = d.alpha[std::size_t(k)] * d.opacity;
    for (int i = 0; i < 3; ++i)
        c[i] = c[i] * (1 - a) + d.colour[i] * a;
}

} // namespace

TEST(EffectComposite, StylesCompositeInStackingOrder)
{
    for (bool swapShadows : {false, true}) {
        Effects fx;
        Layer::ptr_t layer(newRaster(
            2, planeFrom({kDoc, kDoc}, [](int c, int x, int y) { return c == 13 ? (inSquare(x, y) ? 255 : 0)
                                                                 : c == 2 ? 200
                                                                          : 0; }),
            0, 0));
        // Listed out of stacking order; same-type shadows keep the list's order.
        layer.data()->AddEffect(LayerEffect::ptr_t(fx.inner), -1);
        layer.data()->AddEffect(LayerEffect::ptr_t(fx.overlay), -1);
        layer.data()->AddEffect(LayerEffect::ptr_t(fx.glow), -1);
        layer.data()->AddEffect(LayerEffect::ptr_t(swapShadows ? fx.greenShadow : fx.blueShadow), -1);
        layer.data()->AddEffect(LayerEffect::ptr_t(swapShadows ? fx.blueShadow : fx.greenShadow), -1);
        Layer::ptr_t backdrop(
            newRaster(1, planeFrom({kDoc, kDoc}, [](int c, int, int) { return c == 13 ? 255 : 100; }), 0, 0));

        NodeHarness g({kDoc, kDoc});
        g.add(backdrop.data());
        g.add(layer.data());
        g.adoptAll();
        g.prepare();
        g.render(0);

        const DataStorage::DataChannel& alpha = *layer->GetPixels()->getChannel(13);
        const double blue[3] = {0, 0, 1}, green[3] = {0, 1, 0}, white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
        const Drawn first = draw(swapShadows ? *fx.greenShadow : *fx.blueShadow, alpha, swapShadows ? green : blue);
        const Drawn second = draw(swapShadows ? *fx.blueShadow : *fx.greenShadow, alpha, swapShadows ? blue : green);
        const Drawn glow = draw(*fx.glow, alpha, white);
        const Drawn overlay = draw(*fx.overlay, alpha, green);
        const Drawn inner = draw(*fx.inner, alpha, black);

        int worst = 0;
        for (int y = 0; y < kDoc; ++y)
            for (int x = 0; x < kDoc; ++x) {
                const int k = y * kDoc + x;
                double c[3] = {100 / 255.0, 100 / 255.0, 100 / 255.0};
                if (inSquare(x, y)) {
                    c[0] = 200 / 255.0;
                    c[1] = c[2] = 0;
                    over(c, overlay, k);
                    over(c, inner, k);
                } else {
                    over(c, first, k);
                    over(c, second, k);
                    over(c, glow, k);
                }
                for (int i = 0; i < 3; ++i) {
                    const int got = sampleAt(*g.composite.level(0).plane.getChannel(2 + i), x, y);
                    worst = std::max(worst, std::abs(got - int(std::lround(c[i] * 255))));
                }
            }
        EXPECT_LE(worst, 2) << (swapShadows ? "green shadow first" : "blue shadow first");
    }
}

TEST(EffectComposite, BevelPartsBlendInTurnThroughTheGraph)
{
    // A bevel's highlight and shadow parts blend one after the other with
    // their own combiners; inside the layer the composite is the layer's
    // colour under the white highlight, then the black shadow.
    Bevel* bevel = new Bevel;
    bevel->params.shadowCombiner.detach()->SetOpacity(0.6f);
    Layer::ptr_t layer(newRaster(
        2, planeFrom({kDoc, kDoc}, [](int c, int x, int y) { return c == 13 ? (inSquare(x, y) ? 255 : 0)
                                                             : c == 2 ? 200
                                                                      : 0; }),
        0, 0));
    layer.data()->AddEffect(LayerEffect::ptr_t(bevel), -1);
    Layer::ptr_t backdrop(
        newRaster(1, planeFrom({kDoc, kDoc}, [](int c, int, int) { return c == 13 ? 255 : 100; }), 0, 0));
    NodeHarness g({kDoc, kDoc});
    g.add(backdrop.data());
    g.add(layer.data());
    g.adoptAll();
    g.prepare();
    g.render(0);

    const DataStorage::DataChannel& alpha = *layer->GetPixels()->getChannel(13);
    DataStorage::PixelPlane target(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8, ISize{kDoc, kDoc});
    IRect area{0, 0, kDoc, kDoc};
    DataStorage::BufferMgr buffers;
    bevel->Render(DataStorage::ChannelRegion(DataStorage::Region(area), DataStorage::ChannelSet(kRgba)), alpha, 1.0f,
                  target, area, nullptr, buffers);
    const Drawn highlight{EffectTest::samples(*target.getChannel(13), target.rect()), {1, 1, 1}, 0.8};
    const Drawn shadow{EffectTest::samples(*target.getChannel(16), target.rect()), {0, 0, 0}, 0.6};
    int worst = 0, lit = 0;
    for (int y = 0; y < kDoc; ++y)
        for (int x = 0; x < kDoc; ++x) {
            if (!inSquare(x, y))
                continue;
            const int k = y * kDoc + x;
            double c[3] = {200 / 255.0, 0, 0};
            over(c, highlight, k);
            over(c, shadow, k);
            lit += highlight.alpha[std::size_t(k)] > 0 || shadow.alpha[std::size_t(k)] > 0;
            for (int i = 0; i < 3; ++i) {
                const int got = sampleAt(*g.composite.level(0).plane.getChannel(2 + i), x, y);
                worst = std::max(worst, std::abs(got - int(std::lround(c[i] * 255))));
            }
        }
    EXPECT_LE(worst, 2);
    EXPECT_GT(lit, 400);
}

// A shadow is drawn at its rounded offset; the composite is redrawn over
// the edited tiles grown by what the effect says it changes, in whole
// tiles. Where that edge falls on a tile boundary, the column or row the
// rounded offset adds beyond it must still be redrawn: a size of 1 blurs
// with sigma 1, whose taps two pixels out weigh about 0.056.
TEST(EffectComposite, ShadowsRedrawnAfterAnEditEqualAFreshDrawing)
{
    constexpr ISize doc{256, 256};
    struct Case {
        bool inner;
        int angle, distance, size, spread;
        IPoint tile; // the edited 64 x 64 tile
    } cases[] = {
        // offset (62.76, 5.49) truncates to 62 and rounds to 63; 62 + BlurRadius(1) = 64
        {false, 175, 63, 1, 0, {64, 64}},
        {false, 5, 63, 1, 0, {128, 64}},   // (-62.76, 5.49)
        {false, 95, 63, 1, 0, {64, 64}},   // (5.49, 62.76)
        {false, 265, 63, 1, 0, {64, 128}}, // (5.49, -62.76)
        {false, 175, 62, 2, 50, {64, 64}}, // 61.76; BlurRadius(2) = 3, a disc of 1 then sigma 1
        {true, 175, 63, 1, 0, {64, 64}},
        {true, 265, 63, 1, 0, {64, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.inner ? "inner" : "drop") << " angle " << c.angle << " distance "
                                        << c.distance << " size " << c.size);
        LayerEffect* e = nullptr;
        if (c.inner) {
            auto* s = new InnerShadow;
            s->params.combiner = normalAt(1.0f);
            s->params.angle = c.angle;
            s->params.distance = c.distance;
            s->params.size = c.size;
            s->params.choke = c.spread;
            e = s;
        } else {
            auto* s = new DropShadow;
            s->params.combiner = normalAt(1.0f);
            s->params.angle = c.angle;
            s->params.distance = c.distance;
            s->params.size = c.size;
            s->params.spread = c.spread;
            e = s;
        }
        // The drop shadow's layer gains an opaque tile, the inner shadow's loses one.
        const std::uint8_t before = c.inner ? 255 : 0, after = 255 - before;
        Layer::ptr_t layer(newRaster(
            1, planeFrom(doc, [&](int ch, int, int) { return ch == 13 ? before : std::uint8_t(200); }), 0, 0));
        layer.data()->AddEffect(LayerEffect::ptr_t(e), -1);
        Layer::ptr_t edited(layer->Clone());
        PlanePtr pixels = PlanePtr::make(*layer->GetPixels());
        pixels.data()->getWritableChannel(13)->fillRect({c.tile.x, c.tile.y, c.tile.x + 64, c.tile.y + 64}, &after);
        static_cast<RasterLayer*>(edited.data())->SetPixels(pixels);
        const Layer::ptr_t white = solidLayer(9, {0, 0, doc.width, doc.height}, 255, 255, 255, 255);

        Document::Detail::cSceneGraph redrawn(0, false), fresh(0, false);
        showDocument(redrawn, documentOf(doc, {layer, white}));
        redrawn.Validate(Document::Detail::SGValidateFullSync);
        showDocument(redrawn, documentOf(doc, {edited, white}));
        redrawn.Validate(Document::Detail::SGValidateFullSync);
        showDocument(fresh, documentOf(doc, {edited, white}));
        fresh.Validate(Document::Detail::SGValidateFullSync);

        // The blur's outermost taps, a pixel beyond the reach, weigh 0.005:
        // two levels at most.
        int worst = 0;
        IPoint at{-1, -1};
        for (int y = 0; y < doc.height; ++y)
            for (int x = 0; x < doc.width; ++x) {
                const Pixel p = pixelAt(*redrawn.GetCompositePlane(), x, y);
                const Pixel q = pixelAt(*fresh.GetCompositePlane(), x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d > worst) {
                    worst = d;
                    at = {x, y};
                }
            }
        EXPECT_LE(worst, 2) << "at " << at.x << "," << at.y;
    }
}

namespace {

enum class FadeKind { DropShadow, OuterGlow, StrokeOutside, StrokeCentre, InnerShadow, Satin, Emboss, Scarf };

LayerEffect* fadeEffect(FadeKind kind, int angle)
{
    switch (kind) {
    case FadeKind::DropShadow: {
        auto* s = new DropShadow;
        s->params.combiner = normalAt(1.0f);
        s->params.angle = angle;
        s->params.distance = 30;
        s->params.size = 5;
        return s;
    }
    case FadeKind::OuterGlow: {
        auto* s = new OuterGlow;
        s->params.combiner = normalAt(1.0f);
        s->params.colour = DataStorage::ColorExchange(QColor(0, 0, 255));
        s->params.size = 12;
        return s;
    }
    case FadeKind::StrokeOutside:
    case FadeKind::StrokeCentre: {
        auto* s = new ColorStroke;
        s->params.combiner = normalAt(1.0f);
        s->params.colour = DataStorage::ColorExchange(QColor(0, 160, 0));
        s->params.size = 6;
        s->params.position = kind == FadeKind::StrokeOutside ? LayerEffect::Outside : LayerEffect::Centre;
        return s;
    }
    case FadeKind::InnerShadow: {
        auto* s = new InnerShadow;
        s->params.combiner = normalAt(1.0f);
        s->params.angle = angle;
        s->params.distance = 8;
        s->params.size = 3;
        return s;
    }
    case FadeKind::Satin: {
        auto* s = new Satin;
        s->params.combiner = normalAt(1.0f);
        s->params.distance = 6;
        s->params.size = 5;
        return s;
    }
    case FadeKind::Emboss:
        return new Emboss;
    case FadeKind::Scarf:
        return new Scarf;
    }
    return nullptr;
}

// An opaque red 40 x 60 square at (left, 70) of a 256 x 256 document, in a
// layer no larger than the square.
Layer::ptr_t fadeSquare(std::uint32_t id, int left)
{
    PlanePtr p = planeFrom({40, 60}, [](int c, int, int) { return c == 13 ? 255 : c == 2 ? 220 : 0; });
    return Layer::ptr_t(newRaster(id, p, left, 70));
}

// The square's layer with two pixels at its left edge painted blue,
// sharing the other tiles with it as a brush stroke does: the graph
// redraws the tiles the layer and its effect change.
Layer::ptr_t paintedEdge(const Layer& square, int left)
{
    Layer::ptr_t edited(square.Clone());
    PlanePtr pixels = PlanePtr::make(*square.GetPixels());
    const IPoint at{int(square.GetOffset().x), int(square.GetOffset().y)};
    const std::uint8_t zero = 0, full = 255;
    for (IPoint p : {IPoint{left, 100}, IPoint{left + 1, 100}}) {
        const IRect r{p.x - at.x, p.y - at.y, p.x - at.x + 1, p.y - at.y + 1};
        pixels.data()->getWritableChannel(2)->fillRect(r, &zero);
        pixels.data()->getWritableChannel(4)->fillRect(r, &full);
    }
    static_cast<RasterLayer*>(edited.data())->SetPixels(pixels);
    return edited;
}

enum class FadeHolder { Layer, Group, ClippingBase };

// The styled square over white (or over nothing), as the layer itself,
// inside a group that carries the effect, or as the base of a clipping
// chain under a layer over its left half; the opacities are those of the
// layer, group or base.
// painted() is the same document with the square's edge painted, every
// other layer shared, so that a graph redraws only what the paint changes.
struct FadeScene {
    FadeHolder holder;
    int left;
    bool overWhite = true;
    Layer::ptr_t white = solidLayer(9, {0, 0, 256, 256}, 255, 255, 255, 255);
    Layer::ptr_t clipped = solidLayer(3, {left, 60, left + 20, 150}, 0, 0, 255, 255);
    Layer::ptr_t square, styled;

    FadeScene(FadeKind kind, int angle, FadeHolder h, int l, float opacity, float fill)
        : holder(h), left(l), square(fadeSquare(1, l))
    {
        clipped.data()->SetFlags(clipped->GetFlags() | Layer::Clipped);
        styled = holder == FadeHolder::Group ? groupOf(2, LayerCombiner::kNormal, {square}) : square;
        styled.data()->AddEffect(LayerEffect::ptr_t(fadeEffect(kind, angle)), -1);
        setOpacity(*styled.data(), opacity, fill);
    }

    DocumentData::ptr_t document(const Layer::ptr_t& top) const
    {
        std::vector<Layer::ptr_t> layers;
        if (holder == FadeHolder::ClippingBase)
            layers.push_back(clipped);
        layers.push_back(top);
        if (overWhite)
            layers.push_back(white);
        DocumentData::ptr_t doc = documentOf({256, 256}, {});
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        root->ChildrenForEdit() = layers;
        return doc;
    }
    DocumentData::ptr_t unpainted() const { return document(styled); }
    DocumentData::ptr_t painted() const
    {
        const Layer::ptr_t edited = paintedEdge(*square, left);
        if (holder != FadeHolder::Group)
            return document(edited);
        Layer::ptr_t group(styled->Clone());
        static_cast<LayerGroup*>(group.data())->ChildrenForEdit() = {edited};
        return document(group);
    }
};

PlanePtr fadeComposite(Document::Detail::cSceneGraph& g, const DocumentData::ptr_t& doc)
{
    showDocument(g, doc);
    g.Validate(Document::Detail::SGValidateFullSync);
    return g.GetCompositePlane();
}

} // namespace

// Over an opaque white backdrop a Normal layer at opacity o shows
// white + o x (what it shows at opacity 1 - white), its effects included,
// beyond the layer's own pixels too; after an edit as when drawn afresh.
TEST(EffectComposite, OpacityFadesEffectsWhereverTheyDraw)
{
    const struct Case {
        FadeKind kind;
        int angle;
        FadeHolder holder;
        float fill;
        int left;
    } cases[] = {
        {FadeKind::DropShadow, 180, FadeHolder::Layer, 1.0f, 180}, // the shadow beyond the layer's right edge
        {FadeKind::DropShadow, 180, FadeHolder::Layer, 1.0f, 100}, // the edit redraws tiles up to x 192
        {FadeKind::DropShadow, 0, FadeHolder::Layer, 1.0f, 40},
        {FadeKind::DropShadow, 90, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::DropShadow, -90, FadeHolder::Layer, 0.5f, 100},
        {FadeKind::OuterGlow, 0, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::StrokeOutside, 0, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::StrokeCentre, 0, FadeHolder::Layer, 0.5f, 100},
        {FadeKind::InnerShadow, 135, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::Satin, 0, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::Emboss, 0, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::Scarf, 0, FadeHolder::Layer, 1.0f, 100},
        {FadeKind::DropShadow, 180, FadeHolder::Group, 1.0f, 100},
        {FadeKind::OuterGlow, 0, FadeHolder::Group, 0.5f, 100},
        {FadeKind::DropShadow, 180, FadeHolder::ClippingBase, 1.0f, 180},
        {FadeKind::DropShadow, 180, FadeHolder::ClippingBase, 1.0f, 100},
        {FadeKind::StrokeOutside, 0, FadeHolder::ClippingBase, 1.0f, 100},
    };
    constexpr float kOpacity = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " angle " << c.angle << " holder "
                                        << int(c.holder) << " fill " << c.fill << " left " << c.left);
        const FadeScene opaque(c.kind, c.angle, c.holder, c.left, 1.0f, c.fill);
        const FadeScene faded(c.kind, c.angle, c.holder, c.left, kOpacity, c.fill);
        Document::Detail::cSceneGraph full(0, false), fresh(0, false), edited(0, false);
        const PlanePtr reference = fadeComposite(full, opaque.painted());
        const PlanePtr drawn = fadeComposite(fresh, faded.painted());
        fadeComposite(edited, faded.unpainted());
        const PlanePtr redrawn = fadeComposite(edited, faded.painted());
        for (const auto& [what, plane] : {std::pair{"fresh", drawn}, std::pair{"after an edit", redrawn}}) {
            int worst = 0, changed = 0;
            IPoint at{-1, -1};
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const Pixel f = pixelAt(*reference, x, y), p = pixelAt(*plane, x, y);
                    const int want[3] = {f.r, f.g, f.b}, got[3] = {p.r, p.g, p.b};
                    for (int k = 0; k < 3; ++k) {
                        const double v = 255 + double(kOpacity) * (want[k] - 255);
                        const int d = int(std::ceil(std::abs(got[k] - v)));
                        changed += want[k] != 255;
                        if (d > worst) {
                            worst = d;
                            at = {x, y};
                        }
                    }
                }
            EXPECT_LE(worst, 2) << what << " at " << at.x << "," << at.y;
            EXPECT_GT(changed, 1000) << what;
        }
    }
}

// Over transparency every redraw starts from a cleared composite where
// something was drawn before: after an edit the effects beyond the layer's
// pixels equal a fresh drawing, at any opacity.
TEST(EffectComposite, EffectsOverTransparencyRedrawAsAFreshDrawing)
{
    const struct Case {
        FadeKind kind;
        FadeHolder holder;
        float opacity;
    } cases[] = {
        {FadeKind::DropShadow, FadeHolder::Layer, 1.0f},
        {FadeKind::DropShadow, FadeHolder::Layer, 0.5f},
        {FadeKind::OuterGlow, FadeHolder::Layer, 1.0f},
        {FadeKind::StrokeOutside, FadeHolder::Layer, 1.0f},
        {FadeKind::DropShadow, FadeHolder::Group, 1.0f},
        {FadeKind::DropShadow, FadeHolder::Group, 0.5f},
        {FadeKind::DropShadow, FadeHolder::ClippingBase, 1.0f},
        {FadeKind::DropShadow, FadeHolder::ClippingBase, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(c.kind) << " holder " << int(c.holder) << " opacity " << c.opacity);
        FadeScene scene(c.kind, 180, c.holder, 100, c.opacity, 1.0f);
        scene.overWhite = false;
        Document::Detail::cSceneGraph fresh(0, false), edited(0, false);
        const PlanePtr drawn = fadeComposite(fresh, scene.painted());
        fadeComposite(edited, scene.unpainted());
        const PlanePtr redrawn = fadeComposite(edited, scene.painted());
        int worst = 0, shown = 0;
        IPoint at{-1, -1};
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const Pixel p = pixelAt(*redrawn, x, y), q = pixelAt(*drawn, x, y);
                const int d = std::max(
                    {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
                shown += q.a > 0 && (x < 100 || x >= 140);
                if (d > worst) {
                    worst = d;
                    at = {x, y};
                }
            }
        EXPECT_LE(worst, 1) << "at " << at.x << "," << at.y;
        EXPECT_GT(shown, 500);
    }
}

namespace {

enum class LevelKind { DropShadow, InnerShadow, OuterGlow, InnerGlow, Stroke };
// Where the effect sits: on the edited layer, on a group around it, on the
// layer inside a group, on the base of a clipping chain, on the layer inside
// a group that is such a base, or on the layer under an adjustment layer.
enum class LevelHolder { Layer, Group, InGroup, ClippingBase, InClippingBase, UnderAdjustment };

struct LevelCase {
    LevelKind kind;
    int distance; // the shadows' (angle 180: straight right); the stroke's smooth
    int size;
    int offset; // of the layer, x: its 64 x 64 tile at (256, 64) is edited
    ISize doc;
    LevelHolder holder = LevelHolder::Layer;
};

LayerEffect* levelEffect(const LevelCase& c)
{
    switch (c.kind) {
    case LevelKind::DropShadow: {
        auto* s = new DropShadow;
        s->params.combiner = normalAt(1.0f);
        s->params.angle = 180;
        s->params.distance = c.distance;
        s->params.size = c.size;
        return s;
    }
    case LevelKind::InnerShadow: {
        auto* s = new InnerShadow;
        s->params.combiner = normalAt(1.0f);
        s->params.angle = 180;
        s->params.distance = c.distance;
        s->params.size = c.size;
        s->params.choke = 0;
        return s;
    }
    case LevelKind::OuterGlow: {
        auto* s = new OuterGlow;
        s->params.combiner = normalAt(1.0f);
        s->params.colour = DataStorage::ColorExchange(QColor(0, 0, 255));
        s->params.size = c.size;
        return s;
    }
    case LevelKind::InnerGlow: {
        auto* s = new InnerGlow;
        s->params.combiner = normalAt(1.0f);
        s->params.colour = DataStorage::ColorExchange(QColor(0, 0, 255));
        s->params.size = c.size;
        return s;
    }
    case LevelKind::Stroke: {
        auto* s = new ColorStroke;
        s->params.combiner = normalAt(1.0f);
        s->params.colour = DataStorage::ColorExchange(QColor(0, 160, 0));
        s->params.size = c.size;
        s->params.smooth = c.distance;
        s->params.position = LayerEffect::Outside;
        return s;
    }
    }
    return nullptr;
}

// A blue layer over the document's left half, clipped to the layer below.
Layer::ptr_t clippedHalf(ISize doc)
{
    Layer::ptr_t clipped = solidLayer(3, {0, 0, doc.width / 2, doc.height}, 0, 0, 255, 255);
    clipped.data()->SetFlags(clipped->GetFlags() | Layer::Clipped);
    return clipped;
}

// The layers, top first, before and after the edit: the outer effects'
// layer (transparent) gains an opaque tile, the inner effects' (opaque)
// loses one; everything but the edited layer and its holder is shared.
std::pair<std::vector<Layer::ptr_t>, std::vector<Layer::ptr_t>> levelScene(const LevelCase& c)
{
    const bool inner = c.kind == LevelKind::InnerShadow || c.kind == LevelKind::InnerGlow;
    const std::uint8_t before = inner ? 255 : 0, after = 255 - before;
    Layer::ptr_t layer(newRaster(
        1, planeFrom(c.doc, [&](int ch, int, int) { return ch == 13 ? before : std::uint8_t(200); }),
        c.offset, 0));
    const bool onGroup = c.holder == LevelHolder::Group;
    if (!onGroup)
        layer.data()->AddEffect(LayerEffect::ptr_t(levelEffect(c)), -1);
    Layer::ptr_t edited(layer->Clone());
    PlanePtr pixels = PlanePtr::make(*layer->GetPixels());
    pixels.data()->getWritableChannel(13)->fillRect({256, 64, 320, 128}, &after);
    static_cast<RasterLayer*>(edited.data())->SetPixels(pixels);
    const Layer::ptr_t white = solidLayer(9, {0, 0, c.doc.width, c.doc.height}, 255, 255, 255, 255);

    switch (c.holder) {
    case LevelHolder::Layer:
        break;
    case LevelHolder::Group:
    case LevelHolder::InGroup:
    case LevelHolder::InClippingBase: {
        const Layer::ptr_t group = groupOf(2, LayerCombiner::kNormal, {layer});
        if (onGroup)
            group.data()->AddEffect(LayerEffect::ptr_t(levelEffect(c)), -1);
        Layer::ptr_t editedGroup(group->Clone());
        static_cast<LayerGroup*>(editedGroup.data())->ChildrenForEdit() = {edited};
        if (c.holder != LevelHolder::InClippingBase)
            return {{group, white}, {editedGroup, white}};
        const Layer::ptr_t clipped = clippedHalf(c.doc);
        return {{clipped, group, white}, {clipped, editedGroup, white}};
    }
    case LevelHolder::ClippingBase: {
        const Layer::ptr_t clipped = clippedHalf(c.doc);
        return {{clipped, layer, white}, {clipped, edited, white}};
    }
    case LevelHolder::UnderAdjustment: {
        auto* a = new AdjustLayer;
        a->SetId(4);
        a->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
        a->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        a->SetAdjustment(Adjustment::ptr_t(new Adjustment_Invert));
        const Layer::ptr_t adjust(a);
        return {{adjust, layer, white}, {adjust, edited, white}};
    }
    }
    return {{layer, white}, {edited, white}};
}


} // namespace

// Effect parameters round at every pyramid level, so a coarser level can
// reach further than the full-size reach halved: after an edit each level
// of the redrawn composite equals the same level drawn afresh. Each row
// sits where the full-size reach ends just inside a tile and a level's own
// reaches past it (1024 wide: two levels, 2048: three, 4096: four).
TEST(EffectComposite, EveryLevelRedrawnAfterAnEditEqualsAFreshDrawing)
{
    using K = LevelKind;
    using H = LevelHolder;
    const ISize two{1024, 128}, three{2048, 128}, four{4096, 128};
    const LevelCase cases[] = {
        // 320 + 61 + 2 is 383, a pixel short of the tile edge at 384; level 1
        // reaches 160 + 31 + 2 = 193, past 192.
        {K::DropShadow, 61, 1, 0, two},
        {K::DropShadow, 62, 1, -64, two}, // the tile at 192: level 1 x 160
        {K::DropShadow, 61, 2, 0, two},
        {K::DropShadow, 59, 3, 0, three}, // level 1 (30 + 3) and level 2 (15 + 2)
        {K::DropShadow, 58, 2, -64, three},
        {K::InnerShadow, 61, 1, 0, two},
        {K::InnerShadow, 58, 3, -64, three},
        // Off the tile grid the change is not snapped: a glow of size 1 at
        // offset 62 ends at 384 exactly; level 1 reaches 2 further.
        {K::OuterGlow, 0, 1, 62, two},
        {K::OuterGlow, 0, 4, 59, four}, // levels 1 to 3
        {K::InnerGlow, 0, 2, 61, four},
        {K::Stroke, 1, 1, 56, two},
        {K::DropShadow, 61, 1, 0, two, H::Group},
        {K::DropShadow, 61, 1, 0, two, H::InGroup},
        {K::DropShadow, 61, 1, 0, two, H::ClippingBase},
        {K::DropShadow, 61, 1, 0, two, H::InClippingBase},
        {K::DropShadow, 61, 1, 0, two, H::UnderAdjustment},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(c.kind) << " distance " << c.distance << " size " << c.size
                     << " offset " << c.offset << " width " << c.doc.width << " holder " << int(c.holder));
        const auto [before, after] = levelScene(c);
        Document::Detail::cSceneGraph redrawn(0, false), fresh(0, false);
        showEveryLevel(redrawn, c.doc, before, true);
        DataStorage::PlaneRegionList& levels = redrawn.Composite();
        for (int i = 0; i < levels.levelCount(); ++i)
            ASSERT_TRUE(levels.level(i).dirty.isEmpty()) << "level " << i << " current before the edit";
        showEveryLevel(redrawn, c.doc, after, false);
        showEveryLevel(fresh, c.doc, after, true);
        ASSERT_EQ(fresh.Composite().levelCount(), levels.levelCount());
        ASSERT_GE(levels.levelCount(), 2);

        for (int i = 0; i < levels.levelCount(); ++i) {
            // The blur at size 1 reaches a pixel past its radius, with taps of
            // weight 0.005 there: two levels at most, only there.
            const long size = std::lround(c.size * std::ldexp(1.0, -i));
            const bool blurred = c.kind != K::Stroke;
            const int allowed = blurred && size == 1 ? 2 : 0;
            const PixelPlane& p = levels.level(i).plane;
            const PixelPlane& q = fresh.Composite().level(i).plane;
            int worst = 0;
            IPoint at{-1, -1};
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const Pixel a = pixelAt(p, x, y), b = pixelAt(q, x, y);
                    const int d = std::max(
                        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                    if (d > worst) {
                        worst = d;
                        at = {x, y};
                    }
                }
            EXPECT_LE(worst, allowed) << "level " << i << " at " << at.x << "," << at.y;
        }
    }
}
