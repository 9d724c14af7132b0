// .cube and .3dl files: the readers' rows, the writers' forms, the mended
// bounds, and round trips.
#include "document/adjustments/LUTFile.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>
#include <cstring>

using namespace Orvik::Document;
using namespace Orvik::Document::LUTFile;

namespace {

struct Read {
    bool ok;
    sParams p;
};

Read readText(const QByteArray& text, bool cube)
{
    QByteArray bytes = text;
    QBuffer b(&bytes);
    Read r;
    r.p.name = QStringLiteral("x");
    r.p.lut = std::make_shared<cLUT_1D3_3D>();
    r.ok = cube ? readCube(b, r.p) : read3dl(b, r.p);
    return r;
}

QByteArray writeText(const sParams& p, bool cube, bool* ok = nullptr)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    const bool done = cube ? writeCube(b, p) : write3dl(b, p);
    if (ok)
        *ok = done;
    return out;
}

// count lines of "1 2 3", made as they are read.
class RepeatedLines : public QIODevice {
public:
    explicit RepeatedLines(qint64 count) : size_(count * 6) {}
    bool isSequential() const override { return true; }
    bool atEnd() const override { return pos_ >= size_ && QIODevice::atEnd(); }
    qint64 bytesAvailable() const override { return size_ - pos_ + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // Whole lines only, so every read starts at a line.
        const qint64 n = std::min(max, size_ - pos_) / 6 * 6;
        for (qint64 i = 0; i < n; i += 6)
            std::memcpy(data + i, "1 2 3\n", 6);
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 size_;
    qint64 pos_ = 0;
};

const char kIdentity2[] = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

QByteArray lines(const QByteArray& text, int from, int count)
{
    return text.split('\n').mid(from, count).join('\n');
}

// Identity tables times a top: a curve of curveSize entries, a lattice of
// latticeSize per axis; a top of 0 leaves its table out.
sParams scaledIdentity(float curveTop, int curveSize, float latticeTop, int latticeSize)
{
    sParams p;
    p.lut = std::make_shared<cLUT_1D3_3D>();
    if (curveTop != 0) {
        p.lut->set1DSize(curveSize);
        for (auto& curve : p.lut->curves)
            for (float& v : curve)
                v *= curveTop;
        p.lut->has1D = true;
    }
    if (latticeTop != 0) {
        p.lut->set3DSize(latticeSize);
        for (float& v : p.lut->lattice.nodes)
            v *= latticeTop;
        p.lut->has3D = true;
    }
    return p;
}

} // namespace

TEST(LUTFile, CubeIdentityReadsAndWritesBack)
{
    const Read r = readText(QByteArray("LUT_3D_SIZE 2\n") + kIdentity2, true);
    ASSERT_TRUE(r.ok) << r.p.lut->error.toStdString();
    const cLUT_1D3_3D& l = *r.p.lut;
    EXPECT_EQ(l.format, 3);
    EXPECT_EQ(l.stages, 2);
    EXPECT_TRUE(l.has3D);
    const float* n100 = l.lattice.nodes.data() + 3 * 4;
    EXPECT_EQ(n100[0], 1.f);
    EXPECT_EQ(n100[1], 0.f);
    const QByteArray out = writeText(r.p, true);
    EXPECT_EQ(out, QByteArray("LUT_3D_SIZE 2\n\n#3D data section\n"
                              "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
                              "0.000000 1.000000 0.000000\n1.000000 1.000000 0.000000\n"
                              "0.000000 0.000000 1.000000\n1.000000 0.000000 1.000000\n"
                              "0.000000 1.000000 1.000000\n1.000000 1.000000 1.000000\n"));
}

