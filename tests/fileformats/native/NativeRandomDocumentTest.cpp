// Seeded random documents of what a user can build, through a native file
// and back: every layer field, effect and adjustment parameter, masks,
// pixels, metadata, profile and the composite must come back, and saving
// what was read must give the same bytes again.

#include "../RandomDocumentSupport.h"
#include "NativeDocumentSupport.h"
#include "support/EffectContours.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "document/LayerKinds.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/DropShadow.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"

#include <QBuffer>
#include <QDataStream>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace NativeTest;
using namespace RandomDocs;

namespace {

// What the generator chose, printed when a comparison fails.
using Recipe = std::ostringstream;

// Opacities a user reaches with the slider and by typing, the edges first.
float oddFraction(std::mt19937& rng)
{
    // A plain draw would seldom land on these: one step above clear, one step below opaque, both
    // ends, and 0.5, which is no whole 255th (127.5).
    static const float edges[] = {1.f / 255, 254.f / 255, 0.f, 1.f, 0.5f};
    if (coin(rng, 40))
        return edges[pick(rng, 0, 4)];
    // Whole 255ths, so 51 gives 0.2 and 255 gives exactly 1.
    return float(pick(rng, 0, 255)) / 255.f;
}

// Settings the file's layouts do not carry: an effect's fill opacity, the
// emboss family's contour (its drawing does not use it), the noise gradient
// map's dithering.
bool notInTheFile(const Scriptable& object, const QString& key, bool effect)
{
    // The FillOpacity ending counts for effects alone, so an adjustment key that ends the same way
    // is still varied and compared. The contour test goes by the object's class, since other
    // effects do have their contour changed.
    return (effect && key.endsWith(QLatin1String("FillOpacity"))) ||
           (qobject_cast<const BaseEmboss*>(&object) && key.contains(QLatin1String("/Contour/"))) ||
           key == QLatin1String("GradientMapNoise/Dithering");
}

// Changes the keys an object saves (numbers, flags, colours), then loads
// them back into it: what its own reader accepts, a user can set. Text keys
// stay (names, point lists).
void perturb(Scriptable& object, std::mt19937& rng, Recipe& recipe, bool effect)
{
    // Takes the object, a test for keys to leave alone, and one function each for whole and
    // fractional numbers. A whole number is either nudged or replaced by 0 to 100. A nudge keeps a
    // value that was not negative from going below 0: 3 moved by -7 gives 0, while -3 moved by 7
    // may become 4.
    perturbSettings(
        object, rng, recipe, [&](const QString& key) { return notInTheFile(object, key, effect); },
        [&](const QString&, int x) {
            return coin(rng) ? (x < 0 ? x + pick(rng, -7, 7) : std::max(0, x + pick(rng, -7, 7)))
                             : pick(rng, 0, 100);
        },
        [&](double x) {
            // A value from 0 to 1 is taken for a fraction and redrawn as a 255th; 1.0 itself
            // counts as one. Others move by at most 10 in quarter steps, so 30 with a draw of -6
            // becomes 28.5.
            return x >= 0 && x <= 1 ? double(pick(rng, 0, 255)) / 255.0
                                    : x + double(pick(rng, -40, 40)) / 4.0;
        });
}

// Builds one document from one seed. make() is the way in: it sets doc, colour and type, which the
// layer makers read, so none of them may run before it. All draws come from the single rng, so
// adding, dropping or moving a draw changes everything built after it for a given seed. The
// counters and ids are not reset, so each document needs a fresh Generator.
struct Generator {
    std::mt19937 rng;
    Recipe recipe;
    DocumentData* doc = nullptr;
    ChannelSet colour;
    int type = kTypeUInt8;
    // Shared by layers, selections, paths and LUT names, and raised for each new name, so that the
    // number handed on differs from one object to the next.
    int count = 0;
    // Layer ids from the random tree, from which make() picks the active ones. The two adjustments
    // added after the tree are not entered here.
    std::vector<std::uint32_t> ids;
    // Where the seed starts in the cycles of effect kinds and adjustment codes.
    int kindStart;
    int adjustments = 0;
    int effects = 0;

    // Kept after seeding rng because the LUT names need it.
    unsigned seed;

    // The start is even and at most 318. A full turn of 320 divides by both 10 and 16, so the
    // cycles go on without a jump when the seed passes 160: seed 161 starts at 2 just as seed 1
    // does.
    explicit Generator(unsigned s) : rng(s), kindStart(int(s % 160) * 2), seed(s) {}

