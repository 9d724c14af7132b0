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
#include "panels/lut/FloatingLUT.h"
#include "panels/lut/LutEditorHook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>
#include <QTimer>

#include <cmath>

namespace {

using namespace PanelScene;

// Filled by lepAnswer and emptied in SetUp, so what a test reads here was shown during that test.
// It sits outside the fixture because the hook is a plain function with no access to fixture
// members.
QStringList g_lepMessages;

// Answers Ok at once instead of opening a modal box, which would wait for a user. The text is kept
// so that a test can fail on an unexpected message.
int lepAnswer(QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons, QWidget*)
{
    g_lepMessages << text;
    return int(QMessageBox::Ok);
}

// The panel creates the editor inside its button handler and the tests get no pointer to it, so it
// is searched for among all live widgets. Gives the first match, or null when no editor exists.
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
    // Settled before publishing, so that OnDefferedUpdate acts now and not on a later timer;
    // settled again afterwards to take over the run which that publication starts.
    LutEditorTest::settleAllPreviews(*e);
    e->OnDefferedUpdate();
    LutEditorTest::settleAllPreviews(*e);
}

class LutEditorPanel : public ::testing::Test {
protected:
    ApplicationHooks savedHooks;
    void SetUp() override
    {
        LUTLibrary* library = LUTLibrary::instance();
        // Entries whose name starts with a dot stay; the rest go, so a "Warm.3dl" from an earlier
        // test cannot satisfy the listing check.
        for (const auto& [name, entry] : library->entries())
            if (!name.startsWith(QLatin1Char('.')))
                library->removeLUT(name);
        QDir(Locations::dir(Locations::Kind::UserPresets, QStringLiteral("LUTs"))).removeRecursively();
        // Copied before the override, so TearDown can put back the whole set.
        savedHooks = applicationHooks();
        ApplicationHooks hooks = savedHooks;
        hooks.runMessageBox = &lepAnswer;
        setApplicationHooks(hooks);
        g_lepMessages.clear();
        // Must precede the creation of the panel, whose New button the first test expects to be
        // enabled.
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
    // The click on btnNewLUT returns only once the editor has closed, so the steps inside the
    // editor are queued beforehand and run from the event loop which that click keeps going. A
    // failed ASSERT leaves only the lambda; ran then stays false and fails the test outside.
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
        // An editor left open would keep the outer click from returning, so it is reported and
        // closed by force.
        if (e->isVisible()) {
            ADD_FAILURE() << "the editor stayed open";
            e->reject();
        }
    });
    shown.panel->form().btnNewLUT->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(readyAfter, 1);
    EXPECT_TRUE(g_lepMessages.isEmpty()) << g_lepMessages.join(QLatin1Char('|')).toStdString();

    const Adjustment_LUT3D::sParams& record = shown.panel->record();
    // The name was typed without an extension; the stored one carries ".3dl".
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

// The primary screen at another size for one test (the offscreen screen is 800 x 600).
struct LepScreenSize {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Initialised before the constructor body runs, so both hold the values from before the
    // change.
    QRect geometry = screen->geometry(), available = screen->availableGeometry();
    explicit LepScreenSize(QSize size)
    {
        // Full and available geometry are made equal, so no strip is reserved: for 1600 x 1000 the
        // available height is 1000.
        QWindowSystemInterface::handleScreenGeometryChange(screen, QRect(QPoint(), size), QRect(QPoint(), size));
        // Delivers the queued change now, so the caller sees the new size as soon as the object
        // exists.
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    ~LepScreenSize()
    {
        QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, available);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
};

TEST_F(LutEditorPanel, EditorButtonsLieInsideTheDockAtItsStartSize)
{
    // Declared first and so destroyed last: the panel and dock live entirely on the larger screen,
    // and the old size returns even after a failed ASSERT.
    const LepScreenSize screen({1600, 1000});
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().height(), 1000);
    AdjScene s(new Adjustment_LUT3D);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        Adj_LUTedit_UI* e = lepOpenEditor();
        ASSERT_TRUE(e);
        for (int i = 0; i < 100 && !e->isReady(); ++i)
            QCoreApplication::processEvents();
        QWidget* dock = e->parentWidget();
        while (dock && !qobject_cast<GUI::FloatingLUT*>(dock))
            dock = dock->parentWidget();
        ASSERT_TRUE(dock);
        // The fitting is queued after the show.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        int checked = 0;
        for (QAbstractButton* b : e->findChildren<QAbstractButton*>()) {
            // Visibility is judged relative to the editor, which skips buttons hidden within it,
            // for example on a hidden page.
            if (!b->isVisibleTo(e))
                continue;
            // In dock coordinates the whole button must fit: one at y 960 with height 30 ends at
            // row 989 and fails in a dock 980 high.
            const QRect r(b->mapTo(dock, QPoint(0, 0)), b->size());
            EXPECT_TRUE(dock->rect().contains(r)) << b->objectName().toStdString() << " at " << r.y() << "+"
                                                  << r.height() << " in " << dock->height();
            ++checked;
        }
        // Without this, a search that found no visible button would pass.
        EXPECT_GT(checked, 0);
        ran = true;
        e->form().btnCancel->click();
    });
    shown.panel->form().btnNewLUT->click();
    ASSERT_TRUE(ran);
}
