// The PDF format: recognition, refusal to load, the page unit from the
// resolution, failures of the device, and the files read back by qpdf and
// poppler-utils (independent readers) and through the registry.

#include "PdfTestSupport.h"
#include "support/FileBytes.h"

#include "app/OrvikApplication.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/ui/FileDialogs.h"
#include "fileformats/ui/FileFormatUi.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>

namespace {

using namespace PdfTest;

// Saves small generated images as PDF and checks what comes out, first on the raw bytes and then
// through programs that know nothing of the writer. A typical test builds a pixel plane, fills a
// metadata section, gets the bytes from saveThroughFormat, writes them to a temporary directory
// and compares what qpdf, pdfimages, pdfinfo and pdftoppm report with the numbers it began from.
// Later tests take the route through the format registry with scripted dialog answers, and the
// last one repeats the round trip on seeded random images. The screen resolution setting is state
// shared by the whole application, so a test that depends on a value holds it in a scope object
// that must outlive the save.
struct UnitsSetting {
    // An invalid QVariant stands for "nothing stored": the key is removed, so the save meets a
    // missing setting and not an empty one.
    explicit UnitsSetting(const QVariant& value)
    {
        auto group = OrvikApplication::instance()->settingsGroup(QStringLiteral("Units"));
        if (value.isValid())
            group.setValue(QStringLiteral("ScreenResolution"), value);
        else
            group.remove(QStringLiteral("ScreenResolution"));
    }
    // Leaves the key absent and does not bring back an earlier value. Tests that set no resolution
    // count on this, since they expect one point per pixel.
    ~UnitsSetting()
    {
        OrvikApplication::instance()->settingsGroup(QStringLiteral("Units")).remove("ScreenResolution");
    }
};

// Two RGB pixels in one row, (1,2,3) and (4,5,6). In the channel mask 0x1C bits 2, 3 and 4 are
// set, one for each colour, and type -1 means 8-bit samples.
PixelPlane smallRgb()
{
    const std::uint8_t samples[] = {1, 2, 3, 4, 5, 6};
    return makePlane(0x1C, -1, 2, 1, samples);
}

QByteArray mediaBox(const QByteArray& file)
{
    // The key and its space are 10 characters, hence the offset. What is returned runs up to the
    // line end, so the tests compare the writer's exact number format, as in "[ 0 0 0.48 0.24 ]".
    const int at = file.indexOf("/MediaBox ");
    return at < 0 ? QByteArray("none") : file.mid(at + 10, file.indexOf('\n', at) - at - 10);
}

TEST(PdfFormat, RecognisesPdfFilesAndRefusesToLoadThem)
{
    struct Case {
        // The second head has the same first four characters, but a line break where the dash
        // belongs, so a test for "%PDF" alone would wrongly accept it. The empty head covers a
        // device with fewer bytes than the signature.
        QByteArray head;
        bool pdf;
    } cases[] = {{"%PDF-1.4\n%...", true}, {"%PDF\n-1.4", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.constData());
        FileFormatPDF format;
        // The buffer is handed over unopened, as the file is in the test of other writers' files,
        // so CheckFile has to cope with a device that is not open yet.
        QBuffer buffer;
        buffer.setData(c.head);
        EXPECT_EQ(format.CheckFile(&buffer), c.pdf);
        EXPECT_EQ(format.m_LastError, c.pdf ? QString() : QStringLiteral("Bad File Format"));
        // Looking at the signature must not leave a recognised device further on, or whoever reads
        // it next would miss the start.
        if (c.pdf)
            EXPECT_EQ(buffer.pos(), 0);
    }
    FileFormatPDF format;
    QBuffer buffer;
    buffer.setData("%PDF-1.7\n");
    DocumentList list;
    // A proper signature is not enough to load: the refusal has its own message, different from
    // the one for a file that is not PDF.
    EXPECT_FALSE(format.LoadData(&buffer, &list, nullptr));
    EXPECT_EQ(format.m_LastError, QStringLiteral("Unsupported loading"));
}

TEST(PdfFormat, PageUnitFollowsTheResolution)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The expected box is 72 * pixels / dpi. For 118.11 per centimetre that is 118.11 * 2.54 =
    // 299.9994 dpi, so 2 pixels give 0.48 points and 1 pixel 0.24. With the setting of 96 it is
    // 144 / 96 = 1.5 and 0.75. The very fine case, 144 / 1e7, must be written out in plain
    // decimals, as PDF numbers have no exponent form.
    struct Case {
        const char* what;
        QVariant setting; // invalid: nothing stored
        QVariant xResolution;
        QVariant unit;
        QByteArray mediaBox; // of the 2 x 1 image, in points
    } cases[] = {
        {"pixels per centimetre", 96, 118.11, 3u, "[ 0 0 0.48 0.24 ]"},
        {"inches", 96, 300.0, 2u, "[ 0 0 0.48 0.24 ]"},
        {"no absolute unit: inches", 96, 300.0, 1u, "[ 0 0 0.48 0.24 ]"},
        {"no unit: the setting", 96, 300.0, QVariant(), "[ 0 0 1.5 0.75 ]"},
        {"nothing stored", QVariant(), QVariant(), QVariant(), "[ 0 0 2 1 ]"},
        {"infinite: the setting", 96, inf, 2u, "[ 0 0 1.5 0.75 ]"},
        {"negative: the setting", 96, -300.0, 2u, "[ 0 0 1.5 0.75 ]"},
        {"zero: the setting", 96, 0.0, 3u, "[ 0 0 1.5 0.75 ]"},
        {"not a number: the setting", 96, QStringLiteral("many"), 2u, "[ 0 0 1.5 0.75 ]"},
        {"very fine", 96, 1e7, 2u, "[ 0 0 0.0000144 0.0000072 ]"},
        {"0.01 dpi or less: a point a pixel", 96, 0.01, 2u, "[ 0 0 2 1 ]"},
    };
    // Two fallbacks are kept apart here. An unusable resolution (infinite, zero, negative, text,
    // or one without a unit) gives way to the setting, while a positive one of 0.01 dpi goes
    // straight to a point per pixel even though 96 is stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needs a name: an unnamed temporary would end with this statement and remove the setting
        // before the save reads it.
        const UnitsSetting setting(c.setting);
        MetaData::ptr_t metadata(new MetaData);
        MetaDataSection* section = standardSection(metadata);
        if (c.xResolution.isValid())
            section->SetValue("XResolution", c.xResolution);
        if (c.unit.isValid())
            section->SetValue("ResolutionUnit", c.unit);
        const SaveResult r = saveThroughFormat(smallRgb(), metadata);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(mediaBox(r.bytes), c.mediaBox);
    }
}

