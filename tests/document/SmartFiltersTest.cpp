// Smart filters of a smart object through a counting filter: new entries
// and their names, the cache that re-runs only what changed, masks, the
// error path, and the binding rules of SetFilter.
#include "app/SettingsGroup.h"
#include "app/SettingsXML.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/SmartFilterCache.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "document/WorkSpaceHooks.h"
#include "document/blending/LayerCombiner.h"
#include "storage/DataChannel.h"

#include "DocumentTestSupport.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMetaType>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::LogCapture;

namespace Orvik::Document::SmartFilterTests {

// Adds 10 to the red channel of the active layer of the workspace it is
// bound to, later, as a filter's worker would; "Silent" never reports.
class CountingFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Blur")
public:
    Q_INVOKABLE CountingFilter() = default;
    // The count is shared by every instance, because the filters the cache creates for a chain are
    // out of a test's reach.
    static int& runs()
    {
        static int n = 0;
        return n;
    }
    // Shared as well, so that it also silences instances the workspace creates itself while it
    // renders a chain.
    static bool& silent()
    {
        static bool s = false;
        return s;
    }
    // What one run adds; a smart filter keeps it in its parameters.
    int step = 10;
    // Without a stored "Step" the filter adds 10. Entries from counting() have no parameters, so
    // each of them adds 10.
    void LoadParameters(const SettingsGroupRO& group, bool) override { step = group.value("Step", 10).toInt(); }
    void SaveParameters(SettingsGroupRW& group) const override { group.setValue("Step", step); }

protected:
    void SwitchController(bool on) override
    {
        // The work waits for the event loop, so SetFilter returns before anything has run and a
        // test has to wait for the result. With the filter as the timer's context, a filter
        // destroyed earlier is never called.
        if (on && !silent())
            QTimer::singleShot(0, this, &CountingFilter::work);
    }

private:
    void work()
    {
        WorkSpace* ws = assistantWorkSpace();
        // Checked when the timer fires, not when the filter was bound: it may have been unbound in
        // the meantime, or another number of layers may be active.
        if (!ws || ws->GetActiveLayers().ids.size() != 1)
            return;
        ++runs();
        ws->BeginTransaction(QStringLiteral("Blur"), QString(), 5);
        if (PlanePtr* pixels = ws->EditLayerPixels(ws->GetActiveLayers().ids.front(), 4)) {
            // Test planes are uniform.
            DataStorage::DataChannel* red = pixels->data()->getWritableChannel(2);
            std::uint8_t v = 0;
            // Pixel (0, 0) stands for the whole plane, and the sum is written everywhere. After a
            // step masked on the left half the input is no longer uniform; the next filter then
            // still spreads the value of the top left corner over all pixels, and its own mask
            // decides where that shows.
            red->isUniform(IRect{0, 0, 1, 1}, &v);
            // The sum is formed as int and capped, so 250 + 10 gives 255 and does not wrap around
            // to 4.
            v = std::uint8_t(std::min(255, v + step));
            red->fillRect(red->rect(), &v);
        }
        ws->NotifyChanges(0x8000);
        ws->Commit();
    }
};

// It never does any work when switched on, so a test has to open and commit the transaction
// itself. The description is what adds the second part to the entry's name.
class DescribedFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Blur")
    Q_CLASSINFO("FilterDescription", "D")
public:
    Q_INVOKABLE DescribedFilter() = default;
};

// With the "NoSmartFilter" class info, binding this filter to a workspace with a smart object
// active leaves the object's filter list out of it.
class PlainFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("NoSmartFilter", "")
public:
    Q_INVOKABLE PlainFilter() = default;
};

int red(const PlanePtr& p, int x = 0, int y = 0)
{
    // A single pixel is trivially uniform, so isUniform serves here as a way to read one sample.
    // Channel 2 is the one the counting filter writes.
    std::uint8_t v = 0;
    p->getChannel(2)->isUniform({x, y, x + 1, y + 1}, &v);
    return v;
}

PlanePtr plane(int w, int h, std::uint8_t r)
{
    PlanePtr p = TestSupport::rgbaPlane(w, h, IRect{0, 0, w, h});
    p.data()->getWritableChannel(2)->fillRect(IRect{0, 0, w, h}, &r);
    return p;
}

// The parameters stay empty and there is no mask, so the entry adds 10 everywhere. The type name
// has to match the one registered in SetUp, or the step takes the route of an unknown filter.
SmartObjectLayer::sSmartFilter counting()
{
    SmartObjectLayer::sSmartFilter f;
    f.id = SmartObjectLayer::NextFilterId();
    f.filterId = QStringLiteral("Orvik::Document::SmartFilterTests::CountingFilter");
    f.combiner = LayerCombiner::ptr_t(new LayerCombiner);
    return f;
}

// Returns false when the condition does not come true in time. A condition on a filter's result
// needs the event loop to run, since the filter works from a timer.
bool waitFor(const std::function<bool()>& done)
{
    return OrvikTest::waitUntil(done, 5000);
}

} // namespace Orvik::Document::SmartFilterTests

using namespace Orvik::Document::SmartFilterTests;

struct SmartFilters : ::testing::Test {
    void SetUp() override
    {
        // Filters are created from a type name in a string, so each class is registered under its
        // fully qualified name, the same text the entries and make() use.
        qRegisterMetaType<CountingFilter*>("Orvik::Document::SmartFilterTests::CountingFilter");
        qRegisterMetaType<DescribedFilter*>("Orvik::Document::SmartFilterTests::DescribedFilter");
        qRegisterMetaType<PlainFilter*>("Orvik::Document::SmartFilterTests::PlainFilter");
        // Static values outlive a test, so one that ended with silent filters would otherwise
        // affect the next.
        CountingFilter::runs() = 0;
        CountingFilter::silent() = false;
    }
    // A document with smart object 7 (red 0, 64x64) holding `filters` counting filters.
    // withFilterSelected: the opening state itself has filter 0 selected.
    void open(int filters, bool withFilterSelected = false)
    {
        // A new workspace replaces the old one, so a test may call this again in a loop and start
        // without history or cache.
        ws = std::make_unique<WorkSpace>(3, false);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(64, 64);
        auto* so = new SmartObjectLayer;
        Layer::ptr_t slot(so);
        so->SetId(7);
        so->SetSourcePlane(plane(64, 64, 0));
        so->embeddedData = QByteArrayLiteral("x");
        // The entries are listed but not run: the object goes on showing its source, red 0, until
        // something renders the chain.
        for (int i = 0; i < filters; ++i)
            so->FiltersForEdit().push_back(counting());
        doc.data()->AddLayer(slot, 0, 0, 1);
        if (withFilterSelected) {
            // Stored in the document before the workspace gets it, so the selected filter belongs
            // to the opening state that Undo returns to.
            ActiveLayers& stored = doc.data()->ActiveLayersForEdit();
            stored.Set(7);
            stored.subItemKind = ActiveLayers::SubFilters;
            stored.subItemIndices.assign(1, 0);
        }
        ws->SetDocument(doc);
        ws->ActiveLayersForEdit().Set(7);
    }
    // Looked up on each call, because an edit or an Undo may put another object in the document;
    // do not keep the pointer across one. The const_cast lets a test change the object outside a
    // transaction, which leaves no undo state.
    SmartObjectLayer* so() const
    {
        return qobject_cast<SmartObjectLayer*>(const_cast<Layer*>(ws->GetDocument()->FindLayer(7).get()));
    }
    void selectFilter(int index)
    {
        // Written straight into the active layers, so selecting a filter adds no undo state; the
        // tests that count history states depend on that. The refresh then brings the cache and
        // the shown pixels in line with the selection.
        ActiveLayers& a = ws->ActiveLayersForEdit();
        a.subItemKind = ActiveLayers::SubFilters;
        a.subItemIndices.assign(1, index);
        ws->RefreshSOFsCache(0, true, -1);
    }
    SharedFilter make(const char* name)
    {
        return UserCommands::CreateFilter(*ws, QString::fromLatin1(name), nullptr, false, nullptr);
    }
    // Edits smart filter `index` (selected) with a counting filter adding
    // `step`; false when the filter never reported.
    bool editFilter(int index, int step)
    {
        // The step is set on the live instance, and the commit stores it in the entry's
        // parameters.
        SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
        static_cast<CountingFilter*>(f.get())->step = step;
        // The property counts from 1, so index 0 becomes "1". It has to be there before SetFilter,
        // which otherwise prepares a new entry in place of an edit.
        f->setProperty("SOF_EditId", QString::number(index + 1));
        ws->SetFilter(f);
        // The filter has to stay bound until it has reported: unbound earlier, its timer would
        // find no workspace and do nothing.
        const bool ran = waitFor([&] { return ws->FilterRerunRequest() != 0; });
        ws->SetFilter(nullptr);
        return ran;
    }
    std::unique_ptr<WorkSpace> ws;
};

