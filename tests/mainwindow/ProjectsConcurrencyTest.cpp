// Projects through an in-memory file-format manager, loaded and saved on the
// window's threads: what the window writes into a project, what it
// restores, and the files it refuses while keeping the image it edits.
#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "app/SettingsGroup.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "gui/widgets/ColorButton.h"
#include "mainwindow/ClassifyLayers.h"
#include "mainwindow/ProjectIO.h"
#include "mainwindow/ToolRegistry.h"
#include "gui/widgets/RollupBar.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PlaneFills.h"
#include "tools/selection/AbstractSelectionTool.h"
#include "view/ImageWindow.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <functional>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Finds the button by its object name, viewMode0 and so on. A mode without a button gives null,
// which the callers here do not expect.
QToolButton* projectModeButton(PluginUI& window, int mode)
{
    return window.findChild<QToolButton*>(QStringLiteral("viewMode%1").arg(mode));
}

// A copy of a stored file with one layer of its document changed.
MemoryFormats::File editedProject(const MemoryFormats::File& source,
                                  const std::function<void(Document::DocumentData&, const ClassifyLayers&)>& edit)
{
    using namespace Orvik::Document;
    // Several rows start from the same source, so the edit goes into a copy and replaces just its
    // current snapshot. Layers are classified before the edit runs, so the callback gets ids that
    // stay usable even when it renames a layer.
    MemoryFormats::File file = source;
    auto& pair = file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())];
    DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
    DocumentData* d = doc.detach();
    Layer* root = d->RootForEdit().detach();
    ClassifyLayers layers;
    root->Accept(layers);
    edit(*d, layers);
    pair.first = UndoTreeDocument::ptr_t(d);
    return file;
}

// Goes through the ForEdit accessors and detach() to get a layer that may be written. The id must
// come from the ClassifyLayers run over the same document, as the callers use the result without a
// null check.
Document::Layer* layerForEdit(Document::DocumentData& d, std::uint32_t id)
{
    return d.RootForEdit().data()->FindLayerForEdit(id).detach();
}

// Returns null when the file has no private data, no project section or no such subsection. A path
// may be nested, as in ToolParams/Tool_9. The pointer does not own the section: it is good only
// while the file lives and its metadata stays unedited.
const Document::MetaDataSection* projectSection(const MemoryFormats::File& file, const char* path)
{
    const Document::MetaData* meta = file.list.privateData.get();
    if (!meta)
        return nullptr;
    const Document::MetaDataSection* section = meta->GetSection(MainWindow::kProjectSection).get();
    return section ? section->FindSubsection(path).get() : nullptr;
}

// Drags one file over the window and drops it; true when both the move
// and the drop were taken.
bool dropOn(PluginUI& window, const QString& file)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The order matters: QApplication delivers the move and the drop to the widget that accepted
    // the enter, so a refused enter means the window sees neither of them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QDropEvent event(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
    // Drop events start out ignored, so both flags stay false unless a handler accepted them.
    return move.isAccepted() && event.isAccepted();
}

} // namespace

TEST(Projects, CommandsAreOnWithTheNativeFormatAndOffWithoutManagers)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // These are the managers the window has by itself; the test has not set any yet.
    EXPECT_TRUE(window->btnOrvikLoad->isEnabled());
    EXPECT_TRUE(window->btnOrvikSave->isEnabled());
    // Without managers the commands are off and a direct call does nothing.
    window->setFileFormatManagers(nullptr, nullptr);
    EXPECT_FALSE(window->btnOrvikLoad->isEnabled());
    EXPECT_FALSE(window->btnOrvikSave->isEnabled());
    // click() on a disabled button does nothing, so the handlers are called directly to reach
    // their own check for a missing manager.
    window->my_btnOrvikLoad_clicked();
    window->my_btnOrvikSave_clicked();
    EXPECT_TRUE(window->isInteractive());
    EXPECT_TRUE(host.boxes.empty());
}

