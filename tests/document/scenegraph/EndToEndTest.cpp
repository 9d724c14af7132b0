// Whole documents rendered by the graph to Validated at levels 0 and 2 and
// compared with a naive recursive reference in double precision (straight
// alpha, each composite stored in 8 bits), within 1 LSB: the document the
// main window makes from a host image, and a tree with groups, pass-through,
// clipping and masks.
#include "GraphHarness.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
using Orvik::Document::Detail::cSceneGraph;
namespace sge = Orvik::Document::Detail;

namespace {

// Both sides divide by 4, so level 2 is exactly 275 by 192 pixels.
constexpr ISize kE2EDoc{1100, 768};

// Rectangles are written for a 256x192 sketch of the document.
IRect at4(int l, int t, int r, int b)
{
    // Multiplying by 4 puts each edge on the block grid. The sketch's full width of 256 reaches
    // column 1024, so 76 columns at the right of the document stay uncovered by it.
    return {l * 4, t * 4, r * 4, b * 4};
}

std::uint32_t mix32(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^
                      d * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Samples constant over the document's 4x4 blocks, so level 2 is exact.
struct Blocks {
    std::uint32_t seed = 0;
    int fixedAlpha = -1; // >= 0: that alpha everywhere
    // Coordinates are the document's. The layers' planes and the reference both call this, so they
    // share samples without storing them. A fixed alpha applies to channels 13 and 14, and 0
    // counts as fixed, giving a blank layer.
    std::uint8_t at(int id, int x, int y) const
    {
        const std::uint32_t h = mix32(seed, std::uint32_t(x >> 2), std::uint32_t(y >> 2), std::uint32_t(id));
        if (id == 13 || id == 14) {
            if (fixedAlpha >= 0)
                return std::uint8_t(fixedAlpha);
            static const std::uint8_t levels[] = {0, 40, 128, 201, 255, 255, 90, 255};
            return levels[h % 8];
        }
        return std::uint8_t(h >> 8);
    }
};

// One node of the reference tree; rectangles on the 4-pixel grid.
struct Ref {
    // Clip exists only in this tree. A document has no such layer, so it is turned into a base and
    // flagged layers above it when the layers are made.
    enum Kind { Leaf, PassGroup, Group, Clip } kind = Leaf;
    std::uint32_t id = 0;
    IRect rect;
    // Content and mask cover the same rectangle, and they differ by seed.
    Blocks content, mask;
    bool masked = false;
    float opacity = 1, fill = 1;
    bool clippedFlag = false;
    std::vector<Ref> children; // bottom first; for Clip the base first
};

// Colours run from 0 to 255 and alpha from 0 to 1.
struct RefPixel {
    double c[3] = {0, 0, 0};
    double a = 0;
};

// Draws c at alpha a over d and rounds as byte storage would. A colour of 255 at alpha 0.2 over
// opaque black gives 51, and over an empty pixel it gives 255. Without any alpha the colour is set
// to zero, which avoids dividing by zero.
void over(RefPixel& d, const double c[3], double a)
{
    const double outA = a + d.a * (1 - a);
    for (int k = 0; k < 3; ++k)
        d.c[k] = outA > 0 ? std::round((c[k] * a + d.c[k] * d.a * (1 - a)) / outA) : 0;
    d.a = std::round(outA * 255) / 255;
}

bool inside(const IRect& r, int x, int y)
{
    return x >= r.left && y >= r.top && x < r.right && y < r.bottom;
}

// Without a mask everything shows. With one, whatever lies outside the node's rectangle is hidden.
double maskAt(const Ref& n, int x, int y)
{
    if (!n.masked)
        return 255;
    return inside(n.rect, x, y) ? n.mask.at(14, x, y) : 0;
}

// Draws one node over d and recurses into its children. With plainCombiner set, a leaf or group
// ignores its own opacity and fill, which the clipping case needs for its base.
void composite(RefPixel& d, const Ref& n, int x, int y, bool plainCombiner = false)
{
    const double opacity = plainCombiner ? 1.0 : double(n.opacity) * n.fill;
    switch (n.kind) {
    case Ref::Leaf: {
        if (!inside(n.rect, x, y))
            return;
        // Mask and alpha are combined and rounded before opacity: 128 under a mask of 90 becomes
        // 45.
        const double a = std::round(n.content.at(13, x, y) * maskAt(n, x, y) / 255.0);
        const double c[3] = {double(n.content.at(2, x, y)), double(n.content.at(3, x, y)),
                             double(n.content.at(4, x, y))};
        over(d, c, a / 255.0 * opacity);
        return;
    }
    // The children go straight onto the backdrop without a buffer between. The group's own opacity
    // and mask play no part here.
    case Ref::PassGroup:
        for (const Ref& c : n.children)
            composite(d, c, x, y);
        return;
    case Ref::Group: {
        // An isolated group starts from an empty pixel, so its children do not see what lies
        // below. Mask and opacity are applied once, to the finished result.
        RefPixel g;
        for (const Ref& c : n.children)
            composite(g, c, x, y);
        g.a = std::round(g.a * maskAt(n, x, y)) / 255.0;
        over(d, g.c, g.a * opacity);
        return;
    }
    case Ref::Clip: {
        RefPixel g;
        const Ref& base = n.children.front();
        // The base is drawn at full opacity because its opacity is applied to the whole run at the
        // end. Using it here as well would count it twice.
        composite(g, base, x, y, true);
        for (std::size_t i = 1; i < n.children.size(); ++i)
            composite(g, n.children[i], x, y);
        // The run is shown with the base's alpha, not the alpha gathered in g, so clipped layers
        // cannot reach beyond the base.
        const double baseA =
            inside(base.rect, x, y) ? std::round(base.content.at(13, x, y) * maskAt(base, x, y) / 255.0) : 0;
        // Only the base's opacity is used, not its fill, so a base in these trees keeps a fill of
        // 1.
        over(d, g.c, baseA / 255.0 * base.opacity);
        return;
    }
    }
}

ChannelPtr maskChannel(const Ref& n)
{
    ChannelPtr m = ChannelPtr::make(ISize{n.rect.width(), n.rect.height()}, int(DataStorage::kTypeUInt8));
    for (int t = 0; t < m->tileCount(); ++t) {
        const IRect r = m->tileRect(t);
        // Rows in the buffer are 64 samples apart, also in tiles cut short at the edge. The
        // samples are looked up in document coordinates, hence the added corner.
        DataChannel::TileReadWrite w(m.data(), t);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                w.data()[(y - r.top) * 64 + (x - r.left)] = n.mask.at(14, x + n.rect.left, y + n.rect.top);
    }
    return m;
}

// The document layers of a reference node list, top first, as a group holds them.
std::vector<Layer::ptr_t> layersOf(const std::vector<Ref>& bottomFirst);

// Expects a leaf or a group. Clipping nodes must have been expanded by layersOf, or they would
// come out as ordinary groups.
Layer::ptr_t layerOf(const Ref& n)
{
    Layer::ptr_t l;
    if (n.kind == Ref::Leaf) {
        // The plane counts from its own corner, so the rectangle's corner is added to reach
        // document coordinates.
        const Blocks c = n.content;
        const IRect r = n.rect;
        l = Layer::ptr_t(newRaster(n.id, planeFrom(ISize{r.width(), r.height()}, [&](int id, int x, int y) {
                                       return c.at(id, x + r.left, y + r.top);
                                   }),
                                   r.left, r.top));
    } else {
        auto* g = new LayerGroup;
        g->SetId(n.id);
        g->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
        LayerCombiner::ptr_t comb(new LayerCombiner);
        comb.data()->SetMode(n.kind == Ref::PassGroup ? LayerCombiner::kPassThrough : LayerCombiner::kNormal);
        g->SetCombiner(comb);
        // layersOf already returns the children top first, so they are appended as they come.
        for (const Layer::ptr_t& c : layersOf(n.children))
            g->ChildrenForEdit().push_back(c);
        l = Layer::ptr_t(g);
    }
    setOpacity(*l.data(), n.opacity, n.fill);
    if (n.masked) {
        l.data()->SetMask(maskChannel(n));
        // The mask starts at the rectangle's corner, matching where the reference looks it up.
        l.data()->SetMaskOffset(IPoint{n.rect.left, n.rect.top});
    }
    if (n.clippedFlag)
        l.data()->SetFlags(l->GetFlags() | Layer::Clipped);
    if (n.kind == Ref::Leaf)
        l.data()->CalcBounds(nullptr);
    return l;
}

std::vector<Layer::ptr_t> layersOf(const std::vector<Ref>& bottomFirst)
{
    std::vector<Layer::ptr_t> out;
    // Walks backwards to turn the tree's bottom-first order into the top-first order of a group.
    for (auto it = bottomFirst.rbegin(); it != bottomFirst.rend(); ++it) {
        if (it->kind == Ref::Clip) {
            // A clipping group is its base with the clipped layers above it.
            std::vector<Ref> run(it->children.begin(), it->children.end());
            // Starts at 1 to leave the base unflagged. The flags go on a copy, so the reference
            // tree itself is unchanged. The recursive call then puts the clipped layers first and
            // the base last.
            for (std::size_t i = 1; i < run.size(); ++i)
                run[i].clippedFlag = true;
            for (const Layer::ptr_t& l : layersOf(run))
                out.push_back(l);
            continue;
        }
        out.push_back(layerOf(*it));
    }
    return out;
}

Ref leaf(std::uint32_t id, IRect rect, std::uint32_t seed, float opacity = 1, float fill = 1, int fixedAlpha = -1)
{
    Ref r;
    r.id = id;
    r.rect = rect;
    r.content.seed = seed;
    r.content.fixedAlpha = fixedAlpha;
    r.opacity = opacity;
    r.fill = fill;
    return r;
}

// Takes the node by value and returns the changed copy, so it can wrap a leaf or a group in place.
Ref withMask(Ref r, std::uint32_t seed)
{
    r.masked = true;
    r.mask.seed = seed;
    return r;
}

// The rectangle of a group serves only to bound its mask, so nodes without a mask can pass an
// empty one.
Ref node(Ref::Kind kind, std::uint32_t id, IRect rect, std::vector<Ref> children, float opacity = 1)
{
    Ref r;
    r.kind = kind;
    r.id = id;
    r.rect = rect;
    r.children = std::move(children);
    r.opacity = opacity;
    return r;
}

// Renders the tree at level 0, then at level 2 through a view at 1/4, and
// compares both with the reference.
void checkAgainstReference(const std::vector<Ref>& bottomFirst, int tolerance)
{
    DocumentData::ptr_t doc = documentOf(kE2EDoc, {});
    auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
    for (const Layer::ptr_t& l : layersOf(bottomFirst))
        root->ChildrenForEdit().push_back(l);

    cSceneGraph g(0, false);
    int validated = 0;
    // Counts the finished passes. The total is checked after both renders.
    QObject::connect(&g, &cSceneGraph::Validated, [&] { ++validated; });
    auto compare = [&](int level) {
        // A failed assertion leaves this lambda only, so the steps after the call still run.
        ASSERT_LT(level, g.Composite().levelCount());
        const PixelPlane& out = g.Composite().level(level).plane;
        // The level must be fully up to date before its pixels are read, or old content could be
        // compared.
        ASSERT_TRUE(g.Composite().level(level).dirty.isEmpty()) << level;
        int worst = 0, opaque = 0;
        const PlanePixels outAt(out);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                RefPixel want;
                // A pixel at level 2 is checked against the document pixel at four times its
                // position, which is exact for samples constant over 4x4 blocks.
                for (const Ref& n : bottomFirst)
                    composite(want, n, x << level, y << level);
                const Pixel got = outAt.at(x, y);
                const int wantA = int(std::lround(want.a * 255));
                worst = std::max(worst, std::abs(got.a - wantA));
                // Colour is compared only where something should show, since a clear pixel's
                // colour is arbitrary.
                if (wantA > 0) {
                    ++opaque;
                    const int gc[3] = {got.r, got.g, got.b};
                    for (int k = 0; k < 3; ++k)
                        worst = std::max(worst, std::abs(gc[k] - int(want.c[k])));
                }
                if (worst > tolerance) {
                    ADD_FAILURE() << "level " << level << " at " << x << "," << y << " got " << got.r << ","
                                  << got.g << "," << got.b << "," << got.a << " want " << want.c[0] << ","
                                  << want.c[1] << "," << want.c[2] << "," << wantA;
                    return;
                }
            }
        // Over a third of the pixels must show something, so that an empty render cannot pass.
        EXPECT_GT(opaque, out.width() * out.height() / 3) << level;
    };
    showDocument(g, doc);
    g.Validate(sge::SGValidateFullSync);
    ASSERT_EQ(g.GetRunState(), cSceneGraph::Idle);
    compare(0);

    FakeViewport view;
    // One quarter is two halvings, which is why level 2 is expected below.
    view.scale = 0.25;
    view.visible = DRect{0, 0, double(kE2EDoc.width), double(kE2EDoc.height)};
    g.SetViewport(&view);
    // The document has not changed since the first pass, so it is marked for redrawing before the
    // second.
    g.InvalidateNode(0, DataStorage::ChannelSet(kRgba));
    g.Validate(sge::SGValidateViewSync);
    // The view was declared after the graph and is destroyed before it, so the graph must let go
    // of it first.
    g.SetViewport(nullptr);
    EXPECT_EQ(validated, 2);
    EXPECT_EQ(g.CompositePyramid().currentLevel(), 2);
    compare(2);
}

} // namespace

