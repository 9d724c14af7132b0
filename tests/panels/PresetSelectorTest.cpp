// The preset row through its widgets: naming and saving, refusals, the
// override question, Escape, deleting, other rows following, refused presets.
#include "PresetsTestSupport.h"

#include "app/ApplicationHooks.h"
#include "panels/presets/PresetsUI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

using namespace PanelsTest;
using Orvik::Document::PresetsUI;

// A panel as the row sees it: current parameters, what it was told, and
// which presets it refuses.
class SelectorPanel : public QObject {
    Q_OBJECT
public:
    // Starts at 1 because 0 is the default, and a preset with default parameters is not stored.
    float exposure = 1.f;
    QStringList activated;
    // A value no test uses as an exposure, so nothing is refused until a test sets this.
    float refuse = -1000.f;

public slots:
    void Preset_Activated(QString key) { activated << key; }
    // The qualified name is needed: inside the class, plain exposure means the member, which hides
    // the helper function.
    void Preset_GetParams(Presets::Preset::ptr_t& preset) { preset = PanelsTest::exposure(exposure); }
    // valid is only ever lowered to false, so the caller must set it to true first. A null preset
    // leaves it as it was.
    void Preset_Validate(bool, const Presets::Preset* preset, bool& valid)
    {
        // The cast is unchecked and relies on the row being connected to an exposure list. Exact
        // comparison works because the tests use small whole numbers.
        if (preset && static_cast<const ExposureUI::sPreset*>(preset)->params.exposure == refuse)
            valid = false;
    }
};

namespace {

// Answers the message boxes in order and keeps their texts.
struct BoxAnswers {
    // Static because the hook lambda captures nothing. Two objects alive at once would share one
    // queue, so a test makes only one.
    static inline std::deque<int> answers;
    static inline QStringList texts;
    // Initialised before the constructor's body runs, so it holds the hooks as they were before
    // the replacement.
    Orvik::ApplicationHooks saved = Orvik::applicationHooks();
    BoxAnswers()
    {
        answers.clear();
        texts.clear();
        Orvik::ApplicationHooks hooks = saved;
        hooks.runMessageBox = [](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons,
                                 QWidget*) {
            texts << text;
            // With no answer queued the box returns Ok at once, so an unexpected question cannot
            // block the run; it still shows up in texts.
            if (answers.empty())
                return int(QMessageBox::Ok);
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        Orvik::setApplicationHooks(hooks);
    }
    ~BoxAnswers() { Orvik::setApplicationHooks(saved); }
};

// panel is declared before ui, so the widget is destroyed first and its panel outlives it. The
// list is only pointed to, so tests declare it before their rows.
struct Row {
    SelectorPanel panel;
    PresetsUI ui;
    explicit Row(Presets* list)
    {
        // SLOT turns the signatures into strings matched at run time, so a renamed slot or changed
        // parameter type still compiles but no longer connects.
        PresetsUI::connectPanel(&ui, list, &panel, SLOT(Preset_Activated(QString)),
                                SLOT(Preset_GetParams(Presets::Preset::ptr_t&)),
                                SLOT(Preset_Validate(bool, const Presets::Preset*, bool&)));
        ui.show();
    }
    QStringList entries() const
    {
        // Separators have empty text and are shown as "--" so that their number and place can be
        // compared too.
        QStringList out;
        for (int i = 0; i < ui.combo()->count(); ++i)
            out << (ui.combo()->itemText(i).isEmpty() ? QStringLiteral("--") : ui.combo()->itemText(i));
        return out;
    }
    QString current() const { return ui.combo()->currentText(); }
    // Starts naming, types name and presses Return.
    void saveAs(const QString& name)
    {
        // Naming starts from "Custom", where the action button means Save; the click then turns it
        // into Cancel and makes the combo editable.
        ui.ActivatePreset(QStringLiteral("Custom"));
        QTest::mouseClick(ui.customActionButton(), Qt::LeftButton);
        // A failed ASSERT leaves only this helper, so the calling test goes on with its own
        // checks.
        ASSERT_EQ(ui.mode(), PresetsUI::Cancel);
        ASSERT_TRUE(ui.combo()->lineEdit());
        ui.combo()->lineEdit()->setText(name);
        QTest::keyClick(ui.combo()->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the answer is queued
    }
};

} // namespace

TEST(PresetSelector, SavingATypedNameStoresItAndAnotherRowFollows)
{
    PresetFolders folders;
    BoxAnswers boxes;
    Presets_ExposureUI list;
    // Both rows use one list. Only a is operated, so whatever b shows must have reached it through
    // the list.
    Row a(&list), b(&list);
    EXPECT_EQ(a.entries(), (QStringList{"Default", "--", "Custom"}));
    EXPECT_FALSE(a.ui.exportButton()->isEnabled());

    a.panel.exposure = 2.f;
    a.saveAs("Bright");
    EXPECT_EQ(a.entries(), (QStringList{"Default", "--", "Bright", "--", "Custom"}));
    EXPECT_EQ(a.current(), "Bright");
    EXPECT_EQ(a.ui.mode(), PresetsUI::Delete);
    EXPECT_TRUE(a.ui.exportButton()->isEnabled());
    EXPECT_FLOAT_EQ(exposureOf(list.find("Bright")), 2.f);
    EXPECT_EQ(b.entries(), a.entries());
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The same name again: override question; Yes replaces.
    a.panel.exposure = 3.f;
    // Queued before saving, because the hook answers during the save itself.
    boxes.answers = {QMessageBox::Yes};
    a.saveAs("Bright");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("already exist")) << boxes.texts[0].toStdString();
    EXPECT_FLOAT_EQ(exposureOf(list.find("Bright")), 3.f);
    EXPECT_EQ(b.entries(), a.entries());