// Saves one good project, then loads variants that each have a single defect. Each must end in one
// message box and leave the document, its name and the title as they were.
TEST(Projects, FilesThatAreNoProjectOfThisImageAreRefusedAndTheImageKept)
{
    // The odd height lets one row be off by a single line, 800 against 801, so a size check with
    // any tolerance would fail here.
    FakeHost host(1000, 801);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    const QString own = QStringLiteral("/p/cat.orvik");
    saveProjectTo(*window, formats, own);
    // Copied out of the map, because the rows below add and erase entries in it.
    const MemoryFormats::File saved = formats.files[own];

    const QString unknown = QStringLiteral("Unknown preset file format, can't get a image info");
    const QString otherSize = QStringLiteral("This preset file from image with another size");
    struct Case {
        const char* name;
        MemoryFormats::File file;
        QString message;
    };
    // The PNG row keeps the good layers and changes just the format name, so the name alone is
    // enough for a refusal.
    const Case cases[] = {
        {"PNG", MemoryFormats::File{saved.list, QStringLiteral("PNG")}, unknown},
        {"missing layer", editedProject(saved,
                                        [](Document::DocumentData& d, const ClassifyLayers& l) {
                                            // The layer stays in the tree under another name and
                                            // still counts as missing: the project's layers are
                                            // recognised by name.
                                            layerForEdit(d, l.Background)->SetName(QStringLiteral("Layer 1"));
                                        }),
         unknown},
        {"1000 x 800 into 1000 x 801",
         editedProject(saved, [](Document::DocumentData& d, const ClassifyLayers&) { d.SetSize(1000, 800); }),
         otherSize},
        {"missing Original plane", editedProject(saved,
                                                 [](Document::DocumentData& d, const ClassifyLayers& l) {
                                                     // The layer itself remains, with a null plane in
                                                     // place of its pixels.
                                                     static_cast<Document::RasterLayer*>(layerForEdit(d, l.Original))
                                                         ->SetPixels(Document::PlanePtr());
                                                 }),
         unknown},
        {"foreground mask of another size",
         editedProject(saved,
                       [](Document::DocumentData& d, const ClassifyLayers& l) {
                           // The document keeps its size of 1000 x 801 and the mask alone is one
                           // line short. That gives the unknown-format message; the one about
                           // another size is for the document's own size.
                           layerForEdit(d, l.Foreground)
                               ->SetMask(Document::ChannelPtr::make(ISize{1000, 800}, DataStorage::kTypeUInt8));
                       }),
         unknown},
        {"missing file", MemoryFormats::File{}, QStringLiteral("Bad File Format")},
    };

    // Compared by address after each load: a refused file must leave this very object in place,
    // not an equal copy.
    const Document::DocumentData* before = window->workSpace().GetDocument().get();
    const QString title = window->windowTitle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/p/%1.orvik").arg(QLatin1String(c.name));
        // A default File has no documents and marks the row for a missing file: its path must not
        // exist in the manager at all.
        if (c.file.list.snapshots.documents.empty())
            formats.files.erase(path);
        else
            formats.files[path] = c.file;
        formats.openAnswer = QStringList{path};
        // Emptied for each row, so the count below covers this load alone.
        host.boxes.clear();
        // A plain click is enough: the project has just been saved, so no question about unsaved
        // changes is expected, and nothing here would answer one.
        window->btnOrvikLoad->click();
        ASSERT_TRUE(waitInteractive(*window));
        ASSERT_EQ(host.boxes.size(), 1u);
        expectFailureBox(host.boxes[0].text, path, c.message);
        EXPECT_EQ(window->workSpace().GetDocument().get(), before);
        EXPECT_EQ(window->documentFileName(), QStringLiteral("cat.png"));
        EXPECT_EQ(window->windowTitle(), title);
        // After a refusal the worker must be finished and the command available again, or the next
        // row could not load.
        EXPECT_FALSE(window->projectThreadRunning());
        EXPECT_TRUE(window->btnOrvikLoad->isEnabled());
    }
}

