// Saving as SVG through a registry made with the SVG flag, the dialogs
// answered by the test: the window's composite, and a loaded SVG document
// saved again with its layers.

#include "SvgTestSupport.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/ui/FileDialogs.h"
#include "fileformats/ui/FileFormatUi.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::PixelPlane;

// Fixture that each test builds first. The dialog answers are set through a free function and so
// outlive any one registry, which is why the destructor has to clear them.
struct SvgRegistry {
    SvgRegistry()
    {
        registerFileFormatUi();
        registerFileFormatSVG();
        FileFormatManager::Flags flags;
        flags.svg = true;
        flags.raster = true;
        // Built in the body, not in an initialiser, so that both registrations and the flags are
        // in place before the manager is constructed.
        registry = std::make_unique<FileFormatManager>(flags);
        registry->setSilent(true);
    }
    // Answers the save dialog with target and keeps the chosen format.
    void answer(const QString& target)
    {
        // The first answer stays empty. Save requests get target, message boxes get No, and other
        // dialogs count as accepted. The lambda copies target, so it stays valid after the
        // caller's string is gone.
        setFileDialogAnswers({{},
                              [target](QWidget*, const QString&, const QString&, const QString&) { return target; },
                              [](QWidget*, const QString&, const QString&, int) { return int(QMessageBox::No); },
                              [](QDialog*) { return true; }});
    }
    // Without this reset a later test could still be answered with this test's path.
    ~SvgRegistry() { setFileDialogAnswers({}); }
    std::unique_ptr<FileFormatManager> registry;
};

// Reads the flattened picture straight through the format class, bypassing the registry. The
// checks are EXPECT because gtest's ASSERT macros need a void function, so after a failure the
// plane is returned as it stands.
PixelPlane loadedComposite(const QString& file)
{
    FileFormatSVG format;
    QFile f(file);
    PixelPlane plane;
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(format.LoadPlane(&f, &plane, nullptr, nullptr, nullptr, nullptr)) << format.m_LastError.toStdString();
    return plane;
}

TEST(SvgRegistrySave, CompositeThroughTheImageSaveDialog)
{
    SvgRegistry r;
    QTemporaryDir dir;
    const QString target = dir.filePath("composite.svg");
    // The mask 0x201C has bits 2, 3, 4 and 13 set, the same channel ids that the loop below fills.
    PixelPlane plane(Orvik::DataStorage::ChannelSet(0x201C), -1, {64, 48});
    for (int id : {2, 3, 4, 13}) {
        std::vector<std::uint8_t> bytes(64 * 48);
        for (int i = 0; i < 64 * 48; ++i)
            bytes[std::size_t(i)] = std::uint8_t(id == 13 ? 200 + (i % 64) / 2 : (i % 64) * 4 + id * 20);
        Orvik::DataStorage::setData(*plane.getWritableChannel(id), plane.rect(), bytes.data(), 0);
    }
    r.answer(target);
    SaveOptionsRef request = r.registry->savePlaneAs(nullptr, target, plane, {}, QString(), true);
    ASSERT_TRUE(request) << r.registry->lastError().toStdString();
    ASSERT_TRUE(r.registry->saveFile(request.data(), nullptr)) << r.registry->lastError().toStdString();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    bool ok = false;
    SvgTest::runTool("xmllint", {"--noout", target}, &ok);
    EXPECT_TRUE(ok);
    // Matches attribute order and quoting literally, so a writer that only reorders the attributes
    // fails here too.
    EXPECT_TRUE(text.contains("<image height=\"48\" width=\"64\" x=\"0\" xlink:href=\"data:image/png;base64,"));
    // librsvg draws the picture as it is.
    const QString png = dir.filePath("out.png");
    SvgTest::runTool("rsvg-convert", {"-o", png, target}, &ok);
    ASSERT_TRUE(ok) << "rsvg-convert (librsvg2-bin) is needed";
    const QImage drawn = QImage(png).convertToFormat(QImage::Format_ARGB32);
    // An unreadable PNG gives a null image with an empty size, so this stops the test before the
    // pixel loop.
    ASSERT_EQ(drawn.size(), QSize(64, 48));
    std::vector<std::uint8_t> red(64 * 48), alpha(64 * 48);
    Orvik::DataStorage::getData(*plane.getChannel(2), plane.rect(), red.data(), 0);
    Orvik::DataStorage::getData(*plane.getChannel(13), plane.rect(), alpha.data(), 0);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb c = drawn.pixel(x, y);
            const int i = y * 64 + x;
            worst = std::max(worst, std::abs(qAlpha(c) - alpha[std::size_t(i)]));
            // Colours are compared after weighting by alpha, because rounding in a translucent
            // pixel shifts the plain colour more than what is seen. Red 40 at alpha 200 gives 31
            // on both sides, and a drawn 41 gives 32, a difference of 1.
            worst = std::max(worst, std::abs(qRed(c) * qAlpha(c) / 255 - red[std::size_t(i)] * alpha[std::size_t(i)] / 255));
        }
    EXPECT_LE(worst, 2);
}

