// Merges of seeded random documents: "Merge All" and "Merge Visible" keep
// the picture; "Merge Layers" of a run of plain layers keeps it too, and of
// any set leaves the other layers alone and takes the id of the shallowest
// listed layer; undo gives back the document exactly, redo the merged one.
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/DocumentData.h"
#include "document/LayerBlending.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/LayerVisitors.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/OuterGlow.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include "DocumentTestSupport.h"
#include "scenegraph/GraphHarness.h"

#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;

namespace mergesequence {

constexpr ISize kSize{96, 64};

std::vector<char> bytesOf(const DataStorage::DataChannel& ch)
{
    std::vector<char> b(std::size_t(ch.width()) * std::size_t(ch.height()) * std::size_t(ch.elementSize()));
    if (!b.empty())
        DataStorage::getData(ch, ch.rect(), b.data(), 0);
    return b;
}

double unit(const std::vector<char>& b, int type, std::size_t i)
{
    if (type == DataStorage::kTypeUInt16) {
        std::uint16_t v;
        std::memcpy(&v, b.data() + 2 * i, 2);
        return v / 65535.0;
    }
    if (type == DataStorage::kTypeFloat) {
        float v;
        std::memcpy(&v, b.data() + 4 * i, 4);
        return v;
    }
    return std::uint8_t(b[i]) / 255.0;
}

std::vector<char> sampleOf(int type, int value)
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

QString hashOf(const DataStorage::DataChannel* ch)
{
    if (!ch)
        return QStringLiteral("none");
    const std::vector<char> b = bytesOf(*ch);
    return QStringLiteral("%1x%2/%3")
        .arg(ch->width())
        .arg(ch->height())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(b.data(), int(b.size())), QCryptographicHash::Md5)
                .toHex()
                .left(12)));
}

// ---- the document as a user sees it

constexpr std::uint32_t kCacheFlags = Layer::MaskBoundsInFull | Layer::MaskBoundsDirty | Layer::BoundsInFull |
                                      Layer::BoundsDirty | Layer::MaskToFit | Layer::ContentToFit;

// One layer's own state, its children left out.
std::string ownState(const Layer* l)
{
    QStringList out;
    out << QStringLiteral("kind=%1 name=%2 flags=%3 offset=(%4,%5) maskOffset=(%6,%7) blend=%8")
               .arg(l->GetKind())
               .arg(l->GetName())
               .arg(l->GetFlags() & ~kCacheFlags, 0, 16)
               .arg(l->GetOffset().x)
               .arg(l->GetOffset().y)
               .arg(l->GetMaskOffset().x)
               .arg(l->GetMaskOffset().y)
               .arg(l->GetBlendChannels().bits(), 0, 16);
    out << QStringLiteral("combiner=") + TestSupport::savedSettings(l->GetCombiner().get());
    out << QStringLiteral("blendIf=") + TestSupport::savedSettings(l->GetCombinerFilter().get());
    out << QStringLiteral("mask=") + hashOf(l->GetMask().get());
    for (const LayerEffect::ptr_t& e : l->GetEffects())
        out << QStringLiteral("effect=") + TestSupport::savedSettings(e.get());
    if (const auto* a = qobject_cast<const AdjustLayer*>(l))
        out << QStringLiteral("adjustment=") + TestSupport::savedSettings(a->GetAdjustment().get());
    if (const PlanePtr& px = l->GetPixels(); px && px->width() > 0)
        for (int id : px->getChannels())
            out << QStringLiteral("ch%1=").arg(id) + hashOf(px->getChannel(id));
    return out.join(QLatin1Char(' ')).toStdString();
}

void walk(const Layer* l, const std::string& at,
          const std::function<void(const Layer*, const std::string&)>& fn)
{
    for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children()) {
        fn(c.get(), at);
        if (c->IsGroup())
            walk(c.get(), at + "/" + std::to_string(c->GetId()), fn);
    }
}

std::string describe(const DocumentData& d)
{
    std::string s;
    walk(d.Root().get(), "", [&](const Layer* l, const std::string& at) {
        s += at + "/" + std::to_string(l->GetId()) + " " + ownState(l) + "\n";
    });
    return s;
}

std::map<std::uint32_t, std::string> statesById(const DocumentData& d)
{
    std::map<std::uint32_t, std::string> out;
    walk(d.Root().get(), "", [&](const Layer* l, const std::string&) { out[l->GetId()] = ownState(l); });
    return out;
}

// ---- the picture