TEST(LUTFile, CubeDialectsAndRanges)
{
    Read r = readText(QByteArray("TITLE \"My look\"\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\nLUT_3D_SIZE 2\n") +
                          kIdentity2,
                      true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.p.lut->format, 2);
    EXPECT_EQ(r.p.title, QStringLiteral("My look"));
    EXPECT_FALSE(r.p.lut->has3DRange);
    const QByteArray out = writeText(r.p, true);
    EXPECT_FALSE(out.contains("DOMAIN"));
    EXPECT_TRUE(out.startsWith("TITLE \"My look\"\n\nLUT_3D_SIZE 2\n")) << out.left(60).toStdString();

    r = readText(QByteArray("LUT_1D_SIZE 2\nLUT_1D_INPUT_RANGE 0 2\nLUT_3D_SIZE 2\n0 0 0\n0.5 0.5 0.5\n") + kIdentity2,
                 true);
    ASSERT_TRUE(r.ok);
    const cLUT_1D3_3D& l = *r.p.lut;
    EXPECT_EQ(l.format, 3);
    EXPECT_EQ(l.stages, 3);
    EXPECT_TRUE(l.has1DRange);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(l.scale1D[c], 0.5f);
        EXPECT_EQ(l.curves[c][1], 0.5f);
    }
    EXPECT_EQ(l.lattice.nodes[3 * 7], 1.f);
    EXPECT_TRUE(writeText(r.p, true).contains("\nLUT_1D_INPUT_RANGE 0 2\n"));

    // A domain from 0 to 2 goes back out; as .3dl it is lost.
    r = readText(QByteArray("DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\nLUT_3D_SIZE 2\n") + kIdentity2, true);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.p.lut->has3DRange);
    EXPECT_TRUE(writeText(r.p, true).contains("DOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2\n"));
    const Read back = readText(writeText(r.p, false), false);
    ASSERT_TRUE(back.ok);
    EXPECT_FALSE(back.p.lut->has3DRange);
}

TEST(LUTFile, CubeFailuresNameTheirLine)
{
    struct Row {
        QByteArray text;
        int line; // 0: no line
    };
    const QByteArray seven = QByteArray(kIdentity2).left(QByteArray(kIdentity2).lastIndexOf("1 1 1"));
    const Row rows[] = {
        {"LUT_3D_SIZE 2\n" + seven, 8},                            // seven rows
        {"LUT_3D_SIZE 2\n0 0 0\nTITLE \"late\"\n", 3},             // keyword after data
        {"LUT_3D_SIZE 2\n0 0 0\nLUT_3D_SIZE 2\n", 3},
        {"LUT_3D_SIZE 2\n0 0 0\nLUT_3D_SIZE 2\n" + lines(kIdentity2, 1, 7) + "\n", 3}, // rows complete after it
        {"LUT_3D_SIZE 2\n0 0 x\n", 2},                             // bad value
        {"LUT_3D_SIZE 1\n0 0 0\n", 1},                             // mended bounds
        {"LUT_3D_SIZE 257\n", 1},
        {"LUT_3D_SIZE 1291\n", 1},
        {"LUT_1D_SIZE 4097\n", 1},
        {"LUT_1D_SIZE -2\n", 1},
        {"LUT_3D_SIZE 300\n0 0 0\n", 1},                         // refused before anything is sized
        {"LUT_1D_SIZE 4097\n0 0 0\n", 1},
        {"LUT_1D_SIZE 1024\n" + QByteArray("0.5 0.5 0.5\n").repeated(1000), 1001}, // rows missing
        {"LUT_3D_SIZE 2\nLUT_3D_INPUT_RANGE 0.5 0.5\n0 0 0\n", 2}, // range of no width
        {"DOMAIN_MIN 1 1 1\nLUT_3D_SIZE 2\n0 0 0\n", 1},
        {"LUT_3D_SIZE 2\n0 nan 0\n", 2},                            // finite values only
        {"LUT_3D_SIZE 2\ninf 0 0\n", 2},
        {"LUT_3D_SIZE 2\n0 1e39 0\n", 2},
        {"DOMAIN_MAX inf 1 1\n", 1},
        {"DOMAIN_MIN 0 1 0\n# no data\n", 1},                    // found by fuzzing
        {"# only a comment\n0 0 0\n", 2},                           // no size
        {"", 0},                                                    // empty
    };
    for (const Row& r : rows) {
        const Read got = readText(r.text, true);
        EXPECT_FALSE(got.ok) << r.text.toStdString();
        const QString want = r.line ? QStringLiteral("Error parsing file, line: %1").arg(r.line)
                                    : QStringLiteral("Error parsing file");
        EXPECT_EQ(got.p.lut->error, want) << r.text.toStdString();
        EXPECT_EQ(got.p.name, QStringLiteral("x"));
    }
    // A ninth row is ignored; CRLF line ends read the same.
    QByteArray crlf = QByteArray("LUT_3D_SIZE 2\n") + kIdentity2 + "0.5 0.5 0.5\n";
    crlf.replace("\n", "\r\n");
    const Read r = readText(crlf, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.p.lut->lattice.nodes[21], 1.f);
}