TEST(SvgRegistrySave, LoadedDocumentSavesWithItsLayers)
{
    SvgRegistry r;
    QTemporaryDir dir;
    const QString source = dir.filePath("in.svg");
    {
        // The inner scope closes the file, which flushes it to disk before the registry loads it.
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<svg xmlns='http://www.w3.org/2000/svg' width='90' height='60'>"
                "<g id='pair' opacity='0.5'><rect x='5' y='5' width='30' height='20' fill='#d02030'/>"
                "<circle cx='60' cy='30' r='12' fill='none' stroke='navy' stroke-width='3'/></g>"
                "<polygon id='tri' points='10,55 40,35 70,55' fill='#208040' fill-opacity='0.6'/></svg>");
    }
    DocumentList documents;
    ASSERT_TRUE(r.registry->loadFile(source, documents, nullptr)) << r.registry->lastError().toStdString();
    // Serves twice: as the composite handed to the save, and as the reference for the redrawn file
    // at the end.
    const PixelPlane composite = loadedComposite(source);
    const QString target = dir.filePath("again.svg");
    r.answer(target);
    SaveOptionsRef request = r.registry->saveDocumentAs(nullptr, target, documents, composite, QString());
    ASSERT_TRUE(request) << r.registry->lastError().toStdString();
    ASSERT_TRUE(r.registry->saveFile(request.data(), nullptr)) << r.registry->lastError().toStdString();

    DocumentList again;
    ASSERT_TRUE(r.registry->loadFile(target, again, nullptr)) << r.registry->lastError().toStdString();
    const auto& a = static_cast<const LayerGroup&>(*documents.current()->Root());
    const auto& b = static_cast<const LayerGroup&>(*again.current()->Root());
    // Must be an ASSERT, since the loop indexes both child lists by the size of the first.
    ASSERT_EQ(a.Children().size(), b.Children().size());
    for (std::size_t i = 0; i < a.Children().size(); ++i) {
        EXPECT_EQ(a.Children()[i]->GetName(), b.Children()[i]->GetName());
        EXPECT_EQ(a.Children()[i]->GetKind(), b.Children()[i]->GetKind());
    }
    // The group is written first in the source but expected at index 1, so the children do not
    // follow source order.
    const auto& pair = static_cast<const LayerGroup&>(*b.Children()[1]);
    EXPECT_EQ(pair.GetName(), "pair");
    EXPECT_EQ(pair.Children().size(), 2u);
    // The opacity has to come back on the group itself. Multiplying it into the children might
    // draw much the same but would fail here.
    EXPECT_FLOAT_EQ(pair.GetCombiner()->opacity, 0.5f);
    // The file draws as the document did.
    const PixelPlane redrawn = loadedComposite(target);
    // The buffers below are fixed at 90 by 60, and pixels are paired by index, so differing sizes
    // must stop the test.
    ASSERT_EQ(redrawn.size(), composite.size());
    for (int id : {2, 3, 4, 13}) {
        std::vector<std::uint8_t> x(90 * 60), y(90 * 60);
        Orvik::DataStorage::getData(*composite.getChannel(id), composite.rect(), x.data(), 0);
        Orvik::DataStorage::getData(*redrawn.getChannel(id), redrawn.rect(), y.data(), 0);
        int worst = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            worst = std::max(worst, std::abs(int(x[i]) - int(y[i])));
        EXPECT_LE(worst, 1) << "channel " << id;
    }
}

} // namespace