DocumentData::ptr_t sameLayers(const DocumentData& doc)
{
    DocumentData::ptr_t d(new DocumentData);
    d.data()->SetChannels(doc.GetChannels());
    d.data()->SetElementType(doc.GetElementType());
    d.data()->SetSize(doc.GetWidth(), doc.GetHeight());
    static_cast<LayerGroup*>(d.data()->RootForEdit().data())->ChildrenForEdit() =
        static_cast<const LayerGroup*>(doc.Root().get())->Children();
    return d;
}

// A new graph's full-size drawing of the document.
struct Drawing {
    explicit Drawing(const DocumentData& doc)
    {
        TestSupport::FakeViewport view;
        view.visible = DRect{0, 0, double(doc.GetWidth()), double(doc.GetHeight())};
        view.scale = 1.0;
        graph.SetViewport(&view);
        TestSupport::showDocument(graph, sameLayers(doc));
        graph.Validate(Document::Detail::SGValidateViewSync);
        graph.SetViewport(nullptr);
    }
    const DataStorage::PixelPlane& plane() { return graph.Composite().level(0).plane; }
    Document::Detail::cSceneGraph graph{0, false};
};

bool hasBlur(const Layer* l)
{
    if (!(l->GetFlags() & Layer::EffectsDisabled))
        for (const LayerEffect::ptr_t& e : l->GetEffects())
            if (!e->disabled &&
                (qobject_cast<const DropShadow*>(e.get()) || qobject_cast<const OuterGlow*>(e.get())))
                return true;
    if (l->IsGroup())
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            if (hasBlur(c.get()))
                return true;
    return false;
}

// Empty when the pictures agree within slack (0..1), colour weighted by
// its alpha as the view blends it.
std::string comparePictures(const DataStorage::PixelPlane& p, const DataStorage::PixelPlane& q, double slack)
{
    if (p.getChannels() != q.getChannels() || p.size() != q.size())
        return "the pictures differ in format";
    const DataStorage::DataChannel* pa = p.getChannel(DataStorage::kChAlpha);
    const DataStorage::DataChannel* qa = q.getChannel(DataStorage::kChAlpha);
    const std::vector<char> xa = pa ? bytesOf(*pa) : std::vector<char>(),
                            ya = qa ? bytesOf(*qa) : std::vector<char>();
    for (int id : p.getChannels()) {
        const std::vector<char> x = bytesOf(*p.getChannel(id)), y = bytesOf(*q.getChannel(id));
        if (x == y)
            continue;
        const int type = p.getChannel(id)->type();
        const bool weighted = pa && qa && ((1u << id) & DataStorage::kColorGroupMask);
        const std::size_t n = std::size_t(p.width()) * std::size_t(p.height());
        for (std::size_t k = 0; k < n; ++k) {
            const double a = weighted ? unit(xa, pa->type(), k) : 1.0,
                         b = weighted ? unit(ya, qa->type(), k) : 1.0;
            const double d = std::abs(unit(x, type, k) * a - unit(y, type, k) * b);
            if (d > slack + 1e-6) {
                std::ostringstream s;
                s << "channel " << id << " differs by " << d * 255 << "/255 at " << k % std::size_t(p.width())
                  << "," << k / std::size_t(p.width()) << " (" << unit(x, type, k) * 255 << " before, "
                  << unit(y, type, k) * 255 << " after, alpha " << a * 255 << " and " << b * 255 << ")";
                return s.str();
            }
        }
    }
    return {};
}

std::string pictureHash(const DocumentData& doc)
{
    Drawing d(doc);
    const DataStorage::PixelPlane& p = d.plane();
    const DataStorage::DataChannel* a = p.getChannel(DataStorage::kChAlpha);
    const std::vector<char> alpha = a ? bytesOf(*a) : std::vector<char>();
    std::string out;
    for (int id : p.getChannels()) {
        std::vector<char> b = bytesOf(*p.getChannel(id));
        const std::size_t size = std::size_t(p.getChannel(id)->elementSize());
        if (a && ((1u << id) & DataStorage::kColorGroupMask))
            for (std::size_t k = 0; k * size < b.size(); ++k)
                if (unit(alpha, a->type(), k) == 0.0)
                    std::memset(b.data() + k * size, 0, size);
        out += QCryptographicHash::hash(QByteArray(b.data(), int(b.size())), QCryptographicHash::Md5)
                   .toHex()
                   .toStdString();
    }
    return out;
}

// ---- the documents