    // Gives a layer what does not depend on its kind: name, combiner, flags, locks, blend-if,
    // mask, vector mask and effects. The makers call it last, once their own data is in place, and
    // group is true only for a LayerGroup. It writes each choice to the recipe as it goes, so a
    // failure can be read without running the seed again.
    void common(Layer& l, bool group)
    {
        l.SetName(randomName(rng, ++count));
        const LayerCombiner::ptr_t c = randomCombiner(rng, 29, group, &oddFraction);
        const int mode = c->mode;
        l.SetCombiner(c);
        const std::uint32_t flags = randomFlags(rng, l.GetFlags(),
                                                {Layer::Visible, Layer::MaskLinked, Layer::EffectsDisabled,
                                                 Layer::Clipped, Layer::VectorMaskLinked},
                                                group);
        l.SetFlags(flags);
        // 0 to 7 covers each combination of the three lowest lock bits.
        if (coin(rng, 30))
            l.SetLocks(std::uint32_t(pick(rng, 0, 7)));
        recipe << "  " << l.GetName().toStdString() << " mode " << mode << " opacity "
               << c->opacity << " fill " << c->fillOpacity << " flags 0x" << std::hex << flags << std::dec
               << " locks " << l.GetLocks() << "\n";
        if (coin(rng, 30)) {
            const LayerCombinerFilter::ptr_t f = randomBlendIf(rng);
            l.SetCombinerFilter(f);
            recipe << "    blend-if " << int(f->thisLayer[0]) << "," << int(f->thisLayer[1]) << ","
                   << int(f->thisLayer[2]) << "," << int(f->thisLayer[3]) << " / " << int(f->underlying[0])
                   << "," << int(f->underlying[1]) << "," << int(f->underlying[2]) << ","
                   << int(f->underlying[3]) << "\n";
        }
        const ISize size = doc->GetSize();
        if (coin(rng, 35)) {
            // The mask's size is drawn apart from the document's, from a single pixel to 8 more
            // than the document each way, so masks both smaller and larger than the canvas occur.
            const ISize m{pick(rng, 1, size.width + 8), pick(rng, 1, size.height + 8)};
            // A mask may be 8 bit in a document of another depth, so the file has to carry the
            // mask's own element type.
            const int maskType = coin(rng) ? kTypeUInt8 : type;
            l.SetMask(ChannelPtr(new DataChannel(patternChannel(m, maskType, rng() % 1000))));
            // Drawn even when it is not used. Without the call below the mask stays where SetMask
            // left it, which is why the recipe prints GetMaskOffset() and not this point.
            const IPoint at{pick(rng, -6, 6), pick(rng, -6, 6)};
            if (coin(rng))
                l.SetMaskOffset(at);
            recipe << "    mask " << m.width << "x" << m.height << " at " << l.GetMaskOffset().x << ","
                   << l.GetMaskOffset().y << "\n";
        }
        if (coin(rng, 25)) {
            l.SetVectorMask(randomPath(rng, size, true));
            recipe << "    vector mask\n";
        }
        if (coin(rng, 40)) {
            for (int k = pick(rng, 1, 3); k > 0; --k) {
                // The counter runs on across all layers of the document, so neighbouring effects
                // differ. Seed 1 starts at 2 and gives kinds 2, 3, 4 and so on, going back to 0
                // after 9.
                const int kind = (kindStart + effects++) % 10;
                LayerEffect::ptr_t e = createLayerEffect(kind);
                recipe << "    effect " << kind << ":";
                // contourOf gives null for an effect without a contour. The preset goes in before
                // perturb, so that the later changes start from the preset's values and are not
                // overwritten by it.
                if (EffectsContour* c = EffectTest::contourOf(*e.detach()); c && coin(rng)) {
                    const int preset = pick(rng, 0, EffectsContour::kPresetCount - 1);
                    c->SetPreset(preset);
                    recipe << " contour preset " << preset;
                }
                // The last argument marks this as an effect, which keeps its fill opacity out of
                // the changes.
                perturb(*e.detach(), rng, recipe, true);
                recipe << "\n";
                l.AddEffect(e, int(l.GetEffects().size()));
            }
        }
    }

    Layer* raster()
    {
        // randomRaster fills in the size and the uniform flag, which are wanted here only for the
        // recipe.
        ISize s;
        bool uniform = false;
        RasterLayer* l = randomRaster(rng, doc->GetSize(), colour, type, s, uniform);
        recipe << "  raster " << s.width << "x" << s.height << (uniform ? " uniform" : "") << " at "
               << l->GetOffset().x << "," << l->GetOffset().y << "\n";
        common(*l, false);
        return l;
    }

    Layer* adjustment()
    {
        auto* l = new AdjustLayer;
        // Kinds in turn from a place the seed picks, so a few seeds meet them all.
        const int code = 1 + (kindStart + adjustments++) % 16;
        // Seed 7 starts at 14 and so gives codes 15, 16, 1, 2 in turn. When the factory has
        // nothing for a code, the layer is still added, with a null adjustment.
        Adjustment::ptr_t a = createAdjustmentByNativeCode(code);
        recipe << "  adjustment code " << code << ":";
        if (a)
            perturb(*a.detach(), rng, recipe, false);
        // The type test is what makes the cast below valid. This comes after perturb, so the name
        // and numbers set here are the ones that reach the file.
        if (a && a->GetType() == Adjustment::TypeLUT3D && coin(rng, 70)) {
            // Numbers of a name the library does not know: the document's own are kept.
            auto& p = static_cast<Adjustment_LUT3D&>(*a.detach()).params;
            // The library joins unknown names with their numbers, and then its numbers
            // win: a name of its own per document.
            p.name = QStringLiteral("Kept %1-%2.cube").arg(seed).arg(++count);
            auto lut = std::make_shared<cLUT_1D3_3D>();
            // Three outcomes: curves alone, lattice alone, or both. The lattice is forced when
            // there are no curves, so the LUT always has at least one table.
            if (coin(rng)) {
                // The size has to be set before the loop, which fills only the entries that exist
                // by then.
                lut->set1DSize(pick(rng, 2, 5));
                for (auto& curve : lut->curves)
                    for (float& v : curve)
                        v = float(pick(rng, 0, 1000)) / 1000.f;
                lut->has1D = true;
            }
            if (!lut->has1D || coin(rng)) {
                lut->set3DSize(pick(rng, 2, 3));
                for (float& v : lut->lattice.nodes)
                    v = float(pick(rng, 0, 1000)) / 1000.f;
                lut->has3D = true;
            }
            p.lut = lut;
            recipe << " " << p.name.toStdString() << (lut->has1D ? " 1D" : "") << (lut->has3D ? " 3D" : "");
        }
        recipe << "\n";
        l->SetAdjustment(a);
        common(*l, false);
        return l;
    }

    // Shared by shape layers and text on a path. Gradient values are drawn only in gradient mode,
    // which matches fillText: it prints the gradient in that mode and no other. The default
    // gradient has to come with at least two stops, as stops 0 and 1 are written without a check.
    void randomFill(ShapeFill& f)
    {
        f.mode = std::uint8_t(pick(rng, 0, 2));
        f.opacity = pick(rng, 0, 100);
        f.color = randomColour(rng);
        f.alignWithLayer = coin(rng);
        if (f.mode == ShapeFill::Gradient) {
            f.gradient.smoothness = pick(rng, 0, 100);
            f.gradient.stops[1].color = randomColour(rng);
            f.gradient.stops[0].opacity = pick(rng, 0, 100);
            f.layout.shape = std::uint8_t(pick(rng, 0, 4));
            f.layout.angle = pick(rng, -180, 180);
            f.layout.reverse = coin(rng);
            f.layout.dither = coin(rng);
            // 0.1 to 1.5 in hundredths, most of which have no exact binary form, so a loss of
            // precision on the way through the file would show.
            f.layout.scale = pick(rng, 10, 150) / 100.0;
            f.layout.offsetX = pick(rng, -50, 50);
            f.layout.offsetY = pick(rng, -50, 50) + 0.5;
            // From 0.5 to just under 1, in steps a float holds exactly: 192 gives 0.75.
            f.gradient.stops[1].position = float(pick(rng, 128, 255)) / 256.f;
        }
    }

