// Projects through the real native format on files: what the window saves
// comes back layer for layer, a dropped project opens, and the window's
// registries hold exactly their formats.
#include "MainWindowFixture.h"
#include "ProjectCommands.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/FormatCatalog.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/options/FileSaveOptions.h"
#include "gui/widgets/ColorButton.h"
#include "mainwindow/ToolRegistry.h"
#include "storage/PixelPlane.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <cstring>

using namespace Orvik;
using namespace MainWindowTest;
using namespace Orvik::Document::FileFormat;

namespace {

// The dialogs answer with fixed files; the save request is made as the
// save dialog makes it, without its page.
struct InjectedDialogs {
    // The hook lambdas capture nothing and read these when a dialog would run, so a test must set
    // them before it triggers a save or an open. Being static, they keep their values from one
    // test to the next.
    static QString saveAnswer;
    static QString openAnswer;
    FileFormatHooks saved;

    // Starts from a copy of the current hooks and replaces only the two dialogs. The destructor
    // puts the old set back, so the object must live as long as the test may open a dialog.
    InjectedDialogs()
    {
        saved = fileFormatHooks();
        FileFormatHooks hooks = saved;
        hooks.runOpenDialog = [](QWidget*, FileFormatManager*, const QString&, const QString&) {
            return QStringList{openAnswer};
        };
        hooks.runSaveDialog = [](const SaveDialogArgs& args) {
            FileFormatBase* format = args.manager->pickFormat(QStringLiteral("orvik"), 1, 0, false);
            SaveOptionsRef request =
                format->CreateSaveOptions(2, -1, args.plane->size(), 0x7FFFFFFF, 0, args.settingsGroup);
            // The request gives read-only access to its data, so constness is cast away to fill it
            // in before it is handed back.
            FileSaveOptionsBase* r = const_cast<FileSaveOptionsBase*>(request.data());
            // A project save passes its documents along; without them, the plane is saved with its
            // own profile and the given metadata.
            if (args.documents)
                format->PrepareSaveFromDocument(r, *args.documents, *args.plane);
            else
                format->PrepareSaveFromPlane(r, *args.plane, args.plane->profile(), args.metadata);
            r->m_FileName = saveAnswer;
            return request;
        };
        setFileFormatHooks(hooks);
    }
    ~InjectedDialogs() { setFileFormatHooks(saved); }
};
QString InjectedDialogs::saveAnswer;
QString InjectedDialogs::openAnswer;

// Compares raw bytes tile by tile. Size and type are asserted first because the tile count and the
// byte length both come from the first channel. A failed assertion leaves only this helper, and
// the caller goes on.
void expectChannelsEqual(const DataStorage::DataChannel& a, const DataStorage::DataChannel& b)
{
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.type(), b.type());
    for (int k = 0; k < a.tileCount(); ++k) {
        DataStorage::DataChannel::TileReadOnly ta(&a, k), tb(&b, k);
        ASSERT_EQ(
            0, std::memcmp(ta.data(), tb.data(), std::size_t(DataStorage::kTileElements) * a.elementSize()))
            << "tile " << k;
    }
}

// Walks two layer trees in step and compares names, ids, masks, pixels and children. The flag bits
// in 0x1B0 (bits 4, 5, 7 and 8) are left out, since loading may set them anew.
void expectTreesEqual(const Document::Layer& a, const Document::Layer& b)
{
    // Traces nest with the recursion, so a failure deep in a group lists the names of the layers
    // around it.
    SCOPED_TRACE(a.GetName().toStdString());
    EXPECT_EQ(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetKind(), b.GetKind());
    // Giving a layer pixels marks its bounds for renewal.
    EXPECT_EQ(a.GetFlags() & ~0x1B0u, b.GetFlags() & ~0x1B0u);
    if (a.GetCombiner() && b.GetCombiner()) {
        EXPECT_EQ(a.GetCombiner()->mode, b.GetCombiner()->mode);
        EXPECT_EQ(a.GetCombiner()->opacity, b.GetCombiner()->opacity);
    }
    // Both must have a mask or both lack one; after this, testing one side is enough before
    // following both pointers. The pixels below are handled in the same way.
    ASSERT_EQ(bool(a.GetMask()), bool(b.GetMask()));
    if (a.GetMask())
        expectChannelsEqual(*a.GetMask(), *b.GetMask());
    ASSERT_EQ(bool(a.GetPixels()), bool(b.GetPixels()));
    if (a.GetPixels()) {
        const auto& pa = *a.GetPixels();
        const auto& pb = *b.GetPixels();
        // Equal id lists come first, so each id taken from one layer can be looked up in the
        // other.
        ASSERT_EQ(pa.getChannels(DataStorage::kAllChannelsMask),
                  pb.getChannels(DataStorage::kAllChannelsMask));
        for (int id : pa.getChannels(DataStorage::kAllChannelsMask))
            expectChannelsEqual(*pa.getChannel(id), *pb.getChannel(id));
    }
    if (a.IsGroup()) {
        const auto& ca = static_cast<const Document::LayerGroup&>(a).Children();
        const auto& cb = static_cast<const Document::LayerGroup&>(b).Children();
        // With equal counts, one index serves both child lists, and a child that has changed place
        // fails on its id.
        ASSERT_EQ(ca.size(), cb.size());
        for (std::size_t i = 0; i < ca.size(); ++i)
            expectTreesEqual(*ca[i], *cb[i]);
    }
}

