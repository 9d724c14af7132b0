// The chroma-key panel on a small document: settings, the form's rules,
// view modes, live results written into the foreground layer, OK as one
// undo step and Cancel restoring everything.

#include "support/PostedCalls.h"

#include "app/SettingsMap.h"
#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/UndoTreeNode.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikDualSlider.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/SkinnedSlider.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "masking/chromakey/ChromaKeyThread.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "support/QueuedCall.h"
#include "support/TestGates.h"
#include "tools/base/DataUtils.h"
#include "view/ImageWindow.h"
#include "view/ImageWindowLayout.h"
#include "view/ProgressWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QLabel>
#include <QStyleFactory>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ChromaPanelTest {

using namespace Orvik;
using namespace Orvik::DataStorage;
using Orvik::ns_ChromaKey::ChromaKeyParams;
using Orvik::ns_ChromaKey::ChromaKeyUI;
using Orvik::ns_ChromaKey::ChromaKeyUIClass;
using Document::Detail::cSceneGraph;

constexpr std::uint32_t kOriginal = 1;
constexpr std::uint32_t kForeground = 2;
constexpr std::uint32_t kBackground = 3;

// Green backdrop, a red block on the right half, green-red mixes between;
// withAlpha adds an alpha channel that is half transparent at the top.
struct KeyDoc {
    std::unique_ptr<Document::WorkSpace> ws;
    DataUtils data;
    ISize size;

    explicit KeyDoc(ISize s = {96, 64}, bool withAlpha = false, IPoint maskOffset = {0, 0},
                    IPoint layerOffset = {0, 0})
        : size(s)
    {
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(size.width, size.height);
        const int ids[] = {kChRed, kChGreen, kChBlue, kChAlpha, -1};
        const int channels = withAlpha ? 4 : 3;
        const int idsRgb[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(withAlpha ? ids : idsRgb, kTypeUInt8);
        std::vector<std::uint8_t> px(std::size_t(size.width * size.height * channels));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const int t = std::min(255, std::max(0, (x - (size.width / 2 - 8)) * 255 / 16));
                std::uint8_t* q = &px[std::size_t((y * size.width + x) * channels)];
                q[0] = std::uint8_t(t);
                q[1] = std::uint8_t(255 - t);
                q[2] = std::uint8_t(y);
                if (withAlpha)
                    q[3] = y < size.height / 2 ? 128 : 255;
            }
        for (std::uint32_t id : {kOriginal, kForeground, kBackground}) {
            Document::PlanePtr plane = Document::PlanePtr::make(format.getChannels(), kTypeUInt8, size);
            tSetData(*plane.data(), plane->rect(), px.data(), 0, format);
            auto* layer = new Document::RasterLayer;
            layer->SetId(id);
            layer->SetPixels(plane);
            if (id == kForeground) {
                Document::ChannelPtr mask = Document::ChannelPtr::make(size, kTypeUInt8);
                mask.data()->fillRectMax(mask->rect());
                layer->SetMask(mask);
                layer->SetMaskOffset(maskOffset);
                layer->SetOffset(layerOffset);
            }
            if (id == kBackground)
                layer->SetVisible(false);
            Document::Layer::ptr_t ptr(layer);
            doc.data()->AddLayer(ptr, 0, 0, 1);
        }
        ws->SetDocument(doc);
        // The mask views show the current layer's mask: the foreground's.
        Document::ActiveLayers active;
        active.ids = {kForeground};
        ws->SetActiveLayers(active);
        data.workSpace = ws.get();
        data.foregroundTag = kForeground;
        data.backgroundTag = kBackground;
        data.originalTag = kOriginal;
    }

    const DataChannel& mask() const { return *ws->GetDocument()->FindLayer(kForeground)->GetMask(); }
    const PixelPlane& pixels() const { return *ws->GetLayerPixels(kForeground); }
    bool backgroundVisible() const
    {
        return ws->GetDocument()->FindLayer(kBackground)->GetFlags() & Document::Layer::Visible;
    }
};

std::vector<std::uint8_t> bytesOf(const DataChannel& c)
{
    std::vector<std::uint8_t> v(std::size_t(c.width() * c.height()));
    getData(c, c.rect(), v.data(), 0);
    return v;
}

