// The LUT editor's keeping endings and the edit made just before them: OK,
// Export LUT and the Hald image keep what the editor shows while that edit
// still waits for its pause or for a busy preview run, which they cancel and
// await (also when it waits on a call to the dialog). Built a second time
// with ThreadSanitizer.
#include "LutEditorTestSupport.h"
#include "app/ApplicationHooks.h"
#include "app/Locations.h"
#include "document/adjustments/LUTFile.h"
#include "document/adjustments/LUTLibrary.h"
#include "gui/widgets/CurvesWidget.h"
#include "panels/PanelServices.h"
#include "panels/lut/Adj_LUTedit_UI.h"
#include "panels/lut/LutSaving.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <thread>

using namespace Orvik;
using LUT = Document::cLUT_1D3_3D;

namespace {

QStringList* g_leeMessages = nullptr;
QString* g_leeChosen = nullptr;

// 64 × 48 in two colours.
DataStorage::PixelPlane leeSample()
{
    using namespace DataStorage;
    PixelPlane p(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {64, 48});
    const std::uint8_t a[3] = {200, 40, 30}, b[3] = {30, 160, 220};
    for (int c = 0; c < 3; ++c) {
        p.getChannelForOverwrite(kChRed + c)->fillRect({0, 0, 32, 48}, &a[c]);
        p.getChannelForOverwrite(kChRed + c)->fillRect({32, 0, 64, 48}, &b[c]);
    }
    return p;
}

float leeMaxDiff(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 1e9f;
    float d = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

class LutEditorEndings : public ::testing::Test {
protected:
    QStringList messages;
    QString chosen;
    ApplicationHooks saved;
    QTemporaryDir dir;

    void SetUp() override
    {
        g_leeMessages = &messages;
        g_leeChosen = &chosen;
        saved = applicationHooks();
        ApplicationHooks hooks = saved;
        hooks.runMessageBox = [](QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons, QWidget*) {
            *g_leeMessages << text;
            return int(QMessageBox::Yes);
        };
        setApplicationHooks(hooks);
        Document::setPanelFileChooser(
            [](bool, QWidget*, const QString&, const QString&, const QString&) { return *g_leeChosen; });
        Document::LUTLibrary* library = Document::LUTLibrary::instance();
        for (const auto& [name, entry] : library->entries())
            if (!name.startsWith(QLatin1Char('.')))
                library->removeLUT(name);
    }
    void TearDown() override
    {
        setApplicationHooks(saved);
        Document::setPanelFileChooser({});
        g_leeMessages = nullptr;
        g_leeChosen = nullptr;
    }

    enum Ending { Ok, Export, Hald };
    enum Edit { Node, Curve, CubeBox, HaldLevel };
    // The preview run when the edit and the ending come: none, one held
    // until cancelled, one that first waits on a call to the dialog.
    enum Run { Idle, Held, Blocking };
    struct Row {
        Ending ending;
        Edit edit;
        Run run;
    };
    void runRow(const Row& r, const QString& name);
};

} // namespace

TEST_F(LutEditorEndings, TheEditJustBeforeAnEndingIsInWhatItKeeps)
{
    const Row rows[] = {
        {Ok, Node, Idle},     {Ok, Curve, Idle},       {Ok, Node, Blocking},
        {Export, Node, Idle}, {Export, CubeBox, Idle}, {Export, Curve, Held},
        {Hald, Node, Idle},   {Hald, CubeBox, Idle},   {Hald, HaldLevel, Held},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        runRow(rows[i], QStringLiteral("Row%1").arg(i));
    }
}

void LutEditorEndings::runRow(const Row& r, const QString& name)
{
    messages.clear();
    chosen = dir.path() + QLatin1Char('/') + name;

    std::atomic<bool> inside{false}; // outlives the dialog's last run
    Document::Adjustment_LUT3D::sParams desc;
    Adj_LUTedit_UI dlg(true);
    Ui_Adj_LUTedit_UIClass& ui = dlg.form();
    LutEditorTest::openOn(dlg, desc, leeSample());
    PolarView* view = ui.framePolarView;
    view->resize(400, 400);
    view->finishJobs();
    // Both parts in the input-range .cube; one node moved and published.
    ui.cboxFormat->setCurrentIndex(2);
    ui.radio1D->click();
    const int node = (4 - 1) * 8 + 1 + 1;
    LutEditorTest::dragNode(view, node, {25, 30});
    LutEditorTest::settlePreview(dlg);
    dlg.OnDefferedUpdate();
    LutEditorTest::settlePreview(dlg);
    ASSERT_FALSE(dlg.updatePending());
    ASSERT_TRUE(desc.lut && desc.lut->has3D);
    const std::vector<float> before = desc.lut->lattice.nodes;

    if (r.run != Idle) {
        // As the real tile work, it stops on the cancel flag.
        Adj_LUTedit_UI* d = &dlg;
        const bool blocking = r.run == Blocking;
        dlg.previewWorker().tileWork =
            [&inside, d, blocking](LUT::ptr_t, bool, const DataStorage::PixelPlane&, DataStorage::PixelPlane&,
                                   const DataStorage::Region&, DataStorage::ProgressData* progress) {
                inside = true;
                if (blocking)
                    QMetaObject::invokeMethod(
                        d, [] {}, Qt::BlockingQueuedConnection);
                while (!progress->isCancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            };
        dlg.OnDefferedUpdate(); // a new version: the run computes again
        while (!inside)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(dlg.previewBusy());
    }

    switch (r.edit) {
    case Node:
        LutEditorTest::dragNode(view, node, {-40, 10});
        break;
    case Curve: {
        ui.chkAllChs->setChecked(true);
        const int curve = ui.curveBox->currentCurve();
        ui.curveBox->setCurvePoints(curve, {{0, 0}, {0.5f, 0.8f}, {1, 1}});
        dlg.OnCurveBoxChanged(curve);
        break;
    }
    case CubeBox:
        ui.sboxCubeSize->setValue(16);
        break;
    case HaldLevel:
        ui.cboxHaldLevel->activated(ui.cboxHaldLevel->findText(QStringLiteral("4")));
        break;
    }
    const int size = ui.sboxCubeSize->value();
    ASSERT_EQ(size, r.edit == CubeBox || r.edit == HaldLevel ? 16 : 25);
    // What the editor shows now, by the grid's own lattice rule.
    LUT expected;
    expected.set3DSize(size);
    expected.has3D = view->makeLUTbyOffs(view->colorSpace(), view->offsets(), expected.lattice.nodes, size);
    ASSERT_TRUE(expected.has3D);
    if (r.edit == Node)
        ASSERT_GT(leeMaxDiff(expected.lattice.nodes, before), 0.01f) << "the second drag changes the lattice";

    QString path;
    switch (r.ending) {
    case Ok:
        ui.lineFName->setText(name);
        ui.btnSave->click();
        EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
        path = QDir::fromNativeSeparators(Locations::dir(Locations::Kind::UserPresets, "LUTs")) +
               QLatin1Char('/') + name + ".cube";
        break;
    case Export:
        ui.lineFName->setText(name);
        ui.btnSaveAs->click();
        path = chosen + ".cube";
        break;
    case Hald:
        ui.lineFName->setText(name);
        ui.btnSaveHald->click();
        path = chosen + ".png";
        break;
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    if (r.run != Idle) {
        // The cancelled run's end was taken over: nothing of it reaches the
        // run the publication started.
        QCoreApplication::sendPostedEvents(&dlg, QEvent::MetaCall);
        EXPECT_TRUE(dlg.previewBusy());
    }
    ASSERT_TRUE(QFile::exists(path)) << qPrintable(path);

    if (r.ending == Hald) {
        const QImage image(path);
        const int level = size == 16 ? 4 : 5; // the cube size is the level's square
        const QImage want = Document::LutSaving::haldImage(expected, level);
        ASSERT_EQ(image.size(), want.size());
        int differing = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                differing += (image.pixel(x, y) & 0xffffff) != (want.pixel(x, y) & 0xffffff);
        EXPECT_EQ(differing, 0);
    } else {
        // The file, through the library's reader.
        Document::Adjustment_LUT3D::sParams back;
        QFile file(path);
        ASSERT_TRUE(Document::LUTFile::readCube(file, back));
        ASSERT_TRUE(back.lut);
        ASSERT_EQ(back.lut->lattice.size, size);
        EXPECT_LT(leeMaxDiff(back.lut->lattice.nodes, expected.lattice.nodes), 1e-5f);
        EXPECT_EQ(back.lut->has1D, r.edit == Curve);
        if (r.edit == Curve) {
            ASSERT_EQ(back.lut->size1D, 25);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(back.lut->curves[c][12], 0.8f, 0.03f) << c; // the point (0.5, 0.8)
        }
        // And the caller holds the same.
        ASSERT_TRUE(desc.lut);
        EXPECT_LT(leeMaxDiff(desc.lut->lattice.nodes, expected.lattice.nodes), 1e-6f);
        EXPECT_EQ(desc.lut->has1D, r.edit == Curve);
    }
    view->finishJobs();
}