// Rows after the first are parsed straight from the line; the first goes
// through the tokens. An odd row reads the same in either place: the same
// values, or a failure at its own line.
TEST(LUTFile, LaterRowsReadAsTheFirst)
{
    const QByteArray rows[] = {
        "0.5 0.25 1",  "+0.5 0.25 1", "0.5 +0.25 -1", "++1 0 0",      "+-1 0 0",
        ".5 5. 1e-3",  "-0 1E2 2e+1", "0x1p3 0 0",    "1e 0 0",       "1e+ 0 0",
        "1..2 0 0",    "1_0 0 0",     "0.5\"q\" 0 0", "\"0.5\" 0 0",  "0.5,0.25;1",
        "0.5\t0.25 1", "0.5 0.25",    "0.5 0.25 1 9", "0.5 0.25 1 x", "1e-50 0 0",
        "1e-400 0 0",  "1e39 0 0",    "nan(1) 0 0",   "infinity 0 0", QByteArray("0.5\0 0 0", 8),
        "0.5 0.25 1e",
    };
    const QByteArray fill = "0 0 0\n";
    for (const QByteArray& row : rows) {
        const Read first = readText("LUT_3D_SIZE 2\n" + row + "\n" + fill.repeated(7), true);
        const Read later = readText("LUT_3D_SIZE 2\n" + fill + row + "\n" + fill.repeated(6), true);
        ASSERT_EQ(first.ok, later.ok) << row.toStdString();
        if (!first.ok) {
            EXPECT_EQ(first.p.lut->error, QStringLiteral("Error parsing file, line: 2")) << row.toStdString();
            EXPECT_EQ(later.p.lut->error, QStringLiteral("Error parsing file, line: 3")) << row.toStdString();
            continue;
        }
        // Entry 1 (red 1) is lattice node 4.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(first.p.lut->lattice.nodes[std::size_t(c)],
                      later.p.lut->lattice.nodes[std::size_t(12 + c)])
                << row.toStdString();
    }
}