std::vector<std::vector<std::uint8_t>> planeBytes(const PixelPlane& p)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (int id : {kChRed, kChGreen, kChBlue, kChAlpha})
        if (const DataChannel* c = p.getChannel(id))
            out.push_back(bytesOf(*c));
    return out;
}

// Runs events until the panel is idle: no run, no restart pending.
void settle(ChromaKeyUI& panel)
{
    for (int i = 0; i < 5000; ++i) {
        QCoreApplication::processEvents();
        if (panel.isReady() && !panel.calculation()->isRunning()) {
            QCoreApplication::processEvents();
            if (panel.isReady() && !panel.calculation()->isRunning() && !panel.calculation()->needsRun())
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FAIL() << "the panel never became idle";
}

// Waits, delivering no event, until the run's finished signal is posted to
// the panel (which had no call waiting before): its thread then waits in
// that signal until the call is delivered or dropped.
void waitUntilFinishedIsPosted(ChromaKeyUI& panel)
{
    ASSERT_TRUE(OrvikTest::waitUntilCallPosted([&panel](const QObject* to) { return to == &panel; }))
        << "the run's finished signal never came";
    ASSERT_EQ(OrvikTest::postedCallsTo(&panel), 1);
    ASSERT_FALSE(panel.calculation()->isRunning());
    ASSERT_FALSE(panel.calculation()->wait(0)); // held by its undelivered finished signal
}

// Ends the run with a failure when the scope is not left within the limit:
// a wait that never ends fails the test instead of hanging it.
class HangGuard {
public:
    explicit HangGuard(const char* what, std::chrono::seconds limit = std::chrono::seconds(20))
        : watcher([this, what, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!wake.wait_for(lock, limit, [this] { return left; })) {
                  std::fprintf(stderr, "Failure: %s\n", what);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            left = true;
        }
        wake.notify_all();
        watcher.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex;
    std::condition_variable wake;
    bool left = false;
    std::thread watcher;
};

struct PanelFixture : ::testing::Test {
    SettingsMap store;
    std::unique_ptr<ChromaKeyUI> panel;

    void SetUp() override
    {
        panel = std::make_unique<ChromaKeyUI>();
        panel->setSettingsStore(&store);
        panel->setPollInterval(std::chrono::milliseconds(1));
    }
    ChromaKeyUIClass& ui() { return *panel->form(); }
    void set(const char* key, const QVariant& v) { store.setValue(QStringLiteral("ChromaKey/") + key, v); }
    QVariant stored(const char* key) { return store.value(QStringLiteral("ChromaKey/") + key); }
    // As the user finishing an edit of a single row.
    static void edit(OrvikParam* row, int v)
    {
        row->setIntValue(v);
        emit row->valueChanged(v);
    }
    static void edit(OrvikParamDouble* row, int v)
    {
        row->setIntValue(v);
        emit row->valueChanged(v);
    }
    void pickGreen() { panel->keyButtons()[0]->setColor(QColor(0, 255, 0)); }
    ChromaKeyParams shown() const
    {
        ChromaKeyParams p;
        panel->fromScreenTo(p);
        return p;
    }
};

TEST_F(PanelFixture, SettingsRoundTripWithoutDocument)
{
    set("ChromaKey0", 0xFF00FF00u);
    set("ChromaKey1", 0x00123456u); // alpha 0: transparent, no key
    set("ChromaKey2", 0x80102030u);
    set("Threshold", 7);
    set("Transition", 41);
    set("Decontame", 55);
    set("Desaturate", 12);
    set("SmartBlur", 3);
    set("BlurRadius", 100); // the row's end, 10.0 pixels
    set("UseLumen", 2);
    set("ViewMode", 7); // no background: starts in Original
    Document::WorkSpace empty(3, false);
    DataUtils data;
    data.workSpace = &empty;
    panel->OnConnect(&data, false, nullptr, nullptr);

    EXPECT_FALSE(ui().btnBox->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(panel->calculation()->isRunning());
    const ChromaKeyParams p = shown();
    EXPECT_EQ(p.key[0], QColor(0, 255, 0));
    EXPECT_EQ(p.key[1].alpha(), 0);
    EXPECT_EQ(p.key[2].rgba(), 0x80102030u);
    EXPECT_EQ(p.usedKeyCount(), 2);
    EXPECT_EQ(p.threshold, 7);
    EXPECT_EQ(p.transition, 41);
    EXPECT_EQ(p.decontame, 55);
    EXPECT_EQ(p.desaturate, 12);
    EXPECT_EQ(p.smartBlur, 3);
    EXPECT_EQ(p.blurRadius, 100);
    EXPECT_EQ(p.useLumen, 2);
    EXPECT_EQ(ui().cbViewMode->currentData().toInt(), 0);

    edit(ui().vDecontame, 30);
    ui().cbViewMode->setCurrentIndex(4);
    emit ui().cbViewMode->activated(4);
    panel->OnDisconnect(false);
    EXPECT_EQ(stored("ChromaKey0").toUInt(), 0xFF00FF00u);
    EXPECT_EQ(stored("ChromaKey1").toUInt() >> 24, 0u);
    EXPECT_EQ(stored("ChromaKey2").toUInt(), 0x80102030u);
    EXPECT_EQ(stored("Decontame").toInt(), 30);
    EXPECT_EQ(stored("Transition").toInt(), 41);
    EXPECT_EQ(stored("UseLumen").toInt(), 2);
    EXPECT_EQ(stored("BlurRadius").toInt(), 100);
    EXPECT_EQ(stored("SmartBlur").toInt(), 3);
    EXPECT_EQ(stored("ViewMode").toInt(), 4);
    EXPECT_EQ(panel->viewMode(), 0);
    EXPECT_FALSE(panel->isConnected());
}

TEST_F(PanelFixture, StoredValuesOutOfRangeAreBroughtIntoRange)
{
    set("Threshold", 90);
    set("Transition", 40);
    set("Decontame", 400);
    set("UseLumen", 9);
    Document::WorkSpace empty(3, false);
    DataUtils data;
    data.workSpace = &empty;
    panel->OnConnect(&data, false, nullptr, nullptr);
    const ChromaKeyParams p = shown();
    EXPECT_GE(p.transition, p.threshold + 3);
    EXPECT_LE(p.decontame, 100);
    EXPECT_EQ(p.useLumen, 1);
    panel->OnDisconnect(false);
}

TEST_F(PanelFixture, DefaultKeepsKeysAndResetsTheRest)
{
    ChromaKeyParams p;
    p.key[0] = QColor(0, 255, 0);
    p.key[2] = QColor(0, 0, 255);
    p.threshold = 30;
    p.transition = 70;
    p.decontame = 80;
    p.desaturate = 40;
    p.smartBlur = 4;
    p.useLumen = 0;
    panel->toScreenFrom(p);
    EXPECT_EQ(shown(), p);

    ui().btnDefault->click();
    ChromaKeyParams expected;
    expected.key[0] = p.key[0];
    expected.key[2] = p.key[2];
    EXPECT_EQ(shown(), expected);
}

TEST_F(PanelFixture, BlurAndSmartBlurExcludeEachOther)
{
    edit(ui().vBlurRadius, 25);
    EXPECT_EQ(shown().blurRadius, 25);
    edit(ui().vSmartBlur, 2);
    EXPECT_EQ(shown().smartBlur, 2);
    EXPECT_EQ(shown().blurRadius, 0);
    edit(ui().vBlurRadius, 10);
    EXPECT_EQ(shown().blurRadius, 10);
    EXPECT_EQ(shown().smartBlur, 0);
    // The least values exclude the other as well.
    edit(ui().vSmartBlur, 1);
    EXPECT_EQ(shown().blurRadius, 0);
    edit(ui().vBlurRadius, 1);
    EXPECT_EQ(shown().smartBlur, 0);
}

TEST_F(PanelFixture, RowsReachTheirEndsAndKeepTheDropRangeThreeApart)
{
    ChromaKeyParams ends;
    ends.threshold = 0;
    ends.transition = 100;
    ends.decontame = 100;
    ends.desaturate = 100;
    ends.smartBlur = 5;
    ends.useLumen = 2;
    panel->toScreenFrom(ends);
    EXPECT_EQ(shown(), ends);
    ends.threshold = 97;
    ends.blurRadius = 100;
    ends.smartBlur = 0;
    panel->toScreenFrom(ends);
    EXPECT_EQ(shown(), ends);

    ChromaKeyParams close;
    close.threshold = 40;
    close.transition = 41;
    panel->toScreenFrom(close);
    EXPECT_GE(shown().transition - shown().threshold, 3);
}

TEST_F(PanelFixture, RowsStopAtTheirEndsAndKeepIsShownAsWhatIsKept)
{
    ChromaKeyParams over;
    over.threshold = 0;
    over.transition = 100;
    over.decontame = 101;
    over.desaturate = 101;
    over.smartBlur = 6;
    panel->toScreenFrom(over);
    const ChromaKeyParams p = shown();
    EXPECT_EQ(p.decontame, 100);
    EXPECT_EQ(p.desaturate, 100);
    EXPECT_EQ(p.smartBlur, 5);

    ChromaKeyParams levels;
    levels.threshold = 2;
    levels.transition = 20;
    panel->toScreenFrom(levels);
    EXPECT_EQ(ui().vDropValue->minBox()->value(), 2);
    EXPECT_EQ(ui().vDropValue->maxBox()->value(), 80);
}

TEST_F(PanelFixture, AnEmptyStoreStartsFromTheDefaults)
{
    ChromaKeyParams other;
    other.threshold = 30;
    other.transition = 60;
    other.decontame = 40;
    other.desaturate = 40;
    other.smartBlur = 2;
    other.useLumen = 0;
    panel->toScreenFrom(other);
    Document::WorkSpace empty(3, false);
    DataUtils data;
    data.workSpace = &empty;
    panel->OnConnect(&data, false, nullptr, nullptr);
    const ChromaKeyParams p = shown();
    EXPECT_EQ(p.usedKeyCount(), 0);
    EXPECT_EQ(p.threshold, 2);
    EXPECT_EQ(p.transition, 20);
    EXPECT_EQ(p.decontame, 0);
    EXPECT_EQ(p.desaturate, 0);
    EXPECT_EQ(p.blurRadius, 0);
    EXPECT_EQ(p.smartBlur, 0);
    EXPECT_EQ(p.useLumen, 1);
    panel->OnDisconnect(false);
}

TEST_F(PanelFixture, StoredOnBackgroundViewIsKeptWhenBackgroundsExist)
{
    set("ViewMode", 7);
    Document::WorkSpace empty(3, false);
    DataUtils data;
    data.workSpace = &empty;
    data.customBackground1 = data.customBackground2 = 1;
    panel->OnConnect(&data, false, nullptr, nullptr);
    EXPECT_EQ(ui().cbViewMode->currentData().toInt(), 7);
    panel->OnDisconnect(false);
}

TEST_F(PanelFixture, UnknownBackgroundKindLeavesNoCurrentItem)
{
    ChromaKeyParams p;
    p.useLumen = 5;
    panel->toScreenFrom(p);
    EXPECT_EQ(ui().cbUseLumen->currentIndex(), -1);
}

// Marks every text it is asked for, so a re-label shows.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) + QLatin1Char(':') + QLatin1String(source);
    }
};

TEST_F(PanelFixture, LanguageChangeRelabelsItemsLabelsAndViewModes)
{
    MarkingTranslator marker;
    QCoreApplication::installTranslator(&marker);
    panel->Retranslate();
    QCoreApplication::removeTranslator(&marker);
    EXPECT_EQ(ui().cbUseLumen->itemText(2), QStringLiteral("ChromaKeyUIClass:Gradient"));
    EXPECT_EQ(ui().cbViewMode->itemText(2), QStringLiteral("DocumentFilters:Direct 3 Map"));
    EXPECT_EQ(ui().lViewMode->text(), QStringLiteral("Refine:View Mode:"));
    EXPECT_EQ(ui().vDecontame->text(), QStringLiteral("ChromaKeyUIClass:Decontamination"));
    EXPECT_EQ(ui().frameChromaKey->statusTip(), QStringLiteral("ChromaKeyUIClass:ChromaKeyColor_HINT"));
    panel->Retranslate();
    EXPECT_EQ(ui().cbUseLumen->itemText(2), QStringLiteral("Gradient"));
}

TEST_F(PanelFixture, OkAndCancelAreTheDialogsClose)
{
    QSignalSpy closed(panel.get(), &ChromaKeyUI::Dlg_closed);
    ui().btnBox->button(QDialogButtonBox::Ok)->click();
    ui().btnBox->button(QDialogButtonBox::Cancel)->click();
    ASSERT_EQ(closed.count(), 2);
    EXPECT_TRUE(closed[0][0].toBool());
    EXPECT_FALSE(closed[1][0].toBool());
}

TEST_F(PanelFixture, ViewModeTable)
{
    KeyDoc doc;
    doc.data.customBackground1 = 10;
    doc.data.customBackground2 = 10;
    panel->OnConnect(&doc.data, false, nullptr, nullptr);
    settle(*panel);
    cSceneGraph* graph = doc.ws->SceneGraph();
    const std::uint32_t own = graph->StateWord();
    auto* model = qobject_cast<QStandardItemModel*>(ui().cbViewMode->model());
    EXPECT_TRUE(model->item(7)->isEnabled());

    struct Row {
        int mode;
        bool background;
        bool maskWord;
        int filter; // -1: not looked at
    };
    const Row rows[] = {{1, false, true, 4}, {2, false, true, 5}, {3, false, true, 0}, {4, false, true, 1},
                        {5, false, true, 2}, {6, false, true, 3}, {7, true, false, -1}, {0, false, false, -1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        panel->OnViewModeChanged(r.mode);
        EXPECT_EQ(panel->viewMode(), r.mode);
        EXPECT_EQ(doc.backgroundVisible(), r.background);
        EXPECT_EQ(graph->StateWord(), r.maskWord ? cSceneGraph::kLayerMaskBit : own);
        if (r.filter >= 0) {
            EXPECT_EQ(graph->MaskStyle(), r.filter);
        }
    }
    panel->OnViewModeChanged(7);
    panel->OnDisconnect(false);
    EXPECT_FALSE(doc.backgroundVisible());
    EXPECT_EQ(graph->StateWord(), own);
}

TEST_F(PanelFixture, WithoutBackgroundTheLastViewModeIsOff)
{
    set("ViewMode", 7);
    KeyDoc doc;
    panel->OnConnect(&doc.data, false, nullptr, nullptr);
    auto* model = qobject_cast<QStandardItemModel*>(ui().cbViewMode->model());
    EXPECT_FALSE(model->item(7)->isEnabled());
    EXPECT_EQ(panel->viewMode(), 0);
    settle(*panel);
    panel->OnDisconnect(false);
}

TEST_F(PanelFixture, CancelAfterSeveralRunsRestoresMaskAndPixels)
{
    KeyDoc doc;
    const auto maskBefore = bytesOf(doc.mask());
    const auto pixelsBefore = planeBytes(doc.pixels());
    const int statesBefore = int(doc.ws->UndoTree().CurrentNode()->states.size());
    panel->OnConnect(&doc.data, false, nullptr, nullptr);
    settle(*panel);
    pickGreen();
    settle(*panel);
    EXPECT_NE(bytesOf(doc.mask()), maskBefore) << "the key wrote no mask";
    edit(ui().vDecontame, 100);
    settle(*panel);
    EXPECT_NE(planeBytes(doc.pixels()), pixelsBefore) << "edge recovery wrote no colours";
    // Recovery back to 0 writes the source colours back.
    edit(ui().vDecontame, 0);
    settle(*panel);
    EXPECT_EQ(planeBytes(doc.pixels()), pixelsBefore);
    edit(ui().vDesaturate, 60);
    ui().vDropValue->setValues(10, 50);
    emit ui().vDropValue->valueChanged(10, 50);
    settle(*panel);

    panel->OnDisconnect(false);
    EXPECT_EQ(bytesOf(doc.mask()), maskBefore);
    EXPECT_EQ(planeBytes(doc.pixels()), pixelsBefore);
    EXPECT_FALSE(doc.ws->IsInTransaction());
    EXPECT_EQ(int(doc.ws->UndoTree().CurrentNode()->states.size()), statesBefore);
}

TEST_F(PanelFixture, OkIsOneUndoStepWithTheLastResult)
{
    KeyDoc doc;
    const int statesBefore = int(doc.ws->UndoTree().CurrentNode()->states.size());
    panel->OnConnect(&doc.data, false, nullptr, nullptr);
    pickGreen();
    edit(ui().vSmartBlur, 1);
    edit(ui().vSmartBlur, 0);
    settle(*panel);
    const auto result = bytesOf(panel->calculation()->alphaChannel);
    panel->OnDisconnect(true);

    const auto& states = doc.ws->UndoTree().CurrentNode()->states;
    ASSERT_EQ(int(states.size()), statesBefore + 1);
    EXPECT_EQ(states.back().name, QStringLiteral("ChromaKey"));
    EXPECT_FALSE(doc.ws->IsInTransaction());
    const auto mask = bytesOf(doc.mask());
    EXPECT_EQ(mask, result);
    EXPECT_EQ(mask.front(), 0);   // green backdrop removed
    EXPECT_EQ(mask.back(), 255);  // red subject kept
}

// A run that finished while the GUI thread was busy waits in its finished
// signal; closing the panel then must not wait for it forever.
TEST_F(PanelFixture, DestroyedWithAResultPendingEndsTheThread)
{
    KeyDoc doc;
    panel->OnConnect(&doc.data, false, nullptr, nullptr);
    settle(*panel);
    ASSERT_EQ(OrvikTest::postedCallsTo(panel.get()), 0);
    pickGreen();
    ASSERT_NO_FATAL_FAILURE(waitUntilFinishedIsPosted(*panel));
    {
        const HangGuard guard("destroying the panel never ended");
        panel.reset();
    }
    doc.ws->CancelTransaction();
}

// OK given from inside a queued call (a close the window queued), with the
// run's finished signal queued behind that call: the wait for the result
// must deliver it itself, or the panel and its thread wait for each other.
TEST_F(PanelFixture, OkInsideAQueuedCallTakesTheResultQueuedBehindIt)
{
    KeyDoc doc;
    panel->OnConnect(&doc.data, false, nullptr, nullptr);
    settle(*panel);
    OrvikTest::QueuedCall call([&] { panel->OnDisconnect(true); });
    ASSERT_EQ(OrvikTest::postedCallsTo(panel.get()), 0);
    pickGreen();
    // Its finished signal waits behind the call.
    ASSERT_NO_FATAL_FAILURE(waitUntilFinishedIsPosted(*panel));
    EXPECT_TRUE(call.finish()) << "the wait for the result never ended";
    EXPECT_FALSE(doc.ws->IsInTransaction());
    const auto mask = bytesOf(doc.mask());
    EXPECT_EQ(mask.front(), 0);  // green backdrop removed
    EXPECT_EQ(mask.back(), 255); // red subject kept
}

using OrvikTest::OnHide;

// The finished handler's document edits process events (not user input)
// while the scene graph waits for its render thread; a row's delayed report
// of a slider the user let go of may be delivered then. It must not wait for
// the calculation to become ready (only the handler below it makes it so),
// and must still be computed once the handler is done.
TEST_F(PanelFixture, RowReportInsideTheFinishedHandlerRunsAfterIt)
{
    KeyDoc doc;
    // A plain widget stands for the window's progress bar.
    DataView::setProgressWidgetFactory([](DataStorage::ProgressData*, QWidget* parent) { return new QWidget(parent); });
    struct Unset {
        ~Unset() { DataView::setProgressWidgetFactory(nullptr); }
    } unset;
    DataView::ImageWindow window;
    window.resize(160, 120);
    window.show();
    panel->OnConnect(&doc.data, false, &window, nullptr);
    settle(*panel);
    pickGreen();
    // No events ran: the run's finished handler is still to come.
    ASSERT_FALSE(panel->isReady());
    window.GetLayout()->ShowProgressWidget();
    QWidget* progress = window.GetProgressWidget();
    ASSERT_TRUE(progress);
    ASSERT_TRUE(window.isVisible());
    ASSERT_TRUE(progress->isVisible());

    auto* slider = ui().vSmartBlur->findChild<OrvikSlider*>();
    ASSERT_TRUE(slider);
    QSignalSpy reported(ui().vSmartBlur, QOverload<int>::of(&OrvikParam::valueChanged));
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        ADD_FAILURE() << "a wait inside the finished handler never ends";
        std::fflush(stdout);
        std::_Exit(1);
    });
    // The handler takes the progress widget down after its document edits.
    OnHide inside([&] {
        slider->setValue(1);
        rescue.start(10000);
        while (reported.isEmpty())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        rescue.stop();
    });
    progress->installEventFilter(&inside);
    settle(*panel);
    progress->removeEventFilter(&inside);
    ASSERT_TRUE(inside.fired);
    ASSERT_EQ(reported.count(), 1);
    {
        std::lock_guard<std::mutex> lock(panel->calculation()->mutex);
        EXPECT_EQ(panel->calculation()->computed.smartBlur, 1);
    }
    panel->OnDisconnect(false);
}

// Without keepPixels a connection starts from the original layer's colours;
// with it the foreground's own colours stay.
TEST_F(PanelFixture, ConnectionStartsFromTheOriginalColoursUnlessKept)
{
    for (const bool keep : {false, true}) {
        KeyDoc doc;
        const auto original = planeBytes(doc.pixels());
        doc.ws->BeginTransaction(QStringLiteral("Edit"), QString(), Document::WorkSpace::BusyEdit);
        Document::PlanePtr* pixels = doc.ws->EditLayerPixels(kForeground, 4);
        ASSERT_TRUE(pixels && *pixels);
        const std::uint8_t seven = 7;
        for (int id : {kChRed, kChGreen, kChBlue})
            pixels->detach()->getWritableChannel(id)->fillRect(doc.pixels().rect(), &seven);
        doc.ws->Commit();
        const auto own = planeBytes(doc.pixels());
        ASSERT_NE(own, original);
        panel->OnConnect(&doc.data, keep, nullptr, nullptr);
        settle(*panel);
        EXPECT_EQ(planeBytes(doc.pixels()), keep ? own : original) << keep;
        panel->OnDisconnect(false);
    }
}

// The product with the source's alpha, and the plain copy of the alpha
// when the source has none, follow the mask's offset: a mask placed away
// from the origin gets the same values, shifted.
TEST_F(PanelFixture, MultiplyPathFollowsTheMaskOffset)
{
    for (const bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha ? "product" : "copy");
        auto keyed = [this, withAlpha](IPoint offset) {
            KeyDoc doc({96, 64}, withAlpha, offset);
            panel->OnConnect(&doc.data, false, nullptr, nullptr);
            pickGreen();
            settle(*panel);
            EXPECT_EQ(panel->calculation()->sourceHasAlpha, withAlpha);
            panel->OnDisconnect(true);
            return bytesOf(doc.mask());
        };
        const auto plain = keyed({0, 0});
        const IPoint o{5, 3};
        const auto shifted = keyed(o);
        const int w = 96, h = 64;
        EXPECT_EQ(plain[std::size_t(h - 1) * w + w - 1], 255);
        EXPECT_NEAR(plain[std::size_t(w - 1)], withAlpha ? 128 : 255, 1);
        for (int y = 0; y + o.y < h; ++y)
            for (int x = 0; x + o.x < w; ++x)
                ASSERT_EQ(shifted[std::size_t(y * w + x)], plain[std::size_t((y + o.y) * w + x + o.x)])
                    << x << "," << y;
    }
}

