// The adjustment node: adjusting the composite below only where it
// changed, working formats, opacity and masks, and the destination's
// alpha left alone even when the composite fails.
#include "NodeHarness.h"

#include "document/LayerKinds.h"
#include "document/scenegraph/AdjustNode.h"
#include "GraphHarness.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "storage/ColorHandles.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;

namespace {

// Inverts the colour channels it is asked for (8-bit or float planes),
// optionally in a float working format.
class InvertAdjustment : public Adjustment {
public:
    InvertAdjustment* Clone() const override { return new InvertAdjustment(*this); }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    // Channels and profile stay as the caller passed them. With workInFloat off nothing is
    // changed, and the node then works in its own format.
    void GetWorkingFormat(DataStorage::ChannelSet&, int& type, DataStorage::ProfileRef&) const override
    {
        if (workInFloat)
            type = DataStorage::kTypeFloat;
    }
    // Works in place: the destination already holds the composite below, so the source plane is
    // not needed. The ids stop at 12, which leaves alpha (13) and the Extra channel (16) alone.
    void Apply(const PixelPlane&, PixelPlane& destination, const ChannelRegion& dirty, DataStorage::ProgressData*,
               Buffers*) const override
    {
        seenType = destination.defaultType();
        for (int id = 1; id <= 12; ++id) {
            if (!dirty.channels().contains(id))
                continue;
            DataChannel* ch = destination.getWritableChannel(id);
            if (!ch)
                continue;
            // Inverting a pixel twice brings it back (100, 155, 100), so the result also depends
            // on each dirty pixel being visited once.
            for (const IRect& r : dirty.region(id).rects())
                invert(*ch, IRect::intersected(r, ch->rect()));
        }
    }

    // Only strength decides equality. The graph test uses this to tell a new object with equal
    // parameters from one with other parameters.
    bool IsEqual(const Adjustment& other) const override
    {
        const auto* o = dynamic_cast<const InvertAdjustment*>(&other);
        return o && o->strength == strength;
    }

    bool workInFloat = false;
    // Has no effect on the pixels; it gives two adjustments a parameter to differ in.
    int strength = 0;
    // The element type of the plane handed to the last Apply. Mutable because Apply is const.
    mutable int seenType = 0;

private:
    // Goes tile by tile, clipping the rectangle to each, and handles float values from 0 to 1 or
    // bytes from 0 to 255.
    static void invert(DataChannel& ch, const IRect& r)
    {
        for (int t = 0; t < ch.tileCount(); ++t) {
            const IRect tr = IRect::intersected(ch.tileRect(t), r);
            if (tr.isEmpty())
                continue;
            const IRect whole = ch.tileRect(t);
            // Opened only after the overlap check, so tiles outside the rectangle are not touched.
            DataChannel::TileReadWrite w(&ch, t);
            for (int y = tr.top; y < tr.bottom; ++y)
                for (int x = tr.left; x < tr.right; ++x) {
                    // The offset counts elements from the corner of the whole tile, not of the
                    // clipped part, with 64 elements to a row. In a tile starting at (64, 0),
                    // pixel (70, 3) is element 3 x 64 + 6 = 198.
                    const int k = (y - whole.top) * 64 + (x - whole.left);
                    if (ch.type() == DataStorage::kTypeFloat)
                        w.dataAs<float>()[k] = 1.0f - w.dataAs<float>()[k];
                    else
                        w.data()[k] = std::uint8_t(255 - w.data()[k]);
                }
        }
    }
};

// Takes the place of the layer's combiner to make the composite step fail in the middle of a
// render.
class ThrowingCombiner : public LayerCombiner {
public:
    // Overridden so that a copied combiner still throws; a copy of the base type would composite
    // normally.
    ThrowingCombiner* Clone() const override { return new ThrowingCombiner(*this); }
    void Combine(PixelPlane&, const Region&, const ChannelSet&, const PixelPlane&, const DataChannel*,
                 const IPoint&, bool, BufferMgr&, float, bool) override
    {
        throw std::runtime_error("combine failed");
    }
};

// Grey 100 with the given alpha over (0, 0, 64, 64) of a 256x256 document.
Layer* adjustBackdrop(std::uint8_t alpha)
{
    return newRaster(2, planeFrom({64, 64}, [alpha](int c, int, int) { return c == 13 ? alpha : 100; }), 0,
                     0);
}

// The layer takes the adjustment over through its pointer type. Tests may keep the raw pointer to
// read or change the adjustment, but only while the layer lives.
AdjustLayer* adjustLayer(InvertAdjustment* a, float opacity)
{
    auto* l = new AdjustLayer;
    l->SetId(1);
    l->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetOpacity(opacity);
    l->SetCombiner(c);
    l->SetAdjustment(Adjustment::ptr_t(a));
    return l;
}

// Builds a two-layer graph. The backdrop is added before the adjustment, since nodes go in from
// the bottom up, and adoptAll and prepare run before the test calls render. The layers are passed
// as raw pointers, so the test has to hold them for as long as the scene is used.
struct AdjustScene {
    AdjustScene(Layer* below, Layer* adjust) : g({256, 256})
    {
        g.add(below);
        node = static_cast<cAdjustLayerSG*>(g.add(adjust, new cAdjustLayerSG));
        g.adoptAll();
        g.prepare();
    }
    int at(int id, int x, int y) { return sampleAt(*g.composite.level(0).plane.getChannel(id), x, y); }