// Makes the round trip twice over: first it checks what a save writes, then it damages the stored
// project, changes the window and checks what a load makes of it.
TEST(Projects, ListsToolParametersColourAndViewModeComeBack)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MainWindow::ToolList& tools = window->toolRegistry().tools();
    // Tools are looked up by id because their position in the list is a separate number; a
    // negative index means the id is unknown.
    const int blur = MainWindow::toolIndexById(tools, 9);
    ASSERT_GE(blur, 0);
    ASSERT_FALSE(tools[blur].active);

    // The last argument picks the list, true for keep and false for drop. Each list has a string
    // of colours split by semicolons and a byte array with one byte per colour, here two and two.
    window->setStep3Colors({QStringLiteral("(value)"), QStringLiteral("(stats)")},
                           {QStringLiteral("10/20/30;40/50/60"), QByteArray("\x01\x00", 2)}, true);
    window->setStep3Colors({QStringLiteral("(value)"), QStringLiteral("(stats)")},
                           {QStringLiteral("1/2/3"), QByteArray("\x01", 1)}, false);
    tools[blur].parameters[QStringLiteral("penSize")] = 33;
    // The button only holds the colour; SetBackgrColor() applies it to the window and switches the
    // view mode as well.
    window->btnPopupColor->setColor(QColor(1, 2, 3));
    window->SetBackgrColor();
    MemoryFormats formats;
    const QString path = QStringLiteral("/p/cat.orvik");
    saveProjectTo(*window, formats, path);
    EXPECT_EQ(formats.saveOffered, path);

    // What the project holds: both lists, every tool, the colour, and the
    // view mode (the colour chose mode 1).
    MemoryFormats::File& file = formats.files[path];
    // These section pointers are read before the metadata is edited below and are not used after
    // that.
    const Document::MetaDataSection* keep = projectSection(file, "KeepColors");
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->GetValue("(value)").toString(), QStringLiteral("10/20/30;40/50/60"));
    ASSERT_TRUE(projectSection(file, "DropColors"));
    const Document::MetaDataSection* blurSection = projectSection(file, "ToolParams/Tool_9");
    ASSERT_TRUE(blurSection);
    EXPECT_EQ(blurSection->GetValue("penSize").toInt(), 33);
    EXPECT_EQ(projectSection(file, "BackParams")->GetValue("viewMode").toInt(), 1);

    // A tampered project: malformed and surplus colours, a drop list gone,
    // sizes out of range, a smaller limit.
    Document::MetaData* meta = file.list.privateData.detach();
    Document::MetaDataSection* section = meta->SectionForEdit(MainWindow::kProjectSection).detach();
    // Eight entries, two of them unusable: "bad" is no colour and 300 is beyond 255.
    section->SubsectionForEdit("KeepColors")
        .detach()
        ->SetValue("(value)", QStringLiteral("1/1/1;bad;2/2/300;3/3/3;4/4/4;5/5/5;6/6/6;7/7/7"));
    // Eight bytes again, so the statistics match the eight colour entries in number.
    section->SubsectionForEdit("KeepColors").detach()->SetValue("(stats)", QByteArray(8, '\x01'));
    section->RemoveSubsection("DropColors");
    // Each value tests another rule: 100000 is above the limit, 5 tries to lower that limit, -7 is
    // below zero, and "wide" does not convert to a number.
    Document::MetaDataSection* blurParams = section->SubsectionForEdit("ToolParams/Tool_9").detach();
    blurParams->SetValue("penSize", 100000);
    blurParams->SetValue("maxSize", 5);
    blurParams->SetValue("brushHard", -7);
    blurParams->SetValue("blurRadius", QStringLiteral("wide"));

    // The window is moved away from the saved state first; otherwise a load that restored nothing
    // could pass.
    window->btnPopupColor->setColor(QColor(200, 200, 200));
    window->SetBackgrColor();
    // 40 is neither the 33 that was saved nor the 200 expected after the load.
    tools[blur].parameters[QStringLiteral("penSize")] = 40;
    formats.openAnswer = QStringList{path};
    window->btnOrvikLoad->click();
    ASSERT_TRUE(waitInteractive(*window));
    EXPECT_TRUE(host.boxes.empty());

    QStringList names;
    QVariantList values;
    window->getStep3Colors(names, values, true);
    // Without the two bad entries six colours remain, and the list takes the first five, so 7/7/7
    // is cut off.
    EXPECT_EQ(values.value(0).toString(), QStringLiteral("1/1/1;3/3/3;4/4/4;5/5/5;6/6/6"));
    window->getStep3Colors(names, values, false);
    // A missing drop section empties the list; the colour 1/2/3 set before the save must not
    // linger.
    EXPECT_EQ(window->treeDrop->topLevelItemCount(), 0);
    const ToolParameterMap& restored = tools[blur].parameters;
    // The tool keeps its own maxSize of 200, so the pen size of 100000 is cut to 200 and not to
    // the project's 5. The hardness goes from -7 to 0, and the radius keeps its former 1.5.
    EXPECT_EQ(restored.value(QStringLiteral("maxSize")).toInt(), 200);
    EXPECT_EQ(restored.value(QStringLiteral("penSize")).toInt(), 200);
    EXPECT_EQ(restored.value(QStringLiteral("brushHard")).toInt(), 0);
    EXPECT_DOUBLE_EQ(restored.value(QStringLiteral("blurRadius")).toDouble(), 1.5);
    EXPECT_EQ(window->backgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(window->btnPopupColor->color(), QColor(1, 2, 3));
    EXPECT_EQ(window->viewMode(), 1);

    // The loaded project is the document now, named after its file.
    EXPECT_EQ(window->documentFileName(), QStringLiteral("cat.orvik"));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - cat.orvik (RGB/8, 40x30)")))
        << window->windowTitle().toStdString();
    // Loading replaces the document but counts as no change, so closing or loading again need not
    // ask.
    EXPECT_FALSE(window->workSpace().IsModified());
    ClassifyLayers layers;
    // The cast is there because Accept() is called on a non-const layer; this is the window's live
    // document, so the visitor must only read.
    const_cast<Document::Layer*>(window->workSpace().GetDocument()->Root().get())->Accept(layers);
    EXPECT_NE(layers.Background_Original, 0u);
    // After a load the foreground must be the one active layer.
    EXPECT_EQ(window->workSpace().GetActiveLayers().ids, std::vector<std::uint32_t>{layers.Foreground});
}

