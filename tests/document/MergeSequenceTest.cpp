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
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"

#include "DocumentTestSupport.h"
#include "SequenceSupport.h"
#include "scenegraph/GraphHarness.h"

#include <QColor>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::Document;

namespace mergesequence {

using namespace SequenceSupport;

// Canvas of the documents built here. Random layers may hang over its edges or miss it altogether,
// so merges also meet pixels that are not on the canvas.
constexpr ISize kSize{96, 64};

// ---- the document as a user sees it

// One layer's own state, its children left out.
std::string ownState(const Layer* l)
{
    QStringList out;
    out << headline(l, true);
    out << QStringLiteral("combiner=") + TestSupport::savedSettings(l->GetCombiner().get());
    out << QStringLiteral("blendIf=") + TestSupport::savedSettings(l->GetCombinerFilter().get());
    out << QStringLiteral("mask=") + hashOf(l->GetMask().get());
    for (const LayerEffect::ptr_t& e : l->GetEffects())
        out << QStringLiteral("effect=") + TestSupport::savedSettings(e.get());
    if (const auto* a = qobject_cast<const AdjustLayer*>(l))
        out << QStringLiteral("adjustment=") + TestSupport::savedSettings(a->GetAdjustment().get());
    // A layer without pixels, or with a plane of zero width, adds no channel entries. A plane that
    // appears or vanishes in a merge therefore changes the text.
    if (const PlanePtr& px = l->GetPixels(); px && px->width() > 0)
        for (int id : px->getChannels())
            out << QStringLiteral("ch%1=").arg(id) + hashOf(px->getChannel(id));
    return out.join(QLatin1Char(' ')).toStdString();
}

// The walk gives one line per layer with its path, id and state, so equal strings mean the same
// nesting, order, ids and settings. The undo and redo checks compare these strings whole.
std::string describe(const DocumentData& d)
{
    std::string s;
    walk(d.Root().get(), "", [&](const Layer* l, const std::string& at) {
        s += at + "/" + std::to_string(l->GetId()) + " " + ownState(l) + "\n";
    });
    return s;
}

// Keyed by id alone, without the path, so a layer can be compared before and after a merge even
// when its neighbours have gone. Two layers with one id would leave only the later one in the map.
std::map<std::uint32_t, std::string> statesById(const DocumentData& d)
{
    std::map<std::uint32_t, std::string> out;
    walk(d.Root().get(), "", [&](const Layer* l, const std::string&) { out[l->GetId()] = ownState(l); });
    return out;
}

// ---- the picture

// A new graph's full-size drawing of the document.
struct Drawing {
    // The viewport covers the whole canvas at scale 1, so level 0 holds the picture at full size.
    // The viewport is a local of this constructor, so the graph must let go of it before the
    // constructor returns, or it would keep a pointer to a dead object.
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
    // The plane belongs to the graph, so the reference is good only while this Drawing lives.
    const DataStorage::PixelPlane& plane() { return graph.Composite().level(0).plane; }
    Document::Detail::cSceneGraph graph{0, false};
};

// Empty when the pictures agree within slack (0..1), colour weighted by
// its alpha as the view blends it.
std::string comparePictures(const DataStorage::PixelPlane& p, const DataStorage::PixelPlane& q, double slack)
{
    // Planes with different channels or sizes are turned away first, since the loop below compares
    // sample against sample.
    if (p.getChannels() != q.getChannels() || p.size() != q.size())
        return "the pictures differ in format";
    // Stops at the first channel beyond the slack; the added 1e-6 absorbs floating-point rounding.
    // The message counts in 255ths whatever the element type: with a slack of 1/255, a difference
    // of 0.00784 fails and prints as about 2/255.
    for (int id : p.getChannels())
        if (const Difference d = largestDifference(p, q, id); d.by > slack + 1e-6) {
            std::ostringstream s;
            s << "channel " << id << " differs by " << d.by * 255 << "/255 at " << d.x << "," << d.y << " ("
              << d.first * 255 << " before, " << d.second * 255 << " after, alpha " << d.firstAlpha * 255
              << " and " << d.secondAlpha * 255 << ")";
            return s.str();
        }
    return {};
}

// Joins one digest per channel. Unlike comparePictures this leaves no slack, which suits undo,
// where the picture has to come back exactly and not merely closely.
std::string pictureHash(const DocumentData& doc)
{
    Drawing d(doc);
    const DataStorage::PixelPlane& p = d.plane();
    std::string out;
    for (int id : p.getChannels())
        out += md5Hex(seenBytes(p, id)).toStdString();
    return out;
}

// ---- the documents

struct Generator : Dice {
    // Every choice comes from the one seeded sequence. Adding, dropping or reordering a draw
    // changes what comes after it, so a seed noted from an earlier failure would then build
    // another document.
    Generator(unsigned seed, int type) : Dice(seed), type(type) {}
    int type;
    std::uint32_t nextId = 1;
    // Mostly normal blending, so that runs of layers that keep their look
    // come up often.
    bool plainer = false;