TEST_F(SmartFilters, ApplyingAFilterMakesOneNamedEntryUnlessTheRawResultIsOfItsType)
{
    open(0);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
    ASSERT_TRUE(f);
    ws->SetFilter(f);
    // Binding alone marks the filter with the id of the object it is to work on; the entry itself
    // comes with the commit of its run.
    EXPECT_EQ(f->property("SO2RasterId").toString(), QStringLiteral("7"));
    ASSERT_TRUE(waitFor([&] { return ws->FilterRerunRequest() != 0; }));
    ASSERT_EQ(so()->Filters().size(), 1u);
    EXPECT_EQ(so()->Filters()[0].displayName, QStringLiteral("{FN}Blur"));
    EXPECT_EQ(red(so()->GetPixels()), 10);
    EXPECT_EQ(so()->GetKind(), Layer::KindSmartObject);
    ws->SetFilter(nullptr);

    // The document already carries this filter's raw result: no second entry.
    ws->BeginTransaction(QStringLiteral("hint"), QString(), 5);
    DocumentData* doc = ws->EditDocument().data();
    if (!doc->GetMetaData())
        doc->SetMetaData(MetaData::ptr_t(new MetaData));
    // The recorded type equals the type of the filter about to run, and that match is what keeps
    // the list at one entry.
    doc->MetaSectionForEdit("/TMP/FILTER_Raw").detach()->SetValue("Type", f->FilterType());
    ws->Commit();
    ws->SetFilter(f);
    ASSERT_TRUE(waitFor([&] { return ws->FilterRerunRequest() != 0; }));
    EXPECT_EQ(so()->Filters().size(), 1u);
}

TEST_F(SmartFilters, DescriptionFollowsTheNameAndPlainFiltersLeaveTheListAlone)
{
    open(0);
    SharedFilter described = make("Orvik::Document::SmartFilterTests::DescribedFilter");
    ws->SetFilter(described);
    // The empty transaction takes the place of a run: the commit alone makes the entry, whether or
    // not pixels changed.
    ws->BeginTransaction(QStringLiteral("Blur"), QString(), 5);
    ws->Commit();
    ASSERT_EQ(so()->Filters().size(), 1u);
    EXPECT_EQ(so()->Filters()[0].displayName, QStringLiteral("{FN}Blur{FD}D"));
    ws->SetFilter(nullptr);

    // Neither SO2RasterId nor SOF_EditId: nothing added; the commit reports 0x14000.
    SharedFilter plain = make("Orvik::Document::SmartFilterTests::PlainFilter");
    ws->SetFilter(plain);
    EXPECT_FALSE(plain->property("SO2RasterId").isValid());
    std::vector<int> bits;
    QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [&](int b) { bits.push_back(b); });
    ws->BeginTransaction(QStringLiteral("Plain"), QString(), 5);
    ws->Commit();
    EXPECT_EQ(so()->Filters().size(), 1u);
    ASSERT_FALSE(bits.empty());
    // Both bits, 0x10000 and 0x4000, have to be in the last report.
    EXPECT_EQ(bits.back() & 0x14000, 0x14000);
}

TEST_F(SmartFilters, SelectedFilterShowsTheChainUpToItAndEditsRerunOnlyThatStep)
{
    open(3);
    selectFilter(1);
    ASSERT_TRUE(ws->SOFsCache());
    // Two filters on red 0 give 0 + 10 + 10 = 20, and the third is neither run nor shown.
    EXPECT_EQ(red(so()->GetPixels()), 20);
    EXPECT_EQ(ws->SOFsCache()->runs, 2);

    selectFilter(2);
    EXPECT_EQ(red(so()->GetPixels()), 30);
    EXPECT_EQ(ws->SOFsCache()->runs, 3); // the first two were kept

    // Only the last step to blend again: nothing runs, the input is the same.
    SmartFilterCache& cache = *ws->SOFsCache();
    // Step 2 is invalidated while its input stays the same, so its kept output can be blended
    // anew: one more blend, no more runs.
    cache.InvalidateFrom(2, 2);
    const int blends = cache.blends;
    EXPECT_TRUE(ws->RenderSmartObjectTo(cache, 2));
    EXPECT_EQ(cache.runs, 3);
    EXPECT_EQ(cache.blends, blends + 1);
    EXPECT_EQ(red(so()->GetPixels()), 30);

    // Switched off below the selection: skipped; what came after it got
    // another input and runs on it (a cached output would keep its effect).
    so()->FiltersForEdit()[0].hidden = true;
    // With step 0 hidden, step 1 now gets red 0 where it got 10 before. Steps 1 and 2 both run
    // again, which takes the count from 3 to 5 and gives 0 + 10 + 10 = 20.
    cache.InvalidateFrom(1, 2);
    ws->RenderSmartObjectTo(cache, 2);
    EXPECT_EQ(red(so()->GetPixels()), 20);
    EXPECT_EQ(cache.runs, 5);

    // Back to the layer itself: the cache goes, the object shows every filter.
    ActiveLayers& a = ws->ActiveLayersForEdit();
    // Kind 0 without indices selects the layer itself and none of its filters.
    a.subItemKind = 0;
    a.subItemIndices.clear();
    ws->RefreshSOFsCache(0, true, -1);
    EXPECT_FALSE(ws->SOFsCache());
}

TEST_F(SmartFilters, MaskedNormalStepKeepsTheInputOutsideTheMask)
{
    // Fixed: a Normal 100 % step used to take the output everywhere.
    SmartObjectLayer::sSmartFilter f = counting();
    Selection::ptr_t mask(new Selection);
    ChannelPtr m = ChannelPtr::make(ISize{8, 8}, DataStorage::kTypeUInt8);
    const std::uint8_t on = 255;
    m.data()->fillRect(IRect{0, 0, 4, 8}, &on);
    mask.data()->SetChannel(m);
    f.mask = mask;
    sSOFsCacheEntry entry;
    // Blends one step directly, input 0 against output 100, without a workspace; open() is not
    // called here. The mask covers x below 4, so pixel 1 takes the output and pixel 6 keeps the
    // input.
    BlendFilterStep(f, entry, plane(8, 8, 0), plane(8, 8, 100), DPoint{0, 0}, DPoint{0, 0});
    ASSERT_TRUE(entry.result);
    EXPECT_EQ(red(entry.result, 1, 1), 100);
    EXPECT_EQ(red(entry.result, 6, 1), 0);
}

