// The LUT library over two folders under the test root, and the 3D LUT
// adjustment that takes its LUT from the process's library.
#include "document/adjustments/LUTLibrary.h"

#include "AdjustmentTestSupport.h"
#include "app/Locations.h"
#include "app/SettingsMap.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace {

// An inverting 2-grid .cube.
const char kInvert[] = "LUT_3D_SIZE 2\n1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n";

struct Folders {
    explicit Folders(const char* name)
    {
        root = qEnvironmentVariable("ORVIK_TEST_ROOT", QDir::tempPath()) + QStringLiteral("/lutlib_") +
               QLatin1String(name);
        QDir(root).removeRecursively();
        user = root + QStringLiteral("/user/LUTs");
        installed = root + QStringLiteral("/installed/LUTs");
    }
    ~Folders() { QDir(root).removeRecursively(); }
    QString root, user, installed;
};

} // namespace

TEST(LUTLibrary, NamesFoldersAndRemoval)
{
    Folders f("names");
    OrvikTest::assertWriteFile(f.user + "/Look.cube", kInvert, OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(f.installed + "/Look.cube", kInvert, OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(f.user + "/LOOK2.CUBE", kInvert, OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(f.user + "/notes.txt", "x", OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(f.user + "/.Hidden.cube", kInvert, OrvikTest::Folder::Make);
    LUTLibrary lib(f.user, f.installed);
    QStringList names;
    for (const auto& e : lib.entries())
        names << e.first;
    EXPECT_EQ(names, (QStringList{".Look.cube", "LOOK2.CUBE", "Look.cube"}));
    LUTLibrary::sParams r;
    r.name = ".Look.cube";
    EXPECT_EQ(lib.filePath(r), f.installed + "/Look.cube");
    // Extensions in any case read as their format.
    r.name = "LOOK2.CUBE";
    EXPECT_TRUE(lib.ensureLoaded(r));
    EXPECT_EQ(r.lut->format, 3);
    EXPECT_EQ(lib.revision(), 1);
    EXPECT_FALSE(lib.removeLUT(".Look.cube"));
    EXPECT_TRUE(QFile::exists(f.installed + "/Look.cube"));
    EXPECT_TRUE(lib.removeLUT("Look.cube"));
    EXPECT_FALSE(QFile::exists(f.user + "/Look.cube"));
    EXPECT_EQ(lib.revision(), 2);
    EXPECT_FALSE(lib.removeLUT("Look.cube"));
}

TEST(LUTLibrary, LoadingOnceAndFailedReads)
{
    Folders f("loading");
    OrvikTest::assertWriteFile(f.user + "/Bad.cube", "LUT_3D_SIZE 2\n0 0 0\n0 0 q\n",
                               OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(f.user + "/Good.3dl",
                               "0 0 0\n0 0 1023\n0 1023 0\n0 1023 1023\n1023 0 0\n1023 0 1023\n1023 1023 0\n"
                               "1023 1023 1023\n",
                               OrvikTest::Folder::Make);
    LUTLibrary lib(f.user, f.installed);
    LUTLibrary::sParams r;
    r.name = "Missing.cube";
    EXPECT_FALSE(lib.ensureLoaded(r));
    EXPECT_FALSE(r.lut);
    r.name = "Bad.cube";
    EXPECT_FALSE(lib.ensureLoaded(r));
    ASSERT_TRUE(r.lut);
    EXPECT_EQ(r.lut->error, QStringLiteral("Error parsing file, line: 3"));
    // Not read again: mending the file changes nothing until the entry is reset.
    OrvikTest::assertWriteFile(f.user + "/Bad.cube", kInvert, OrvikTest::Folder::Make);
    LUTLibrary::sParams again;
    again.name = "Bad.cube";
    EXPECT_FALSE(lib.ensureLoaded(again));
    EXPECT_TRUE(lib.importFile("Bad.cube"));
    EXPECT_EQ(lib.revision(), 2);
    EXPECT_TRUE(lib.ensureLoaded(again));
    LUTLibrary::sParams g;
    g.name = "Good.3dl";
    EXPECT_TRUE(lib.ensureLoaded(g));
    EXPECT_EQ(g.lut->format, 1);
    // A record with data is left alone.
    const auto held = g.lut;
    g.name = "Bad.cube";
    EXPECT_TRUE(lib.ensureLoaded(g));
    EXPECT_EQ(g.lut, held);
}

TEST(LUTLibrary, RegisterSaveAndHostileNames)
{
    Folders f("save");
    OrvikTest::assertWriteFile(f.installed + "/Shared.cube", kInvert, OrvikTest::Folder::Make);
    LUTLibrary lib(f.user, f.installed);
    LUTLibrary::sParams doc;
    doc.name = "FromDoc.cube";
    doc.lut = std::make_shared<cLUT_1D3_3D>();
    doc.lut->set3DSize(3);
    doc.lut->has3D = true;
    EXPECT_TRUE(lib.registerIfMissing(doc));
    EXPECT_FALSE(lib.registerIfMissing(doc));
    EXPECT_EQ(lib.revision(), 2); // only the entry added counts
    LUTLibrary::sParams r;
    r.name = "FromDoc.cube";
    EXPECT_TRUE(lib.ensureLoaded(r)); // handed out without a file
    EXPECT_EQ(r.lut, doc.lut);
    // Names that would leave the user's folder, or have no LUT extension, are refused everywhere.
    for (const char* bad : {"../evil.cube", "a/b.cube", "a\\b.cube", "x\x01.cube", "look.txt", ".cube", "..cube"}) {
        LUTLibrary::sParams h = doc;
        h.name = QString::fromLatin1(bad);
        EXPECT_FALSE(lib.registerIfMissing(h)) << bad;
        EXPECT_FALSE(lib.saveLUT(h, false)) << bad;
        EXPECT_FALSE(lib.removeLUT(h.name)) << bad;
        EXPECT_FALSE(lib.addEntry(h.name)) << bad;
    }
    EXPECT_FALSE(QFile::exists(f.root + "/user/evil.cube"));
    // The first save creates the user's folder; asNew is refused while either name exists.
    LUTLibrary::sParams s = doc;
    s.name = "Shared.cube";
    EXPECT_FALSE(lib.saveLUT(s, true));
    s.name = "New.cube";
    EXPECT_TRUE(lib.saveLUT(s, true));
    EXPECT_TRUE(QFile::exists(f.user + "/New.cube"));
    EXPECT_EQ(QFileInfo(f.user).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_FALSE(lib.saveLUT(s, true));
    // Overwriting resets the entry: the next load reads the saved file.
    s.lut = std::make_shared<cLUT_1D3_3D>(*doc.lut);
    s.lut->lattice.nodes[0] = 0.5f;
    EXPECT_TRUE(lib.saveLUT(s, false));
    LUTLibrary::sParams back;
    back.name = "New.cube";
    EXPECT_TRUE(lib.ensureLoaded(back));
    EXPECT_EQ(back.lut->lattice.nodes[0], 0.5f);
    // Another extension is refused and touches no file.
    EXPECT_FALSE(LUTLibrary::saveToFile(s, f.user + "/New.png"));
    EXPECT_FALSE(QFile::exists(f.user + "/New.png"));
    EXPECT_TRUE(lib.exportFile(s, f.root + "/out.3dl"));
    // The extension picks the writer in any letter case.
    ASSERT_TRUE(lib.exportFile(s, f.root + "/out.CUBE"));
    QFile upper(f.root + "/out.CUBE");
    ASSERT_TRUE(upper.open(QIODevice::ReadOnly));
    EXPECT_TRUE(upper.readAll().startsWith("LUT_3D_SIZE 3\n"));
}

// A layer's own counter and interpolation survive the load; an entry the
// editor has changed is read from its file again.
TEST(LUTLibrary, LoadKeepsTheLayersChoicesAndRereadsEditedEntries)
{
    Folders f("edited");
    OrvikTest::assertWriteFile(f.user + "/Look.cube", kInvert, OrvikTest::Folder::Make);
    LUTLibrary lib(f.user, f.installed);
    LUTLibrary::sParams r;
    r.name = "Look.cube";
    r.trilinear = true;
    r.editCount = 2;
    ASSERT_TRUE(lib.ensureLoaded(r));
    EXPECT_TRUE(r.trilinear);
    EXPECT_EQ(r.editCount, 2);
    EXPECT_EQ(r.lut->lattice.nodes[0], 1.f);
    for (const auto& e : lib.entries())
        if (e.first == "Look.cube") {
            auto identity = std::make_shared<cLUT_1D3_3D>();
            identity->set3DSize(2);
            identity->has3D = true;
            e.second->lut = identity;
            e.second->editCount = 1;
        }
    LUTLibrary::sParams again;
    again.name = "Look.cube";
    ASSERT_TRUE(lib.ensureLoaded(again));
    EXPECT_EQ(again.lut->lattice.nodes[0], 1.f); // the file's inverting table
}

TEST(Adjustment_LUT3D, AppliesTheNamedLibraryLut)
{
    // The process's library reads the "LUTs" folder of the user's presets under the test root.
    const QString user = Orvik::Locations::dir(Orvik::Locations::Kind::UserPresets, QStringLiteral("LUTs"));
    OrvikTest::assertWriteFile(user + "/Invert.cube", kInvert, OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(user + "/Broken.cube", "LUT_3D_SIZE 2\n1 1 1\nx\n", OrvikTest::Folder::Make);
    ASSERT_TRUE(LUTLibrary::instance());

    Adjustment_LUT3D a;
    EXPECT_EQ(a.GetType(), 14);
    EXPECT_FALSE(a.IsSupported(1));
    EXPECT_TRUE(a.IsSupported(3));
    const PixelPlane src = ramp<std::uint8_t>(kRGB | bit(13), -1);
    struct Row {
        const char* name;
        bool inverts;
    };
    for (const Row& r : {Row{"", false}, Row{"Unknown.cube", false}, Row{"Broken.cube", false},
                         Row{"Invert.cube", true}}) {
        a.params = {};
        a.params.name = QString::fromLatin1(r.name);
        PixelPlane dst(ChannelSet(kRGB | bit(13)), -1, {256, 1});
        a.Apply(src, dst, whole(src, kRGB | bit(13)), nullptr, nullptr);
        const auto red = get<std::uint8_t>(dst, 2);
        EXPECT_EQ(red[10], r.inverts ? 245 : 10) << r.name;
        EXPECT_EQ(get<std::uint8_t>(dst, 13)[3], 3) << r.name;
    }
    a.params = {};
    a.params.name = "Broken.cube";
    PixelPlane in = src;
    a.Apply(in, in, whole(in, kRGB), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(in, 2), get<std::uint8_t>(src, 2));
    EXPECT_EQ(a.params.lut->error, QStringLiteral("Error parsing file, line: 3"));
    // Red, Green and Blue are mapped over the alpha rectangles as well.
    {
        Orvik::DataStorage::ChannelRegion split;
        split.add(ChannelSet(kRGB), {0, 0, 100, 1});
        split.add(ChannelSet(bit(13)), {100, 0, 256, 1});
        a.params = {};
        a.params.name = "Invert.cube";
        PixelPlane out(ChannelSet(kRGB | bit(13)), -1, {256, 1});
        a.Apply(src, out, split, nullptr, nullptr);
        const auto red = get<std::uint8_t>(out, 2);
        EXPECT_EQ(red[10], 245);
        EXPECT_EQ(red[200], 55);
    }
    // A region of Alpha alone does nothing.
    a.params = {};
    a.params.name = "Invert.cube";
    PixelPlane dst(ChannelSet(kRGB | bit(13)), -1, {256, 1});
    a.Apply(src, dst, whole(src, bit(13)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(dst, 13)[5], 0);
    EXPECT_FALSE(a.params.lut);

    // Working format: RGB stays, other models become RGB (+ Alpha), the profile goes.
    ChannelSet set(kCMYK | bit(13));
    int type = -2;
    Orvik::DataStorage::ProfileRef profile;
    a.GetWorkingFormat(set, type, profile);
    EXPECT_EQ(set.bits(), kRGB | bit(13));
    EXPECT_EQ(type, -2);
}

TEST(Adjustment_LUT3D, EqualitySaveAndLoad)
{
    Adjustment_LUT3D a, b;
    a.params.name = b.params.name = "Look.cube";
    a.params.title = "one";
    a.params.lut = std::make_shared<cLUT_1D3_3D>();
    EXPECT_TRUE(a.IsEqual(b));
    b.params.trilinear = true;
    EXPECT_FALSE(a.IsEqual(b));
    b.params.trilinear = false;
    b.params.editCount = 2;
    EXPECT_FALSE(a.IsEqual(b));
    b.params.editCount = 0;
    b.params.name = "look.cube";
    EXPECT_FALSE(a.IsEqual(b));
    const std::unique_ptr<Adjustment_LUT3D> c(a.Clone());
    EXPECT_EQ(c->params.lut, a.params.lut);

    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW rw(&store, QStringLiteral("Root"));
    a.params.editCount = 3;
    a.Save(rw);
    Adjustment_LUT3D loaded;
    loaded.Load(rw);
    EXPECT_EQ(loaded.params.name, QStringLiteral("Look.cube"));
    EXPECT_EQ(loaded.params.editCount, 0);
    // Loading the same name keeps the numbers; another name drops them.
    a.Load(rw);
    EXPECT_TRUE(a.params.lut);
    EXPECT_EQ(a.params.editCount, 0);
    b.params.name = "Other.cube";
    b.params.lut = std::make_shared<cLUT_1D3_3D>();
    b.Load(rw);
    EXPECT_EQ(b.params.name, QStringLiteral("Look.cube"));
    EXPECT_FALSE(b.params.lut);
}