struct Generator {
    Generator(unsigned seed, int type) : rng(seed), type(type) {}
    std::mt19937 rng;
    int type;
    std::uint32_t nextId = 1;
    // Mostly normal blending, so that runs of layers that keep their look
    // come up often.
    bool plainer = false;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int inN) { return pick(inN) == 0; }
    float odd() { return 0.15f + 0.1f * float(pick(9)) + 0.013f; }

    int mode(bool group)
    {
        if (group)
            return chance(2) ? LayerCombiner::kPassThrough : LayerCombiner::kNormal;
        if (chance(2) || (plainer && !chance(6)))
            return LayerCombiner::kNormal;
        for (;;) {
            const int code = LayerCombiner::ModeTable[pick(30)].code;
            if (code > 0 && code != LayerCombiner::kDissolve && code != LayerCombiner::kPassThrough)
                return code;
        }
    }
    LayerEffect::ptr_t effect()
    {
        const QColor colour(pick(256), pick(256), pick(256));
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetOpacity(odd());
        if (plainer || chance(2))
            c.data()->SetMode(LayerCombiner::kNormal);
        switch (pick(4)) {
        case 0: {
            auto* e = new DropShadow;
            e->params.combiner = c;
            e->params.colour = DataStorage::ColorExchange(colour);
            e->params.distance = pick(8);
            e->params.angle = pick(360);
            e->params.size = 1 + pick(6);
            return LayerEffect::ptr_t(e);
        }
        case 1: {
            auto* e = new OuterGlow;
            e->params.combiner = c;
            e->params.colour = DataStorage::ColorExchange(colour);
            e->params.size = 1 + pick(6);
            return LayerEffect::ptr_t(e);
        }
        case 2: {
            auto* e = new ColorStroke;
            e->params.combiner = c;
            e->params.colour = DataStorage::ColorExchange(colour);
            e->params.size = 1 + pick(4);
            e->params.position = pick(3);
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
    // Blending, visibility, mask and effects of any layer.
    void dress(Layer& l, bool group)
    {
        l.SetId(nextId++);
        l.SetName(QStringLiteral("L%1").arg(l.GetId()));
        l.SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba | (1u << DataStorage::kChMask)));
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetMode(mode(group));
        if (chance(2))
            c.data()->SetOpacity(odd());
        if (chance(3))
            c.data()->SetFillOpacity(odd());
        l.SetCombiner(c);
        if (chance(6))
            l.SetVisible(false);
        if (chance(plainer ? 12 : 5)) {
            LayerCombinerFilter::ptr_t f(new LayerCombinerFilter);
            const std::uint8_t lo = std::uint8_t(pick(100)), hi = std::uint8_t(150 + pick(100));
            std::uint8_t* range = chance(2) ? f.data()->thisLayer : f.data()->underlying;
            range[0] = lo;
            range[1] = std::uint8_t(lo + pick(30));
            range[2] = hi;
            range[3] = std::uint8_t(std::min(255, hi + pick(30)));
            l.SetCombinerFilter(f);
        }
        if (chance(4)) {
            ChannelPtr m = ChannelPtr::make(ISize{48, 40}, int(DataStorage::kTypeUInt8));
            const std::uint8_t full = 255, part = std::uint8_t(pick(256));
            m.data()->fillRect(IRect{0, 0, 48, 40}, &full);
            m.data()->fillRect(IRect{pick(24), pick(20), 24 + pick(24), 20 + pick(20)}, &part);
            l.SetMask(m);
            l.SetMaskOffset(IPoint{pick(60) - 10, pick(40) - 10});
            if (chance(3)) // a disabled mask
                l.SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        }
        if (!group && chance(4))
            l.AddEffect(effect(), -1);
    }
    Layer::ptr_t raster()
    {
        const int w = 16 + pick(60), h = 12 + pick(40);
        PlanePtr p = PlanePtr::make(DataStorage::ChannelSet(TestSupport::kRgba), type, ISize{w, h});
        const int values[] = {pick(256), pick(256), pick(256), 96 + pick(160)};
        const int channels[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                DataStorage::kChAlpha};
        const IRect area{pick(w / 2), pick(h / 2), w / 2 + pick(w / 2 + 1), h / 2 + pick(h / 2 + 1)};
        for (int i = 0; i < 4; ++i)
            p.data()->getWritableChannel(channels[i])->fillRect(area, sampleOf(type, values[i]).data());
        auto* l = new RasterLayer;
        l->SetPixels(p);
        l->SetOffset(pick(kSize.width + 20) - 30, pick(kSize.height + 16) - 24);
        Layer::ptr_t slot(l);
        dress(*l, false);
        l->CalcBounds(nullptr);
        return slot;
    }
    Layer::ptr_t adjustment()
    {
        auto* a = new AdjustLayer;
        a->SetAdjustment(
            createAdjustmentByType(chance(2) ? Adjustment::TypeInvert : Adjustment::TypeThreshold));
        Layer::ptr_t slot(a);
        dress(*a, false);
        a->EffectsForEdit().clear();
        return slot;
    }
    Layer::ptr_t group(int depth)
    {
        auto* g = new LayerGroup;
        Layer::ptr_t slot(g);
        dress(*g, true);
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            g->ChildrenForEdit().push_back(layer(depth + 1));
        clipSome(*g);
        return slot;
    }
    Layer::ptr_t layer(int depth)
    {
        const int k = pick(10);
        if (k < 2 && depth < 2)
            return group(depth);
        if (k == 2)
            return adjustment();
        return raster();
    }
    // Some layers clipped to what lies below them (never the bottom one).
    void clipSome(LayerGroup& g)
    {
        auto& c = g.ChildrenForEdit();
        for (std::size_t i = 0; i + 1 < c.size(); ++i)
            if (chance(4))
                c[i].data()->SetFlags(c[i]->GetFlags() | Layer::Clipped);
    }
    DocumentData::ptr_t document()
    {
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        doc.data()->SetElementType(type);
        doc.data()->SetSize(kSize.width, kSize.height);
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        const int n = 2 + pick(4);
        for (int i = 0; i < n; ++i)
            root->ChildrenForEdit().push_back(layer(0));
        clipSome(*root);
        return doc;
    }
};