TEST_F(SmartFilters, UnknownAndSilentFiltersTakeTheErrorPath)
{
    for (const bool unknown : {true, false}) {
        SCOPED_TRACE(unknown ? "unknown type" : "silent filter");
        open(2);
        // Only the first entry is unknown, so the second still runs on the untouched input and
        // gives 10. In the silent case neither filter reports and red stays 0.
        if (unknown)
            so()->FiltersForEdit()[0].filterId = QStringLiteral("NoSuchFilter");
        CountingFilter::silent() = !unknown;
        LogCapture log(QtCriticalMsg);
        // Made by hand, not by selecting a filter, so that the timeout can be shortened before
        // anything renders.
        auto cache = ws->CreateSOFsCache(*ws->GetDocument(), so(), -1);
        cache->SetTimeout(30);
        // The failed step passes its input on; the chain goes on (a silent
        // chain ends where it began: nothing to show).
        EXPECT_EQ(cache->RenderUpTo(1), unknown);
        EXPECT_EQ(red(so()->GetPixels()), unknown ? 10 : 0);
        EXPECT_TRUE(log.records().filter(QStringLiteral("lib.doc")).size() >= 1);
        // A failed step must not leave the workspace busy.
        EXPECT_EQ(ws->BusyState(), 0);
    }
}

TEST_F(SmartFilters, BindingRules)
{
    open(0);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::PlainFilter");
    // Two active layers: no smart-object preparation.
    ws->ActiveLayersForEdit().ids = {7, 8};
    // Layer 8 does not exist in the document; two active ids are enough to leave out the
    // preparation, while the binding itself still takes place.
    SharedFilter g = make("Orvik::Document::SmartFilterTests::DescribedFilter");
    ws->SetFilter(g);
    EXPECT_FALSE(g->property("SO2RasterId").isValid());
    EXPECT_EQ(g->assistantWorkSpace(), ws.get());
    // The bound filter again: nothing changes.
    ws->SetFilter(g);
    EXPECT_EQ(g->assistantWorkSpace(), ws.get());
    // Bound elsewhere: unbound there first.
    WorkSpace other(3, false);
    // A filter belongs to one workspace at a time. Taking it over also has to empty the first
    // workspace's slot and its rerun request, or that workspace would go on treating the filter as
    // its own.
    other.SetFilter(g);
    EXPECT_EQ(g->assistantWorkSpace(), &other);
    EXPECT_FALSE(ws->GetFilter());
    EXPECT_EQ(ws->FilterRerunRequest(), 0);
    // The slot freed above takes another filter without touching the one bound elsewhere.
    ws->SetFilter(f);
    EXPECT_EQ(f->assistantWorkSpace(), ws.get());
    other.SetFilter(nullptr);
    EXPECT_EQ(g->assistantWorkSpace(), nullptr);
}

namespace Orvik::Document::SmartFilterTests {

// Records what the workspace asks of its window.
class MessageWindow : public TestSupport::StubWindow {
public:
    void SetGuidesLocked(bool on) override { locked = on; }
    void ShowCritical(const QString& title, const QString& text) override { messages << title + ": " + text; }
    // Starts at -1, so a call that never arrived differs from one that passed false.
    int locked = -1;
    QStringList messages;
};

// Its refusal is taken by CreateFilter, which returns no filter when a smart object is active.
class NotOnSmartObjects : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Liquify")
public:
    Q_INVOKABLE NotOnSmartObjects() = default;
    bool WorksOnSmartObjects() const override { return false; }
};

// When it is unbound it binds its successor at once (a nested switch).
class HandingOnFilter : public WorkSpaceFilter {
    Q_OBJECT
public:
    Q_INVOKABLE HandingOnFilter() = default;
    SharedFilter next;

protected:
    void SwitchController(bool on) override
    {
        // next is emptied before the nested SetFilter runs, so a further switch-off finds nothing
        // to hand on and the nesting ends after one level.
        if (!on && next)
            if (WorkSpace* ws = boundTo)
                ws->SetFilter(std::exchange(next, nullptr));
    }

public:
    // Set by the test just before the unbinding; while it is null the filter hands nothing on.
    WorkSpace* boundTo = nullptr;
};

// A selection over the left half (x < 32) of the 64x64 document.
Selection::ptr_t leftHalf(std::uint32_t id)
{
    // The selection sits at offset (0, 0), so its channel coordinates are document coordinates.
    // The caller chooses the id: a plain one such as 3 for an ordinary selection, 0x1000007 for a
    // filter mask of layer 7.
    Selection::ptr_t s(new Selection);
    ChannelPtr m = ChannelPtr::make(ISize{64, 64}, DataStorage::kTypeUInt8);
    const std::uint8_t on = 255;
    m.data()->fillRect(IRect{0, 0, 32, 64}, &on);
    s.data()->SetChannel(m);
    s.data()->SetId(id);
    return s;
}


// Every byte of a channel, row by row; empty without one.
std::vector<std::uint8_t> bytes(const DataStorage::DataChannel* c)
{
    // Reads pixel by pixel into one byte each, so it is meant for 8-bit channels. The copy does
    // not change when the channel is written later.
    std::vector<std::uint8_t> out;
    if (!c)
        return out;
    out.reserve(std::size_t(c->width()) * std::size_t(c->height()));
    for (int y = 0; y < c->height(); ++y)
        for (int x = 0; x < c->width(); ++x) {
            std::uint8_t v = 0;
            c->isUniform(IRect{x, y, x + 1, y + 1}, &v);
            out.push_back(v);
        }
    return out;
}

// What a version of smart object 7 holds: the red channel it shows and the
// bytes of each filter's mask.
struct Look {
    // Holds copied bytes, not pointers. Were a version in the history overwritten in place, a
    // comparison with an earlier Look would show it, where comparing pointers could not.
    std::vector<std::uint8_t> shown;
    std::vector<std::vector<std::uint8_t>> masks;
    bool operator==(const Look& o) const { return shown == o.shown && masks == o.masks; }
};

// A filter without a mask adds an empty vector, so the indices match the filter list and a missing
// mask differs from one that is all zero.
Look lookOf(const SmartObjectLayer& so)
{
    Look l;
    l.shown = bytes(so.GetPixels() ? so.GetPixels()->getChannel(2) : nullptr);
    for (const SmartObjectLayer::sSmartFilter& f : so.Filters())
        l.masks.push_back(bytes(f.mask ? f.mask->Channel().get() : nullptr));
    return l;
}

// The filter masks each history state of the current node holds.
std::vector<std::vector<std::vector<std::uint8_t>>> historyMasks(const WorkSpace& ws)
{
    // One entry per state in the order of the history, even where the object is not found, so
    // index n here is state n of the node.
    std::vector<std::vector<std::vector<std::uint8_t>>> out;
    const UndoRedo* node = ws.UndoTree().CurrentNode();
    if (!node)
        return out;
    for (const UndoRedo::sState& st : node->states) {
        const DocumentData* doc = DocumentData::FromHistory(st.document);
        const auto* kept = doc ? qobject_cast<const SmartObjectLayer*>(doc->FindLayer(7).get()) : nullptr;
        out.push_back(kept ? lookOf(*kept).masks : std::vector<std::vector<std::uint8_t>>());
    }
    return out;
}
} // namespace Orvik::Document::SmartFilterTests

TEST_F(SmartFilters, EditingAFilterRerunsItAloneAndLaterStepsRunOnTheirNewInput)
{
    open(3);
    selectFilter(1);
    // Walking through the later filters first fills the cache for the whole chain, so going back
    // to filter 0 and editing it starts from kept results.
    selectFilter(2);
    ASSERT_EQ(red(so()->GetPixels()), 30);
    selectFilter(0);
    EXPECT_EQ(red(so()->GetPixels()), 10);
    SmartFilterCache* cache = ws->SOFsCache();
    ASSERT_TRUE(cache);
    const int runs = cache->runs;

    // Filter 0 edited to add 50: the object shows what it gets, the live
    // filter runs once, the commit keeps its output as the step's.
    ASSERT_TRUE(editFilter(0, 50));
    // The edited filter gets the step's input, red 0, and not the 10 on display: the result is 50,
    // not 60.
    EXPECT_EQ(red(so()->GetPixels()), 50);
    EXPECT_TRUE(so()->Filters()[0].parameters.contains("50"));
    ASSERT_EQ(ws->SOFsCache(), cache);
    EXPECT_EQ(cache->runs, runs); // the cache ran nothing for the edited step

    // The later filters follow their new input: 50 + 10 + 10.
    selectFilter(2);
    EXPECT_EQ(red(so()->GetPixels()), 70);
    // Steps 1 and 2 had outputs made from the old input, so both run again, while the edited step
    // is taken from its commit.
    EXPECT_EQ(cache->runs, runs + 2);
    ActiveLayers& a = ws->ActiveLayersForEdit();
    a.subItemKind = 0;
    a.subItemIndices.clear();
    ws->RefreshSOFsCache(0, true, -1);
    EXPECT_EQ(red(so()->GetPixels()), 70);
}

