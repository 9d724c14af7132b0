// The Exif entries the standard requires of every file, as the JPEG, TIFF,
// PSD and WebP writers put them down: exiftool's validation finds none missing
// and reads the values, our own where the document has none and the file
// read's where it names one.

#include "fileformats/bmp/RasterTestSupport.h"

#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace RasterTest;
using namespace Orvik::Document::FileFormat;
using Orvik::Document::MetaData;

namespace {

// Saves small pictures with Exif through several formats and compares what exiftool reports with
// the expected lines. The test builds its metadata sources, writes a file for each case with the
// save function, then runs exiftool once over all the paths and splits the output by path. Case
// order ties things together: paths and cases share an index, and the source enum indexes the
// metadata array. Expectations start from a common set, which the lines of the case then override
// or extend.
template <class Format>
QByteArray saveWithExif(const PixelPlane& plane, int model, const MetaData::ptr_t& meta)
{
    Format format;
    SaveOptionsRef o = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), FeatureExif, 0,
                                                QStringLiteral("ExifRequiredEntriesTest"));
    FileSaveOptionsBase* request = o.data();
    request->setUsedExif(true);
    format.PrepareSaveFromPlane(request, plane, plane.profile(), meta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // The request only points at the local buffer. The options object is declared earlier and so
    // outlives the buffer, which is why the pointer is cleared again after saving.
    request->m_pDevice = &buffer;
    const bool ok = format.Save(request, nullptr);
    request->m_pDevice = nullptr;
    EXPECT_TRUE(ok) << format.m_LastError.toStdString();
    // A failed save gives an empty array, so the remaining cases still run and this one is
    // reported by its name.
    return ok ? bytes : QByteArray();
}

using Saver = QByteArray (*)(const PixelPlane&, int, const MetaData::ptr_t&);

// exiftool's "[group] Tag: value" lines and warnings for each file, by path.
std::map<QString, QString> exiftoolByFile(const QStringList& paths)
{
    QByteArray out;
    // With -n values come out as plain numbers, which is the form the expected lines use. The
    // option -validate adds the warnings about missing entries that the test searches for.
    runTool("exiftool",
            QStringList{"-a", "-G1", "-s", "-s", "-n", "-validate", "-warning", "-ExifVersion",
                        "-FlashpixVersion", "-ComponentsConfiguration", "-YCbCrPositioning", "-ColorSpace",
                        "-GPSVersionID"}
                << paths,
            &out);
    std::map<QString, QString> byFile;
    // Points into the map. Later insertions don't move a std::map's elements, so it stays valid
    // until the next header line replaces it.
    QString* current = nullptr;
    for (const QString& line : QString::fromUtf8(out).split('\n')) {
        // exiftool puts such a header before each file when given several. The marker is nine
        // characters long, hence mid(9); lines before the first header are dropped.
        if (line.startsWith(QLatin1String("======== ")))
            current = &byFile[line.mid(9).trimmed()];
        else if (current)
            *current += line + '\n';
    }
    return byFile;
}

} // namespace