    NodeHarness g;
    cAdjustLayerSG* node = nullptr;
};

} // namespace

TEST(AdjustNode, AdjustsOnlyWhatLiesBelow)
{
    Layer::ptr_t below(adjustBackdrop(255));
    auto* a = new InvertAdjustment;
    Layer::ptr_t adjust(adjustLayer(a, 1.0f));
    AdjustScene s(below.data(), adjust.data());
    const IRect changed = s.g.render(0);
    // 255 - 100 = 155 in the colour, while the alpha stays as the backdrop gave it.
    EXPECT_EQ(s.at(2, 10, 10), 155);
    EXPECT_EQ(s.at(13, 10, 10), 255);
    // Transparent and untouched by any node below: nothing changes there.
    for (int id : {2, 13})
        EXPECT_EQ(s.at(id, 100, 100), 0) << id;
    // The area reported by render is that of the backdrop, not the whole 256 x 256 document,
    // although the adjustment layer itself has no bounds.
    EXPECT_EQ(changed, IRect(0, 0, 64, 64));
    // The Extra channel is the opaque source alpha and is never dirty.
    const PlaneRegionList::Level& lv = s.node->levels.level(0);
    ASSERT_TRUE(lv.plane.hasChannel(16));
    EXPECT_EQ(sampleAt(*lv.plane.getChannel(16), 200, 200), 255);
    EXPECT_FALSE(lv.dirty.channels().contains(16));
}

