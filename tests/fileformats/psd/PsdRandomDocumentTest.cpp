// Seeded random layered documents through a PSD or PSB file and back: the
// layer tree, every field the format carries, pixels and masks where they
// show, effects, adjustments, resolution, guides, profile, metadata, paths,
// the selected layers and the merged image must come back; psd-tools reads
// a few of the same files as we do.
//
// Left out, as the file or our reading of it does not keep them: colour
// under fully clear pixels and a layer's pixels outside its content (the
// record keeps the content's box); mask samples beyond the stored box when
// they are the default colour; opacity and fill finer than a byte; the
// effects-disabled and mask-linked bits of a layer with nothing they apply
// to; the blend modes without a key (the height modes); path names beyond
// the code page; colourising of Hue/Saturation; blend-if of groups and
// effects of adjustment layers (read without them); more than one bevel or
// emboss on a layer; a text run's size finer than a whole point, and a text
// resolution of its own (the document's is read); text with nothing drawn
// on the canvas (saved as its pixels); a vector mask on a shapes layer (its
// paths are that mask); the effect settings notInTheFile names.

#include "../RandomDocumentSupport.h"
#include "PsdTestSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "document/LayerKinds.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/EffectFactory.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "fileformats/BaseBehaviours.h"
#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace PsdRandom {
namespace {

using namespace NativeTest;
using namespace RandomDocs;
using PsdTest::Doc;
using PsdTest::loadDoc;
using PsdTest::runPeer;

float oddFraction(std::mt19937& rng)
{
    static const float edges[] = {1.f / 255, 254.f / 255, 0.f, 1.f, 0.5f, 253.f / 255};
    if (coin(rng, 40))
        return edges[pick(rng, 0, 5)];
    return coin(rng) ? float(pick(rng, 0, 255)) / 255.f : float(pick(rng, 0, 1000)) / 1000.f;
}

// Settings the effect descriptors do not carry: an effect's fill opacity,
// the emboss family's border, gradient, position and contour noise, satin's
// noise, a stroke's smoothing, a drop shadow's knock-out (always written on).
bool notInTheFile(const Scriptable& object, const QString& key)
{
    if (key.endsWith(QLatin1String("FillOpacity")) || key == QLatin1String("Satin/Contour/Noise") ||
        key == QLatin1String("ColorStroke/Smooth") || key == QLatin1String("DropShadow/LayerKnocks"))
        return true;
    if (!qobject_cast<const BaseEmboss*>(&object))
        return false;
    const QString field = key.section(QLatin1Char('/'), 1);
    return field == QLatin1String("Border") || field == QLatin1String("Gradient") ||
           field == QLatin1String("Position") || field == QLatin1String("Contour/Noise");
}

// Numbers, flags and blend modes of an effect's settings changed, then
// loaded back: what its own reader accepts, a user can set.
void perturb(Scriptable& object, std::mt19937& rng, std::ostringstream& recipe)
{
    perturbSettings(
        object, rng, recipe, [&](const QString& key) { return notInTheFile(object, key); },
        [&](const QString& key, int) {
            // The descriptor's range of a size or depth starts at 1.
            return key.endsWith(QLatin1String("/Size")) || key.endsWith(QLatin1String("/Depth"))
                       ? pick(rng, 1, 100)
                       : pick(rng, 0, 100);
        },
        [&](double x) {
            return x >= 0 && x <= 1 ? double(pick(rng, 0, 100)) / 100.0 : double(pick(rng, 0, 100));
        });
}

// Each subpath placed in the document as cubic segments (a line's control
// points on its ends), to 1/4096 of the canvas: the records keep knots in
// fixed point fractions of it.
std::string pathText(const DocPath::ptr_t& p, ISize size)
{
    if (!p || !p->data || !p->data->paths)
        return "none";
    std::ostringstream out;
    const auto at = [&](const DPoint& q) {
        out << " " << std::lround(q.x * 4096.0 / size.width) << "," << std::lround(q.y * 4096.0 / size.height);
    };
    for (const auto& v : p->data->paths->paths()) {
        VPath placed(*v);
        placed.transform(p->data->GetTransform().matrix, false);
        out << "[mode " << placed.mode();
        const auto& nodes = placed.nodes();
        DPoint last{0, 0};
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const VPath::Node& n = nodes[i];
            if (n.type == VPath::MoveTo) {
                out << " M";
                at(n.point());
            } else if (n.type == VPath::LineTo) {
                out << " C";
                at(last);
                at(n.point());
                at(n.point());
            } else if (n.type == VPath::CurveTo && i + 2 < nodes.size()) {
                out << " C";
                at(n.point());
                at(nodes[i + 1].point());
                at(nodes[i + 2].point());
                i += 2;
            }
            last = nodes[i].point();
        }
        out << "]";
    }
    return out.str();
}

struct Generator {
    std::mt19937 rng;
    std::ostringstream recipe;
    DocumentData* doc = nullptr;
    ChannelSet colour;
    int type = kTypeUInt8;
    int count = 0;
    int effects = 0;
    std::vector<std::uint32_t> ids;
    // Saved and read with text and shapes kept editable.
    bool editable;

    unsigned seed;
    DPoint resolution{72, 72};

    explicit Generator(unsigned s) : rng(s), effects(int(s % 10)), editable(s % 3 == 1), seed(s) {}