TEST_F(SmartFilters, AnEditTakesTheCurrentSelectionAsItsMask)
{
    open(2);
    // An ordinary selection 3 is active while filter 1 (no mask) is edited.
    ws->BeginTransaction(QStringLiteral("sel"), QString(), 5);
    Selection::ptr_t sel = leftHalf(3);
    ws->EditDocument().data()->SelectionsForEdit().push_back(sel);
    ws->Commit();
    ws->SetActiveSelection(3);
    selectFilter(1);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
    // Counted from 1, so "2" is the filter at index 1.
    f->setProperty("SOF_EditId", QStringLiteral("2"));
    std::vector<int> bits;
    QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [&](int b) { bits.push_back(b); });
    ws->SetFilter(f);
    ASSERT_TRUE(waitFor([&] { return ws->FilterRerunRequest() != 0; }));
    ws->SetFilter(nullptr);

    const Selection::ptr_t& mask = so()->Filters()[1].mask;
    ASSERT_TRUE(mask);
    // The low part is the layer's id, 7. The top byte is 1 although the filter's index is 1 too,
    // so it does not follow from the position in the list.
    EXPECT_EQ(mask->GetId(), 0x1000007u);
    EXPECT_EQ(mask->GetName(), QStringLiteral("Smart Filter"));
    EXPECT_FALSE(mask->GetFlags() & Selection::Visible);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
    ASSERT_TRUE(ws->SOFsCache());
    EXPECT_TRUE(ws->SOFsCache()->active);
    // Selecting filter 1 had left selection 3 active, since that filter had no mask. The id is
    // kept because the new mask now takes its place as the active selection.
    EXPECT_EQ(ws->SOFsCache()->rememberedSelection, 3u);
    // The ordinary selection is still there for when the filters are left.
    EXPECT_TRUE(ws->GetDocument()->FindSelection(3, false));
    bool masked = false;
    // All the bits have to arrive in one report; spread over several signals they would not count.
    for (int b : bits)
        masked = masked || (b & 0x14300) == 0x14300;
    EXPECT_TRUE(masked);
    // Filter 1 now adds 10 over the left half only.
    EXPECT_EQ(red(so()->GetPixels(), 10, 10), 20);
    EXPECT_EQ(red(so()->GetPixels(), 50, 10), 10);

    // Leaving the filters takes the mask out and gives selection 3 back.
    ActiveLayers& a = ws->ActiveLayersForEdit();
    a.subItemKind = 0;
    a.subItemIndices.clear();
    ws->RefreshSOFsCache(0, true, -1);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 3);
    EXPECT_FALSE(ws->GetDocument()->FindSelection(0x1000007, false));
}

TEST_F(SmartFilters, SelectedMaskStandsInTheListAndAMaskEditRendersAgain)
{
    open(1);
    ws->BeginTransaction(QStringLiteral("mask"), QString(), 5);
    SmartObjectLayer* edited = ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0);
    edited->FiltersForEdit()[0].mask = leftHalf(0x1000007);
    ws->Commit();
    selectFilter(0);
    ASSERT_FALSE(ws->GetDocument()->Selections().empty());
    EXPECT_EQ(ws->GetDocument()->Selections().front()->GetId(), 0x1000007u);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
    // x = 50 lies outside the left half, so the step's input, red 0, shows there.
    EXPECT_EQ(red(so()->GetPixels(), 50, 10), 0);

    // Painting the whole mask: the filter now shows on the right too.
    ws->BeginTransaction(QStringLiteral("paint"), QString(), 5);
    // The mask is edited by its selection id, as any selection would be, and the filter's own mask
    // has to follow.
    ChannelPtr* m = ws->EditSelectionMask(0x1000007);
    ASSERT_TRUE(m);
    const std::uint8_t on = 255;
    m->data()->fillRect(m->get()->rect(), &on);
    // Tells the workspace that the mask's content changed; the commit then shows the filter
    // through the painted mask.
    ws->InvalidateSelection(0x1000007, true);
    ws->Commit();
    // The list and the filter have to hold the same object. With two copies, painting one would
    // leave the other behind.
    EXPECT_EQ(so()->Filters()[0].mask.get(), ws->GetDocument()->FindSelection(0x1000007, false).get());
    EXPECT_EQ(red(so()->GetPixels(), 50, 10), 10);
    EXPECT_EQ(red(so()->GetPixels(), 10, 10), 10);
}

TEST_F(SmartFilters, UndoBeforeTheCacheWasMadeDropsIt)
{
    // The opening state has filter 0 selected; the object is edited
    // (filter 1 switched off) and the cache is made there.
    open(2, true);
    // The workspace's own active layers were set to the plain layer in open(), so filter 0 is
    // selected here again, without a refresh. The commit below is then where the cache is made.
    ActiveLayers& a = ws->ActiveLayersForEdit();
    a.subItemKind = ActiveLayers::SubFilters;
    a.subItemIndices.assign(1, 0);
    ws->BeginTransaction(QStringLiteral("off"), QString(), 5);
    ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit()[1].hidden = true;
    ws->Commit();
    ASSERT_TRUE(ws->SOFsCache());
    // The shared pointer keeps the first cache alive after the workspace drops it. Its stale mark
    // can still be read, and a new cache cannot turn up at the same address and spoil the
    // comparison.
    auto first = std::dynamic_pointer_cast<SmartFilterCache>(so()->FilterCache());
    ASSERT_EQ(first.get(), ws->SOFsCache());
    ws->Undo();
    // Made in a state that is now undone: stale, and a fresh cache shows
    // the opening state's chain up to filter 0.
    EXPECT_TRUE(first->stale);
    ASSERT_TRUE(ws->SOFsCache());
    EXPECT_NE(ws->SOFsCache(), first.get());
    EXPECT_EQ(red(so()->GetPixels()), 10);
}

TEST_F(SmartFilters, ACheckpointKeepsTheWholeChainWhileAnEditShowsLess)
{
    open(2);
    selectFilter(0);
    ASSERT_EQ(red(so()->GetPixels()), 10);
    const int at = ws->CreateSnapshot(QStringLiteral("Checkpoint 1"), -1, 0);
    // The result is the index of the new state in the current node, used below to find its
    // document; a negative one would mean no snapshot.
    ASSERT_GE(at, 0);
    // The workspace shows the edited step again, the checkpoint both filters.
    EXPECT_EQ(red(so()->GetPixels()), 10);
    const UndoRedo* node = ws->UndoTree().CurrentNode();
    ASSERT_TRUE(node && at < int(node->states.size()));
    const DocumentData* doc = DocumentData::FromHistory(node->states[std::size_t(at)].document);
    ASSERT_TRUE(doc);
    const auto* kept = qobject_cast<const SmartObjectLayer*>(doc->FindLayer(7).get());
    ASSERT_TRUE(kept);
    // Both filters, 10 + 10, although only the first was on display when the checkpoint was taken.
    EXPECT_EQ(red(kept->GetPixels()), 20);
}