TEST(AdjustNode, OpacityAndMaskWeighTheAdjustmentAndKeepTheAlpha)
{
    // The colour is the one expected if the backdrop's alpha counted as opaque; the weighing by
    // alpha is worked out further down. A value of -1 leaves that mask out altogether, which
    // differs from a full mask of 255.
    struct Case {
        float opacity;
        int mask; // -1: none
        int colour;
        int vectorMask = -1; // -1: none
    } cases[] = {
        {1.0f, -1, 155},
        {0.5f, -1, 128}, // halfway between 100 and 155
        {1.0f, 128, 128},
        {1.0f, 0, 100},
        // A vector mask weighs like a mask, and the two multiply.
        {1.0f, -1, 128, 128},
        {1.0f, 128, 114, 128}, // 100 + 55 x (128 / 255)^2
        {1.0f, 255, 100, 0},
    };
    for (const Case& c : cases) {
        // Half-transparent, so that an alpha wrongly changed and an alpha wrongly left out of the
        // weighing both show.
        Layer::ptr_t below(adjustBackdrop(128));
        auto* a = new InvertAdjustment;
        Layer::ptr_t adjust(adjustLayer(a, c.opacity));
        if (c.mask >= 0) {
            ChannelPtr m = ChannelPtr::make(ISize{256, 256}, int(DataStorage::kTypeUInt8));
            const std::uint8_t v = std::uint8_t(c.mask);
            m.data()->fillRect({0, 0, 256, 256}, &v);
            adjust.data()->SetMask(m);
        }
        // The node takes a vector mask from the path's data holder, so the test puts a flat
        // channel there without drawing a path.
        if (c.vectorMask >= 0) {
            ChannelPtr m = ChannelPtr::make(ISize{256, 256}, int(DataStorage::kTypeUInt8));
            const std::uint8_t v = std::uint8_t(c.vectorMask);
            m.data()->fillRect({0, 0, 256, 256}, &v);
            DocPath::ptr_t path(new DocPath);
            path.data()->data = DocPath::DataPtr(new DocPath::sDataHolder);
            path.data()->data.data()->mask = m;
            adjust.data()->SetVectorMask(path);
        }
        AdjustScene s(below.data(), adjust.data());
        s.g.render(0);
        // Without a mask the backdrop counts as opaque; with one, its alpha weighs in.
        const int want = c.mask < 0 && c.vectorMask < 0 ? c.colour : 100 + (c.colour - 100) * 128 / 255;
        EXPECT_NEAR(s.at(2, 10, 10), want, 1) << c.opacity << " " << c.mask << " " << c.vectorMask;
        EXPECT_EQ(s.at(13, 10, 10), 128) << c.opacity << " " << c.mask << " " << c.vectorMask;
    }
}

TEST(AdjustNode, DissolveAtHalfOpacityAdjustsAboutHalfThePixels)
{
    // Masked, so that the dissolved alpha places the adjustment: each pixel
    // either keeps the backdrop's 100 or takes the inversion at the opacity.
    Layer::ptr_t below(adjustBackdrop(255));
    Layer::ptr_t adjust(adjustLayer(new InvertAdjustment, 0.5f));
    // Copied from the layer's own combiner to keep the opacity of 0.5, then given the new mode and
    // set back.
    LayerCombiner::ptr_t c(new LayerCombiner(*adjust->GetCombiner()));
    c.data()->SetMode(LayerCombiner::kDissolve);
    adjust.data()->SetCombiner(c);
    ChannelPtr m = ChannelPtr::make(ISize{256, 256}, int(DataStorage::kTypeUInt8));
    const std::uint8_t full = 255;
    m.data()->fillRect({0, 0, 256, 256}, &full);
    adjust.data()->SetMask(m);
    AdjustScene s(below.data(), adjust.data());
    s.g.render(0);
    int kept = 0, other = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int v = s.at(2, x, y);
            if (v == 100)
                ++kept;
            else
                ++other;
        }
    // Of 4096 pixels about 2048 should go each way, and a quarter is a loose bound for a scattered
    // pattern. Plain blending at half opacity would turn all of them to about 128 and leave none
    // kept.
    EXPECT_GT(kept, 64 * 64 / 4);
    EXPECT_GT(other, 64 * 64 / 4);
}

