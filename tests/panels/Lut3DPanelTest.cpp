// The 3D LUT panel through its host on a one-layer document: choosing,
// importing (overwrite question, refused files, leading dots), exporting,
// deleting and editing through the registered editor, with the composite
// compared against the LUT's own mapping of the fixture.
#include "PanelSceneSupport.h"

#include "app/ApplicationHooks.h"
#include "app/Locations.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTLibrary.h"
#include "panels/PanelServices.h"
#include "panels/lut/Adj_LUT3D_UI.h"
#include "panels/lut/FloatingLUT.h"
#include "panels/lut/LutEditorHook.h"
#include "support/FileBytes.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <deque>

namespace Lut3DPanelTest {

using namespace PanelScene;

// Linear maps stay exact under either lattice interpolation.
using Mix = std::array<std::array<double, 4>, 3>; // per output: r, g, b weights, offset
// The weights and the offset of each row add up to 1 and none is negative, so results stay within
// 0 to 1 and no clamping can blur the comparison. Black, for example, becomes 0, 0.2, 0.05 and
// white stays white.
const Mix kWarm = {{{0.6, 0.3, 0.1, 0.0}, {0.1, 0.7, 0.0, 0.2}, {0.0, 0.05, 0.9, 0.05}}};
// Each output is 1 minus its own input. This is far enough from kWarm that a render with the wrong
// LUT cannot pass within the tolerance of one level.
const Mix kInvert = {{{-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 0, -1, 1}}};

double mixed(const Mix& m, int k, double r, double g, double b)
{
    return m[k][0] * r + m[k][1] * g + m[k][2] * b + m[k][3];
}

// Writes the mix as a .cube file sampled on n points per axis. With n = 5 the inputs are 0, 0.25,
// 0.5, 0.75 and 1, which gives 125 lines. n has to be at least 2, as the step divides by n - 1.
QByteArray cubeText(const Mix& m, const char* title, int n = 5)
{
    QByteArray text = "TITLE \"" + QByteArray(title) + "\"\nLUT_3D_SIZE " + QByteArray::number(n) + "\n";
    // Red changes fastest and blue slowest, the order in which the .cube format lists its entries.
    // Swapping the loops would exchange the axes of the LUT.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                for (int k = 0; k < 3; ++k)
                    text += QByteArray::number(mixed(m, k, r / double(n - 1), g / double(n - 1), b / double(n - 1)),
                                               'f', 6) +
                            (k < 2 ? " " : "\n");
    return text;
}

QString userFolder()
{
    return QDir::fromNativeSeparators(Locations::dir(Locations::Kind::UserPresets, QStringLiteral("LUTs")));
}

// The fixture under the mix, 8-bit.
std::vector<int> expectedUnder(const Mix& m)
{
    // Three values per pixel, row by row over 256 x 8 pixels, 6144 in all. largestDifference()
    // compares by index, so this has to be the order in which the scene returns its samples.
    std::vector<int> out;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto c = fixtureColour(x, y);
            for (int k = 0; k < 3; ++k)
                out.push_back(int(std::lround(255 * mixed(m, k, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0))));
        }
    return out;
}