// The foreground layer placed away from the origin (its mask at the origin
// or elsewhere): the product takes the source's alpha of the layer pixel
// shown at each place, and the recovered colours land where the layer shows
// them, so the document reads as with the layer at the origin.
TEST_F(PanelFixture, ResultsFollowTheLayerOffset)
{
    constexpr int w = 96, h = 64;
    struct Result {
        std::vector<std::uint8_t> mask;
        std::vector<std::vector<std::uint8_t>> pixels;
    };
    auto keyed = [this](bool withAlpha, IPoint maskOffset, IPoint layerOffset) {
        KeyDoc doc({w, h}, withAlpha, maskOffset, layerOffset);
        panel->OnConnect(&doc.data, false, nullptr, nullptr);
        pickGreen();
        edit(ui().vDecontame, 100);
        settle(*panel);
        EXPECT_EQ(panel->calculation()->sourceHasAlpha, withAlpha);
        panel->OnDisconnect(true);
        return Result{bytesOf(doc.mask()), planeBytes(doc.pixels())};
    };
    const Result key = keyed(false, {0, 0}, {0, 0}); // the key alone: no source alpha
    const Result source = [] {
        KeyDoc doc({w, h});
        return Result{{}, planeBytes(doc.pixels())};
    }();
    ASSERT_NE(key.pixels, source.pixels) << "edge recovery wrote no colours";
    struct Case {
        IPoint mask, layer;
    };
    const Case cases[] = {{{0, 0}, {5, 3}}, {{2, 6}, {5, 3}}};
    for (const bool withAlpha : {false, true}) {
        const Result plain = withAlpha ? keyed(true, {0, 0}, {0, 0}) : key;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (withAlpha ? "product" : "copy") << " mask " << c.mask.x << ','
                                            << c.mask.y);
            const Result moved = keyed(withAlpha, c.mask, c.layer);
            // Mask pixel m lies at document m + mask offset, which shows the
            // layer pixel m + mask offset - layer offset.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int dx = x + c.mask.x, dy = y + c.mask.y;
                    const int lx = dx - c.layer.x, ly = dy - c.layer.y;
                    if (dx >= w || dy >= h || lx < 0 || ly < 0)
                        continue;
                    const int sourceAlpha = withAlpha && ly < h / 2 ? 128 : 255;
                    const int expected = int(std::lround(key.mask[std::size_t(dy * w + dx)] * sourceAlpha / 255.0));
                    ASSERT_NEAR(moved.mask[std::size_t(y * w + x)], expected, 1) << x << "," << y;
                }
            // Layer pixel p shows at document p + layer offset.
            for (std::size_t c3 = 0; c3 < 3; ++c3)
                for (int y = 0; y + c.layer.y < h; ++y)
                    for (int x = 0; x + c.layer.x < w; ++x)
                        ASSERT_EQ(moved.pixels[c3][std::size_t(y * w + x)],
                                  plain.pixels[c3][std::size_t((y + c.layer.y) * w + x + c.layer.x)])
                            << "channel " << c3 << " at " << x << "," << y;
        }
    }
}