// ---- merging in a workspace

struct Bench {
    explicit Bench(const DocumentData::ptr_t& d)
    {
        snapshots_t list;
        list.documents.push_back({UndoTreeDocument::ptr_t(d.data()), QString()});
        ws.SetDocuments(list, QString(), true);
    }
    WorkSpace ws{0, false};
    const DocumentData& doc() const { return *ws.GetDocument(); }
    void merge(const std::vector<std::uint32_t>& ids, bool part, bool visibleOnly)
    {
        ActiveLayers a;
        a.ids = ids;
        ws.BeginTransaction(QStringLiteral("merge"), QString(), WorkSpace::BusyEdit);
        ws.MergeLayers(a, part, visibleOnly);
        ws.Commit();
        QCoreApplication::processEvents();
    }
};

std::vector<std::uint32_t> rootIds(const DocumentData& d)
{
    std::vector<std::uint32_t> out;
    for (const Layer::ptr_t& c : d.RootGroup()->Children())
        out.push_back(c->GetId());
    return out;
}

double slackFor(int type, bool blur, bool part)
{
    // A part merge rounds the merged layers once more before they are
    // blended (at 8 bits alpha and colour apart, a step each), and a
    // pass-through group's opacity is applied at 8 bits.
    if (part && type == DataStorage::kTypeUInt8)
        return 3.0 / 255;
    if (blur || part)
        return 2.0 / 255;
    return type == DataStorage::kTypeUInt8    ? 1.0 / 255
           : type == DataStorage::kTypeUInt16 ? 1.0 / 65535
                                              : 1e-5;
}

// Whether a layer blends alone as it does over what lies below: normal
// blending all through, nothing read from below.
bool plain(const Layer* l)
{
    const int mode = l->GetCombiner()->mode;
    if (mode != LayerCombiner::kNormal && !(l->IsGroup() && mode == LayerCombiner::kPassThrough))
        return false;
    if (l->GetCombinerFilter() && !l->GetCombinerFilter()->IsNeutral())
        return false;
    if (l->GetKind() == Layer::KindAdjust)
        return false;
    for (const LayerEffect::ptr_t& e : l->GetEffects())
        if (e->GetCombiner()->mode != LayerCombiner::kNormal)
            return false;
    // A normal group blends its layers apart from what lies below; the
    // fill of a pass-through group is left out.
    if (l->IsGroup() && mode == LayerCombiner::kPassThrough && l->GetCombiner()->fillOpacity != 1.0f)
        return false;
    if (l->IsGroup() && mode == LayerCombiner::kPassThrough)
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            if (!plain(c.get()))
                return false;
    return true;
}

enum Kind { kAll, kVisible, kRun, kSet };

std::string label(unsigned seed, int type, Kind kind)
{
    static const char* names[] = {"merge all", "merge visible", "merge run", "merge set"};
    return std::string(names[kind]) + " seed " + std::to_string(seed) + " type " + std::to_string(type);
}