    void randomStroke(ShapeStroke& k)
    {
        k.mode = std::uint8_t(pick(rng, 0, 2));
        randomPen(rng, k);
        k.style = Qt::PenStyle(pick(rng, 1, 5));
        if (k.style == Qt::CustomDashLine)
            k.dashes = {float(pick(rng, 1, 4)), float(pick(rng, 1, 4))};
    }

    // Fills the data holder first and hands it to the layer before common() runs. The outlines
    // come from a random path, of which only the path list is used; the place is the layer's own.
    Layer* shapes()
    {
        auto* l = new ShapesLayer;
        auto data = SharedPtr<ShapesLayer::sDataHolder>::make();
        ShapesLayer::sDataHolder* d = data.data();
        d->paths = randomPath(rng, doc->GetSize(), true)->data->paths;
        // Only x gets a fraction, in quarters: 7 with a draw of 3 gives 7.75.
        d->position = DPoint{pick(rng, -8, 30) + 0.25 * pick(rng, 0, 3), double(pick(rng, -8, 30))};
        // In order: angle, two scales, two shears, two perspective terms, as shapesText prints
        // them. Scales run from 0.5 to 1.5 in eighths and the one shear from -0.25 to 0.25 in
        // sixteenths, all exact in binary, so a difference after loading is not just rounding of
        // the input.
        d->params = {float(pick(rng, -180, 180)), 1.0 + pick(rng, -4, 4) / 8.0, 1.0 + pick(rng, -4, 4) / 8.0,
                     pick(rng, -4, 4) / 16.0, 0, 0, 0};
        randomFill(d->fill);
        randomStroke(d->stroke);
        // Not drawn yet: the empty cache plane a loaded layer has too.
        d->plane = PlanePtr(new PixelPlane(doc->GetChannels(), type, ISize{0, 0}));
        l->shapeData = data;
        recipe << "  shapes fill " << int(d->fill.mode) << "/" << d->fill.opacity << " stroke "
               << int(d->stroke.mode) << " style " << int(d->stroke.style) << "\n";
        common(*l, false);
        return l;
    }