// A style of the family at a scale on a full-HD desktop (the offscreen
// screen would cap the scale at 1); the application's own style, palette and
// font come back afterwards.
class PanelStyle {
public:
    PanelStyle(const QString& name, double scale)
    {
        Orvik::Style::setScreenQuery([] { return Orvik::Style::ScreenFacts{QSize(1920, 1080), 96.0}; });
        Orvik::Style::setScale(Orvik::Style::createStyle(name), scale);
    }
    ~PanelStyle()
    {
        QApplication::setStyle(QStyleFactory::create(m_style));
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
        Orvik::Style::setScreenQuery({});
    }
    PanelStyle(const PanelStyle&) = delete;
    PanelStyle& operator=(const PanelStyle&) = delete;

private:
    QString m_style = QApplication::style()->objectName();
    QPalette m_palette = QApplication::palette();
    QFont m_font = QApplication::font();
};

// Squeezed to the least height its layout allows, in every style at both
// scales, the Drop/Keep range keeps its two texts, both value boxes and the
// slider whole and apart.
TEST(ChromaPanelLayout, DropKeepRangeStaysWholeInEveryStyleAndScale)
{
    for (const QString& name : Orvik::Style::styleNames())
        for (double scale : {1.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << qPrintable(name) << " @" << scale);
            const PanelStyle style(name, scale);
            ASSERT_EQ(Orvik::Style::scale(), scale);
            ChromaKeyUI panel;
            panel.resize(250, 1);
            panel.show();
            QCoreApplication::processEvents();
            OrvikDualParam* range = panel.form()->vDropValue;
            ASSERT_TRUE(panel.rect().contains(range->geometry()));
            const QRect inside = range->rect();
            auto place = [range](QWidget* w) { return QRect(w->mapTo(range, QPoint(0, 0)), w->size()); };
            std::vector<QWidget*> labels;
            for (QLabel* l : range->findChildren<QLabel*>())
                if (l->isVisible())
                    labels.push_back(l);
            ASSERT_GE(labels.size(), 2u);
            for (QWidget* label : labels) {
                EXPECT_TRUE(inside.contains(place(label))) << qPrintable(label->objectName());
                EXPECT_GE(label->height(), label->minimumSizeHint().height()) << qPrintable(label->objectName());
            }
            for (QSpinBox* box : {range->minBox(), range->maxBox()}) {
                SCOPED_TRACE(qPrintable(box->objectName()));
                EXPECT_TRUE(inside.contains(place(box)));
                EXPECT_GE(box->height(), box->sizeHint().height());
                for (QWidget* label : labels)
                    EXPECT_FALSE(place(box).intersects(place(label))) << qPrintable(label->objectName());
            }
            QWidget* slider = range->slider();
            EXPECT_TRUE(inside.contains(place(slider)));
            EXPECT_GE(slider->height(), slider->sizeHint().height());
            EXPECT_FALSE(place(slider).intersects(place(range->minBox())));
        }
}

} // namespace ChromaPanelTest