    // Default parameters store nothing.
    a.panel.exposure = 0.f;
    a.saveAs("Nothing");
    EXPECT_FALSE(list.find("Nothing"));
    // None and not Delete: with nothing stored there is no preset for the button to delete.
    EXPECT_EQ(a.ui.mode(), PresetsUI::None);
}

TEST(PresetSelector, SavedNamesTakeTheirAlphabeticalPlace)
{
    PresetFolders folders;
    BoxAnswers boxes;
    Presets_ExposureUI list;
    Row a(&list);
    a.panel.exposure = 2.f;
    // Saved out of order on purpose. "Cool" comes last but sorts second among the names, and it
    // must stay the current entry wherever it is inserted.
    for (const char* name : {"Mild", "Bright", "Soft", "Cool"})
        a.saveAs(QString::fromLatin1(name));
    const QStringList sorted{"Default", "--", "Bright", "Cool", "Mild", "Soft", "--", "Custom"};
    EXPECT_EQ(a.entries(), sorted);
    EXPECT_EQ(a.current(), "Cool");
    // A row filled from the finished list must show the same order as the one that grew save by
    // save.
    Row fresh(&list);
    EXPECT_EQ(fresh.entries(), sorted);
}

TEST(PresetSelector, ABuiltInsNameSavedAgainIsNumbered)
{
    PresetFolders folders;
    BoxAnswers boxes;
    OrvikTest::writeFileBytes(folders.builtIn(), presetXml({{"Soft", 1.5f}}, false), OrvikTest::Folder::Make);
    Presets_ExposureUI list;
    list.loadFile(true);
    // Built-in presets have a dot before the name in their key, while the row shows plain "Soft".
    ASSERT_TRUE(list.find(".Soft"));
    Row a(&list);
    a.panel.exposure = 2.f;
    boxes.answers = {QMessageBox::Yes};
    a.saveAs("Soft");
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(a.current(), "Soft1");
    // Even after Yes the built-in stays at 1.5, and the new value 2 goes under "Soft1".
    ASSERT_TRUE(list.find("Soft1"));
    EXPECT_FLOAT_EQ(exposureOf(list.find("Soft1")), 2.f);
    EXPECT_FLOAT_EQ(exposureOf(list.find(".Soft")), 1.5f);
}

TEST(PresetSelector, ReservedNamesAreRefusedAndNamingGoesOn)
{
    PresetFolders folders;
    BoxAnswers boxes;
    Presets_ExposureUI list;
    Row a(&list);
    for (const char* name : {"Default", "Custom", ".x", "..."}) {
        a.saveAs(name);
        EXPECT_EQ(a.ui.mode(), PresetsUI::Cancel) << name;
        EXPECT_TRUE(list.keys().isEmpty()) << name;
        // The refusal leaves the row in naming mode, so it is cancelled by hand before the next
        // name starts from "Custom" again.
        QTest::mouseClick(a.ui.customActionButton(), Qt::LeftButton); // cancel
    }
    EXPECT_EQ(boxes.texts.size(), 4) << boxes.texts.join("|").toStdString();
    // The word in another case is an ordinary name.
    a.saveAs("custom");
    EXPECT_TRUE(list.find("custom"));
}

TEST(PresetSelector, EscapeCancelsNamingButShiftEscapeDoesNot)
{
    PresetFolders folders;
    Presets_ExposureUI list;
    Row a(&list);
    a.ui.activateWindow();
    a.ui.ActivatePreset("Custom");
    QTest::mouseClick(a.ui.customActionButton(), Qt::LeftButton);
    ASSERT_EQ(a.ui.mode(), PresetsUI::Cancel);
    a.ui.combo()->setFocus();
    // A widget gets keyboard focus only in the active window, so the window is made active before
    // keys are sent.
    QApplication::setActiveWindow(&a.ui);
    // Shift+Escape has to come first, since plain Escape ends the naming that this check needs.
    QTest::keyClick(a.ui.combo(), Qt::Key_Escape, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.ui.mode(), PresetsUI::Cancel);
    QTest::keyClick(a.ui.combo(), Qt::Key_Escape);
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.ui.mode(), PresetsUI::Save);
    EXPECT_FALSE(a.ui.combo()->isEditable());
    EXPECT_EQ(a.current(), "Custom");
}