TEST(PdfFormat, FailedWritesFailTheSaveAndNothingIsWrittenTwice)
{
    // The reference for the prefix check below. The comparison holds because two saves of the same
    // plane without metadata must give the same bytes.
    const QByteArray whole = saveThroughFormat(smallRgb(), {}).bytes;
    // Refusals in the header, the catalog, the image stream, the table and the last byte.
    for (const qint64 refuseAt : {qint64(0), qint64(20), qint64(whole.indexOf("stream\nx") + 8),
                                  qint64(whole.indexOf("xref")), qint64(whole.size() - 1)}) {
        SCOPED_TRACE(refuseAt);
        RecordingDevice device(refuseAt, true);
        const SaveResult r = saveThroughFormat(smallRgb(), {}, &device);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("Write error!"));
        // After the first refusal the writer has to stop. Writing on could leave a file with a
        // hole that still ends like a complete one.
        EXPECT_EQ(device.writtenAfterRefusal, 0);
        // What did reach the device must be an unbroken start of the good file, so nothing was
        // repeated or skipped on the way to the failure.
        EXPECT_EQ(device.bytes, whole.left(device.bytes.size()));
    }
    // A failed save must leave nothing behind that spoils the next one.
    const SaveResult fine = saveThroughFormat(smallRgb(), {});
    EXPECT_TRUE(fine.ok);
}

TEST(PdfFormat, PlanesTheFileCannotHoldAreRefused)
{
    const float floats[] = {0.5f, 0.5f, 0.5f};
    const std::uint8_t lab[] = {1, 2, 3};
    // In order: float samples (type -3), three channels outside the gray, RGB and CMYK sets used
    // elsewhere, a default plane, and two planes with one side zero. The refusal has to come back
    // as an ordinary write error, without reading samples that are not there.
    for (const PixelPlane& plane :
         {makePlane(0x1C, -3, 1, 1, floats), makePlane(0xE00, -1, 1, 1, lab), PixelPlane(),
          PixelPlane(ChannelSet(0x1C), -1, {3, 0}), PixelPlane(ChannelSet(0x1C), -1, {0, 3})}) {
        const SaveResult r = saveThroughFormat(plane, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("Write error!"));
    }
    // No request, or one without a device, saves nothing.
    FileFormatPDF format;
    EXPECT_FALSE(format.Save(nullptr, nullptr));
    // The request is valid except for its device, so the refusal below can be put down to the null
    // pointer alone.
    SaveOptionsRef options = format.CreateSaveOptions(2, -1, {2, 1}, 0, 0, QString());
    options.data()->m_Plane = smallRgb();
    options.data()->m_pDevice = nullptr;
    EXPECT_FALSE(format.Save(options.data(), nullptr));
}

// Counts the steps the writer reports, and cancels once it has seen enough.
class PdfStepCounter : public Orvik::DataStorage::ProgressData {
public:
    // A value of -1 means no cancelling, because the count is compared after it has been raised
    // and so starts at 1.
    explicit PdfStepCounter(int cancelAfter) : m_CancelAfter(cancelAfter) {}
    void step() override
    {
        // The count is read at the first step and not at construction, because the writer
        // announces its stage only once the save is running.
        if (steps == 0)
            announced = stepCount();
        ++steps;
        // Cancelling takes place inside the step, before the base class handles it, so the writer
        // can find the request as soon as this step returns.
        if (steps == m_CancelAfter)
            cancel();
        ProgressData::step();
    }
    int steps = 0;
    int announced = -1; // the stage's step count when the first step came

private:
    int m_CancelAfter;
};

// A save announces and takes one step per tile row of the image (a last
// partial row is one, an exact multiple adds none) and stops when cancelled.
TEST(PdfFormat, SaveStepsPerTileRowAndStopsWhenCancelled)
{
    const int tile = Orvik::DataStorage::kTileSize;
    // One row past two tiles needs a third step, while exactly two tiles need two. Together the
    // pair tells rounding up from always adding one.
    for (const auto& [rows, steps] : {std::pair{2 * tile + 1, 3}, std::pair{2 * tile, 2}}) {
        SCOPED_TRACE(rows);
        // The image is one pixel wide, so three bytes a row are enough and the height alone
        // decides the number of steps.
        std::vector<std::uint8_t> samples(std::size_t(3 * rows), 7);
        PdfStepCounter whole(-1);
        const SaveResult done = saveThroughFormat(makePlane(0x1C, -1, 1, rows, samples.data()), {}, nullptr, &whole);
        EXPECT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(whole.steps, steps);
        EXPECT_EQ(whole.announced, steps);
    }
    const int height = 2 * tile + 1;
    std::vector<std::uint8_t> samples(std::size_t(3 * height), 7);
    const PixelPlane plane = makePlane(0x1C, -1, 1, height, samples.data());

    // The image has three tile rows and the cancel comes with the first. A count that stays at 1
    // shows that the writer looks at the cancel state before it reports a second row.
    PdfStepCounter stopped(1);
    const SaveResult cancelled = saveThroughFormat(plane, {}, nullptr, &stopped);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.error, QStringLiteral("Canceled by user"));
    EXPECT_EQ(stopped.steps, 1);
    // The end marker must be missing, so that a cancelled save cannot pass for a finished file.
    EXPECT_FALSE(cancelled.bytes.contains("%%EOF"));
}