    void common(Layer& l, bool group)
    {
        l.SetName(randomName(rng, ++count));
        // The last two (the height modes) have no key in the format.
        const LayerCombiner::ptr_t c = randomCombiner(rng, 27, group, &oddFraction);
        const int mode = c->mode;
        l.SetCombiner(c);
        std::uint32_t flags = randomFlags(rng, l.GetFlags(),
                                          {Layer::Visible, Layer::MaskLinked, Layer::EffectsDisabled,
                                           Layer::Clipped, Layer::VectorMaskLinked, Layer::ClipAsGroup},
                                          group);
        // The reader wraps a blend-clipped adjustment with the layer below in
        // a group of its own (tested apart).
        if (l.GetKind() == Layer::KindAdjust)
            flags &= ~std::uint32_t(Layer::ClipAsGroup);
        l.SetFlags(flags);
        if (coin(rng, 30))
            l.SetLocks(coin(rng, 20) ? std::uint32_t(Layer::LockAll) : std::uint32_t(pick(rng, 0, 7)));
        recipe << "  " << l.GetName().toStdString() << " mode " << mode << " opacity " << c->opacity << " fill "
               << c->fillOpacity << " flags 0x" << std::hex << flags << std::dec << " locks " << l.GetLocks()
               << "\n";
        if (coin(rng, 30)) {
            l.SetCombinerFilter(randomBlendIf(rng));
            recipe << "    blend-if\n";
        }
        ChannelSet blend = l.GetBlendChannels();
        const ISize size = doc->GetSize();
        if (coin(rng, 35)) {
            const ISize m{pick(rng, 1, size.width + 8), pick(rng, 1, size.height + 8)};
            const int kind = pick(rng, 0, 5);
            ChannelPtr mask(new DataChannel(NativeTest::patternChannel(m, kTypeUInt8, rng() % 1000)));
            // All shown or all hidden now and then.
            if (kind < 2) {
                const std::uint8_t v = kind == 0 ? 0 : 255;
                mask.detach()->fillRect(mask->rect(), &v);
            }
            l.SetMask(mask);
            if (coin(rng))
                l.SetMaskOffset(IPoint{pick(rng, -6, 6), pick(rng, -6, 6)});
            // A mask in use or switched off.
            blend = ChannelSet(coin(rng, 80) ? blend.bits() | (1u << kChMask) : blend.bits() & ~(1u << kChMask));
            recipe << "    mask " << m.width << "x" << m.height << " at " << l.GetMaskOffset().x << ","
                   << l.GetMaskOffset().y << " on " << blend.contains(kChMask) << "\n";
        }
        // A shape's own paths are its vector mask in the file.
        if (l.GetKind() != Layer::KindShapes && coin(rng, 25)) {
            l.SetVectorMask(randomPath(rng, size, false));
            blend = ChannelSet(coin(rng, 80) ? blend.bits() | (1u << kChVMask) : blend.bits() & ~(1u << kChVMask));
            recipe << "    vector mask on " << blend.contains(kChVMask) << "\n";
        }
        if (coin(rng, 20)) {
            // A colour channel left out of blending.
            std::vector<int> cs;
            for (int id : colour)
                cs.push_back(id);
            blend = ChannelSet(blend.bits() & ~(1u << cs[std::size_t(pick(rng, 0, int(cs.size()) - 1))]));
        }
        l.SetBlendChannels(blend);
        // Adjustment layers are read without effects.
        if (l.GetKind() != Layer::KindAdjust && coin(rng, 40)) {
            bool emboss = false;
            for (int k = pick(rng, 1, 3); k > 0; --k) {
                const int kind = effects++ % 10;
                LayerEffect::ptr_t e = createLayerEffect(kind);
                // A layer holds one bevel or emboss of any style.
                if (qobject_cast<const BaseEmboss*>(e.data()) && std::exchange(emboss, true))
                    continue;
                recipe << "    effect " << kind << ":";
                perturb(*e.detach(), rng, recipe);
                recipe << "\n";
                l.AddEffect(e, int(l.GetEffects().size()));
            }
        }
    }

    Layer* raster()
    {
        const ISize size = doc->GetSize();
        ISize s;
        bool clear = false;
        RasterLayer* l = randomRaster(rng, size, colour, type, s, clear);
        // Now and then wholly off the canvas.
        if (coin(rng, 8))
            l->SetOffset({coin(rng) ? size.width + pick(rng, 0, 5) : -s.width - pick(rng, 0, 5), 0});
        recipe << "  raster " << s.width << "x" << s.height << (clear ? " clear" : "") << " at "
               << l->GetOffset().x << "," << l->GetOffset().y << "\n";
        common(*l, false);
        return l;
    }

    Layer* adjustment()
    {
        auto* l = new AdjustLayer;
        if (coin(rng)) {
            auto* hs = new Adjustment_HueSaturation;
            recipe << "  hue/saturation:";
            perturb(*hs, rng, recipe);
            // Colourising has no place in the block we write.
            hs->params.colorize = false;
            hs->params.hueColorize = 0;
            hs->params.saturationColorize = 0.25f;
            hs->params.lightnessColorize = 0;
            l->SetAdjustment(Adjustment::ptr_t(hs));
        } else {
            recipe << "  invert";
            l->SetAdjustment(Adjustment::ptr_t(new Adjustment_Invert));
        }
        recipe << "\n";
        l->SetBlendChannels(doc->GetChannels());
        common(*l, false);
        return l;
    }