TEST_F(SmartFilters, MovingTheObjectTakesBackTheMaskTheWorkspaceShows)
{
    open(1);
    ws->BeginTransaction(QStringLiteral("mask"), QString(), 5);
    ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit()[0].mask = leftHalf(0x1000007);
    ws->Commit();
    selectFilter(0);
    ASSERT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
    std::vector<int> bits;
    QObject::connect(ws.get(), &WorkSpace::WorkSpaceChanges, [&](int b) { bits.push_back(b); });
    ws->BeginTransaction(QStringLiteral("move"), QString(), 5);
    SmartObjectLayer* moved = ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0);
    // The mask is reached both through the document's list and through the filter. An offset of 16
    // would mean it was moved once for each.
    moved->MoveBy(8, 0);
    // The listed selection and the filter's mask are one object, moved once.
    const Selection::ptr_t& listed = ws->GetDocument()->FindSelection(0x1000007, false);
    ASSERT_TRUE(listed);
    EXPECT_EQ(moved->Filters()[0].mask.get(), listed.get());
    EXPECT_DOUBLE_EQ(listed->GetOffset().x, 8.0);
    // Its filters render again at the next look.
    EXPECT_TRUE(moved->objectFlags() & SmartObjectLayer::FiltersChanged);
    ws->Commit();
    ASSERT_FALSE(bits.empty());
    // 0x640 is three bits, 0x400, 0x200 and 0x40, and the last report has to carry all of them.
    EXPECT_EQ(bits.back() & 0x640, 0x640);
}

TEST_F(SmartFilters, GuidesLockAndRefusalsGoToTheWindow)
{
    open(0);
    MessageWindow window;
    UserCommands::LockGuidelines(*ws, true); // no window: nothing
    ws->SetImageWindow(&window);
    UserCommands::LockGuidelines(*ws, true);
    EXPECT_EQ(window.locked, 1);
    UserCommands::LockGuidelines(*ws, false);
    EXPECT_EQ(window.locked, 0);

    qRegisterMetaType<NotOnSmartObjects*>("Orvik::Document::SmartFilterTests::NotOnSmartObjects");
    // make() passes no place for an error text, so the refusal goes to the window, titled with the
    // filter's name.
    EXPECT_FALSE(make("Orvik::Document::SmartFilterTests::NotOnSmartObjects"));
    ASSERT_EQ(window.messages.size(), 1);
    EXPECT_EQ(window.messages.front(), QStringLiteral("Liquify: This filter does not work on the smart object."));
    QString error;
    // With a string given, the text goes there without the title and the window gets no second
    // message.
    EXPECT_FALSE(UserCommands::CreateFilter(*ws, QStringLiteral("Orvik::Document::SmartFilterTests::NotOnSmartObjects"),
                                            nullptr, false, &error));
    EXPECT_EQ(window.messages.size(), 1);
    EXPECT_EQ(error, QStringLiteral("This filter does not work on the smart object."));
    // The window is a local and dies before the fixture's workspace, so the workspace has to let
    // go of it first.
    ws->SetImageWindow(nullptr);
}

TEST_F(SmartFilters, ACopyOfAnObjectShownPartwayCarriesTheWholeChain)
{
    open(2);
    selectFilter(0);
    ASSERT_EQ(red(so()->GetPixels()), 10);
    std::vector<WorkSpace::sCopyRecord> records;
    ActiveLayers one;
    one.Set(7);
    ws->BeginTransaction(QStringLiteral("copy"), QString(), 5);
    // The workspace shows step 0 while copying, so the whole chain, 10 + 10, has to be put in for
    // the copy and the partial view restored afterwards.
    ws->InsertLayersFrom(ws->GetDocument(), one, DPoint{0, 0}, records, 0);
    ws->Commit();
    ASSERT_EQ(records.size(), 1u);
    const Layer::ptr_t& copy = ws->GetDocument()->FindLayer(records.front().newId);
    ASSERT_TRUE(copy);
    EXPECT_EQ(red(copy->GetPixels()), 20);
    EXPECT_EQ(red(so()->GetPixels()), 10); // the edit is shown again
}

TEST_F(SmartFilters, ANestedSwitchSkipsTheSmartObjectPreparation)
{
    open(0);
    qRegisterMetaType<HandingOnFilter*>("Orvik::Document::SmartFilterTests::HandingOnFilter");
    auto first = std::static_pointer_cast<HandingOnFilter>(
        std::shared_ptr<WorkSpaceFilter>(make("Orvik::Document::SmartFilterTests::HandingOnFilter")));
    ASSERT_TRUE(first);
    // An ordinary binding with smart object 7 active, so this filter does get the preparation that
    // the nested one is expected to go without.
    ws->SetFilter(first);
    EXPECT_EQ(first->property("SO2RasterId").toString(), QStringLiteral("7"));
    // Unbinding the first binds the second from inside the switch.
    SharedFilter second = make("Orvik::Document::SmartFilterTests::DescribedFilter");
    first->next = second;
    first->boundTo = ws.get();
    // Switching the first filter off calls SetFilter again before this call has returned. The
    // object is still the one active layer, so only the nesting accounts for the missing property.
    ws->SetFilter(nullptr);
    EXPECT_FALSE(second->property("SO2RasterId").isValid());
}

TEST_F(SmartFilters, NewDocumentsDropTheCacheAndItsObjectLooksAsBefore)
{
    open(2);
    selectFilter(0);
    ASSERT_EQ(red(so()->GetPixels()), 10);
    // Held here so that its stale mark can be read once the workspace has dropped it.
    auto cache = std::dynamic_pointer_cast<SmartFilterCache>(so()->FilterCache());
    ASSERT_TRUE(cache);
    // The tracked pointer turns null if the object is destroyed. The old document is held below so
    // that the object outlives the switch and its pixels can be checked.
    QPointer<SmartObjectLayer> object(so());
    DocumentData::ptr_t keep = ws->GetDocument();
    ws->SetDocument(DocumentData::ptr_t(new DocumentData));
    EXPECT_FALSE(ws->SOFsCache());
    EXPECT_TRUE(cache->stale);
    // It shows what it showed when its filters were opened (the fixture's
    // object had never been rendered through them).
    ASSERT_TRUE(object);
    EXPECT_EQ(red(object->GetPixels()), 0);
}

TEST_F(SmartFilters, ARenderWithAThumbnailRenewsItsKeyAndSaysSo)
{
    open(2);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The object starts with a thumbnail and a known key, so the render has something to renew;
    // without one it would ask for a thumbnail later.
    so()->SetThumbnail(image, false, QStringLiteral("Thumbnail_1:2:7@1"));
    std::vector<std::pair<int, int>> ready;
    QObject::connect(ws.get(), &WorkSpace::ThumbnailReady, [&](int type, int id) { ready.emplace_back(type, id); });
    selectFilter(0);
    EXPECT_EQ(red(so()->GetPixels()), 10);
    ASSERT_EQ(ready.size(), 1u);
    // Type 0 with the object's layer id, reported once for the render.
    EXPECT_EQ(ready.front(), std::make_pair(0, 7));
    EXPECT_NE(so()->GetThumbnailKey(false), QStringLiteral("Thumbnail_1:2:7@1"));
    EXPECT_FALSE(ws->DeferredDisplayBits() & 0x10);
}

TEST_F(SmartFilters, ValidationRunsChangedFiltersUnlessOneIsUnknown)
{
    for (const bool unknown : {false, true}) {
        SCOPED_TRACE(unknown ? "an unknown filter" : "known filters");
        open(2);
        ws->BeginTransaction(QStringLiteral("dirty"), QString(), 5);
        SmartObjectLayer* edited = ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0);
        if (unknown)
            edited->FiltersForEdit()[1].filterId = QStringLiteral("NoSuchFilter");
        // Marks the chain as changed without running it; Validate is what decides whether it runs.
        edited->MarkFiltersDirty();
        edited->Validate(*ws->GetDocument(), 0);
        // Unknown: what the object showed stays (a loaded file's look).
        EXPECT_EQ(red(edited->GetPixels()), unknown ? 0 : 20);
        EXPECT_EQ((edited->objectFlags() & SmartObjectLayer::FiltersChanged) != 0, unknown);
        ws->Commit();
    }
}