    // Gives 0.163 to 0.963 in steps of 0.1, never 0 or 1. The values fall between 8-bit steps, so
    // rounding comes into play: a pick of 4 gives 0.563, which is 143.565 of 255.
    float odd() { return 0.15f + 0.1f * float(pick(9)) + 0.013f; }

    // Groups get only pass-through or normal. For other layers the second draw is made only when
    // the first fails and plainer is set, so plainer changes the draws that follow as well as the
    // mode.
    int mode(bool group)
    {
        if (group)
            return chance(2) ? LayerCombiner::kPassThrough : LayerCombiner::kNormal;
        if (chance(2) || (plainer && !chance(6)))
            return LayerCombiner::kNormal;
        return anyMode(*this, false).code;
    }
    LayerEffect::ptr_t effect()
    {
        static const EffectKind kinds[] = {EffectKind::DropShadow, EffectKind::OuterGlow, EffectKind::Stroke,
                                           EffectKind::Overlay};
        // Colour and opacity are drawn in statements of their own. As arguments of one call their
        // order would be up to the compiler, and a seed could give different documents on
        // different builds.
        const QColor colour = anyColour(*this);
        LayerCombiner::ptr_t c = combinerOf(LayerCombiner::kNormal, odd());
        if (plainer || chance(2))
            c.data()->SetMode(LayerCombiner::kNormal);
        return effectOf(*this, kinds[pick(4)], colour, c, {8, 6, 4});
    }
    // Blending, visibility, mask and effects of any layer.
    void dress(Layer& l, bool group)
    {
        // Ids start at 1 and follow the order of dress() calls. group() dresses itself before it
        // makes its children, so a group has a lower id than anything inside it. Zero is never
        // given out, which lets check() use it for "no layer".
        l.SetId(nextId++);
        l.SetName(QStringLiteral("L%1").arg(l.GetId()));
        // The mask bit stands beside the colour channels here; the disabled mask further down is
        // made by setting the channels again without that bit.
        l.SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba | (1u << DataStorage::kChMask)));
        const int m = mode(group);
        const float opacity = chance(2) ? odd() : 1.0f;
        const float fill = chance(3) ? odd() : 1.0f;
        l.SetCombiner(combinerOf(m, opacity, fill));
        if (chance(6))
            l.SetVisible(false);
        if (chance(plainer ? 12 : 5)) {
            // Two ranges of four bytes, each neutral at 0, 0, 255, 255, of which one is changed.
            // The four values stay in ascending order: lo is at most 99 and the next at most 128,
            // while hi starts at 150. The last is clamped because 249 + 29 = 278 would wrap in a
            // byte.
            std::array<std::uint8_t, 8> ranges{0, 0, 255, 255, 0, 0, 255, 255};
            const std::uint8_t lo = std::uint8_t(pick(100)), hi = std::uint8_t(150 + pick(100));
            std::uint8_t* range = ranges.data() + (chance(2) ? 0 : 4);
            range[0] = lo;
            range[1] = std::uint8_t(lo + pick(30));
            range[2] = hi;
            range[3] = std::uint8_t(std::min(255, hi + pick(30)));
            l.SetCombinerFilter(blendIfOf(ranges));
        }
        if (chance(4)) {
            const int part = pick(256);
            // Left is at most 23 and right at least 24, top at most 19 and bottom at least 20, so
            // the area is never empty and stays within the 48 by 40 mask.
            const IRect area{pick(24), pick(20), 24 + pick(24), 20 + pick(20)};
            l.SetMask(maskOf(ISize{48, 40}, area, part));
            // Offsets run from -10 to 49 across and -10 to 29 down. The mask is smaller than the
            // canvas, so part of the canvas always lies outside it.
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
        const std::array<int, 4> values{pick(256), pick(256), pick(256), 96 + pick(160)};
        // The left edge stays below w / 2 and the right edge is at least w / 2, so the filled area
        // has at least one column, and likewise one row. With w = 17 the left edge is 0 to 7 and
        // the right 8 to 16.
        const IRect area{pick(w / 2), pick(h / 2), w / 2 + pick(w / 2 + 1), h / 2 + pick(h / 2 + 1)};
        auto* l = new RasterLayer;
        l->SetPixels(filledPlane(type, ISize{w, h}, area, values));
        l->SetOffset(pick(kSize.width + 20) - 30, pick(kSize.height + 16) - 24);
        Layer::ptr_t slot(l);
        dress(*l, false);
        // Comes after pixels, offset, mask and effects are set, so that the bounds are worked out
        // from the finished layer.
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
        // dress() may have given the layer an effect; it is taken off again here, after the draws
        // for it were made.
        a->EffectsForEdit().clear();
        return slot;
    }
    Layer::ptr_t group(int depth)
    {
        auto* g = new LayerGroup;
        Layer::ptr_t slot(g);
        // Dressing before the children are made gives the group its id first. Clipping comes last,
        // because it needs the finished list to know which child is the bottom one.
        dress(*g, true);
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            g->ChildrenForEdit().push_back(layer(depth + 1));
        clipSome(*g);
        return slot;
    }
    Layer::ptr_t layer(int depth)
    {
        // Of ten values, 0 and 1 make a group, 2 an adjustment and the rest a raster layer. At
        // depth 2 a 0 or 1 falls through to a raster layer, so groups nest at most two deep and
        // the recursion ends.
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
        // Children are stored top first, so the last one is the bottom and is left out, having
        // nothing below to clip to. Writing i + 1 < size() also keeps an empty list from wrapping
        // the unsigned count.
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
    // The workspace is handed the document object itself. check() goes on reading the original
    // after the merge and counts on finding its layers there as they were before.
    explicit Bench(const DocumentData::ptr_t& d)
    {
        snapshots_t list;
        list.documents.push_back({UndoTreeDocument::ptr_t(d.data()), QString()});
        ws.SetDocuments(list, QString(), true);
    }
    WorkSpace ws{0, false};
    const DocumentData& doc() const { return *ws.GetDocument(); }
    // The merge runs inside one transaction, so a single Undo() is expected to take it back. The
    // event loop is run after the commit so that posted work is done before the caller looks at
    // the document.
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

// The order of the tests matters: an 8-bit part merge gets 3/255 before the blur case is reached,
// and any other part merge gets 2/255. The fine limits by type hold only for whole merges without
// blur, so a float run is held to 2/255 and not to 1e-5.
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
    // Opacity is not looked at, since normal blending at part strength can still be merged first
    // and laid over the backdrop later. Visibility is not looked at either: a hidden multiply
    // layer counts as not plain, which only means the picture is not compared.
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
    // Only a pass-through group lets its children blend with what lies below it, so only there
    // must they be plain too. A multiply layer makes a pass-through group fail, but inside a
    // normal group it does no harm.
    if (l->IsGroup() && mode == LayerCombiner::kPassThrough)
        for (const Layer::ptr_t& c : static_cast<const LayerGroup*>(l)->Children())
            if (!plain(c.get()))
                return false;
    return true;
}

// label() uses these values as indices into its names, so the two lists must keep the same order.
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
        // The run never passes the last layer: with five root layers and first = 3, pick(2) gives
        // 0 or 1, so last is 3 or 4. The document must have at least one root layer.
        const int first = gen.pick(int(c.size())), last = first + gen.pick(int(c.size()) - first);
        for (int i = first; i <= last; ++i)
            ids.push_back(c[std::size_t(i)]->GetId());
    } else if (kind == kSet) {
        std::vector<std::uint32_t> all;
        walk(doc.Root().get(), "", [&](const Layer* l, const std::string&) { all.push_back(l->GetId()); });
        for (std::uint32_t id : all)
            if (gen.chance(3))
                ids.push_back(id);
        // With no layer drawn, one is taken at random, because check() reads the front of the list
        // and needs at least one id.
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
    // Works out from the untouched document what the merge may change, then merges, compares,
    // undoes and redoes. Each expectation has to be gathered before b.merge(), because b.doc()
    // gives the merged document afterwards.
    Bench b(original);
    const int type = original->GetElementType();
    const std::string before = describe(b.doc());
    const std::map<std::uint32_t, std::string> statesBefore = statesById(b.doc());
    const bool blur = hasBlur(b.doc().Root().get());
    // Describes the document as it stands when the failure is reported, so after a bad undo the
    // "after" part shows the undone document and not the merged one.
    const auto fail = [&](const std::string& what) {
        return name + ": " + what + "\nbefore:\n" + before + "after:\n" + describe(b.doc());
    };

    const bool part = kind == kRun || kind == kSet;
    // Merging a scattered set may rightly change the picture, so for a set only the layers, the id
    // and the blending are checked. The conditions below can only turn this off, never on again.
    bool keepsLook = kind != kSet;
    const std::vector<std::uint32_t> top = rootIds(b.doc());
    if (kind == kRun) {
        // A run of root layers that blend alone as over the backdrop, no
        // clipped layer cut from its base.
        const auto& c = b.doc().RootGroup()->Children();
        // Starting beyond both ends lets the ids come in any order. They must be root layers and
        // at least one, since last is used as an index afterwards.
        int first = int(c.size()), last = -1;
        for (std::uint32_t id : ids) {
            const int at = b.doc().RootGroup()->ChildIndex(id);
            first = std::min(first, at);
            last = std::max(last, at);
            keepsLook = keepsLook && plain(c[std::size_t(at)].get());
        }
        // Index 0 is the top. If the lowest layer of the run is clipped, its base lies below the
        // run and stays out; if the layer just above the run is clipped, its base gets merged away
        // from under it. In both cases the picture may change.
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
    // The expectations are built from the normalised list, while the merge itself is given the ids
    // as drawn.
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
        // The last entry of a clip chain is its base. If only the base of a clipped layer is
        // merged, the clipped layer stays but is expected to come back without its flag, and
        // otherwise unchanged.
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
            // Fewer parents win, and among equals the later id wins because of the <=. Ids 5, 7
            // and 9 with 2, 1 and 1 parents go from 5 to 7 and end at 9.
            if (best < 0 || int(parents.size()) <= best) {
                best = int(parents.size());
                expectedId = id;
            }
        }
    }
    // A part merge that lists every root layer, in any order, counts as whole: it gets the tighter
    // slack and skips the test for one merged layer. The sizes must be compared first, as this
    // form of is_permutation relies on the second range being long enough.
    const bool whole = kind == kAll || kind == kVisible ||
                       (normalised.ids.size() == top.size() && part &&
                        std::is_permutation(top.begin(), top.end(), normalised.ids.begin()));
    // Kept alive past the merge, since the comparison below reads its plane.
    std::unique_ptr<Drawing> was(new Drawing(b.doc()));
    const std::string wasHash = pictureHash(b.doc());

    b.merge(ids, part, kind == kVisible);
    const std::string after = describe(b.doc());
    {
        // Drawn even when the look need not hold, so each merged document goes through the scene
        // graph at least once.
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
                    // The flag is cleared in the saved text, so this must match how headline()
                    // prints it: hexadecimal, cache bits left out. The trailing space keeps
                    // flags=1 from matching the start of flags=12. If the text is not found,
                    // replace() throws.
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
            // Unless the merge was of a single clipping group, the merged layer must blend like a
            // default combiner with no blend-if filter. Within one clipping group it must carry
            // the base's combiner and filter.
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
        // Goes from the bottom up and stops at the first match; zero means there is none, and then
        // any id is accepted. For a visible layer 1 over a clipped 2 over a hidden 3, it passes
        // over 3 and 2 and names 1.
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
        // The hidden layers are collected from the original, at whatever depth the visitor finds
        // them. They only have to exist afterwards; their place and state are not compared here.
        Helpers::CollectHiddenLayers hidden;
        const_cast<Layer*>(original->Root().get())->Accept(hidden);
        for (std::uint32_t id : hidden.ids)
            if (!b.doc().FindLayer(id))
                return fail("hidden layer " + std::to_string(id) + " is gone");
    }

    // One step back must restore both the text and the exact picture; one step forward is compared
    // with the merged document by text alone.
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
    // Must be set before document() draws anything. For one seed and type the other three kinds
    // therefore build the same document, while a run gets one of its own. The list is drawn from
    // the same generator afterwards, so the seed fixes both.
    gen.plainer = kind == kRun;
    const DocumentData::ptr_t doc = gen.document();
    const std::vector<std::uint32_t> ids = drawList(gen, *doc, kind);
    return check(doc, kind, ids, label(seed, type, kind));
}

