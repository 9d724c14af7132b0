#pragma once
// The parts of a seeded random document both layered formats' round trips
// build and compare alike; each format passes what it keeps differently.

#include "native/NativeDocumentSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "document/LayerKinds.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/layers/ShapesLayer.h"
#include "fileformats/BaseBehaviours.h"
#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>

namespace RandomDocs {

using namespace NativeTest;

inline int pick(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

inline bool coin(std::mt19937& rng, int percent = 50)
{
    return pick(rng, 0, 99) < percent;
}

inline QString randomName(std::mt19937& rng, int n)
{
    static const char16_t* parts[] = {u"Layer",
                                      u"\u00e9t\u00e9",
                                      u"\u65b0\u3057\u3044",
                                      u"\u0421\u043b\u043e\u0439",
                                      u" ",
                                      u"#",
                                      u"\U0001F3A8",
                                      u"copy",
                                      u"\u00df"};
    QString s = QString::number(n) + QLatin1Char(' ');
    for (int k = pick(rng, 1, 3); k > 0; --k)
        s += QString::fromUtf16(parts[pick(rng, 0, 8)]);
    return s;
}

inline ColorExchange randomColour(std::mt19937& rng)
{
    return ColorExchange(QColor(pick(rng, 0, 255), pick(rng, 0, 255), pick(rng, 0, 255)));
}

// The keys an object saves, one per line: every parameter its own settings know.
inline std::string settingsText(const Scriptable& object)
{
    SettingsMap store;
    SettingsGroupRW root(&store, QString());
    object.Save(root);
    std::string out;
    for (auto it = store.entries().begin(); it != store.entries().end(); ++it)
        out += it.key().toStdString() + "=" + it.value().toString().toStdString() + "\n";
    return out;
}

// A stroke's cap, join, width, opacity and colour.
inline void randomPen(std::mt19937& rng, ShapeStroke& k)
{
    static const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    static const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
    k.cap = caps[pick(rng, 0, 2)];
    k.join = joins[pick(rng, 0, 2)];
    k.width = std::uint32_t(pick(rng, 1, 20));
    k.opacity = std::uint32_t(pick(rng, 0, 100));
    k.color = randomColour(rng);
}

// Changes the keys an object saves (numbers, flags, blend modes), then
// loads them back into it: what its own reader accepts, a user can set.
// Text keys stay (names, point lists), a colour's space stays what its
// values mean, array sizes stay (an editor adds and removes whole entries).
// skip(key) names what the file does not carry; newInt(key, x) and
// newDouble(x) are the format's ranges.
template <class Skip, class NewInt, class NewDouble>
void perturbSettings(Scriptable& object, std::mt19937& rng, std::ostream& recipe, Skip skip, NewInt newInt,
                     NewDouble newDouble)
{
    SettingsMap store;
    SettingsGroupRW root(&store, QString());
    object.Save(root);
    const QMap<QString, QVariant> saved = store.entries();
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (coin(rng, 25) || skip(it.key()) || it.key().endsWith(QLatin1String("colorSpace")) ||
            it.key().endsWith(QLatin1String("/size")))
            continue;
        const QVariant& v = it.value();
        QVariant changed;
        if (it.key().endsWith(QLatin1String("/Mode")) && v.userType() == QMetaType::QString) {
            changed = QString::fromLatin1(LayerCombiner::ModeTable[pick(rng, 1, 29)].name);
        } else {
            switch (v.userType()) {
            case QMetaType::Bool:
                changed = !v.toBool();
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
                if (it.key().endsWith(QLatin1String("Position")))
                    changed = pick(rng, 0, 2);
                else if (it.key().endsWith(QLatin1String("Angle")))
                    changed = pick(rng, -180, 180);
                else
                    changed = newInt(it.key(), v.toInt());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                changed = newDouble(v.toDouble());
                break;
            default:
                continue;
            }
        }
        store.setValue(it.key(), changed);
        recipe << " " << it.key().toStdString() << "=" << changed.toString().toStdString();
    }
    object.Load(SettingsGroupRO(&store, QString()));
}

// One or two subpaths of a line and a curve, partly off the canvas; winding
// gives each a random fill rule.
inline DocPath::ptr_t randomPath(std::mt19937& rng, ISize size, bool winding)
{
    DocPath::ptr_t path(new DocPath);
    DocPath* p = path.detach();
    p->name = QStringLiteral("Vector mask");
    p->data = DocPath::DataPtr::make();
    p->data.data()->paths = SharedPtr<VPaths>::make();
    for (int k = pick(rng, 1, 2); k > 0; --k) {
        auto v = SharedPtr<VPath>::make();
        VPath* vp = v.data();
        vp->moveTo(pick(rng, -5, size.width), pick(rng, -5, size.height) + 0.25);
        vp->lineTo(pick(rng, 0, size.width + 5) + 0.5, pick(rng, 0, size.height));
        vp->cubicTo({double(pick(rng, 0, 9)), 3.125}, {7.0, double(pick(rng, 0, 9))},
                    {double(pick(rng, 0, size.width)), double(size.height)});
        vp->setMode(pick(rng, 0, 2));
        if (winding)
            vp->setWindingFill(coin(rng));
        p->data.data()->paths.data()->paths().push_back(v);
    }
    return path;
}

// A mode of the table's first modes+1 (pass-through for groups alone), the
// opacity and, half the time, the fill from fraction.
inline LayerCombiner::ptr_t randomCombiner(std::mt19937& rng, int modes, bool group,
                                           float (*fraction)(std::mt19937&))
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    int mode = LayerCombiner::ModeTable[pick(rng, 0, modes)].code;
    if (mode == LayerCombiner::kPassThrough && !group)
        mode = LayerCombiner::kNormal;
    c.detach()->SetMode(mode);
    c.detach()->SetOpacity(fraction(rng));
    c.detach()->SetFillOpacity(coin(rng) ? 1.f : fraction(rng));
    return c;
}

