#pragma once
// A small document under one adjustment layer in a workspace shown in an
// image window, the layer's panel shown by a panel host, and typing into a
// panel's number rows.
//
// The picture is 256 × 8: rows 0 to 3 a grey ramp (x is the grey), row 4
// pure red, row 5 pure green, row 6 pure blue, row 7 mid-grey (128).

#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/SettingsGroup.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "gui/PopupDialog.h"
#include "panels/PanelHost.h"
#include "panels/adjustments/AdjustmentPanel.h"
#include "panels/presets/PresetsUI.h"
#include "view/WorkSpaceViewLink.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace PanelScene {

using namespace Orvik;
using namespace Orvik::Document;

constexpr std::uint32_t kPictureId = 1;
constexpr std::uint32_t kAdjustId = 2;

inline std::array<int, 3> fixtureColour(int x, int y)
{
    switch (y) {
    case 4:
        return {255, 0, 0};
    case 5:
        return {0, 255, 0};
    case 6:
        return {0, 0, 255};
    case 7:
        return {128, 128, 128};
    default:
        return {x, x, x};
    }
}

inline bool settleGraph(Document::Detail::cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() &&
            !g.IsWorking())
            return true;
    }
    return false;
}

struct AdjScene {
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};

    explicit AdjScene(Adjustment* adjustment, std::uint32_t docChannels = 0)
    {
        auto* adjust = new AdjustLayer;
        adjust->SetId(kAdjustId);
        adjust->SetAdjustment(Adjustment::ptr_t(adjustment));
        adjust->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        const PlanePtr picture = TestSupport::planeFrom(ISize{256, 8}, [](int ch, int x, int y) {
            if (ch == 13)
                return std::uint8_t(255);
            return std::uint8_t(fixtureColour(x, y)[std::size_t(ch - 2)]);
        });
        auto doc = TestSupport::documentOf(
            ISize{256, 8},
            {Layer::ptr_t(adjust), Layer::ptr_t(TestSupport::newRaster(kPictureId, picture, 0, 0))});
        if (docChannels)
            doc.data()->SetChannels(DataStorage::ChannelSet(docChannels));
        ws.SetDocument(doc);
        ws.ConnectImageWindow(&link);
        settleGraph(*ws.SceneGraph());
    }
    ~AdjScene()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }

    AdjustLayer* layer() const
    {
        return qobject_cast<AdjustLayer*>(ws.GetDocument()->FindLayer(kAdjustId).data());
    }
    TestSupport::Pixel pixel(int x, int y)
    {
        settleGraph(*ws.SceneGraph());
        const PlanePtr& p = ws.GetCompositePlane(2);
        return TestSupport::pixelAt(*p, x, y);
    }
    // Every colour sample of the composite.
    std::vector<int> samples()
    {
        settleGraph(*ws.SceneGraph());
        const PlanePtr& p = ws.GetCompositePlane(2);
        std::vector<int> out;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 256; ++x) {
                const TestSupport::Pixel px = TestSupport::pixelAt(*p, x, y);
                out.insert(out.end(), {px.r, px.g, px.b});
            }
        return out;
    }
    int states() const
    {
        std::vector<UndoTreeDocument::ptr_t> before;
        ws.UndoTree().DocumentsBefore(before);
        return int(before.size());
    }
};

// What the picture looks like under an adjustment set up by hand.
inline std::vector<int> renderedUnder(Adjustment* adjustment)
{
    AdjScene s(adjustment);
    return s.samples();
}

template <class Panel> struct AdjShown {
    QPointer<PanelHost> host;
    Panel* panel;
    QStringList commands;
    // The recorded command's parameters, copied out while they live.
    std::function<void(SettingsGroupRO&)> readRecorded;
    QMap<QString, QVariant> recorded;

    explicit AdjShown(AdjScene& s)
        : host(PanelHost::forLayer(s.layer(), &s.ws)),
          panel(host ? qobject_cast<Panel*>(host->panel()) : nullptr)
    {
        if (!panel)
            return;
        panel->recording = true;
        QObject::connect(panel, &BaseAutomationUI::WriteCommand, panel,
                         [this](const char* tag, WorkSpace*, SettingsGroupRO* params) {
                             commands << QString::fromUtf8(tag);
                             if (!params)
                                 return;
                             for (const QString& key : params->allKeys())
                                 recorded[key] = params->value(key);
                             if (readRecorded)
                                 readRecorded(*params);
                         });
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
    // A test that stopped early still closes its pop-up before the scene goes.
    ~AdjShown()
    {
        if (host && !host->isFinished() && host->cancelButton())
            host->cancelButton()->click();
    }
    AdjShown(const AdjShown&) = delete;
    AdjShown& operator=(const AdjShown&) = delete;
    QString presetText() const { return panel->form().Presets->combo()->currentText(); }
    QPushButton* defaultsButton() const
    {
        for (QPushButton* b : panel->template findChildren<QPushButton*>())
            if (b->text() == "Defaults")
                return b;
        return nullptr;
    }
};

// OK keeps one "Adjustment Property" state and one command that holds the
// changed values; Undo gives back the fixture.
template <class Panel>
void expectKeptOnceAndUndone(AdjScene& s, AdjShown<Panel>& shown, int statesBefore, const std::vector<int>& fixture,
                             const std::vector<std::pair<const char*, double>>& changed = {})
{
    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), statesBefore + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Adjustment Property");
    EXPECT_EQ(shown.commands, (QStringList{"SetAdjustLayerParams"}));
    for (const auto& [key, value] : changed) {
        ASSERT_TRUE(shown.recorded.contains(QLatin1String(key))) << key;
        EXPECT_DOUBLE_EQ(shown.recorded.value(QLatin1String(key)).toDouble(), value) << key;
    }
    s.ws.Undo();
    EXPECT_EQ(s.samples(), fixture);
}

// Types text into a number row's spin box as a user would and ends the
// typing by leaving the box (Return would be the pop-up's OK).
inline void typeInto(QWidget* row, const QString& text)
{
    auto* box = qobject_cast<QAbstractSpinBox*>(row);
    if (!box)
        box = row->findChild<QAbstractSpinBox*>();
    if (!box)
        return;
    QLineEdit* edit = box->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    emit box->editingFinished();
}

// Waits (events running) until done() holds; the rows announce typed
// values after their quiet ticks.
inline bool until(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 5000);
}

} // namespace PanelScene