TEST(LUTFile, HeaderCommentsAndEditorData)
{
    sParams p;
    p.lut = readText(QByteArray("LUT_3D_SIZE 2\n") + kIdentity2, true).p.lut;
    p.title = QStringLiteral("  Warm   look ");
    p.copyright = QStringLiteral("Me");
    p.author = QStringLiteral("Tool");
    p.comments << QString(600, QLatin1Char('a')) << QStringLiteral("short one");
    for (int i = 0; i < 81; ++i)
        p.editorData += char('A' + i % 26);
    const QByteArray cube = writeText(p, true);
    const QList<QByteArray> l = cube.split('\n');
    ASSERT_GT(l.size(), 6);
    EXPECT_EQ(l[0], "#Title: Warm look");
    EXPECT_EQ(l[1].size(), 250);
    EXPECT_EQ(l[2].size(), 250);
    EXPECT_EQ(l[3].size(), 103);
    EXPECT_EQ(l[4], "#short one");
    EXPECT_EQ(l[5], "#Copyright: Me");
    EXPECT_EQ(l[6], "#Created by: Tool");
    EXPECT_TRUE(cube.contains("\n\n#Merrowlight_Preset3D: Format = JSON, Lines = 2\n#" + p.editorData.left(80) +
                              "#\n#" + p.editorData.mid(80) + "#\n"));
    {
        // A whole number of data lines: no empty one after them. A .cube of
        // input ranges has the block before its keywords, for readers that
        // take no comment after the data has begun; the others end with it.
        sParams whole = p;
        whole.editorData = p.editorData.left(80);
        const QByteArray block = "\n#Merrowlight_Preset3D: Format = JSON, Lines = 1\n#" + whole.editorData + "#\n";
        EXPECT_TRUE(writeText(whole, true).contains(block + "\nLUT_3D_SIZE 2\n"));
        EXPECT_TRUE(writeText(whole, false).endsWith(block));
        whole.lut = std::make_shared<cLUT_1D3_3D>(*p.lut);
        whole.lut->format = 2;
        EXPECT_TRUE(writeText(whole, true).endsWith(block));
        // Files of input ranges written with the block at their end still read.
        const Read old = readText(QByteArray("LUT_3D_SIZE 2\n") + kIdentity2 + block, true);
        ASSERT_TRUE(old.ok);
        EXPECT_EQ(old.p.editorData, whole.editorData);
        EXPECT_TRUE(old.p.comments.isEmpty());
    }
    for (bool asCube : {true, false}) {
        const Read r = readText(writeText(p, asCube), asCube);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.p.title, QStringLiteral("Warm look"));
        EXPECT_EQ(r.p.copyright, QStringLiteral("Me"));
        EXPECT_EQ(r.p.author, QStringLiteral("Tool"));
        EXPECT_EQ(r.p.editorData, p.editorData);
        EXPECT_EQ(r.p.comments.size(), asCube ? 4 : 2);
    }
    // Keys in any case, with colons or blanks; a .3dl's first comment is its title.
    // 0 512 1023 is one lattice entry, not a shaper.
    const Read d = readText("# My Grade\n#CREATED BY Someone\n0 512 1023\n0 0 1023\n0 1023 0\n0 1023 1023\n"
                            "1023 0 0\n1023 0 1023\n1023 1023 0\n1023 1023 1023\n",
                            false);
    ASSERT_TRUE(d.ok) << d.p.lut->error.toStdString();
    EXPECT_EQ(d.p.title, QStringLiteral(" My Grade"));
    EXPECT_EQ(d.p.author, QStringLiteral("Someone"));
    EXPECT_TRUE(writeText(d.p, false).startsWith("#Title: My Grade\n"));
}

TEST(LUTFile, EditorBlockFirstLine)
{
    const QByteArray body = QByteArray("LUT_3D_SIZE 2\n") + kIdentity2;
    // Blanks and '#' before the key are skipped; its case is free.
    const Read spaced = readText(body + "#  \t# merrowlight_PRESET3D : Format = JSON, Lines = 1\n#AB#\n", true);
    ASSERT_TRUE(spaced.ok);
    EXPECT_EQ(spaced.p.editorData, "AB");
    // A key with nothing after it, or without Lines, starts no block: both
    // stay comments and a later block is still read.
    const Read bare = readText("#Merrowlight_Preset3D:\n#Merrowlight_Preset3D: Format = JSON\n" + body +
                                   "#Merrowlight_Preset3D: Lines = 1\n#XY#\n",
                               true);
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(bare.p.comments,
              QStringList({QStringLiteral("Merrowlight_Preset3D:"), QStringLiteral("Merrowlight_Preset3D: Format = JSON")}));
    EXPECT_EQ(bare.p.editorData, "XY");
}