// The adjustment sees float planes while the node's own levels stay 8-bit. The value 100 becomes
// about 0.392, is inverted to 0.608 and returns as 155, with one level allowed for rounding.
TEST(AdjustNode, FloatWorkingFormatOnAnEightBitDocument)
{
    Layer::ptr_t below(adjustBackdrop(255));
    auto* a = new InvertAdjustment;
    a->workInFloat = true;
    Layer::ptr_t adjust(adjustLayer(a, 1.0f));
    AdjustScene s(below.data(), adjust.data());
    s.g.render(0);
    EXPECT_EQ(a->seenType, DataStorage::kTypeFloat);
    ASSERT_FALSE(s.node->workingLevels.isEmpty());
    EXPECT_EQ(s.node->workingLevels.level(0).plane.defaultType(), DataStorage::kTypeFloat);
    EXPECT_EQ(s.node->levels.level(0).plane.defaultType(), DataStorage::kTypeUInt8);
    EXPECT_NEAR(s.at(2, 10, 10), 155, 1);
    // Back in the node's own format: the working planes go.
    a->workInFloat = false;
    // The flag was changed behind the node's back through the raw pointer, so the area is marked
    // dirty by hand. The new format is taken up by the prepare and render that follow.
    s.node->AddDirtyRect(ChannelSet(kRgba), {0, 0, 64, 64});
    s.g.prepare();
    s.g.render(0);
    EXPECT_TRUE(s.node->workingLevels.isEmpty());
}

TEST(AdjustNode, DestinationAlphaIsRestoredWhenTheCompositeThrows)
{
    Layer::ptr_t below(adjustBackdrop(128));
    Layer::ptr_t adjust(adjustLayer(new InvertAdjustment, 1.0f));
    adjust.data()->SetCombiner(LayerCombiner::ptr_t(new ThrowingCombiner));
    AdjustScene s(below.data(), adjust.data());
    // The exception has to pass out of render, and the planes are looked at only afterwards.
    EXPECT_THROW(s.g.render(0), std::runtime_error);
    // Both alphas must be back at their own values: 128 in the composite and 255 in the Extra
    // channel. An alpha left opaque by the failed step would read 255 here.
    EXPECT_EQ(s.at(13, 10, 10), 128);
    EXPECT_EQ(sampleAt(*s.node->levels.level(0).plane.getChannel(16), 10, 10), 255);
}

// Renders one graph, then lets a second one adopt its nodes and looks at what is left pending. The
// second graph is not rendered, since the pending area alone tells whether a redraw is due.
TEST(AdjustNode, NextGraphRedrawsOnlyForOtherParameters)
{
    struct Case {
        const char* what;
        bool replace;
        int strength;
        bool redraw;
    } cases[] = {{"same adjustment", false, 0, false},
                 {"equal parameters", true, 0, false},
                 {"other parameters", true, 5, true}};
    for (const Case& c : cases) {
        Layer::ptr_t below(adjustBackdrop(255));
        Layer::ptr_t before(adjustLayer(new InvertAdjustment, 1.0f));
        AdjustScene s(below.data(), before.data());
        s.g.render(0);
        // The clone keeps the adjustment unless the case replaces it, so the first case differs
        // from the old layer in nothing.
        Layer::ptr_t after(before->Clone());
        if (c.replace) {
            auto* a = new InvertAdjustment;
            a->strength = c.strength;
            static_cast<AdjustLayer*>(after.data())->SetAdjustment(Adjustment::ptr_t(a));
        }
        NodeHarness next({256, 256});
        next.add(below.data());
        cBaseNodeSG* n = next.add(after.data(), new cAdjustLayerSG);
        // Adoption compares the new layers with those of the earlier graph, which is why that
        // scene must still be alive here.
        next.adoptAll(&s.g);
        EXPECT_EQ(!n->pending.isEmpty(), c.redraw) << c.what;
        if (c.redraw) {
            // Other parameters make the whole document pending, not merely the 64 x 64 backdrop.
            EXPECT_TRUE(sameArea(n->pending.totalRegion(), Region(IRect{0, 0, 256, 256}))) << c.what;
        }
    }
}

