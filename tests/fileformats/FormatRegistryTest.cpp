// The registry with small test formats: choosing a format, loading through
// the content's judge, the save flow's questions and the safe write.

#include "TestFormats.h"

#include "color/Profile.h"
#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/ui/FileDialogs.h"
#include "support/FileBytes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/file.h>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using FileFormatsTest::SignatureFormat;
using Orvik::DataStorage::PixelPlane;

// A format whose whole load is the test's function.
class ScriptedFormat : public SignatureFormat {
public:
    using Loader = std::function<bool(DocumentList*)>;
    // The "S" signature plays no part in loading, because LoadData is replaced below; a test file
    // can therefore hold any bytes, such as a single "x".
    ScriptedFormat(int id, Loader loader) : SignatureFormat(id, "S"), m_Loader(std::move(loader)) {}
    // The loader may append documents and still return false, which is how a half-finished load is
    // imitated.
    bool LoadData(QIODevice*, DocumentList* documents, Orvik::DataStorage::ProgressData*) override
    {
        return m_Loader(documents);
    }

private:
    Loader m_Loader;
};

// The height is fixed at 4, so a width of 0 gives a document without area. The list's ptr_t holds
// the document and the returned pointer is only for further set-up, so callers must not delete it.
// The list's current index is left untouched.
DocumentData* appendDocument(DocumentList* list, int width, MetaData::ptr_t metadata = {})
{
    auto* doc = new DocumentData;
    doc->SetSize(width, 4);
    doc->SetMetaData(metadata ? metadata : MetaData::ptr_t(new MetaData));
    list->snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
    return doc;
}

// Gives each test its own directory, filled format slots and unanswered dialogs. The dialog
// answers are set through a free function and outlive the test body, so they are reset on both
// sides of it.
class FormatRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with paths into
        // a directory that was not created.
        ASSERT_TRUE(dir.isValid());
        registerFileFormatUi();
        setFileDialogAnswers({});
    }
    // The answers usually capture locals of the test body by reference. Those are gone by now, so
    // leaving the answers in place would let a later dialog call into dead variables.
    void TearDown() override { setFileDialogAnswers({}); }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // While this lives, a registry built with the fourth flag gets two formats, PNG first and JPEG
    // second. Many expectations below rest on that order.
    FileFormatsTest::TestFactories factories;
    QTemporaryDir dir;
};

// A flag alone registers nothing: all five are set here, yet only the two slots with a factory
// produce formats. JPEG brings two extensions, so two formats give three entries.
TEST_F(FormatRegistry, OnlyFilledSlotsOfTheSetFlagsRegister)
{
    FileFormatManager none;
    EXPECT_TRUE(none.formats().empty());
    FileFormatManager raster(true, true, true, true, true);
    ASSERT_EQ(raster.formats().size(), 2u);
    EXPECT_EQ(raster.formats()[0]->GetFormatId(), FormatPNG);
    QStringList extensions;
    for (const auto& e : raster.extensions())
        extensions << e.first;
    EXPECT_EQ(extensions, (QStringList{"png", "jpg", "jpeg"}));
    // Extensions match without regard to case. The second argument is the mode, 0 for loading and
    // 1 for saving; any other value, like an empty extension, is answered with false.
    EXPECT_TRUE(raster.isExtensionSupported(QStringLiteral("JPEG"), 1));
    EXPECT_FALSE(raster.isExtensionSupported(QString(), 0));
    EXPECT_FALSE(raster.isExtensionSupported(QStringLiteral("png"), 2));
}