TEST(Projects, AFailedSaveIsReportedAndACancelledOneQuiet)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    window->setFileFormatManagers(&formats, &formats);
    // A cancelled dialog ends the command before any work starts, so the window is checked at
    // once, without waiting.
    formats.cancelSave = true;
    window->btnOrvikSave->click();
    EXPECT_TRUE(window->isInteractive());
    EXPECT_TRUE(host.boxes.empty());

    formats.cancelSave = false;
    formats.failSave = true;
    window->btnOrvikSave->click();
    // The failure is reported when the save ends, so the box can be counted only once the window
    // is interactive again.
    ASSERT_TRUE(waitInteractive(*window));
    ASSERT_EQ(host.boxes.size(), 1u);
    expectFailureBox(host.boxes[0].text, QStringLiteral("cat.orvik"), QStringLiteral("Disk full"));
    // A failed save must not leave an entry behind under the proposed name.
    EXPECT_TRUE(formats.files.empty());
}

TEST(Projects, AnImageKeepsItsExtensionWhereItCanAndAProjectGetsOrvik)
{
    FakeHost host;
    // The document name has to be set before the window opens, since the window takes it from the
    // current run.
    Orvik::OXB::setCurrentRun(host.record(), "cat.tif", {});
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    window->setFileFormatManagers(&formats, &formats);
    storeSavePath(QStringLiteral("/p/old.png"));
    // Every dialog is cancelled: only the proposed path is of interest, and no save has to be
    // waited for between the calls.
    formats.cancelSave = true;
    window->saveImage(false);
    EXPECT_EQ(formats.saveOffered, QStringLiteral("/p/cat.tif"));
    // With png as the one suffix the manager can write, cat.tif cannot keep its extension and is
    // proposed as cat.png.
    formats.saveSuffixes = QStringList{QStringLiteral("png")};
    window->saveImage(false);
    EXPECT_EQ(formats.saveOffered, QStringLiteral("/p/cat.png"));
    // The argument true asks for a project, which gets its own extension whatever the image
    // suffixes are.
    window->saveImage(true);
    EXPECT_EQ(formats.saveOffered, QStringLiteral("/p/cat.orvik"));
    EXPECT_TRUE(window->isInteractive());
}