TEST(PresetSelector, DeletingTheLastUserPresetLeavesOneSeparator)
{
    PresetFolders folders;
    OrvikTest::writeFileBytes(folders.builtIn(), presetXml({{"Soft", 1.5f}}, false), OrvikTest::Folder::Make);
    Presets_ExposureUI list;
    list.loadFile(true);
    list.setPreset("Mine", exposure(4));
    Row a(&list), b(&list);
    EXPECT_EQ(a.entries(), (QStringList{"Default", "--", "Soft", "--", "Mine", "--", "Custom"}));
    // Row b must be showing "Mine" before the deletion, or its fall back to "Custom" would prove
    // nothing.
    b.ui.ActivatePreset("Mine");
    // setCurrentIndex does not emit activated, so the slot is called by hand. Index 4 is "Mine":
    // Default 0, separator 1, Soft 2, separator 3.
    a.ui.combo()->setCurrentIndex(4);
    a.ui.OnCbPresets_activated(4);
    EXPECT_EQ(a.panel.activated, (QStringList{"Mine"}));
    ASSERT_EQ(a.ui.mode(), PresetsUI::Delete);
    QTest::mouseClick(a.ui.customActionButton(), Qt::LeftButton);
    EXPECT_EQ(a.entries(), (QStringList{"Default", "--", "Soft", "--", "Custom"}));
    EXPECT_EQ(a.ui.mode(), PresetsUI::Save);
    EXPECT_FALSE(list.find("Mine"));
    // The other row showed it: it falls back to "Custom" with Save.
    EXPECT_EQ(b.entries(), a.entries());
    EXPECT_EQ(b.current(), "Custom");
    EXPECT_EQ(b.ui.mode(), PresetsUI::Save);
    // A built-in entry cannot be deleted.
    a.ui.ActivatePreset(".Soft");
    EXPECT_EQ(a.ui.mode(), PresetsUI::None);
    EXPECT_FALSE(a.ui.customActionButton()->isEnabled());
}

TEST(PresetSelector, ARefusedPresetIsGreyedAndCannotBeChosen)
{
    PresetFolders folders;
    Presets_ExposureUI list;
    list.setPreset("Bad", exposure(5));
    list.setPreset("Good", exposure(6));
    SelectorPanel panel;
    // Set before connecting, because the entries are already expected to be greyed straight
    // afterwards.
    panel.refuse = 5.f;
    PresetsUI ui;
    PresetsUI::connectPanel(&ui, &list, &panel, SLOT(Preset_Activated(QString)),
                            SLOT(Preset_GetParams(Presets::Preset::ptr_t&)),
                            SLOT(Preset_Validate(bool, const Presets::Preset*, bool&)));
    // The entries are Default 0, separator 1, Bad 2, Good 3, separator 4 and Custom 5. Only the
    // refused one has a text colour of its own.
    EXPECT_TRUE(ui.combo()->itemData(2, Qt::ForegroundRole).isValid());
    EXPECT_FALSE(ui.combo()->itemData(3, Qt::ForegroundRole).isValid());
    ui.combo()->setCurrentIndex(2);
    ui.OnCbPresets_activated(2);
    EXPECT_TRUE(panel.activated.isEmpty());
    // The refused choice does not stay selected: the row goes to the last entry, "Custom".
    EXPECT_EQ(ui.combo()->currentIndex(), ui.combo()->count() - 1);
    ui.combo()->setCurrentIndex(3);
    ui.OnCbPresets_activated(3);
    EXPECT_EQ(panel.activated, (QStringList{"Good"}));
    // Picking "Custom" tells the panel nothing.
    ui.OnCbPresets_activated(ui.combo()->count() - 1);
    EXPECT_EQ(panel.activated, (QStringList{"Good"}));
}

TEST(PresetSelector, CustomWithSaveKeepsSaveAfterAReload)
{
    PresetFolders folders;
    Presets_ExposureUI list;
    list.setPreset("A", exposure(1));
    Row a(&list);
    a.ui.ActivatePreset("Custom");
    ASSERT_EQ(a.ui.mode(), PresetsUI::Save);
    // The store reads through a pointer to this array, so it must stay alive until the import is
    // done.
    QByteArray file = presetXml({{"B", 2.f}}, false);
    Orvik::SettingsXML store(&file, true);
    list.importPresets(store, {"B"}, false, false);
    EXPECT_EQ(a.entries(), (QStringList{"Default", "--", "A", "B", "--", "Custom"}));
    EXPECT_EQ(a.current(), "Custom");
    // The import refills the row while "Custom" is showing; the button must still offer Save
    // afterwards.
    EXPECT_EQ(a.ui.mode(), PresetsUI::Save);
}

#include "PresetSelectorTest.moc"
