// Keeping a LUT from the editor: name cleaning, the library store, the LUT
// file export (checked by an outside reader) and Hald images (checked by
// pngcheck and ImageMagick), each message the actions give through the
// message hook.
#include "app/ApplicationHooks.h"
#include "app/Locations.h"
#include "document/adjustments/LUTLibrary.h"
#include "panels/PanelServices.h"
#include "panels/lut/LutSaving.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

namespace LutSavingTest {

using namespace Orvik;
using namespace Orvik::Document;
using LutSaving::EditorFields;

// A smooth, non-linear lattice of n nodes per axis, valid.
cLUT_1D3_3D::ptr_t curvedLut(int n)
{
    // A fresh lattice from set3DSize already holds the identity, so the loop can read each node's
    // own coordinates as its r, g and b.
    auto lut = std::make_shared<cLUT_1D3_3D>();
    lut->format = 2;
    lut->set3DSize(n);
    for (std::size_t i = 0; i < lut->lattice.nodes.size(); i += 3) {
        float* v = &lut->lattice.nodes[i];
        // The inputs are copied before the first write because green and blue both use g and b
        // after v[1] has been overwritten.
        const float r = v[0], g = v[1], b = v[2];
        // For inputs in 0..1 the three curves stay inside 0.1..0.9, 0..0.8 and 0.2..0.9, so
        // clamping never hides a difference. Green depends on b and blue on g, which makes swapped
        // axes show up as wrong values.
        v[0] = 0.1f + 0.8f * r * r;
        v[1] = 0.5f * g + 0.3f * std::sqrt(b);
        v[2] = 0.9f - 0.7f * b * g;
    }
    // set3DSize alone leaves the LUT not valid: the Hald writer would then draw the identity and
    // the save actions would answer "No data to save".
    lut->has3D = true;
    return lut;
}

// What the replaced dialogs were asked and what they answer. A test sets answers and chosen
// beforehand; seen, caption, filter and start are filled by the hooks while the action runs.
struct Recorder {
    std::deque<int> answers;
    QStringList seen;
    QString chosen;
    QString caption;
    QString filter;
    QString start;
};
// The hook lambdas capture nothing and reach the running test's recorder through this pointer. It
// is set from SetUp to TearDown and dereferenced without a check, so the hooks must not stay
// installed longer than that.
Recorder* g_rec = nullptr;

// Swaps the message box and the file chooser for recorders, so the save actions run without a
// user, and puts the former hooks back afterwards.
class LutSaving_ : public ::testing::Test {
protected:
    Recorder rec;
    ApplicationHooks saved;
    QTemporaryDir dir;