    Layer* shapes()
    {
        auto* l = new ShapesLayer;
        auto data = SharedPtr<ShapesLayer::sDataHolder>::make();
        ShapesLayer::sDataHolder* d = data.data();
        d->paths = randomPath(rng, doc->GetSize(), false)->data->paths;
        d->position = DPoint{double(pick(rng, -8, 30)), double(pick(rng, -8, 30))};
        ShapeFill& f = d->fill;
        f.mode = std::uint8_t(pick(rng, 0, 2));
        f.color = randomColour(rng);
        if (f.mode == ShapeFill::Gradient) {
            f.gradient.stops[1].color = randomColour(rng);
            f.layout.angle = pick(rng, -180, 180);
            f.layout.reverse = coin(rng);
            f.layout.scale = pick(rng, 10, 150) / 100.0;
        }
        ShapeStroke& k = d->stroke;
        k.mode = std::uint8_t(pick(rng, 0, 1));
        randomPen(rng, k);
        d->plane = PlanePtr(new PixelPlane(doc->GetChannels(), type, ISize{0, 0}));
        l->shapeData = data;
        recipe << "  shapes fill " << int(f.mode) << " stroke " << int(k.mode) << " width " << k.width << "\n";
        l->SetBlendChannels(doc->GetChannels());
        common(*l, false);
        return l;
    }

    Layer* text()
    {
        auto* l = new TextLayer;
        TextLayer::DataPtr holder = TextLayer::DataPtr::make();
        TextLayer::sDataHolder* d = holder.data();
        // The document's, as the editor gives it: the file keeps no other.
        d->SetDPI(resolution.x, resolution.y);
        QFont font(QStringLiteral("DejaVu Sans"));
        // A run's size goes down in whole points.
        font.setPointSizeF(std::max(1L, std::lround(pick(rng, 6, 30) * 72.0 / resolution.y)));
        font.setWeight(coin(rng) ? 50 : 75);
        font.setItalic(coin(rng));
        d->document->setDefaultFont(font);
        const QString words = randomName(rng, ++count);
        QTextCursor(d->document).insertText(words);
        // On the canvas: text that draws nothing there is saved as its (no) pixels.
        const DPoint at{double(pick(rng, -2, doc->GetWidth() / 2)), double(pick(rng, -2, doc->GetHeight() / 2))};
        d->position = at;
        if (coin(rng, 30)) {
            d->boxSize = DPoint{double(pick(rng, 20, 90)), double(pick(rng, 10, 40))};
            d->document->setTextWidth(d->boxSize.x);
        }
        if (coin(rng, 30))
            d->xform.angle = float(pick(rng, -90, 90));
        d->pixels = PlanePtr::make(doc->GetChannels(), type, ISize{0, 0});
        QAbstractTextDocumentLayout::PaintContext context;
        d->Render(nullptr, doc->GetSize(), context, nullptr);
        l->SetData(holder);
        l->SetOffset(at.x, at.y);
        l->SetBlendChannels(doc->GetChannels());
        recipe << "  text " << words.toStdString() << " " << font.pointSizeF() << " box " << d->boxSize.x << " angle "
               << d->xform.angle << "\n";
        common(*l, false);
        return l;
    }

    Layer* group()
    {
        auto* g = new LayerGroup;
        g->SetBlendChannels(doc->GetChannels());
        common(*g, true);
        return g;
    }

    Layer* leaf(int what)
    {
        if (what < 4)
            return adjustment();
        if (what < 6 && editable)
            return coin(rng) ? shapes() : text();
        return raster();
    }

    void metadata()
    {
        MetaData::ptr_t meta(new MetaData);
        MetaDataSection* std = meta.detach()->SectionForEdit("/STD").detach();
        // Under one pixel per inch reads as 72.
        const double dpi = pick(rng, 2, 1200) + pick(rng, 0, 3) * 0.25;
        const double ydpi = coin(rng) ? dpi : dpi / 2;
        std->SetValue("XResolution", dpi);
        std->SetValue("YResolution", ydpi);
        resolution = DPoint{dpi, ydpi};
        std->SetValue("ResolutionUnit", 2);
        const QString guides = randomGuides(rng);
        if (!guides.isEmpty())
            meta.detach()->SectionForEdit("/ORVIK").detach()->SetValue("Guidelines", guides);
        if (coin(rng, 60)) {
            MetaDataSection* exif = meta.detach()->SectionForEdit("/EXIF").detach();
            exif->SetValue("ISOSpeedRatings", pick(rng, 50, 6400));
            MetaDataSection* iptc = meta.detach()->SectionForEdit("/IPTC").detach();
            // Texts beyond the code page need the UTF-8 mark.
            iptc->SetValue("CodeCharacterSet", QByteArray("\x1b%G"));
            iptc->SetValue("Keywords", QStringList{QStringLiteral("sea"), QStringLiteral("\u6d77")});
            MetaDataSection* xmp = meta.detach()->SectionForEdit("/XMP").detach();
            xmp->SetValue("XMLPacket", QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"%1\"/></rdf:RDF></x:xmpmeta>").arg(pick(rng, 0, 5)).toUtf8());
            recipe << "  exif, iptc, xmp\n";
        }
        doc->SetMetaData(meta);
        recipe << "  resolution " << dpi << "," << ydpi << " guides " << guides.toStdString() << "\n";
    }

    DocumentData* make()
    {
        // Models and depths in turn, so a few seeds meet them all.
        doc = startDocument(rng, recipe, int(seed % 4), int((seed / 4) % 3), 10, {40, 32}, colour, type);
        const ISize size = doc->GetSize();
        metadata();
        randomTree(
            rng, recipe, *doc, ids, 0, 0, [this] { return group(); },
            [this](int what) { return leaf(what); });
        // Pixels in every document.
        ids.push_back(NativeTest::addLayer(*doc, raster(), 0));
        ActiveLayers active = doc->GetActiveLayers();
        active.ids.clear();
        for (std::uint32_t id : ids)
            if (coin(rng, 30))
                active.ids.push_back(id);
        if (active.ids.empty() && !ids.empty())
            active.ids.push_back(ids[std::size_t(pick(rng, 0, int(ids.size()) - 1))]);
        doc->SetActiveLayers(active);
        for (int k = pick(rng, 0, 2); k > 0; --k) {
            DocPath::ptr_t path = randomPath(rng, size, false);
            // A path's name is a Pascal string in the code page.
            path.detach()->name = QStringLiteral("%1 \u00e9t\u00e9").arg(++count);
            doc->AddPath(path, true, 0, 2);
            recipe << "  path " << path->name.toStdString() << "\n";
        }
        return doc;
    }
};

