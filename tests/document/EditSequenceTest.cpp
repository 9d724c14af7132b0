// Long mixed sequences of user edits through the workspace's transactions
// and history, drawn from seeded generators: after every step each level
// of the shown composite equals a fresh drawing of the same document; undoing
// every step gives back the starting tree, properties and composite, and
// redoing them all the state before the undos.
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include "DocumentTestSupport.h"
#include "scenegraph/GraphHarness.h"

#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// Wide enough for a second composite level, small enough for sanitizer runs.
constexpr ISize kSize{640, 64};

// ---- samples of any element type

std::vector<char> channelBytes(const DataStorage::DataChannel& ch)
{
    std::vector<char> bytes(std::size_t(ch.width()) * std::size_t(ch.height()) * std::size_t(ch.elementSize()));
    if (!bytes.empty())
        DataStorage::getData(ch, ch.rect(), bytes.data(), 0);
    return bytes;
}

// A sample scaled to 0..1 whatever the element type.
double unitSample(const std::vector<char>& bytes, int type, std::size_t i)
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

QString hashOf(const DataStorage::DataChannel* ch)
{
    if (!ch)
        return QStringLiteral("none");
    const std::vector<char> bytes = channelBytes(*ch);
    const QByteArray md5 =
        QCryptographicHash::hash(QByteArray(bytes.data(), int(bytes.size())), QCryptographicHash::Md5);
    return QStringLiteral("%1x%2/%3").arg(ch->width()).arg(ch->height()).arg(QString::fromLatin1(md5.toHex().left(12)));
}

// The uniform bytes of one sample of value (0..255) in type.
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

// ---- the document as the user sees it