// qpdf and poppler-utils read our files.
class PdfInterop : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// The set may include alpha (bit 13, mask 0x2000), but channels counts the colours alone. So
// 0x201C holds four channels in memory and three in the file. The color string is the word
// pdfimages prints for the model.
struct Model {
    const char* name;
    ChannelSet set;
    int channels;
    const char* color;
};

TEST_F(PdfInterop, GrayRgbAndCmykAtEightAndSixteenBitsReadBackExactly)
{
    const Model models[] = {
        {"gray", 0x2002, 1, "gray"}, {"rgb", 0x201C, 3, "rgb"}, {"cmyk", 0x1E0, 4, "cmyk"}};
    const int width = 37, height = 70; // more than one tile row
    for (const Model& m : models)
        for (const int bits : {8, 16}) {
            SCOPED_TRACE(std::string(m.name) + " " + std::to_string(bits));
            const int type = bits == 8 ? -1 : -2;
            // Alpha (where the model has it) is set and must be dropped.
            const int stored = m.channels + (m.set.contains(13) ? 1 : 0);
            const auto samples = smoothSamples(width, height, stored, bits == 8 ? 255 : 65535);
            // The generator gives 16-bit values for both depths. The 8-bit plane takes this
            // narrowed copy, the 16-bit plane takes the values themselves.
            const auto bytes = toBytes(samples);
            const PixelPlane plane =
                makePlane(m.set, type, width, height,
                          bits == 8 ? static_cast<const void*>(bytes.data()) : samples.data());
            const SaveResult r = saveThroughFormat(plane, {});
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            const QString file = path(QString::fromLatin1("%1-%2.pdf").arg(m.name).arg(bits));
            ASSERT_TRUE(OrvikTest::writeFileBytes(file, r.bytes));

            int code = -1;
            const QByteArray check = runTool("qpdf", {"--check", file}, true, &code);
            EXPECT_EQ(code, 0) << check.constData();
            EXPECT_FALSE(check.contains("WARNING")) << check.constData();

            // pdfimages prints a line of column names and a line of dashes first, so the first
            // image is at index 2. Collapsing the spaces makes the columns countable: 3 and 4 are
            // width and height, 5 the colour, 6 the components and 7 the bits per component.
            const QList<QByteArray> lines = runTool("pdfimages", {"-list", file}).split('\n');
            ASSERT_GE(lines.size(), 3);
            const QList<QByteArray> row = lines[2].simplified().split(' ');
            ASSERT_GE(row.size(), 8) << lines[2].constData();
            EXPECT_EQ(row[3].toInt(), width);
            EXPECT_EQ(row[4].toInt(), height);
            EXPECT_EQ(row[5], QByteArray(m.color));
            EXPECT_EQ(row[6].toInt(), m.channels);
            EXPECT_EQ(row[7].toInt(), bits);

            // The colour samples in file order, 16-bit ones high byte first.
            QByteArray expected;
            for (int i = 0; i < width * height; ++i)
                for (int c = 0; c < m.channels; ++c) {
                    // The index steps by the stored count while c stops at the colour count, which
                    // leaves alpha out of the expected bytes. A 16-bit value of 0x1234 is added as
                    // 0x12, then 0x34.
                    const std::uint16_t v = samples[std::size_t(i * stored + c)];
                    if (bits == 16)
                        expected += char(v >> 8);
                    expected += char(v & 0xFF);
                }
            // Object 5 is the image stream, and qpdf undoes its compression here. The number is
            // fixed by the order in which the writer numbers its objects, so a new object ahead of
            // the image means changing it here and in the seeded test.
            const QByteArray decoded = runTool("qpdf", {"--show-object=5", "--filtered-stream-data", file});
            // Finds the first differing byte for the message alone, since a dump of the whole
            // image would be unreadable.
            int first = 0;
            while (first < std::min(decoded.size(), expected.size()) && decoded[first] == expected[first])
                ++first;
            EXPECT_TRUE(decoded == expected)
                << "first difference at " << first << ": " << decoded.mid(first, 8).toHex().constData()
                << " expected " << expected.mid(first, 8).toHex().constData();

            // This second reading is limited to 8-bit gray and RGB, where the PNG can be compared
            // byte for byte. CMYK would need a colour conversion and 16-bit samples would lose
            // their low byte in the 8-bit QImage formats.
            if (bits == 8 && m.channels != 4) {
                const QString prefix = path(QString::fromLatin1("img-%1").arg(m.name));
                runTool("pdfimages", {"-png", file, prefix});
                QImage image(prefix + "-000.png");
                ASSERT_FALSE(image.isNull());
                image = image.convertToFormat(m.channels == 1 ? QImage::Format_Grayscale8
                                                              : QImage::Format_RGB888);
                QByteArray pixels;
                // QImage pads its lines to multiples of 4 bytes, so 37 RGB pixels take 111 bytes
                // in a line of 112. Copying just width * channels bytes keeps the padding out.
                for (int y = 0; y < image.height(); ++y)
                    pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), width * m.channels);
                EXPECT_TRUE(pixels == expected);
            }
        }
}

