// Smart filters of a smart object through a counting filter: new entries
// and their names, the cache that re-runs only what changed, masks, the
// error path, and the binding rules of SetFilter.
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/SmartFilterCache.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "document/blending/LayerCombiner.h"
#include "storage/DataChannel.h"

#include "DocumentTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaType>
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
    static int& runs()
    {
        static int n = 0;
        return n;
    }
    static bool& silent()
    {
        static bool s = false;
        return s;
    }

protected:
    void SwitchController(bool on) override
    {
        if (on && !silent())
            QTimer::singleShot(0, this, &CountingFilter::work);
    }

private:
    void work()
    {
        WorkSpace* ws = assistantWorkSpace();
        if (!ws || ws->GetActiveLayers().ids.size() != 1)
            return;
        ++runs();
        ws->BeginTransaction(QStringLiteral("Blur"), QString(), 5);
        if (PlanePtr* pixels = ws->EditLayerPixels(ws->GetActiveLayers().ids.front(), 4)) {
            // Test planes are uniform.
            DataStorage::DataChannel* red = pixels->data()->getWritableChannel(2);
            std::uint8_t v = 0;
            red->isUniform(&v);
            v = std::uint8_t(std::min(255, v + 10));
            red->fillRect(red->rect(), &v);
        }
        ws->NotifyChanges(0x8000);
        ws->Commit();
    }
};

class DescribedFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Blur")
    Q_CLASSINFO("FilterDescription", "D")
public:
    Q_INVOKABLE DescribedFilter() = default;
};

class PlainFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("NoSmartFilter", "")
public:
    Q_INVOKABLE PlainFilter() = default;
};

int red(const PlanePtr& p, int x = 0, int y = 0)
{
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

SmartObjectLayer::sSmartFilter counting()
{
    SmartObjectLayer::sSmartFilter f;
    f.id = SmartObjectLayer::NextFilterId();
    f.filterId = QStringLiteral("Orvik::Document::SmartFilterTests::CountingFilter");
    f.combiner = LayerCombiner::ptr_t(new LayerCombiner);
    return f;
}

bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    return done();
}

} // namespace Orvik::Document::SmartFilterTests

using namespace Orvik::Document::SmartFilterTests;

struct SmartFilters : ::testing::Test {
    void SetUp() override
    {
        qRegisterMetaType<CountingFilter*>("Orvik::Document::SmartFilterTests::CountingFilter");
        qRegisterMetaType<DescribedFilter*>("Orvik::Document::SmartFilterTests::DescribedFilter");
        qRegisterMetaType<PlainFilter*>("Orvik::Document::SmartFilterTests::PlainFilter");
        CountingFilter::runs() = 0;
        CountingFilter::silent() = false;
    }
    // A document with smart object 7 (red 0, 64x64) holding `filters` counting filters.
    void open(int filters)
    {
        ws = std::make_unique<WorkSpace>(3, false);
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetSize(64, 64);
        auto* so = new SmartObjectLayer;
        Layer::ptr_t slot(so);
        so->SetId(7);
        so->SetSourcePlane(plane(64, 64, 0));
        so->embeddedData = QByteArrayLiteral("x");
        for (int i = 0; i < filters; ++i)
            so->FiltersForEdit().push_back(counting());
        doc.data()->AddLayer(slot, 0, 0, 1);
        ws->SetDocument(doc);
        ws->ActiveLayersForEdit().Set(7);
    }
    SmartObjectLayer* so() const
    {
        return qobject_cast<SmartObjectLayer*>(const_cast<Layer*>(ws->GetDocument()->FindLayer(7).get()));
    }
    void selectFilter(int index)
    {
        ActiveLayers& a = ws->ActiveLayersForEdit();
        a.subItemKind = ActiveLayers::SubFilters;
        a.subItemIndices.assign(1, index);
        ws->RefreshSOFsCache(0, true, -1);
    }
    SharedFilter make(const char* name)
    {
        return UserCommands::CreateFilter(*ws, QString::fromLatin1(name), nullptr, false, nullptr);
    }
    std::unique_ptr<WorkSpace> ws;
};