// Each of bits flipped one time in four; a group collapsed half the time.
inline std::uint32_t randomFlags(std::mt19937& rng, std::uint32_t flags,
                                 std::initializer_list<std::uint32_t> bits, bool group)
{
    for (const std::uint32_t bit : bits)
        if (coin(rng, 25))
            flags ^= bit;
    if (group && coin(rng))
        flags |= Layer::Collapsed;
    return flags;
}

// Blend-if ranges of the layer and of what lies under it, each a ramp up
// below the middle and down above it.
inline LayerCombinerFilter::ptr_t randomBlendIf(std::mt19937& rng)
{
    LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
    std::uint8_t* ranges[2] = {f.detach()->thisLayer, f.detach()->underlying};
    for (std::uint8_t* r : ranges) {
        const int lo = pick(rng, 0, 120), hi = pick(rng, 130, 255);
        r[0] = std::uint8_t(lo);
        r[1] = std::uint8_t(std::min(lo + pick(rng, 0, 9), 129));
        r[2] = std::uint8_t(std::max(hi - pick(rng, 0, 9), 130));
        r[3] = std::uint8_t(hi);
    }
    return f;
}

// A raster layer of the document's model and alpha, up to 10 past the
// canvas, one time in ten all clear, placed about the canvas' middle.
inline RasterLayer* randomRaster(std::mt19937& rng, ISize size, ChannelSet colour, int type, ISize& s,
                                 bool& clear)
{
    auto* l = new RasterLayer;
    const ChannelSet set(colour.bits() | (1u << kChAlpha));
    s = ISize{pick(rng, 1, size.width + 10), pick(rng, 1, size.height + 10)};
    clear = pick(rng, 0, 9) == 0;
    PlanePtr plane =
        clear ? PlanePtr(new PixelPlane(set, type, s)) : NativeTest::patternPlane(set, type, s, rng() % 5000);
    l->SetPixels(plane);
    l->SetBlendChannels(plane->getChannels(kAllChannelsMask));
    l->SetOffset({pick(rng, -size.width / 2, size.width / 2), pick(rng, -size.height / 2, size.height / 2)});
    return l;
}

// Up to four layers at the top, three in a group, groups two deep under
// parent; ids gets every layer's id. group() makes a group, leaf(what) a
// layer of the rest for what in 2..9.
template <class Group, class Leaf>
void randomTree(std::mt19937& rng, std::ostream& recipe, DocumentData& doc, std::vector<std::uint32_t>& ids,
                std::uint32_t parent, int depth, Group group, Leaf leaf)
{
    for (int k = pick(rng, 1, depth == 0 ? 4 : 3); k > 0; --k) {
        const int what = pick(rng, 0, 9);
        if (what < 2 && depth < 2) {
            recipe << "  group (depth " << depth << ")\n";
            const std::uint32_t id = NativeTest::addLayer(doc, group(), parent);
            ids.push_back(id);
            randomTree(rng, recipe, doc, ids, id, depth + 1, group, leaf);
        } else {
            ids.push_back(NativeTest::addLayer(doc, leaf(what), parent));
        }
    }
}

// Up to three guides, "position:position:angle;" each.
inline QString randomGuides(std::mt19937& rng)
{
    QString guides;
    for (int k = pick(rng, 0, 3); k > 0; --k)
        guides += QStringLiteral("%1:%2:%3;")
                      .arg(pick(rng, 0, 99))
                      .arg(pick(rng, 0, 99) + 0.5)
                      .arg(coin(rng) ? 0 : 90);
    return guides;
}

