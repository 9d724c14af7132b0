// The documents handed out for saving while a smart filter is selected: the
// object is saved with its whole chain, while the workspace goes on showing
// the chain up to the selected filter.
#include "document/CheckpointList.h"
#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "document/blending/LayerCombiner.h"
#include "storage/DataChannel.h"

#include "DocumentTestSupport.h"

#include <QMetaType>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Orvik;
using namespace Orvik::Document;

namespace Orvik::Document::SavedFilterTests {

// Adds 10 to the red channel of the single active layer, later, as a
// filter's worker does.
class AddTenFilter : public WorkSpaceFilter {
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Add")
public:
    Q_INVOKABLE AddTenFilter() = default;

protected:
    void SwitchController(bool on) override
    {
        if (on)
            QTimer::singleShot(0, this, &AddTenFilter::work);
    }

private:
    void work()
    {
        WorkSpace* ws = assistantWorkSpace();
        if (!ws || ws->GetActiveLayers().ids.size() != 1)
            return;
        ws->BeginTransaction(QStringLiteral("Add"), QString(), 5);
        if (PlanePtr* pixels = ws->EditLayerPixels(ws->GetActiveLayers().ids.front(), 4)) {
            DataStorage::DataChannel* red = pixels->data()->getWritableChannel(DataStorage::kChRed);
            std::uint8_t v = 0;
            red->isUniform(IRect{0, 0, 1, 1}, &v);
            v = std::uint8_t(std::min(255, v + 10));
            red->fillRect(red->rect(), &v);
        }
        ws->NotifyChanges(0x8000);
        ws->Commit();
    }
};

int savedRed(const Layer* layer)
{
    std::uint8_t v = 0;
    layer->GetPixels()->getChannel(DataStorage::kChRed)->isUniform(IRect{0, 0, 1, 1}, &v);
    return v;
}

} // namespace Orvik::Document::SavedFilterTests

using namespace Orvik::Document::SavedFilterTests;

TEST(SavedSmartFilters, AnObjectShownPartwayIsSavedWithItsWholeChain)
{
    qRegisterMetaType<AddTenFilter*>("Orvik::Document::SavedFilterTests::AddTenFilter");
    auto ws = std::make_unique<WorkSpace>(3, false);
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetSize(64, 64);
    auto* so = new SmartObjectLayer;
    Layer::ptr_t slot(so);
    so->SetId(7);
    so->SetSourcePlane(TestSupport::rgbaPlane(64, 64, IRect{0, 0, 64, 64}));
    so->embeddedData = QByteArrayLiteral("x");
    for (int i = 0; i < 2; ++i) {
        SmartObjectLayer::sSmartFilter f;
        f.id = SmartObjectLayer::NextFilterId();
        f.filterId = QStringLiteral("Orvik::Document::SavedFilterTests::AddTenFilter");
        f.combiner = LayerCombiner::ptr_t(new LayerCombiner);
        so->FiltersForEdit().push_back(f);
    }
    doc.data()->AddLayer(slot, 0, 0, 1);
    ws->SetDocument(doc);
    doc.reset();

    // The first of the two filters selected: the object shows one step.
    ActiveLayers& active = ws->ActiveLayersForEdit();
    active.Set(7);
    active.subItemKind = ActiveLayers::SubFilters;
    active.subItemIndices.assign(1, 0);
    ws->RefreshSOFsCache(0, true, -1);
    const auto shown = [&] { return savedRed(ws->GetDocument()->FindLayer(7).get()); };
    ASSERT_EQ(shown(), 10);

    snapshots_t list;
    ws->GetDocuments(list);
    ASSERT_FALSE(list.documents.empty());
    const DocumentData* saved =
        DocumentData::FromHistory(list.documents[std::size_t(list.currentIndex())].first);
    ASSERT_TRUE(saved);
    EXPECT_EQ(savedRed(saved->FindLayer(7).get()), 20);
    EXPECT_EQ(saved->GetActiveLayers().subItemKind, ActiveLayers::SubNone);
    // The workspace still shows the selected step.
    EXPECT_EQ(shown(), 10);
    EXPECT_EQ(ws->GetActiveLayers().subItemKind, ActiveLayers::SubFilters);

    // Reopened, the object shows its whole chain.
    WorkSpace reopened(3, false);
    reopened.SetDocuments(list, QString(), true);
    EXPECT_EQ(savedRed(reopened.GetDocument()->FindLayer(7).get()), 20);
}

#include "SavedSmartFiltersTest.moc"