TEST_F(SmartFilters, AFilterWithoutAMaskGivesTheSelectionFromBeforeBack)
{
    open(2);
    ws->BeginTransaction(QStringLiteral("sel"), QString(), 5);
    ws->EditDocument().data()->SelectionsForEdit().push_back(leftHalf(3));
    ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit()[0].mask = leftHalf(0x1000007);
    ws->Commit();
    ws->SetActiveSelection(3);
    selectFilter(0);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
    selectFilter(1);
    // Filter 1 has no mask to make active, so selection 3 returns and the mask of filter 0 leaves
    // the list. Selecting filter 0 again brings that mask back.
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 3);
    EXPECT_FALSE(ws->GetDocument()->FindSelection(0x1000007, false));
    selectFilter(0);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
}

// History keeps each version of a filter mask: smart object 7 with two
// filters, filter 0 masked on the left half, filter 1 on the top half,
// filter 1 selected (its mask stands in the list as the active selection).
struct SmartFilterMaskHistory : SmartFilters {
    void openMasked()
    {
        open(2);
        ws->BeginTransaction(QStringLiteral("masks"), QString(), 5);
        SmartObjectLayer* edited = ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0);
        edited->FiltersForEdit()[0].mask = leftHalf(0x1000007);
        Selection::ptr_t top(new Selection);
        ChannelPtr m = ChannelPtr::make(ISize{64, 64}, DataStorage::kTypeUInt8);
        const std::uint8_t on = 255;
        m.data()->fillRect(IRect{0, 0, 64, 32}, &on);
        top.data()->SetChannel(m);
        // The top byte sets the two masks apart and is here the filter's index plus 1; expectLook
        // relies on that.
        top.data()->SetId(0x2000007);
        edited->FiltersForEdit()[1].mask = top;
        ws->Commit();
        selectFilter(1);
        ASSERT_EQ(ws->GetActiveLayers().activeSelection, 0x2000007);
    }
    // Paints the whole mask of filter 1 through the mask-edit route, as the
    // selection tools do (detached first) or straight into the slot.
    void paintMask(bool inPlace)
    {
        ws->BeginTransaction(QStringLiteral("paint"), QString(), 5);
        ChannelPtr* m = ws->EditSelectionMask(0x2000007);
        ASSERT_TRUE(m && *m);
        // Both ways of writing have to leave the versions kept in the history as they were. That
        // is why the tests run once with each.
        DataStorage::DataChannel* c = inPlace ? m->data() : m->detach();
        const std::uint8_t on = 255;
        c->fillRect(c->rect(), &on);
        ws->InvalidateSelection(0x2000007, true);
        ws->Commit();
    }
    // The masked object, then filter 1's mask painted whole: its look
    // before and after.
    void openAndPaint(bool inPlace)
    {
        // A fatal assertion leaves only the function it stands in. The wrapper passes the failure
        // on, so nothing continues with a half-built document.
        ASSERT_NO_FATAL_FAILURE(openMasked());
        masked = lookOf(*so());
        ASSERT_NO_FATAL_FAILURE(paintMask(inPlace));
        painted = lookOf(*so());
        // The paint has to make a difference, or the later comparisons would prove nothing. Before
        // it the top half shows 20, the bottom left 10 and the bottom right 0; with the second
        // mask painted whole, 20 shows everywhere. The first mask must not change along with it.
        ASSERT_FALSE(painted.masks[1] == masked.masks[1]);
        ASSERT_FALSE(painted.shown == masked.shown);
        ASSERT_TRUE(painted.masks[0] == masked.masks[0]);
    }
    // The object's look, and the standing mask agrees with the filter's.
    void expectLook(const Look& want, const char* where)
    {
        SCOPED_TRACE(where);
        const Look now = lookOf(*so());
        ASSERT_EQ(now.masks.size(), want.masks.size());
        // Compared whole; a failure would print thousands of bytes.
        for (std::size_t k = 0; k < want.masks.size(); ++k)
            EXPECT_TRUE(now.masks[k] == want.masks[k]) << "mask of filter " << k;
        EXPECT_TRUE(now.shown == want.shown) << "shown content";
        // Only a mask that stands in the document's list is compared; the others are skipped. For
        // 0x2000007 the top byte 2 less 1 gives filter 1.
        for (std::uint32_t id : {0x1000007u, 0x2000007u})
            if (const Selection::ptr_t& listed = ws->GetDocument()->FindSelection(id, false)) {
                const std::size_t k = (id >> 24) - 1;
                EXPECT_TRUE(bytes(listed->Channel().get()) == want.masks[k]) << "listed mask " << std::hex << id;
            }
    }
    Look masked, painted;
};

TEST_F(SmartFilterMaskHistory, UndoAndRedoOfAMaskEditBringBackEachVersion)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written into the slot" : "detached first");
        ASSERT_NO_FATAL_FAILURE(openAndPaint(inPlace));
        const Look& before = masked;
        const Look& after = painted;
        // After the opening state: the state before the paint still holds
        // the top half only.
        ASSERT_EQ(historyMasks(*ws).size(), 3u);
        EXPECT_TRUE(historyMasks(*ws)[1] == before.masks);
        EXPECT_TRUE(historyMasks(*ws)[2] == after.masks);

        ws->Undo();
        expectLook(before, "undone");
        ws->Redo();
        expectLook(after, "redone");
        ws->Undo();
        // The second round shows that neither Undo nor Redo wrote into the versions it passed
        // over.
        expectLook(before, "undone again");
        ws->Redo();
        expectLook(after, "redone again");
    }
}

TEST_F(SmartFilterMaskHistory, UndoAcrossAFilterEditAndHistoryJumpsKeepEachVersion)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written into the slot" : "detached first");
        ASSERT_NO_FATAL_FAILURE(openAndPaint(inPlace));
        selectFilter(0);
        ASSERT_TRUE(editFilter(0, 30));
        const Look edited = lookOf(*so());
        // With its own mask as the active selection, the edited filter keeps that mask, so only
        // the shown pixels differ from the painted look.
        ASSERT_TRUE(edited.masks == painted.masks);
        ASSERT_FALSE(edited.shown == painted.shown);
        const UndoRedo* node = ws->UndoTree().CurrentNode();
        ASSERT_TRUE(node);
        ASSERT_EQ(node->states.size(), 4u); // the opening state first
        // A byte copy of every state's masks, taken before any move through the history and
        // compared again at the end.
        const auto kept = historyMasks(*ws);
        EXPECT_TRUE(kept[1] == masked.masks);
        EXPECT_TRUE(kept[2] == painted.masks);
        EXPECT_TRUE(kept[3] == edited.masks);

        // One step back over the filter edit, then over the paint.
        ws->Undo();
        expectLook(painted, "filter edit undone");
        ws->Undo();
        expectLook(masked, "paint undone");
        ws->Redo();
        expectLook(painted, "paint redone");
        ws->Redo();
        expectLook(edited, "filter edit redone");

        // A jump to the masks' state and back, then to the paint.
        const int nodeId = node->id;
        // Positions index the states of the node: 1 is the masks' commit, 2 the paint, 3 the
        // filter edit. The jump from 3 to 1 passes over the paint without stopping there.
        ws->SetUndoPosition(nodeId, 1);
        expectLook(masked, "jumped to the masks' state");
        ws->SetUndoPosition(nodeId, 3);
        expectLook(edited, "jumped back to the last state");
        ws->SetUndoPosition(nodeId, 2);
        expectLook(painted, "jumped to the paint");
        // Moving about in the history must not change any state it holds.
        EXPECT_TRUE(historyMasks(*ws) == kept);
    }
}