TEST_F(PdfInterop, InformationAndRenderingAsPopplerSeesThem)
{
    MetaData::ptr_t metadata(new MetaData);
    MetaDataSection* section = standardSection(metadata);
    // One title with several hazards: a letter outside Latin-1, parentheses and a backslash, which
    // have a meaning of their own in PDF strings, and a line break that a reader would turn into a
    // single LF if it stood unescaped in a literal string.
    section->SetValue("Title", QString::fromUtf8("Mačka (\r\n) \\ sofa"));
    section->SetValue("Author", QStringLiteral("Ann"));
    section->SetValue("Creator", QStringLiteral("Scanner 2"));
    // Keywords read from embedded metadata arrive as a list of variants.
    section->SetValue("Keywords", QVariantList{QStringLiteral("cat"), QStringLiteral("sofa")});
    section->SetValue("CreationDate", QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::UTC));
    const int width = 48, height = 32;
    std::vector<std::uint8_t> samples(std::size_t(width * height * 3));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &samples[std::size_t((y * width + x) * 3)];
            // The largest values are 40 + 94 = 134, 200 and 100 + 47 + 31 = 178, and the smallest
            // green is 200 - 93 = 107. Nothing wraps round in a byte, so the ramps stay smooth for
            // the renderer.
            p[0] = std::uint8_t(40 + x * 2);
            p[1] = std::uint8_t(200 - y * 3);
            p[2] = std::uint8_t(100 + x + y);
        }
    const SaveResult r = saveThroughFormat(makePlane(0x1C, -1, width, height, samples.data()), metadata);
    ASSERT_TRUE(r.ok);
    const QString file = path("info.pdf");
    ASSERT_TRUE(OrvikTest::writeFileBytes(file, r.bytes));
    int code = -1;
    const QByteArray check = runTool("qpdf", {"--check", file}, true, &code);
    EXPECT_EQ(code, 0) << check.constData();
    EXPECT_FALSE(check.contains("WARNING")) << check.constData();
    const QString info = QString::fromUtf8(runTool("pdfinfo", {"-isodates", file}, true));
    // The CR LF pair inside the title comes back as it was.
    EXPECT_TRUE(info.contains(QRegularExpression(QString::fromUtf8("Title: +Mačka \\(\r\n\\) \\\\ sofa\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author: +Ann\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator: +Scanner 2\n")))) << info.toStdString();
    // The two list entries must have been joined with a comma and a space into one text.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Keywords: +cat, sofa\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("2024-03-05T07:08:09"))) << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("Syntax"))) << info.toStdString();

    // No resolution is given and none is stored, so the page measures one point per pixel, 48 by
    // 32 points. At 72 dpi that renders to 48 by 32 pixels, which makes a direct comparison
    // possible.
    runTool("pdftoppm", {"-r", "72", "-png", file, path("page")});
    QImage page(path("page-1.png"));
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.size(), QSize(width, height));
    page = page.convertToFormat(QImage::Format_RGB888);
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 3 * width; ++x)
            worst = std::max(worst, std::abs(int(page.constScanLine(y)[x]) -
                                             int(samples[std::size_t(y * width * 3 + x)])));
    // The renderer is allowed a rounding difference of two levels. A swapped channel or a flipped
    // image would be far beyond that.
    EXPECT_LE(worst, 2);
}