const int kTypes[] = {DataStorage::kTypeUInt8, DataStorage::kTypeUInt16, DataStorage::kTypeFloat};

// GoogleTest skips tests with this prefix unless told to run disabled ones. MERGE_SEED_FROM=500
// with MERGE_SEEDS=50 covers seeds 500 to 549; without them it is 1 to 200, each with three types
// and four kinds, 2400 checks.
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
                    // Gives up at the 21st failure, so that a general break does not flood the log
                    // with whole documents.
                    if (++failures > 20)
                        return;
                }
}

TEST(MergeSequence, SeededDocumentsMergeAsPromised)
{
    // Makes 36 checks: three seeds, three types, four kinds. A failure does not stop the rest.
    for (unsigned seed : {1u, 2u, 3u})
        for (int type : kTypes)
            for (Kind kind : {kAll, kVisible, kRun, kSet})
                if (std::string e = checkSeed(seed, type, kind); !e.empty())
                    ADD_FAILURE() << e;
}

} // namespace mergesequence

namespace mergesequence {
namespace {

// The plane is just as large as r and filled to its edges, and r's corner becomes the offset: {10,
// 8, 60, 40} gives 50 by 32 pixels placed at 10, 8. Colours are given as 0 to 255 for every
// element type.
Layer::ptr_t solid(std::uint32_t id, int type, const IRect& r, int red, int green, int blue, int alpha)
{
    const PlanePtr p = filledPlane(type, ISize{r.width(), r.height()}, IRect{0, 0, r.width(), r.height()},
                                   {red, green, blue, alpha});
    Layer::ptr_t l(TestSupport::newRaster(id, p, r.left, r.top));
    l.data()->SetName(QStringLiteral("L%1").arg(id));
    return l;
}

// Changes the layer it is given and returns it, so calls can be nested inside a layer list.
Layer::ptr_t blended(Layer::ptr_t l, int mode, float opacity, float fill = 1.0f)
{
    l.data()->SetCombiner(combinerOf(mode, opacity, fill));
    return l;
}

Layer::ptr_t groupOf(std::uint32_t id, int mode, float opacity, float fill,
                     std::vector<Layer::ptr_t> topFirst)
{
    Layer::ptr_t g = TestSupport::groupOf(id, mode, {});
    // The list is put in as it stands, with the first entry on top. The combiner is replaced last,
    // which adds the opacity and fill that the helper was not given.
    static_cast<LayerGroup*>(g.data())->ChildrenForEdit() = topFirst;
    g.data()->SetName(QStringLiteral("L%1").arg(id));
    return blended(g, mode, opacity, fill);
}

DocumentData::ptr_t docOf(int type, std::vector<Layer::ptr_t> topFirst)
{
    DocumentData::ptr_t doc = TestSupport::documentOf(kSize, {});
    // Layers must be built with this same type; check() reads it back from the document to choose
    // its slack.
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
    // The other flags are kept. The layer needs another one after it in its list to serve as its
    // base.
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
        // A function and not a finished document, so each element type gets layers built for it.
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
             // Both ids are in one clipping group with layer 2 as base, and the base is below full
             // strength. So the picture is not compared, but the merged layer must keep id 2 and
             // blend as multiply at 0.613 and 0.5.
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
             // Layers 1 and 3 become one layer that keeps id 3 and its place at the bottom, with
             // hidden layer 2 above it, hence the expected 2, 3.
             return docOf(t, {solid(1, t, {10, 8, 60, 40}, 220, 40, 40, 200),
                              hidden(solid(2, t, {20, 16, 70, 50}, 30, 30, 200, 255)),
                              solid(3, t, {0, 0, 96, 64}, 40, 180, 90, 160)});
         },
         {2, 3}},
    };
    for (const auto& row : rows)
        for (int type : kTypes) {
            const DocumentData::ptr_t d = row.doc(type);
            // The brackets make a std::string first; without them two character pointers would be
            // added, which does not compile.
            const std::string name = row.name + (" type " + std::to_string(type));
            if (std::string e = check(d, row.kind, row.ids, name); !e.empty())
                ADD_FAILURE() << e;
            if (!row.rootAfter.empty()) {
                // check() does not compare the order of the root layers, so the merge is done once
                // more in a new workspace to look at it.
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
        // Layer 4 lies at the root and layer 2 inside a group, so the merged layer takes id 4, the
        // shallower of the two. Base 3 is left out of the list on purpose.
        b.merge({2, 4}, true, false);
        const Layer* m = b.doc().FindLayer(4).get();
        ASSERT_TRUE(m);
        const PlanePtr& px = m->GetPixels();
        ASSERT_TRUE(px && px->width() > 0);
        // Canvas point 30, 20 lies inside layer 2 and outside layer 4, so only layer 2 colours it.
        // Taking off the merged layer's offset turns it into a position in its plane, which is
        // checked before it is used as an index.
        const int x = 30 - int(m->GetOffset().x), y = 20 - int(m->GetOffset().y);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < px->width() && y < px->height());
        // The colour stays 200, 100, 50 although the mode is multiply, because there is nothing
        // beneath to multiply with. Alpha is 180 / 255 * 0.613 * 0.5, about 0.216 or 55 of 255.
        const double expected[] = {200 / 255.0, 100 / 255.0, 50 / 255.0, 180 / 255.0 * 0.613 * 0.5};
        const int channels[] = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                DataStorage::kChAlpha};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(
                unitSample(bytesOf(*px->getChannel(channels[i])), t, std::size_t(y * px->width() + x)),
                expected[i], 1.0 / 255)
                << "type " << t << " channel " << channels[i];
    }
}

} // namespace
} // namespace mergesequence