// The document's model (RGB, grey, CMYK, Lab by index) and depth (8-bit,
// 16-bit, float), its size (past one tile, 64, each way largePercent of the
// time, else up to small) and its profile: sRGB now and then for RGB, else
// the model's own, as a file without one gets on reading.
inline DocumentData* startDocument(std::mt19937& rng, std::ostream& recipe, int modelIndex, int typeIndex,
                                   int largePercent, ISize small, ChannelSet& colour, int& type)
{
    static const std::pair<unsigned, const char*> models[] = {
        {0x1Cu, "RGB"}, {0x2u, "grey"}, {0x1E0u, "CMYK"}, {0xE00u, "Lab"}};
    static const std::pair<int, const char*> types[] = {
        {kTypeUInt8, "8-bit"}, {kTypeUInt16, "16-bit"}, {kTypeFloat, "float"}};
    const auto& model = models[modelIndex];
    const auto& t = types[typeIndex];
    colour = ChannelSet(model.first);
    type = t.first;
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(colour.bits() | (1u << kChAlpha)));
    doc->SetElementType(type);
    const bool large = coin(rng, largePercent);
    const ISize size{pick(rng, 1, large ? 150 : small.width), pick(rng, 1, large ? 140 : small.height)};
    doc->SetSize(size.width, size.height);
    recipe << model.second << " " << t.second << " " << size.width << "x" << size.height << "\n";
    DataStorage::ProfileRef profile;
    if (model.first == 0x1Cu && coin(rng, 70)) {
        profile = CMM::toProfileRef(CMM::BuildSRGBProfile());
        recipe << "  sRGB profile\n";
    }
    FileFormat::adoptBuiltInProfile(&profile, FileFormat::colorModelOfSet(colour));
    doc->SetProfile(profile);
    return doc;
}

// An empty document of the model's profile and the resolution given; with
// sized, the size in its metadata too, as reading settles it.
inline DocumentData* emptyDocument(ChannelSet colour, int type, ISize size, double dpi, bool sized)
{
    auto* doc = new DocumentData;
    doc->SetChannels(ChannelSet(colour.bits() | (1u << kChAlpha)));
    doc->SetElementType(type);
    doc->SetSize(size.width, size.height);
    DataStorage::ProfileRef profile;
    FileFormat::adoptBuiltInProfile(&profile, FileFormat::colorModelOfSet(colour));
    doc->SetProfile(profile);
    MetaData::ptr_t meta(new MetaData);
    MetaDataSection* std = meta.detach()->SectionForEdit("/STD").detach();
    std->SetValue("XResolution", dpi);
    std->SetValue("YResolution", dpi);
    std->SetValue("ResolutionUnit", 2);
    if (sized) {
        std->SetValue("Width", unsigned(size.width));
        std->SetValue("Height", unsigned(size.height));
    }
    doc->SetMetaData(meta);
    return doc;
}

inline QByteArray iccBytes(const DataStorage::ProfileRef& p)
{
    if (!p)
        return {};
    auto* profile = const_cast<CMM::cProfile*>(static_cast<const CMM::cProfile*>(p.data()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    QDataStream s(&buffer);
    profile->saveToStream(s);
    return bytes;
}

// Effects in order, of the same kind and settings; whole, also equal by
// their own test and switched on and off alike.
inline void expectEffectsEqual(const Layer& a, const Layer& b, bool whole)
{
    ASSERT_EQ(a.GetEffects().size(), b.GetEffects().size());
    for (std::size_t i = 0; i < a.GetEffects().size(); ++i) {
        const LayerEffect& x = *a.GetEffects()[i];
        const LayerEffect& y = *b.GetEffects()[i];
        EXPECT_EQ(x.GetType(), y.GetType()) << "effect " << i;
        if (whole) {
            EXPECT_TRUE(x.IsEqual(&y)) << "effect " << i;
            EXPECT_EQ(x.disabled, y.disabled) << "effect " << i;
        }
        EXPECT_EQ(settingsText(x), settingsText(y)) << "effect " << i;
    }
}

// An adjustment layer's adjustment of the same kind and settings, a LUT's
// numbers too; whole, also equal by its own test.
inline void expectAdjustmentsEqual(const AdjustLayer& a, const AdjustLayer& b, bool whole)
{
    const auto& x = a.GetAdjustment();
    const auto& y = b.GetAdjustment();
    ASSERT_EQ(bool(x), bool(y));
    if (!x)
        return;
    EXPECT_EQ(x->GetType(), y->GetType());
    if (whole)
        EXPECT_TRUE(x->IsEqual(*y));
    EXPECT_EQ(settingsText(*x), settingsText(*y));
    if (x->GetType() != Adjustment::TypeLUT3D || y->GetType() != Adjustment::TypeLUT3D)
        return;
    const auto& p = static_cast<const Adjustment_LUT3D&>(*x).params;
    const auto& q = static_cast<const Adjustment_LUT3D&>(*y).params;
    ASSERT_EQ(bool(p.lut), bool(q.lut));
    if (p.lut) {
        EXPECT_EQ(p.lut->has1D, q.lut->has1D);
        EXPECT_EQ(p.lut->has3D, q.lut->has3D);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p.lut->curves[c], q.lut->curves[c]);
        EXPECT_EQ(p.lut->lattice.nodes, q.lut->lattice.nodes);
    }
}

} // namespace RandomDocs