// The creation date's instant as poppler reads it back.
TEST_F(PdfInterop, CreationDateKeepsItsZone)
{
    const QDate day(2024, 3, 5);
    const QTime time(7, 8, 9);
    // The offsets are in seconds: 3600 is +01, and -(18000 + 1800) = -19800 is -05:30, where hours
    // and minutes must carry the same sign. An offset of zero has to read back just like UTC.
    struct Case {
        QDateTime date;
        const char* iso;
    } cases[] = {
        {QDateTime(day, time, Qt::UTC), "2024-03-05T07:08:09Z"},
        {QDateTime(day, time, Qt::OffsetFromUTC, 3600), "2024-03-05T07:08:09+01"},
        {QDateTime(day, time, Qt::OffsetFromUTC, -(5 * 3600 + 30 * 60)), "2024-03-05T07:08:09-05:30"},
        {QDateTime(day, time, Qt::OffsetFromUTC, 0), "2024-03-05T07:08:09Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        ASSERT_TRUE(c.date.isValid());
        MetaData::ptr_t metadata(new MetaData);
        standardSection(metadata)->SetValue("CreationDate", c.date);
        const SaveResult r = saveThroughFormat(smallRgb(), metadata);
        ASSERT_TRUE(r.ok);
        const QString file = path(QStringLiteral("dated.pdf"));
        ASSERT_TRUE(OrvikTest::writeFileBytes(file, r.bytes));
        const QString info = QString::fromUtf8(runTool("pdfinfo", {"-isodates", file}, true));
        // The plus sign in "+01" means repetition in a pattern, so the date is escaped. The line
        // end behind it stops "+01" from also matching a zone such as "+01:30".
        const QRegularExpression line(QStringLiteral("CreationDate: +") +
                                      QRegularExpression::escape(QString::fromLatin1(c.iso)) + '\n');
        EXPECT_TRUE(info.contains(line)) << info.toStdString();
        EXPECT_FALSE(info.contains(QStringLiteral("Syntax"))) << info.toStdString();
    }
}

// Readers that ignore UserUnit (poppler) must still see the page at the
// image's size in inches and the image at its resolution.
TEST_F(PdfInterop, PageSizeAndImageResolutionAsPopplerSeesThem)
{
    // The dpi column is worked out by hand: 100 per centimetre is 254 dpi and 50 is 127. At 300
    // dpi an image of 30 by 60 pixels makes a page of 7.2 by 14.4 points. The 1 by 1 and the 4000
    // by 2 images try the extremes of size and shape.
    struct Case {
        int width, height;
        double xResolution;
        unsigned unit;
        double dpi; // the resolution in pixels per inch
    } cases[] = {
        {30, 60, 300.0, 2u, 300.0}, {1, 1, 72.0, 2u, 72.0},      {3, 7, 100.0, 3u, 254.0},
        {7, 3, 72.5, 2u, 72.5},     {4000, 2, 150.0, 2u, 150.0}, {5, 9, 50.0, 3u, 127.0},
    };
    for (const Case& c : cases) {
        // Ramps across and down: poppler resamples a little even at the image's resolution.
        std::vector<std::uint8_t> samples(std::size_t(c.width * c.height * 3));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t* p = &samples[std::size_t((y * c.width + x) * 3)];
                // The divisor is at least 30, so neighbouring pixels differ by 7 levels at most,
                // even in an image three pixels wide. The values stay between 20 and 230, clear of
                // both ends of the range.
                p[0] = std::uint8_t(20 + 200 * x / std::max(c.width, 30));
                p[1] = std::uint8_t(230 - 200 * y / std::max(c.height, 30));
                p[2] = 100;
            }
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.xResolution));
        MetaData::ptr_t metadata(new MetaData);
        MetaDataSection* section = standardSection(metadata);
        section->SetValue("XResolution", c.xResolution);
        section->SetValue("ResolutionUnit", c.unit);
        const SaveResult r =
            saveThroughFormat(makePlane(0x1C, -1, c.width, c.height, samples.data()), metadata);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QString file = path(QStringLiteral("page.pdf"));
        ASSERT_TRUE(OrvikTest::writeFileBytes(file, r.bytes));
        int code = -1;
        const QByteArray check = runTool("qpdf", {"--check", file}, true, &code);
        EXPECT_EQ(code, 0) << check.constData();
        EXPECT_FALSE(check.contains("WARNING")) << check.constData();

        const QString info = QString::fromUtf8(runTool("pdfinfo", {file}, true));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size: +([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        const double inchesW = c.width / c.dpi, inchesH = c.height / c.dpi;
        // pdfinfo prints a limited number of digits, so the tolerance has a fixed part for small
        // pages and a relative one for large pages. For the 1920 points of the widest image it
        // comes to about 0.02.
        EXPECT_NEAR(size.captured(1).toDouble(), 72 * inchesW, 1e-3 + 72 * inchesW * 1e-5);
        EXPECT_NEAR(size.captured(2).toDouble(), 72 * inchesH, 1e-3 + 72 * inchesH * 1e-5);

        const QList<QByteArray> lines = runTool("pdfimages", {"-list", file}).split('\n');
        ASSERT_GE(lines.size(), 3);
        const QList<QByteArray> row = lines[2].simplified().split(' ');
        ASSERT_GE(row.size(), 14) << lines[2].constData();
        // Columns 12 and 13 are the horizontal and vertical pixels per inch, printed as whole
        // numbers. lround takes 72.5 to 73.
        EXPECT_EQ(row[12].toInt(), int(std::lround(c.dpi)));
        EXPECT_EQ(row[13].toInt(), int(std::lround(c.dpi)));

        // Rendered at the image's resolution, the page is the image, pixel for pixel.
        QFile::remove(path(QStringLiteral("render-1.png")));
        // Ten significant digits pass a fractional resolution such as 72.5 on unchanged. A rounded
        // one would alter the size of the rendered page.
        runTool("pdftoppm", {"-r", QString::number(c.dpi, 'g', 10), "-png", file, path("render")});
        QImage page(path(QStringLiteral("render-1.png")));
        ASSERT_FALSE(page.isNull());
        ASSERT_EQ(page.size(), QSize(c.width, c.height));
        page = page.convertToFormat(QImage::Format_RGB888);
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < 3 * c.width; ++x)
                worst = std::max(worst, std::abs(int(page.constScanLine(y)[x]) -
                                                 int(samples[std::size_t(y * c.width * 3 + x)])));
        // The limit is just above the steepest step of the ramps, 7 levels, so slight resampling
        // passes.
        EXPECT_LE(worst, 8);
    }
}