// A channel's sample at document point (x, y), zero outside it; 8-bit,
// 16-bit and float as a double.
double sampleAt(const DataChannel* c, IPoint at, int x, int y)
{
    x -= at.x;
    y -= at.y;
    if (!c || x < 0 || y < 0 || x >= c->width() || y >= c->height())
        return 0;
    unsigned char bytes[4] = {};
    getData(*c, IRect(x, y, x + 1, y + 1), bytes, 0);
    switch (c->type()) {
    case kTypeUInt8:
        return bytes[0];
    case kTypeUInt16: {
        std::uint16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    default: {
        float v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    }
}

IRect unite(IRect a, const IRect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return IRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

IRect placed(const DataChannel* c, IPoint at)
{
    return c ? IRect(at.x, at.y, at.x + c->width(), at.y + c->height()) : IRect();
}

// What shows: samples where the layer's alpha is not zero, alpha everywhere.
void expectPixelsEqual(Layer& a, Layer& b)
{
    const PixelPlane* pa = a.GetPixels().data();
    const PixelPlane* pb = b.GetPixels().data();
    const IPoint oa{int(a.GetOffset().x), int(a.GetOffset().y)}, ob{int(b.GetOffset().x), int(b.GetOffset().y)};
    const DataChannel* aa = pa ? pa->getChannel(kChAlpha) : nullptr;
    const DataChannel* ab = pb ? pb->getChannel(kChAlpha) : nullptr;
    const IRect box = unite(placed(aa, oa), placed(ab, ob));
    int wrong = 0;
    std::string first;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const double alpha = sampleAt(aa, oa, x, y);
            std::vector<int> ids{kChAlpha};
            if (alpha != 0)
                for (int id : pa->getChannels(ChannelSet(kColorGroupMask)))
                    ids.push_back(id);
            for (int id : ids) {
                const double va = sampleAt(pa->getChannel(id), oa, x, y);
                const double vb = sampleAt(pb ? pb->getChannel(id) : nullptr, ob, x, y);
                if (va != vb && wrong++ == 0)
                    first = "channel " + std::to_string(id) + " at " + std::to_string(x) + "," + std::to_string(y) +
                            ": " + std::to_string(va) + " vs " + std::to_string(vb);
            }
        }
    EXPECT_EQ(wrong, 0) << first;
}

// The mask over both stored boxes, zero (the default the writer stores)
// outside each.
void expectMaskEqual(Layer& a, Layer& b)
{
    ASSERT_EQ(bool(a.GetMask()), bool(b.GetMask()));
    if (!a.GetMask())
        return;
    const IPoint oa{int(a.GetMaskOffset().x), int(a.GetMaskOffset().y)};
    const IPoint ob{int(b.GetMaskOffset().x), int(b.GetMaskOffset().y)};
    const IRect box = unite(placed(a.GetMask().data(), oa), placed(b.GetMask().data(), ob));
    int wrong = 0;
    std::string first;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const double va = sampleAt(a.GetMask().data(), oa, x, y), vb = sampleAt(b.GetMask().data(), ob, x, y);
            if (va != vb && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(va) + " vs " +
                        std::to_string(vb);
        }
    EXPECT_EQ(wrong, 0) << "mask " << first;
}

std::string colourText(const ColorExchange& c)
{
    const QColor q = c.toQColor();
    return std::to_string(q.red()) + "," + std::to_string(q.green()) + "," + std::to_string(q.blue());
}

std::string shapesText(const ShapesLayer& l, ISize size)
{
    const ShapesLayer::sDataHolder& d = *l.shapeData;
    DocPath::ptr_t holder(new DocPath);
    holder.detach()->data = DocPath::DataPtr::make();
    holder.detach()->data.data()->paths = d.paths;
    holder.detach()->data.data()->params = d.params;
    holder.detach()->data.data()->position = d.position;
    std::ostringstream out;
    out << pathText(holder, size) << "\nfill " << int(d.fill.mode);
    if (d.fill.mode == ShapeFill::Solid)
        out << " " << colourText(d.fill.color);
    if (d.fill.mode == ShapeFill::Gradient)
        out << " " << colourText(d.fill.gradient.stops[0].color) << " " << colourText(d.fill.gradient.stops[1].color)
            << " angle " << d.fill.layout.angle << " reverse " << d.fill.layout.reverse << " scale "
            << d.fill.layout.scale;
    const ShapeStroke& k = d.stroke;
    out << "\nstroke " << int(k.mode);
    if (k.mode)
        out << " cap " << k.cap << " join " << k.join << " width " << k.width << " opacity " << k.opacity << " "
            << colourText(k.color);
    return out.str();
}

std::string textText(const TextLayer& l)
{
    QTextDocument& d = *l.textData->document;
    // The font the first character is drawn with.
    QTextCursor c(&d);
    c.setPosition(1);
    const QFont def = c.charFormat().font().resolve(d.defaultFont());
    // The file keeps the document's resolution alone: the size in pixels stays.
    const double dpi = l.textData->dpi.y > 0 ? l.textData->dpi.y : 72.0;
    std::ostringstream out;
    out << d.toPlainText().toStdString() << "\nfont " << def.family().toStdString() << " "
        << std::lround(def.pointSizeF() * dpi / 72.0 * 100) << " px/100 " << def.bold() << " " << def.italic() << " at "
        << l.GetOffset().x << "," << l.GetOffset().y << " box " << l.textData->boxSize.x << ","
        << l.textData->boxSize.y << " angle " << std::lround(l.textData->xform.angle * 1000);
    return out.str();
}

void expectLayersEqual(Layer& a, Layer& b, ISize size)
{
    SCOPED_TRACE(a.GetName().toStdString());
    EXPECT_EQ(a.GetName(), b.GetName());
    ASSERT_EQ(a.GetKind(), b.GetKind());
    std::uint32_t kept = Layer::Visible | Layer::Collapsed | Layer::Clipped | Layer::ClipAsGroup;
    if (!a.GetEffects().empty())
        kept |= Layer::EffectsDisabled;
    if (a.GetMask())
        kept |= Layer::MaskLinked;
    if (a.GetVectorMask())
        kept |= Layer::VectorMaskLinked;
    EXPECT_EQ(a.GetFlags() & kept, b.GetFlags() & kept) << std::hex << a.GetFlags() << " " << b.GetFlags();
    EXPECT_EQ(a.GetLocks(), b.GetLocks());
    ASSERT_TRUE(b.GetCombiner());
    EXPECT_EQ(a.GetCombiner()->mode, b.GetCombiner()->mode);
    EXPECT_EQ(std::lround(a.GetCombiner()->opacity * 255.0), std::lround(b.GetCombiner()->opacity * 255.0));
    // The fill byte is the integer part.
    EXPECT_EQ(int(a.GetCombiner()->fillOpacity * 255.0f), std::lround(b.GetCombiner()->fillOpacity * 255.0));
    // Groups carry no blending ranges.
    const LayerCombinerFilter* fa = a.IsGroup() ? nullptr : a.GetCombinerFilter().data();
    const LayerCombinerFilter* fb = b.GetCombinerFilter().data();
    ASSERT_EQ(bool(fa), bool(fb));
    if (fa) {
        EXPECT_EQ(0, std::memcmp(fa->thisLayer, fb->thisLayer, 4));
        EXPECT_EQ(0, std::memcmp(fa->underlying, fb->underlying, 4));
    }
    EXPECT_EQ(a.GetBlendChannels().bits(), b.GetBlendChannels().bits());
    expectMaskEqual(a, b);
    EXPECT_EQ(pathText(a.GetVectorMask(), size), pathText(b.GetVectorMask(), size));
    expectEffectsEqual(a, b, false);
    if (a.GetKind() == Layer::KindAdjust) {
        ASSERT_TRUE(static_cast<const AdjustLayer&>(a).GetAdjustment() &&
                    static_cast<const AdjustLayer&>(b).GetAdjustment());
        expectAdjustmentsEqual(static_cast<const AdjustLayer&>(a), static_cast<const AdjustLayer&>(b), false);
    }
    if (a.GetKind() == Layer::KindRaster)
        expectPixelsEqual(a, b);
    if (a.GetKind() == Layer::KindText)
        EXPECT_EQ(textText(static_cast<TextLayer&>(a)), textText(static_cast<TextLayer&>(b)));
    if (a.GetKind() == Layer::KindShapes)
        EXPECT_EQ(shapesText(static_cast<ShapesLayer&>(a), size), shapesText(static_cast<ShapesLayer&>(b), size));
    if (a.IsGroup()) {
        const auto& ca = static_cast<LayerGroup&>(a).Children();
        const auto& cb = static_cast<LayerGroup&>(b).Children();
        ASSERT_EQ(ca.size(), cb.size());
        for (std::size_t i = 0; i < ca.size(); ++i)
            expectLayersEqual(*ca[i].data(), *cb[i].data(), size);
    }
}

QVariant metaValue(const DocumentData& d, const char* section, const char* name)
{
    if (!d.GetMetaData())
        return {};
    const MetaDataSection::ptr_t& s = d.GetMetaData()->GetSection(section);
    return s ? s->GetValue(name) : QVariant();
}

// Guides as the resource keeps them: a horizontal one's y, a vertical one's
// x, both in 1/32 pixel.
std::string guidesText(const DocumentData& d)
{
    std::vector<std::string> out;
    for (const QString& part : metaValue(d, "/ORVIK", "Guidelines").toString().split(';', Qt::SkipEmptyParts)) {
        const QStringList n = part.split(':');
        const bool vertical = n.value(2).toDouble() == 90;
        out.push_back((vertical ? "v " : "h ") + std::to_string(std::trunc(n.value(vertical ? 0 : 1).toDouble() * 32)));
    }
    std::sort(out.begin(), out.end());
    std::string text;
    for (const std::string& s : out)
        text += s + ";";
    return text;
}

// Layers bottom first, a group before its children, as psd-tools walks them.
void flatten(const LayerGroup& group, std::vector<Layer*>& out)
{
    const auto& kids = group.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        out.push_back(const_cast<Layer*>(it->data()));
        if ((*it)->IsGroup())
            flatten(static_cast<const LayerGroup&>(**it), out);
    }
}

// Where the selected layers are in the tree, in psd-tools' order.
std::vector<int> activePlaces(const DocumentData& d)
{
    std::vector<Layer*> layers;
    flatten(*d.RootGroup(), layers);
    std::vector<int> out;
    for (std::uint32_t id : d.GetActiveLayers().ids)
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i]->GetId() == id)
                out.push_back(int(i));
    std::sort(out.begin(), out.end());
    return out;
}