// Every saved top-level layer is back with its id, in the same order; the
// window adds its own rebuilt layers beside them after a load.
void expectSavedLayersBack(const Document::DocumentData& saved, const Document::DocumentData& loaded)
{
    const auto& a = static_cast<const Document::LayerGroup&>(*saved.Root()).Children();
    const auto& b = static_cast<const Document::LayerGroup&>(*loaded.Root()).Children();
    // The cursor only moves forward, which is what enforces the order. Saved A, B against loaded
    // A, X, B passes, as X is skipped. Against loaded B, A it fails: A is found at index 1, and
    // the search for B from there runs off the end.
    std::size_t at = 0;
    for (const auto& layer : a) {
        while (at < b.size() && b[at]->GetId() != layer->GetId())
            ++at;
        ASSERT_LT(at, b.size()) << layer->GetName().toStdString();
        expectTreesEqual(*layer, *b[at]);
    }
}

} // namespace

// Saves through the window's button, changes a setting, loads the file back and compares, then
// opens a copy of the file by drag and drop.
TEST(NativeProjects, WhatTheWindowSavesComesBackLayerForLayer)
{
    FakeHost host(150, 70);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    InjectedDialogs dialogs;
    const QString path = host.dir.filePath(QStringLiteral("work.orvik"));
    InjectedDialogs::saveAnswer = path;
    InjectedDialogs::openAnswer = path;

    MainWindow::ToolList& tools = window->toolRegistry().tools();
    const int blur = MainWindow::toolIndexById(tools, 9);
    // The index is used on the tool list below, so a missing tool has to stop the test here.
    ASSERT_GE(blur, 0);
    // The two calls differ in their last argument and their values. Reading back with true after
    // the load must give "10/20/30", which shows that the second set did not overwrite the first.
    window->setStep3Colors({QStringLiteral("(value)"), QStringLiteral("(stats)")},
                           {QStringLiteral("10/20/30"), QByteArray("\x01", 1)}, true);
    window->setStep3Colors({QStringLiteral("(value)"), QStringLiteral("(stats)")},
                           {QStringLiteral("1/2/3"), QByteArray("\x01", 1)}, false);
    tools[blur].parameters[QStringLiteral("penSize")] = 33;
    window->btnPopupColor->setColor(QColor(1, 2, 3));
    window->SetBackgrColor();
    // Holding this pointer keeps the saved document alive after the window has replaced it, so it
    // can still be compared.
    const Document::WorkSpace::DocPtr before = window->workSpace().GetDocument();

    window->btnOrvikSave->click();
    // The click only starts the save; the file can be checked once the window accepts input again.
    ASSERT_TRUE(waitInteractive(*window));
    EXPECT_TRUE(host.boxes.empty()) << (host.boxes.empty() ? "" : host.boxes[0].text.toStdString());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));

    // (The colour layer is refilled in place, so the colour stays as saved
    // here; the in-memory project tests cover its return.)
    tools[blur].parameters[QStringLiteral("penSize")] = 40;
    // The pen size was moved from 33 to 40 after the save, so finding 33 after this load proves
    // that it came from the file.
    loadAnsweringDontApply(*window);
    EXPECT_TRUE(host.boxes.empty()) << (host.boxes.empty() ? "" : host.boxes[0].text.toStdString());
    EXPECT_EQ(window->documentFileName(), QStringLiteral("work.orvik"));
    EXPECT_EQ(tools[blur].parameters.value(QStringLiteral("penSize")).toInt(), 33);
    EXPECT_EQ(window->backgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(window->viewMode(), 1);
    QStringList names;
    QVariantList values;
    window->getStep3Colors(names, values, true);
    EXPECT_EQ(values.value(0).toString(), QStringLiteral("10/20/30"));
    const Document::WorkSpace::DocPtr after = window->workSpace().GetDocument();
    ASSERT_TRUE(after);
    // Without a new document, the comparison below would set the old one against itself and pass
    // for nothing.
    EXPECT_NE(before.get(), after.get());
    expectSavedLayersBack(*before, *after);
    EXPECT_EQ(before->GetActiveLayers().ids, after->GetActiveLayers().ids);

    // A dropped project opens through the native format.
    const QString dropped = host.dir.filePath(QStringLiteral("dropped.orvik"));
    // The copy has a name of its own, so the file name checked after the drop can't be left over
    // from the load before.
    ASSERT_TRUE(QFile::copy(path, dropped));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    // The events follow the order of a real drag: enter, move, drop. sendEvent delivers each one
    // before it returns, so the mime data on the stack lives long enough and the drop's accepted
    // state can be read at once.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &move);
    QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Accepting the drop does not mean that the project is loaded, so the test waits before it
    // looks at the document.
    ASSERT_TRUE(waitInteractive(*window));
    EXPECT_EQ(window->documentFileName(), QStringLiteral("dropped.orvik"));
    expectSavedLayersBack(*before, *window->workSpace().GetDocument());
}