TEST_F(PdfInterop, PdfFilesFromOtherWritersAreRecognisedAndRefused)
{
    ASSERT_TRUE(OrvikTest::writeFileBytes(path("dot.svg"),
                                          "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                          "<rect width='4' height='4' fill='red'/></svg>"));
    runTool("rsvg-convert", {"-f", "pdf", "-o", path("rsvg.pdf"), path("dot.svg")});
    // Writes a valid PDF without pages, the smallest case that still has to be recognised.
    runTool("qpdf", {"--empty", path("empty.pdf")});
    for (const char* name : {"rsvg.pdf", "empty.pdf"}) {
        SCOPED_TRACE(name);
        QFile file(path(QString::fromLatin1(name)));
        // Makes sure the tool really produced its file, so that a missing program shows up here
        // and not as a failed recognition.
        ASSERT_TRUE(file.exists());
        FileFormatPDF format;
        EXPECT_TRUE(format.CheckFile(&file));
        DocumentList list;
        EXPECT_FALSE(format.LoadData(&file, &list, nullptr));
        EXPECT_EQ(format.m_LastError, QStringLiteral("Unsupported loading"));
    }
}

TEST_F(PdfInterop, RegistryWithThePdfFlagSavesTheSampleImage)
{
    registerFileFormatUi();
    registerFileFormatPDF();
    FileFormatManager::Flags flags;
    flags.raster = true;
    flags.pdf = true;
    FileFormatManager registry(flags);
    registry.setSilent(true);
    // The registry must answer differently for the two modes: yes for 1 and no for 0, in line with
    // a format that saves but refuses to load.
    ASSERT_TRUE(registry.supportsSuffix(QStringLiteral("pdf"), 1));
    EXPECT_FALSE(registry.supportsSuffix(QStringLiteral("pdf"), 0));
    // The test needs this environment variable to point at the source tree. Without it the path
    // does not lead to the sample and the next check stops the test.
    QImage image(qEnvironmentVariable("ORVIK_SOURCE_DIR") + "/samples/chelsea.png");
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), 3 * image.width());
    const PixelPlane plane = makePlane(0x1C, -1, image.width(), image.height(), pixels.constData());
    const QString target = path("chelsea.pdf");
    int windows = 0;
    // Scripted answers replace the dialogs, so the test runs without a user. The second picks the
    // target file and the last counts the option windows that ask to be shown.
    setFileDialogAnswers({{},
                          [&](QWidget*, const QString&, const QString&, const QString&) { return target; },
                          {},
                          [&](QDialog*) { return ++windows > 0; }});
    SaveOptionsRef request = registry.savePlaneAs(nullptr, target, plane, {}, QString(), false);
    // The answers hold references to local variables of this test, so they are cleared before
    // those go out of scope. The next test must not inherit them either.
    setFileDialogAnswers({});
    ASSERT_TRUE(request);
    EXPECT_EQ(windows, 0); // the PDF page has no controls to show
    ASSERT_TRUE(registry.saveFile(request.data(), nullptr)) << registry.lastError().toStdString();
    int code = -1;
    const QByteArray check = runTool("qpdf", {"--check", target}, true, &code);
    EXPECT_EQ(code, 0) << check.constData();
    runTool("pdfimages", {"-png", target, path("composite")});
    QImage back(path("composite-000.png"));
    ASSERT_EQ(back.size(), image.size());
    // Equality without tolerance: the way through the registry must not resample the image or
    // compress it with loss.
    EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB888) == image);
}

} // namespace

namespace {

using namespace PdfTest;

// What the file cannot hold is converted before the format sees it: float to 8 bits.
TEST_F(PdfInterop, RegistryConvertsFloatBeforeSaving)
{
    registerFileFormatUi();
    registerFileFormatPDF();
    FileFormatManager::Flags flags;
    flags.pdf = true;
    FileFormatManager registry(flags);
    registry.setSilent(true);
    // Two RGB pixels and three gray ones that include both ends of the range, 0 and 1. Type -3 is
    // the one the format itself refuses in the test of planes it cannot hold, so a successful save
    // shows that the conversion came first.
    const float rgb[] = {0.f, 0.5f, 1.f, 1.f, 0.25f, 0.f};
    const float gray[] = {0.f, 0.5f, 1.f};
    struct Case {
        const char* name;
        PixelPlane plane;
    } cases[] = {{"float.pdf", makePlane(0x1C, -3, 2, 1, rgb)},
                 {"float-gray.pdf", makePlane(0x2, -3, 3, 1, gray)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(QString::fromLatin1(c.name));
        // The third answer says Yes to a question box and the fourth accepts an options window, so
        // neither can hold up the save.
        setFileDialogAnswers(
            {{},
             [&](QWidget*, const QString&, const QString&, const QString&) { return target; },
             [](QWidget*, const QString&, const QString&, int) { return int(QMessageBox::Yes); },
             [](QDialog*) { return true; }});
        SaveOptionsRef request = registry.savePlaneAs(nullptr, target, c.plane, {}, QString(), true);
        setFileDialogAnswers({});
        ASSERT_TRUE(request) << registry.lastError().toStdString();
        ASSERT_TRUE(registry.saveFile(request.data(), nullptr)) << registry.lastError().toStdString();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Matches the writer's line break and its three spaces exactly, so a new layout of the
        // image dictionary must be followed here. Stopping at "/Device" lets one check serve both
        // DeviceRGB and DeviceGray.
        EXPECT_TRUE(bytes.contains("/BitsPerComponent 8\n   /ColorSpace /Device"))
            << bytes.left(900).constData();
        int code = -1;
        const QByteArray check = runTool("qpdf", {"--check", target}, true, &code);
        EXPECT_EQ(code, 0) << check.constData();
    }
}

} // namespace

namespace {

// What a seeded save must read back as. These values are worked out next to the input and not
// taken from the writer, so a mistake in the writer cannot hide in them.
struct SeededPdf {
    std::string recipe;
    QString file;
    int width = 0, height = 0, channels = 0, bits = 0;
    const char* color = "";
    QByteArray samples; // colour samples in file order
    double dpi = 72;    // the page's resolution
    std::map<QString, QString> info; // pdfinfo's field and value
};

// Draws everything from one generator, so a seed stands for one file and the recipe tells which.
// The order of the draws is part of that: one more or one less changes all that follows, and a
// known seed then means a different file.
SeededPdf seededPdf(unsigned seed, const QString& dir)
{
    std::mt19937 rng(seed);
    SeededPdf s;
    std::ostringstream recipe;
    recipe << "seed " << seed << ":";
    // The setting in force when the file says nothing usable.
    static const int kSettings[] = {72, 96, 300, 0, -5, 1};
    const int setting = kSettings[rng() % 6];
    const UnitsSetting units(setting);
    // The settings 0 and -5 are unusable and lead to 72 dpi, a point per pixel. This value stands
    // unless a resolution with a unit replaces it further down.
    s.dpi = setting > 0 ? setting : 72;
    recipe << " setting " << setting;
    static const Model kModels[] = {{"gray", 0x2002, 1, "gray"}, {"gray", 0x2, 1, "gray"}, {"rgb", 0x201C, 3, "rgb"},
                                    {"rgb", 0x1C, 3, "rgb"},     {"cmyk", 0x1E0, 4, "cmyk"}};
    const Model& m = kModels[rng() % 5];
    s.channels = m.channels;
    s.color = m.color;
    s.bits = rng() % 2 ? 8 : 16;
    // Now and then past one tile row and column.
    const bool large = rng() % 8 == 0;
    s.width = 1 + int(rng() % (large ? 150 : 40));
    s.height = 1 + int(rng() % (large ? 150 : 30));
    recipe << " " << m.name << (m.set.contains(13) ? "+alpha" : "") << " " << s.bits << " bits " << s.width << "x"
           << s.height;
    const int stored = m.channels + (m.set.contains(13) ? 1 : 0);
    // Random ramps (a renderer resamples noise even at the image's own
    // resolution) with random low bytes at 16 bits.
    std::vector<std::uint16_t> values(std::size_t(s.width * s.height * stored));
    // Five places are more than the models need, as the largest pixel has four samples. The slopes
    // run from -6 to 6 levels per pixel.
    int base[5], dx[5], dy[5];
    for (int c = 0; c < stored; ++c) {
        base[c] = int(rng() % 256);
        dx[c] = int(rng() % 13) - 6;
        dy[c] = int(rng() % 13) - 6;
    }
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < stored; ++c) {
                // A ramp that leaves the range stays flat at its end and does not wrap: 250 with a
                // slope of 6 gives 250, then 255 and 255 again. A jump from 255 to 0 would be
                // blurred by the renderer and spoil the comparison.
                const int high = std::clamp(base[c] + dx[c] * x + dy[c] * y, 0, 255);
                // At 16 bits the ramp is the high byte and the low byte is noise, at most 255 *
                // 256 + 255 = 65535. The exact comparison sees both, the rendered one just the
                // smooth high byte. The extra draw is made for 16-bit images alone.
                values[std::size_t((y * s.width + x) * stored + c)] =
                    std::uint16_t(s.bits == 8 ? high : high * 256 + int(rng() % 256));
            }
    for (int i = 0; i < s.width * s.height; ++i)
        for (int c = 0; c < m.channels; ++c) {
            const std::uint16_t v = values[std::size_t(i * stored + c)];
            if (s.bits == 16)
                s.samples += char(v >> 8);
            s.samples += char(v & 0xFF);
        }
    const auto bytes = toBytes(values);
    const PixelPlane plane = makePlane(m.set, s.bits == 8 ? -1 : -2, s.width, s.height,
                                       s.bits == 8 ? static_cast<const void*>(bytes.data()) : values.data());

