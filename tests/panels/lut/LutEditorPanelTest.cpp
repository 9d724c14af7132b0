// End to end through the 3D LUT panel: Create opens the registered LUT
// editor in the floating dock, a moved node and "OK" store the LUT in the
// library, and the layer's composite is the lattice lookup of the picture.
#include "LutCompositeCheck.h"
#include "LutEditorTestSupport.h"

#include "app/ApplicationHooks.h"
#include "app/Locations.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTLibrary.h"
#include "panels/lut/Adj_LUT3D_UI.h"
#include "panels/lut/Adj_LUTedit_UI.h"
#include "panels/lut/LutEditorHook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

namespace {

using namespace PanelScene;

QStringList g_lepMessages;

int lepAnswer(QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons, QWidget*)
{
    g_lepMessages << text;
    return int(QMessageBox::Ok);
}

Adj_LUTedit_UI* lepOpenEditor()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* e = qobject_cast<Adj_LUTedit_UI*>(w))
            return e;
    return nullptr;
}

// Drags the node nearest pure red outward and round, and publishes.
void lepMoveRedNode(Adj_LUTedit_UI* e)
{
    PolarView* view = e->form().framePolarView;
    view->resize(400, 400);
    view->finishJobs();
    view->showPickedColor(QColor(255, 0, 0), true);
    LutEditorTest::dragCurrentNode(view, QPoint(-30, -40));
    LutEditorTest::settlePreview(*e);
    e->OnDefferedUpdate();
    LutEditorTest::settlePreview(*e);
}

class LutEditorPanel : public ::testing::Test {
protected:
    ApplicationHooks savedHooks;
    void SetUp() override
    {
        LUTLibrary* library = LUTLibrary::instance();
        for (const auto& [name, entry] : library->entries())
            if (!name.startsWith(QLatin1Char('.')))
                library->removeLUT(name);
        QDir(Locations::dir(Locations::Kind::UserPresets, QStringLiteral("LUTs"))).removeRecursively();
        savedHooks = applicationHooks();
        ApplicationHooks hooks = savedHooks;
        hooks.runMessageBox = &lepAnswer;
        setApplicationHooks(hooks);
        g_lepMessages.clear();
        registerLutEditor();
    }
    void TearDown() override
    {
        setApplicationHooks(savedHooks);
        setLutEditorMaker({});
    }
};

} // namespace

TEST_F(LutEditorPanel, CreateMoveNodeAndOkStoresTheLutAndRendersIt)
{
    AdjScene s(new Adjustment_LUT3D);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    ASSERT_TRUE(shown.panel->form().btnNewLUT->isEnabled()) << "the editor registers itself";

    bool ran = false;
    int readyAfter = -1;
    QTimer::singleShot(0, [&] {
        Adj_LUTedit_UI* e = lepOpenEditor();
        ASSERT_TRUE(e);
        for (int i = 0; i < 100 && !e->isReady(); ++i)
            QCoreApplication::processEvents();
        readyAfter = e->isReady() ? 1 : 0;
        ASSERT_TRUE(e->isReady());
        LutEditorTest::settlePreview(*e);
        EXPECT_TRUE(e->parentWidget() && e->parentWidget()->isVisible()) << "inside the floating dock";
        lepMoveRedNode(e);
        e->form().lineFName->setText(QStringLiteral("Warm"));
        ran = true;
        e->form().btnSave->click();
    });
    shown.panel->form().btnNewLUT->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(readyAfter, 1);
    EXPECT_TRUE(g_lepMessages.isEmpty()) << g_lepMessages.join(QLatin1Char('|')).toStdString();

    const Adjustment_LUT3D::sParams& record = shown.panel->record();
    EXPECT_EQ(record.name, "Warm.3dl");
    ASSERT_TRUE(record.lut && record.lut->has3D);
    bool listed = false;
    for (const auto& [name, entry] : LUTLibrary::instance()->entries())
        listed |= name == QLatin1String("Warm.3dl");
    EXPECT_TRUE(listed);
    EXPECT_TRUE(QFile::exists(LUTLibrary::instance()->filePath(record)));
    EXPECT_EQ(shown.panel->form().cbLUTs->currentText(), "Warm.3dl");

    const int moved = LutEditorTest::expectLatticeLookup(s, *record.lut);
    EXPECT_GT(moved, 0);
}
