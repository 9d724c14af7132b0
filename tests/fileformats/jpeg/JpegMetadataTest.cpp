// JPEG metadata carried through a load and a save, with exiftool's report
// of the file before and after as the reference.

#include "fileformats/bmp/RasterTestSupport.h"

#include "document/DocumentData.h"
#include "fileformats/jpeg/FileFormatJpeg.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace RasterTest;
using namespace Orvik::Document::FileFormat;

namespace {

QString jpegMetaExiftool(const QString& path, const QStringList& args)
{
    QByteArray out;
    runTool("exiftool", QStringList(args) << path, &out);
    return QString::fromUtf8(out).trimmed();
}

QByteArray saveJpegWithMeta(const PixelPlane& plane, const Orvik::Document::MetaData::ptr_t& meta, QString* error)
{
    FileFormatJpeg format;
    SaveOptionsRef o =
        format.CreateSaveOptions(2, kTypeUInt8, plane.size(), FeatureProfile | FeatureExif, 0, QStringLiteral("t"));
    auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(o.data());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    jpeg->m_Plane = plane;
    jpeg->m_pDevice = &buffer;
    jpeg->m_MetaData = meta;
    if (!format.Save(jpeg, nullptr))
        *error = format.m_LastError;
    return buffer.data();
}

// A plain JPEG of ImageMagick's to which exiftool adds what a case needs.
QString jpegMetaBase(const QTemporaryDir& dir, const QString& name, const QStringList& exiftoolArgs)
{
    const QString path = dir.filePath(name);
    if (!runTool("convert", {"-size", "32x24", "xc:orange", path}))
        return {};
    QByteArray out;
    if (!exiftoolArgs.isEmpty() && !runTool("exiftool", QStringList{"-q", "-overwrite_original"} << exiftoolArgs << path, &out))
        return {};
    return path;
}

} // namespace

// exiftool reads and writes the text tags as UTF-8: what it wrote is what we
// load, and what we save is what it reads back, whatever the system's own
// 8-bit encoding (a Western Windows one here).
TEST(JpegMetadata, NonAsciiTextTagsKeepTheirCharacters)
{
    const char* const values[] = {"plain", "Jürgen Ødegård", "東京 café"};
    const struct {
        const char* tag;
        const char* std;
    } tags[] = {{"Artist", "Author"}, {"Copyright", "Copyright"}, {"Make", "Make"}, {"Model", "Model"}};
    QTemporaryDir dir;
    for (const char* value : values) {
        SCOPED_TRACE(value);
        QStringList args;
        for (const auto& t : tags)
            args << QString("-%1=%2").arg(t.tag, QString::fromUtf8(value));
        const QString in = jpegMetaBase(dir, "in.jpg", args);
        ASSERT_FALSE(in.isEmpty());
        // Only around our load and save: the tools take their arguments in
        // the system's encoding.
        QTextCodec* const system = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("windows-1252"));
        const Loaded l = loadWith<FileFormatJpeg>(readFile(in));
        QString error;
        const QByteArray saved = saveJpegWithMeta(l.plane, l.meta, &error);
        QTextCodec::setCodecForLocale(system);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const QString out = dir.filePath("out.jpg");
        ASSERT_TRUE(writeFile(out, saved));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        for (const auto& t : tags) {
            SCOPED_TRACE(t.tag);
            const QString expected = jpegMetaExiftool(in, {"-s3", QString("-IFD0:") + t.tag});
            ASSERT_EQ(expected, QString::fromUtf8(value));
            EXPECT_EQ(metaValue(l, "/STD", t.std).toString(), expected);
            EXPECT_EQ(jpegMetaExiftool(out, {"-s3", QString("-IFD0:") + t.tag}), expected);
        }
    }
}