TEST(Projects, TheViewModeComesBackExceptTheMaskSchemes)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    const QString path = QStringLiteral("/p/cat.orvik");
    // saved is the mode chosen before saving, tampered replaces the stored number when set, and
    // opened is the mode expected after the load.
    struct Row {
        const char* what;
        int saved;
        QVariant tampered; // null: the project as written
        int opened;
    };
    // Colour is repeated after the mask rows to show that they leave nothing behind. The last
    // three rows save mode 1 but store a number outside the restorable modes, and the window must
    // open in 0, not in 1.
    const Row rows[] = {
        {"colour", 1, {}, 1},      {"mask scheme 3", 3, {}, 0}, {"mask scheme 2", 2, {}, 0},
        {"cut-out", 0, {}, 0},     {"colour again", 1, {}, 1},  {"mode 7 stored", 1, 7, 0},
        {"mode 4 stored", 1, 4, 0},        {"mode -1 stored", 1, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        projectModeButton(*window, row.saved)->click();
        ASSERT_EQ(window->viewMode(), row.saved);
        // Every save replaces the one file: it holds this row's mode.
        saveProjectTo(*window, formats, path);
        MemoryFormats::File& file = formats.files[path];
        const Document::MetaDataSection* back = projectSection(file, "BackParams");
        ASSERT_TRUE(back);
        // The mask schemes are already dropped on saving: modes 2 and 3 are written as 0.
        EXPECT_EQ(back->GetValue("viewMode").toInt(), row.saved >= 2 ? 0 : row.saved);
        // An empty QVariant is invalid, which leaves the project as the window wrote it.
        if (row.tampered.isValid())
            file.list.privateData.detach()
                ->SectionForEdit(MainWindow::kProjectSection)
                .detach()
                ->SubsectionForEdit("BackParams")
                .detach()
                ->SetValue("viewMode", row.tampered);
        // Switches to a mode other than the expected one, so that a load which left the mode alone
        // would be noticed. With these rows it is mode 2 each time.
        projectModeButton(*window, row.opened == 2 ? 3 : 2)->click();
        loadProjectFrom(*window, formats, path);
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_EQ(window->viewMode(), row.opened);
        // The mode and its button are separate state, so both are checked.
        EXPECT_TRUE(projectModeButton(*window, row.opened)->isChecked());
    }
}

