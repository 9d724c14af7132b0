/*
 * Puts one adjustment layer over a horizontal ramp so that a test can drive the layer's panel and
 * read the effect back as composite samples. Scene builds the document and workspace and pumps
 * events until the scene graph comes to rest; ToneShown then opens the panel for that layer and
 * collects the tags of the commands it writes. The sample reader waits for the graph again, so a
 * test may change the layer and read straight away. A Scene has to outlive the ToneShown made from
 * it, since the host is handed the scene's layer and workspace by pointer.
 */
#pragma once
// A levels or curves layer over a 256 × 8 ramp (x is every colour
// sample) in a workspace shown in an image window, its panel shown by a
// host with the commands it records, and mouse moves that carry buttons.
#include "PresetsTestSupport.h"
#include "document/scenegraph/GraphHarness.h"
#include "view/ImageWindowFixture.h"

#include "app/SettingsGroup.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "panels/PanelHost.h"
#include "view/WorkSpaceViewLink.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

namespace ToneTest {

using namespace Orvik;
using namespace Orvik::Document;

constexpr std::uint32_t kRampId = 1;
constexpr std::uint32_t kToneId = 2;
constexpr std::uint32_t kGray = 0x2002, kCmyk = 0x21E0, kLab = 0x2E00;

// The graph has to be idle, with no validation pending and no work running, in the same pass;
// false means 60 seconds went by first.
inline bool settle(Document::Detail::cSceneGraph& g)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (g.GetRunState() == Document::Detail::cSceneGraph::Idle && !g.ValidationPending() && !g.IsWorking())
            return true;
    }
    return false;
}

struct Scene {
    // Declared ahead of link, which takes its window pointer from here; members are destroyed in
    // reverse, so the link goes before the window.
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};
    WorkSpace ws{3, false};
    PanelsTest::PresetFolders folders;

    explicit Scene(Adjustment* adjustment, std::uint32_t channels = TestSupport::kRgba, bool window = true)
    {
        auto* adjust = new AdjustLayer;
        adjust->SetId(kToneId);
        adjust->SetAdjustment(Adjustment::ptr_t(adjustment));
        adjust->SetBlendChannels(DataStorage::ChannelSet(channels));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // Channel 13 is 255 throughout; the other channels hold x, so the sample at x = 100 is 100
        // in all 8 rows.
        const PlanePtr ramp = TestSupport::planeFrom(
            ISize{256, 8}, [](int ch, int x, int) { return std::uint8_t(ch == 13 ? 255 : x); }, channels);
        DocumentData::ptr_t doc = TestSupport::documentOf(
            ISize{256, 8}, {Layer::ptr_t(adjust), Layer::ptr_t(TestSupport::newRaster(kRampId, ramp, 0, 0))});
        doc.data()->SetChannels(DataStorage::ChannelSet(channels));
        ws.SetDocument(doc);
        if (window)
            ws.ConnectImageWindow(&link);
        settle(*ws.SceneGraph());
    }
    ~Scene()
    {
        // Runs the queued deleteLater deletions while the workspace still exists and is still
        // connected.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }
    AdjustLayer* layer() const
    {
        return qobject_cast<AdjustLayer*>(ws.GetDocument()->FindLayer(kToneId).data());
    }
    // The first colour sample of the composite at x.
    int composite(int x)
    {
        settle(*ws.SceneGraph());
        const PlanePtr& p = ws.GetCompositePlane(2);
        return TestSupport::pixelAt(*p, x, 3).r;
    }
    std::vector<int> row()
    {
        std::vector<int> out;
        for (int x = 0; x < 256; ++x)
            out.push_back(composite(x));
        return out;
    }
    int states() const
    {
        std::vector<UndoTreeDocument::ptr_t> before;
        ws.UndoTree().DocumentsBefore(before);
        return int(before.size());
    }
};

template <class Panel> struct ToneShown {
    PanelHost* host;
    Panel* panel;
    QStringList commands;

    // The host is declared first and so is set before the panel's initialiser uses it. With no
    // host, or a panel of another type, panel stays null and nothing is connected or shown.
    explicit ToneShown(Scene& s)
        : host(PanelHost::forLayer(s.layer(), &s.ws)), panel(host ? qobject_cast<Panel*>(host->panel()) : nullptr)
    {
        if (!panel)
            return;
        panel->recording = true;
        QObject::connect(panel, &BaseAutomationUI::WriteCommand, panel,
                         [this](const char* tag, WorkSpace*, SettingsGroupRO*) {
                             commands << QString::fromUtf8(tag);
                         });
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents(); // the composite and histograms
        QCoreApplication::processEvents();
    }
};

inline void sendMove(QWidget* w, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace ToneTest