const char* const kPeerScript = R"(
import sys, json
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
out = []
for layer in psd.descendants(include_clip=False):
    item = {'name': layer.name, 'group': layer.is_group(), 'visible': layer.visible,
            'opacity': layer.opacity, 'mode': str(layer.blend_mode).split('.')[-1],
            'clipping': layer.clipping_layer, 'bbox': list(layer.bbox), 'mask': None}
    if layer.has_mask():
        item['mask'] = list(layer.mask.bbox)
    if not layer.is_group() and layer.width and layer.height and psd.depth != 32:
        a = layer.numpy()
        if a is not None:
            item['px'] = [int(round(float(v) * (255 if psd.depth == 8 else 65535))) for v in a[..., -1].ravel()]
    out.append(item)
print(json.dumps(out))
)";

int modeCode(const QString& name)
{
    for (const auto& m : LayerCombiner::ModeTable)
        if (QString::fromLatin1(m.name).remove(QLatin1Char(' ')).compare(QString(name).remove('_'), Qt::CaseInsensitive) == 0)
            return m.code;
    return -1;
}

// psd-tools against our reading of the same file.
void expectPeerAgrees(const QByteArray& file, const DocumentData& ours)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("random.psd");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    const QJsonArray theirs = QJsonDocument::fromJson(runPeer("/usr/bin/python3", {"-c", kPeerScript, path})).array();
    std::vector<Layer*> layers;
    flatten(*ours.RootGroup(), layers);
    ASSERT_EQ(int(layers.size()), theirs.size());
    for (int i = 0; i < theirs.size(); ++i) {
        const QJsonObject o = theirs[i].toObject();
        Layer& l = *layers[std::size_t(i)];
        SCOPED_TRACE(o["name"].toString().toStdString());
        EXPECT_EQ(l.GetName(), o["name"].toString());
        EXPECT_EQ(l.IsGroup(), o["group"].toBool());
        EXPECT_EQ(bool(l.GetFlags() & Layer::Visible), o["visible"].toBool());
        EXPECT_EQ(std::lround(l.GetCombiner()->opacity * 255.0), o["opacity"].toInt());
        EXPECT_EQ(l.GetCombiner()->mode, modeCode(o["mode"].toString())) << o["mode"].toString().toStdString();
        EXPECT_EQ(bool(l.GetFlags() & Layer::Clipped), o["clipping"].toBool());
        EXPECT_EQ(bool(l.GetMask()), o["mask"].isArray());
        if (l.GetMask() && o["mask"].isArray()) {
            const QJsonArray m = o["mask"].toArray();
            EXPECT_EQ(int(l.GetMaskOffset().x), m[0].toInt());
            EXPECT_EQ(int(l.GetMaskOffset().y), m[1].toInt());
            EXPECT_EQ(l.GetMask()->width(), m[2].toInt() - m[0].toInt());
            EXPECT_EQ(l.GetMask()->height(), m[3].toInt() - m[1].toInt());
        }
        if (l.GetKind() != Layer::KindRaster || !o.contains("px"))
            continue;
        const QJsonArray box = o["bbox"].toArray();
        const PixelPlane& p = *l.GetPixels();
        const IPoint at{int(l.GetOffset().x), int(l.GetOffset().y)};
        const QJsonArray px = o["px"].toArray();
        const int w = box[2].toInt() - box[0].toInt(), h = box[3].toInt() - box[1].toInt();
        ASSERT_EQ(px.size(), w * h);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += sampleAt(p.getChannel(kChAlpha), at, x + box[0].toInt(), y + box[1].toInt()) !=
                         px[y * w + x].toInt();
        EXPECT_EQ(wrong, 0) << "alpha";
    }
}