    // Builds the holder in the order its parts depend on each other: font and text, then box,
    // transform, place, resolution and warp, and only then the layout, the outline and the layer's
    // offset, which are worked out from them.
    Layer* text()
    {
        auto* l = new TextLayer;
        auto data = TextLayer::DataPtr::make();
        TextLayer::sDataHolder* d = data.data();
        QFont font(QStringLiteral("DejaVu Sans"));
        // The record keeps the size as a float32.
        font.setPointSizeF(pick(rng, 4, 40) + pick(rng, 0, 3) / 4.0);
        font.setWeight(coin(rng) ? 50 : 75);
        font.setItalic(coin(rng));
        // textText compares the style strategy too, so this value has to come back from the file.
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferQuality));
        d->document->setDefaultFont(font);
        // The counter is raised once and used for both names. The line break gives the text two
        // paragraphs, so the break itself has to survive.
        const QString first = randomName(rng, ++count);
        d->document->setPlainText(first + QStringLiteral("\n") + randomName(rng, count));
        if (coin(rng))
            d->boxSize = DPoint{double(pick(rng, 5, 90)) + 0.5, double(pick(rng, 5, 40))};
        d->xform = {float(pick(rng, -90, 90)), 1.0 + pick(rng, -3, 3) / 8.0, 1.0, pick(rng, -3, 3) / 16.0, 0, 0, 0};
        d->position = DPoint{double(pick(rng, -10, 30)), double(pick(rng, -10, 30))};
        // The two directions are drawn apart, each from 50 to 300 in steps of 50, so a reader that
        // mixed them up or used one for both would be caught.
        d->SetDPI(pick(rng, 1, 6) * 50, pick(rng, 1, 6) * 50);
        if (coin(rng))
            d->warp = sWarpParams{pick(rng, 1, 15), pick(rng, 0, 1), pick(rng, -100, 100), pick(rng, -100, 100),
                                  pick(rng, -100, 100)};
        // Laid out as the editor leaves it: box width, warp outline, an empty
        // cache plane, and the layer placed at the (warped) origin.
        if (d->boxSize.x > 0 && d->boxSize.y > 0)
            d->document->setTextWidth(d->boxSize.x);
        // Has to follow the text width and the warp values, since the outline depends on both, and
        // has to come before WarpedOrigin() is asked below.
        if (d->IsWarped())
            d->UpdateWarpOutline();
        d->pixels = PlanePtr(new PixelPlane(doc->GetChannels(), type, ISize{0, 0}));
        l->SetData(data);
        // An unwarped text sits at its position. A warped one sits at its warped origin, so the
        // offset of the layer and d->position may differ.
        const DPoint at = d->IsWarped() ? d->WarpedOrigin() : d->position;
        l->SetOffset(at.x, at.y);
        recipe << "  text " << d->document->toPlainText().toStdString() << " warp " << d->warp.style << "\n";
        common(*l, false);
        return l;
    }

    // Sets every field that textOnPathText prints. A field added to the record needs a line in
    // both places, or its loss in the file would go unnoticed.
    Layer* textOnPath()
    {
        auto* l = new TextOnPathLayer;
        auto data = TextOnPathLayer::DataPtr::make();
        TextOnPathLayer::sDataHolder* d = data.data();
        d->text = randomName(rng, ++count);
        d->fontFamily = coin(rng) ? QStringLiteral("DejaVu Sans") : QStringLiteral("Liberation Serif");
        d->fontSize = std::uint32_t(pick(rng, 4, 60));
        d->weight = std::uint32_t(coin(rng) ? 50 : 75);
        d->italic = coin(rng);
        d->capitalization = std::uint32_t(pick(rng, 0, 2));
        d->verticalAlignment = std::uint32_t(pick(rng, 0, 2));
        d->direction = std::uint32_t(pick(rng, 0, 7));
        d->renderFlag = coin(rng);
        d->alignment = std::uint32_t(pick(rng, 0, 3));
        d->pathOffset = pick(rng, -20, 20);
        d->baselineOffset = pick(rng, -10, 10);
        d->letterSpacing = pick(rng, -3, 5);
        d->resolutionX = pick(rng, 1, 6) * 50;
        d->resolutionY = pick(rng, 1, 6) * 50;
        // Start lies in 0 to 0.5 and end in 0.5 to 1, in eighths, so start never passes end. Both
        // can be 0.5, which gives a range of no length.
        d->start = pick(rng, 0, 4) / 8.0;
        d->end = 0.5 + pick(rng, 0, 4) / 8.0;
        randomFill(d->fill);
        randomStroke(d->stroke);
        d->plane = PlanePtr(new PixelPlane(doc->GetChannels(), type, ISize{0, 0}));
        l->textData = data;
        // The path belongs to the layer and not to textData, so it is set and compared apart from
        // the rest.
        l->path = randomPath(rng, doc->GetSize(), true);
        l->SetOffset(pick(rng, -10, 20), pick(rng, -10, 20));
        recipe << "  text on path " << d->text.toStdString() << "\n";
        common(*l, false);
        return l;
    }

    // Makes the group itself only; randomTree, which is handed this as a callback, sees to what
    // goes inside.
    Layer* group()
    {
        auto* g = new LayerGroup;
        common(*g, true);
        return g;
    }

    // Turns the number randomTree draws into a layer: below 4 an adjustment, exactly 4 one of the
    // three vector and text kinds, anything higher a raster.
    Layer* leaf(int what)
    {
        if (what < 4)
            return adjustment();
        if (what < 5) {
            const int k = pick(rng, 0, 2);
            return k == 0 ? shapes() : k == 1 ? text() : textOnPath();
        }
        return raster();
    }

    void metadata()
    {
        MetaData::ptr_t meta(new MetaData);
        MetaDataSection* std = meta.detach()->SectionForEdit("/STD").detach();
        // Quarter steps are exact in binary, and so is the half taken for the vertical value:
        // 72.25 gives 36.125.
        const double dpi = pick(rng, 1, 1200) + pick(rng, 0, 3) * 0.25;
        std->SetValue("XResolution", dpi);
        std->SetValue("YResolution", coin(rng) ? dpi : dpi / 2);
        // 2 and 3 are the TIFF codes for inch and centimetre.
        std->SetValue("ResolutionUnit", pick(rng, 2, 3));
        // Reading settles the size here, so a document that was ever read has it.
        std->SetValue("Width", unsigned(doc->GetWidth()));
        std->SetValue("Height", unsigned(doc->GetHeight()));
        // An empty string means no guides, and then neither the key nor its section is made.
        const QString guides = randomGuides(rng);
        if (!guides.isEmpty())
            meta.detach()->SectionForEdit("/ORVIK").detach()->SetValue("Guidelines", guides);
        // Text outside ASCII, a list, a fraction and whole numbers, so that several value types
        // pass through the file. Documents that miss this branch test the case without these
        // sections.
        if (coin(rng, 60)) {
            MetaDataSection* exif = meta.detach()->SectionForEdit("/EXIF").detach();
            exif->SetValue("Make", QStringLiteral("Maker \u00e9"));
            exif->SetValue("ExposureTime", 1.0 / pick(rng, 2, 4000));
            exif->SetValue("ISOSpeedRatings", pick(rng, 50, 6400));
            MetaDataSection* iptc = meta.detach()->SectionForEdit("/IPTC").detach();
            iptc->SetValue("Keywords", QStringList{QStringLiteral("sea"), QStringLiteral("\u6d77")});
            MetaDataSection* xmp = meta.detach()->SectionForEdit("/XMP").detach();
            xmp->SetValue("Rating", pick(rng, 0, 5));
            xmp->SetValue("Label", randomName(rng, 0));
            recipe << "  exif, iptc, xmp\n";
        }
        doc->SetMetaData(meta);
        recipe << "  resolution " << dpi << " guides " << guides.toStdString() << "\n";
    }

    // Puts the whole document together. The start comes first because everything after it reads
    // doc, colour and type. The active layers are chosen only after the tree has filled ids. The
    // result is a plain pointer that the caller has to take over; expectRoundTrip hands it to a
    // DocumentList.
    DocumentData* make()
    {
        const int model = pick(rng, 0, 3);
        const int depth = pick(rng, 0, 2);
        doc = startDocument(rng, recipe, model, depth, 12, {48, 40}, colour, type);
        const ISize size = doc->GetSize();
        metadata();
        randomTree(
            rng, recipe, *doc, ids, 0, 0, [this] { return group(); },
            [this](int what) { return leaf(what); });
        // Two at the top level in each document. As the start moves on by 2 with each seed, any
        // eight seeds in a row meet all 16 codes, whatever the trees hold: seed 1 begins with 3
        // and 4, seed 2 with 5 and 6.
        for (int k = 0; k < 2; ++k)
            addLayer(*doc, adjustment(), 0);
        ActiveLayers active = doc->GetActiveLayers();
        // Adding layers may have left some active, so the list is made empty before the random
        // choice.
        active.ids.clear();
        for (std::uint32_t id : ids)
            if (coin(rng, 30))
                active.ids.push_back(id);
        // Reading picks a layer when the file names none.
        if (active.ids.empty() && !ids.empty())
            active.ids.push_back(ids[std::size_t(pick(rng, 0, int(ids.size()) - 1))]);
        doc->SetActiveLayers(active);
        std::uint32_t below = 0;
        for (int k = pick(rng, 0, 2); k > 0; --k) {
            Selection::ptr_t sel(new Selection);
            sel.detach()->SetName(randomName(rng, ++count));
            const ISize m{pick(rng, 1, size.width + 4), pick(rng, 1, size.height + 4)};
            // Some selections are left without a channel, so the file also has to bring back its
            // absence.
            if (coin(rng, 80))
                sel.detach()->SetChannel(ChannelPtr(new DataChannel(patternChannel(m, kTypeUInt8, rng() % 999))));
            sel.detach()->SetVisible(coin(rng));
            sel.detach()->SetOffset(IPoint{pick(rng, -5, 5), pick(rng, -5, 5)});
            // The returned id is passed as the place for the next one, so each selection is put in
            // relative to the one before it.
            below = doc->AddSelection(sel, below, 2);
            recipe << "  selection " << sel->GetName().toStdString() << "\n";
        }
        // k counts down and is used as the id: two paths get 2 and then 1, a single path gets 1.
        for (int k = pick(rng, 0, 2); k > 0; --k) {
            DocPath::ptr_t path = randomPath(rng, size, true);
            path.detach()->name = randomName(rng, ++count);
            // Reading numbers the paths from 1 (the special one) and 2 up, so these are their ids already.
            path.detach()->id = k;
            doc->AddPath(path, true, 0, 2);
            recipe << "  path " << path->name.toStdString() << "\n";
        }
        return doc;
    }
};