TEST_F(SmartFilters, ARawResultOfAnotherTypeStillMakesAnEntry)
{
    for (const char* type : {"", "Orvik::Document::SmartFilterTests::DescribedFilter"}) {
        SCOPED_TRACE(*type ? "another type" : "no type");
        open(0);
        ws->BeginTransaction(QStringLiteral("hint"), QString(), 5);
        DocumentData* doc = ws->EditDocument().data();
        if (!doc->GetMetaData())
            doc->SetMetaData(MetaData::ptr_t(new MetaData));
        // The raw result names a type other than the filter that is about to run, so it must not
        // suppress the new entry.
        doc->MetaSectionForEdit("/TMP/FILTER_Raw").detach()->SetValue("Type", QString::fromLatin1(type));
        ws->Commit();
        SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
        ws->SetFilter(f);
        ASSERT_TRUE(waitFor([&] { return ws->FilterRerunRequest() != 0; }));
        ws->SetFilter(nullptr);
        EXPECT_EQ(so()->Filters().size(), 1u);
    }
}

TEST_F(SmartFilters, ANewFilterGoesAfterTheSelectedOneAndTheLaterOnesRunOnItsResult)
{
    // The object shows its whole chain when its filters are opened.
    open(2);
    ws->BeginTransaction(QStringLiteral("render"), QString(), 5);
    SmartObjectLayer* rendered = ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0);
    // Rendered in full before any filter is selected, so the object starts from 20 and not from
    // the bare source as in the other tests.
    rendered->MarkFiltersDirty();
    rendered->Validate(*ws->GetDocument(), 0);
    ws->Commit();
    ASSERT_EQ(red(so()->GetPixels()), 20);
    selectFilter(0);
    ASSERT_EQ(red(so()->GetPixels()), 10);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
    // A step of 50 tells the new entry from the two that add 10. Without SOF_EditId the commit
    // inserts an entry and does not change the selected one.
    static_cast<CountingFilter*>(f.get())->step = 50;
    ws->SetFilter(f);
    ASSERT_TRUE(waitFor([&] { return ws->FilterRerunRequest() != 0; }));
    ws->SetFilter(nullptr);
    ASSERT_EQ(so()->Filters().size(), 3u);
    EXPECT_TRUE(so()->Filters()[1].parameters.contains("50"));
    EXPECT_FALSE(so()->Filters()[2].parameters.contains("50"));
    // The selection moves on to the new entry at index 1, so a further filter would go after that
    // one.
    EXPECT_EQ(ws->GetActiveLayers().subItemIndices, std::vector<std::int32_t>{1});
    // Leaving the filters: 10, then 50 on it, then the old second filter.
    ActiveLayers& a = ws->ActiveLayersForEdit();
    a.subItemKind = 0;
    a.subItemIndices.clear();
    ws->RefreshSOFsCache(0, true, -1);
    // 0 + 10 + 50 + 10 = 70: the former second filter runs again on 60.
    EXPECT_EQ(red(so()->GetPixels()), 70);
}

TEST_F(SmartFilters, ANewFilterTakesTheSelectionAsItsHiddenMask)
{
    open(0);
    ws->BeginTransaction(QStringLiteral("sel"), QString(), 5);
    Selection::ptr_t shown = leftHalf(3);
    // Made visible on purpose, so that the cleared flag on the mask below is the work of the
    // commit and not the selection's default.
    shown.data()->SetFlags(shown->GetFlags() | Selection::Visible);
    ws->EditDocument().data()->SelectionsForEdit().push_back(shown);
    ws->Commit();
    ws->SetActiveSelection(3);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
    ws->SetFilter(f);
    ASSERT_TRUE(waitFor([&] { return ws->FilterRerunRequest() != 0; }));
    ws->SetFilter(nullptr);
    ASSERT_EQ(so()->Filters().size(), 1u);
    const Selection::ptr_t& mask = so()->Filters()[0].mask;
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetId(), 0x1000007u);
    EXPECT_EQ(mask->GetName(), QStringLiteral("Smart Filter"));
    EXPECT_FALSE(mask->GetFlags() & Selection::Visible);
    const Selection::ptr_t& ordinary = ws->GetDocument()->FindSelection(3, false);
    ASSERT_TRUE(ordinary);
    // The mask is an object of its own: hiding and renaming it must leave the ordinary selection
    // as it was.
    EXPECT_NE(ordinary.get(), mask.get());
    EXPECT_TRUE(ordinary->GetFlags() & Selection::Visible);
    // Run again through the chain, the step adds 10 on the left half only.
    selectFilter(0);
    EXPECT_EQ(red(so()->GetPixels(), 10, 10), 10);
    EXPECT_EQ(red(so()->GetPixels(), 50, 10), 0);
}

TEST_F(SmartFilters, ACommittedEditOfTheListRunsWhatChangedAgain)
{
    // Three filters adding 10 each, the last selected (30 shown); after
    // the edit the chain is worked out by hand.
    struct Case {
        const char* name;
        std::function<void(std::vector<SmartObjectLayer::sSmartFilter>&)> edit;
        int shownLeft, shownRight;
    };
    // From red 0: one filter less leaves 10 + 10 = 20, half opacity on the first gives 5 + 10 + 10
    // = 25, and a fourth gives 40. With the last masked on the left, the left reaches 30 while the
    // right keeps that step's input, 20.
    const Case cases[] = {
        {"second switched off", [](auto& list) { list[1].hidden = true; }, 20, 20},
        {"first at half opacity",
         [](auto& list) {
             list[0].combiner = LayerCombiner::ptr_t(new LayerCombiner);
             list[0].combiner.detach()->SetOpacity(0.5f);
         },
         25, 25},
        {"last masked on the left", [](auto& list) { list[2].mask = leftHalf(0x3000007); }, 30, 20},
        {"second removed", [](auto& list) { list.erase(list.begin() + 1); }, 20, 20},
        {"one more at the end", [](auto& list) { list.push_back(counting()); }, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3);
        selectFilter(0);
        // The cache holds results for all three steps before the edit, so a case fails if an
        // outdated one is used afterwards.
        selectFilter(2);
        ASSERT_EQ(red(so()->GetPixels()), 30);
        ws->BeginTransaction(QStringLiteral("edit"), QString(), 5);
        c.edit(ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit());
        ws->Commit();
        // Removing or adding an entry changes the length, so the last index is worked out anew: 1
        // after the removal, 3 after the addition.
        selectFilter(int(so()->Filters().size()) - 1);
        EXPECT_EQ(red(so()->GetPixels(), 10, 10), c.shownLeft);
        EXPECT_EQ(red(so()->GetPixels(), 50, 10), c.shownRight);
    }
}

TEST_F(SmartFilters, TheFiltersSelectedAsAWholeShowTheWholeChain)
{
    open(3);
    selectFilter(0);
    ASSERT_EQ(red(so()->GetPixels()), 10);
    ActiveLayers& a = ws->ActiveLayersForEdit();
    a.subItemKind = ActiveLayers::SubFilters;
    // The filters' kind without an index stands for all of them, unlike kind 0, which leaves the
    // filters altogether.
    a.subItemIndices.clear();
    ws->RefreshSOFsCache(0, true, -1);
    EXPECT_EQ(red(so()->GetPixels()), 30);
}

namespace Orvik::Document::SmartFilterTests {

// Holds the assistant a workspace installs in it.
class AssistantWindow : public TestSupport::StubWindow {
public:
    // The workspace passes null to take its assistant out again, so the field shows who is
    // installed at the moment.
    void SetInternalAssistant(WorkSpaceFilter* filter) override { assistant = filter; }
    WorkSpaceFilter* assistant = nullptr;
};

// Records its controller going on and off.
class SwitchRecordingFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("NoSmartFilter", "")
public:
    // Kept in order, so that a repeated or missing switch shows up, not just the final state.
    std::vector<bool> switches;

protected:
    void SwitchController(bool on) override { switches.push_back(on); }
};