TEST(Projects, ASaveGoesToTheLastFolderUnderTheDocumentsName)
{
    // Saving proposes the folder of the last save with the document's own
    // name; the dialog, not the stored path, names the file.
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    // Gives the window a saved project first; the stored path is then replaced to tell its folder
    // from its name.
    saveProjectTo(*window, formats, QStringLiteral("/p/cat.orvik"));
    storeSavePath(QStringLiteral("/q/dog.orvik"));
    window->btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(*window));
    // From /q/dog.orvik only the folder is used; cat comes from the document.
    EXPECT_EQ(formats.saveOffered, QStringLiteral("/q/cat.orvik"));
    EXPECT_EQ(formats.files.count(QStringLiteral("/q/cat.orvik")), 1u);
    EXPECT_EQ(formats.files.count(QStringLiteral("/q/dog.orvik")), 0u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST(Projects, ATranslucentCompositeIsProposedAsPng)
{
    FakeHost host;
    Orvik::OXB::setCurrentRun(host.record(), "cat.tif", {});
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    // Cancelling keeps the image from being written, as the test needs no more than the proposed
    // name.
    formats.cancelSave = true;
    window->setFileFormatManagers(&formats, &formats);
    storeSavePath(QStringLiteral("/p/old.tif"));
    // Asks the workspace again on each call, because the composite may not exist yet and is
    // replaced after an edit.
    auto composite = [&]() -> const Document::PlanePtr& { return window->workSpace().GetCompositePlane(2); };
    // The first composite has to be there and opaque before saving, or the tif proposal would not
    // prove anything about opacity.
    ASSERT_TRUE(QTest::qWaitFor([&] { return composite() && !DataStorage::hasTranslucentAlpha(*composite()); }));
    window->saveImage(false);
    EXPECT_EQ(formats.saveOffered, QStringLiteral("/p/cat.tif"));

    // The whole mask cleared: the cut-out shows nothing.
    window->AllSelect();
    // Everything is selected, so deleting inside the selection clears the whole mask.
    window->delInnerSelect();
    // Saving before the new composite is ready would still see the opaque one and propose cat.tif
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return composite() && DataStorage::hasTranslucentAlpha(*composite()); }));
    window->saveImage(false);
    EXPECT_EQ(formats.saveOffered, QStringLiteral("/p/cat.png"));
}

// Gives the window two managers, a general one that also reads png and a native one. The loaded
// member of each tells which of them was asked to read the dropped file.
TEST(Projects, OneDroppedProjectOpensThroughTheNativeFormatOnly)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // The window gets this one as its general manager; it could read either file, so a refusal
    // cannot be put down to a missing suffix.
    MemoryFormats all;
    all.loadSuffixes << QStringLiteral("png");
    MemoryFormats native;
    saveProjectTo(*window, native, QStringLiteral("/p/cat.orvik"));
    window->setFileFormatManagers(&all, &native);

    // Real files: a drop names what is on disk. Both managers could read both.
    const QString project = host.dir.filePath(QStringLiteral("dropped.ORVIK"));
    const QString png = host.dir.filePath(QStringLiteral("dropped.png"));
    // The files on disk stay empty and only have to exist. Their contents come from the managers'
    // memory, where both hold the same good project under both paths.
    for (const QString& file : {project, png}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        all.files[file] = native.files[QStringLiteral("/p/cat.orvik")];
        native.files[file] = native.files[QStringLiteral("/p/cat.orvik")];
    }

    // The png holds a valid project and the general manager reads the suffix, yet the drop is
    // refused and neither manager is asked to load.
    EXPECT_FALSE(dropOn(*window, png));
    EXPECT_TRUE(window->isInteractive());
    EXPECT_TRUE(all.loaded.isEmpty());
    EXPECT_TRUE(native.loaded.isEmpty());

    // The suffix is in capitals, so it has to be matched without regard to case.
    ASSERT_TRUE(dropOn(*window, project));
    ASSERT_TRUE(waitInteractive(*window));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(native.loaded, project);
    EXPECT_TRUE(all.loaded.isEmpty());
    EXPECT_EQ(window->documentFileName(), QStringLiteral("dropped.ORVIK"));

    // Without the native format nothing is taken.
    window->setFileFormatManagers(&all, nullptr);
    // The general manager still holds this file, but it must not stand in for the native one.
    EXPECT_FALSE(dropOn(*window, project));
}