// Every value of every section but the reader's own hints.
void sectionText(const MetaDataSection& s, std::string& out)
{
    // The slash in the second test keeps a section such as /TMPX in the comparison. Returning here
    // leaves out the subsections as well.
    if (s.Path() == "/TMP" || s.Path().startsWith("/TMP/"))
        return;
    // The type number is printed beside the value, so a number that came back as text fails even
    // when both read the same. The string list is needed because a QVariant that holds several
    // strings gives an empty toString().
    for (const auto& [name, value] : s.Entries()) {
        out += s.Path().toStdString() + " " + name.toStdString() + " " + std::to_string(value.userType()) + " " +
               value.toString().toStdString() + " " + value.toStringList().join(QLatin1Char('|')).toStdString() +
               "\n";
    }
    for (const auto& sub : s.Subsections())
        sectionText(*sub, out);
}

// A document without metadata gives an empty text, and so does one whose only values lie under
// /TMP: the two count as equal.
std::string metadataText(const DocumentData& d)
{
    std::string out;
    if (d.GetMetaData())
        sectionText(*d.GetMetaData()->Root(), out);
    return out;
}

// A missing path gives "none", while a path without outlines still prints its position, so the two
// stay apart. The path's own name is not included; expectRoundTrip compares it separately.
std::string pathText(const DocPath::ptr_t& p)
{
    if (!p)
        return "none";
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart, so equal text means equal coordinates.
    out.precision(17);
    out << p->data->position.x << "," << p->data->position.y << ";";
    if (p->data->paths)
        for (const auto& v : p->data->paths->paths()) {
            // Only the two lowest flag bits take part; a difference in the others is not reported.
            out << "[mode " << v->mode() << " flags " << (v->flags() & 3) << " group " << v->group() << " "
                << v->name().toStdString();
            for (const VPath::Node& n : v->nodes())
                out << " " << n.type << ":" << n.x << "," << n.y;
            out << "]";
        }
    return out.str();
}

// Has a stream of its own, so the precision set by the callers does not reach it: the values are
// compared to the default six significant digits.
std::string colourText(const ColorExchange& c)
{
    std::ostringstream out;
    out << c.colorSpace;
    for (int i = 0; i < 4; ++i)
        out << " " << c.values[i];
    return out.str();
}

// Mode, opacity, alignment and colour are compared in every mode, even where the mode may not draw
// them.
std::string fillText(const ShapeFill& f)
{
    std::ostringstream out;
    // Nine digits tell any two floats apart. A scale of 0.7 that had been squeezed into a float
    // would print as 0.699999988 and fail.
    out.precision(9);
    out << "fill " << int(f.mode) << " " << f.opacity << " " << f.alignWithLayer << " " << colourText(f.color);
    // In the other modes a gradient that differs is no failure, as randomFill leaves it at its
    // default there.
    if (f.mode == ShapeFill::Gradient) {
        const GradientLayout& g = f.layout;
        out << " gradient " << f.gradient.smoothness << " layout " << g.mode << " " << g.reverse << " " << g.dither
            << " " << int(g.shape) << " " << g.offsetX << " " << g.offsetY << " " << g.angle << " " << g.scale;
        for (const auto& stop : f.gradient.stops)
            out << " [" << stop.position << " " << stop.colorEnabled << " " << stop.opacityEnabled << " "
                << stop.opacity << " " << colourText(stop.color) << "]";
    }
    return out.str();
}

// As with colours, width and opacity print with the default six digits, whatever the caller has
// set.
std::string strokeText(const ShapeStroke& k)
{
    std::ostringstream out;
    out << "stroke " << int(k.mode) << " " << k.cap << " " << k.join << " " << k.width << " " << k.opacity << " "
        << k.style << " " << colourText(k.color);
    for (float dash : k.dashes)
        out << " " << dash;
    return out.str();
}

// Needs a layer whose shapeData is set, since it is read without a check. The text has the
// outlines, the place, the transform, the fill and the stroke, so a failed comparison shows which
// of them changed.
std::string shapesText(const ShapesLayer& l)
{
    std::ostringstream out;
    out.precision(9);
    const ShapesLayer::sDataHolder& d = *l.shapeData;
    // A temporary path around the layer's outlines, so that pathText can print them. Its own
    // position is the default on both sides; the layer's real position follows after "at".
    DocPath holder;
    holder.data = DocPath::DataPtr::make();
    holder.data.data()->paths = d.paths;
    out << pathText(DocPath::ptr_t(new DocPath(holder))) << "\nat " << d.position.x << "," << d.position.y
        << " xform " << d.params.angle << " " << d.params.scaleX << " " << d.params.scaleY << " " << d.params.shearX
        << " " << d.params.shearY << " " << d.params.perspectiveX << " " << d.params.perspectiveY << "\n"
        << fillText(d.fill) << "\n" << strokeText(d.stroke);
    return out.str();
}

// Gathers the record and the layer's separate path. The 17 digits hold for the numbers printed
// here, while fillText and strokeText keep their own precision.
std::string textOnPathText(const TextOnPathLayer& l)
{
    std::ostringstream out;
    out.precision(17);
    const TextOnPathLayer::sDataHolder& d = *l.textData;
    out << d.text.toStdString() << "\nfont " << d.fontFamily.toStdString() << " " << d.fontSize << " " << d.weight
        << " " << d.italic << " caps " << d.capitalization << " valign " << d.verticalAlignment << " direction "
        << d.direction << " render " << d.renderFlag << " align " << d.alignment << " offsets " << d.pathOffset << " "
        << d.baselineOffset << " " << d.letterSpacing << " resolution " << d.resolutionX << "," << d.resolutionY
        << " range " << d.start << "-" << d.end << "\n"
        << fillText(d.fill) << "\n" << strokeText(d.stroke) << "\npath " << pathText(l.path);
    return out.str();
}