// Cuts a real project in half and checks that loading it shows one message and leaves the current
// document in place.
TEST(NativeProjects, ADamagedProjectIsRefusedAndTheImageKept)
{
    FakeHost host(80, 60);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    InjectedDialogs dialogs;
    const QString path = host.dir.filePath(QStringLiteral("work.orvik"));
    InjectedDialogs::saveAnswer = path;
    window->btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(*window));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Integer halving: a file of 1001 bytes keeps its first 500. The start stays as written and
    // the rest is missing.
    bytes.truncate(bytes.size() / 2);
    const QString cut = host.dir.filePath(QStringLiteral("cut.orvik"));
    QFile c(cut);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(bytes);
    // Closing flushes the bytes to disk before the window reads the file.
    c.close();
    const Document::WorkSpace::DocPtr before = window->workSpace().GetDocument();
    InjectedDialogs::openAnswer = cut;
    loadAnsweringDontApply(*window);
    ASSERT_EQ(host.boxes.size(), 1u);
    // The reader's own reason, between the file and what became of the work.
    const QStringList lines = host.boxes[0].text.split(QLatin1Char('\n'));
    // Asserted before lines[1] is used. That line is taken from the box itself, so
    // expectFailureBox is given the reason as shown, and the check after it only demands that
    // there is one.
    ASSERT_EQ(lines.size(), 4) << host.boxes[0].text.toStdString();
    expectFailureBox(host.boxes[0].text, cut, lines[1]);
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_EQ(window->workSpace().GetDocument().get(), before.get());
}

TEST(NativeProjects, EachRegistryHoldsExactlyItsFormats)
{
    FakeHost host;
    std::uint16_t code = 0;
    // Keeps the manager's own order, so the comparisons below check the order of the formats as
    // well as which are present.
    auto ids = [](const FileFormatManager& m) {
        std::vector<int> out;
        for (const FileFormatBase* f : m.formats())
            out.push_back(f->GetFormatId());
        return out;
    };
    // A format in the PSD slot shows only where the PSD flag is set: never in the window.
    setFormatFactory(FormatPSD, [] { return makeFileFormatOrvik(); });
    // Both the window and the separate manager are built while the factory is set, so the window's
    // lists show that the slot stays out even when something could fill it.
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    const FileFormatManager withPsd(false, true);
    // The factory is global, so it is reset before the first assertion that could end the test and
    // leave it set for others.
    setFormatFactory(FormatPSD, nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(ids(withPsd).size(), 2u); // the PSD slot's stand-in and the PSB format
    // Child objects are listed in the order they were added to the window, so the indices below
    // depend on the image manager being created before the project manager.
    const auto managers = window->findChildren<FileFormatManager*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(managers.size(), 2);
    // Images: the raster, native and camera-raw groups, raster first; projects: native alone.
    EXPECT_EQ(ids(*managers[0]), (std::vector<int>{FormatPNG, FormatBMP, FormatJpeg, FormatTiff, FormatWebp, FormatTGA,
                                                   FormatOrvik, FormatLibRaw}));
    EXPECT_EQ(ids(*managers[1]), std::vector<int>{FormatOrvik});
    // FormatOrvik is in both managers but must carry 4 in the first and 0 in the second, so the
    // two can't share one format object.
    for (const FileFormatManager* m : managers)
        for (const FileFormatBase* f : m->formats())
            EXPECT_EQ(f->m_Flags, m == managers[0] ? 4u : 0u);
}