// A drawing is an image, never a project: the window's own managers do not
// take its suffix, and a manager that reads it still gets it refused.
TEST(Projects, ADroppedSvgIsReadAndRefusedAsNoProject)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    const QString svg = host.dir.filePath(QStringLiteral("drawing.svg"));
    {
        // The inner scope closes the file, so its text is flushed to disk before anything reads
        // it.
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'>"
                "<rect x='5' y='5' width='20' height='10' fill='#c03020'/></svg>");
    }
    const Document::DocumentData* before = window->workSpace().GetDocument().get();
    const QString title = window->windowTitle();

    // Refused at the drag stage, so no load starts and no message appears.
    EXPECT_FALSE(dropOn(*window, svg));
    EXPECT_TRUE(window->isInteractive());
    EXPECT_TRUE(host.boxes.empty());

    // The svg format is registered before a manager that is to use it is set up.
    registerFileFormatSVG();
    Document::FileFormat::FileFormatManager::Flags flags;
    flags.native = true;
    flags.svg = true;
    Document::FileFormat::FileFormatManager drawings(flags);
    drawings.setSilent(true);
    // The same manager is set as the native one, which is what makes the window take the drop.
    window->setFileFormatManagers(&drawings, &drawings);

    ASSERT_TRUE(dropOn(*window, svg));
    ASSERT_TRUE(waitInteractive(*window));
    // Read whole (the path is kept only after a load), then refused.
    EXPECT_EQ(drawings.lastLoadedPath(), svg);
    ASSERT_EQ(host.boxes.size(), 1u);
    expectFailureBox(host.boxes[0].text, svg, QStringLiteral("Unknown preset file format, can't get a image info"));
    // As with any refused file, the document must be the same object, unmodified and under its old
    // name and title.
    EXPECT_EQ(window->workSpace().GetDocument().get(), before);
    EXPECT_FALSE(window->workSpace().IsModified());
    EXPECT_EQ(window->documentFileName(), QStringLiteral("cat.png"));
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_FALSE(window->projectThreadRunning());
    // The manager is declared after the window and is therefore destroyed before it. Clearing the
    // pointers keeps the window from holding on to a dead object.
    window->setFileFormatManagers(nullptr, nullptr);
}

TEST(Projects, LoadingHidesTheTopBarsPopup)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    window->setFileFormatManagers(&formats, &formats);
    window->topRollup->setRollupEnabled(true);
    // The bar is collapsed first, so that its contents are shown in the popup instead.
    window->topRollup->setExpanded(false);
    window->topRollup->showPopup();
    ASSERT_TRUE(window->topRollup->popupWidget()->isVisible());
    window->btnOrvikLoad->click(); // the open dialog is cancelled
    // The popup is gone although the dialog was cancelled: hiding it does not depend on a project
    // being loaded.
    EXPECT_FALSE(window->topRollup->popupWidget()->isVisible());
    EXPECT_TRUE(window->isInteractive());
}

TEST(Projects, ASelectionToolShowsTheLoadedProjectsSelection)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    window->selectToolById(14);
    // The cast gives null if another kind of tool was activated, and the test stops there. The
    // pointer is used again after the load, which must keep the same tool.
    auto* tool = dynamic_cast<AbstractSelectionTool*>(window->mainView->CurrentTool());
    ASSERT_TRUE(tool);
    window->AllSelect();
    // The tool learns of the selection with a delay, so it is waited for; saving earlier could
    // miss it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->selectionChannel() != nullptr; }));
    MemoryFormats formats;
    const QString path = QStringLiteral("/p/cat.orvik");
    saveProjectTo(*window, formats, path);
    // Cleared and confirmed gone, so the selection seen after the load can come only from the
    // project.
    window->DeSelect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool->selectionChannel() == nullptr; }));

    loadProjectFrom(*window, formats, path);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(window->mainView->CurrentTool(), tool);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tool->selectionChannel() != nullptr; }));
    // The selection covers the whole 40x30 image, as it did when it was saved.
    EXPECT_EQ(tool->selectionBounds(), (IRect{0, 0, 40, 30}));
}