TEST(ExifRequiredEntries, PutDownByEveryTagWriter)
{
    QTemporaryDir dir;
    // A document without any of the entries, and one read from a JPEG that
    // names versions of its own and a components code of uncompressed RGB.
    MetaData::ptr_t bare(new MetaData);
    bare.detach()->SectionForEdit("/STD").detach()->SetValue("Make", QStringLiteral("Maker"));
    // One ordinary entry in the section gives the writers something to put down there, while the
    // version entries are left for them to supply.
    bare.detach()->SectionForEdit("/EXIF").detach()->SetValue("ExposureTime", 0.01);
    MetaDataSection* gps = bare.detach()->SectionForEdit("/GPS").detach();
    gps->SetValue("GPSLatitudeRef", QStringLiteral("N"));
    // exiftool's TIFF rules want the method too.
    gps->SetValue("GPSProcessingMethod", QStringLiteral("GPS"));
    const QString source = dir.filePath("source.jpg");
    ASSERT_TRUE(runTool("convert", {"-size", "16x8", "xc:orange", source}));
    // The values differ from our own defaults, such as 0232 against 0230, so the report shows
    // whether a writer kept the source's value or put in its own. The # suffix makes exiftool take
    // a value as the raw number.
    ASSERT_TRUE(runTool("exiftool",
                        {"-q", "-overwrite_original", "-ExposureTime=0.01", "-ExifVersion=0232",
                         "-FlashpixVersion=0010", "-ColorSpace#=65535", "-ComponentsConfiguration#=4 5 6 0",
                         "-GPSVersionID=2.2.0.0", "-GPSLatitudeRef=N", "-GPSProcessingMethod=GPS", source}));
    const Loaded read = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(source));
    ASSERT_TRUE(read.ok) << read.error.toStdString();

    // Expected lines; an empty value: the entry must be absent.
    using Lines = std::map<QString, QString>;
    // Expected where the source is anything but the JPEG that was read.
    const Lines ours{{"[ExifIFD] ExifVersion", "0230"},
                     {"[ExifIFD] FlashpixVersion", "0100"},
                     {"[GPS] GPSVersionID", "2 3 0 0"}};
    const Lines kept{{"[ExifIFD] ExifVersion", "0232"},
                     {"[ExifIFD] FlashpixVersion", "0010"},
                     {"[GPS] GPSVersionID", "2 2 0 0"}};
    // Components 1 2 3 0 stand for Y, Cb, Cr and none. The JPEG cases expect this even for the
    // source that names 4 5 6 0, because the entry must describe the data as the new file stores
    // it.
    const Lines ycc{{"[ExifIFD] ComponentsConfiguration", "1 2 3 0"}, {"[IFD0] YCbCrPositioning", "1"}};
    const Lines grey{{"[ExifIFD] ComponentsConfiguration", "1 0 0 0"}, {"[IFD0] YCbCrPositioning", "1"}};
    // The standard has no component code for inks, so CMYK files must leave the entry out, even
    // when the source had one.
    const Lines inks{{"[ExifIFD] ComponentsConfiguration", ""}, {"[IFD0] YCbCrPositioning", "1"}};
    // The TIFF and PSD cases, by contrast, expect the source's code to be carried over.
    const Lines sourceCode{{"[ExifIFD] ComponentsConfiguration", "4 5 6 0"}};
    const Lines none;
    // The WebP block keeps what the document holds and adds only what it
    // lacks; without a document, just the required entries.
    const Lines webp{{"[ExifIFD] ColorSpace", "1"}};
    const Lines webpRead{{"[ExifIFD] ColorSpace", "65535"}, {"[ExifIFD] ComponentsConfiguration", "4 5 6 0"}};
    // The empty value overrides the GPS version of the common set: without any GPS entry, no GPS
    // version may appear.
    const Lines webpNothing{{"[ExifIFD] ColorSpace", "1"}, {"[GPS] GPSVersionID", ""}};
    // The values index the metas array in the loop below, so both must keep the same order.
    enum Source { Bare, Read, Nothing, EmptyGps };
    MetaData::ptr_t emptyGps(new MetaData);
    // Creates the section but puts nothing in it, which must give the same result as having no
    // document at all.
    emptyGps.detach()->SectionForEdit("/GPS");
    const struct {
        const char* name;
        Saver save;
        std::uint32_t set;
        int model;
        Source source;
        // A reference, so the line sets above must live as long as the table.
        const Lines& pixels;
        bool inkWarning; // exiftool wants a components code the standard has none for
    } cases[] = {
        {"rgb.jpg", saveWithExif<FileFormatJpeg>, 0x1C, 2, Bare, ycc, false},
        {"grey.jpg", saveWithExif<FileFormatJpeg>, 0x2, 1, Bare, grey, false},
        {"cmyk.jpg", saveWithExif<FileFormatJpeg>, 0x1E0, 3, Bare, inks, true},
        {"read-rgb.jpg", saveWithExif<FileFormatJpeg>, 0x1C, 2, Read, ycc, false},
        {"read-grey.jpg", saveWithExif<FileFormatJpeg>, 0x2, 1, Read, grey, false},
        {"read-cmyk.jpg", saveWithExif<FileFormatJpeg>, 0x1E0, 3, Read, inks, true},
        {"rgb.tif", saveWithExif<FileFormatTiff>, 0x1C, 2, Bare, none, false},
        {"grey.tif", saveWithExif<FileFormatTiff>, 0x2, 1, Bare, none, false},
        {"read-rgb.tif", saveWithExif<FileFormatTiff>, 0x1C, 2, Read, sourceCode, false},
        {"rgb.psd", saveWithExif<FileFormatPSD>, 0x1C, 2, Bare, none, false},
        {"cmyk.psd", saveWithExif<FileFormatPSD>, 0x1E0, 3, Bare, none, false},
        {"read-grey.psd", saveWithExif<FileFormatPSD>, 0x2, 1, Read, sourceCode, false},
        {"rgb.webp", saveWithExif<FileFormatWebp>, 0x1C, 2, Bare, webp, false},
        {"read-rgb.webp", saveWithExif<FileFormatWebp>, 0x1C, 2, Read, webpRead, false},
        {"nothing.webp", saveWithExif<FileFormatWebp>, 0x1C, 2, Nothing, webpNothing, false},
        {"empty-gps.webp", saveWithExif<FileFormatWebp>, 0x1C, 2, EmptyGps, webpNothing, false},
    };
    QStringList paths;
    for (const auto& c : cases) {
        const PixelPlane plane = patternPlane(ChannelSet(c.set), kTypeUInt8, {16, 8});
        paths << dir.filePath(c.name);
        const MetaData::ptr_t metas[] = {bare, read.meta, MetaData::ptr_t(), emptyGps};
        ASSERT_TRUE(OrvikTest::writeFileBytes(paths.back(), c.save(plane, c.model, metas[c.source])))
            << c.name;
    }
    // One run serves all files, which is why they are all written first.
    const std::map<QString, QString> reports = exiftoolByFile(paths);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Looks the file up by the very path that was passed in, as exiftool repeats it in its
        // header line.
        const auto found = reports.find(paths[int(i)]);
        ASSERT_NE(found, reports.end());
        const QString& report = found->second;
        // A copy, since the lines of the case are laid over it. For rgb.jpg the three common lines
        // and the two of ycc make five; for nothing.webp the GPS version changes from 2 3 0 0 to
        // absent.
        Lines want = c.source == Read ? kept : ours;
        for (const auto& [key, value] : c.pixels)
            want[key] = value;
        for (const auto& [key, value] : want) {
            // The keys contain square brackets, which would be read as a character class if not
            // escaped. Without a match the found value counts as empty, which is how an absent
            // entry meets its expectation.
            const QRegularExpression line(QRegularExpression::escape(key) + ": (.*)\n");
            const QRegularExpressionMatch m = line.match(report);
            EXPECT_EQ(m.hasMatch() ? m.captured(1).toStdString() : std::string(), value.toStdString())
                << key.toStdString() << "\n"
                << report.toStdString();
        }
        // Gathers the complaints first, so that a failure lists them together. The CMYK JPEG cases
        // may lack ComponentsConfiguration, but another missing entry still fails them.
        QString missing;
        for (const QString& l : report.split('\n'))
            if (l.contains(QLatin1String("Missing required")) &&
                !(c.inkWarning && l.contains(QLatin1String("ComponentsConfiguration"))))
                missing += l + '\n';
        EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
    }
}