// The layers a merge of kind lists, drawn from gen: a run of root layers,
// any set, or every root layer.
std::vector<std::uint32_t> drawList(Generator& gen, const DocumentData& doc, Kind kind)
{
    std::vector<std::uint32_t> ids;
    const auto& c = doc.RootGroup()->Children();
    if (kind == kRun) {
        const int first = gen.pick(int(c.size())), last = first + gen.pick(int(c.size()) - first);
        for (int i = first; i <= last; ++i)
            ids.push_back(c[std::size_t(i)]->GetId());
    } else if (kind == kSet) {
        std::vector<std::uint32_t> all;
        walk(doc.Root().get(), "", [&](const Layer* l, const std::string&) { all.push_back(l->GetId()); });
        for (std::uint32_t id : all)
            if (gen.chance(3))
                ids.push_back(id);
        if (ids.empty())
            ids.push_back(all[std::size_t(gen.pick(int(all.size())))]);
    } else {
        ids = rootIds(doc);
    }
    return ids;
}

// Empty when merging ids of the document as kind keeps every promise;
// else what broke and the document.
std::string check(const DocumentData::ptr_t& original, Kind kind, const std::vector<std::uint32_t>& ids,
                  const std::string& name)
{
    Bench b(original);
    const int type = original->GetElementType();
    const std::string before = describe(b.doc());
    const std::map<std::uint32_t, std::string> statesBefore = statesById(b.doc());
    const bool blur = hasBlur(b.doc().Root().get());
    const auto fail = [&](const std::string& what) {
        return name + ": " + what + "\nbefore:\n" + before + "after:\n" + describe(b.doc());
    };

    const bool part = kind == kRun || kind == kSet;
    bool keepsLook = kind != kSet;
    const std::vector<std::uint32_t> top = rootIds(b.doc());
    if (kind == kRun) {
        // A run of root layers that blend alone as over the backdrop, no
        // clipped layer cut from its base.
        const auto& c = b.doc().RootGroup()->Children();
        int first = int(c.size()), last = -1;
        for (std::uint32_t id : ids) {
            const int at = b.doc().RootGroup()->ChildIndex(id);
            first = std::min(first, at);
            last = std::max(last, at);
            keepsLook = keepsLook && plain(c[std::size_t(at)].get());
        }
        keepsLook = keepsLook && !(c[std::size_t(last)]->GetFlags() & Layer::Clipped) &&
                    !(first > 0 && (c[std::size_t(first - 1)]->GetFlags() & Layer::Clipped));
        // A blend-if range on what lies beneath reads colour under zero
        // alpha too, which the merged pixels need not keep.
        walk(b.doc().Root().get(), "", [&](const Layer* l, const std::string&) {
            const LayerCombinerFilter* f = l->GetCombinerFilter().get();
            if (f && (f->underlying[0] != 0 || f->underlying[1] != 0 || f->underlying[2] != 255 ||
                      f->underlying[3] != 255))
                keepsLook = false;
        });
    }
    // The listed layers and what they hold or sit in change; the rest stays.
    ActiveLayers normalised;
    normalised.ids = ids;
    b.doc().NormalizeActiveLayers(normalised, 0, false);
    std::vector<std::uint32_t> touched;
    for (std::uint32_t id : normalised.ids) {
        std::vector<LayerGroup*> parents;
        b.doc().GetParentsToLayer(id, parents, true);
        for (LayerGroup* p : parents)
            touched.push_back(p->GetId());
        walk(b.doc().Root().get(), "", [&](const Layer* l, const std::string& at) {
            if (l->GetId() == id || at.find("/" + std::to_string(id)) != std::string::npos)
                touched.push_back(l->GetId());
        });
    }
    // Clipped to a listed base, they lose their clipped flag.
    std::vector<std::uint32_t> unclipped;
    walk(b.doc().Root().get(), "", [&](const Layer* l, const std::string&) {
        std::vector<std::uint32_t> chain;
        if (l->GetFlags() & Layer::Clipped)
            b.doc().GetClipChain(l->GetId(), chain);
        if (!chain.empty() &&
            std::find(normalised.ids.begin(), normalised.ids.end(), chain.back()) != normalised.ids.end())
            unclipped.push_back(l->GetId());
    });
    // All of one clipping group: the merged layer blends as its base did,
    // which keeps the look only while the base blends at full strength.
    const Layer* base = nullptr;
    {
        std::vector<std::uint32_t> chain;
        b.doc().GetClipChain(normalised.ids.front(), chain);
        if (!chain.empty() &&
            std::all_of(normalised.ids.begin(), normalised.ids.end(), [&](std::uint32_t id) {
                return std::find(chain.begin(), chain.end(), id) != chain.end();
            }))
            base = original->FindLayer(chain.back()).get();
    }
    if (base && (base->GetCombiner()->opacity != 1.0f || base->GetCombiner()->fillOpacity != 1.0f))
        keepsLook = false;
    std::uint32_t expectedId = 0;
    {
        int best = -1;
        for (std::uint32_t id : normalised.ids) {
            std::vector<LayerGroup*> parents;
            b.doc().GetParentsToLayer(id, parents, true);
            if (best < 0 || int(parents.size()) <= best) {
                best = int(parents.size());
                expectedId = id;
            }
        }
    }
    const bool whole = kind == kAll || kind == kVisible ||
                       (normalised.ids.size() == top.size() && part &&
                        std::is_permutation(top.begin(), top.end(), normalised.ids.begin()));
    std::unique_ptr<Drawing> was(new Drawing(b.doc()));
    const std::string wasHash = pictureHash(b.doc());

    b.merge(ids, part, kind == kVisible);
    const std::string after = describe(b.doc());
    {
        Drawing now(b.doc());
        if (keepsLook)
            if (std::string d =
                    comparePictures(was->plane(), now.plane(), slackFor(type, blur, part && !whole));
                !d.empty())
                return fail("the picture changed: " + d);
    }
    const std::map<std::uint32_t, std::string> statesAfter = statesById(b.doc());
    if (kind == kRun || kind == kSet) {
        for (const auto& [id, state] : statesBefore)
            if (std::find(touched.begin(), touched.end(), id) == touched.end()) {
                const auto it = statesAfter.find(id);
                if (it == statesAfter.end())
                    return fail("layer " + std::to_string(id) + " is gone");
                std::string expected = state;
                if (std::find(unclipped.begin(), unclipped.end(), id) != unclipped.end()) {
                    const Layer* l = original->FindLayer(id).get();
                    const std::string flags =
                        QStringLiteral("flags=%1 ").arg(l->GetFlags() & ~kCacheFlags, 0, 16).toStdString();
                    const std::string cleared =
                        QStringLiteral("flags=%1 ")
                            .arg(l->GetFlags() & ~kCacheFlags & ~std::uint32_t(Layer::Clipped), 0, 16)
                            .toStdString();
                    expected.replace(expected.find(flags), flags.size(), cleared);
                }
                if (it->second != expected)
                    return fail("layer " + std::to_string(id) + " changed:\n  " + state + "\n  " +
                                it->second);
            }
        if (!whole) {
            const Layer* merged = b.doc().FindLayer(expectedId).get();
            if (!merged || merged->GetKind() != Layer::KindRaster)
                return fail("no merged layer under id " + std::to_string(expectedId));
            const LayerCombiner neutral;
            const std::string blending =
                TestSupport::savedSettings(merged->GetCombiner().get()).toStdString() +
                TestSupport::savedSettings(merged->GetCombinerFilter().get()).toStdString();
            const std::string expected =
                TestSupport::savedSettings(base ? base->GetCombiner().get() : &neutral).toStdString() +
                TestSupport::savedSettings(base ? base->GetCombinerFilter().get() : nullptr).toStdString();
            if (blending != expected)
                return fail("the merged layer blends as " + blending + ", not " + expected);
        }
    }
    if (kind == kAll) {
        // The lowest visible layer that is no clipped one names the merged layer.
        std::uint32_t named = 0;
        for (auto it = top.rbegin(); it != top.rend() && !named; ++it) {
            const Layer* l = original->FindLayer(*it).get();
            if (!(l->GetFlags() & Layer::Clipped) && l->IsVisible())
                named = *it;
        }
        const std::vector<std::uint32_t> now = rootIds(b.doc());
        if (now.size() != 1 || (named && now.front() != named))
            return fail("merge all left more than one layer or took another id than " +
                        std::to_string(named));
    }
    if (kind == kVisible) {
        Helpers::CollectHiddenLayers hidden;
        const_cast<Layer*>(original->Root().get())->Accept(hidden);
        for (std::uint32_t id : hidden.ids)
            if (!b.doc().FindLayer(id))
                return fail("hidden layer " + std::to_string(id) + " is gone");
    }

    b.ws.Undo();
    QCoreApplication::processEvents();
    if (describe(b.doc()) != before)
        return fail("undo gave back another document:\n" + describe(b.doc()));
    if (pictureHash(b.doc()) != wasHash)
        return fail("undo gave back another picture");
    b.ws.Redo();
    QCoreApplication::processEvents();
    if (describe(b.doc()) != after)
        return fail("redo gave another document");
    return {};
}