namespace {

// Inverts red, green and blue in an RGB working format in sRGB, whatever
// the document's channels.
class RgbInvertAdjustment : public Adjustment {
public:
    explicit RgbInvertAdjustment(DataStorage::ProfileRef srgb) : srgb_(std::move(srgb)) {}
    RgbInvertAdjustment* Clone() const override { return new RgbInvertAdjustment(*this); }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int&, DataStorage::ProfileRef& profile) const override
    {
        // The bits stand for channel ids: 2, 3 and 4 for the colours and 13 for alpha. The type is
        // left alone, so an 8-bit document gives the byte planes that Apply expects.
        channels = DataStorage::ChannelSet(0x201C);
        profile = srgb_;
    }
    void Apply(const PixelPlane&, PixelPlane& destination, const ChannelRegion& dirty, DataStorage::ProgressData*,
               Buffers*) const override
    {
        // Uses the area of all channels together, so that the three colours are inverted over the
        // same pixels whichever channel a change came from.
        const Region area = dirty.totalRegion();
        for (int id : {2, 3, 4}) {
            DataChannel* ch = destination.getWritableChannel(id);
            if (!ch)
                continue;
            for (const IRect& r0 : area.rects()) {
                const IRect r = IRect::intersected(r0, ch->rect());
                if (r.isEmpty())
                    continue;
                // Packed, with the rectangle's width as the row pitch for both reading and writing
                // back.
                std::vector<std::uint8_t> v(std::size_t(r.width() * r.height()));
                DataStorage::getData(*ch, r, v.data(), unsigned(r.width()));
                for (std::uint8_t& x : v)
                    x = std::uint8_t(255 - x);
                DataStorage::setData(*ch, r, v.data(), unsigned(r.width()));

            }
        }
    }
    bool IsEqual(const Adjustment& other) const override { return dynamic_cast<const RgbInvertAdjustment*>(&other); }

private:
    DataStorage::ProfileRef srgb_;
};

} // namespace

namespace {

// A profile of the colour services by name; empty when it has none.
DataStorage::ProfileRef profileOf(const char* name)
{
    const CMM::cProfile::ptr_t p =
        DataStorage::cManagerCMM_Profile::instance()->getProfile(QString::fromLatin1(name));
    // ProfileRef is made from a non-const pointer, whereas the manager hands out const profiles.
    return DataStorage::ProfileRef(const_cast<CMM::cProfile*>(p.get()));
}

} // namespace