QString savedOf(const Scriptable* object)
{
    if (!object)
        return QStringLiteral("none");
    SettingsMap map;
    SettingsGroupRW group(&map, QStringLiteral("x"));
    object->Save(group);
    QStringList parts;
    for (auto it = map.entries().cbegin(); it != map.entries().cend(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('{') +
           parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Cached bounds and storage still to be fitted are no part of the value.
constexpr std::uint32_t kCacheFlags = Layer::MaskBoundsInFull | Layer::MaskBoundsDirty | Layer::BoundsInFull |
                                      Layer::BoundsDirty | Layer::MaskToFit | Layer::ContentToFit;

void describeLayer(const Layer* l, const QString& at, QStringList& out)
{
    const QString p = at + QStringLiteral("/%1").arg(l->GetId());
    out << p + QStringLiteral(" kind=%1 flags=%2 offset=(%3,%4) maskOffset=(%5,%6) blend=%7")
                   .arg(l->GetKind())
                   .arg(l->GetFlags() & ~kCacheFlags, 0, 16)
                   .arg(l->GetOffset().x)
                   .arg(l->GetOffset().y)
                   .arg(l->GetMaskOffset().x)
                   .arg(l->GetMaskOffset().y)
                   .arg(l->GetBlendChannels().bits(), 0, 16);
    out << p + QStringLiteral(" combiner=") + savedOf(l->GetCombiner().get());
    out << p + QStringLiteral(" mask=") + hashOf(l->GetMask().get());
    for (std::size_t i = 0; i < l->GetEffects().size(); ++i)
        out << p + QStringLiteral(" effect%1=").arg(i) + savedOf(l->GetEffects()[i].get());
    if (const auto* adjust = qobject_cast<const AdjustLayer*>(l))
        out << p + QStringLiteral(" adjustment=") + savedOf(adjust->GetAdjustment().get());
    if (const PlanePtr& px = l->GetPixels(); px && px->width() > 0)
        for (int id : px->getChannels())
            out << p + QStringLiteral(" ch%1=").arg(id) + hashOf(px->getChannel(id));
    if (l->IsGroup())
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            describeLayer(c.get(), p, out);
}

std::string describeDocument(const DocumentData& d)
{
    QStringList out;
    out << QStringLiteral("size=%1x%2 type=%3").arg(d.GetWidth()).arg(d.GetHeight()).arg(d.GetElementType());
    if (d.Root())
        describeLayer(d.Root().get(), QString(), out);
    return out.join(QLatin1Char('\n')).toStdString();
}

// ---- drawing every level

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

// Every level of g's composite drawn, coarsest first, as views zoomed to
// each level in turn would; a new graph shows level 0 before any other.
// A shown graph's view is left zoomed out to the coarsest level, where
// it renders the edits that come next.
void drawEveryLevel(Document::Detail::cSceneGraph& g, const DocumentData& doc, bool fresh,
                    TestSupport::FakeViewport* shownView = nullptr)
{
    TestSupport::FakeViewport own;
    TestSupport::FakeViewport& view = shownView ? *shownView : own;
    view.visible = DRect{0, 0, double(doc.GetWidth()), double(doc.GetHeight())};
    g.SetViewport(&view);
    if (fresh) {
        view.scale = 1.0;
        TestSupport::showDocument(g, sameLayers(doc));
        g.Validate(Document::Detail::SGValidateViewSync);
        TestSupport::showDocument(g, sameLayers(doc));
    }
    const int n = g.Composite().levelCount();
    for (int i = n - 1; i >= (fresh ? 1 : 0); --i) {
        view.scale = std::ldexp(1.0, -i);
        g.Validate(Document::Detail::SGValidateViewSync);
    }
    if (shownView)
        view.scale = std::ldexp(1.0, 1 - n);
    else
        g.SetViewport(nullptr);
}

// Whether a blur the drawing rounds at its outermost taps shows anywhere.
bool hasBlur(const Layer* l)
{
    if (!l->IsVisible() && !l->IsGroup())
        return false;
    if (!(l->GetFlags() & Layer::EffectsDisabled))
        for (const LayerEffect::ptr_t& e : l->GetEffects())
            if (!e->disabled && (qobject_cast<const DropShadow*>(e.get()) || qobject_cast<const OuterGlow*>(e.get()) ||
                                 qobject_cast<const InnerShadow*>(e.get())))
                return true;
    if (l->IsGroup())
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            if (hasBlur(c.get()))
                return true;
    return false;
}

// Empty when every level of a equals b's: exactly, or within two 8-bit
// steps where a blur rounds its outermost taps. What a level of a still
// marks dirty is drawn before it is shown, and is left out.
std::string compareLevels(DataStorage::PlaneRegionList& a, DataStorage::PlaneRegionList& b, bool blurAllowance)
{
    if (a.levelCount() != b.levelCount())
        return "level counts " + std::to_string(a.levelCount()) + " and " + std::to_string(b.levelCount());
    for (int i = 0; i < a.levelCount(); ++i) {
        const DataStorage::PixelPlane& p = a.level(i).plane;
        const DataStorage::PixelPlane& q = b.level(i).plane;
        if (p.getChannels() != q.getChannels() || p.size() != q.size())
            return "level " + std::to_string(i) + " differs in format";
        for (int id : p.getChannels()) {
            const std::vector<char> x = channelBytes(*p.getChannel(id)), y = channelBytes(*q.getChannel(id));
            if (x == y)
                continue;
            const int type = p.getChannel(id)->type();
            const std::size_t n = std::size_t(p.width()) * std::size_t(p.height());
            std::vector<bool> dirty(n, false);
            if (a.level(i).dirty.channels() & DataStorage::ChannelSet::of(id))
                for (const IRect& r : a.level(i).dirty.region(id).rects())
                    for (int yy = std::max(0, r.top); yy < std::min(p.height(), r.bottom); ++yy)
                        for (int xx = std::max(0, r.left); xx < std::min(p.width(), r.right); ++xx)
                            dirty[std::size_t(yy) * std::size_t(p.width()) + std::size_t(xx)] = true;
            double worst = 0;
            std::size_t where = 0;
            for (std::size_t k = 0; k < n; ++k) {
                if (dirty[k])
                    continue;
                const double d = std::abs(unitSample(x, type, k) - unitSample(y, type, k));
                if (d > worst) {
                    worst = d;
                    where = k;
                }
            }
            if (worst > (blurAllowance ? 2.0 / 255 + 1e-6 : 0.0)) {
                std::ostringstream s;
                s << "level " << i << " channel " << id << " differs by " << worst * 255 << "/255 at "
                  << where % std::size_t(p.width()) << "," << where / std::size_t(p.width()) << " ("
                  << unitSample(x, type, where) * 255 << " shown, " << unitSample(y, type, where) * 255 << " drawn)";
                return s.str();
            }
        }
    }
    return {};
}

std::string compositeHash(DataStorage::PlaneRegionList& levels, int count)
{
    QStringList out;
    for (int i = 0; i < std::min(count, levels.levelCount()); ++i)
        for (int id : levels.level(i).plane.getChannels())
            out << QStringLiteral("level %1 ch%2=").arg(i).arg(id) + hashOf(levels.level(i).plane.getChannel(id));
    return out.join(QLatin1Char('\n')).toStdString();
}

// ---- the edits

struct Sequence {
    explicit Sequence(unsigned seed, int type) : rng(seed), type(type) {}

    ~Sequence() { ws.SceneGraph()->SetViewport(nullptr); }

    WorkSpace ws{0, false};
    TestSupport::FakeViewport view;
    std::mt19937 rng;
    int type;
    // The kinds of step drawn from; empty for all.
    std::vector<int> kinds;
    std::vector<std::string> steps;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool coin() { return pick(2) == 1; }
    IRect rect()
    {
        const int l = pick(kSize.width - 8), t = pick(kSize.height - 8);
        return IRect{l, t, l + 8 + pick(std::min(200, kSize.width - l - 8) + 1),
                     t + 8 + pick(kSize.height - t - 8 + 1)};
    }
    const DocumentData& doc() const { return *ws.GetDocument(); }

    // Every layer id, depth first; groupsOnly keeps the groups.
    std::vector<std::uint32_t> ids(bool groupsOnly = false) const
    {
        std::vector<std::uint32_t> out;
        std::function<void(const Layer*)> walk = [&](const Layer* l) {
            for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children()) {
                if (!groupsOnly || c->IsGroup())
                    out.push_back(c->GetId());
                if (c->IsGroup())
                    walk(c.get());
            }
        };
        walk(doc().Root().get());
        return out;
    }
    std::uint32_t anyLayer()
    {
        const std::vector<std::uint32_t> all = ids();
        return all.empty() ? 0 : all[std::size_t(pick(int(all.size())))];
    }
    std::uint32_t parentOf(std::uint32_t id) const
    {
        const Layer::ptr_t& p = doc().FindParent(id);
        return p && p.get() != doc().Root().get() ? p->GetId() : 0;
    }
    bool isInside(std::uint32_t id, std::uint32_t ancestor) const
    {
        for (std::uint32_t p = id; p; p = parentOf(p))
            if (p == ancestor)
                return true;
        return false;
    }
    // A random child id of group (0 the root), or 0 when it has none.
    std::uint32_t childOf(std::uint32_t group)
    {
        const Layer* g = group ? doc().FindLayer(group).get() : doc().Root().get();
        const auto& children = static_cast<const LayerGroup*>(g)->Children();
        return children.empty() ? 0 : children[std::size_t(pick(int(children.size())))]->GetId();
    }

    PlanePtr plane(const IRect& area, int r, int g, int b, int a) const
    {
        PlanePtr p = PlanePtr::make(DataStorage::ChannelSet(TestSupport::kRgba), type, kSize);
        const int values[] = {r, g, b, a};
        const int channels[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                DataStorage::kChAlpha};
        for (int i = 0; i < 4; ++i)
            p.data()->getWritableChannel(channels[i])->fillRect(area, sampleOf(type, values[i]).data());
        return p;
    }
    Layer::ptr_t raster()
    {
        auto* l = new RasterLayer;
        l->SetPixels(plane(rect(), pick(256), pick(256), pick(256), 128 + pick(128)));
        l->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        return Layer::ptr_t(l);
    }
    ChannelPtr mask()
    {
        ChannelPtr m = ChannelPtr::make(kSize, int(DataStorage::kTypeUInt8));
        const std::uint8_t full = 255, part = std::uint8_t(pick(256));
        m.data()->fillRect(IRect{0, 0, kSize.width, kSize.height}, &full);
        m.data()->fillRect(rect(), &part);
        return m;
    }
    LayerEffect::ptr_t effect()
    {
        const QColor colour(pick(256), pick(256), pick(256));
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetOpacity(0.25f + 0.25f * float(pick(4)));
        switch (pick(5)) {
        case 0: {
            auto* e = new DropShadow;
            e->params.combiner = c;
            e->params.colour = DataStorage::ColorExchange(colour);
            e->params.distance = pick(12);
            e->params.angle = pick(360);
            e->params.size = 1 + pick(10);
            return LayerEffect::ptr_t(e);
        }
        case 1: {
            auto* e = new OuterGlow;
            e->params.combiner = c;
            e->params.colour = DataStorage::ColorExchange(colour);
            e->params.size = 1 + pick(10);
            return LayerEffect::ptr_t(e);
        }
        case 2: {
            auto* e = new ColorStroke;
            e->params.combiner = c;
            e->params.colour = DataStorage::ColorExchange(colour);
            e->params.size = 1 + pick(6);
            e->params.position = pick(3);
            return LayerEffect::ptr_t(e);
        }
        case 3: {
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
    int mode(bool group)
    {
        for (;;) {
            const int code = LayerCombiner::ModeTable[pick(30)].code;
            if (code != LayerCombiner::kDissolve && (group || code != LayerCombiner::kPassThrough) && code > 0)
                return code;
        }
    }

    // One named state; the edit says what it told the graph itself.
    template <class Fn> void commit(const std::string& what, Fn edit)
    {
        steps.push_back(what);
        ws.BeginTransaction(QString::fromStdString(what), QString(), WorkSpace::BusyEdit);
        edit();
        ws.Commit();
        QCoreApplication::processEvents();
    }
    // A change of the layer's own properties, its node rendered again as
    // the panels ask.
    template <class Fn> void editLayer(const std::string& what, std::uint32_t id, Fn edit)
    {
        commit(what + " " + std::to_string(id), [&] {
            edit(*ws.EditLayer(ws.EditDocument(), id, 1).data());
            ws.UpdateLayerNode(id, -1);
            ws.NotifyChanges(0x1);
        });
    }
    void move(std::uint32_t id, std::uint32_t into, std::uint32_t ref, int placement)
    {
        commit("move " + std::to_string(id) + " into " + std::to_string(into) + " " +
                   (placement == LayerGroup::Above ? "above " : "below ") + std::to_string(ref),
               [&] {
                   DocumentData::ptr_t& d = ws.EditDocument();
                   auto* from = static_cast<LayerGroup*>(
                       (parentOf(id) ? ws.EditLayer(d, parentOf(id), 1) : ws.EditRootGroup(d, 1)).data());
                   const Layer::ptr_t moved = from->RemoveLayer(id);
                   auto* to = static_cast<LayerGroup*>((into ? ws.EditLayer(d, into, 1) : ws.EditRootGroup(d, 1)).data());
                   to->InsertLayer(moved, ref, placement);
                   ws.NotifyChanges(0x1);
               });
    }

    void step()
    {
        const std::uint32_t id = anyLayer();
        const Layer* l = id ? doc().FindLayer(id).get() : nullptr;
        switch (kinds.empty() ? pick(20) : kinds[std::size_t(pick(int(kinds.size())))]) {
        case 0: {
            const std::vector<std::uint32_t> groups = ids(true);
            const std::uint32_t parent = groups.empty() || coin() ? 0 : groups[std::size_t(pick(int(groups.size())))];
            const std::uint32_t ref = childOf(parent);
            const int placement = coin() ? LayerGroup::Above : LayerGroup::Below;
            Layer::ptr_t added = raster();
            commit("add raster into " + std::to_string(parent) + " at " + std::to_string(ref),
                   [&] { ws.AddLayer(added, true, parent, ref, placement); });
            return;
        }
        case 1: {
            if (ids().size() < 2)
                return;
            commit("delete " + std::to_string(id), [&] {
                ActiveLayers a;
                a.ids = {id};
                ws.DeleteLayers(a);
            });
            return;
        }
        case 2: {
            if (!id || ids().size() > 12)
                return;
            const int dx = pick(41) - 20, dy = pick(21) - 10;
            commit("duplicate " + std::to_string(id) + " by " + std::to_string(dx) + "," + std::to_string(dy), [&] {
                ActiveLayers a;
                a.ids = {id};
                std::vector<WorkSpace::sCopyRecord> records;
                const DocumentData::ptr_t source = ws.GetDocument();
                ws.InsertLayersFrom(source, a, DPoint{double(dx), double(dy)}, records, 1);
            });
            return;
        }
        case 3: {
            // Into or out of a group, or along the stack.
            if (!id)
                return;
            std::vector<std::uint32_t> targets{0};
            for (std::uint32_t g : ids(true))
                if (!isInside(g, id))
                    targets.push_back(g);
            const std::uint32_t into = targets[std::size_t(pick(int(targets.size())))];
            std::uint32_t ref = childOf(into);
            if (ref == id)
                ref = 0;
            move(id, into, ref, coin() ? LayerGroup::Above : LayerGroup::Below);
            return;
        }
        case 4: {
            // A layer into a new group where it was.
            if (!id)
                return;
            const std::uint32_t parent = parentOf(id);
            const int mode = coin() ? LayerCombiner::kPassThrough : LayerCombiner::kNormal;
            commit("group " + std::to_string(id) + (mode == LayerCombiner::kNormal ? " normal" : " pass-through"),
                   [&] {
                       Layer::ptr_t g = TestSupport::group(0);
                       g.data()->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
                       LayerCombiner::ptr_t c(new LayerCombiner);
                       c.data()->SetMode(mode);
                       g.data()->SetCombiner(c);
                       const std::uint32_t gid = ws.AddLayer(g, false, parent, id, LayerGroup::Above);
                       DocumentData::ptr_t& d = ws.EditDocument();
                       auto* from = static_cast<LayerGroup*>(
                           (parent ? ws.EditLayer(d, parent, 1) : ws.EditRootGroup(d, 1)).data());
                       const Layer::ptr_t moved = from->RemoveLayer(id);
                       static_cast<LayerGroup*>(ws.EditLayer(d, gid, 1).data())->InsertLayer(moved, 0, LayerGroup::Above);
                       ws.NotifyChanges(0x1);
                   });
            return;
        }
        case 5: {
            // A group's layers into its place, the group gone.
            const std::vector<std::uint32_t> groups = ids(true);
            if (groups.empty())
                return;
            const std::uint32_t gid = groups[std::size_t(pick(int(groups.size())))];
            commit("ungroup " + std::to_string(gid), [&] {
                DocumentData::ptr_t& d = ws.EditDocument();
                const std::uint32_t parent = parentOf(gid);
                auto* to = static_cast<LayerGroup*>((parent ? ws.EditLayer(d, parent, 1) : ws.EditRootGroup(d, 1)).data());
                // Bottom first, each directly below the group: they keep their order.
                const Layer::ptr_t g = to->FindLayer(gid);
                const auto& children = static_cast<const LayerGroup*>(g.get())->Children();
                for (auto c = children.rbegin(); c != children.rend(); ++c)
                    to->InsertLayer(*c, gid, LayerGroup::Below);
                to->RemoveLayer(gid);
                ws.NotifyChanges(0x1);
            });
            return;
        }
        case 6:
            if (!l)
                return;
            editLayer("opacity", id, [&](Layer& e) {
                LayerCombiner::ptr_t c = e.GetCombiner();
                c.detach()->SetOpacity(float(pick(5)) / 4.0f);
                e.SetCombiner(c);
            });
            return;
        case 7:
            if (!l)
                return;
            editLayer("fill", id, [&](Layer& e) {
                LayerCombiner::ptr_t c = e.GetCombiner();
                c.detach()->SetFillOpacity(float(pick(5)) / 4.0f);
                e.SetCombiner(c);
            });
            return;
        case 8: {
            if (!l)
                return;
            const int m = mode(l->IsGroup());
            const int old = l->GetCombiner()->mode;
            // As the blending panel tells it.
            const int code = (old == LayerCombiner::kPassThrough) != (m == LayerCombiner::kPassThrough) ? -4
                             : (old == LayerCombiner::kDissolve) != (m == LayerCombiner::kDissolve)     ? -3
                                                                                                        : -2;
            commit("mode " + std::to_string(m) + " " + std::to_string(id), [&] {
                Layer& e = *ws.EditLayer(ws.EditDocument(), id, 1).data();
                LayerCombiner::ptr_t c = e.GetCombiner();
                c.detach()->SetMode(m);
                e.SetCombiner(c);
                ws.UpdateLayerNode(id, code);
                ws.NotifyChanges(128);
            });
            return;
        }
        case 9:
            if (!l)
                return;
            editLayer("visibility", id, [&](Layer& e) { e.SetVisible(!(e.GetFlags() & Layer::Visible)); });
            return;
        case 10:
            if (!l)
                return;
            editLayer("clipping", id, [&](Layer& e) { e.SetFlags(e.GetFlags() ^ Layer::Clipped); });
            return;
        case 11: {
            if (!l)
                return;
            if (!l->GetMask()) {
                const ChannelPtr m = mask();
                editLayer("mask added", id, [&](Layer& e) {
                    e.SetMask(m);
                    e.SetMaskOffset(IPoint{0, 0});
                });
                return;
            }
            switch (pick(3)) {
            case 0: {
                const IRect r = rect();
                const int v = pick(256);
                commit("mask painted " + std::to_string(id), [&] {
                    ChannelPtr* m = ws.EditLayerMask(id);
                    const std::uint8_t value = std::uint8_t(v);
                    const IRect local = r.translated(-int(l->GetMaskOffset().x), -int(l->GetMaskOffset().y));
                    m->detach()->fillRect(local, &value);
                    const DataStorage::ChannelSet changed = DataStorage::ChannelSet::of(DataStorage::kChMask);
                    ws.InvalidateLayerRegion(id, changed, DataStorage::ChannelRegion(DataStorage::Region(r), changed),
                                             true);
                });
                return;
            }
            case 1:
                editLayer("mask deleted", id, [&](Layer& e) { e.SetMask(ChannelPtr()); });
                return;
            default: {
                const int dx = pick(21) - 10, dy = pick(11) - 5;
                editLayer("mask moved", id, [&](Layer& e) { e.MoveMaskBy(dx, dy); });
                return;
            }
            }
        }
        case 12: {
            if (!l)
                return;
            if (l->GetEffects().empty() || coin()) {
                const LayerEffect::ptr_t e = effect();
                editLayer(std::string("effect added ") + e->metaObject()->className(), id,
                          [&](Layer& x) { x.AddEffect(e, -1); });
                return;
            }
            const int index = pick(int(l->GetEffects().size()));
            switch (pick(3)) {
            case 0:
                editLayer("effect removed " + std::to_string(index), id,
                          [&](Layer& x) { x.EffectsForEdit().erase(x.EffectsForEdit().begin() + index); });
                return;
            case 1:
                commit("effect toggled " + std::to_string(id) + " " + std::to_string(index), [&] {
                    LayerEffect* e = ws.EditLayerEffect(id, index);
                    e->disabled = !e->disabled;
                    ws.UpdateLayerNode(id, -1);
                    ws.NotifyChanges(0x1);
                });
                return;
            default: {
                const float opacity = float(pick(5)) / 4.0f;
                commit("effect opacity " + std::to_string(id) + " " + std::to_string(index), [&] {
                    LayerEffect* e = ws.EditLayerEffect(id, index);
                    LayerCombiner::ptr_t* c = e->CombinerRef();
                    c->detach()->SetOpacity(opacity);
                    ws.UpdateLayerNode(id, -1);
                    ws.NotifyChanges(0x1);
                });
                return;
            }
            }
        }
        case 13: {
            if (ids().size() > 12)
                return;
            const int kind = pick(2) ? Adjustment::TypeThreshold : Adjustment::TypeInvert;
            const std::uint32_t parent = l && coin() ? parentOf(id) : 0;
            const std::uint32_t ref = childOf(parent);
            commit("adjustment " + std::to_string(kind) + " into " + std::to_string(parent) + " above " +
                       std::to_string(ref),
                   [&] {
                       auto* a = new AdjustLayer;
                       a->SetAdjustment(createAdjustmentByType(kind));
                       a->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
                       a->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
                       Layer::ptr_t added(a);
                       ws.AddLayer(added, true, parent, ref, LayerGroup::Above);
                   });
            return;
        }
        case 14: {
            std::vector<std::uint32_t> thresholds;
            for (std::uint32_t a : ids())
                if (const auto* adjust = qobject_cast<const AdjustLayer*>(doc().FindLayer(a).get()))
                    if (adjust->GetAdjustment() && adjust->GetAdjustment()->GetType() == Adjustment::TypeThreshold)
                        thresholds.push_back(a);
            if (thresholds.empty())
                return;
            const std::uint32_t a = thresholds[std::size_t(pick(int(thresholds.size())))];
            const int level = 10 + pick(80);
            commit("threshold " + std::to_string(a) + " " + std::to_string(level), [&] {
                auto* adjust = static_cast<AdjustLayer*>(ws.EditAdjustLayer(ws.EditDocument(), a, 1).data());
                Adjustment::ptr_t copy = adjust->GetAdjustment();
                static_cast<Adjustment_Threshold*>(copy.detach())->threshold = level;
                adjust->SetAdjustment(copy);
                ws.UpdateLayerNode(a, -1);
                ws.NotifyChanges(0x1);
            });
            return;
        }
        case 15:
        case 16: {
            if (!l || l->IsGroup() || l->GetKind() != Layer::KindRaster)
                return;
            const IRect r = rect();
            const int v = pick(256), a = pick(256);
            commit("paint " + std::to_string(id), [&] {
                PlanePtr* px = ws.EditLayerPixels(id, 4);
                DataStorage::PixelPlane* p = px->detach();
                const IRect local = r.translated(-int(l->GetOffset().x), -int(l->GetOffset().y));
                p->getWritableChannel(DataStorage::kChGreen)->fillRect(local, sampleOf(type, v).data());
                p->getWritableChannel(DataStorage::kChAlpha)->fillRect(local, sampleOf(type, a).data());
                const DataStorage::ChannelSet changed(TestSupport::kRgba);
                ws.InvalidateLayerRegion(id, changed, DataStorage::ChannelRegion(DataStorage::Region(r), changed), true);
            });
            return;
        }
        case 17: {
            if (!l)
                return;
            const int dx = pick(61) - 30, dy = pick(21) - 10;
            commit("moved by " + std::to_string(dx) + "," + std::to_string(dy) + " " + std::to_string(id), [&] {
                Layer& e = *ws.EditLayer(ws.EditDocument(), id, 1).data();
                e.MoveBy(dx, dy);
                if (e.GetMask())
                    e.MoveMaskBy(dx, dy);
                // As the move tool tells it: the position, and the mask with it.
                ws.InvalidateLayer(id, DataStorage::ChannelSet(TestSupport::kRgba | 0x2000u | 0x4000u), true);
                ws.NotifyChanges(0x1);
            });
            return;
        }
        case 18:
            steps.push_back("undo");
            ws.Undo();
            QCoreApplication::processEvents();
            return;
        default:
            steps.push_back("redo");
            ws.Redo();
            QCoreApplication::processEvents();
            return;
        }
    }

    // Empty when the shown composite equals a fresh drawing on every level.
    std::string checkFresh()
    {
        Document::Detail::cSceneGraph& shown = *ws.SceneGraph();
        drawEveryLevel(shown, doc(), false, &view);
        Document::Detail::cSceneGraph fresh(0, false);
        drawEveryLevel(fresh, doc(), true);
        return compareLevels(shown.Composite(), fresh.Composite(), hasBlur(doc().Root().get()));
    }

    // The document and the shown composite's full-size level.
    std::string state()
    {
        drawEveryLevel(*ws.SceneGraph(), doc(), false, &view);
        return describeDocument(doc()) + "\n" + compositeHash(ws.SceneGraph()->Composite(), 1);
    }

    std::string trail() const
    {
        std::string s;
        for (std::size_t i = 0; i < steps.size(); ++i)
            s += "\n  " + std::to_string(i) + ": " + steps[i];
        return s;
    }
};

// The opening document: a backdrop, two overlapping layers and one group.
DocumentData::ptr_t opening(Sequence& s)
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetChannels(DataStorage::ChannelSet(TestSupport::kRgba));
    doc.data()->SetElementType(s.type);
    doc.data()->SetSize(kSize.width, kSize.height);
    auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
    std::uint32_t next = 1;
    auto add = [&](LayerGroup* into, Layer::ptr_t l) {
        l.data()->SetId(next++);
        into->ChildrenForEdit().push_back(l);
        return l;
    };
    Layer::ptr_t back = s.raster();
    static_cast<RasterLayer*>(back.data())->SetPixels(s.plane(IRect{0, 0, kSize.width, kSize.height}, 230, 230, 230, 255));
    add(root, back);
    add(root, s.raster());
    Layer::ptr_t g = TestSupport::group(0);
    g.data()->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
    g.data()->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    Layer::ptr_t group = add(root, g);
    add(static_cast<LayerGroup*>(group.data()), s.raster());
    add(root, s.raster());
    return doc;
}

// The lines of a missing from b, and of b missing from a.
std::string lineDifference(const std::string& a, const std::string& b)
{
    const QStringList x = QString::fromStdString(a).split(QLatin1Char('\n'));
    const QStringList y = QString::fromStdString(b).split(QLatin1Char('\n'));
    std::string out;
    for (const QString& l : x)
        if (!y.contains(l))
            out += "\n  now: " + l.toStdString();
    for (const QString& l : y)
        if (!x.contains(l))
            out += "\n  was: " + l.toStdString();
    return out;
}

// Empty when the sequence of seed keeps every invariant; else what broke, with the steps.
std::string runSequence(unsigned seed, int type, int count, std::vector<int> kinds = {})
{
    Sequence s(seed, type);
    s.kinds = std::move(kinds);
    {
        DocumentData::ptr_t doc = opening(s);
        snapshots_t list;
        list.documents.push_back({UndoTreeDocument::ptr_t(doc.data()), QString()});
        doc.reset();
        s.ws.SetDocuments(list, QString(), true);
        // As a new window shows it: level 0 first, then zoomed out.
        drawEveryLevel(*s.ws.SceneGraph(), s.doc(), true, &s.view);
    }
    const auto failed = [&](const std::string& what) {
        return "seed " + std::to_string(seed) + " type " + std::to_string(type) + ": " + what + "\nsteps:" + s.trail();
    };
    if (std::string d = s.checkFresh(); !d.empty())
        return failed("opening: " + d);
    const std::string start = s.state();
    for (int i = 0; i < count; ++i) {
        s.step();
        if (std::string d = s.checkFresh(); !d.empty())
            return failed("after the last step: " + d);
    }
    // Back at the tip of the history, what redoing everything must give again.
    while (s.ws.CanRedo()) {
        s.ws.Redo();
        s.steps.push_back("redo at the end");
        if (std::string d = s.checkFresh(); !d.empty())
            return failed("after the last step: " + d);
    }
    const std::string end = s.state();
    int undone = 0;
    while (s.ws.CanUndo()) {
        s.ws.Undo();
        QCoreApplication::processEvents();
        ++undone;
        if (std::string d = s.checkFresh(); !d.empty())
            return failed("after " + std::to_string(undone) + " undos at the end: " + d);
    }
    if (const std::string at = s.state(); at != start)
        return failed("undoing everything:" + lineDifference(at, start));
    while (s.ws.CanRedo()) {
        s.ws.Redo();
        QCoreApplication::processEvents();
        if (std::string d = s.checkFresh(); !d.empty())
            return failed("redoing at the end: " + d);
    }
    if (const std::string at = s.state(); at != end)
        return failed("redoing everything:" + lineDifference(at, end));
    return {};
}

} // namespace

// Many seeds at once, for hunting: SEQ_SEEDS, SEQ_STEPS, SEQ_TYPE (element
// type) and SEQ_KINDS (the step kinds drawn from, comma separated).
TEST(EditSequence, DISABLED_ManySeeds)
{
    std::vector<int> kinds;
    if (const char* k = std::getenv("SEQ_KINDS"))
        for (const QString& t : QString::fromLatin1(k).split(QLatin1Char(','), Qt::SkipEmptyParts))
            kinds.push_back(t.toInt());
    const int seeds = std::getenv("SEQ_SEEDS") ? std::atoi(std::getenv("SEQ_SEEDS")) : 50;
    const int count = std::getenv("SEQ_STEPS") ? std::atoi(std::getenv("SEQ_STEPS")) : 30;
    const int type = std::getenv("SEQ_TYPE") ? std::atoi(std::getenv("SEQ_TYPE")) : DataStorage::kTypeUInt8;
    int failed = 0;
    for (int seed = 100; seed < 100 + seeds; ++seed) {
        const std::string failure = runSequence(unsigned(seed), type, count, kinds);
        if (!failure.empty() && ++failed < 4)
            ADD_FAILURE() << failure;
    }
    EXPECT_EQ(failed, 0);
}

TEST(EditSequence, SeededEditsKeepTheCompositeFreshAndUndoWhole)
{
    const struct {
        unsigned seed;
        int type;
    } runs[] = {
        {106, DataStorage::kTypeUInt8},  {110, DataStorage::kTypeUInt8}, {112, DataStorage::kTypeUInt8},
        {117, DataStorage::kTypeUInt16}, {135, DataStorage::kTypeFloat},
    };
    for (const auto& r : runs) {
        const std::string failure = runSequence(r.seed, r.type, 12);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}