std::string checkSeed(unsigned seed, int type, Kind kind)
{
    Generator gen(seed, type);
    gen.plainer = kind == kRun;
    const DocumentData::ptr_t doc = gen.document();
    const std::vector<std::uint32_t> ids = drawList(gen, *doc, kind);
    return check(doc, kind, ids, label(seed, type, kind));
}

const int kTypes[] = {DataStorage::kTypeUInt8, DataStorage::kTypeUInt16, DataStorage::kTypeFloat};

TEST(MergeSequence, DISABLED_ManySeeds)
{
    const char* from = std::getenv("MERGE_SEED_FROM");
    const char* count = std::getenv("MERGE_SEEDS");
    const unsigned first = from ? unsigned(std::atoi(from)) : 1, n = count ? unsigned(std::atoi(count)) : 200;
    int failures = 0;
    for (unsigned seed = first; seed < first + n; ++seed)
        for (int type : kTypes)
            for (Kind kind : {kAll, kVisible, kRun, kSet})
                if (std::string e = checkSeed(seed, type, kind); !e.empty()) {
                    ADD_FAILURE() << e;
                    if (++failures > 20)
                        return;
                }
}

TEST(MergeSequence, SeededDocumentsMergeAsPromised)
{
    for (unsigned seed : {1u, 2u, 3u})
        for (int type : kTypes)
            for (Kind kind : {kAll, kVisible, kRun, kSet})
                if (std::string e = checkSeed(seed, type, kind); !e.empty())
                    ADD_FAILURE() << e;
}

} // namespace mergesequence