// An adjustment working in RGB over CMYK and Lab documents: the composite
// below is converted to RGB, adjusted and converted back, as the colour
// engine converts each pixel on its own.
TEST(AdjustNode, WorkingFormatOfOtherChannelsOverCmykAndLab)
{
    // The services have to be registered before the profile manager is asked for; without it no
    // profile could be looked up.
    DataStorage::registerColorServices();
    ASSERT_TRUE(DataStorage::cManagerCMM_Profile::instance());
    const DataStorage::ProfileRef srgb = profileOf("*sRGB");
    struct Model {
        const char* name;
        std::uint32_t colour;
        const char* profile;
    };
    // Two tiles and a bit by one tile and a bit at 64 pixels a tile, so whole and partial tiles
    // are both converted.
    const ISize size{130, 70};
    // The masks hold the ids 5 to 8 for CMYK and 9 to 11 for Lab, to which 0x2000 adds the alpha,
    // id 13.
    for (const Model& m : {Model{"CMYK", 0x1E0, "*CMYK"}, Model{"Lab", 0xE00, "*Lab"}}) {
        SCOPED_TRACE(m.name);
        const DataStorage::ProfileRef profile = profileOf(m.profile);
        const DataStorage::ChannelSet colour(m.colour);
        // A gradient shifted by 37 for each channel, so mixed-up channels show. At (10, 2) channel
        // 5 holds 50 + 6 + 185 = 241. The alpha is opaque, so that no blending hides the
        // conversion.
        const PlanePtr below = planeFrom(
            size, [](int ch, int x, int y) { return std::uint8_t(ch == 13 ? 255 : (x * 5 + y * 3 + ch * 37) % 256); },
            m.colour | 0x2000);
        below.data()->setProfile(profile);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(m.colour | 0x2000));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(size.width, size.height);
        doc.data()->SetProfile(profile);
        auto* adjust = new AdjustLayer;
        adjust->SetId(1);
        adjust->SetBlendChannels(DataStorage::ChannelSet(m.colour | 0x2000));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        adjust->SetAdjustment(Adjustment::ptr_t(new RgbInvertAdjustment(srgb)));
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        // The document lists its children from the top down: the adjustment goes in before the
        // raster it adjusts, the reverse of the order used with the node harness.
        root->ChildrenForEdit().push_back(Layer::ptr_t(adjust));
        root->ChildrenForEdit().push_back(Layer::ptr_t(newRaster(2, below, 0, 0, m.colour | 0x2000)));
        Document::Detail::cSceneGraph g(0, false);
        showDocument(g, doc);
        g.Validate(Document::Detail::SGValidateFullSync);
        const PixelPlane& out = g.Composite().level(0).plane;
        ASSERT_EQ(out.size(), size);

        const DataStorage::PixelFormat own(colour, DataStorage::kTypeUInt8);
        const DataStorage::PixelFormat rgb(DataStorage::ChannelSet(0x1C), DataStorage::kTypeUInt8);
        // The expected pixels come from the same steps done by hand: document to RGB, inversion,
        // and back again. The formats leave alpha out, so a pixel has four bytes in CMYK and three
        // in Lab.
        const DataStorage::TransformRef there = DataStorage::getColorXForm(own, profile.get(), rgb, srgb.get());
        const DataStorage::TransformRef back = DataStorage::getColorXForm(rgb, srgb.get(), own, profile.get());
        ASSERT_TRUE(there && back);
        const int n = own.pixelSize();
        std::vector<std::uint8_t> src(std::size_t(size.width * size.height * n)), got(src.size());
        DataStorage::tGetData(*below, below->rect(), src.data(), 0, own);
        DataStorage::tGetData(out, out.rect(), got.data(), 0, own);
        // One counter holds channel values more than one level off the expected result, the other
        // those that equal a plain inversion in the document's own channels. The second guards
        // against a node that ignores the working format.
        int wrong = 0, naive = 0;
        for (int i = 0; i < size.width * size.height; ++i) {
            std::uint8_t mid[3], want[4];
            there->convert(src.data() + std::size_t(i * n), mid, 1);
            for (std::uint8_t& x : mid)
                x = std::uint8_t(255 - x);
            back->convert(mid, want, 1);
            for (int c = 0; c < n; ++c) {
                const int g0 = got[std::size_t(i * n + c)];
                wrong += std::abs(g0 - int(want[c])) > 1;
                naive += g0 == 255 - src[std::size_t(i * n + c)];
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_LT(naive, size.width * size.height * n / 2) << "inverted in the document's own channels";
    }
}

namespace {

// Paints a flat opaque colour, alpha included, as a fill layer does.
class FillAdjustment : public Adjustment {
public:
    FillAdjustment* Clone() const override { return new FillAdjustment(*this); }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    // Tells the node that the result carries its own alpha, so it is composited over the
    // backdrop's alpha instead of having that alpha put back.
    bool AffectsAlpha() const override { return true; }
    void Apply(const PixelPlane&, PixelPlane& destination, const ChannelRegion& dirty,
               DataStorage::ProgressData*, Buffers*) const override
    {
        for (int id : {2, 3, 4, 13}) {
            DataChannel* ch = destination.getWritableChannel(id);
            // Writes only channels that exist and are dirty, so the opaque fill does not spread to
            // places where nothing changed.
            if (!ch || !dirty.channels().contains(id))
                continue;
            const std::uint8_t v = id == 13 ? 255 : 200;
            for (const IRect& r : dirty.region(id).rects())
                ch->fillRect(IRect::intersected(r, ch->rect()), &v);
        }
    }
    bool IsEqual(const Adjustment& other) const override
    {
        return dynamic_cast<const FillAdjustment*>(&other);
    }
};

} // namespace

// An adjustment that writes alpha composites over the backdrop's own alpha:
// an opaque 200 at half opacity over grey 100 at alpha 128 gives
// alpha 0.5 + 0.5 x 128/255 and colour (0.5 x 200 + 0.5 x 128/255 x 100) / that.
// Levels made for an adjustment that left alpha alone (with the Extra
// channel) serve one writing alpha alike.
TEST(AdjustNode, AnAdjustmentWritingAlphaCompositesOverTheBackdropAlpha)
{
    // Each opacity runs twice: with the fill in place from the start, and with the fill put in
    // after an inversion has rendered, when levels with the Extra channel already exist.
    for (bool replacing : {false, true})
        for (float opacity : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(replacing ? "replacing an inversion" : "fresh") + " at " +
                         std::to_string(opacity));
            Layer::ptr_t below(adjustBackdrop(128));
            Layer::ptr_t adjust(adjustLayer(new InvertAdjustment, opacity));
            auto* l = static_cast<AdjustLayer*>(adjust.data());
            if (!replacing)
                l->SetAdjustment(Adjustment::ptr_t(new FillAdjustment));
            AdjustScene s(below.data(), adjust.data());
            s.g.render(0);
            if (replacing) {
                l->SetAdjustment(Adjustment::ptr_t(new FillAdjustment));
                // The adjustment was exchanged on the layer directly, so the test marks the 64 x
                // 64 area itself before preparing and rendering again.
                s.g.nodes.front().data()->AddDirtyRect(ChannelSet(kRgba), {0, 0, 64, 64});
                s.g.prepare();
                s.g.render(0);
            }
            const double ab = 128.0 / 255.0;
            // At opacity 0.5 the alpha is 0.5 + 0.5 x 0.502 = 0.751, or about 191.5 of 255, and
            // the colour is 125.1 / 0.751, about 166.6. At full opacity the fill covers
            // everything: alpha 255 and colour 200.
            const double ao = opacity + (1.0 - opacity) * ab;
            const double colour = (opacity * 200.0 + (1.0 - opacity) * ab * 100.0) / ao;
            EXPECT_NEAR(s.at(13, 10, 10), ao * 255.0, 1);
            EXPECT_NEAR(s.at(2, 10, 10), colour, 1);
            EXPECT_EQ(s.at(13, 100, 100), 0) << "nothing below there";
        }
}