// A selection over the top half (y < 32) of the 64x64 document.
Selection::ptr_t topHalf(std::uint32_t id)
{
    // The counterpart to leftHalf: the two shapes differ, so a test can tell which selection a
    // mask was taken from.
    Selection::ptr_t s(new Selection);
    ChannelPtr m = ChannelPtr::make(ISize{64, 64}, DataStorage::kTypeUInt8);
    const std::uint8_t on = 255;
    m.data()->fillRect(IRect{0, 0, 64, 32}, &on);
    s.data()->SetChannel(m);
    s.data()->SetId(id);
    return s;
}

} // namespace Orvik::Document::SmartFilterTests

TEST_F(SmartFilters, TheAssistantFollowsTheWindowAndTheControllerTheBinding)
{
    open(0);
    AssistantWindow first, second;
    ws->SetImageWindow(&first);
    // Created directly and not by type name, so the class needs no registration.
    auto f = std::make_shared<SwitchRecordingFilter>();
    ws->SetFilter(f);
    EXPECT_EQ(first.assistant, f.get());
    EXPECT_TRUE(f->ControllerOn());
    // Shown in another window: the first one lets it go.
    f->installAssistant(&second);
    EXPECT_EQ(first.assistant, nullptr);
    EXPECT_EQ(second.assistant, f.get());
    ws->SetFilter(nullptr);
    EXPECT_EQ(second.assistant, nullptr);
    EXPECT_FALSE(f->ControllerOn());
    // One switch on and one off: moving the assistant to another window must not restart the
    // controller.
    EXPECT_EQ(f->switches, (std::vector<bool>{true, false}));
    // Both windows are locals that die before the workspace, so it must not keep pointing at one.
    ws->SetImageWindow(nullptr);
}

TEST_F(SmartFilters, ABoundFilterWorksOnTheObjectAsARasterUntilTheCommit)
{
    open(0);
    // Silenced so that the one commit is the test's own, and the object's kind can be read before
    // and after it.
    CountingFilter::silent() = true;
    SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
    ws->SetFilter(f);
    // Between binding and commit the object reports itself as a raster layer, so the filter can
    // edit its pixels; the commit turns it back.
    EXPECT_EQ(so()->GetKind(), Layer::KindRaster);
    ws->BeginTransaction(QStringLiteral("Blur"), QString(), 5);
    ws->Commit();
    EXPECT_EQ(so()->GetKind(), Layer::KindSmartObject);
    ws->SetFilter(nullptr);
}

TEST_F(SmartFilters, EditingAMaskedFilterTakesTheCurrentSelectionInItsPlaceOrDropsIt)
{
    for (const bool withSelection : {true, false}) {
        SCOPED_TRACE(withSelection ? "an ordinary selection current" : "no selection");
        open(1);
        ws->BeginTransaction(QStringLiteral("mask"), QString(), 5);
        // The top half differs from the filter's left-half mask, so the bytes tell which of the
        // two ended up as the mask.
        Selection::ptr_t shown = topHalf(3);
        shown.data()->SetFlags(shown->GetFlags() | Selection::Visible);
        ws->EditDocument().data()->SelectionsForEdit().push_back(shown);
        ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit()[0].mask = leftHalf(0x1000007);
        ws->Commit();
        selectFilter(0);
        ASSERT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
        // Changes the active selection while filter 0 stays selected; 0 means none, and the edit
        // then removes the filter's mask.
        ws->SetActiveSelection(withSelection ? 3 : 0);
        ASSERT_TRUE(editFilter(0, 10));
        const Selection::ptr_t& mask = so()->Filters()[0].mask;
        if (!withSelection) {
            EXPECT_FALSE(mask);
            continue;
        }
        // The selection's shape under the old mask's id and name.
        ASSERT_TRUE(mask);
        EXPECT_EQ(mask->GetId(), 0x1000007u);
        EXPECT_FALSE(mask->GetFlags() & Selection::Visible);
        EXPECT_TRUE(bytes(mask->Channel().get()) == bytes(topHalf(3)->Channel().get()));
        // It stands in the list in place of the old mask.
        int listed = 0;
        // Counts entries under the mask's id: two would mean the new mask was added beside the old
        // one.
        for (const Selection::ptr_t& l : ws->GetDocument()->Selections())
            listed += l && l->GetId() == 0x1000007u ? 1 : 0;
        EXPECT_EQ(listed, 1);
        const Selection::ptr_t& ordinary = ws->GetDocument()->FindSelection(3, false);
        ASSERT_TRUE(ordinary);
        EXPECT_NE(ordinary.get(), mask.get());
    }
}

TEST_F(SmartFilters, AnEditKeepsTheStoredParametersTheFilterDoesNotWrite)
{
    open(1);
    ws->BeginTransaction(QStringLiteral("params"), QString(), 5);
    QByteArray text;
    {
        // The writer and its group live in a block of their own, so both are gone, after the sync
        // into text, before the text is stored with the filter.
        SettingsXML xml(&text, false);
        SettingsGroupRW root(&xml, QString());
        root.setValue("Step", 10);
        // The counting filter neither reads nor writes this key, so it survives only if the commit
        // merges into the stored parameters and does not replace them.
        root.setValue("Radius", 4);
        xml.sync();
    }
    ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit()[0].parameters = text;
    ws->Commit();
    selectFilter(0);
    ASSERT_TRUE(editFilter(0, 30));
    // A copy, because the reader takes a pointer to a byte array it could change.
    QByteArray stored = so()->Filters()[0].parameters;
    SettingsXML xml(&stored, true);
    SettingsGroupRO root(&xml, QString());
    EXPECT_EQ(root.value("Step").toInt(), 30);
    EXPECT_EQ(root.value("Radius").toInt(), 4);
}

TEST_F(SmartFilters, ACheckpointLeavesTheShownMaskOutAndPutsItBack)
{
    open(2);
    ws->BeginTransaction(QStringLiteral("mask"), QString(), 5);
    ws->EditSmartObjectLayer(ws->EditDocument(), 7, 0)->FiltersForEdit()[0].mask = leftHalf(0x1000007);
    ws->Commit();
    selectFilter(0);
    ASSERT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
    const int at = ws->CreateSnapshot(QStringLiteral("Checkpoint 1"), -1, 0);
    ASSERT_GE(at, 0);
    // The checkpoint holds the mask with its filter only.
    const UndoRedo* node = ws->UndoTree().CurrentNode();
    ASSERT_TRUE(node && at < int(node->states.size()));
    const DocumentData* kept = DocumentData::FromHistory(node->states[std::size_t(at)].document);
    ASSERT_TRUE(kept);
    // The mask is listed only while its filter is selected in the workspace. In a checkpoint it
    // would be a stray selection, so it stays with the filter alone.
    EXPECT_FALSE(kept->FindSelection(0x1000007, false));
    const auto* keptObject = qobject_cast<const SmartObjectLayer*>(kept->FindLayer(7).get());
    ASSERT_TRUE(keptObject);
    EXPECT_TRUE(keptObject->Filters()[0].mask);
    EXPECT_EQ(ws->GetActiveLayers().activeSelection, 0x1000007);
    const Selection::ptr_t& listed = ws->GetDocument()->FindSelection(0x1000007, false);
    ASSERT_TRUE(listed);
    // Putting it back has to restore the shared object, not an equal copy, or later mask edits
    // would miss the filter.
    EXPECT_EQ(listed.get(), so()->Filters()[0].mask.get());
}

TEST_F(SmartFilters, ARenderWithoutAThumbnailAsksForOneAfterTheNextValidation)
{
    open(2);
    // The empty key is the condition under test: with no thumbnail to renew, the render reports
    // none as ready and sets bit 0x10 for later.
    ASSERT_TRUE(so()->GetThumbnailKey(false).isEmpty());
    std::vector<std::pair<int, int>> ready;
    QObject::connect(ws.get(), &WorkSpace::ThumbnailReady, [&](int type, int id) { ready.emplace_back(type, id); });
    selectFilter(0);
    EXPECT_EQ(red(so()->GetPixels()), 10);
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(ws->DeferredDisplayBits() & 0x10);
}

#include "SmartFiltersTest.moc"