// Picking a format moves it to the front of both the format list and the extension list, so the
// cases build on each other and their order matters. PNG is first at the start; the "JPG" case
// puts JPEG there, and that is why the following "xyz" falls back to JPEG.
TEST_F(FormatRegistry, PickFormat)
{
    FileFormatManager registry(false, false, false, true, false);
    registry.addFormat(new SignatureFormat(FormatPSD, "P"));
    registry.addFormat(new SignatureFormat(FormatPSB, "B"));
    registry.addFormat(new SignatureFormat(FormatTGA, "T"));
    struct Case {
        const char* extension;
        int mode;
        std::uint32_t size;
        bool strict;
        int picked; // -1: none
    };
    // A strict pick returns null when the extension is unknown or the size is over the limit. At
    // 40000 psd fails (limit 30000), while psb (300000) and tga (64535) pass; jpg fails at 70000
    // (65500). Mode 2 finds nothing even without strict.
    const Case cases[] = {
        {"JPG", 0, 0, false, FormatJpeg},      {"xyz", 0, 0, false, FormatJpeg}, // the first candidate is now JPEG
        {"xyz", 0, 0, true, -1},               {"psd", 1, 40000, true, -1},
        {"psb", 1, 40000, true, FormatPSB},    {"tga", 1, 40000, true, FormatTGA},
        {"jpg", 1, 70000, true, -1},           {"png", 2, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        FileFormatBase* f = registry.pickFormat(QLatin1String(c.extension), c.mode, c.size, c.strict);
        EXPECT_EQ(f ? f->GetFormatId() : -1, c.picked);
        if (f) {
            // Both lists must be reordered together, since the fallback and the dialogs' filters
            // work from what comes first.
            EXPECT_EQ(registry.formats().front(), f);
            EXPECT_EQ(registry.extensions().front().second, f);
            EXPECT_GE(f->GetMaxDimension(), c.size);
        }
    }
}

// The extension only decides who is asked first. PNG bytes under a .jpg name go to JPEG, which
// refuses them as a bad format, and then to PNG, which makes two loads.
TEST_F(FormatRegistry, TheContentJudges)
{
    FileFormatManager registry(false, false, false, true, false);
    SignatureFormat png(FormatPNG, "TPNG");
    // This object is not registered; it only builds file bytes. Its "TPNG" must match the
    // signature of the factory's PNG format, or no format would accept the file.
    OrvikTest::assertWriteFile(path("photo.jpg"), png.file(5, 3, 100));
    DocumentList list;
    ASSERT_TRUE(registry.loadFile(path("photo.jpg"), list, nullptr));
    EXPECT_EQ(FileFormatsTest::knobs().loads, 2); // JPEG refused it first
    EXPECT_EQ(list.current()->GetWidth(), 5);
    EXPECT_EQ(registry.lastLoadedPath(), path("photo.jpg"));
    // The hint keeps the full path the document was opened from, not just the file name.
    EXPECT_EQ(list.current()->GetMetaSection("/TMP/FileHints")->GetValue("OriginalFilename").toString(),
              path("photo.jpg"));

    // Any other message ends the search at once.
    OrvikTest::assertWriteFile(path("photo.png"), png.file(5, 3, 100));
    // Resetting all knobs also sets the load counter back to zero, so the 1 expected below counts
    // this load alone.
    FileFormatsTest::knobs() = {};
    FileFormatsTest::knobs().loadError = QStringLiteral("Canceled by user");
    DocumentList refused;
    EXPECT_FALSE(registry.loadFile(path("photo.png"), refused, nullptr));
    EXPECT_EQ(FileFormatsTest::knobs().loads, 1);
    EXPECT_EQ(registry.lastError(), QStringLiteral("Canceled by user"));
    EXPECT_TRUE(refused.snapshots.documents.empty());
}

// A loader's true is not the last word: the registry still refuses a document without area, and
// must remove it before it asks the next format.
TEST_F(FormatRegistry, ADocumentRefusedAfterLoadingLeavesNothingBehind)
{
    // Built without flags, so the two scripted formats are the only ones that can be asked.
    FileFormatManager registry;
    // The first format appends a document without area; the next one names
    // its own document as the active one by index.
    registry.addFormat(new ScriptedFormat(FormatTGA, [](DocumentList* list) {
        appendDocument(list, 0);
        return true;
    }));
    registry.addFormat(new ScriptedFormat(FormatBMP, [](DocumentList* list) {
        // Taken before the append, size() is the index the new document will get. With the refused
        // document removed that is 0; if it had stayed, the index would be 1 and the list would
        // end up with two documents.
        list->snapshots.current = int(list->snapshots.documents.size());
        appendDocument(list, 9);
        return true;
    }));
    OrvikTest::assertWriteFile(path("a.tga"), "x");
    DocumentList list;
    ASSERT_TRUE(registry.loadFile(path("a.tga"), list, nullptr)) << registry.lastError().toStdString();
    ASSERT_EQ(list.snapshots.documents.size(), 1u);
    EXPECT_EQ(list.current()->GetWidth(), 9);
}

// The date under /STD comes from the file's own metadata if there is an entry, and otherwise from
// the file system. An entry that can't be parsed does not fall back to the file's time: the result
// is an invalid date.
TEST_F(FormatRegistry, LoadedDocumentsGetTheirDate)
{
    OrvikTest::assertWriteFile(path("d.tga"), "x");
    // Read once before any load; the file is not written again, so the same value holds for all
    // cases.
    const QDateTime modified = QFileInfo(path("d.tga")).lastModified();
    struct Case {
        const char* name;
        // An invalid QVariant stands for a missing entry, which has to stay distinct from an entry
        // with unreadable text.
        QVariant ifd0; // invalid: no entry
        QDateTime expected;
    };
    const Case cases[] = {
        {"from the file's directory", QStringLiteral("2020:01:02 03:04:05"),
         QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))},
        {"from the file system", QVariant(), modified},
        {"unreadable", QStringLiteral("yesterday"), QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatManager registry;
        registry.addFormat(new ScriptedFormat(FormatTGA, [&](DocumentList* list) {
            MetaData::ptr_t metadata(new MetaData);
            // Writing the entry only when it is valid keeps the "from the file system" case free
            // of any DateTime key.
            if (c.ifd0.isValid())
                metadata.data()->SectionForEdit("/TMP/IFD0").detach()->SetValue("DateTime", c.ifd0);
            appendDocument(list, 3, metadata);
            return true;
        }));
        DocumentList list;
        ASSERT_TRUE(registry.loadFile(path("d.tga"), list, nullptr));
        const auto& std = list.current()->GetMetaSection("/STD");
        // The /STD section may be absent when no date was found, so a missing section is read as
        // an invalid date instead of being dereferenced.
        EXPECT_EQ(std ? std->GetValue("DateTime").toDateTime() : QDateTime(), c.expected);
        // Loading fills in DateTime only; a CreationDate must not be made up from the same source.
        EXPECT_FALSE(std && std->HasValue("CreationDate"));
    }
}

// With one format the filter list starts with that format. From two on, a group "Image types" with
// the extensions of all of them comes first, in registry order.
TEST_F(FormatRegistry, OpenFilters)
{
    FileFormatManager one;
    one.addFormat(new SignatureFormat(FormatTGA, "T"));
    EXPECT_EQ(LoadFileDialog(nullptr, &one, QString(), QString()).m_FileFilters,
              QStringLiteral("Truevision Graphics Adapter (*.tga);;All files (*)"));
    FileFormatManager two(false, false, false, true, false);
    QString offered;
    // The four answers stand for the open dialog, the save dialog, the question box and the
    // options window, in this order. This one notes the filters it was offered and then answers
    // with a path.
    setFileDialogAnswers({[&](QWidget*, const QString&, const QString&, const QString& filters) {
                              offered = filters;
                              return path("x.png");
                          },
                          {}, {}, {}});
    EXPECT_EQ(two.getOpenFileName(nullptr, QString(), QString()), QStringList{path("x.png")});
    EXPECT_TRUE(offered.startsWith(QStringLiteral("Image types (*.png *.jpg *.jpeg);;Portable Network Graphics")));
}

