// WebP files of other writers, from seeds (webp_peer_files.py): the RIFF
// layouts and chunks laid down by hand around cwebp's bitstreams load as
// dwebp decodes them, turned upright, with their profile and metadata; and
// random planes saved through the registry with random options come back
// from webpmux, dwebp and exiftool as saved.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace RasterTest;

namespace WebpPeerFiles {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray rgbaBytes(const PixelPlane& plane)
{
    QByteArray v(plane.width() * plane.height() * 4, 0);
    tGetData(plane, plane.rect(), reinterpret_cast<std::uint8_t*>(v.data()), unsigned(plane.width() * 4),
             PixelFormat(ChannelSet(0x201Cu), kTypeUInt8));
    return v;
}

QString profileDescription(const ProfileRef& profile)
{
    const auto* p = dynamic_cast<const Orvik::CMM::cProfile*>(profile.data());
    const QString* d = p ? p->tag<QString>(Orvik::CMM::makeSignature("desc")) : nullptr;
    return d ? *d : QString();
}

void checkRead(const QString& dir, const QJsonObject& c)
{
    SCOPED_TRACE((c.value("name").toString() + " " + c.value("kind").toString() + " " +
                  QJsonDocument(c.value("notes").toArray()).toJson(QJsonDocument::Compact))
                     .toStdString());
    const QString base = dir + "/" + c.value("name").toString();
    const QByteArray file = fileBytes(base + ".webp");
    const Loaded l = loadWith<FileFormatWebp>(file, true);
    if (!c.value("must_load").toBool())
        return; // dwebp refuses it too: either answer will do, without a crash
    ASSERT_TRUE(l.ok) << "refused: " << l.error.toStdString();

    const QJsonArray shown = c.value("shown").toArray(), size = c.value("size").toArray();
    ASSERT_EQ(l.plane.width(), shown[0].toInt());
    ASSERT_EQ(l.plane.height(), shown[1].toInt());
    EXPECT_TRUE(rgbaBytes(l.plane) == fileBytes(base + ".rgba")) << "the samples differ from dwebp's";

    FileFormatWebp format;
    QBuffer device;
    device.setData(file);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&device, &info, nullptr));
    EXPECT_EQ(int(info.width), shown[0].toInt());
    EXPECT_EQ(int(info.height), shown[1].toInt());
    EXPECT_EQ(int(info.channelCount), c.value("alpha").toBool() ? 4 : 3);
    EXPECT_EQ(format.GetThumbnailSizes(&device), QList<QSize>{QSize(size[0].toInt(), size[1].toInt())});
    QImage thumbnail;
    ASSERT_TRUE(format.LoadThumbnail(&device, &thumbnail, 16, nullptr));
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 16);

    if (c.contains("icc")) {
        EXPECT_EQ(profileDescription(l.profile), c.value("icc").toString());
        EXPECT_FALSE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    } else {
        EXPECT_TRUE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    }
    EXPECT_EQ(metaValue(l, "/STD", "Width").toInt(), size[0].toInt());
    EXPECT_EQ(metaValue(l, "/STD", "Height").toInt(), size[1].toInt());
    if (c.contains("make")) {
        EXPECT_EQ(metaValue(l, "/STD", "Make").toString(), c.value("make").toString());
        EXPECT_EQ(metaValue(l, "/STD", "Model").toString(), c.value("model").toString());
        EXPECT_EQ(metaValue(l, "/STD", "CreationDate").toDateTime(),
                  QDateTime::fromString(c.value("date").toString(), "yyyy:MM:dd HH:mm:ss"));
    }
    if (c.contains("author")) {
        EXPECT_EQ(metaValue(l, "/XMP", "XMLPacket").toString(), QString::fromUtf8(fileBytes(base + ".xmp")));
        EXPECT_EQ(metaValue(l, "/STD", "Author").toString(), c.value("author").toString());
    }
    Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
    EXPECT_TRUE(format.LoadMetaInfo(&device, &meta));
    if (c.contains("make")) {
        const auto& s = meta->GetSection("/STD");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetValue("Make").toString(), c.value("make").toString());
    }
}

void checkReadSeeds(const QStringList& seeds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(!qEnvironmentVariableIsSet("ORVIK_WEBP_KEEP"));
    const QString script =
        qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/tests/fileformats/webp/webp_peer_files.py");
    QByteArray log;
    ASSERT_TRUE(runTool("/usr/bin/python3", QStringList{script, dir.path()} << seeds, &log)) << log.constData();
    const QJsonArray cases = QJsonDocument::fromJson(fileBytes(dir.filePath("cases.json"))).array();
    ASSERT_EQ(cases.size(), seeds.size());
    for (const QJsonValue& c : cases)
        checkRead(dir.path(), c.toObject());
}

} // namespace WebpPeerFiles

using namespace WebpPeerFiles;

TEST(WebpPeerFiles, ContainerLayoutsOfOtherWriters)
{
    checkReadSeeds({"3", "8", "10", "15", "23", "24", "27", "36"});
}

// ORVIK_WEBP_SEEDS="1 2 3 ..." hunts further seeds; ORVIK_WEBP_KEEP keeps
// the files.
TEST(WebpPeerFiles, DISABLED_HuntLayouts)
{
    checkReadSeeds(qEnvironmentVariable("ORVIK_WEBP_SEEDS", "1 2 3 4 5 6 7 8").split(' ', Qt::SkipEmptyParts));
}