namespace mergesequence {
namespace {

Layer::ptr_t solid(std::uint32_t id, int type, const IRect& r, int red, int green, int blue, int alpha)
{
    PlanePtr p =
        PlanePtr::make(DataStorage::ChannelSet(TestSupport::kRgba), type, ISize{r.width(), r.height()});
    const int values[] = {red, green, blue, alpha};
    const int channels[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                            DataStorage::kChAlpha};
    for (int i = 0; i < 4; ++i)
        p.data()
            ->getWritableChannel(channels[i])
            ->fillRect(IRect{0, 0, r.width(), r.height()}, sampleOf(type, values[i]).data());
    Layer::ptr_t l(TestSupport::newRaster(id, p, r.left, r.top));
    l.data()->SetName(QStringLiteral("L%1").arg(id));
    return l;
}

Layer::ptr_t blended(Layer::ptr_t l, int mode, float opacity, float fill = 1.0f)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetMode(mode);
    c.data()->SetOpacity(opacity);
    c.data()->SetFillOpacity(fill);
    l.data()->SetCombiner(c);
    return l;
}

Layer::ptr_t groupOf(std::uint32_t id, int mode, float opacity, float fill,
                     std::vector<Layer::ptr_t> topFirst)
{
    Layer::ptr_t g = TestSupport::groupOf(id, mode, {});
    static_cast<LayerGroup*>(g.data())->ChildrenForEdit() = topFirst;
    g.data()->SetName(QStringLiteral("L%1").arg(id));
    return blended(g, mode, opacity, fill);
}

DocumentData::ptr_t docOf(int type, std::vector<Layer::ptr_t> topFirst)
{
    DocumentData::ptr_t doc = TestSupport::documentOf(kSize, {});
    doc.data()->SetElementType(type);
    static_cast<LayerGroup*>(doc.data()->RootForEdit().data())->ChildrenForEdit() = topFirst;
    return doc;
}

Layer::ptr_t hidden(Layer::ptr_t l)
{
    l.data()->SetVisible(false);
    return l;
}

Layer::ptr_t clipped(Layer::ptr_t l)
{
    l.data()->SetFlags(l->GetFlags() | Layer::Clipped);
    return l;
}

// Found by the seeded runs, each cut down to what it needs.
TEST(MergeSequence, FoundDocumentsMergeAsPromised)
{
    const int N = LayerCombiner::kNormal;
    const struct {
        const char* name;
        Kind kind;
        std::vector<std::uint32_t> ids;
        std::function<DocumentData::ptr_t(int)> doc;
        std::vector<std::uint32_t> rootAfter; // top first; empty when any
    } rows[] = {
        // Merge Visible takes the chain out of the group; unclipped, the
        // visible layer would show.
        {"visible clipped layer over a hidden base in a group",
         kVisible,
         {1, 4},
         [=](int t) {
             return docOf(t, {groupOf(1, N, 1.0f, 1.0f,
                                      {clipped(solid(2, t, {10, 8, 60, 40}, 220, 40, 40, 255)),
                                       hidden(solid(3, t, {20, 16, 70, 50}, 30, 30, 200, 255))}),
                              solid(4, t, {0, 0, 96, 64}, 40, 180, 90, 160)});
         },
         {}},
        {"clipping group whose base blends at part strength",
         kRun,
         {1, 2},
         [=](int t) {
             return docOf(t, {clipped(solid(1, t, {10, 8, 60, 40}, 220, 40, 40, 255)),
                              blended(solid(2, t, {20, 16, 70, 50}, 30, 30, 200, 255), 11 /* multiply */,
                                      0.613f, 0.5f),
                              solid(3, t, {0, 0, 96, 64}, 40, 180, 90, 160)});
         },
         {}},
        {"merge all over a hidden base under a visible clipped layer",
         kAll,
         {1, 2, 3},
         [=](int t) {
             return docOf(t, {solid(1, t, {10, 8, 60, 40}, 220, 40, 40, 200),
                              clipped(solid(2, t, {20, 16, 70, 50}, 30, 30, 200, 255)),
                              hidden(solid(3, t, {0, 0, 96, 64}, 40, 180, 90, 160))});
         },
         {}},
        // The merged layer goes where the lowest merged one was, under the
        // hidden layer that stays above it.
        {"merge visible under a hidden layer that stays",
         kVisible,
         {1, 2, 3},
         [=](int t) {
             return docOf(t, {solid(1, t, {10, 8, 60, 40}, 220, 40, 40, 200),
                              hidden(solid(2, t, {20, 16, 70, 50}, 30, 30, 200, 255)),
                              solid(3, t, {0, 0, 96, 64}, 40, 180, 90, 160)});
         },
         {2, 3}},
    };
    for (const auto& row : rows)
        for (int type : kTypes) {
            const DocumentData::ptr_t d = row.doc(type);
            const std::string name = row.name + (" type " + std::to_string(type));
            if (std::string e = check(d, row.kind, row.ids, name); !e.empty())
                ADD_FAILURE() << e;
            if (!row.rootAfter.empty()) {
                Bench b(d);
                b.merge(row.ids, row.kind == kRun || row.kind == kSet, row.kind == kVisible);
                EXPECT_EQ(rootIds(b.doc()), row.rootAfter) << name;
            }
        }
}

// Copied without its base, a clipped layer is drawn unclipped: the merged
// pixels are its own colour at its alpha times opacity and fill, whatever
// its mode does to a transparent backdrop.
TEST(MergeSequence, ClippedLayerMergedWithoutItsBaseIsDrawnUnclipped)
{
    for (int t : kTypes) {
        // Copied along with a layer of another group, it would clip to that.
        DocumentData::ptr_t d =
            docOf(t, {groupOf(1, LayerCombiner::kNormal, 1.0f, 1.0f,
                              {clipped(blended(solid(2, t, {10, 8, 60, 40}, 200, 100, 50, 180),
                                               11 /* multiply */, 0.613f, 0.5f)),
                               solid(3, t, {0, 0, 96, 64}, 30, 30, 200, 255)}),
                      solid(4, t, {70, 44, 90, 60}, 90, 90, 90, 255)});
        Bench b(d);
        b.merge({2, 4}, true, false);
        const Layer* m = b.doc().FindLayer(4).get();
        ASSERT_TRUE(m);
        const PlanePtr& px = m->GetPixels();
        ASSERT_TRUE(px && px->width() > 0);
        const int x = 30 - int(m->GetOffset().x), y = 20 - int(m->GetOffset().y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < px->width() && y < px->height());
        const double expected[] = {200 / 255.0, 100 / 255.0, 50 / 255.0, 180 / 255.0 * 0.613 * 0.5};
        const int channels[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                DataStorage::kChAlpha};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(unit(bytesOf(*px->getChannel(channels[i])), t, std::size_t(y * px->width() + x)),
                        expected[i], 1.0 / 255)
                << "type " << t << " channel " << channels[i];
    }
}

} // namespace
} // namespace mergesequence
