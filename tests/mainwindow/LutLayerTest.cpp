// A project whose 3D LUT layer names a .cube in the user's "LUTs" folder,
// stored by the native format, loaded in the window through an in-memory
// format manager: the "over
// background colour" composite shows the cut-out through the LUT. The LUT
// mixes the channels linearly, which any lattice interpolation reproduces,
// so the reference is that mix in double precision.
#include "MainWindowFixture.h"
#include "AdjustmentLayerProjects.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "document/UndoTreeDocument.h"
#include "document/WorkSpace.h"
#include "app/Locations.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/LUTLibrary.h"
#include "fileformats/DocumentList.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/options/FileSaveOptions.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Orvik;
using namespace MainWindowTest;

namespace LutLayerTest {

const QString kLutName = QStringLiteral("Warm Look.cube");

// Output of each channel from the input (r, g, b), each 0..1.
constexpr double kMix[3][4] = {
    {0.7, 0.2, 0.1, 0.0},   // red: a little of green and blue
    {0.0, 0.6, 0.1, 0.25},  // green: lifted
    {-0.3, 0.0, 0.9, 0.15}, // blue: less where red is strong
};

double mixed(int k, double r, double g, double b)
{
    return std::clamp(kMix[k][0] * r + kMix[k][1] * g + kMix[k][2] * b + kMix[k][3], 0.0, 1.0);
}

// A 9-node .cube of the mix, red fastest; false when it cannot be written.
bool writeCube(const QString& path)
{
    QByteArray text = "TITLE \"warm\"\nLUT_3D_SIZE 9\n";
    for (int b = 0; b < 9; ++b)
        for (int g = 0; g < 9; ++g)
            for (int r = 0; r < 9; ++r) {
                for (int k = 0; k < 3; ++k)
                    text += QByteArray::number(mixed(k, r / 8.0, g / 8.0, b / 8.0), 'f', 6) + (k < 2 ? " " : "\n");
            }
    return OrvikTest::writeFileBytes(path, text);
}

std::vector<Document::Adjustment::ptr_t> adjustments()
{
    auto* lut = new Document::Adjustment_LUT3D;
    lut->params.name = kLutName;
    return {Document::Adjustment::ptr_t(lut)};
}

// The document through the native format and back, as a project file
// keeps it: the 3D LUT layer's record holds the LUT's name alone.
Document::UndoTreeDocument::ptr_t throughNativeFile(Document::DocumentData* d, const QString& name)
{
    using namespace Orvik::Document;
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(d), name});
    list.snapshots.current = 0;
    const ISize size{d->GetWidth(), d->GetHeight()};
    const DataStorage::PixelPlane composite(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, size);
    FileFormat::FileFormatOrvik format;
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        auto request = format.CreateSaveOptions(2, -1, size, 0x7FFFFFFF, 0, QStringLiteral("LutLayerTest"));
        format.PrepareSaveFromDocument(request.data(), list, composite);
        request.data()->m_pDevice = &out;
        if (!format.Save(request.data(), nullptr))
            return {};
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    DocumentList loaded;
    if (!format.LoadData(&in, &loaded, nullptr) || loaded.snapshots.documents.size() != 1)
        return {};
    return loaded.snapshots.documents[0].first;
}

TEST(LutLayer, LoadedProjectShowsTheCutOutThroughTheUsersLut)
{
    FakeHost host(150, 90);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    window->findChild<QToolButton*>(QStringLiteral("viewMode1"))->click();
    ASSERT_EQ(window->viewMode(), 1);
    auto composite = [&]() -> Document::PlanePtr { return window->workSpace().GetCompositePlane(0); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(composite()); }, 20000));
    QTest::qWait(200);

    // The LUT in the user's folder under the test root.
    const QString folder = Locations::dir(Locations::Kind::UserPresets, QStringLiteral("LUTs"));
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeCube(folder + QLatin1Char('/') + kLutName));
    ASSERT_TRUE(Document::LUTLibrary::instance());
    Document::LUTLibrary::instance()->addEntry(kLutName);

    // The reference: the mix of the composite without the layer.
    const DataStorage::PixelPlane plainComposite(*composite());
    const std::vector<std::uint8_t> plain = colourOf(plainComposite);
    const std::size_t n = plain.size() / 3;
    std::vector<std::uint8_t> want(plain.size());
    for (std::size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            want[std::size_t(k) * n + i] = std::uint8_t(
                std::lround(255.0 * mixed(k, plain[i] / 255.0, plain[n + i] / 255.0, plain[2 * n + i] / 255.0)));
    ASSERT_NE(want, plain) << "the layer must change something";

    MemoryFormats formats;
    // Saving proposes the document's own name.
    const QString saved = QStringLiteral("/p/cat.orvik"), adjusted = QStringLiteral("/p/graded.orvik");
    saveProjectTo(*window, formats, saved);
    formats.files[adjusted] = withAdjustmentLayers(formats.files[saved], adjustments(), throughNativeFile);
    {
        const MemoryFormats::File& file = formats.files[adjusted];
        ASSERT_TRUE(file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())].first)
            << "the native format did not take the project";
    }
    loadProjectFrom(*window, formats, adjusted);
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(window->viewMode(), 1);

    int differ = 0, worst = 0;
    const bool same = QTest::qWaitFor(
        [&] {
            const Document::PlanePtr c = composite();
            if (!c)
                return false;
            const std::vector<std::uint8_t> got = colourOf(*c);
            differ = worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                const int d = std::abs(int(got[i]) - int(want[i]));
                differ += d > 1;
                worst = std::max(worst, d);
            }
            return differ == 0;
        },
        20000);
    EXPECT_TRUE(same);
    // For a look at the window (say under Xvfb): ORVIK_SCREENSHOT_DIR names
    // the folder the picture goes to.
    const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(500);
        EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/lut-layer.png")));
    }
    EXPECT_LE(worst, 1) << differ << " samples differ by more than 1";
}

} // namespace LutLayerTest