TEST(LUTFile, ThreeDlValuesAndDepths)
{
    auto entries = [](int count, int top) {
        QByteArray t;
        for (int i = 0; i < count; ++i)
            t += QByteArray::number(i % 2 ? top : 0) + " 0 " + QByteArray::number(i == 0 ? top : 0) + "\n";
        return t;
    };
    struct Row {
        int top, count, size;
        float scale; // 0: fails
    };
    const Row rows[] = {{1023, 8, 2, 1023}, {2047, 8, 2, 1023}, {4095, 8, 2, 4095}, {16383, 8, 2, 65535},
                        {127, 8, 2, 0},     {1023, 27, 3, 1023}, {1023, 26, 0, 0},    {1023, 1, 0, 0}};
    for (const Row& r : rows) {
        const Read got = readText(entries(r.count, r.top), false);
        EXPECT_EQ(got.ok, r.scale != 0) << r.top << " " << r.count;
        if (!got.ok) {
            EXPECT_EQ(got.p.lut->error, QStringLiteral("Error parsing file"));
            continue;
        }
        EXPECT_EQ(got.p.lut->lattice.size, r.size);
        EXPECT_EQ(got.p.lut->lattice.nodes[2], float(r.top) / r.scale);
    }
    // The integer depth of the largest value.
    for (auto [v, b] : {std::pair{-1, -1}, {511, 8}, {1023, 10}, {2047, 10}, {4095, 12}, {8191, 12}, {16383, 16}})
        EXPECT_EQ(bitDepthOf(v), b) << v;
    // An uneven shaper turns the 1D stage on; an even one leaves it off.
    Read s = readText("0 100 1023 1023\n" + entries(8, 1023), false);
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(s.p.lut->has1D);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(s.p.lut->curves[c][1], 100.f / 1023.f) << c;
    s = readText("0 341 682 1023\n" + entries(8, 1023), false);
    EXPECT_FALSE(s.p.lut->has1D);
    // One or two integers, or a second shaper, fail at their line.
    EXPECT_EQ(readText("0 1023\n", false).p.lut->error, QStringLiteral("Error parsing file, line: 1"));
    EXPECT_EQ(readText("0 4 8 1023\n0 4 8 1023\n", false).p.lut->error, QStringLiteral("Error parsing file, line: 2"));
    // More entries than a 256-grid holds fail at the first one too many.
    RepeatedLines many(256 * 256 * 256 + 1);
    sParams p;
    p.lut = std::make_shared<cLUT_1D3_3D>();
    EXPECT_FALSE(read3dl(many, p));
    EXPECT_EQ(p.lut->error, QStringLiteral("Error parsing file, line: 16777217"));
}

TEST(LUTFile, WritersRefuseWhatTheyCannotWrite)
{
    sParams p;
    bool ok = true;
    writeText(p, true, &ok);
    EXPECT_FALSE(ok);
    p.lut = std::make_shared<cLUT_1D3_3D>();
    EXPECT_TRUE(writeText(p, false, &ok).isEmpty());
    EXPECT_FALSE(ok);
    // Domain dialect with both tables present.
    p.lut->format = 2;
    p.lut->set1DSize(4);
    p.lut->set3DSize(2);
    p.lut->has1D = p.lut->has3D = true;
    writeText(p, true, &ok);
    EXPECT_FALSE(ok);
    // A 1D-only .3dl writes its curve, sampled at five points, as the shaper
    // over a 2-grid identity.
    p.lut->has3D = false;
    p.lut->curves[0] = {0, 0.2f, 0.7f, 1};
    const QByteArray t = writeText(p, false, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(t.startsWith("0 153 460 793 1023\n\n0 0 0\n0 0 4095\n")) << t.left(60).toStdString();
    // A longer curve is sampled at 819 points on 10 bits: a shaper line
    // longer than 4095 bytes makes common readers drop the rest of the file.
    for (int size : {820, 2048, 4096}) {
        p.lut->set1DSize(size);
        p.lut->has1D = true;
        const QByteArray wide = writeText(p, false, &ok);
        ASSERT_TRUE(ok);
        const QByteArray shaper = wide.left(wide.indexOf('\n'));
        EXPECT_LE(shaper.size(), 4095) << size;
        const QList<QByteArray> v = shaper.split(' ');
        ASSERT_EQ(v.size(), 819) << size;
        for (int i : {0, 1, 2, 409, 817, 818})
            EXPECT_EQ(v[i].toInt(), int(std::lround(i * 1023.0 / 818))) << size << " entry " << i;
    }
}

// Readers take a .3dl's bit depth from its largest value: a table darker
// than half the scale would read as a smaller depth, several times brighter.
TEST(LUTFile, DarkThreeDlTablesReadBackAsWritten)
{
    struct Row {
        float curveTop, latticeTop; // 0: no such table
    } rows[] = {{0.4f, 0}, {0, 0.3f}, {0.45f, 0.2f}, {0.9f, 0.49f}, {0.3f, 0.8f}};
    for (const Row& r : rows) {
        const sParams p = scaledIdentity(r.curveTop, 9, r.latticeTop, 3);
        const Read back = readText(writeText(p, false), false);
        ASSERT_TRUE(back.ok) << r.curveTop << " " << r.latticeTop << " " << back.p.lut->error.toStdString();
        for (float x : {0.f, 0.3f, 0.55f, 1.f}) {
            const float in[3] = {x, 1 - x, 0.5f};
            float want[3], got[3];
            p.lut->mapRGB(in, want, false);
            back.p.lut->mapRGB(in, got, false);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], 2e-3) << r.curveTop << " " << r.latticeTop << " at " << x;
        }
    }
    // Below 1/8 of the scale no depth reads right: nothing is written.
    for (const Row& r : {Row{0.1f, 0}, Row{0, 0.1f}, Row{0.6f, 0.05f}, Row{0.1f, 0.7f}, Row{0, -1}}) {
        const sParams p = scaledIdentity(r.curveTop, 5, r.latticeTop, 2);
        bool ok = true;
        EXPECT_TRUE(writeText(p, false, &ok).isEmpty()) << r.curveTop << " " << r.latticeTop;
        EXPECT_FALSE(ok) << r.curveTop << " " << r.latticeTop;
    }
    // A long dark curve on 16 bits still keeps its line within 4095 bytes.
    const QByteArray t = writeText(scaledIdentity(0.4f, 4096, 0, 0), false);
    const QByteArray shaper = t.left(t.indexOf('\n'));
    EXPECT_LE(shaper.size(), 4095);
    EXPECT_EQ(shaper.count(' ') + 1, 682);
    EXPECT_TRUE(shaper.endsWith(" 26214")) << shaper.right(20).toStdString();
}