    void SetUp() override
    {
        g_rec = &rec;
        saved = applicationHooks();
        // Changing a copy of the current hooks replaces the message box alone; the other hooks
        // keep working as before.
        ApplicationHooks hooks = saved;
        hooks.runMessageBox = [](QMessageBox::Icon icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons, QWidget*) {
            // A message is kept as the icon's number, a space and the text, so a warning reads "2
            // No data to save". The same text under another icon therefore counts as a different
            // message.
            g_rec->seen << QString::number(int(icon)) + QLatin1Char(' ') + text;
            // With no queued answer the box returns Ok, which suits plain notices. A question
            // needs its Yes or No queued by the test.
            if (g_rec->answers.empty())
                return int(QMessageBox::Ok);
            const int a = g_rec->answers.front();
            g_rec->answers.pop_front();
            return a;
        };
        setApplicationHooks(hooks);
        // An empty chosen path stands for a cancelled dialog. The chooser returns the path as set,
        // so adding the extension is left to the action under test.
        setPanelFileChooser([](bool, QWidget*, const QString& caption, const QString& start, const QString& filter) {
            g_rec->caption = caption;
            g_rec->filter = filter;
            g_rec->start = start;
            return g_rec->chosen;
        });
        LUTLibrary* library = LUTLibrary::instance();
        // A LUT kept by an earlier test would make a new save find its name taken. Names with a
        // leading dot are left alone; saveToLibrary refuses such names, so these tests do not add
        // any.
        for (const auto& [name, entry] : library->entries())
            if (!name.startsWith(QLatin1Char('.')))
                library->removeLUT(name);
    }
    void TearDown() override
    {
        // Both hooks go before g_rec is cleared, so no recorder lambda can run on a null pointer.
        setApplicationHooks(saved);
        setPanelFileChooser({});
        g_rec = nullptr;
    }
    static EditorFields fields(const QString& name, const char* format = ".cube (Re)")
    {
        EditorFields f;
        f.fileName = name;
        f.formatText = QLatin1String(format);
        f.title = QStringLiteral("Warm title");
        f.copyright = QStringLiteral("(c) me");
        f.createdBy = QStringLiteral("tester");
        // The blank line is deliberate input: the saved comments must come out as the two entries
        // "one" and "two", with no empty one between them.
        f.comment = QStringLiteral("one\n\ntwo");
        f.gridText = "{\"grid\":1}";
        f.isNew = true;
        f.libraryNameValid = true;
        return f;
    }
    // Builds the same prefix the message hook writes, so expected rows can be compared with
    // rec.seen as whole strings.
    static QString icon(QMessageBox::Icon i) { return QString::number(int(i)) + QLatin1Char(' '); }
};

TEST(LutSavingNames, CleaningTable)
{
    struct Case {
        const char* typed;
        const char* name;
        bool specified;
    };
    // The extension is matched without regard to case and stripped once, so "x.cube.3dl" keeps
    // "x.cube". "Untitled" survives as a name but counts as not specified, just like a name that
    // cleaning leaves empty.
    const Case cases[] = {
        {"Wa:r*m?", "Warm", true},
        {"a\\b\"c.3dl", "abc", true},    // '\' and '"' go too: the name stays in the folder
        {"..\\..\\x.cube", "....x", true}, // no separator is left
        {"Look.CUBE", "Look", true},
        {"x.cube.3dl", "x.cube", true},
        {"Untitled.3dl", "Untitled", false},
        {"<|!%@>", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const LutSaving::CleanName n = LutSaving::cleanName(QLatin1String(c.typed));
        EXPECT_EQ(n.name, QLatin1String(c.name)) << c.typed;
        EXPECT_EQ(n.specified, c.specified) << c.typed;
    }
    // The bracketed part tells format variants apart in the list and must not reach the file name.
    EXPECT_EQ(LutSaving::formatExtension(".cube (Re)"), ".cube");
    EXPECT_EQ(LutSaving::formatExtension(".3dl"), ".3dl");
}

TEST(LutSavingHald, LayoutIdentityLatticeAndClamping)
{
    cLUT_1D3_3D identity;
    identity.set3DSize(4); // not valid: the identity is written
    // Grey in each node proves that the lattice is ignored while the LUT is not valid: had it been
    // read, the image would be uniformly grey instead of the identity.
    identity.lattice.nodes.assign(identity.lattice.nodes.size(), 0.5f);
    // Level 2 means a cube of 2² = 4 steps per axis and an image side of 2³ = 8, so the 64 pixels
    // match the 4·4·4 colours one to one.
    const QImage two = LutSaving::haldImage(identity, 2);
    ASSERT_EQ(two.size(), QSize(8, 8));
    std::set<int> values;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const QRgb p = two.pixel(x, y);
            // Pixels run row by row with red changing fastest, then green, then blue. Pixel 36 at
            // (4, 4) gives red 36 % 4 = 0, green 9 % 4 = 1 and blue 36 / 16 = 2.
            const int i = x + 8 * y;
            EXPECT_EQ(qRed(p), (255 * (i % 4) + 2) / 3);
            EXPECT_EQ(qGreen(p), (255 * (i / 4 % 4) + 2) / 3);
            EXPECT_EQ(qBlue(p), (255 * (i / 16) + 2) / 3);
            EXPECT_EQ(qAlpha(p), 255);
            values.insert({qRed(p), qGreen(p), qBlue(p)});
        }
    // Four steps over 0..255 are 85 apart, so no other value may appear in a channel.
    EXPECT_EQ(values, (std::set<int>{0, 85, 170, 255}));
    EXPECT_EQ(LutSaving::haldImage(identity, 8).size(), QSize(512, 512));

    const cLUT_1D3_3D::ptr_t lut = curvedLut(4);
    // Out of range at (r, g, b) = (1, 0, 0): pixel 1.
    float* node = &lut->lattice.nodes[std::size_t(1) * 16 * 3];
    // The lattice runs the other way round from the image, blue fastest, so node (1, 0, 0) is
    // number 16. Its values must become 255 and 0 by clamping, and 0.5 · 255 = 127.5 must round up
    // to 128.
    node[0] = 1.7f;
    node[1] = -0.3f;
    node[2] = 0.5f;
    const QImage valid = LutSaving::haldImage(*lut, 2);
    EXPECT_EQ(valid.pixel(1, 0), qRgb(255, 0, 128));
    // Pixel 4 + 16·2 is green 1, blue 2: node (0, 1, 2).
    const float* n012 = &lut->lattice.nodes[std::size_t(0 * 16 + 1 * 4 + 2) * 3];
    // Node (0, 1, 2) is number 6 in the lattice but pixel 36 in the image, so a writer that copied
    // nodes straight through would fail here.
    EXPECT_EQ(valid.pixel(4, 4), qRgb(int(std::floor(n012[0] * 255 + 0.5)), int(std::floor(n012[1] * 255 + 0.5)),
                                      int(std::floor(n012[2] * 255 + 0.5))));
}

TEST_F(LutSaving_, OkStoresWarmAsWarmCubeAndTheCallerTakesIt)
{
    Adjustment_LUT3D::sParams caller;
    // The caller starts with the placeholder name, so the later check on "Warm.cube" shows that
    // the save itself replaced it.
    caller.name = QStringLiteral("Untitled.3dl");
    caller.lut = curvedLut(4);
    caller.editCount = 3;
    caller.trilinear = true;
    // The name carries no extension; the format text supplies ".cube".
    EditorFields f = fields(QStringLiteral("Warm"));
    ASSERT_TRUE(LutSaving::saveToLibrary(nullptr, f, caller)) << qPrintable(rec.seen.join('|'));
    EXPECT_EQ(f.fileName, "Warm.cube");
    EXPECT_EQ(caller.name, "Warm.cube");
    EXPECT_EQ(caller.title, "Warm title");
    EXPECT_EQ(caller.author, "tester");
    EXPECT_EQ(caller.comments, (QStringList{"one", "two"}));
    EXPECT_EQ(caller.editorData, QByteArray("{\"grid\":1}"));
    // Saving fills in the name and the descriptive fields, while the interpolation choice has to
    // stay as the caller had it.
    EXPECT_TRUE(caller.trilinear);
    const QString path = QDir::fromNativeSeparators(Locations::dir(Locations::Kind::UserPresets, "LUTs")) + "/Warm.cube";
    EXPECT_TRUE(QFile::exists(path));
    // These params hold nothing but the name, so the title and lattice size checked below must
    // come from the library.
    Adjustment_LUT3D::sParams back;
    back.name = QStringLiteral("Warm.cube");
    ASSERT_TRUE(LUTLibrary::instance()->ensureLoaded(back));
    EXPECT_EQ(back.title, "Warm title");
    EXPECT_EQ(back.lut->lattice.size, 4);
    EXPECT_TRUE(rec.seen.isEmpty());
}

TEST_F(LutSaving_, EveryMessageRow)
{
    const QString libPath =
        QDir::fromNativeSeparators(Locations::dir(Locations::Kind::UserPresets, "LUTs")) + "/Taken.cube";
    // The file is written directly and not through the library, so its folder may not exist yet.
    QDir().mkpath(QFileInfo(libPath).absolutePath());
    {
        QFile f(libPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The smallest complete cube, an identity of two nodes per axis with red fastest. The
        // "Taken" rows need this name to be in use before any save has run.
        f.write("LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n");
    }
    // It has a lattice but is not valid, which must count as having no data.
    auto empty = std::make_shared<cLUT_1D3_3D>();
    empty->set3DSize(4); // identity, not valid
    const cLUT_1D3_3D::ptr_t data = curvedLut(4);
    const QString out = dir.path() + "/out";

    enum Action { Ok, Export, Hald };
    // One call of an action: its input, the dialog answers, then the single message and the result
    // it must give.
    struct Row {
        Action action;
        const char* name;
        bool hasData;
        bool isNew;
        int cube, level;
        QString chosen;
        std::deque<int> answers;
        QString expected; // icon and text; empty: no message
        bool result;
    };
    const QString taken = QStringLiteral("Preset already exist\n") + libPath;
    // Order matters for the "Taken" rows: the refusal and the No answer come before Yes, which
    // overwrites the file. A new preset is refused with a notice, while an existing one asks
    // first. An empty chosen path is a cancel, which fails without a message.
    const std::vector<Row> rows = {
        {Export, "X", false, true, 4, 2, out, {}, icon(QMessageBox::Warning) + "No data to save", false},
        {Export, "Untitled.3dl", true, true, 4, 2, out, {}, icon(QMessageBox::Warning) + "File name not specified", false},
        {Export, "X", true, true, 4, 2, dir.path() + "/missing/x", {}, icon(QMessageBox::Warning) + "Error during saving of file", false},
        {Export, "X", true, true, 4, 2, QString(), {}, QString(), false},
        {Ok, "X", false, true, 4, 2, out, {}, icon(QMessageBox::Critical) + "No data to save", false},
        {Ok, "", true, true, 4, 2, out, {}, icon(QMessageBox::Critical) + "Preset name not specified", false},
        {Ok, ".hidden", true, true, 4, 2, out, {}, icon(QMessageBox::Critical) + "Invalid preset name", false},
        {Ok, "Taken", true, true, 4, 2, out, {}, icon(QMessageBox::Information) + taken, false},
        {Ok, "Taken", true, false, 4, 2, out, {QMessageBox::No}, icon(QMessageBox::Question) + "Overwrite preset?", false},
        {Ok, "Taken", true, false, 4, 2, out, {QMessageBox::Yes}, icon(QMessageBox::Question) + "Overwrite preset?", true},
        {Hald, "", true, true, 4, 2, out, {}, icon(QMessageBox::Warning) + "File name not specified", false},
        {Hald, "H", true, true, 4, 3, out, {}, icon(QMessageBox::Warning) + "Error: cube size is not the square of hald-level", false},
        {Hald, "H", true, true, 4, 0, out, {}, icon(QMessageBox::Warning) + "Error: cube size is not the square of hald-level", false},
        {Hald, "H", true, true, 5, 2, out, {}, QString(), false}, // another cube size: nothing written
        {Hald, "H", true, true, 4, 2, dir.path() + "/missing/h", {}, icon(QMessageBox::Critical) + "Error during saving of file", false},
        {Hald, "H", true, true, 4, 2, out, {}, QString(), true},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // The recorder is shared by the rows, so messages and unused answers of one row must not
        // leak into the next.
        rec.seen.clear();
        rec.answers = r.answers;
        rec.chosen = r.chosen;
        Adjustment_LUT3D::sParams caller;
        caller.name = QStringLiteral("Before.cube");
        caller.lut = r.hasData ? data : empty;
        EditorFields f = fields(QLatin1String(r.name));
        f.isNew = r.isNew;
        f.cubeSize = r.cube;
        f.haldLevel = r.level;
        bool result = false;
        switch (r.action) {
        case Ok: result = LutSaving::saveToLibrary(nullptr, f, caller); break;
        case Export: result = LutSaving::exportLut(nullptr, f, caller); break;
        case Hald: result = LutSaving::writeHald(nullptr, f, *caller.lut); break;
        }
        EXPECT_EQ(result, r.result) << "row " << i;
        // The whole list is compared, so a second message fails the row as surely as a wrong one.
        EXPECT_EQ(rec.seen, r.expected.isEmpty() ? QStringList() : QStringList{r.expected})
            << "row " << i << ": " << qPrintable(rec.seen.join('|'));
        // A failed or cancelled action must leave the caller's name alone. Successful rows are not
        // checked here, since a stored LUT takes its new name.
        if (!r.result)
            EXPECT_EQ(caller.name, "Before.cube") << "row " << i;
    }
}

TEST_F(LutSaving_, ExportedCubeReadsBackInAnOutsideReader)
{
    Adjustment_LUT3D::sParams caller;
    caller.lut = curvedLut(5);
    // The typed extension contradicts the chosen format, and the format must win: "Look.3dl"
    // becomes "Look.cube".
    EditorFields f = fields(QStringLiteral("Look.3dl"), ".cube (Ir)");
    rec.chosen = dir.path() + "/exported";
    // The dialog must open in the folder of this earlier path with the new file name, and the
    // export must then replace the setting with the path it really wrote.
    setPanelSetting("Filters/LastLUTsPath", dir.path() + "/earlier.cube");
    ASSERT_TRUE(LutSaving::exportLut(nullptr, f, caller)) << qPrintable(rec.seen.join('|'));
    EXPECT_EQ(f.fileName, "Look.cube");
    EXPECT_EQ(rec.filter, "3D LUTs (*.cube)");
    EXPECT_EQ(rec.caption, "Export LUT");
    const QString path = dir.path() + "/exported.cube";
    EXPECT_EQ(panelSetting("Filters/LastLUTsPath").toString(), path);
    EXPECT_EQ(rec.start, dir.path() + "/Look.cube");
    // With 5 nodes the step is 0.25, so the first two inputs fall between nodes and test
    // interpolation, while grey 0.5 and the corner (1, 0, 1) hit nodes exactly.
    const float inputs[][3] = {{0.1f, 0.2f, 0.3f}, {0.9f, 0.05f, 0.6f}, {0.5f, 0.5f, 0.5f}, {1, 0, 1}};
    for (const auto& in : inputs) {
        QProcess p;
        p.start("ociochecklut", {path, QString::number(in[0]), QString::number(in[1]), QString::number(in[2])});
        // This is also false when the tool cannot be started, so a machine without it fails the
        // test and does not skip it.
        ASSERT_TRUE(p.waitForFinished(20000));
        const QStringList words = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QRegExp("\\s+"));
        ASSERT_GE(words.size(), 3) << qPrintable(words.join(' '));
        float expected[3];
        caller.lut->lattice.lookupTetrahedral(in, expected); // the outside reader's default for 3D tables
        // The result is taken from the last three words, so text printed before it does not
        // matter. The tolerance leaves room for rounding in the decimal text.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(words[words.size() - 3 + k].toDouble(), expected[k], 1e-4) << k;
    }
}

TEST_F(LutSaving_, HaldPngPassesPngcheckAndImageMagickReadsTheSamePixels)
{
    const cLUT_1D3_3D::ptr_t lut = curvedLut(9);
    EditorFields f = fields(QStringLiteral("Hald"));
    // Size and level must agree, 9 = 3², or nothing is written. The image is then 27 by 27, 729
    // pixels for 9³ nodes.
    f.cubeSize = 9;
    f.haldLevel = 3;
    rec.chosen = dir.path() + "/hald";
    ASSERT_TRUE(LutSaving::writeHald(nullptr, f, *lut)) << qPrintable(rec.seen.join('|'));
    EXPECT_EQ(rec.filter, "Hald images (*.png)");
    const QString path = dir.path() + "/hald.png";
    QProcess check;
    check.start("pngcheck", {path});
    ASSERT_TRUE(check.waitForFinished(20000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().constData();

    QProcess magick;
    // "rgb:-" sends bare samples to standard output, three bytes per pixel with no header, so byte
    // 3·i is the red of pixel i.
    magick.start("convert", {path, "-depth", "8", "rgb:-"});
    ASSERT_TRUE(magick.waitForFinished(20000));
    const QByteArray raw = magick.readAllStandardOutput();
    // The image is built again in memory as the reference, so any change made by writing or
    // reading the PNG shows as a pixel difference.
    const QImage image = LutSaving::haldImage(*lut, 3);
    ASSERT_EQ(raw.size(), 27 * 27 * 3);
    for (int i = 0; i < 27 * 27; ++i) {
        const QRgb p = image.pixel(i % 27, i / 27);
        // QByteArray holds char, which may be signed; without the cast a sample of 200 could
        // compare as -56.
        ASSERT_EQ(quint8(raw[3 * i]), qRed(p)) << i;
        ASSERT_EQ(quint8(raw[3 * i + 1]), qGreen(p)) << i;
        ASSERT_EQ(quint8(raw[3 * i + 2]), qBlue(p)) << i;
    }
}

} // namespace LutSavingTest