// The words follow a fixed order, not that of the bits: 0x10 is a low bit, but its "Orvik Info"
// comes last. Bit 0x20 is part of 0x1FFE and has no word, so it must leave no empty place between
// commas.
TEST_F(FormatRegistry, LostWordsInTheirOrder)
{
    EXPECT_EQ(lostDataWords(0x1FFE), QStringLiteral("Transparency, Profile, EXIF/IPTC, Layers, Not Raster Layers, "
                                                     "Smart Objects, Paths, Selections, Color Space, Bit Depth, "
                                                     "Orvik Info"));
    EXPECT_TRUE(lostDataWords(0x20).isEmpty());
    // Testing the bits one by one ties each word to its own bit; the combined text above would
    // still match if two bits had swapped their words.
    const std::pair<std::uint32_t, const char*> single[] = {
        {0x2, "Transparency"},       {0x4, "Profile"},         {0x8, "EXIF/IPTC"},   {0x40, "Layers"},
        {0x80, "Not Raster Layers"}, {0x100, "Smart Objects"}, {0x200, "Paths"},     {0x400, "Selections"},
        {0x800, "Color Space"},      {0x1000, "Bit Depth"},    {0x10, "Orvik Info"},
    };
    for (const auto& [bit, word] : single)
        EXPECT_EQ(lostDataWords(bit), QLatin1String(word)) << bit;
}

// Answering Yes switches to a format that keeps the data, the native one if it is registered and
// PNG otherwise; any other answer stays with JPEG. The outcome is read from the name and filters
// the save dialog is then offered.
TEST_F(FormatRegistry, TheLostDataQuestion)
{
    // A translucent plane saved as JPEG loses its transparency.
    PixelPlane plane(0x201C, -1, {6, 6});
    struct Case {
        bool withNative;
        int answer;
        const char* proposed;
        const char* firstFilter; // the chosen format comes first
    };
    for (const Case& c :
         {Case{true, QMessageBox::Yes, "pic.orvik", "ORVIK Document (*.orvik)"},
          Case{false, QMessageBox::Yes, "pic.png", "Portable Network Graphics (*.png)"},
          Case{false, QMessageBox::No, "pic.jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)"},
          // The box closed without an answer (the dialog's rejection) keeps the format too.
          Case{false, 0, "pic.jpg", "Joint Photographic Experts Group (*.jpg *.jpeg)"}}) {
        SCOPED_TRACE(c.proposed);
        // A new registry for each case, because choosing a format reorders the lists and would
        // change the first filter of the next case.
        FileFormatManager registry(false, false, false, true, false);
        if (c.withNative)
            registry.addFormat(new SignatureFormat(FormatOrvik, "O"));
        QString question;
        QString start;
        QString filters;
        // The save dialog answers with an empty path, which counts as a cancel. Nothing is
        // written, and the call returns an empty request with "Canceled by user" as its error.
        setFileDialogAnswers({{},
                              [&](QWidget*, const QString&, const QString& s, const QString& f) {
                                  start = s;
                                  filters = f;
                                  return QString();
                              },
                              [&](QWidget*, const QString&, const QString& text, int) {
                                  question = text;
                                  return c.answer;
                              },
                              {}});
        // The last argument asks for the lost-data check, which planes do not get on their own.
        EXPECT_FALSE(registry.savePlaneAs(nullptr, path("pic.jpg"), plane, {}, QString(), true));
        EXPECT_TRUE(question.contains(QStringLiteral("'jpg' will lose the: Transparency")));
        EXPECT_EQ(QFileInfo(start).fileName(), QLatin1String(c.proposed));
        // Filters are joined by ";;", so section 0 is the one the dialog lists first.
        EXPECT_EQ(filters.section(QStringLiteral(";;"), 0, 0), QLatin1String(c.firstFilter));
        EXPECT_EQ(registry.lastError(), QStringLiteral("Canceled by user"));
    }
}