TEST(SceneGraphEndToEnd, TheDocumentMadeFromAHostImage)
{
    // Layers 1 and 2 share seed 77 and so have the same colours. They differ in alpha: layer 1 has
    // varying alpha, while layer 2 is opaque behind a mask with a seed of its own.
    const IRect all{0, 0, kE2EDoc.width, kE2EDoc.height};
    // Bottom first: background colour, background (blank), foreground (the
    // host image, opaque, its alpha moved into the mask), original (the
    // host image as sent).
    checkAgainstReference({
        leaf(4, all, 0, 1, 1, 255),
        leaf(3, all, 0, 1, 1, 0),
        withMask(leaf(2, all, 77, 1, 1, 255), 78),
        leaf(1, all, 77),
    }, 1);
}

// Two levels of 8-bit intermediate planes (the clipping group inside the
// group) and the Normal combine's own rounding: the same layers flat already
// differ from this reference by 2 at a few pixels, so 2 is the bound here.
TEST(SceneGraphEndToEnd, GroupsPassThroughClippingAndMasks)
{
    // The clipping node repeats the id of its base, 21, as it has no layer itself. Several leaves
    // reach past the mask of group 20, which checks that they are cut off at its rectangle.
    checkAgainstReference({
        leaf(1, at4(0, 0, 256, 192), 11, 1, 1, 255),
        node(Ref::PassGroup, 10, {},
             {leaf(2, at4(16, 8, 200, 160), 12, 0.8f), withMask(leaf(3, at4(64, 40, 256, 192), 13, 1, 0.7f), 14)}),
        withMask(node(Ref::Group, 20, at4(32, 32, 224, 176),
                      {node(Ref::Clip, 21, {},
                            {withMask(leaf(21, at4(40, 24, 180, 150), 15, 0.6f), 16), leaf(22, at4(0, 0, 256, 192), 17),
                             leaf(23, at4(100, 60, 240, 180), 18, 0.5f)}),
                       leaf(24, at4(120, 100, 220, 188), 19)},
                      0.7f),
                 20),
    }, 2);
}