// Compares the plain text and the document's default font, not formats set on parts of the text.
// The layer's offset is not printed, only the position kept in the data.
std::string textText(const TextLayer& l)
{
    std::ostringstream out;
    out.precision(9);
    const TextLayer::sDataHolder& d = *l.textData;
    const QFont f = d.document->defaultFont();
    out << d.document->toPlainText().toStdString() << "\nfont " << f.family().toStdString() << " "
        << f.pointSizeF() << " " << f.weight() << " " << f.italic() << " " << int(f.styleStrategy()) << "\nbox "
        << d.boxSize.x << "," << d.boxSize.y << " dpi " << d.dpi.x << "," << d.dpi.y << " at " << d.position.x
        << "," << d.position.y << " xform " << d.xform.angle << " " << d.xform.scaleX << " " << d.xform.scaleY << " "
        << d.xform.shearX << " " << d.xform.shearY << " " << d.xform.perspectiveX << " " << d.xform.perspectiveY
        << "\nwarp " << d.warp.style << " " << d.warp.orientation << " " << d.warp.bend << " "
        << d.warp.horizontalDistortion << " " << d.warp.verticalDistortion;
    return out.str();
}

// What the common comparison leaves out: effects, adjustments, mask place, vector mask.
void expectKindsEqual(const Layer& a, const Layer& b)
{
    // Traces nest with the recursion, so a failure inside a group names each group above it.
    SCOPED_TRACE(a.GetName().toStdString());
    EXPECT_EQ(a.GetMaskOffset().x, b.GetMaskOffset().x);
    EXPECT_EQ(a.GetMaskOffset().y, b.GetMaskOffset().y);
    EXPECT_EQ(pathText(a.GetVectorMask()), pathText(b.GetVectorMask()));
    expectEffectsEqual(a, b, true);
    // Here and below only the kind of a is tested, and b is cast to the same class: the two trees
    // have to match in kind before this is called.
    if (a.GetKind() == Layer::KindAdjust)
        expectAdjustmentsEqual(static_cast<const AdjustLayer&>(a), static_cast<const AdjustLayer&>(b), true);
    if (a.GetKind() == Layer::KindText)
        EXPECT_EQ(textText(static_cast<const TextLayer&>(a)), textText(static_cast<const TextLayer&>(b)));
    if (a.GetKind() == Layer::KindTextOnPath)
        EXPECT_EQ(textOnPathText(static_cast<const TextOnPathLayer&>(a)),
                  textOnPathText(static_cast<const TextOnPathLayer&>(b)));
    if (a.GetKind() == Layer::KindShapes)
        EXPECT_EQ(shapesText(static_cast<const ShapesLayer&>(a)), shapesText(static_cast<const ShapesLayer&>(b)));
    if (a.IsGroup()) {
        const auto& ca = static_cast<const LayerGroup&>(a).Children();
        const auto& cb = static_cast<const LayerGroup&>(b).Children();
        // Must stop on a difference, as the loop reads cb by the index of ca. It leaves only this
        // group; the caller goes on with the next layer.
        ASSERT_EQ(ca.size(), cb.size());
        for (std::size_t i = 0; i < ca.size(); ++i)
            expectKindsEqual(*ca[i], *cb[i]);
    }
}

// Writes the list with the given composite into memory. An empty array means the save failed, and
// error then has the format's message, so callers test for empty before they use the bytes.
QByteArray saveDocument(const DocumentList& list, const PixelPlane& composite, QString& error)
{
    FileFormatOrvik format;
    // The callers compare whole files byte by byte, so each save runs with the same single thread.
    format.m_SaveThreads = 1;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    auto request = format.CreateSaveOptions(2, -1, composite.size(), 0x7FFFFFFF, 0, QStringLiteral("NativeTest"));
    // Profile and metadata are asked for explicitly because expectRoundTrip compares both after
    // loading.
    request.data()->setUsedProfile(true);
    request.data()->setUsedExif(true);
    // The request is filled from the document first, then given its device, and only then saved.
    // The buffer has to outlive Save().
    format.PrepareSaveFromDocument(request.data(), list, composite);
    request.data()->m_pDevice = &buffer;
    const bool ok = format.Save(request.data(), nullptr);
    error = format.m_LastError;
    return ok ? bytes : QByteArray();
}