// A layered save as the registry runs it, every kind of data kept.
QByteArray saveDocument(const Orvik::Document::DocumentList& list, int version, const PixelPlane& composite,
                        QString& error, bool editable)
{
    FileFormat::FileFormatPSD psd;
    FileFormat::FileFormatPSB psb;
    FileFormat::FileFormatPSD& format = version == 2 ? psb : psd;
    format.m_Flags = editable ? FileFormat::FileFormatPSD::kFlagEditableText : 0;
    const DocumentData* doc = list.current();
    const int model = doc->GetChannels().contains(1) ? 1 : doc->GetChannels().contains(5) ? 3 : 2;
    using namespace FileFormat;
    const std::uint32_t source = FeatureAlpha | FeatureProfile | FeatureLayers | FeaturePaths | FeatureExif;
    SaveOptionsRef options =
        format.CreateSaveOptions(model, doc->GetElementType(), composite.size(), source, 0, QString());
    FileSaveOptionsBase* request = options.data();
    request->setUsedAlpha(true);
    request->setUsedLayers(true);
    request->setUsedProfile(true);
    request->setUsedExif(true);
    request->setUsedPaths(true);
    format.PrepareSaveFromDocument(request, list, composite);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->m_pDevice = &buffer;
    const bool ok = format.Save(request, nullptr);
    error = format.m_LastError;
    request->m_pDevice = nullptr;
    return ok ? bytes : QByteArray();
}