    MetaData::ptr_t metadata;
    // One file in five is saved with a null metadata pointer, which must work like metadata with
    // no entries.
    if (rng() % 5) {
        metadata = MetaData::ptr_t(new MetaData);
        MetaDataSection* section = standardSection(metadata);
        // Resolutions odd, tiny, huge and without a unit.
        static const struct {
            double value;
            int unit; // 0: none stored
        } kResolutions[] = {{0.005, 2}, {0.02, 2}, {1, 2},    {72, 2},  {96.5, 1},  {118.11, 3},
                            {300, 3},   {2400, 2}, {7.3, 3},  {150, 0}, {1e6, 2},   {33.333333, 2}};
        const auto& res = kResolutions[rng() % (sizeof kResolutions / sizeof kResolutions[0])];
        // The value is stored even when the unit is not. The writer then has to ignore it, so 150
        // without a unit leaves dpi at the setting.
        section->SetValue("XResolution", res.value);
        if (res.unit)
            section->SetValue("ResolutionUnit", unsigned(res.unit));
        recipe << " resolution " << res.value << " unit " << res.unit;
        if (res.unit) {
            // Unit 3 is per centimetre, so 300 becomes 762 dpi. Units 1 and 2 both count as
            // inches. The value 0.005 falls below the limit and gives 72, whatever the setting is.
            const double dpi = res.unit == 3 ? res.value * 2.54 : res.value;
            s.dpi = dpi > 0.01 ? dpi : 72;
        }
        // Texts that strain the string encoding: letters outside Latin-1, a lone backslash, a tab
        // and double spaces that must survive, parentheses that do not balance, and a character
        // that takes two UTF-16 units.
        static const char* kTexts[] = {"Ann", "Mačka (\\) sofa", "日本語のタイトル", "a\tb  c", "))((", "x 😀 y"};
        for (const char* key : {"Title", "Author", "Creator", "Keywords"})
            if (rng() % 2) {
                const QString text = QString::fromUtf8(kTexts[rng() % 6]);
                section->SetValue(key, text);
                s.info[QString::fromLatin1(key)] = text;
                recipe << " " << key;
            }
        if (rng() % 2) {
            // Days stop at 28, so the date is valid in February too.
            const QDateTime date(QDate(1990 + int(rng() % 60), 1 + int(rng() % 12), 1 + int(rng() % 28)),
                                 QTime(int(rng() % 24), int(rng() % 60), int(rng() % 60)), Qt::UTC);
            section->SetValue("CreationDate", date);
            s.info[QStringLiteral("CreationDate")] = date.toString(Qt::ISODate);
            recipe << " dated";
        }
    }
    s.recipe = recipe.str();
    const SaveResult r = saveThroughFormat(plane, metadata);
    // EXPECT and not ASSERT, because an ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(r.ok) << s.recipe << ": " << r.error.toStdString();
    s.file = dir + QStringLiteral("/s%1.pdf").arg(seed);
    EXPECT_TRUE(OrvikTest::writeFileBytes(s.file, r.bytes)) << s.recipe;
    return s;
}

QByteArray readAllOf(const QString& path)
{
    // Text to start from, so that a file that could not be read can show up as such in the message
    // of the check that fails.
    QByteArray bytes("<missing>");
    OrvikTest::readFileBytes(path, bytes);
    return bytes;
}

} // namespace