// Saves doc (the list takes it), loads it, compares, saves again.
void expectRoundTrip(DocumentData* doc, unsigned seed)
{
    // The list owns the document from here on. It lives until the function returns, so doc stays
    // usable for the comparisons.
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Random")});
    list.snapshots.current = 0;
    // The composite is a pattern made from the seed and not a drawing of the layers. A reader that
    // gave back a redrawn picture instead of the stored one would fail. Seed 5 gives pattern 36.
    const PlanePtr composite =
        patternPlane(doc->GetChannels(), doc->GetElementType(), doc->GetSize(), seed * 7u + 1u);

    QString error;
    const QByteArray first = saveDocument(list, *composite, error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    FileFormatOrvik format;
    DocumentList loaded;
    ASSERT_TRUE(loadList(format, first, loaded)) << format.m_LastError.toStdString();
    ASSERT_EQ(loaded.snapshots.documents.size(), 1u);
    // Refers to the document inside loaded, which therefore has to stay alive and unchanged up to
    // the second save.
    const DocumentData& back = *DocumentData::FromHistory(loaded.snapshots.documents[0].first);
    EXPECT_EQ(doc->GetSize(), back.GetSize());
    EXPECT_EQ(doc->GetChannels(), back.GetChannels());
    EXPECT_EQ(doc->GetElementType(), back.GetElementType());
    expectLayersEqual(*doc->Root(), *back.Root());
    expectKindsEqual(*doc->Root(), *back.Root());
    EXPECT_EQ(metadataText(*doc), metadataText(back));
    EXPECT_EQ(doc->GetActiveLayers().ids, back.GetActiveLayers().ids);
    ASSERT_EQ(doc->Selections().size(), back.Selections().size());
    for (std::size_t i = 0; i < doc->Selections().size(); ++i) {
        const Selection& x = *doc->Selections()[i];
        const Selection& y = *back.Selections()[i];
        EXPECT_EQ(x.GetName(), y.GetName());
        // Only the visible bit is compared: the same word has the cached bounds bits, which
        // reading sets its own way.
        EXPECT_EQ(x.GetFlags() & Selection::Visible, y.GetFlags() & Selection::Visible);
        EXPECT_EQ(x.GetOffset().x, y.GetOffset().x);
        EXPECT_EQ(x.GetOffset().y, y.GetOffset().y);
        // Both must have a channel or both must lack one before either is followed.
        ASSERT_EQ(bool(x.Channel()), bool(y.Channel()));
        if (x.Channel())
            expectChannelsEqual(*x.Channel(), *y.Channel(), "selection");
    }
    ASSERT_EQ(doc->Paths().size(), back.Paths().size());
    for (std::size_t i = 0; i < doc->Paths().size(); ++i) {
        EXPECT_EQ(doc->Paths()[i]->name, back.Paths()[i]->name);
        EXPECT_EQ(pathText(doc->Paths()[i]), pathText(back.Paths()[i]));
    }
    EXPECT_EQ(iccBytes(doc->GetProfile()), iccBytes(back.GetProfile()));

    PixelPlane plane;
    DataStorage::ProfileRef profile;
    MetaData::ptr_t meta;
    {
        // The composite is read by a separate call that starts at the beginning of the file.
        // QBuffer needs an array it may change, hence the copy of the const bytes.
        QByteArray copy = first;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        ASSERT_TRUE(format.LoadPlane(&buffer, &plane, &profile, &meta, nullptr, nullptr));
    }
    expectPlanesEqual(*composite, plane, "composite");

    // Saved with the same composite as before, so any difference in the bytes comes from the
    // document that was read.
    const QByteArray second = saveDocument(loaded, *composite, error);
    ASSERT_FALSE(second.isEmpty()) << error.toStdString();
    // A selection's record keeps its whole flag word, the bounds cache bits
    // too, which reading sets its own way: from the second save on, equal.
    if (!doc->Selections().empty()) {
        // With selections the first file is no fair measure, so what the second one gives when
        // loaded and saved is compared with the second.
        DocumentList again;
        ASSERT_TRUE(loadList(format, second, again)) << format.m_LastError.toStdString();
        const QByteArray third = saveDocument(again, *composite, error);
        EXPECT_TRUE(second == third) << "sizes " << second.size() << " and " << third.size();
        return;
    }
    EXPECT_TRUE(first == second) << "sizes " << first.size() << " and " << second.size();
}

// Runs one seed from the generator to the last comparison. It takes nothing from earlier seeds, so
// a failing one can be run alone.
void roundTripSeed(unsigned seed)
{
    Generator g(seed);
    DocumentData* doc = g.make();
    // Set after make(), when the recipe is complete, so each failure below is printed with the
    // seed and all the choices.
    SCOPED_TRACE(testing::Message() << "seed " << seed << "\n" << g.recipe.str());
    expectRoundTrip(doc, seed);
}

// As reading settles it.
DocumentData* emptyDocument(ChannelSet colour, int type, ISize size)
{
    return RandomDocs::emptyDocument(colour, type, size, 72.0, true);
}

// A LUT layer whose first block after its code begins with 16 (a mask 16
// wide): the reader took that for the filler older writers put there.
DocumentData* lutLayerWithAMask16Wide()
{
    DocumentData* doc = emptyDocument(ChannelSet(0x1C), kTypeFloat, {34, 20});
    auto* l = new AdjustLayer;
    l->SetName(QStringLiteral("LUT"));
    l->SetAdjustment(createAdjustmentByNativeCode(15));
    // The width of 16 is the whole point: with any other number there the case would not arise.
    l->SetMask(ChannelPtr(new DataChannel(patternChannel({16, 16}, kTypeUInt8, 3))));
    addLayer(*doc, l, 0);
    return doc;
}

// The same with LUT numbers of a name of its own.
DocumentData* lutLayerWithNumbersAndAMask16Wide()
{
    DocumentData* doc = emptyDocument(ChannelSet(0x1C), kTypeFloat, {34, 20});
    auto* l = new AdjustLayer;
    l->SetName(QStringLiteral("LUT"));
    l->SetMask(ChannelPtr(new DataChannel(patternChannel({16, 16}, kTypeUInt8, 3))));
    Adjustment::ptr_t a = createAdjustmentByNativeCode(15);
    auto& p = static_cast<Adjustment_LUT3D&>(*a.detach()).params;
    p.name = QStringLiteral("Older without filler.cube");
    auto lut = std::make_shared<cLUT_1D3_3D>();
    lut->set1DSize(3);
    // One running value goes through curves and lattice, so neighbouring numbers differ and a
    // shifted or swapped entry shows. The first curve has 0.0625, 0.125, 0.1875. The steps are
    // sixteenths and then 32nds, all exact in a float.
    float v = 0.f;
    for (auto& curve : lut->curves)
        for (float& x : curve)
            x = (v += 0.0625f);
    lut->has1D = true;
    lut->set3DSize(2);
    for (float& x : lut->lattice.nodes)
        x = (v += 0.03125f);
    lut->has3D = true;
    p.lut = lut;
    l->SetAdjustment(a);
    addLayer(*doc, l, 0);
    return doc;
}

// Reads four bytes, lowest first: 0F 00 00 00 is 15. There is no bounds check, so p to p + 3 must
// lie inside the array.
std::uint32_t u32At(const QByteArray& b, qint64 p)
{
    // Without the unsigned view a byte from 0x80 up could turn negative and spill ones into the
    // higher bits.
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
           std::uint32_t(u[3]) << 24;
}

// The counterpart of u32At. It overwrites four bytes that are already there and never makes the
// array longer.
void putU32(QByteArray& b, qint64 p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[int(p + i)] = char((v >> (8 * i)) & 0xFF);
}

// Takes the 16 after the LUT code (15) out of the first LUT adjustment
// record inside the record [start, end) of tag, as older writers left it
// out, shortening every enclosing block's directory entry and its CRC.
// Walks the container as its description lays it out: directory length
// last, CRC before it, blocks back to back up to the directory.
bool dropLutFiller(QByteArray& file, qint64 start, qint64 end, std::uint32_t tag)
{
    // The last word is the directory's length, which counts the entries and the CRC but not
    // itself. With one entry it is 8 + 4 = 12: for an end of 112 the directory starts at 96, the
    // CRC is at 104 and the length at 108.
    const qint64 dirStart = end - 4 - qint64(u32At(file, end - 4));
    std::vector<std::pair<qint64, std::uint64_t>> entries; // where the length is, length
    std::uint64_t total = 0;
    for (qint64 at = dirStart; at < end - 8;) {
        const std::uint32_t word = u32At(file, at);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a bool.
        EXPECT_FALSE(word & 0x80000000u) << "long entries are not taken apart here";
        // Keeps the place of the length word, as that is what gets rewritten later; the tag is the
        // word 4 before it.
        entries.push_back({at + 4, u32At(file, at + 4)});
        total += entries.back().second;
        at += 8;
    }
    // Counting back from the directory finds the first block: lengths of 40 and 20 before a
    // directory at 96 give 36. What lies before that is the record's own data.
    const qint64 base = dirStart - qint64(total);
    // The code and the filler are the last two words before the first block. The test against
    // start keeps the read inside the record. Nothing else is corrected at this level: the
    // record's directory only moves, and its CRC covers just the directory, so both stay valid.
    if (tag == 0x80000A && base - 8 >= start && u32At(file, base - 8) == 15 && u32At(file, base - 4) == 16) {
        file.remove(int(base - 4), 4);
        return true;
    }
    qint64 at = base;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The low 24 bits are the tag proper; the top byte is masked away.
        const std::uint32_t blockTag = u32At(file, entries[i].first - 4) & 0xFFFFFF;
        const qint64 blockEnd = at + qint64(entries[i].second);
        // Goes only into blocks that carry the 0x800000 bit, with 0x800003 left out, and only if
        // they have room for the CRC and length words read at the end of a record.
        if (entries[i].second >= 8 && (blockTag & 0x800000) && blockTag != 0x800003 &&
            dropLutFiller(file, at, blockEnd, blockTag)) {
            // The directory moved 4 bytes down with everything after the drop.
            putU32(file, entries[i].first - 4, std::uint32_t(entries[i].second - 4));
            // Both places are for the file after the drop. With an end of 112 and a directory at
            // 96, the directory is now at 92 and its CRC at 100, so the sum covers the 8 bytes of
            // the one entry. The directory's own length word needs no change, as no entry was
            // added or taken away.
            const qint64 dir = dirStart - 4;
            const qint64 crcAt = end - 4 - 8;
            putU32(file, crcAt,
                   std::uint32_t(
                       crc32(0, reinterpret_cast<const Bytef*>(file.constData() + dir), uInt(crcAt - dir))));
            // Returns at once, because the offsets gathered above no longer fit the file. Each
            // enclosing call then shortens its own entry by the same 4 bytes.
            return true;
        }
        at = blockEnd;
    }
    return false;
}

} // namespace