void expectRoundTrip(DocumentData* doc, unsigned seed, int version, bool peer, bool editable)
{
    const Orvik::Document::DocumentList list = PsdTest::listOf(doc);
    PixelPlane composite = *NativeTest::patternPlane(doc->GetChannels(), doc->GetElementType(), doc->GetSize(), seed * 7u + 1u);
    composite.setProfile(doc->GetProfile());
    QString error;
    const QByteArray file = saveDocument(list, version, composite, error, editable);
    ASSERT_FALSE(file.isEmpty()) << error.toStdString();
    if (const char* keep = std::getenv("ORVIK_PSD_KEEP")) {
        QFile out(QStringLiteral("%1/seed%2.psd").arg(QString::fromLocal8Bit(keep)).arg(seed));
        if (out.open(QIODevice::WriteOnly))
            out.write(file);
    }
    Doc back;
    loadDoc(file, back, editable ? FileFormat::FileFormatPSD::kFlagEditableText : 0);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    const DocumentData& b = *back.doc();
    EXPECT_EQ(doc->GetSize(), b.GetSize());
    EXPECT_EQ(doc->GetChannels(), b.GetChannels());
    EXPECT_EQ(doc->GetElementType(), b.GetElementType());
    const auto& ca = doc->RootGroup()->Children();
    const auto& cb = b.RootGroup()->Children();
    ASSERT_EQ(ca.size(), cb.size());
    for (std::size_t i = 0; i < ca.size(); ++i)
        expectLayersEqual(*const_cast<Layer*>(ca[i].data()), *const_cast<Layer*>(cb[i].data()), doc->GetSize());
    EXPECT_EQ(activePlaces(*doc), activePlaces(b));
    for (const char* key : {"XResolution", "YResolution"})
        EXPECT_NEAR(metaValue(*doc, "/STD", key).toDouble(), metaValue(b, "/STD", key).toDouble(), 1e-4) << key;
    EXPECT_EQ(guidesText(*doc), guidesText(b));
    if (metaValue(*doc, "/EXIF", "ISOSpeedRatings").isValid()) {
        EXPECT_EQ(metaValue(*doc, "/EXIF", "ISOSpeedRatings").toInt(), metaValue(b, "/EXIF", "ISOSpeedRatings").toInt());
        EXPECT_EQ(metaValue(*doc, "/IPTC", "Keywords").toStringList(), metaValue(b, "/IPTC", "Keywords").toStringList());
        EXPECT_EQ(metaValue(*doc, "/XMP", "XMLPacket").toByteArray(), metaValue(b, "/XMP", "XMLPacket").toByteArray());
    }
    EXPECT_EQ(iccBytes(doc->GetProfile()), iccBytes(b.GetProfile()));
    ASSERT_EQ(doc->Paths().size(), b.Paths().size());
    for (std::size_t i = 0; i < doc->Paths().size(); ++i) {
        EXPECT_EQ(doc->Paths()[i]->name, b.Paths()[i]->name);
        EXPECT_EQ(pathText(doc->Paths()[i], doc->GetSize()), pathText(b.Paths()[i], doc->GetSize()));
    }
    const PsdTest::Loaded merged = PsdTest::loadPlane(file);
    ASSERT_TRUE(merged.ok) << merged.error.toStdString();
    EXPECT_EQ(PsdTest::overWhiteDifference(merged.plane, composite), std::string()) << "merged image";
    if (peer)
        expectPeerAgrees(file, b);
}

void roundTripSeed(unsigned seed, bool peer)
{
    Generator g(seed);
    DocumentData* doc = g.make();
    const int version = seed % 4 == 3 ? 2 : 1;
    SCOPED_TRACE(testing::Message() << "seed " << seed << (version == 2 ? " PSB" : " PSD")
                                    << (g.editable ? " editable" : "") << "\n"
                                    << g.recipe.str());
    if (std::getenv("ORVIK_PSD_PRINT"))
        std::printf("seed %u\n%s", seed, g.recipe.str().c_str());
    expectRoundTrip(doc, seed, version, peer, g.editable);
}

