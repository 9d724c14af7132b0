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
#include "document/effects/DropShadow.h"
#include "document/effects/EffectFactory.h"
#include "document/effects/EffectsContour.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include "DocumentTestSupport.h"
#include "SequenceSupport.h"
#include "scenegraph/GraphHarness.h"
#include "support/EffectContours.h"

#include <QColor>
#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;

namespace editsequence {

using namespace SequenceSupport;

namespace {

// Wide enough for a second composite level, small enough for sanitizer runs.
constexpr ISize kSize{640, 64};

// ---- the document as the user sees it

void describeLayer(const Layer* l, const std::string& path, QStringList& out)
{
    const QString p = QString::fromStdString(path);
    out << p + QLatin1Char(' ') + headline(l, false);
    out << p + QStringLiteral(" combiner=") + TestSupport::savedSettings(l->GetCombiner().get());
    out << p + QStringLiteral(" mask=") + hashOf(l->GetMask().get());
    if (const auto& f = l->GetCombinerFilter(); f && !f->IsNeutral())
        out << p + QStringLiteral(" filter=") + TestSupport::savedSettings(f.get());
    for (std::size_t i = 0; i < l->GetEffects().size(); ++i)
        out << p + QStringLiteral(" effect%1=").arg(i) + TestSupport::savedSettings(l->GetEffects()[i].get());
    if (const auto* adjust = qobject_cast<const AdjustLayer*>(l))
        out << p + QStringLiteral(" adjustment=") + TestSupport::savedSettings(adjust->GetAdjustment().get());
    if (const PlanePtr& px = l->GetPixels(); px && px->width() > 0)
        for (int id : px->getChannels())
            out << p + QStringLiteral(" ch%1=").arg(id) + hashOf(px->getChannel(id));
}

// The root first, then every layer below it, each line led by its path.
std::string describeDocument(const DocumentData& d)
{
    QStringList out;
    out << QStringLiteral("size=%1x%2 type=%3").arg(d.GetWidth()).arg(d.GetHeight()).arg(d.GetElementType());
    if (const Layer* root = d.Root().get()) {
        const std::string at = "/" + std::to_string(root->GetId());
        describeLayer(root, at, out);
        walk(root, at, [&](const Layer* l, const std::string& parent) {
            describeLayer(l, parent + "/" + std::to_string(l->GetId()), out);
        });
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// ---- drawing every level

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

// Empty when every level of a equals b's: within one step of an integer
// element, as the scalar loops take a half up and the vector kernels to
// even, so an area redrawn in pieces of other widths may differ at a tie;
// within two 8-bit steps where a blur rounds its outermost taps. Colour is
// compared weighted
// by its alpha: the view blends it by alpha, so colour under zero alpha is
// never seen, and each level is drawn from the nodes' own levels, never
// from the finer composite. What a level of a still marks dirty is drawn
// before it is shown, and is left out.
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
            const std::vector<IRect> none;
            const bool dirty = a.level(i).dirty.channels() & DataStorage::ChannelSet::of(id);
            const Difference d =
                largestDifference(p, q, id, dirty ? a.level(i).dirty.region(id).rects() : none);
            const int type = p.getChannel(id)->type();
            const double step = type == DataStorage::kTypeUInt8    ? 1.0 / 255
                                : type == DataStorage::kTypeUInt16 ? 1.0 / 65535
                                                                   : 0.0;
            if (d.by > (blurAllowance ? 2.0 / 255 : step) + 1e-6) {
                std::ostringstream s;
                s << "level " << i << " channel " << id << " differs by " << d.by * 255 << "/255 at " << d.x
                  << "," << d.y << " (" << d.first * 255 << " shown, " << d.second * 255 << " drawn";
                if (d.weighted)
                    s << ", alpha " << d.firstAlpha * 255 << " and " << d.secondAlpha * 255;
                s << ")";
                return s.str();
            }
        }
    }
    return {};
}

// Colour under zero alpha, never seen, is hashed as zero.
std::string compositeHash(DataStorage::PlaneRegionList& levels, int count)
{
    QStringList out;
    for (int i = 0; i < std::min(count, levels.levelCount()); ++i) {
        const DataStorage::PixelPlane& p = levels.level(i).plane;
        for (int id : p.getChannels())
            out << QStringLiteral("level %1 ch%2=%3x%4/%5")
                       .arg(i)
                       .arg(id)
                       .arg(p.getChannel(id)->width())
                       .arg(p.getChannel(id)->height())
                       .arg(QString::fromLatin1(md5Hex(seenBytes(p, id)).left(12)));
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

// ---- the edits

struct Sequence : Dice {
    explicit Sequence(unsigned seed, int type) : Dice(seed), type(type) {}
    ~Sequence() { ws.SceneGraph()->SetViewport(nullptr); }

    WorkSpace ws{0, false};
    TestSupport::FakeViewport view;
    int type;
    // The kinds of step drawn from; empty for all.
    std::vector<int> kinds;
    std::vector<std::string> steps;

    // ---- the document and its layers

    const DocumentData& doc() const { return *ws.GetDocument(); }
    const Layer* find(std::uint32_t id) const { return doc().FindLayer(id).get(); }
    // Every layer id, depth first; groupsOnly keeps the groups.
    std::vector<std::uint32_t> ids(bool groupsOnly = false) const
    {
        std::vector<std::uint32_t> out;
        walk(doc().Root().get(), "", [&](const Layer* l, const std::string&) {
            if (!groupsOnly || l->IsGroup())
                out.push_back(l->GetId());
        });
        return out;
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
    LayerGroup* editGroup(std::uint32_t id)
    {
        DocumentData::ptr_t& d = ws.EditDocument();
        return static_cast<LayerGroup*>((id ? ws.EditLayer(d, id, 1) : ws.EditRootGroup(d, 1)).data());
    }

    Layer::ptr_t raster(const IRect& area, int r, int g, int b, int a) const
    {
        auto* l = new RasterLayer;
        l->SetPixels(filledPlane(type, kSize, area, {r, g, b, a}));
        l->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        return Layer::ptr_t(l);
    }
    static Layer::ptr_t group(int mode)
    {
        Layer::ptr_t g = TestSupport::group(0);
        g.data()->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        g.data()->SetCombiner(combinerOf(mode));
        return g;
    }

    // ---- the steps a user takes, each one named state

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
            ws.InvalidateLayer(id, false);
            ws.UpdateLayerNode(id, -1);
            ws.NotifyChanges(0x1);
        });
    }
    static std::string rectText(const IRect& r)
    {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    }

    void addRaster(std::uint32_t parent, std::uint32_t ref, int placement, const IRect& area, int r, int g, int b,
                   int a)
    {
        Layer::ptr_t added = raster(area, r, g, b, a);
        commit("add raster " + rectText(area) + " into " + std::to_string(parent) +
                   (placement == LayerGroup::Above ? " above " : " below ") + std::to_string(ref),
               [&] { ws.AddLayer(added, true, parent, ref, placement); });
    }
    void remove(std::uint32_t id)
    {
        commit("delete " + std::to_string(id), [&] {
            ActiveLayers a;
            a.ids = {id};
            ws.DeleteLayers(a);
        });
    }
    void duplicate(std::uint32_t id, int dx, int dy)
    {
        commit("duplicate " + std::to_string(id) + " by " + std::to_string(dx) + "," + std::to_string(dy), [&] {
            ActiveLayers a;
            a.ids = {id};
            std::vector<WorkSpace::sCopyRecord> records;
            const DocumentData::ptr_t source = ws.GetDocument();
            ws.InsertLayersFrom(source, a, DPoint{double(dx), double(dy)}, records, 1);
        });
    }
    // Into or out of a group, or along the stack.
    void moveInto(std::uint32_t id, std::uint32_t into, std::uint32_t ref, int placement)
    {
        commit("move " + std::to_string(id) + " into " + std::to_string(into) +
                   (placement == LayerGroup::Above ? " above " : " below ") + std::to_string(ref),
               [&] {
                   const Layer::ptr_t moved = editGroup(parentOf(id))->RemoveLayer(id);
                   editGroup(into)->InsertLayer(moved, ref, placement);
                   ws.NotifyChanges(0x1);
               });
    }
    // A layer into a new group where it was.
    void groupLayer(std::uint32_t id, int mode)
    {
        commit("group " + std::to_string(id) + " mode " + std::to_string(mode), [&] {
            const std::uint32_t parent = parentOf(id);
            Layer::ptr_t g = group(mode);
            const std::uint32_t gid = ws.AddLayer(g, false, parent, id, LayerGroup::Above);
            const Layer::ptr_t moved = editGroup(parent)->RemoveLayer(id);
            editGroup(gid)->InsertLayer(moved, 0, LayerGroup::Above);
            ws.NotifyChanges(0x1);
        });
    }
    // A group's layers into its place, the group gone.
    void ungroup(std::uint32_t gid)
    {
        commit("ungroup " + std::to_string(gid), [&] {
            LayerGroup* to = editGroup(parentOf(gid));
            const Layer::ptr_t g = to->FindLayer(gid);
            // Bottom first, each directly below the group: they keep their order.
            const auto& children = static_cast<const LayerGroup*>(g.get())->Children();
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                to->InsertLayer(*c, gid, LayerGroup::Below);
            to->RemoveLayer(gid);
            ws.NotifyChanges(0x1);
        });
    }
    void opacity(std::uint32_t id, float v)
    {
        editLayer("opacity " + std::to_string(v), id, [&](Layer& e) {
            LayerCombiner::ptr_t c = e.GetCombiner();
            c.detach()->SetOpacity(v);
            e.SetCombiner(c);
        });
    }
    void fill(std::uint32_t id, float v)
    {
        editLayer("fill " + std::to_string(v), id, [&](Layer& e) {
            LayerCombiner::ptr_t c = e.GetCombiner();
            c.detach()->SetFillOpacity(v);
            e.SetCombiner(c);
        });
    }
    void setMode(std::uint32_t id, int m)
    {
        const int old = find(id)->GetCombiner()->mode;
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
    }
    void toggleVisible(std::uint32_t id)
    {
        editLayer("visibility", id, [&](Layer& e) { e.SetVisible(!(e.GetFlags() & Layer::Visible)); });
    }
    void toggleClipped(std::uint32_t id)
    {
        editLayer("clipping", id, [&](Layer& e) { e.SetFlags(e.GetFlags() ^ Layer::Clipped); });
    }
    void maskAdd(std::uint32_t id, const IRect& area, int v)
    {
        const ChannelPtr m = maskOf(kSize, area, v);
        editLayer("mask added " + rectText(area) + " " + std::to_string(v), id, [&](Layer& e) {
            e.SetMask(m);
            e.SetMaskOffset(IPoint{0, 0});
        });
    }
    void maskPaint(std::uint32_t id, const IRect& r, int v)
    {
        const Layer* l = find(id);
        commit("mask painted " + rectText(r) + " " + std::to_string(v) + " " + std::to_string(id), [&] {
            ChannelPtr* m = ws.EditLayerMask(id);
            const std::uint8_t value = std::uint8_t(v);
            m->detach()->fillRect(r.translated(-int(l->GetMaskOffset().x), -int(l->GetMaskOffset().y)), &value);
            const DataStorage::ChannelSet changed = DataStorage::ChannelSet::of(DataStorage::kChMask);
            ws.InvalidateLayerRegion(id, changed, DataStorage::ChannelRegion(DataStorage::Region(r), changed), true);
        });
    }
    void maskDelete(std::uint32_t id)
    {
        editLayer("mask deleted", id, [&](Layer& e) { e.SetMask(ChannelPtr()); });
    }
    void maskMove(std::uint32_t id, int dx, int dy)
    {
        editLayer("mask moved by " + std::to_string(dx) + "," + std::to_string(dy), id,
                  [&](Layer& e) { e.MoveMaskBy(dx, dy); });
    }
    void effectAdd(std::uint32_t id, const LayerEffect::ptr_t& e)
    {
        editLayer("effect added " + TestSupport::savedSettings(e.get()).toStdString(), id,
                  [&](Layer& x) { x.AddEffect(e, -1); });
    }
    void effectRemove(std::uint32_t id, int index)
    {
        editLayer("effect removed " + std::to_string(index), id,
                  [&](Layer& x) { x.EffectsForEdit().erase(x.EffectsForEdit().begin() + index); });
    }
    void effectToggle(std::uint32_t id, int index)
    {
        commit("effect toggled " + std::to_string(index) + " " + std::to_string(id), [&] {
            LayerEffect* e = ws.EditLayerEffect(id, index);
            e->disabled = !e->disabled;
            ws.UpdateLayerNode(id, -1);
            ws.NotifyChanges(0x1);
        });
    }
    void effectOpacity(std::uint32_t id, int index, float v)
    {
        commit("effect opacity " + std::to_string(v) + " " + std::to_string(index) + " " + std::to_string(id), [&] {
            LayerEffect* e = ws.EditLayerEffect(id, index);
            e->CombinerRef()->detach()->SetOpacity(v);
            ws.UpdateLayerNode(id, -1);
            ws.NotifyChanges(0x1);
        });
    }
    void adjustmentAdd(int kind, std::uint32_t parent, std::uint32_t ref)
    {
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
    }
    void threshold(std::uint32_t id, int level)
    {
        commit("threshold " + std::to_string(level) + " " + std::to_string(id), [&] {
            auto* adjust = static_cast<AdjustLayer*>(ws.EditAdjustLayer(ws.EditDocument(), id, 1).data());
            Adjustment::ptr_t copy = adjust->GetAdjustment();
            static_cast<Adjustment_Threshold*>(copy.detach())->threshold = level;
            adjust->SetAdjustment(copy);
            ws.UpdateLayerNode(id, -1);
            ws.NotifyChanges(0x1);
        });
    }
    // An object's settings as its own reader takes them.
    using Settings = QMap<QString, QVariant>;
    static void load(Scriptable& object, const Settings& settings)
    {
        SettingsMap store;
        for (auto it = settings.begin(); it != settings.end(); ++it)
            store.setValue(it.key(), it.value());
        object.Load(SettingsGroupRO(&store, QString()));
    }
    static Settings saved(const Scriptable& object)
    {
        SettingsMap store;
        SettingsGroupRW root(&store, QString());
        object.Save(root);
        return store.entries();
    }
    static std::string changedText(const Settings& settings, const Settings& from)
    {
        std::string out;
        for (auto it = settings.begin(); it != settings.end(); ++it)
            if (from.value(it.key()) != it.value())
                out += " " + it.key().toStdString() + "=" + it.value().toString().toStdString();
        return out;
    }
    // As the effect panels tell a change of the effect's parameters.
    void effectSettings(std::uint32_t id, int index, const Settings& settings, const std::string& text)
    {
        commit("effect settings" + text + " " + std::to_string(index) + " " + std::to_string(id), [&] {
            LayerEffect* e = ws.EditLayerEffect(id, index);
            load(*e, settings);
            ws.UpdateLayerNode(id, -1);
            ws.NotifyChanges(0x400000);
        });
    }
    // As the adjustment panels tell it: a copy of its own, the layer's
    // channels invalidated.
    void adjustmentSettings(std::uint32_t id, const Settings& settings, const std::string& text)
    {
        commit("adjustment settings" + text + " " + std::to_string(id), [&] {
            auto* adjust = static_cast<AdjustLayer*>(ws.EditAdjustLayer(ws.EditDocument(), id, 2).data());
            Adjustment::ptr_t copy = adjust->GetAdjustment();
            load(*copy.detach(), settings);
            adjust->SetAdjustment(copy);
            ws.InvalidateLayer(id, DataStorage::ChannelSet(doc().GetChannels()), true);
        });
    }
    void adjustmentAdd(const Adjustment::ptr_t& adjustment, std::uint32_t parent, std::uint32_t ref)
    {
        commit("adjustment " + TestSupport::savedSettings(adjustment.get()).toStdString() + " into " +
                   std::to_string(parent) + " above " + std::to_string(ref),
               [&] {
                   auto* a = new AdjustLayer;
                   a->SetAdjustment(adjustment);
                   a->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
                   a->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
                   Layer::ptr_t added(a);
                   ws.AddLayer(added, true, parent, ref, LayerGroup::Above);
               });
    }
    // Blend-if ranges, neutral ones taking the filter away, as the blending
    // panel tells them.
    void blendIf(std::uint32_t id, const std::array<std::uint8_t, 8>& ranges)
    {
        std::string text;
        for (std::uint8_t v : ranges)
            text += " " + std::to_string(v);
        commit("blend-if" + text + " " + std::to_string(id), [&] {
            Layer& e = *ws.EditLayer(ws.EditDocument(), id, 2).data();
            const LayerCombinerFilter::ptr_t f = blendIfOf(ranges);
            e.SetCombinerFilter(f->IsNeutral() ? LayerCombinerFilter::ptr_t() : f);
            ws.UpdateLayerNode(id, -3, e.GetBlendChannels());
            ws.NotifyChanges(128);
        });
    }
    // Green and alpha painted over r, as a brush stroke tells it.
    void paint(std::uint32_t id, const IRect& r, int g, int a)
    {
        const Layer* l = find(id);
        commit("paint " + rectText(r) + " " + std::to_string(g) + "," + std::to_string(a) + " " + std::to_string(id),
               [&] {
                   DataStorage::PixelPlane* p = ws.EditLayerPixels(id, 4)->detach();
                   const IRect local = r.translated(-int(l->GetOffset().x), -int(l->GetOffset().y));
                   p->getWritableChannel(DataStorage::kChGreen)->fillRect(local, sampleOf(type, g).data());
                   p->getWritableChannel(DataStorage::kChAlpha)->fillRect(local, sampleOf(type, a).data());
                   const DataStorage::ChannelSet changed(TestSupport::kRgba);
                   ws.InvalidateLayerRegion(id, changed, DataStorage::ChannelRegion(DataStorage::Region(r), changed),
                                            true);
               });
    }
    void moveBy(std::uint32_t id, int dx, int dy)
    {
        commit("moved by " + std::to_string(dx) + "," + std::to_string(dy) + " " + std::to_string(id), [&] {
            Layer& e = *ws.EditLayer(ws.EditDocument(), id, 1).data();
            e.MoveBy(dx, dy);
            if (e.GetMask())
                e.MoveMaskBy(dx, dy);
            // As the move tool tells it: the position, and the mask with it.
            ws.InvalidateLayer(id, DataStorage::ChannelSet(TestSupport::kRgba | 0x2000u | 0x4000u), true);
            ws.NotifyChanges(0x1);
        });
    }
    void undo()
    {
        steps.push_back("undo");
        ws.Undo();
        QCoreApplication::processEvents();
    }
    void redo()
    {
        steps.push_back("redo");
        ws.Redo();
        QCoreApplication::processEvents();
    }

    // ---- a step drawn at random

    IRect rect()
    {
        const int l = pick(kSize.width - 8), t = pick(kSize.height - 8);
        return IRect{l, t, l + 8 + pick(std::min(200, kSize.width - l - 8) + 1),
                     t + 8 + pick(kSize.height - t - 8 + 1)};
    }
    Layer::ptr_t randomRaster()
    {
        const IRect r = rect();
        const int red = pick(256), green = pick(256), blue = pick(256), alpha = 128 + pick(128);
        return raster(r, red, green, blue, alpha);
    }
    // A random child id of group (0 the root), or 0 when it has none.
    std::uint32_t childOf(std::uint32_t group)
    {
        const Layer* g = group ? find(group) : doc().Root().get();
        const auto& children = static_cast<const LayerGroup*>(g)->Children();
        return children.empty() ? 0 : any(children)->GetId();
    }
    LayerEffect::ptr_t randomEffect()
    {
        static const EffectKind kinds[] = {EffectKind::DropShadow, EffectKind::OuterGlow, EffectKind::Stroke,
                                           EffectKind::InnerShadow, EffectKind::Overlay};
        const QColor colour = anyColour(*this);
        const LayerCombiner::ptr_t c = combinerOf(LayerCombiner::kNormal, 0.25f + 0.25f * float(pick(4)));
        return effectOf(*this, kinds[pick(5)], colour, c, {12, 10, 6});
    }
    int randomMode(bool forGroup) { return anyMode(*this, forGroup).code; }

    // What object saves, about a third of it changed: numbers, flags and
    // modes, as a user sets them; text, list sizes and colour spaces stay,
    // and dithering and contour noise, drawn in the order the pixels are
    // visited, stay off.
    Settings perturbed(const Scriptable& object)
    {
        Settings out = saved(object);
        for (auto it = out.begin(); it != out.end(); ++it) {
            const QString& key = it.key();
            QVariant& v = it.value();
            if (pick(3) != 0 || key.endsWith(QLatin1String("colorSpace")) || key.endsWith(QLatin1String("/size")) ||
                key.endsWith(QLatin1String("Dithering")) || key.endsWith(QLatin1String("/Noise")))
                continue;
            switch (v.userType()) {
            case QMetaType::QString:
                if (key.endsWith(QLatin1String("/Mode")))
                    v = QString::fromLatin1(anyMode(*this, false).name);
                break;
            case QMetaType::Bool:
                v = !v.toBool();
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong: {
                const int x = v.toInt();
                if (key.endsWith(QLatin1String("Angle")))
                    v = pick(361) - 180;
                else if (key.endsWith(QLatin1String("Position")))
                    v = pick(3);
                else
                    v = coin() ? std::max(x < 0 ? -1000 : 0, x + pick(15) - 7) : pick(41);
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float: {
                const double x = v.toDouble();
                v = x >= 0 && x <= 1 ? double(pick(9)) / 8.0 : x + double(pick(81) - 40) / 4.0;
                break;
            }
            default:
                break;
            }
        }
        return out;
    }
    // An effect of any kind, its settings varied.
    LayerEffect::ptr_t anyEffect()
    {
        LayerEffect::ptr_t e = createLayerEffect(pick(10));
        if (EffectsContour* c = EffectTest::contourOf(*e.data()); c && coin())
            c->SetPreset(pick(EffectsContour::kPresetCount));
        load(*e.data(), perturbed(*e));
        return e;
    }

    bool exists(std::uint32_t id) const { return id && find(id); }
    bool isGroup(std::uint32_t id) const { return id == 0 || (exists(id) && find(id)->IsGroup()); }

    // A step drawn at random, kept as a call that checks again, when it is
    // replayed on a shorter sequence, that what it names is still there.
    using Step = std::function<void(Sequence&)>;
    Step draw()
    {
        const std::vector<std::uint32_t> all = ids();
        const std::uint32_t id = all.empty() ? 0 : any(all);
        const Layer* l = id ? find(id) : nullptr;
        const int kind = kinds.empty() ? pick(20) : any(kinds);
        if (!l && kind != 0 && kind != 13 && kind < 18)
            return {};
        switch (kind) {
        case 0: {
            const std::vector<std::uint32_t> groups = ids(true);
            const std::uint32_t parent = groups.empty() || coin() ? 0 : any(groups);
            const std::uint32_t ref = childOf(parent);
            const int placement = coin() ? LayerGroup::Above : LayerGroup::Below;
            const IRect r = rect();
            const int red = pick(256), green = pick(256), blue = pick(256), alpha = 128 + pick(128);
            return [=](Sequence& s) {
                if (s.isGroup(parent))
                    s.addRaster(parent, ref, placement, r, red, green, blue, alpha);
            };
        }
        case 1:
            if (all.size() < 2)
                return {};
            return [=](Sequence& s) {
                if (s.exists(id) && s.ids().size() >= 2)
                    s.remove(id);
            };
        case 2: {
            if (all.size() > 12)
                return {};
            const int dx = pick(41) - 20, dy = pick(21) - 10;
            return [=](Sequence& s) {
                if (s.exists(id))
                    s.duplicate(id, dx, dy);
            };
        }
        case 3: {
            std::vector<std::uint32_t> targets{0};
            for (std::uint32_t g : ids(true))
                if (!isInside(g, id))
                    targets.push_back(g);
            const std::uint32_t into = any(targets);
            std::uint32_t ref = childOf(into);
            if (ref == id)
                ref = 0;
            const int placement = coin() ? LayerGroup::Above : LayerGroup::Below;
            return [=](Sequence& s) {
                if (s.exists(id) && s.isGroup(into) && !s.isInside(into, id))
                    s.moveInto(id, into, ref, placement);
            };
        }
        case 4: {
            const int mode = coin() ? LayerCombiner::kPassThrough : LayerCombiner::kNormal;
            return [=](Sequence& s) {
                if (s.exists(id))
                    s.groupLayer(id, mode);
            };
        }
        case 5: {
            const std::vector<std::uint32_t> groups = ids(true);
            if (groups.empty())
                return {};
            const std::uint32_t gid = any(groups);
            return [=](Sequence& s) {
                if (gid && s.isGroup(gid))
                    s.ungroup(gid);
            };
        }
        case 6:
        case 7: {
            const float v = float(pick(5)) / 4.0f;
            return [=](Sequence& s) {
                if (s.exists(id))
                    kind == 6 ? s.opacity(id, v) : s.fill(id, v);
            };
        }
        case 8: {
            const int m = randomMode(l->IsGroup());
            return [=](Sequence& s) {
                if (s.exists(id) && (m != LayerCombiner::kPassThrough || s.find(id)->IsGroup()))
                    s.setMode(id, m);
            };
        }
        case 9:
        case 10:
            return [=](Sequence& s) {
                if (s.exists(id))
                    kind == 9 ? s.toggleVisible(id) : s.toggleClipped(id);
            };
        case 11: {
            const IRect r = rect();
            const int v = pick(256);
            const int what = l->GetMask() ? pick(3) : -1;
            const int dx = pick(21) - 10, dy = pick(11) - 5;
            return [=](Sequence& s) {
                if (!s.exists(id) || (what >= 0) != bool(s.find(id)->GetMask()))
                    return;
                if (what < 0)
                    s.maskAdd(id, r, v);
                else if (what == 0)
                    s.maskPaint(id, r, v);
                else if (what == 1)
                    s.maskDelete(id);
                else
                    s.maskMove(id, dx, dy);
            };
        }
        case 12: {
            if (l->GetEffects().empty() || coin()) {
                const LayerEffect::ptr_t e = randomEffect();
                return [=](Sequence& s) {
                    if (s.exists(id))
                        s.effectAdd(id, e);
                };
            }
            const int index = pick(int(l->GetEffects().size()));
            const int what = pick(3);
            const float v = float(pick(5)) / 4.0f;
            return [=](Sequence& s) {
                if (!s.exists(id) || index >= int(s.find(id)->GetEffects().size()))
                    return;
                if (what == 0)
                    s.effectRemove(id, index);
                else if (what == 1)
                    s.effectToggle(id, index);
                else
                    s.effectOpacity(id, index, v);
            };
        }
        case 13: {
            if (all.size() > 12)
                return {};
            const int type = coin() ? Adjustment::TypeThreshold : Adjustment::TypeInvert;
            const std::uint32_t parent = l && coin() ? parentOf(id) : 0;
            const std::uint32_t ref = childOf(parent);
            return [=](Sequence& s) {
                if (s.isGroup(parent))
                    s.adjustmentAdd(type, parent, ref);
            };
        }
        case 14: {
            const auto isThreshold = [](const Sequence& s, std::uint32_t a) {
                const auto* adjust = qobject_cast<const AdjustLayer*>(s.exists(a) ? s.find(a) : nullptr);
                return adjust && adjust->GetAdjustment() &&
                       adjust->GetAdjustment()->GetType() == Adjustment::TypeThreshold;
            };
            std::vector<std::uint32_t> thresholds;
            for (std::uint32_t a : all)
                if (isThreshold(*this, a))
                    thresholds.push_back(a);
            if (thresholds.empty())
                return {};
            const std::uint32_t a = any(thresholds);
            const int level = 10 + pick(80);
            return [=](Sequence& s) {
                if (isThreshold(s, a))
                    s.threshold(a, level);
            };
        }
        case 15:
        case 16: {
            if (l->GetKind() != Layer::KindRaster)
                return {};
            const IRect r = rect();
            const int g = pick(256), a = pick(256);
            return [=](Sequence& s) {
                if (s.exists(id) && s.find(id)->GetKind() == Layer::KindRaster)
                    s.paint(id, r, g, a);
            };
        }
        case 17: {
            const int dx = pick(61) - 30, dy = pick(21) - 10;
            return [=](Sequence& s) {
                if (s.exists(id))
                    s.moveBy(id, dx, dy);
            };
        }
        case 20: {
            if (!l)
                return {};
            const LayerEffect::ptr_t e = anyEffect();
            return [=](Sequence& s) {
                if (s.exists(id))
                    s.effectAdd(id, e);
            };
        }
        case 21: {
            if (!l || l->GetEffects().empty())
                return {};
            const int index = pick(int(l->GetEffects().size()));
            const LayerEffect& e = *l->GetEffects()[std::size_t(index)];
            const char* kind = e.metaObject()->className();
            const Settings settings = perturbed(e);
            const std::string text = changedText(settings, saved(e));
            return [=](Sequence& s) {
                if (s.exists(id) && index < int(s.find(id)->GetEffects().size()) &&
                    std::strcmp(s.find(id)->GetEffects()[std::size_t(index)]->metaObject()->className(), kind) == 0)
                    s.effectSettings(id, index, settings, text);
            };
        }
        case 22: {
            if (all.size() > 12)
                return {};
            Adjustment::ptr_t a = createAdjustmentByType(pick(16));
            if (!a)
                return {};
            load(*a.detach(), perturbed(*a));
            const std::uint32_t parent = l && coin() ? parentOf(id) : 0;
            const std::uint32_t ref = childOf(parent);
            return [=](Sequence& s) {
                if (s.isGroup(parent))
                    s.adjustmentAdd(a, parent, ref);
            };
        }
        case 23: {
            std::vector<std::uint32_t> adjusts;
            for (std::uint32_t a : all)
                if (const auto* x = qobject_cast<const AdjustLayer*>(find(a)); x && x->GetAdjustment())
                    adjusts.push_back(a);
            if (adjusts.empty())
                return {};
            const std::uint32_t a = any(adjusts);
            const Adjustment& before = *static_cast<const AdjustLayer*>(find(a))->GetAdjustment();
            const int type = before.GetType();
            const Settings settings = perturbed(before);
            const std::string text = changedText(settings, saved(before));
            return [=](Sequence& s) {
                const auto* x = qobject_cast<const AdjustLayer*>(s.exists(a) ? s.find(a) : nullptr);
                if (x && x->GetAdjustment() && x->GetAdjustment()->GetType() == type)
                    s.adjustmentSettings(a, settings, text);
            };
        }
        case 24: {
            if (!l)
                return {};
            std::array<std::uint8_t, 8> r{0, 0, 255, 255, 0, 0, 255, 255};
            if (pick(4) != 0)
                for (int side = 0; side < 2; ++side)
                    if (coin()) {
                        const int lo = pick(120), hi = 130 + pick(126);
                        r[std::size_t(4 * side)] = std::uint8_t(lo);
                        r[std::size_t(4 * side + 1)] = std::uint8_t(std::min(lo + pick(40), 129));
                        r[std::size_t(4 * side + 2)] = std::uint8_t(std::max(hi - pick(40), 130));
                        r[std::size_t(4 * side + 3)] = std::uint8_t(hi);
                    }
            return [=](Sequence& s) {
                if (s.exists(id))
                    s.blendIf(id, r);
            };
        }
        case 18:
            return [](Sequence& s) { s.undo(); };
        default:
            return [](Sequence& s) { s.redo(); };
        }
    }

    // ---- the invariants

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

// The document opened from layers, top first, as a file reader hands it over.
void open(Sequence& s, const std::vector<Layer::ptr_t>& layers)
{
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetChannels(DataStorage::ChannelSet(TestSupport::kRgba));
    doc.data()->SetElementType(s.type);
    doc.data()->SetSize(kSize.width, kSize.height);
    auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
    for (const Layer::ptr_t& l : layers)
        root->ChildrenForEdit().push_back(l);
    snapshots_t list;
    list.documents.push_back({UndoTreeDocument::ptr_t(doc.data()), QString()});
    doc.reset();
    // A window zoomed out as far as it goes shows it first.
    s.view.scale = 1.0 / 64;
    s.view.visible = DRect{0, 0, double(kSize.width), double(kSize.height)};
    s.ws.SceneGraph()->SetViewport(&s.view);
    s.ws.SetDocuments(list, QString(), true);
    drawEveryLevel(*s.ws.SceneGraph(), s.doc(), false, &s.view);
}

Layer::ptr_t withId(Layer::ptr_t l, std::uint32_t id)
{
    l.data()->SetId(id);
    return l;
}

// Top first: a layer, a group (2) holding one, another layer and an opaque backdrop (5).
void openRandom(Sequence& s)
{
    Layer::ptr_t g = withId(Sequence::group(LayerCombiner::kNormal), 2);
    static_cast<LayerGroup*>(g.data())->ChildrenForEdit().push_back(withId(s.randomRaster(), 3));
    std::vector<Layer::ptr_t> layers{withId(s.randomRaster(), 1), g, withId(s.randomRaster(), 4),
                                     withId(s.raster({0, 0, kSize.width, kSize.height}, 230, 230, 230, 255), 5)};
    open(s, layers);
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

// Empty when every step keeps the invariants; else what broke, with the
// steps taken. next takes one step, false when there are no more.
std::string runChecked(Sequence& s, const std::string& label, const std::function<bool()>& next)
{
    const auto failed = [&](const std::string& what) { return label + ": " + what + "\nsteps:" + s.trail(); };
    if (std::string d = s.checkFresh(); !d.empty())
        return failed("opening: " + d);
    const std::string start = s.state();
    while (next())
        if (std::string d = s.checkFresh(); !d.empty())
            return failed("after the last step: " + d);
    // Back at the tip of the history, what redoing everything must give again.
    while (s.ws.CanRedo()) {
        s.redo();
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
    int redone = 0;
    while (s.ws.CanRedo()) {
        s.ws.Redo();
        QCoreApplication::processEvents();
        ++redone;
        if (std::string d = s.checkFresh(); !d.empty())
            return failed("after " + std::to_string(redone) + " redos at the end: " + d);
    }
    if (const std::string at = s.state(); at != end)
        return failed("redoing everything:" + lineDifference(at, end));
    return {};
}

// The steps of seed drawn afresh, each applied as it is drawn.
std::string runSequence(unsigned seed, int type, int count, std::vector<int> kinds = {},
                        std::vector<Sequence::Step>* drawn = nullptr)
{
    Sequence s(seed, type);
    s.kinds = std::move(kinds);
    openRandom(s);
    int taken = 0;
    return runChecked(s, "seed " + std::to_string(seed) + " type " + std::to_string(type), [&] {
        if (taken++ == count)
            return false;
        if (Sequence::Step step = s.draw()) {
            step(s);
            if (drawn)
                drawn->push_back(step);
        }
        return true;
    });
}

// Some of those steps again, over the same opening.
std::string replaySequence(unsigned seed, int type, const std::vector<Sequence::Step>& steps)
{
    Sequence s(seed, type);
    openRandom(s);
    std::size_t taken = 0;
    return runChecked(s, "seed " + std::to_string(seed) + " type " + std::to_string(type) + " replayed", [&] {
        if (taken == steps.size())
            return false;
        steps[taken++](s);
        return true;
    });
}

// The failure of the fewest steps that still fail, each left out in turn.
std::string shortestFailure(unsigned seed, int type, std::vector<Sequence::Step> steps)
{
    std::string failure = replaySequence(seed, type, steps);
    for (bool shorter = true; shorter && !failure.empty();) {
        shorter = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            std::vector<Sequence::Step> fewer = steps;
            fewer.erase(fewer.begin() + std::ptrdiff_t(i));
            if (std::string f = replaySequence(seed, type, fewer); !f.empty()) {
                steps = std::move(fewer);
                failure = f;
                shorter = true;
                break;
            }
        }
    }
    return failure;
}

using Script = std::vector<std::function<void(Sequence&)>>;

std::string runScript(int type, const std::function<std::vector<Layer::ptr_t>(Sequence&)>& layers, const Script& script)
{
    Sequence s(0, type);
    open(s, layers(s));
    std::size_t taken = 0;
    return runChecked(s, "type " + std::to_string(type), [&] {
        if (taken == script.size())
            return false;
        script[taken++](s);
        return true;
    });
}

} // namespace

// Many seeds at once, for hunting: SEQ_FIRST (the first seed, 100 unless
// told), SEQ_SEEDS, SEQ_STEPS, SEQ_TYPE (element type), SEQ_KINDS (the step
// kinds drawn from, comma separated; 20 to 24, effects and adjustments of
// every kind with varied settings and blend-if ranges, only when named) and
// SEQ_CPU (the vector level forced; 0 runs the scalar loops alone).
TEST(EditSequence, DISABLED_ManySeeds)
{
    std::vector<int> kinds;
    if (const char* k = std::getenv("SEQ_KINDS"))
        for (const QString& t : QString::fromLatin1(k).split(QLatin1Char(','), Qt::SkipEmptyParts))
            kinds.push_back(t.toInt());
    const int first = std::getenv("SEQ_FIRST") ? std::atoi(std::getenv("SEQ_FIRST")) : 100;
    const int seeds = std::getenv("SEQ_SEEDS") ? std::atoi(std::getenv("SEQ_SEEDS")) : 50;
    const int count = std::getenv("SEQ_STEPS") ? std::atoi(std::getenv("SEQ_STEPS")) : 30;
    const int type = std::getenv("SEQ_TYPE") ? std::atoi(std::getenv("SEQ_TYPE")) : DataStorage::kTypeUInt8;
    if (const char* cpu = std::getenv("SEQ_CPU"))
        DataStorage::Simd::setCpuLevelOverride(std::atoi(cpu));
    int failed = 0;
    for (int seed = first; seed < first + seeds; ++seed) {
        std::vector<Sequence::Step> drawn;
        const std::string failure = runSequence(unsigned(seed), type, count, kinds, &drawn);
        if (!failure.empty() && ++failed < 6)
            ADD_FAILURE() << failure << "\nshortest: " << shortestFailure(unsigned(seed), type, drawn);
    }
    EXPECT_EQ(failed, 0);
}

namespace {

// Top first: red over the left, translucent blue in the middle, an opaque backdrop (1 to 3).
std::vector<Layer::ptr_t> threeLayers(Sequence& s)
{
    return {withId(s.raster({40, 8, 200, 40}, 200, 20, 20, 255), 1),
            withId(s.raster({120, 20, 400, 60}, 20, 20, 200, 200), 2),
            withId(s.raster({0, 0, kSize.width, kSize.height}, 230, 230, 230, 255), 3)};
}

// The same with the middle layer (4) inside a group (2), the top one wider.
std::vector<Layer::ptr_t> groupedMiddle(Sequence& s)
{
    Layer::ptr_t g = withId(Sequence::group(LayerCombiner::kNormal), 2);
    static_cast<LayerGroup*>(g.data())->ChildrenForEdit().push_back(
        withId(s.raster({120, 20, 400, 60}, 20, 20, 200, 200), 4));
    return {withId(s.raster({40, 8, 500, 40}, 200, 20, 20, 255), 1), g,
            withId(s.raster({0, 0, kSize.width, kSize.height}, 230, 230, 230, 255), 3)};
}

LayerEffect::ptr_t greenOverlay()
{
    auto* e = new ColorOverlay;
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetOpacity(0.5f);
    e->params.combiner = c;
    e->params.colour = DataStorage::ColorExchange(QColor(0, 255, 0));
    return LayerEffect::ptr_t(e);
}

LayerEffect::ptr_t chokedInnerShadow()
{
    auto* e = new InnerShadow;
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetOpacity(0.75f);
    e->params.combiner = c;
    e->params.choke = 5;
    e->params.size = 10;
    e->params.distance = 10;
    e->params.angle = 135;
    return LayerEffect::ptr_t(e);
}

LayerEffect::ptr_t outerGlow()
{
    auto* e = new OuterGlow;
    LayerCombiner::ptr_t c(new LayerCombiner);
    c.data()->SetOpacity(0.5f);
    e->params.combiner = c;
    e->params.colour = DataStorage::ColorExchange(QColor(205, 168, 57));
    e->params.size = 4;
    return LayerEffect::ptr_t(e);
}

// Opaque, so that a missing ring shows well beyond the blur allowance.
LayerEffect::ptr_t blackGlow()
{
    auto* e = new OuterGlow;
    LayerCombiner::ptr_t c(new LayerCombiner);
    e->params.combiner = c;
    e->params.colour = DataStorage::ColorExchange(QColor(0, 0, 0));
    e->params.size = 1;
    return LayerEffect::ptr_t(e);
}

LayerEffect::ptr_t spreadShadow()
{
    auto* e = new DropShadow;
    LayerCombiner::ptr_t c(new LayerCombiner);
    e->params.combiner = c;
    e->params.distance = 0;
    e->params.size = 1;
    e->params.spread = 5;
    return LayerEffect::ptr_t(e);
}

// One of the glows and shadows (0 to 3), opaque, each in its own colour.
LayerEffect::ptr_t colouredEffect(int which)
{
    LayerCombiner::ptr_t c(new LayerCombiner);
    switch (which) {
    case 0: {
        auto* e = new OuterGlow;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(QColor(0, 255, 0));
        e->params.size = 6;
        return LayerEffect::ptr_t(e);
    }
    case 1: {
        auto* e = new DropShadow;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(QColor(255, 0, 0));
        e->params.distance = 8;
        e->params.size = 2;
        return LayerEffect::ptr_t(e);
    }
    case 2: {
        auto* e = new InnerShadow;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(QColor(0, 0, 255));
        return LayerEffect::ptr_t(e);
    }
    default: {
        auto* e = new InnerGlow;
        e->params.combiner = c;
        e->params.colour = DataStorage::ColorExchange(QColor(255, 255, 0));
        return LayerEffect::ptr_t(e);
    }
    }
}

LayerEffect::ptr_t smallShadow()
{
    auto* e = new DropShadow;
    e->params.combiner = LayerCombiner::ptr_t(new LayerCombiner);
    e->params.colour = DataStorage::ColorExchange(QColor(40, 90, 40));
    e->params.angle = 222;
    e->params.distance = 1;
    e->params.size = 2;
    return LayerEffect::ptr_t(e);
}

} // namespace

// Sequences the seeded runs found, each at its shortest; every one ends
// with undoing and redoing all of it.
TEST(EditSequence, FoundSequencesKeepTheCompositeFreshAndUndoWhole)
{
    const struct {
        const char* name;
        Script script;
        std::vector<Layer::ptr_t> (*layers)(Sequence&) = nullptr;
    } cases[] = {
        // Redone, the backdrop leaves a strip at the right and bottom edges
        // whose colour the coarser level must not keep.
        {"backdrop moved off two edges", {[](Sequence& s) { s.moveBy(3, -17, -4); }}},
        // The layer's node is handed the edited layer at once: at the commit
        // the same object carries an effect its node has no place for.
        {"effect added to a layer without one", {[](Sequence& s) { s.effectAdd(1, greenOverlay()); }}},
        {"effect added, toggled and removed",
         {[](Sequence& s) { s.effectAdd(2, greenOverlay()); }, [](Sequence& s) { s.effectToggle(2, 0); },
          [](Sequence& s) { s.effectToggle(2, 0); }, [](Sequence& s) { s.effectRemove(2, 0); }}},
        // Deleting a top-level base releases the clipped layer: a single
        // layer edited after the root's own edit in one transaction.
        {"clipping base deleted", {[](Sequence& s) { s.toggleClipped(1); }, [](Sequence& s) { s.remove(2); }}},
        {"clipping group deleted",
         {[](Sequence& s) { s.toggleClipped(1); }, [](Sequence& s) { s.remove(2); }},
         groupedMiddle},
        // Put directly below a clipped layer, the new one joins the chain;
        // undone, it leaves it again.
        {"layer joins a clipping chain",
         {[](Sequence& s) { s.toggleClipped(2); },
          [](Sequence& s) { s.addRaster(0, 2, LayerGroup::Below, {300, 30, 640, 64}, 250, 10, 10, 255); }}},
        {"top of a clipping chain deleted",
         {[](Sequence& s) { s.toggleClipped(2); }, [](Sequence& s) { s.toggleClipped(1); },
          [](Sequence& s) { s.remove(1); }}},
        // The added layer is active, and the graph keeps what lies below it
        // as a snapshot: two layers swapped underneath must not leave it stale.
        {"layers swapped below the active layer",
         {[](Sequence& s) { s.addRaster(0, 1, LayerGroup::Above, {0, 0, 8, 8}, 10, 200, 10, 255); },
          [](Sequence& s) { s.moveInto(1, 0, 2, LayerGroup::Below); }}},
        // The same snapshot inside a pass-through group holds what lies
        // below the group too.
        {"layer painted below a pass-through group with the active layer",
         {[](Sequence& s) { s.groupLayer(1, LayerCombiner::kPassThrough); },
          [](Sequence& s) { s.addRaster(s.parentOf(1), 1, LayerGroup::Above, {0, 0, 8, 8}, 10, 200, 10, 255); },
          [](Sequence& s) { s.paint(2, {150, 24, 300, 50}, 90, 255); }}},
        // An adjustment in a pass-through group draws over what lies below
        // the group, which a reorder changes.
        {"layer moved over a pass-through group with an adjustment",
         {[](Sequence& s) { s.adjustmentAdd(Adjustment::TypeInvert, 0, 2); },
          [](Sequence& s) { s.groupLayer(4, LayerCombiner::kPassThrough); },
          [](Sequence& s) { s.moveInto(2, 0, s.parentOf(4), LayerGroup::Above); }}},
        // What changes below a hidden adjustment, undone too, is adjusted
        // again once it shows.
        {"layer changed below a hidden adjustment",
         {[](Sequence& s) { s.adjustmentAdd(Adjustment::TypeInvert, 0, 2); },
          [](Sequence& s) { s.toggleVisible(4); }, [](Sequence& s) { s.opacity(2, 0.5f); },
          [](Sequence& s) { s.toggleVisible(4); }}},
        // The layer added at the bottom of a pass-through group keeps what
        // lies below the group; made normal, the group must not start from
        // it on a level the snapshot has yet to catch up on (the backdrop
        // moved by an odd step leaves half-covered pixels there).
        {"pass-through group with a layer at its bottom made normal",
         {[](Sequence& s) { s.groupLayer(1, LayerCombiner::kPassThrough); },
          [](Sequence& s) { s.addRaster(s.parentOf(1), 1, LayerGroup::Below, {194, 18, 345, 47}, 20, 200, 20, 120); },
          [](Sequence& s) { s.moveBy(3, -7, 0); },
          [](Sequence& s) { s.setMode(s.parentOf(1), LayerCombiner::kNormal); }}},
        // A choked inner shadow on a translucent layer, redrawn in part
        // around a stroke: its edge must match a whole drawing.
        {"layer with a choked inner shadow painted",
         {[](Sequence& s) { s.effectAdd(2, chokedInnerShadow()); },
          [](Sequence& s) { s.paint(2, {320, 3, 347, 49}, 54, 43); }}},
        // Moved while hidden, then shown: undone, the area it left and the
        // area it held must both be drawn again.
        {"hidden layer moved and shown",
         {[](Sequence& s) { s.toggleVisible(1); }, [](Sequence& s) { s.moveBy(1, -11, 1); },
          [](Sequence& s) { s.toggleVisible(1); }}},
        // Undone, the ungroup gives back a glowing group whose only layer is
        // hidden: drawn then, the glow had nothing to cover and got no colour.
        // Shown again, the glow takes its colour where it now covers.
        {"glowing group with a hidden layer ungrouped",
         {[](Sequence& s) { s.effectAdd(2, outerGlow()); }, [](Sequence& s) { s.toggleVisible(4); },
          [](Sequence& s) { s.ungroup(2); }},
         groupedMiddle},
        // A small glow reaches as far on the coarser level as on the full
        // one: the group's plane, current there, is composited again over
        // all it holds, not over its full-size bounds halved.
        {"outer glow in a group, a layer above hidden",
         {[](Sequence& s) { s.effectAdd(4, blackGlow()); }, [](Sequence& s) { s.toggleVisible(1); }},
         groupedMiddle},
        {"spread drop shadow in a group, a layer above faded",
         {[](Sequence& s) { s.effectAdd(4, spreadShadow()); }, [](Sequence& s) { s.fill(1, 0.25f); }},
         groupedMiddle},
        // Added while the group draws nothing, the effects have yet to fill
        // their colour; the layer shown changes only the group's alpha.
        {"glows and shadows of a group whose only layer is hidden, the layer shown",
         {[](Sequence& s) { s.toggleVisible(4); }, [](Sequence& s) { s.effectAdd(2, colouredEffect(0)); },
          [](Sequence& s) { s.effectAdd(2, colouredEffect(1)); }, [](Sequence& s) { s.effectAdd(2, colouredEffect(2)); },
          [](Sequence& s) { s.effectAdd(2, colouredEffect(3)); }, [](Sequence& s) { s.toggleVisible(4); }},
         groupedMiddle},
        // Blend-if ranges on what lies below fade the layer wherever that
        // changes, though nothing of the layer's own does.
        {"backdrop moved below a layer blended by the underlying",
         {[](Sequence& s) { s.blendIf(1, {0, 0, 255, 255, 30, 60, 255, 255}); },
          [](Sequence& s) { s.moveBy(3, 0, 12); }}},
        {"backdrop moved below a group blended by the underlying",
         {[](Sequence& s) { s.blendIf(2, {0, 0, 255, 255, 30, 60, 255, 255}); },
          [](Sequence& s) { s.moveBy(3, 0, 50); }},
         groupedMiddle},
        // A mask added later reaches only the layer's alpha: the ranges
        // still fade it there.
        {"mask added to a layer with blend-if ranges",
         {[](Sequence& s) { s.blendIf(4, {17, 55, 213, 221, 39, 43, 150, 163}); },
          [](Sequence& s) { s.maskAdd(4, {130, 26, 160, 39}, 153); }},
         groupedMiddle},
        // The layer below taken away again changes what the ranges fade by
        // everywhere it was.
        {"layer added below a layer blended by the underlying",
         {[](Sequence& s) { s.blendIf(3, {0, 0, 255, 255, 88, 125, 130, 137}); },
          [](Sequence& s) { s.addRaster(0, 3, LayerGroup::Below, {526, 7, 632, 63}, 120, 120, 120, 200); }}},
        // With an effect a pass-through group draws isolated: the
        // adjustment in it adjusts nothing below, and once the effect is
        // undone it adjusts the backdrop again.
        {"effect added to a pass-through group holding an adjustment",
         {[](Sequence& s) { s.adjustmentAdd(Adjustment::TypeLevels, 0, 2); },
          [](Sequence& s) { s.groupLayer(4, LayerCombiner::kPassThrough); },
          [](Sequence& s) { s.effectAdd(5, greenOverlay()); }}},
        {"effect added to a nested pass-through group holding an adjustment",
         {[](Sequence& s) { s.adjustmentAdd(Adjustment::TypeInvert, 2, 4); },
          [](Sequence& s) { s.groupLayer(5, LayerCombiner::kPassThrough); },
          [](Sequence& s) { s.effectAdd(6, greenOverlay()); }},
         groupedMiddle},
        // A group's level plane kept while the backdrop changes: a shadow
        // in it reaches further on the coarser level than level 0's
        // bounds scaled down.
        {"backdrop changed below a group with a small shadow",
         {[](Sequence& s) { s.effectAdd(4, smallShadow()); }, [](Sequence& s) { s.opacity(3, 0.75f); }},
         groupedMiddle},
        // Drawn from the snapshot below the active layer, a coarser level
        // keeps the shadow's reach there, beyond level 0's bounds scaled.
        {"active layer painted over a small shadow",
         {[](Sequence& s) { s.remove(3); },
          [](Sequence& s) { s.addRaster(0, 1, LayerGroup::Above, {0, 0, 8, 8}, 10, 200, 10, 255); },
          [](Sequence& s) { s.effectAdd(2, smallShadow()); },
          [](Sequence& s) { s.paint(s.ids().front(), {2, 2, 6, 6}, 90, 255); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runScript(DataStorage::kTypeUInt8, c.layers ? c.layers : threeLayers, c.script), "");
    }
}

TEST(EditSequence, SeededEditsKeepTheCompositeFreshAndUndoWhole)
{
    const struct {
        unsigned seed;
        int type;
    } runs[] = {
        {100, DataStorage::kTypeUInt8},  {101, DataStorage::kTypeUInt8}, {104, DataStorage::kTypeUInt8},
        {106, DataStorage::kTypeUInt16}, {107, DataStorage::kTypeFloat},
    };
    for (const auto& r : runs) {
        const std::string failure = runSequence(r.seed, r.type, 16);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

// Every effect and adjustment kind, their settings changed over time, and
// blend-if ranges, among the other edits.
TEST(EditSequence, SeededEffectAndAdjustmentEditsKeepTheCompositeFreshAndUndoWhole)
{
    const std::vector<int> kinds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                 20, 20, 21, 21, 21, 22, 22, 23, 23, 23, 24, 24};
    const struct {
        unsigned seed;
        int type;
    } runs[] = {
        {118, DataStorage::kTypeUInt8},
        {174, DataStorage::kTypeUInt8},
        {174, DataStorage::kTypeUInt16},
    };
    for (const auto& r : runs) {
        const std::string failure = runSequence(r.seed, r.type, 30, kinds);
        EXPECT_TRUE(failure.empty()) << failure;
    }
}

} // namespace editsequence