namespace {

// Inverts one channel in a working format of the given channels and profile.
class WorkingInvertAdjustment : public Adjustment {
public:
    // The channels are a bit mask, whereas id is the number of the one channel to invert. Apply
    // does nothing when the destination lacks that channel.
    WorkingInvertAdjustment(std::uint32_t channels, int id, DataStorage::ProfileRef profile)
        : channels_(channels), id_(id), profile_(std::move(profile))
    {
    }
    WorkingInvertAdjustment* Clone() const override { return new WorkingInvertAdjustment(*this); }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    void GetWorkingFormat(DataStorage::ChannelSet& channels, int&,
                          DataStorage::ProfileRef& profile) const override
    {
        channels = DataStorage::ChannelSet(channels_);
        profile = profile_;
    }
    void Apply(const PixelPlane&, PixelPlane& destination, const ChannelRegion& dirty,
               DataStorage::ProgressData*, Buffers*) const override
    {
        DataChannel* ch = destination.getWritableChannel(id_);
        if (!ch)
            return;
        // Takes the dirty area of the working channel itself, so changes in the document's
        // channels must already have been carried over to it.
        for (const IRect& r0 : dirty.region(id_).rects()) {
            const IRect r = IRect::intersected(r0, ch->rect());
            if (r.isEmpty())
                continue;
            std::vector<std::uint8_t> v(std::size_t(r.width() * r.height()));
            DataStorage::getData(*ch, r, v.data(), unsigned(r.width()));
            for (std::uint8_t& x : v)
                x = std::uint8_t(255 - x);
            DataStorage::setData(*ch, r, v.data(), unsigned(r.width()));
        }
    }
    bool IsEqual(const Adjustment& other) const override
    {
        const auto* o = dynamic_cast<const WorkingInvertAdjustment*>(&other);
        // The profile is part of the comparison: two adjustments that differ in it alone are
        // unequal, which is the change the test below makes.
        return o && o->profile_ == profile_ && o->channels_ == channels_ && o->id_ == id_;
    }

private:
    std::uint32_t channels_;
    int id_;
    DataStorage::ProfileRef profile_;
};

} // namespace