// An RGB 8-bit document with the model's profile and the resolution given.
DocumentData* emptyDocument(ISize size, double dpi)
{
    return RandomDocs::emptyDocument(ChannelSet(0x1C), kTypeUInt8, size, dpi, false);
}

// A stroke 11 pixels wide at 151.75 pixels per inch: in points and back it
// came out a hair under 11, and its integer part was 10.
DocumentData* strokeWidthAtAnOddResolution()
{
    DocumentData* doc = emptyDocument({12, 9}, 151.75);
    std::mt19937 rng(3);
    auto* l = new ShapesLayer;
    auto data = SharedPtr<ShapesLayer::sDataHolder>::make();
    data.data()->paths = randomPath(rng, doc->GetSize(), false)->data->paths;
    data.data()->stroke.mode = 1;
    data.data()->stroke.width = 11;
    data.data()->plane = PlanePtr(new PixelPlane(doc->GetChannels(), kTypeUInt8, ISize{0, 0}));
    l->shapeData = data;
    l->SetName(QStringLiteral("Stroke"));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    l->SetBlendChannels(doc->GetChannels());
    NativeTest::addLayer(*doc, l, 0);
    return doc;
}

// Keywords kept as a list of texts, as an editor keeps them: they were
// written as one empty dataset.
DocumentData* keywordsAsAListOfTexts()
{
    DocumentData* doc = emptyDocument({3, 2}, 72);
    MetaData::ptr_t meta = doc->GetMetaData();
    meta.detach()->SectionForEdit("/IPTC").detach()->SetValue(
        "Keywords", QStringList{QStringLiteral("sea"), QStringLiteral("sky")});
    // The comparison reads the IPTC section beside this one.
    meta.detach()->SectionForEdit("/EXIF").detach()->SetValue("ISOSpeedRatings", 100);
    doc->SetMetaData(meta);
    NativeTest::addLayer(*doc,
                         NativeTest::rasterLayer(QStringLiteral("Pixels"),
                                                 NativeTest::patternPlane(doc->GetChannels(), kTypeUInt8, {3, 2}, 1),
                                                 IPoint{0, 0}, LayerCombiner::kNormal, 1.f),
                         0);
    return doc;
}

// Point text whose glyphs come partly from a fallback font, taller than its
// own: read back it sat a pixel lower on each round trip.
DocumentData* textWithFallbackGlyphs()
{
    DocumentData* doc = emptyDocument({40, 24}, 72);
    auto* l = new TextLayer;
    TextLayer::DataPtr holder = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* d = holder.data();
    d->SetDPI(72, 72);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(15);
    d->document->setDefaultFont(font);
    QTextCursor(d->document).insertText(QStringLiteral("\u00df\u65b0\u3057\u3044"));
    d->position = DPoint{2, 3};
    d->pixels = PlanePtr::make(doc->GetChannels(), kTypeUInt8, ISize{0, 0});
    QAbstractTextDocumentLayout::PaintContext context;
    d->Render(nullptr, doc->GetSize(), context, nullptr);
    l->SetData(holder);
    l->SetOffset(2, 3);
    l->SetName(QStringLiteral("Text"));
    l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    l->SetBlendChannels(doc->GetChannels());
    NativeTest::addLayer(*doc, l, 0);
    return doc;
}

} // namespace
} // namespace PsdRandom

using PsdRandom::roundTripSeed;

// Cases the random documents found, each made small; all saved with text
// and shapes kept editable.
TEST(PsdRandomDocuments, FoundCasesComeBackWhole)
{
    const std::pair<const char*, Orvik::Document::DocumentData* (*)()> rows[] = {
        {"StrokeWidthAtAnOddResolution", &PsdRandom::strokeWidthAtAnOddResolution},
        {"KeywordsAsAListOfTexts", &PsdRandom::keywordsAsAListOfTexts},
        {"TextWithFallbackGlyphs", &PsdRandom::textWithFallbackGlyphs},
    };
    for (const auto& [name, make] : rows) {
        SCOPED_TRACE(name);
        PsdRandom::expectRoundTrip(make(), 5, 1, false, true);
    }
}

// A few seeds kept small; ORVIK_PSD_SEEDS=first,count runs others.
TEST(PsdRandomDocuments, SeededDocumentsComeBackWhole)
{
    unsigned first = 1, count = 16;
    if (const char* env = std::getenv("ORVIK_PSD_SEEDS"))
        if (std::sscanf(env, "%u,%u", &first, &count) != 2)
            count = 16;
    for (unsigned seed = first; seed < first + count; ++seed) {
        roundTripSeed(seed, false);
        if (HasFailure())
            break;
    }
}

// psd-tools reads the same files as we do; ORVIK_PSD_PEER_SEEDS=first,count
// runs others.
TEST(PsdRandomDocumentsPeers, PsdToolsReadsTheTreeAsWeDo)
{
    std::vector<unsigned> seeds{2u, 7u};
    unsigned first = 0, count = 0;
    if (const char* env = std::getenv("ORVIK_PSD_PEER_SEEDS"); env && std::sscanf(env, "%u,%u", &first, &count) == 2) {
        seeds.clear();
        for (unsigned seed = first; seed < first + count; ++seed)
            seeds.push_back(seed);
    }
    for (unsigned seed : seeds) {
        roundTripSeed(seed, true);
        if (HasFailure())
            break;
    }
}