// Answering "Apply" before a load saves the image first; when that save
// fails or cannot start, the load must not replace the unsaved work.
TEST(Projects, ALoadAfterAnUnsuccessfulSaveKeepsTheUnsavedWork)
{
    struct Case {
        const char* name;
        bool imageManager;
        bool failSave;
    };
    // The second row has no image manager but keeps the native one, so loading stays possible and
    // just the save of the image cannot start.
    for (const Case& c : {Case{"the save fails", true, true}, Case{"nothing can save the image", false, false}}) {
        SCOPED_TRACE(c.name);
        FakeHost host;
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.openShown(&code);
        ASSERT_TRUE(window);
        MemoryFormats formats;
        makeUnsavedChange(*window);
        // This save must succeed, so failSave is set only further down. It provides the project to
        // load and clears the modified state.
        saveProjectTo(*window, formats, QStringLiteral("/p/cat.orvik"));
        EXPECT_FALSE(window->workSpace().IsModified()) << "a saved change is no unsaved work";
        window->setFileFormatManagers(c.imageManager ? &formats : nullptr, &formats);
        // The stored project does not contain this second change, so loading would lose it.
        makeUnsavedChange(*window);
        ASSERT_TRUE(window->workSpace().IsModified());
        const QString before = window->documentFileName();

        formats.failSave = c.failSave;
        formats.openAnswer = QStringList{QStringLiteral("/p/cat.orvik")};
        // Has to be set up before the click: the question is modal, and click() does not return
        // until it has been answered.
        pressInNextQuestion(QStringLiteral("&Apply"));
        window->btnOrvikLoad->click();
        ASSERT_TRUE(waitInteractive(*window));
        // The manager must not even have been asked to read, and the change must still count as
        // unsaved.
        EXPECT_TRUE(formats.loaded.isEmpty());
        EXPECT_TRUE(window->workSpace().IsModified());
        EXPECT_EQ(window->documentFileName(), before);
    }
}

TEST(Projects, NothingStoredProposesTheImagesNameBesideTheImage)
{
    // The host names its image with its folder; no save or load is stored yet.
    struct Case {
        const char* press;
        bool saveAnswered; // false: the Save As is cancelled
        QString saveOffered;
        QString openOffered; // empty: no load
    };
    const QString image = QStringLiteral("/pics/chelsea.png");
    const QString project = QStringLiteral("/pics/chelsea.orvik");
    // Apply offers to save the image first and goes on to the open dialog only if that save was
    // made. Don't apply goes straight to the open dialog, and Cancel shows neither.
    const Case cases[] = {
        {"&Apply", true, image, project}, // the changes go into chelsea.png, then the load
        {"&Apply", false, image, QString()},
        {"&Don't apply", true, QString(), project},
        {"Cancel", true, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + (c.saveAnswered ? "" : ", Save As cancelled"));
        FakeHost host;
        Orvik::OXB::setCurrentRun(host.record(), image.toStdString(), {});
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.openShown(&code);
        ASSERT_TRUE(window);
        MemoryFormats formats;
        window->setFileFormatManagers(&formats, &formats);
        // The first save is cancelled and stores no path, so the load below still starts with
        // nothing stored.
        formats.cancelSave = true;
        window->btnOrvikSave->click();
        EXPECT_EQ(formats.saveOffered, project);

        // Loading over unsaved strokes.
        formats.saveOffered.clear();
        formats.cancelSave = !c.saveAnswered;
        makeUnsavedChange(*window);
        pressInNextQuestion(QLatin1String(c.press));
        window->btnOrvikLoad->click();
        ASSERT_TRUE(waitInteractive(*window));
        EXPECT_EQ(formats.saveOffered, c.saveOffered);
        // The image exists in one case only, when a Save As was offered and answered; that is the
        // first row.
        EXPECT_EQ(formats.files.count(image), c.saveOffered.isEmpty() || !c.saveAnswered ? 0u : 1u);
        // openAnswer is never set, so the open dialog is cancelled; the path it was offered is
        // enough to show that the load got that far.
        EXPECT_EQ(formats.openOffered, c.openOffered);
        EXPECT_TRUE(host.boxes.empty());
    }
}