TEST(LUTFile, CubeDomainDialectDetails)
{
    // Both sizes in the domain dialect: both tables are read, only the curve runs.
    const Read both = readText("TITLE \"Gr\xc3\xbcn\"\nLUT_1D_SIZE 2\nLUT_3D_SIZE 2\n0 0 0\n0.5 0.5 0.5\n"
                               "1 1 1\n0 1 1\n1 0 1\n0 0 1\n1 1 0\n0 1 0\n1 0 0\n0 0 0\n",
                               true);
    ASSERT_TRUE(both.ok) << both.p.lut->error.toStdString();
    EXPECT_EQ(both.p.title, QString::fromUtf8("Gr\xc3\xbcn"));
    EXPECT_TRUE(both.p.lut->has1D && both.p.lut->has3D);
    const float in[3] = {0.8f, 0.2f, 0.4f};
    float out[3];
    both.p.lut->mapRGB(in, out, false);
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[1], 0.1f);
    EXPECT_FLOAT_EQ(out[2], 0.2f);
}

TEST(LUTFile, LongCubeCommentsWrapAtTheirLastSpace)
{
    const QByteArray a249(249, 'a'), a250(250, 'a'), b10(10, 'b');
    struct Row {
        QByteArray comment;
        QList<QByteArray> lines; // the comment lines written, '#' included
    } rows[] = {
        {a249 + ' ' + b10, {'#' + a249, '#' + b10}},          // the space at 249 goes
        {a250 + ' ' + b10, {'#' + a249, "#a " + b10}},        // none at or before 249
        {QByteArray(250, 'c'), {'#' + QByteArray(249, 'c'), "#c"}}, // 250 bytes wrap
        {a249, {'#' + a249}},
    };
    for (const Row& r : rows) {
        sParams p;
        p.lut = readText(QByteArray("LUT_3D_SIZE 2\n") + kIdentity2, true).p.lut;
        p.comments << QString::fromLatin1(r.comment);
        const QList<QByteArray> got = writeText(p, true).split('\n').mid(0, r.lines.size() + 1);
        EXPECT_EQ(got.mid(0, r.lines.size()), r.lines) << r.comment.size();
        EXPECT_EQ(got.value(r.lines.size()), QByteArray()) << r.comment.size();
    }
}