// The target is replaced only after the format has written successfully. A failed save must leave
// the old bytes in place, and a successful one must keep the target's permissions and touch no
// other file.
TEST_F(FormatRegistry, SaveFlowWritesThroughATemporaryFile)
{
    FileFormatManager registry(false, false, false, true, false);
    // The failing save below is expected, so the registry must not raise a warning for it.
    registry.setSilent(true);
    setFileDialogAnswers({{},
                          [&](QWidget*, const QString&, const QString&, const QString&) { return path("out.png"); },
                          {},
                          [](QDialog*) { return true; }});
    OrvikTest::assertWriteFile(path("out.png"), "original");
    // Access for the owner only is unlike the usual default of a new file, so a replacement that
    // did not take over the permissions would show. They are read back because the platform may
    // report other flags than those set.
    QFile::setPermissions(path("out.png"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QFile::Permissions permissions = QFile::permissions(path("out.png"));
    // Occupies the most obvious temporary name. The save has to write through another one and
    // leave this file alone.
    OrvikTest::assertWriteFile(path("out.png.tmp"), "the user's own file");
    PixelPlane plane(0x1C, -1, {6, 4});
    // savePlaneAs only runs the dialogs and prepares a request; the file itself is written by
    // saveFile.
    SaveOptionsRef request = registry.savePlaneAs(nullptr, path("out.png"), plane, {}, QString(), false);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->m_FileName, path("out.png"));
    EXPECT_EQ(request->m_Plane.width(), 6);

    // Makes the format fail while the temporary exists. The count of two files afterwards proves
    // that the temporary was removed on this path too.
    FileFormatsTest::knobs().saveError = QStringLiteral("Disk full");
    EXPECT_FALSE(registry.saveFile(request.data(), nullptr));
    EXPECT_EQ(registry.lastError(), QStringLiteral("Disk full"));
    EXPECT_EQ(OrvikTest::fileBytes(path("out.png")), QByteArray("original"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // the target and the user's file only

    // The same request is used again, so a failed save must not have used it up.
    FileFormatsTest::knobs().saveError.clear();
    ASSERT_TRUE(registry.saveFile(request.data(), nullptr));
    EXPECT_TRUE(OrvikTest::fileBytes(path("out.png")).startsWith("TPNG"));
    EXPECT_EQ(OrvikTest::fileBytes(path("out.png.tmp")), QByteArray("the user's own file"));
    EXPECT_EQ(QFile::permissions(path("out.png")), permissions);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(registry.lastSavedPath(), path("out.png"));
}

// A killed save can't remove its temporary, so the next save of the same target does. The test
// imitates leftovers by reusing names that real saves were seen to write through.
TEST_F(FormatRegistry, ASaveRemovesWhatAKilledSaveOfItsTargetLeftAndNothingElse)
{
    FileFormatManager registry(false, false, false, true, false);
    registry.setSilent(true);
    setFileDialogAnswers({{},
                          [&](QWidget*, const QString&, const QString&, const QString&) { return path("big.png"); },
                          {},
                          [](QDialog*) { return true; }});
    PixelPlane plane(0x1C, -1, {6, 4});
    SaveOptionsRef request = registry.savePlaneAs(nullptr, path("big.png"), plane, {}, QString(), false);
    ASSERT_TRUE(request);
    // The names two saves write through, seen while they run.
    QStringList written;
    // Runs while the format writes. The cast relies on the registry handing the format a QFile;
    // the name it reports is that of the temporary, not of the target.
    FileFormatsTest::knobs().whileSaving = [&](QIODevice* device) {
        written << QFileInfo(static_cast<QFile*>(device)->fileName()).fileName();
    };
    ASSERT_TRUE(registry.saveFile(request.data(), nullptr));
    // The second save shows that names are not reused: two saves of one target at the same time
    // must not share a temporary.
    ASSERT_TRUE(registry.saveFile(request.data(), nullptr));
    ASSERT_EQ(written.size(), 2);
    ASSERT_FALSE(written[0].isEmpty());
    ASSERT_NE(written[0], written[1]);

    // A kill leaves the temporary as it was; another save of the target is
    // running; other programs' files (and ours of another target) stay.
    OrvikTest::assertWriteFile(path(written[0].toUtf8()), "killed save, 133 MB");
    OrvikTest::assertWriteFile(path(written[1].toUtf8()), "save in progress");
    // Has to stay open until the end of the test, since closing it would release the lock that
    // marks this file as belonging to a running save.
    QFile running(path(written[1].toUtf8()));
    ASSERT_TRUE(running.open(QIODevice::ReadWrite));
    // flock ties the lock to this open of the file, so the registry's own attempt conflicts with
    // it even inside the same process. LOCK_NB makes the call fail at once instead of waiting.
    ASSERT_EQ(::flock(running.handle(), LOCK_EX | LOCK_NB), 0);
    // Near misses of the temporary's name: no middle part, a plain number in the middle, another
    // target, an extra suffix and a changed middle part. The last one depends on the name
    // containing a "-"; without it the replacement would yield the killed save's own name.
    const QStringList kept = {QStringLiteral("big.png.tmp"), QStringLiteral("big.png.1.tmp"),
                              QString(written[0]).replace(QStringLiteral("big.png"), QStringLiteral("other.png")),
                              QString(written[0]).replace(QStringLiteral(".tmp"), QStringLiteral(".tmp.bak")),
                              QString(written[0]).replace(QStringLiteral("-"), QStringLiteral("-x"))};
    for (const QString& name : kept)
        OrvikTest::assertWriteFile(dir.filePath(name), "someone else's");

    // Only the names of the first two saves were needed, so the hook is removed before the save
    // under test.
    FileFormatsTest::knobs().whileSaving = {};
    ASSERT_TRUE(registry.saveFile(request.data(), nullptr));
    EXPECT_TRUE(OrvikTest::fileBytes(path("big.png")).startsWith("TPNG"));
    // This leftover has the right name and nobody holds a lock on it, so it is removed; the locked
    // one below has the same kind of name and stays.
    EXPECT_FALSE(QFile::exists(path(written[0].toUtf8())));
    EXPECT_EQ(OrvikTest::fileBytes(path(written[1].toUtf8())), QByteArray("save in progress"));
    for (const QString& name : kept)
        EXPECT_EQ(OrvikTest::fileBytes(dir.filePath(name)), QByteArray("someone else's"))
            << name.toStdString();
    // The target, the locked temporary and the five kept names make seven. Hidden files are listed
    // as well, so a leftover starting with a dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2 + kept.size());
}

// A target in a folder that does not exist, or one that is a folder, fails
// with the system's reason and leaves no temporary behind.
TEST_F(FormatRegistry, UnwritableTargetsFailWithTheSystemsReason)
{
    FileFormatManager registry(false, false, false, true, false);
    registry.setSilent(true);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // The two targets fail for different reasons: the first has no parent folder to write into,
    // the second is itself a folder and can't be replaced by a file.
    const struct {
        QString target;
        int reason;
    } cases[] = {{path("missing/out.png"), ENOENT}, {path("folder"), EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        setFileDialogAnswers({{},
                              [&](QWidget*, const QString&, const QString&, const QString&) { return c.target; },
                              {},
                              [](QDialog*) { return true; }});
        PixelPlane plane(0x1C, -1, {6, 4});
        SaveOptionsRef request = registry.savePlaneAs(nullptr, c.target, plane, {}, QString(), false);
        // The dialog step accepts both targets; the failure is expected from saveFile, where the
        // system reports it.
        ASSERT_TRUE(request);
        ASSERT_EQ(request->m_FileName, c.target);
        EXPECT_FALSE(registry.saveFile(request.data(), nullptr));
        // The expected text comes from strerror, so the test follows the wording of the platform.
        // Only containment is checked, which leaves room for words around the reason.
        EXPECT_TRUE(registry.lastError().contains(QString::fromLocal8Bit(std::strerror(c.reason)), Qt::CaseInsensitive))
            << registry.lastError().toStdString();
        // In both cases "folder" is the only entry left: no temporary beside it, and no "missing"
        // folder created on the way.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"folder"});
        EXPECT_TRUE(QDir(path("folder")).isEmpty());
    }
}

// Silence concerns the warning only. A silent registry still records the error, so a caller can
// ask for it later.
TEST_F(FormatRegistry, SilentRegistriesOnlyKeepTheError)
{
    FileFormatManager registry(false, false, false, true, false);
    // The modal box hangs on a connection to qApp. Cutting just that one keeps the signal itself
    // alive, so the spy can count it.
    QObject::disconnect(&registry, nullptr, qApp, nullptr); // no modal box in a test
    QSignalSpy warnings(&registry, SIGNAL(ShowWarning(QString, QString)));
    DocumentList list;
    EXPECT_FALSE(registry.loadFile(path("missing.png"), list, nullptr));
    registry.showLastError();
    // The failed load and the explicit request together give one warning, not two.
    EXPECT_EQ(warnings.count(), 1);
    registry.setSilent(true);
    registry.showLastError();
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_FALSE(registry.lastError().isEmpty());
}

// The open dialog offers the loaders only, starts in an existing folder
// (else the documents folder), passes its caption and answers absolutely.
TEST_F(FormatRegistry, OpenDialogOffersLoadersAndAnswersAbsolutely)
{
    FileFormatManager registry;
    registry.addFormat(new SignatureFormat(FormatTGA, "T"));
    registry.addFormat(new SignatureFormat(FormatPDF, "P"));    // saves only
    registry.addFormat(new SignatureFormat(FormatLibRaw, "R")); // loads only
    // The dialog object can be built without being shown, so its filters and start path can be
    // read directly.
    const QString filters = LoadFileDialog(nullptr, &registry, QString(), QString()).m_FileFilters;
    // The group joins the extensions in registry order: TGA first, then the camera raw ones. PDF
    // was added between them but doesn't load, so it leaves no trace.
    EXPECT_TRUE(filters.startsWith(QStringLiteral("Image types (*.tga *.3fr *.arq ")))
        << filters.toStdString();
    EXPECT_TRUE(filters.contains(QStringLiteral(";;RAW Images(*.3fr")));
    EXPECT_FALSE(filters.contains(QStringLiteral("pdf")));
    // When the folder is missing, the file name is dropped along with it and only the documents
    // folder remains.
    EXPECT_EQ(
        LoadFileDialog(nullptr, &registry, dir.filePath(QStringLiteral("gone/x.tga")), QString()).m_FilePath,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // With an existing folder the whole path is kept, even though no file of that name exists
    // there.
    EXPECT_EQ(LoadFileDialog(nullptr, &registry, path("x.tga"), QString()).m_FilePath, path("x.tga"));

    QStringList captions;
    setFileDialogAnswers({[&](QWidget*, const QString& caption, const QString&, const QString&) {
                              captions << caption;
                              return QStringLiteral("relative.tga");
                          },
                          {},
                          {},
                          {}});
    const QStringList chosen = registry.getOpenFileName(nullptr, QString(), QStringLiteral("Pick a picture"));
    // The relative answer is resolved against the process's current directory, not against the
    // test's own one.
    EXPECT_EQ(chosen, QStringList{QDir::current().absoluteFilePath(QStringLiteral("relative.tga"))});
    // An empty caption is replaced by the default "Select file to open", which is the second entry
    // expected below.
    registry.getOpenFileName(nullptr, QString(), QString());
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("Pick a picture"), QStringLiteral("Select file to open")}));
}

// The save dialog offers the formats that save and hold the larger side,
// and proposes the name's complete base with the format's extension.
TEST_F(FormatRegistry, SaveFiltersHoldTheImage)
{
    // The large side is the width in one case and the height in another, so checking only one of
    // them would fail. 64535 is the last side TGA takes; 64536 is too much for TGA but within
    // JPEG's 65500; 70000 rules out both and leaves PNG.
    const struct {
        int width, height;
        bool tga, jpeg;
    } cases[] = {{64535, 1, true, true}, {1, 64536, false, true}, {70000, 2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        FileFormatManager registry(false, false, false, true, false);
        registry.addFormat(new SignatureFormat(FormatTGA, "T"));
        // Loads only, so it must never be offered here. It is caught by the exact count of filters
        // below.
        registry.addFormat(new SignatureFormat(FormatLibRaw, "R"));
        QStringList offered;
        QString start;
        setFileDialogAnswers({{},
                              [&](QWidget*, const QString&, const QString& s, const QString& filters) {
                                  offered = filters.split(QStringLiteral(";;"));
                                  start = s;
                                  return QString();
                              },
                              {},
                              {}});
        // Asked for TGA: the larger side decides whether it can stay.
        registry.savePlaneAs(nullptr, path("holiday.v2.tga"), PixelPlane(0x1C, -1, {c.width, c.height}), {},
                             QString(), false);
        EXPECT_TRUE(offered.contains(QStringLiteral("Portable Network Graphics (*.png)")));
        EXPECT_EQ(offered.contains(QStringLiteral("Truevision Graphics Adapter (*.tga)")), c.tga);
        EXPECT_EQ(offered.contains(QStringLiteral("Joint Photographic Experts Group (*.jpg *.jpeg)")),
                  c.jpeg);
        // PNG has no limit and is always there, hence the 1; the other two count when the image
        // fits them.
        EXPECT_EQ(offered.size(), 1 + int(c.tga) + int(c.jpeg));
        // Only the last suffix is exchanged, so "holiday.v2" survives. If TGA can't hold the
        // image, PNG is proposed, even at 64536 where JPEG would fit as well.
        EXPECT_EQ(start, path(c.tga ? "holiday.v2.tga" : "holiday.v2.png"));
    }
}

// Documents are always checked for lost data; planes only when asked, also
// through the older dialog call with its flag.
TEST_F(FormatRegistry, TheLostDataQuestionComesWhenAsked)
{
    PixelPlane plane(0x201C, -1, {6, 6}); // translucent: JPEG loses it
    DocumentList list;
    appendDocument(&list, 6);
    FileFormatManager registry(false, false, false, true, false);
    bool asked = false;
    // The save dialog cancels in every case, so nothing is written and the only thing observed is
    // whether the question came up.
    setFileDialogAnswers({{},
                          [](QWidget*, const QString&, const QString&, const QString&) { return QString(); },
                          [&](QWidget*, const QString&, const QString&, int) {
                              asked = true;
                              return int(QMessageBox::No);
                          },
                          {}});
    // The last two cases go through the older call, whose integer flag must act like the bool of
    // savePlaneAs.
    const struct {
        const char* how;
        std::function<void()> save;
        bool asks;
    } cases[] = {
        {"document", [&] { registry.saveDocumentAs(nullptr, path("a.jpg"), list, plane, QString()); }, true},
        {"plane", [&] { registry.savePlaneAs(nullptr, path("a.jpg"), plane, {}, QString(), false); }, false},
        {"flag 0", [&] { registry.SavePlaneDialog(nullptr, path("a.jpg"), plane, nullptr, QString(), 0); }, false},
        {"flag 1", [&] { registry.SavePlaneDialog(nullptr, path("a.jpg"), plane, nullptr, QString(), 1); }, true},
    };
    for (const auto& c : cases) {
        // The answer can only set this to true, so it has to be reset before each case or a
        // "false" after a "true" would fail.
        asked = false;
        c.save();
        EXPECT_EQ(asked, c.asks) << c.how;
    }
}

// The fields checked below are first given values that differ from the cleared ones, so a clear()
// that skips one of them is noticed. An index of -1 means that no document is current.
TEST_F(FormatRegistry, AClearedListForgetsEverything)
{
    DocumentList list;
    appendDocument(&list, 4);
    list.snapshots.current = 0;
    list.snapshots.openedAsSmartObject = true;
    list.privateData = MetaData::ptr_t(new MetaData);
    list.clear();
    EXPECT_TRUE(list.snapshots.documents.empty());
    EXPECT_EQ(list.snapshots.current, -1);
    EXPECT_FALSE(list.snapshots.openedAsSmartObject);
    EXPECT_FALSE(list.privateData);
}

// After the file is chosen: the options window shows the page with the
// plane's profile name and its cancel cancels the save; the answer is made
// absolute, and a name without an extension takes the format matched last.
TEST_F(FormatRegistry, TheOptionsWindowAndTheAnswer)
{
    FileFormatManager registry(false, false, false, true, false);
    registry.setSilent(true);
    // Passed to a ProfileRef below, which holds it from then on; the test does not delete it.
    auto* profile = new Orvik::CMM::cProfile;
    profile->colorSpace = Orvik::DataStorage::kSigRgbData;
    // The "desc" tag is the profile's display name, the text the options page must show in quotes.
    profile->setTag(Orvik::CMM::makeSignature("desc"), QStringLiteral("Studio RGB"));
    const PixelPlane plane(0x1C, -1, {6, 4}, Orvik::DataStorage::ProfileRef(profile));
    QString answer;
    bool accept = false;
    QString label;
    // The answers read answer and accept by reference, so changing those two variables between the
    // calls is enough to replay the dialogs differently.
    setFileDialogAnswers({{},
                          [&](QWidget*, const QString&, const QString&, const QString&) { return answer; },
                          {},
                          [&](QDialog* window) {
                              // The box is looked up by its object name. If the page has none, the
                              // label stays empty and the comparison below fails instead of
                              // crashing.
                              if (auto* box = window->findChild<QCheckBox*>(QStringLiteral("chProfile")))
                                  label = box->text();
                              return accept;
                          }});
    answer = path("out.png");
    // The file was chosen, but the window returned false, so no request may come back.
    EXPECT_FALSE(registry.savePlaneAs(nullptr, path("out.png"), plane, {}, QString(), false));
    EXPECT_EQ(label, QStringLiteral("Profile: 'Studio RGB'"));

    accept = true;
    answer = QStringLiteral("relative.png");
    SaveOptionsRef request = registry.savePlaneAs(nullptr, path("out.png"), plane, {}, QString(), false);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->m_FileName, QDir::current().absoluteFilePath(QStringLiteral("relative.png")));

    // The answer has no extension to choose a format by. JPEG was matched last, through the
    // proposed "out.jpg", so it is taken, and the name is kept as typed without adding a suffix.
    answer = path("untitled");
    request = registry.savePlaneAs(nullptr, path("out.jpg"), plane, {}, QString(), false);
    ASSERT_TRUE(request) << registry.lastError().toStdString();
    EXPECT_EQ(request->m_pFormat->GetFormatId(), FormatJpeg);
    EXPECT_EQ(request->m_FileName, path("untitled"));
}

// Loading asks only formats that load and saving only those that save;
// a format's size limit is the largest side it still takes.
TEST_F(FormatRegistry, ChoiceFollowsTheLoadAndSaveFlagsAndTheExactLimit)
{
    FileFormatManager registry;
    registry.addFormat(new SignatureFormat(FormatPDF, "D"));    // saves only
    registry.addFormat(new SignatureFormat(FormatLibRaw, "R")); // loads only
    registry.addFormat(new SignatureFormat(FormatWebp, "W"));   // sides up to 16383
    // picked depends on extension, mode and size, while supported ignores the size. Webp at 16384
    // shows the difference: the extension is supported for saving, yet no format is picked.
    struct Case {
        const char* extension;
        int mode;
        std::uint32_t size;
        int picked; // -1: none
        bool supported; // the extension alone, whatever the size
    };
    // "nef" belongs to the camera raw format, which only loads, and "pdf" to one that only saves,
    // so each is found in one mode and refused in the other.
    const Case cases[] = {
        {"pdf", 0, 0, -1, false},          {"pdf", 1, 0, FormatPDF, true},        {"nef", 1, 0, -1, false},
        {"nef", 0, 0, FormatLibRaw, true}, {"webp", 1, 16383, FormatWebp, true}, {"webp", 1, 16384, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " mode " + std::to_string(c.mode) + " size " + std::to_string(c.size));
        // Strict, so a refusal shows as null and is not hidden by the fallback to the first
        // candidate.
        FileFormatBase* f = registry.pickFormat(QLatin1String(c.extension), c.mode, c.size, true);
        EXPECT_EQ(f ? f->GetFormatId() : -1, c.picked);
        EXPECT_EQ(registry.isExtensionSupported(QLatin1String(c.extension), c.mode), c.supported);
    }
    // Without a match the first loader answers, never the writer listed before it.
    FileFormatManager ordered;
    ordered.addFormat(new SignatureFormat(FormatPDF, "D"));
    ordered.addFormat(new SignatureFormat(FormatLibRaw, "R"));
    // Not strict, so the unknown extension falls back. PDF is first in the list but can't load, so
    // the search has to skip it.
    FileFormatBase* first = ordered.pickFormat(QStringLiteral("xyz"), 0, 0, false);
    EXPECT_EQ(first ? first->GetFormatId() : -1, FormatLibRaw);
}

// A document without area is refused whichever side is empty, and a failed
// load leaves the list as it was even when the format had added to it.
TEST_F(FormatRegistry, FailedLoadsLeaveTheListAsItWas)
{
    OrvikTest::assertWriteFile(path("e.tga"), "x");
    // Both orders are needed, since a check of the width alone would let the 4 x 0 document
    // through.
    for (const QSize size : {QSize(0, 4), QSize(4, 0)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        FileFormatManager registry;
        registry.addFormat(new ScriptedFormat(FormatTGA, [&](DocumentList* list) {
            // The loader reports success, so the refusal and its message must come from the
            // registry's own look at the size.
            appendDocument(list, 1)->SetSize(size.width(), size.height());
            return true;
        }));
        DocumentList list;
        EXPECT_FALSE(registry.loadFile(path("e.tga"), list, nullptr));
        EXPECT_EQ(registry.lastError(), QStringLiteral("Bad File Format"));
        EXPECT_TRUE(list.snapshots.documents.empty());
    }
    FileFormatManager registry;
    registry.addFormat(new ScriptedFormat(FormatTGA, [](DocumentList* list) {
        // Appends and then fails. The width of 7 differs from the existing document's 2, so the
        // check below can tell which one survived.
        appendDocument(list, 7);
        return false;
    }));
    DocumentList list;
    appendDocument(&list, 2);
    EXPECT_FALSE(registry.loadFile(path("e.tga"), list, nullptr));
    // The rollback goes back to the earlier state and not to an empty list: the document that was
    // there before must remain.
    ASSERT_EQ(list.snapshots.documents.size(), 1u);
    EXPECT_EQ(list.current()->GetWidth(), 2);
}

// A target named without an extension takes the format the metadata's hints
// name; the proposed name carries that format's extension.
TEST_F(FormatRegistry, HintsNameTheFormatOfATargetWithoutExtension)
{
    // The empty hint is the counter-check: metadata is passed, but without a format entry, and the
    // choice falls to PNG, the first format registered.
    for (const char* hint : {"jpg", ""}) {
        SCOPED_TRACE(hint);
        FileFormatManager registry(false, false, false, true, false);
        QString start;
        setFileDialogAnswers({{},
                              [&](QWidget*, const QString&, const QString& s, const QString&) {
                                  start = s;
                                  return QString();
                              },
                              {},
                              {}});
        MetaData::ptr_t hints(new MetaData);
        // With an empty hint the key is not written at all, so the second case tests a missing
        // entry and not an empty one.
        if (*hint)
            hints.data()->SectionForEdit("/TMP/FileHints").detach()->SetValue("FileFormat", QString::fromLatin1(hint));
        registry.savePlaneAs(nullptr, path("scan"), PixelPlane(0x1C, -1, {4, 4}), hints, QString(), false);
        EXPECT_EQ(start, path(*hint ? "scan.jpg" : "scan.png"));
    }
}

// The manager's save converts the request first: a plane whose transparency
// is not kept reaches the format flattened onto white, without its alpha.
TEST_F(FormatRegistry, SaveConvertsBeforeTheFormatWrites)
{
    FileFormatManager registry(false, false, false, true, false);
    registry.setSilent(true);
    // Mode 1 asks for a format that saves, and 4 is the larger side of the plane below.
    FileFormatBase* jpeg = registry.pickFormat(QStringLiteral("jpg"), 1, 4, true);
    ASSERT_TRUE(jpeg);
    PixelPlane plane(0x201C, -1, {4, 4});
    // fillRect takes the sample by address, one byte each in this plane. An alpha of 0 makes the
    // red value of 200 count for nothing.
    const std::uint8_t red = 200, alpha = 0;
    plane.getWritableChannel(2)->fillRect(plane.rect(), &red);
    plane.getWritableChannel(Orvik::DataStorage::kChAlpha)->fillRect(plane.rect(), &alpha);
    // The request is built by the format directly, without dialogs. Here the plane and file name
    // have to be filled in by hand, and both must be set before saveFile.
    SaveOptionsRef request = jpeg->CreateSaveOptions(2, -1, plane.size(), FeatureAlpha, LostAlpha, QString());
    ASSERT_TRUE(request);
    FileSaveOptionsBase* options = request.data();
    options->m_Plane = plane;
    options->m_FileName = path("flat.jpg");
    ASSERT_TRUE(registry.saveFile(options, nullptr)) << registry.lastError().toStdString();
    // The conversion changes the request's own plane, which is why the result can be inspected
    // here after the save.
    EXPECT_FALSE(options->m_Plane.hasChannel(Orvik::DataStorage::kChAlpha));
    std::uint8_t value = 0;
    EXPECT_TRUE(options->m_Plane.getChannel(2)->isUniform(options->m_Plane.rect(), &value));
    // With alpha 0 the blend is 200 * 0 + 255 * 1 = 255. A result of 200 would mean that the alpha
    // was dropped without blending.
    EXPECT_EQ(value, 255); // fully transparent over white
}

// Each flag registers its own formats: a registry made with one flag holds
// only that flag's formats, whatever other slots are filled.
TEST_F(FormatRegistry, EachFlagRegistersItsOwnFormats)
{
    using Flags = FileFormatManager::Flags;
    // Fills four more slots beside PNG and JPEG, so a flag that registered too much would have
    // something to register. The cast gives each lambda the base pointer type that a factory
    // returns.
    setFormatFactory(FormatLibRaw, [] { return static_cast<FileFormatBase*>(new SignatureFormat(FormatLibRaw, "R")); });
    setFormatFactory(FormatHDR, [] { return static_cast<FileFormatBase*>(new SignatureFormat(FormatHDR, "H")); });
    setFormatFactory(FormatPSD, [] { return static_cast<FileFormatBase*>(new SignatureFormat(FormatPSD, "P")); });
    setFormatFactory(FormatPSB, [] { return static_cast<FileFormatBase*>(new SignatureFormat(FormatPSB, "B")); });
    // The flags stand in the same order as the constructor's five bools. One flag may cover
    // several formats: the second brings PSD and then PSB, and the order of the ids is compared
    // too.
    const struct {
        const char* name;
        Flags flags;
        std::vector<int> ids;
    } cases[] = {
        {"camera raw", Flags{false, false, true, false, false}, {FormatLibRaw}},
        {"hdr", Flags{false, false, false, false, true}, {FormatHDR}},
        {"psd", Flags{false, true, false, false, false}, {FormatPSD, FormatPSB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatManager registry(c.flags);
        std::vector<int> ids;
        for (const FileFormatBase* f : registry.formats())
            ids.push_back(f->GetFormatId());
        EXPECT_EQ(ids, c.ids);
    }
    // The slots outlive the test, so they are emptied again; otherwise later registries with these
    // flags would get extra formats.
    for (int id : {FormatLibRaw, FormatHDR, FormatPSD, FormatPSB})
        setFormatFactory(id, nullptr);
}

// A language that writes every text of the formats' catalogue context in
// capitals (so no translation contains its English source).
class MarkingTranslator : public QTranslator {
public:
    // Capitals make a translated text easy to tell from its source. For other contexts the null
    // string tells Qt that there is no translation, so the source text is used.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "FileFormat")
            return QString::fromUtf8(source).toUpper();
        return QString();
    }
    // A QTranslator without a loaded file calls itself empty by default; this one makes its texts
    // in code, so it has to say otherwise.
    bool isEmpty() const override { return false; }
};

// The registry and its dialogs take their texts from the context the
// catalogues hold them under: in another language a file under a wrong
// suffix still loads, and what the user reads is translated.
TEST_F(FormatRegistry, TextsComeTranslatedFromTheFormatsContext)
{
    MarkingTranslator marks;
    QCoreApplication::installTranslator(&marks);
    // Removes the translator on every way out, including the early return of a failed ASSERT. It
    // is declared after marks and so destroyed first, while the translator still exists.
    struct Uninstall {
        QTranslator* t;
        ~Uninstall() { QCoreApplication::removeTranslator(t); }
    } uninstall{&marks};

    FileFormatManager registry(false, false, false, true, false);
    QObject::disconnect(&registry, nullptr, qApp, nullptr); // no modal box in a test
    SignatureFormat png(FormatPNG, "TPNG");
    // PNG bytes under a JPEG name, so the load succeeds only if the search still recognises a
    // bad-format refusal when its text is translated.
    OrvikTest::assertWriteFile(path("photo.jpg"), png.file(5, 3, 100));
    DocumentList list;
    // JPEG refuses it with its translated text; the search goes on to PNG.
    EXPECT_TRUE(registry.loadFile(path("photo.jpg"), list, nullptr)) << registry.lastError().toStdString();

    QSignalSpy warnings(&registry, SIGNAL(ShowWarning(QString, QString)));
    // A null request is refused as a bad file format and, since this registry isn't silent,
    // reported at once through the signal.
    EXPECT_FALSE(registry.saveFile(nullptr, nullptr));
    ASSERT_EQ(warnings.count(), 1);
    // The signal carries the title first and the message second; both must come from the
    // translated context.
    EXPECT_EQ(warnings[0][0].toString(), QStringLiteral("ERROR"));
    EXPECT_EQ(warnings[0][1].toString(), QStringLiteral("BAD FILE FORMAT"));

    // The save dialog, the lost-data question and the cancel.
    QString saveTitle, questionTitle, question;
    setFileDialogAnswers({{},
                          [&](QWidget*, const QString& title, const QString&, const QString&) {
                              saveTitle = title;
                              return QString();
                          },
                          [&](QWidget*, const QString& title, const QString& text, int) {
                              questionTitle = title;
                              question = text;
                              return int(QMessageBox::No);
                          },
                          {}});
    const PixelPlane translucent(0x201C, -1, {6, 6});
    // One call passes through the question and then the save dialog. No keeps JPEG, and the empty
    // path cancels, so all the texts checked below come from this single run.
    EXPECT_FALSE(registry.savePlaneAs(nullptr, path("pic.jpg"), translucent, {}, QString(), true));
    EXPECT_EQ(saveTitle, QStringLiteral("SAVE AS"));
    EXPECT_EQ(questionTitle, QStringLiteral("LOST DATA"));
    EXPECT_TRUE(question.startsWith(QStringLiteral("WRITING TO A FILE"))) << question.toStdString();
    EXPECT_EQ(registry.lastError(), QStringLiteral("CANCELED BY USER"));
}

} // namespace