// Files the writer saved before it wrote the LUT filler when the next word
// was 16: they open with the layer, its mask and its numbers, and saving
// them again gives what the writer gives now.
TEST(NativeRandomDocuments, LutLayersOfOlderWritersOpen)
{
    DocumentData* doc = lutLayerWithNumbersAndAMask16Wide();
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Random")});
    list.snapshots.current = 0;
    const PlanePtr composite = patternPlane(doc->GetChannels(), doc->GetElementType(), doc->GetSize(), 3);
    QString error;
    const QByteArray now = saveDocument(list, *composite, error);
    ASSERT_FALSE(now.isEmpty()) << error.toStdString();
    QByteArray older = now;
    // The outermost record starts at byte 8 and runs to the end of the file. Tag 0 keeps this
    // level from being taken for a LUT record itself.
    ASSERT_TRUE(dropLutFiller(older, 8, older.size(), 0));
    ASSERT_EQ(older.size(), now.size() - 4);

    // The current file goes through the same checks, so a reader that accepted only the older form
    // would fail as well.
    const std::pair<const char*, const QByteArray*> rows[] = {{"with the filler", &now},
                                                              {"without it", &older}};
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        FileFormatOrvik format;
        DocumentList loaded;
        ASSERT_TRUE(loadList(format, *bytes, loaded)) << format.m_LastError.toStdString();
        ASSERT_EQ(loaded.snapshots.documents.size(), 1u);
        const DocumentData& back = *DocumentData::FromHistory(loaded.snapshots.documents[0].first);
        const auto& children = static_cast<const LayerGroup&>(*back.Root()).Children();
        // Has to hold before children[0] is read below.
        ASSERT_EQ(children.size(), 1u);
        ASSERT_TRUE(children[0]->GetMask());
        EXPECT_EQ(children[0]->GetMask()->width(), 16);
        expectLayersEqual(*doc->Root(), *back.Root());
        expectKindsEqual(*doc->Root(), *back.Root());
        const QByteArray again = saveDocument(loaded, *composite, error);
        // Both rows are measured against the current file: the older one has to get its 4 bytes
        // back when it is saved again.
        EXPECT_TRUE(again == now) << "sizes " << again.size() << " and " << now.size();
    }
}

// Cases the random documents found, each made small.
TEST(NativeRandomDocuments, FoundCasesComeBackWhole)
{
    const std::pair<const char*, DocumentData* (*)()> rows[] = {
        {"LutLayerWithAMask16Wide", &lutLayerWithAMask16Wide},
    };
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        // The documents here are fixed, so the 5 only chooses the pattern of the composite.
        expectRoundTrip(make(), 5);
    }
}

// A few seeds kept small; ORVIK_NATIVE_SEEDS=first,count runs others.
TEST(NativeRandomDocuments, SeededDocumentsComeBackWhole)
{
    unsigned first = 1, count = 12;
    // Both numbers are needed: "5,1" runs seed 5 alone. With a single number such as "7" that
    // number is still the first seed and the count is 12, so seeds 7 to 18 run.
    if (const char* env = std::getenv("ORVIK_NATIVE_SEEDS"))
        if (std::sscanf(env, "%u,%u", &first, &count) != 2)
            count = 12;
    for (unsigned seed = first; seed < first + count; ++seed) {
        roundTripSeed(seed);
        // An ASSERT in the functions called only leaves that function, so the failure has to be
        // asked for here. Stopping at the first bad seed keeps its recipe from being buried under
        // others.
        if (HasFailure())
            break;
    }
}