// Seeded combinations of colour model, alpha, depth, size, resolution and
// information entries, each file checked by qpdf and read by poppler (one
// shell run for all): no warning, the samples exactly, the page size in
// points at the file's resolution, and the information as set.
TEST_F(PdfInterop, SeededSavesReadBackAsSaved)
{
    std::vector<SeededPdf> cases;
    for (unsigned seed = 1; seed <= 10; ++seed)
        cases.push_back(seededPdf(seed, dir.path()));
    // Each file with the size it is rendered at: poppler rounds the size of
    // a page rendered at a resolution up, so a page of exactly 7 pixels at
    // 300 dpi (1.68 points) comes out 8 pixels wide.
    const QByteArray script =
        "while [ $# -gt 0 ]; do f=$1; w=$2; h=$3; shift 3; qpdf --check \"$f\" > \"$f.check\" 2>&1; "
        "echo \"exit $?\" >> \"$f.check\"; qpdf --show-object=5 --filtered-stream-data \"$f\" > \"$f.raw\"; "
        "pdfimages -list \"$f\" > \"$f.list\"; pdfinfo -isodates \"$f\" > \"$f.info\" 2>&1; "
        "pdftoppm -scale-to-x \"$w\" -scale-to-y \"$h\" -singlefile -png \"$f\" \"$f.page\"; done";
    // With "-c" the word after the script becomes $0, so the first file is $1. Three arguments
    // follow for each file, and the script takes them off with "shift 3".
    QStringList args{"-c", QString::fromLatin1(script), "sh"};
    for (const SeededPdf& s : cases)
        args << s.file << QString::number(s.width) << QString::number(s.height);
    runTool("sh", args);
    for (const SeededPdf& s : cases) {
        SCOPED_TRACE(s.recipe);
        const QByteArray check = readAllOf(s.file + ".check");
        // The script adds qpdf's exit status to the end of its report, as one run of the shell for
        // all files cannot return a status for each.
        EXPECT_TRUE(check.contains("exit 0") && !check.contains("WARNING")) << check.constData();
        // The full test of the samples, byte for byte and for CMYK too. The rendering further down
        // is coarser and adds the position and orientation on the page.
        EXPECT_TRUE(readAllOf(s.file + ".raw") == s.samples);
        const QList<QByteArray> lines = readAllOf(s.file + ".list").split('\n');
        ASSERT_GE(lines.size(), 3);
        const QList<QByteArray> row = lines[2].simplified().split(' ');
        ASSERT_GE(row.size(), 8) << lines[2].constData();
        EXPECT_EQ(row[3].toInt(), s.width);
        EXPECT_EQ(row[4].toInt(), s.height);
        EXPECT_EQ(row[5], QByteArray(s.color));
        EXPECT_EQ(row[6].toInt(), s.channels);
        EXPECT_EQ(row[7].toInt(), s.bits);
        const QString info = QString::fromUtf8(readAllOf(s.file + ".info"));
        EXPECT_FALSE(info.contains(QStringLiteral("Syntax"))) << info.toStdString();
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size: +([0-9.e+-]+) x ([0-9.e+-]+) pts")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        const double w = 72 * s.width / s.dpi, h = 72 * s.height / s.dpi;
        EXPECT_NEAR(size.captured(1).toDouble(), w, 1e-3 + w * 1e-5);
        EXPECT_NEAR(size.captured(2).toDouble(), h, 1e-3 + h * 1e-5);
        // Rendered at the image's size the page is the image; CMYK left out
        // as poppler's conversion is its own, 16-bit samples seen by their
        // high byte.
        if (s.channels != 4) {
            QImage page(s.file + ".page.png");
            ASSERT_FALSE(page.isNull());
            ASSERT_EQ(page.size(), QSize(s.width, s.height));
            page = page.convertToFormat(s.channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
            // Bytes per sample. As the high byte comes first, index * step lands on it: sample 3
            // of a 16-bit image starts at byte 6.
            const int step = s.bits / 8;
            int worst = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width * s.channels; ++x)
                    worst = std::max(worst, std::abs(int(page.constScanLine(y)[x]) -
                                                     int(std::uint8_t(s.samples[(y * s.width * s.channels + x) * step]))));
            // Two steps of the steepest ramp.
            EXPECT_LE(worst, 12);
        }
        for (const auto& [key, value] : s.info) {
            // The value is escaped because the texts contain parentheses and a backslash. A text
            // has to end its line, so added characters count as a failure, while a date just has
            // to follow its key.
            const QRegularExpression line(key + QStringLiteral(": +") + QRegularExpression::escape(value) +
                                          (key == QLatin1String("CreationDate") ? QString() : QStringLiteral("\n")));
            EXPECT_TRUE(info.contains(line)) << key.toStdString() << " " << info.toStdString();
        }
    }
}