TEST_F(SmartFilters, ApplyingAFilterMakesOneNamedEntryUnlessTheRawResultIsOfItsType)
{
    open(0);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::CountingFilter");
    ASSERT_TRUE(f);
    ws->SetFilter(f);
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
    EXPECT_EQ(bits.back() & 0x14000, 0x14000);
}

TEST_F(SmartFilters, SelectedFilterShowsTheChainUpToItAndEditsRerunOnlyThatStep)
{
    open(3);
    selectFilter(1);
    ASSERT_TRUE(ws->SOFsCache());
    EXPECT_EQ(red(so()->GetPixels()), 20);
    EXPECT_EQ(ws->SOFsCache()->runs, 2);

    selectFilter(2);
    EXPECT_EQ(red(so()->GetPixels()), 30);
    EXPECT_EQ(ws->SOFsCache()->runs, 3); // the first two were kept

    // Filter 1 of 3 edited: it runs again, filter 2 is only blended again.
    SmartFilterCache& cache = *ws->SOFsCache();
    cache.InvalidateFrom(2, 2);
    cache.entries[1].flags = 3;
    cache.entries[1].output.reset();
    const int blends = cache.blends;
    EXPECT_TRUE(ws->RenderSmartObjectTo(cache, 2));
    EXPECT_EQ(cache.runs, 4);
    EXPECT_EQ(cache.blends, blends + 2);

    // Switched off below the selection: skipped, nothing runs again.
    so()->FiltersForEdit()[0].hidden = true;
    cache.InvalidateFrom(1, 2);
    ws->RenderSmartObjectTo(cache, 2);
    EXPECT_EQ(cache.runs, 4);

    // Back to the layer itself: the cache goes, the object shows every filter.
    ActiveLayers& a = ws->ActiveLayersForEdit();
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
        if (unknown)
            so()->FiltersForEdit()[0].filterId = QStringLiteral("NoSuchFilter");
        CountingFilter::silent() = !unknown;
        LogCapture log(QtCriticalMsg);
        auto cache = ws->CreateSOFsCache(*ws->GetDocument(), so(), -1);
        cache->SetTimeout(30);
        // The failed step passes its input on; the chain goes on (a silent
        // chain ends where it began: nothing to show).
        EXPECT_EQ(cache->RenderUpTo(1), unknown);
        EXPECT_EQ(red(so()->GetPixels()), unknown ? 10 : 0);
        EXPECT_TRUE(log.records().filter(QStringLiteral("lib.doc")).size() >= 1);
        EXPECT_EQ(ws->BusyState(), 0);
    }
}

TEST_F(SmartFilters, BindingRules)
{
    open(0);
    SharedFilter f = make("Orvik::Document::SmartFilterTests::PlainFilter");
    // Two active layers: no smart-object preparation.
    ws->ActiveLayersForEdit().ids = {7, 8};
    SharedFilter g = make("Orvik::Document::SmartFilterTests::DescribedFilter");
    ws->SetFilter(g);
    EXPECT_FALSE(g->property("SO2RasterId").isValid());
    EXPECT_EQ(g->assistantWorkSpace(), ws.get());
    // The bound filter again: nothing changes.
    ws->SetFilter(g);
    EXPECT_EQ(g->assistantWorkSpace(), ws.get());
    // Bound elsewhere: unbound there first.
    WorkSpace other(3, false);
    other.SetFilter(g);
    EXPECT_EQ(g->assistantWorkSpace(), &other);
    EXPECT_FALSE(ws->GetFilter());
    EXPECT_EQ(ws->FilterRerunRequest(), 0);
    ws->SetFilter(f);
    EXPECT_EQ(f->assistantWorkSpace(), ws.get());
    other.SetFilter(nullptr);
    EXPECT_EQ(g->assistantWorkSpace(), nullptr);
}

#include "SmartFiltersTest.moc"