int largestDifference(const std::vector<int>& a, const std::vector<int>& b)
{
    // Lists of different length cannot be compared pair by pair. 1 << 20 is far above the 255 that
    // two 8-bit samples can differ by, so a check against 1 fails instead of reading past the
    // shorter list.
    if (a.size() != b.size())
        return 1 << 20;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// A stand-in for the LUT editor: edits the record as told, then ends.
class FakeEditor : public QDialog {
    Q_OBJECT
public:
    // Gets the record to change in place and returns whether the dialog is accepted. Left unset,
    // the editor ends as rejected.
    std::function<bool(Adjustment_LUT3D::sParams&)> edit;
    // Borrowed from the caller of the editor maker. It has to stay valid until exec() has
    // returned.
    Adjustment_LUT3D::sParams* record = nullptr;
    bool sawDock = false;
    std::function<void()> onExec;
signals:
    void DefferedUpdate();

public:
    // Plays a whole editing session without a user. It notes what the surroundings look like, lets
    // the test look around through onExec, and queues the edit to run once the dialog's event loop
    // has started.
    int exec() override
    {
        sawDock = qobject_cast<GUI::FloatingLUT*>(parentWidget()) != nullptr && parentWidget()->isVisible();
        if (onExec)
            onExec();
        // done() has an effect on exec() only once its loop is running; called earlier, it would
        // leave the dialog waiting for a user. The zero timer postpones edit and done() to the
        // first turn of that loop.
        QTimer::singleShot(0, this, [this] {
            const bool ok = edit && edit(*record);
            // Sent while the dialog is still open and after the record has changed, for a rejected
            // edit as well as an accepted one.
            emit DefferedUpdate();
            done(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        return QDialog::exec();
    }
};

class Lut3DPanel;
// Lets the message box hook, a lambda without captures, find the running test. Set in SetUp() and
// cleared in TearDown() after the old hooks are back.
Lut3DPanel* g_current = nullptr;

// Replaces whatever would wait for a user. Message boxes are answered from a queue and logged,
// file choosers return preset paths, and the LUT editor is a scripted one. A test fills these
// members before it clicks the button that needs them.
class Lut3DPanel : public ::testing::Test {
protected:
    ApplicationHooks savedHooks;
    QTemporaryDir files;
    // Taken from the front, one for each message box. Once the queue is empty the answer is Ok, so
    // plain error messages need no entry.
    std::deque<int> answers;
    QStringList messages;
    // Returned by the import chooser at each call until a test assigns another list.
    QStringList chosen;
    QString saveAnswer;
    QString saveFilter;
    // The editor made last. It is not owned here and is deleted together with its dock, so a test
    // that looks at it afterwards needs a QPointer.
    FakeEditor* editor = nullptr;
    // Copied into an editor when that editor is made, so it has to be set before the edit button
    // is clicked.
    std::function<bool(Adjustment_LUT3D::sParams&)> editorEdit;
    std::function<void()> editorExec;

    void SetUp() override
    {
        // Without a maker the panel disables its button for a new LUT. Tests that edit call
        // installEditor() before they open the panel.
        setLutEditorMaker({});
        // The user's LUTs of earlier tests go; installed ones stay.
        LUTLibrary* library = LUTLibrary::instance();
        for (const auto& [name, entry] : library->entries())
            if (!name.startsWith(QLatin1Char('.')))
                library->removeLUT(name);
        // Clears the files as well as the library entries. The folder itself is gone afterwards,
        // so tests that write into it directly have to create it again.
        QDir(userFolder()).removeRecursively();
        // Emptied so that the geometry found after an editor run was written by that run.
        setPanelSetting(QStringLiteral("Filters/LastLUTsGeometry"), QVariant());
        savedHooks = applicationHooks();
        ApplicationHooks hooks = savedHooks;
        g_current = this;
        hooks.runMessageBox = [](QMessageBox::Icon icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons, QWidget*) { return g_current->answer(icon, text); };
        setApplicationHooks(hooks);
        setPanelFilesChooser([this](QWidget*, const QString&, const QString&, const QString&) { return chosen; });
        setPanelFileChooser([this](bool, QWidget*, const QString&, const QString&, const QString& filter) {
            saveFilter = filter;
            return saveAnswer;
        });
    }
    void TearDown() override
    {
        // The choosers and the editor maker capture this test object, and the hook reaches it
        // through g_current. They are taken out before the object is destroyed.
        setApplicationHooks(savedHooks);
        g_current = nullptr;
        setPanelFilesChooser({});
        setPanelFileChooser({});
        setLutEditorMaker({});
    }
public:
    int answer(QMessageBox::Icon icon, const QString& text)
    {
        // Logged as the icon's number, a colon and the text. A question thus starts with "4:" and
        // a critical message with "3:", which lets one string check cover both the kind and the
        // wording.
        messages << QString::number(int(icon)) + QLatin1Char(':') + text;
        if (answers.empty())
            return int(QMessageBox::Ok);
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

protected:
    void installEditor()
    {
        // The editor gets the address of the caller's record and not a copy, so its changes are
        // visible to the panel as soon as they are made. The maker reads editorEdit and editorExec
        // at each call, so a test can change them between two runs.
        setLutEditorMaker([this](bool, Adjustment_LUT3D::sParams& record, const DataStorage::PixelPlane&) {
            editor = new FakeEditor;
            editor->setWindowTitle(QStringLiteral("LUT editor"));
            editor->record = &record;
            editor->edit = editorEdit;
            editor->onExec = editorExec;
            return editor;
        });
    }
    // Writes into the temporary folder, away from the user's LUT folder, so an import has a real
    // copy to make. The file name matters because the LUT is listed under it.
    QString fileWith(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.path() + QLatin1Char('/') + name;
        OrvikTest::writeFileBytes(path, bytes);
        return path;
    }
    // QComboBox marks its separators with this accessible description. They are returned as "--",
    // which lets a test check where the groups of the list divide.
    static QStringList entries(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << (box->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")
                        ? QStringLiteral("--")
                        : box->itemText(i));
        return out;
    }
    // Takes the library name, kept as the item's data, which has a leading dot for installed LUTs
    // where the shown text has none. activated() is emitted by hand because setCurrentIndex() does
    // not send it. The key has to be listed, as findData() otherwise gives -1.
    static void choose(Adj_LUT3D_UI* panel, const QString& key)
    {
        QComboBox* box = panel->form().cbLUTs;
        const int i = box->findData(key);
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
};

TEST_F(Lut3DPanel, ImportedLutRendersAndOkKeepsOneUndoableState)
{
    AdjScene s(new Adjustment_LUT3D);
    const std::vector<int> fixture = s.samples();
    const int before = s.states();
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    const Adj_LUT3D_UI::Form& f = shown.panel->form();
    EXPECT_FALSE(f.bnExport->isEnabled());
    EXPECT_FALSE(f.bnDelete->isEnabled());
    EXPECT_FALSE(f.btnNewLUT->isEnabled()) << "no editor registered";
    EXPECT_EQ(f.cbLUTs->currentIndex(), -1);
    EXPECT_EQ(f.cbLUTs->property("PlaceholderText").toString(), "Choose 3DLUT file");
    EXPECT_TRUE(f.radioTetrahedral->isChecked());

    // Both files are imported in one go and the first becomes the current LUT. The second is only
    // listed, ready to be chosen further down.
    chosen = QStringList{fileWith("Warm.cube", cubeText(kWarm, "warm look")), fileWith("Invert.cube", cubeText(kInvert, "inv"))};
    f.bnImport->click();
    EXPECT_EQ(shown.panel->record().name, "Warm.cube");
    EXPECT_EQ(f.cbLUTs->currentText(), "Warm.cube");
    // The status line shows the TITLE from the file and not its name.
    EXPECT_EQ(f.sStatus->text(), "warm look");
    EXPECT_TRUE(f.bnExport->isEnabled() && f.bnDelete->isEnabled());
    // One level of tolerance leaves room for rounding on the way through the lattice and its
    // six-decimal values.
    EXPECT_LE(largestDifference(s.samples(), expectedUnder(kWarm)), 1);
    EXPECT_EQ(panelSetting(QStringLiteral("Filters/LastLUTsPath")).toString(), chosen.first());

    // Another LUT: rendered at once, interpolation back to tetrahedral.
    f.radioTrilinear->click();
    EXPECT_TRUE(shown.panel->record().trilinear);
    // Trilinear was switched on just before, so the return to tetrahedral can be seen as an effect
    // of choosing another LUT.
    choose(shown.panel, QStringLiteral("Invert.cube"));
    EXPECT_FALSE(shown.panel->record().trilinear);
    EXPECT_TRUE(f.radioTetrahedral->isChecked());
    EXPECT_LE(largestDifference(s.samples(), expectedUnder(kInvert)), 1);

    expectKeptOnceAndUndone(s, shown, before, fixture);
}

TEST_F(Lut3DPanel, TrilinearLayerOpensWithTrilinearChecked)
{
    // SetUp() has removed the folder, so the first write can fail. The right side of the || then
    // creates the folder and writes again.
    OrvikTest::writeFileBytes(userFolder() + "/Warm.cube", cubeText(kWarm, "w")) ||
        (QDir().mkpath(userFolder()),
         OrvikTest::writeFileBytes(userFolder() + "/Warm.cube", cubeText(kWarm, "w")));
    LUTLibrary::instance()->importFile(QStringLiteral("Warm.cube"));
    auto* lut = new Adjustment_LUT3D;
    // Only the name and the interpolation are set, not the LUT's data. The check on hasData()
    // below shows that the panel looks the data up in the library by name.
    lut->params.name = QStringLiteral("Warm.cube");
    lut->params.trilinear = true;
    AdjScene s(lut);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_TRUE(shown.panel->form().radioTrilinear->isChecked());
    EXPECT_EQ(shown.panel->form().cbLUTs->currentText(), "Warm.cube");
    EXPECT_TRUE(shown.panel->record().hasData());
}

// Puts one case of each kind into a single import and tells them apart by the files on disk, the
// messages in their order and the list. A refused file does not stop the ones after it.
TEST_F(Lut3DPanel, ImportAsksBeforeOverwritingAndRefusesWhatTheReadersRefuse)
{
    QDir().mkpath(userFolder());
    // An invert LUT, while the imported files of the same names hold other bytes. Comparing the
    // bytes therefore shows whether the old file was replaced.
    const QByteArray kept = cubeText(kInvert, "kept");
    OrvikTest::writeFileBytes(userFolder() + "/B.cube", kept);
    OrvikTest::writeFileBytes(userFolder() + "/D.cube", kept);
    LUTLibrary::instance()->importFile(QStringLiteral("B.cube"));
    LUTLibrary::instance()->importFile(QStringLiteral("D.cube"));
    AdjScene s(new Adjustment_LUT3D);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);

    QByteArray huge = "LUT_3D_SIZE 300\n";
    // A and C are new, B exists already, D exists but its new file is broken, E announces a size
    // that is refused, and .x starts with the dot that marks installed LUTs.
    chosen = QStringList{fileWith("A.cube", cubeText(kWarm, "a")), fileWith("B.cube", cubeText(kWarm, "b")),
              fileWith("C.cube", cubeText(kWarm, "c")), fileWith("D.cube", "LUT_3D_SIZE 2\n0 0 0\nnot numbers\n"),
              fileWith("E.cube", huge), fileWith(".x.cube", cubeText(kWarm, "x"))};
    // A single answer is enough. B asks the only question, as D is refused for its content before
    // an overwrite question comes up, and the two error messages get Ok.
    answers = {QMessageBox::No};
    shown.panel->form().bnImport->click();

    EXPECT_EQ(shown.panel->record().name, "A.cube") << "the first imported LUT is current";
    EXPECT_EQ(OrvikTest::fileBytes(userFolder() + "/B.cube"), kept) << "No keeps the old file";
    EXPECT_EQ(OrvikTest::fileBytes(userFolder() + "/D.cube"), kept) << "a refused file copies nothing";
    EXPECT_TRUE(QFile::exists(userFolder() + "/C.cube"));
    EXPECT_FALSE(QFile::exists(userFolder() + "/E.cube"));
    // The leading dot is dropped on import. Kept, it would make a user's file count as an
    // installed LUT, which the panel does not let the user delete.
    EXPECT_TRUE(QFile::exists(userFolder() + "/x.cube")) << "no pseudo installed LUT";
    EXPECT_FALSE(QFile::exists(userFolder() + "/.x.cube"));
    ASSERT_EQ(messages.size(), 3) << qPrintable(messages.join('|'));
    EXPECT_TRUE(messages[0].startsWith(QString::number(QMessageBox::Question) + ":3D LUT \""));
    EXPECT_TRUE(messages[0].endsWith("B.cube\"\nalready exist, override ?"));
    EXPECT_TRUE(messages[1].startsWith(QString::number(QMessageBox::Critical) + ":")) << qPrintable(messages[1]);
    EXPECT_TRUE(messages[1].contains("D.cube"));
    EXPECT_TRUE(messages[2].contains("E.cube"));
    // D.cube is still listed because the entry from before the import survives the refusal. E.cube
    // never had one.
    const QStringList list = entries(shown.panel->form().cbLUTs);
    for (const char* name : {"A.cube", "B.cube", "C.cube", "D.cube", "x.cube"})
        EXPECT_TRUE(list.contains(name)) << name;
    EXPECT_FALSE(list.contains("E.cube"));
}

// When a file is imported under the name that is already current, the name in the record cannot
// show the change. The edit counter goes up by one instead, and the composite has to follow the
// new contents.
TEST_F(Lut3DPanel, ReimportingTheCurrentLutBumpsTheCounterAndRerenders)
{
    AdjScene s(new Adjustment_LUT3D);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    chosen = QStringList{fileWith("Look.cube", cubeText(kWarm, "first"))};
    shown.panel->form().bnImport->click();
    EXPECT_LE(largestDifference(s.samples(), expectedUnder(kWarm)), 1);
    const int count = shown.panel->record().editCount;

    // The same file name with other contents; fileWith() overwrites the source file of the first
    // import.
    chosen = QStringList{fileWith("Look.cube", cubeText(kInvert, "second"))};
    answers = {QMessageBox::Yes};
    shown.panel->form().bnImport->click();
    EXPECT_EQ(shown.panel->record().name, "Look.cube");
    EXPECT_EQ(shown.panel->record().editCount, count + 1);
    EXPECT_EQ(shown.panel->form().sStatus->text(), "second");
    EXPECT_LE(largestDifference(s.samples(), expectedUnder(kInvert)), 1);
}

TEST_F(Lut3DPanel, DeletingTheLastUserLutAsksAndTakesItsSeparator)
{
    // An installed LUT made in memory and registered under a name with a leading dot. It has no
    // file in the user's folder and keeps the list from becoming empty when the user's last LUT
    // goes.
    auto installed = std::make_shared<cLUT_1D3_3D>();
    installed->set3DSize(2);
    installed->has3D = true;
    Adjustment_LUT3D::sParams builtIn;
    builtIn.name = QStringLiteral(".Installed.cube");
    builtIn.lut = installed;
    LUTLibrary::instance()->registerIfMissing(builtIn);

    AdjScene s(new Adjustment_LUT3D);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    const Adj_LUT3D_UI::Form& f = shown.panel->form();
    chosen = QStringList{fileWith("Mine.cube", cubeText(kWarm, "mine"))};
    f.bnImport->click();
    QStringList list = entries(f.cbLUTs);
    ASSERT_GE(list.size(), 3);
    // The user's LUTs come last, after a separator. SetUp() removed those of earlier tests, so
    // this group holds Mine.cube alone.
    EXPECT_EQ(list.mid(list.size() - 2), (QStringList{"--", "Mine.cube"}));
    EXPECT_TRUE(list.contains("Installed.cube"));

    // No comes first and has to leave file and record untouched, so that the same click can be
    // repeated with Yes.
    answers = {QMessageBox::No};
    f.bnDelete->click();
    EXPECT_TRUE(QFile::exists(userFolder() + "/Mine.cube")) << "No deletes nothing";
    EXPECT_EQ(shown.panel->record().name, "Mine.cube");

    answers = {QMessageBox::Yes};
    f.bnDelete->click();
    EXPECT_FALSE(QFile::exists(userFolder() + "/Mine.cube"));
    list = entries(f.cbLUTs);
    EXPECT_FALSE(list.contains("Mine.cube"));
    EXPECT_FALSE(list.contains("--"));
    EXPECT_EQ(f.cbLUTs->currentIndex(), -1);
    EXPECT_FALSE(f.bnExport->isEnabled() || f.bnDelete->isEnabled() || f.btnEditLUT->isEnabled());
    EXPECT_EQ(f.sStatus->text(), "Empty LUT");
    // The mix is the identity, so this is the plain fixture. It is compared exactly, without the
    // tolerance of one level, because no LUT is applied any more.
    EXPECT_EQ(s.samples(), expectedUnder({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}})) << "no LUT left";

    // An installed LUT cannot be deleted.
    choose(shown.panel, QStringLiteral(".Installed.cube"));
    EXPECT_FALSE(f.bnDelete->isEnabled());
}

// An export hands out the bytes of the imported file, title included. The extension is added where
// it is missing, and an existing target is replaced without a question from the panel.
TEST_F(Lut3DPanel, ExportAppendsTheExtensionAndReplacesAnAgreedFile)
{
    AdjScene s(new Adjustment_LUT3D);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    const QByteArray bytes = cubeText(kWarm, "export me");
    chosen = QStringList{fileWith("Out.cube", bytes)};
    shown.panel->form().bnImport->click();

    struct Case {
        const char* chosen;
        const char* written;
    };
    // "copy" gets its extension, while "upper.CUBE" already has one in capitals and stays as it
    // is. The third case repeats the first, so copy.cube exists by then and is written over with
    // no message.
    for (const Case c : {Case{"copy", "copy.cube"}, Case{"upper.CUBE", "upper.CUBE"}, Case{"copy", "copy.cube"}}) {
        saveAnswer = files.path() + "/" + c.chosen;
        shown.panel->form().bnExport->click();
        EXPECT_EQ(OrvikTest::fileBytes(files.path() + "/" + c.written), bytes) << c.written;
        // The remembered path is that of the file as written, with the added extension, and not
        // the text the chooser returned.
        EXPECT_EQ(panelSetting(QStringLiteral("Filters/LastLUTsPath")).toString(), files.path() + "/" + c.written);
    }
    EXPECT_EQ(saveFilter, "3D LUTs (*.cube)");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join('|'));
    EXPECT_FALSE(QFile::exists(files.path() + "/upper.CUBE.cube"));
}

// Runs the editor twice on one panel. The cancelled run covers what happens around the dialog: the
// dock, the pop-up's property and the clean-up. The accepted run covers the move of a user LUT to
// a new name.
TEST_F(Lut3DPanel, EditorRunsInTheDockAndAUserLutSavedUnderANewNameMoves)
{
    installEditor();
    QDir().mkpath(userFolder());
    OrvikTest::writeFileBytes(userFolder() + "/Old.cube", cubeText(kWarm, "old"));
    LUTLibrary::instance()->importFile(QStringLiteral("Old.cube"));
    auto* lut = new Adjustment_LUT3D;
    lut->params.name = QStringLiteral("Old.cube");
    AdjScene s(lut);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    const Adj_LUT3D_UI::Form& f = shown.panel->form();
    ASSERT_TRUE(f.btnEditLUT->isEnabled());
    ASSERT_TRUE(f.btnNewLUT->isEnabled());

    // While the editor runs, the panel's pop-up ignores losing the focus.
    QVariant ignoring;
    QPointer<GUI::FloatingLUT> dock;
    // Runs inside the editor's exec(), the one moment when the property is set and the dock is
    // known to exist. Both are stored here for the checks after the click.
    editorExec = [&] {
        ignoring = shown.host->popup()->property("IgnoreAll");
        dock = shown.panel->dock();
    };
    // Cancelled: nothing moves.
    editorEdit = [](Adjustment_LUT3D::sParams& r) {
        // Changes the record and then cancels. The trilinear button is checked afterwards all the
        // same, so this part of an edit outlives the rejection.
        r.trilinear = true;
        return false;
    };
    f.btnEditLUT->click();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->sawDock);
    EXPECT_TRUE(ignoring.toBool());
    EXPECT_FALSE(shown.host->popup()->property("IgnoreAll").isValid()) << "removed afterwards";
    EXPECT_TRUE(f.radioTrilinear->isChecked()) << "the editor's interpolation reaches the buttons";
    EXPECT_TRUE(panelSetting(QStringLiteral("Filters/LastLUTsGeometry")).toByteArray().size() > 0);
    EXPECT_TRUE(QFile::exists(userFolder() + "/Old.cube"));
    // The editor dies in its dock, and the emptied dock goes after it.
    QPointer<QDialog> dying(editor);
    ASSERT_TRUE(dock);
    // No event loop is running at this point of the test, so the deferred deletions are delivered
    // by hand. This one call has to take both the editor and the dock.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dying);
    EXPECT_FALSE(dock);

    // Works on a copy and assigns it to the record only after saveLUT() has succeeded, so a failed
    // save leaves the panel's record as it was.
    editorEdit = [](Adjustment_LUT3D::sParams& r) {
        Adjustment_LUT3D::sParams saved = r;
        saved.name = QStringLiteral("New.cube");
        saved.trilinear = false;
        if (!LUTLibrary::instance()->saveLUT(saved, true))
            return false;
        r = saved;
        return true;
    };
    f.btnEditLUT->click();
    EXPECT_EQ(shown.panel->record().name, "New.cube");
    EXPECT_EQ(f.cbLUTs->currentText(), "New.cube");
    // The old file is removed, so for a user LUT saving under a new name amounts to a rename. The
    // next test shows the other case, an installed LUT that stays.
    EXPECT_FALSE(QFile::exists(userFolder() + "/Old.cube"));
    EXPECT_TRUE(QFile::exists(userFolder() + "/New.cube"));
    EXPECT_EQ(entries(f.cbLUTs).filter("Old.cube").size(), 0);
}

// The counterpart of the move above: the edit is the same, but it starts from a name with a
// leading dot. The original stays in the list next to the new copy.
TEST_F(Lut3DPanel, AnInstalledLutSavedUnderANewNameStays)
{
    installEditor();
    auto data = std::make_shared<cLUT_1D3_3D>();
    data->set3DSize(2);
    data->has3D = true;
    Adjustment_LUT3D::sParams builtIn;
    builtIn.name = QStringLiteral(".Stays.cube");
    builtIn.lut = data;
    LUTLibrary::instance()->registerIfMissing(builtIn);
    auto* lut = new Adjustment_LUT3D;
    // The layer refers to the installed LUT by its library name, dot included. The list further
    // down shows it as "Stays.cube" without the dot.
    lut->params.name = builtIn.name;
    AdjScene s(lut);
    AdjShown<Adj_LUT3D_UI> shown(s);
    ASSERT_TRUE(shown.panel);
    editorEdit = [](Adjustment_LUT3D::sParams& r) {
        Adjustment_LUT3D::sParams saved = r;
        saved.name = QStringLiteral("Copy.cube");
        if (!LUTLibrary::instance()->saveLUT(saved, true))
            return false;
        r = saved;
        return true;
    };
    shown.panel->form().btnEditLUT->click();
    const QStringList list = entries(shown.panel->form().cbLUTs);
    EXPECT_TRUE(list.contains("Stays.cube"));
    EXPECT_TRUE(list.contains("Copy.cube"));
    // The layer now uses the copy, although the installed LUT it was made from is still there.
    EXPECT_EQ(shown.panel->record().name, "Copy.cube");
}

} // namespace Lut3DPanelTest

#include "Lut3DPanelTest.moc"
