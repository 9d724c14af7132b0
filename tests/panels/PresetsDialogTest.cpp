// The export and import dialogs with their file dialogs answered by the
// test: what is offered, the check boxes, the files written and read, the
// remembered folder and the refusals.
#include "PresetsTestSupport.h"

#include "app/ApplicationHooks.h"
#include "panels/PanelServices.h"
#include "panels/presets/PresetsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace PanelsTest;
using Orvik::Document::ExportPresetsDialog;
using Orvik::Document::ImportPresetsDialog;

namespace {

// Answers the file dialogs with a path and remembers where they started;
// keeps the texts of the message boxes.
struct Answers {
    // Read when a dialog asks, not when this object is built, so a test may set it anew before
    // each dialog.
    QString path;
    QStringList starts;
    QStringList boxes;
    // Initialised before the constructor body runs, so it holds the hooks as they were before the
    // replacement.
    Orvik::ApplicationHooks saved = Orvik::applicationHooks();
    // The message box hook captures nothing and reaches the object through this pointer, so there
    // can be just one Answers at a time.
    static inline Answers* current = nullptr;
    Answers()
    {
        current = this;
        Orvik::Document::setPanelFileChooser(
            [this](bool, QWidget*, const QString&, const QString& start, const QString&) {
                starts << start;
                return path;
            });
        // Starts from a copy of the saved hooks, so the other hooks keep working and only the
        // message box is replaced.
        Orvik::ApplicationHooks hooks = saved;
        hooks.runMessageBox = [](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons,
                                 QWidget*) {
            current->boxes << text;
            return int(QMessageBox::Ok);
        };
        Orvik::setApplicationHooks(hooks);
    }
    ~Answers()
    {
        // The chooser captured this object and has to go before it dies.
        Orvik::Document::setPanelFileChooser({});
        Orvik::setApplicationHooks(saved);
        current = nullptr;
    }
};

QStringList checkedItems(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

} // namespace

TEST(PresetsDialog, SavePathsGetTheSuffixOnce)
{
    // " a.b. " loses its blanks and the final dot before the suffix is added. "x.PRESETS" already
    // has the suffix, whatever its case, and stays as typed. A backslash becomes a slash. "..."
    // has nothing left once its dots are gone and gives an empty path instead of a bare suffix.
    const struct {
        const char* typed;
        const char* path;
    } cases[] = {{" a.b. ", "a.b.presets"}, {"x.PRESETS", "x.PRESETS"}, {"d\\e", "d/e.presets"}, {"...", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ExportPresetsDialog::normalizeSavePath(c.typed), c.path) << c.typed;
}

TEST(PresetsDialog, ExportWritesTheCheckedUserPresetsAndImportStartsThere)
{
    PresetFolders folders;
    OrvikTest::writeFileBytes(folders.builtIn(), presetXml({{"Soft", 1.5f}}, false), OrvikTest::Folder::Make);
    Answers answers;
    Presets_ExposureUI list;
    list.loadFile(true);
    list.setPreset("A", exposure(1));
    list.setPreset("B", exposure(2));
    list.setPreset("C", exposure(3));

    ExportPresetsDialog out(&list);
    out.show();
    // The built-in ".Soft" is in the list but is not offered, and the user presets start out
    // ticked.
    EXPECT_EQ(checkedItems(out.list()), (QStringList{"A", "B", "C"}));
    // Deleting the existing presets has a meaning for an import only, so the export hides the box.
    EXPECT_TRUE(out.deleteAll()->isHidden());
    EXPECT_EQ(out.selectAll()->checkState(), Qt::Checked);
    // Unchecking all disables OK; some shows partially; a click checks all.
    for (int i = 0; i < 3; ++i)
        out.list()->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(out.okButton()->isEnabled());
    EXPECT_EQ(out.selectAll()->checkState(), Qt::Unchecked);
    out.list()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(out.selectAll()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(out.okButton()->isEnabled());
    out.selectAll()->click();
    EXPECT_EQ(checkedItems(out.list()), (QStringList{"A", "B", "C"}));
    out.list()->item(0)->setCheckState(Qt::Unchecked);

    // The folder "sub" does not exist yet, so the export has to create it. The final dot is
    // dropped and the suffix added, which gives "mine.presets".
    answers.path = folders.path("sub/mine.");
    out.okButton()->click();
    const QString written = folders.path("sub/mine.presets");
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(xmllintErrors(written), QString());
    // value(0) gives an empty string if no file dialog was asked for, so the check fails instead
    // of crashing. The proposed name is built from the effect's name.
    EXPECT_TRUE(answers.starts.value(0).endsWith("/Exposure_exported")) << answers.starts.value(0).toStdString();
    EXPECT_EQ(Orvik::Document::panelSetting("Filters/LastPresetsPath").toString(), written);

    // Import into a list that has B already: renamed; the dialog starts in
    // the folder last used.
    Presets_ExposureUI other;
    other.setPreset("B", exposure(7));
    // Set before the dialog is shown, because the import asks for its file by itself, without a
    // click.
    answers.path = written;
    ImportPresetsDialog in(&other);
    in.show();
    // The setting holds the full path of the exported file; the import starts in its folder.
    EXPECT_EQ(answers.starts.value(1), folders.path("sub"));
    EXPECT_EQ(checkedItems(in.list()), (QStringList{"B", "C"}));
    // While everything is to be deleted, the choice of what to do with clashing names is disabled.
    // The box is cleared again so that the "B" already in the list survives.
    in.deleteAll()->setChecked(true);
    EXPECT_FALSE(in.actionGroup()->isEnabled());
    in.deleteAll()->setChecked(false);
    in.okButton()->click();
    // The existing "B" keeps its value 7 and the imported one, with 2, becomes "B1". "C" meets no
    // clash and keeps its name.
    EXPECT_EQ(other.keys(), (QStringList{"B", "B1", "C"}));
    EXPECT_FLOAT_EQ(exposureOf(other.find("B1")), 2.f);
    EXPECT_TRUE(answers.boxes.isEmpty());
}

TEST(PresetsDialog, NothingToOfferClosesAtOnce)
{
    PresetFolders folders;
    Answers answers;
    Presets_ExposureUI list;
    {
        // Export without user presets: no file dialog.
        ExportPresetsDialog out(&list);
        out.show();
        // Lets pending events run, so that a close that was queued while the dialog was being
        // shown has taken effect before the check.
        QCoreApplication::processEvents();
        EXPECT_FALSE(out.isVisible());
        EXPECT_TRUE(answers.starts.isEmpty());
    }
    // Another effect's file: the message, then the dialog closes.
    const QString levels = folders.path("levels.presets");
    OrvikTest::writeFileBytes(levels, presetXml({{"L", 1.f}}, false, "Levels"), OrvikTest::Folder::Make);
    answers.path = levels;
    ImportPresetsDialog in(&list);
    in.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(in.isVisible());
    // An ASSERT, since the next line indexes the first box.
    ASSERT_EQ(answers.boxes.size(), 1);
    EXPECT_TRUE(answers.boxes[0].contains("another effect"));
    EXPECT_TRUE(list.keys().isEmpty());
}

TEST(PresetsDialog, AFailedExportIsReported)
{
    PresetFolders folders;
    Answers answers;
    Presets_ExposureUI list;
    list.setPreset("A", exposure(1));
    // A regular file stands where the path below needs a folder, so the folder cannot be created
    // and the write must fail.
    OrvikTest::writeFileBytes(folders.path("blocker"), "a file where a folder should be",
                              OrvikTest::Folder::Make);
    answers.path = folders.path("blocker/out.presets");
    ExportPresetsDialog out(&list);
    out.show();
    out.okButton()->click();
    ASSERT_EQ(answers.boxes.size(), 1);
    EXPECT_TRUE(answers.boxes[0].contains("could not be written")) << answers.boxes[0].toStdString();
    // One box tells of the failure, and no file is left behind at the chosen path.
    EXPECT_FALSE(QFile::exists(answers.path));
}
