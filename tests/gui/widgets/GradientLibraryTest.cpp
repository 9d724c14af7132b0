/*
 * Drives a GradientLibrary the way a user would, through its list, name field and buttons, and
 * compares the entries it holds with the list rows, the stored settings and the files it writes.
 * Built-in gradients have negative ids and user gradients count up from 0, so most checks look an
 * entry up by name and then judge its id. A library is empty until Update() is called, which is
 * why the tests call it before touching a row. The last test skips the widget and feeds broken XML
 * straight to the file reader.
 */
#include "gui/widgets/GradientLibrary.h"

#include "app/OrvikApplication.h"
#include "gui/OrvikMessageBox.h"
#include "gui/widgets/GradientLibraryFile.h"

#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::DataStorage::GradientData;
using Orvik::GUI::GradientLibrary;

// Each test starts without stored user gradients.
struct GradientLibraryFixture : ::testing::Test {
    // A new directory for each test, since a fixture object is built per test; it is deleted with
    // its files afterwards.
    QTemporaryDir dir;
    // Runs before and, through TearDown(), after each test, so gradients saved by one test don't
    // reach the next.
    void SetUp() override { OrvikApplication::instance()->settingsGroup(QStringLiteral("Gradient")).remove(QString()); }
    void TearDown() override { SetUp(); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

namespace {

// Finds a row by the id kept in Qt::UserRole, not by position; nullptr when no row has that id.
QListWidgetItem* rowOf(GradientLibrary& lib, int id)
{
    for (int i = 0; i < lib.list()->count(); ++i)
        if (lib.list()->item(i)->data(Qt::UserRole).toInt() == id)
            return lib.list()->item(i);
    return nullptr;
}

// The first match in id order wins if a name occurs twice. NewId stands for "not found", and the
// import test relies on that.
int idNamed(const GradientLibrary& lib, const QString& name)
{
    for (const auto& [id, entry] : lib.library())
        if (entry.name == name)
            return id;
    return GradientLibrary::NewId;
}

// Making an item current doesn't emit itemClicked, so the signal is sent by hand. A failed ASSERT
// only leaves this helper; the calling test runs on.
void clickRow(GradientLibrary& lib, int id)
{
    QListWidgetItem* item = rowOf(lib, id);
    ASSERT_TRUE(item);
    lib.list()->setCurrentItem(item);
    emit lib.list()->itemClicked(item);
}

// Without enter the text merely waits in the field, where the next click on New picks it up; with
// enter it is committed as a rename, or as a copy of a built-in.
void typeName(GradientLibrary& lib, const QString& name, bool enter)
{
    lib.nameEdit()->setText(name);
    if (enter)
        emit lib.nameEdit()->returnPressed();
}

// Every row once, one row per entry.
void expectOneRowPerId(const GradientLibrary& lib)
{
    // The set drops repeats: rows with ids 5, 5, 7 give 2 ids against 3 rows and fail the first
    // check.
    QSet<int> ids;
    for (int i = 0; i < lib.list()->count(); ++i)
        ids.insert(lib.list()->item(i)->data(Qt::UserRole).toInt());
    EXPECT_EQ(ids.size(), lib.list()->count());
    EXPECT_EQ(std::size_t(lib.list()->count()), lib.library().size());
}

std::vector<Orvik::GUI::GradientFileEntry> parseLibrary(const QByteArray& xml)
{
    // QBuffer needs a non-const array, hence the copy, which must outlive the buffer.
    QByteArray data = xml;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return Orvik::GUI::readGradientLibrary(buffer);
}

} // namespace

TEST_F(GradientLibraryFixture, BuiltInsLoadWithNegativeIds)
{
    GradientLibrary lib;
    EXPECT_TRUE(lib.library().empty());
    lib.Update();
    ASSERT_FALSE(lib.library().empty());
    // The entries are ordered by id, so the last one being negative proves that all are.
    EXPECT_LT(lib.library().rbegin()->first, 0);
    EXPECT_EQ(idNamed(lib, QStringLiteral("Black, White")), -1000);
    expectOneRowPerId(lib);
}

TEST_F(GradientLibraryFixture, NewGradientsAreNamedFromTheCurrentOne)
{
    GradientLibrary lib;
    lib.Update();
    clickRow(lib, idNamed(lib, QStringLiteral("Sky")));
    // The steps build on each other, as each added gradient becomes the current one. Sky gives
    // "Sky (1)"; a typed, unused "Sky (2)" is taken as it is; from there the number is counted on
    // to "Sky (3)" rather than becoming "Sky (2) (1)".
    struct Step {
        const char* typed; // nullptr: leave the name field
        const char* added;
    } steps[] = {{nullptr, "Sky (1)"}, {"Sky (2)", "Sky (2)"}, {nullptr, "Sky (3)"}, {"Dusk", "Dusk"}};
    for (const Step& s : steps) {
        if (s.typed)
            typeName(lib, QString::fromLatin1(s.typed), false);
        lib.newButton()->click();
        EXPECT_EQ(lib.currentName(), QString::fromLatin1(s.added));
        EXPECT_EQ(lib.list()->currentItem()->data(Qt::ToolTipRole).toString(), QString::fromLatin1(s.added));
    }
    // Third gradient added, so id 2 after 0 and 1.
    EXPECT_EQ(idNamed(lib, QStringLiteral("Sky (3)")), 2);
}

TEST_F(GradientLibraryFixture, BuiltInsAreCopiedNotRenamedOrDeleted)
{
    GradientLibrary lib;
    lib.Update();
    const int sky = idNamed(lib, QStringLiteral("Sky"));
    clickRow(lib, sky);
    EXPECT_FALSE(lib.deleteButton()->isEnabled());

    // Created after the click on the row, so that only the signals of the rename are counted.
    QSignalSpy changed(&lib, &GradientLibrary::LibraryChanged);
    typeName(lib, QStringLiteral("Evening"), true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(lib.library().at(sky).name, QStringLiteral("Sky"));
    const int copy = idNamed(lib, QStringLiteral("Evening"));
    // Has to be an ASSERT: the settings key Item_00000 below is built on this id.
    ASSERT_EQ(copy, 0);
    EXPECT_EQ(lib.list()->currentItem()->data(Qt::UserRole).toInt(), copy);
    EXPECT_TRUE(lib.deleteButton()->isEnabled());
    EXPECT_EQ(lib.library().at(copy).gradient.stops.size(), lib.library().at(sky).gradient.stops.size());

    // A user gradient is renamed in place.
    typeName(lib, QStringLiteral("Night"), true);
    EXPECT_EQ(lib.library().at(copy).name, QStringLiteral("Night"));
    // The same settings object is asked again after the deletion and must then no longer find the
    // key.
    const auto stored = OrvikApplication::instance()->settingsGroup(QStringLiteral("Gradient/GradientLibrary"));
    EXPECT_EQ(stored.value(QStringLiteral("Item_00000/Name")).toString(), QStringLiteral("Night"));

    // ... and deleted once the question is answered Yes, the first one too.
    QTimer answer;
    // The click on Delete doesn't return while the question is open, so a timer started beforehand
    // has to answer it. It repeats because the box may not be up at the first tick.
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        // The cast gives null when there is no modal widget or it is of another type; that tick
        // then does nothing.
        if (auto* box = qobject_cast<OrvikMessageBox*>(QApplication::activeModalWidget())) {
            answer.stop();
            box->button(QDialogButtonBox::Yes)->click();
        }
    });
    answer.start();
    lib.deleteButton()->click();
    // Ends the polling also when no box ever appeared.
    answer.stop();
    EXPECT_EQ(lib.library().count(copy), 0u);
    EXPECT_FALSE(stored.contains(QStringLiteral("Item_00000/Name")));
}

TEST_F(GradientLibraryFixture, SetGradientSelectsTheFirstEqualEntry)
{
    GradientLibrary lib;
    lib.Update();
    const int sky = idNamed(lib, QStringLiteral("Sky"));
    lib.setGradient(lib.gradient(sky));
    EXPECT_EQ(lib.list()->currentItem()->data(Qt::UserRole).toInt(), sky);
    EXPECT_EQ(lib.nameEdit()->text(), QStringLiteral("Sky"));
    GradientData other = lib.gradient(sky);
    // One changed value is enough to match no entry. The gradient still becomes the current one,
    // under the default name and with no row selected.
    other.smoothness = 3;
    lib.setGradient(other);
    EXPECT_FALSE(lib.list()->selectionModel()->hasSelection());
    EXPECT_EQ(lib.currentName(), QStringLiteral("New Gradient"));
    EXPECT_EQ(lib.gradient(12345).smoothness, 3); // not listed: the current gradient
}

// Any one field of one stop told apart makes another gradient: nothing listed
// is selected.
TEST_F(GradientLibraryFixture, SetGradientTellsEveryStopFieldApart)
{
    GradientLibrary lib;
    lib.Update();
    const GradientData sky = lib.gradient(idNamed(lib, QStringLiteral("Sky")));
    ASSERT_GE(sky.stops.size(), 2u);
    // The colour edit copies the first stop's colour onto the last, which would change nothing if
    // the two were equal.
    ASSERT_FALSE(sky.stops.front().color.isEqual(sky.stops.back().color, false));
    using Stop = GradientData::Stop;
    const struct {
        const char* field;
        void (*edit)(Stop&, const Stop&);
    } edits[] = {
        {"position", [](Stop& s, const Stop&) { s.position -= 0.01f; }},
        {"colour flag", [](Stop& s, const Stop&) { s.colorEnabled = !s.colorEnabled; }},
        {"opacity flag", [](Stop& s, const Stop&) { s.opacityEnabled = !s.opacityEnabled; }},
        {"opacity", [](Stop& s, const Stop&) { s.opacity -= 1; }},
        {"colour", [](Stop& s, const Stop& first) { s.color = first.color; }},
    };
    for (const auto& e : edits) {
        // Back to the listed gradient in each round, so a selection exists that the edited copy
        // can clear and the edits don't add up.
        lib.setGradient(sky);
        ASSERT_TRUE(lib.list()->selectionModel()->hasSelection()) << e.field;
        GradientData other = sky;
        e.edit(other.stops.back(), other.stops.front());
        lib.setGradient(other);
        EXPECT_FALSE(lib.list()->selectionModel()->hasSelection()) << e.field;
        EXPECT_EQ(lib.currentName(), QStringLiteral("New Gradient")) << e.field;
    }
}

TEST_F(GradientLibraryFixture, ExportImportRoundTripKeepsOneRowEach)
{
    GradientLibrary lib;
    lib.Update();
    typeName(lib, QStringLiteral("Mine"), false);
    lib.newButton()->click();
    const std::size_t before = lib.library().size();
    ASSERT_TRUE(lib.exportFile(file("all.gradlib")));
    QFile written(file("all.gradlib"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray xml = written.readAll();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(xml.contains("Id=\"-1000\""));
    EXPECT_TRUE(xml.contains("Name=\"Mine\" Id=\"0\" Smooth=\"100\""));
    EXPECT_TRUE(xml.contains("<Point Position=\"0\" ColorEnabled=\"1\" OpacityEnabled=\"1\" Opacity=\"100\" Color=\"0;0;0\"/>"));

    // Must be set before the import, which writes the replaced user gradients there.
    lib.setBackupPath(file("backup.gradlib"));
    QSignalSpy changed(&lib, &GradientLibrary::LibraryChanged);
    ASSERT_TRUE(lib.importFile(file("all"))); // the extension is added
    EXPECT_EQ(changed.count(), 1);
    // The file holds the built-ins too, yet they don't come back as second copies.
    EXPECT_EQ(lib.library().size(), before);
    expectOneRowPerId(lib);
    EXPECT_EQ(idNamed(lib, QStringLiteral("Mine")), 0);
    EXPECT_EQ(lib.nextId(), 1);
    // The remembered path is the completed one, with the extension that the call left out.
    EXPECT_EQ(OrvikApplication::instance()
                  ->settingsGroup(QStringLiteral("Gradient"))
                  .value(QStringLiteral("lastGradientsLibraryFile"))
                  .toString(),
              file("all.gradlib"));
}

TEST_F(GradientLibraryFixture, ImportKeepsTheReplacedLibraryAsABackup)
{
    GradientLibrary lib;
    lib.Update();
    typeName(lib, QStringLiteral("Kept"), false);
    lib.newButton()->click();
    QFile other(file("other.gradlib"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<GradientLibrary><Gradient Name=\"Theirs\" Id=\"7\" Smooth=\"50\">"
                "<Point Position=\"0\" Color=\"1;2;3\"/><Point Position=\"1\" Color=\"4;5;6\"/>"
                "</Gradient></GradientLibrary>");
    // Closing flushes the text to disk before the import opens the file.
    other.close();

    lib.setBackupPath(file("backup.gradlib"));
    ASSERT_TRUE(lib.importFile(file("other.gradlib")));
    EXPECT_EQ(idNamed(lib, QStringLiteral("Kept")), GradientLibrary::NewId);
    EXPECT_EQ(idNamed(lib, QStringLiteral("Theirs")), 7);

    QFile backup(file("backup.gradlib"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const auto saved = Orvik::GUI::readGradientLibrary(backup);
    // Only the user gradient is backed up; the built-ins are left out, unlike in an export.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].name, QStringLiteral("Kept"));

    // The backup imports like any library.
    ASSERT_TRUE(lib.importFile(file("backup.gradlib")));
    EXPECT_EQ(idNamed(lib, QStringLiteral("Kept")), 0);
}

TEST_F(GradientLibraryFixture, UntrustedIdsInUserFiles)
{
    QFile f(file("ids.gradlib"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two points each, because a gradient with a single stop isn't read at all.
    const char* point2 = "<Point Position=\"0\" Color=\"9;9;9\"/><Point Position=\"1\" Color=\"8;8;8\"/>";
    f.write(QByteArray("<GradientLibrary>") + "<Gradient Name=\"Neg\" Id=\"-1000\">" + point2 + "</Gradient>" +
            "<Gradient Name=\"Five\" Id=\"5\">" + point2 + "</Gradient>" + "<Gradient Name=\"Five again\" Id=\"5\">" +
            point2 + "</Gradient>" + "<Gradient Name=\"Big\" Id=\"123456\">" + point2 + "</Gradient>" +
            "<Gradient Name=\"Max\" Id=\"2147483647\">" + point2 + "</Gradient>" + "</GradientLibrary>");
    f.close();
    GradientLibrary lib;
    lib.Update();
    lib.setBackupPath(file("b.gradlib"));
    ASSERT_TRUE(lib.importFile(file("ids.gradlib")));
    expectOneRowPerId(lib);
    // The built-in keeps -1000, and "Neg", which claims the same id, moves to one from 0 upwards.
    EXPECT_EQ(lib.library().at(-1000).name, QStringLiteral("Black, White"));
    EXPECT_GE(idNamed(lib, QStringLiteral("Neg")), 0);
    EXPECT_EQ(idNamed(lib, QStringLiteral("Five")), 5);
    // Ids are unique keys and "Five" holds 5, so being found at all means this one got another id.
    EXPECT_GE(idNamed(lib, QStringLiteral("Five again")), 0);
    EXPECT_EQ(idNamed(lib, QStringLiteral("Big")), 123456);
    EXPECT_GE(idNamed(lib, QStringLiteral("Max")), 0);
    // The largest 32-bit int has no successor for the next new gradient, so it isn't kept.
    EXPECT_LT(idNamed(lib, QStringLiteral("Max")), 2147483647);
    const auto stored = OrvikApplication::instance()->settingsGroup(QStringLiteral("Gradient/GradientLibrary"));
    // Keys are padded to five digits, as in Item_00000, but a longer id is written in full, not
    // cut.
    EXPECT_EQ(stored.value(QStringLiteral("Item_123456/Name")).toString(), QStringLiteral("Big"));
}

TEST_F(GradientLibraryFixture, SavesReachOtherLibrariesEvenWithinOneSecond)
{
    GradientLibrary a;
    GradientLibrary b;
    a.Update();
    b.Update();
    a.newButton()->click(); // tells the others at once
    EXPECT_EQ(b.library().size(), a.library().size());

    // Renames are not announced: the other library sees them at its next update.
    for (const char* name : {"First", "Second", "Third"}) {
        // The new gradient is current in a, so each Return renames entry 0 in place. The saves
        // follow so closely that comparing times in whole seconds would miss the later ones.
        typeName(a, QString::fromLatin1(name), true);
        b.Update();
        EXPECT_EQ(b.library().at(0).name, QString::fromLatin1(name));
    }
    b.newButton()->click(); // and the other way round
    EXPECT_EQ(a.library().size(), b.library().size());
}

TEST(GradientLibraryFile, MalformedFiles)
{
    // The outer size of positions is the number of gradients expected; when it is 0 the remaining
    // values go unused. In the second case 1.7 and -0.2 are clamped to 1 and 0 and then sorted, so
    // the first stop is the file's second point: opacity -4 becomes 0 and "10;20" becomes (10, 20,
    // 0). A missing opacity reads as 0 and a missing colour as black.
    struct Case {
        const char* what;
        QByteArray xml;
        std::vector<std::vector<float>> positions; // per gradient read
        int smooth;                                // of the first gradient
        int opacity;                               // of its first stop
        QColor color;                              // of its first stop
    } cases[] = {
        {"one stop is no gradient",
         "<GradientLibrary><Gradient Id='1' Smooth='5'><Point Position='0.5'/></Gradient></GradientLibrary>",
         {}, 0, 0, QColor()},
        {"out of order, out of range",
         "<GradientLibrary><Gradient Id='1' Smooth='37.9'><Point Position='1.7' Opacity='250' Color='1;2;3'/>"
         "<Point Position='-0.2' Opacity='-4' Color='10;20'/></Gradient></GradientLibrary>",
         {{0.0f, 1.0f}}, 37, 0, QColor(10, 20, 0)},
        {"smoothness too large",
         "<GradientLibrary><Gradient Smooth='400'><Point Position='0'/><Point Position='1'/></Gradient>"
         "</GradientLibrary>",
         {{0.0f, 1.0f}}, 100, 0, QColor(0, 0, 0)},
        {"broken after the first gradient",
         "<GradientLibrary><Gradient Smooth='20'><Point Position='0' Opacity='70' Color='255;0;0'/>"
         "<Point Position='1'/></Gradient><Gradient><Point Position='0'/><Point</GradientLibrary>",
         {{0.0f, 1.0f}}, 20, 70, QColor(255, 0, 0)},
        {"no root, stray text", "hello", {}, 0, 0, QColor()},
        {"more points than a gradient may have, then a good one",
         "<GradientLibrary><Gradient>" + QByteArray("<Point Position='0.5'/>").repeated(1025) +
             "</Gradient><Gradient Smooth='9'><Point Position='0'/><Point Position='1'/></Gradient></GradientLibrary>",
         {{0.0f, 1.0f}}, 9, 0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = parseLibrary(c.xml);
        // An ASSERT, as the loop indexes positions by the gradients read.
        ASSERT_EQ(read.size(), c.positions.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            std::vector<float> p;
            for (const auto& s : read[i].gradient.stops)
                p.push_back(s.position);
            // Exact comparison works here because the expected positions are just 0 and 1.
            EXPECT_EQ(p, c.positions[i]);
        }
        if (!read.empty()) {
            EXPECT_EQ(read[0].gradient.smoothness, c.smooth);
            EXPECT_EQ(read[0].gradient.stops[0].opacity, c.opacity);
            EXPECT_EQ(read[0].gradient.stops[0].color.toQColor(), c.color);
        }
    }
}