// A working format that changes only its profile, the working planes kept,
// converts through the new profile: as a graph made afresh with it. Grey
// inverted at gamma 2.2 and at gamma 1.8 differ widely.
TEST(AdjustNode, AWorkingProfileChangedAloneIsTakenUp)
{
    DataStorage::registerColorServices();
    ASSERT_TRUE(DataStorage::cManagerCMM_Profile::instance());
    const DataStorage::ProfileRef srgb = profileOf("*sRGB");
    const ISize size{130, 70};
    const PlanePtr below = planeFrom(size, [](int ch, int x, int y) {
        return std::uint8_t(ch == 13 ? 255 : (x * 5 + y * 3 + ch * 37) % 256);
    });
    below.data()->setProfile(srgb);
    // Builds documents that differ only in the gray profile. They share the same backdrop plane,
    // so any difference in the composite comes from the working profile.
    auto docWith = [&](const char* gray) {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(kRgba));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(size.width, size.height);
        doc.data()->SetProfile(srgb);
        auto* adjust = new AdjustLayer;
        adjust->SetId(1);
        adjust->SetBlendChannels(DataStorage::ChannelSet(kRgba));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // The mask 0x2002 holds channel 1 and alpha, id 13; channel 1 is the one inverted.
        adjust->SetAdjustment(Adjustment::ptr_t(new WorkingInvertAdjustment(0x2002, 1, profileOf(gray))));
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        root->ChildrenForEdit().push_back(Layer::ptr_t(adjust));
        root->ChildrenForEdit().push_back(Layer::ptr_t(newRaster(2, below, 0, 0)));
        return doc;
    };
    // The graphs read the documents as they render: kept alive meanwhile.
    const DocumentData::ptr_t first = docWith("*Gray_2.2"), second = docWith("*Gray_1.8");
    // One graph sees only the second document and gives the reference. The other renders the first
    // document and then the second, so it has working planes made under the old profile.
    Document::Detail::cSceneGraph fresh(0, false), changed(0, false);
    showDocument(fresh, second);
    fresh.Validate(Document::Detail::SGValidateFullSync);
    showDocument(changed, first);
    changed.Validate(Document::Detail::SGValidateFullSync);
    // Taken before the second document is shown in the same graph, whose composite changes after
    // that.
    const PlanePixels before(changed.Composite().level(0).plane);
    showDocument(changed, second);
    changed.Validate(Document::Detail::SGValidateFullSync);
    const PlanePixels want(fresh.Composite().level(0).plane), got(changed.Composite().level(0).plane);
    int wrong = 0, differed = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // Compared without tolerance, since both graphs should run the same conversions on the
            // same pixels.
            wrong += got.at(x, y).r != want.at(x, y).r;
            differed += std::abs(before.at(x, y).r - want.at(x, y).r) > 8;
        }
    EXPECT_EQ(wrong, 0);
    // Keeps the comparison meaningful: if the two profiles gave nearly the same picture, a graph
    // still using the old one could pass. More than half of the 9100 pixels must differ by over 8
    // levels.
    EXPECT_GT(differed, size.width * size.height / 2) << "the two profiles give alike results";
}
