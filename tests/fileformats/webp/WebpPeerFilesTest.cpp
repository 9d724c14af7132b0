// WebP files of other writers, from seeds (webp_peer_files.py): the RIFF
// layouts and chunks laid down by hand around cwebp's bitstreams load as
// dwebp decodes them, turned upright, with their profile and metadata; and
// random planes saved through the registry with random options come back
// from webpmux, dwebp and exiftool as saved.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace RasterTest;

namespace WebpPeerFiles {

// A file that cannot be opened gives an empty array and no error of its own; the callers notice it
// when they compare the content or count its entries.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Packs the plane as four 8-bit samples a pixel with no padding between rows, the layout of the
// .rgba files and of Saved::rgba, so whole pictures compare as byte arrays.
QByteArray rgbaBytes(const PixelPlane& plane)
{
    QByteArray v(plane.width() * plane.height() * 4, 0);
    tGetData(plane, plane.rect(), reinterpret_cast<std::uint8_t*>(v.data()), unsigned(plane.width() * 4),
             PixelFormat(ChannelSet(0x201Cu), kTypeUInt8));
    return v;
}

// Gives an empty text when there is no profile, when it is of another class, or when it has no
// description tag, so callers need no null checks.
QString profileDescription(const ProfileRef& profile)
{
    const auto* p = dynamic_cast<const Orvik::CMM::cProfile*>(profile.data());
    const QString* d = p ? p->tag<QString>(Orvik::CMM::makeSignature("desc")) : nullptr;
    return d ? *d : QString();
}

// Checks one entry of cases.json against the files beside it. A failed ASSERT leaves this function
// alone, so the loop in checkReadSeeds still goes on to the next case.
void checkRead(const QString& dir, const QJsonObject& c)
{
    SCOPED_TRACE((c.value("name").toString() + " " + c.value("kind").toString() + " " +
                  QJsonDocument(c.value("notes").toArray()).toJson(QJsonDocument::Compact))
                     .toStdString());
    const QString base = dir + "/" + c.value("name").toString();
    const QByteArray file = fileBytes(base + ".webp");
    // The load comes before must_load is looked at, so a file that dwebp refuses still runs
    // through our reader.
    const Loaded l = loadWith<FileFormatWebp>(file, true);
    if (!c.value("must_load").toBool())
        return; // dwebp refuses it too: either answer will do, without a crash
    ASSERT_TRUE(l.ok) << "refused: " << l.error.toStdString();

    // Two sizes are in play: shown is that of the loaded plane, size the one in the standard
    // section and the thumbnail list. A picture stored 37 by 23 and turned a quarter has shown 23
    // by 37 and size still 37 by 23.
    const QJsonArray shown = c.value("shown").toArray(), size = c.value("size").toArray();
    ASSERT_EQ(l.plane.width(), shown[0].toInt());
    ASSERT_EQ(l.plane.height(), shown[1].toInt());
    // The comparison sits inside EXPECT_TRUE, so a mismatch prints the message and not two whole
    // pictures.
    EXPECT_TRUE(rgbaBytes(l.plane) == fileBytes(base + ".rgba")) << "the samples differ from dwebp's";

    FileFormatWebp format;
    QBuffer device;
    // The buffer is handed over unopened and then serves four calls in turn, so each of them has
    // to get at the start of the data by itself, wherever the one before stopped reading.
    device.setData(file);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&device, &info, nullptr));
    EXPECT_EQ(int(info.width), shown[0].toInt());
    EXPECT_EQ(int(info.height), shown[1].toInt());
    EXPECT_EQ(int(info.channelCount), c.value("alpha").toBool() ? 4 : 3);
    // One size is offered, the stored one, although GetImageInfo above gives the shown one.
    EXPECT_EQ(format.GetThumbnailSizes(&device), QList<QSize>{QSize(size[0].toInt(), size[1].toInt())});
    QImage thumbnail;
    ASSERT_TRUE(format.LoadThumbnail(&device, &thumbnail, 16, nullptr));
    // 16 bounds the longer side and is no exact size, so a smaller thumbnail passes too.
    EXPECT_LE(std::max(thumbnail.width(), thumbnail.height()), 16);

    // Cases without a profile must carry the hint. With one, an absent hint passes as well, since
    // an invalid value reads as false.
    if (c.contains("icc")) {
        EXPECT_EQ(profileDescription(l.profile), c.value("icc").toString());
        EXPECT_FALSE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    } else {
        EXPECT_TRUE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    }
    EXPECT_EQ(metaValue(l, "/STD", "Width").toInt(), size[0].toInt());
    EXPECT_EQ(metaValue(l, "/STD", "Height").toInt(), size[1].toInt());
    // The make stands for the whole group: a case that has it must also give model and date, the
    // date in Exif's form with colons, such as 2024:05:06 07:08:09.
    if (c.contains("make")) {
        EXPECT_EQ(metaValue(l, "/STD", "Make").toString(), c.value("make").toString());
        EXPECT_EQ(metaValue(l, "/STD", "Model").toString(), c.value("model").toString());
        EXPECT_EQ(metaValue(l, "/STD", "CreationDate").toDateTime(),
                  QDateTime::fromString(c.value("date").toString(), "yyyy:MM:dd HH:mm:ss"));
    }
    if (c.contains("author")) {
        // The packet must come back whole, equal to the .xmp file beside the picture, and not just
        // yield its author.
        EXPECT_EQ(metaValue(l, "/XMP", "XMLPacket").toString(), QString::fromUtf8(fileBytes(base + ".xmp")));
        EXPECT_EQ(metaValue(l, "/STD", "Author").toString(), c.value("author").toString());
    }
    // Metadata can also be read without the pixels; this path starts from an empty object and must
    // find the same make.
    Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
    EXPECT_TRUE(format.LoadMetaInfo(&device, &meta));
    if (c.contains("make")) {
        const auto& s = meta->GetSection("/STD");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetValue("Make").toString(), c.value("make").toString());
    }
}

// Lets the Python script write the files and cases.json for these seeds into a temporary
// directory, then checks each case. ORVIK_SOURCE_DIR has to be set, as the path of the script is
// built from it.
void checkReadSeeds(const QStringList& seeds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The variable counts as set even with an empty value.
    dir.setAutoRemove(!qEnvironmentVariableIsSet("ORVIK_WEBP_KEEP"));
    const QString script =
        qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/tests/fileformats/webp/webp_peer_files.py");
    QByteArray log;
    ASSERT_TRUE(runTool("/usr/bin/python3", QStringList{script, dir.path()} << seeds, &log)) << log.constData();
    const QJsonArray cases = QJsonDocument::fromJson(fileBytes(dir.filePath("cases.json"))).array();
    // The script owes one case per seed. An unreadable cases.json parses to an empty array, which
    // would otherwise pass with nothing checked.
    ASSERT_EQ(cases.size(), seeds.size());
    for (const QJsonValue& c : cases)
        checkRead(dir.path(), c.toObject());
}

// One random plane saved through the registry, and what it was saved with.
struct Saved {
    // The stem of every file that belongs to this save (w5.webp, w5.args, w5.in.pam, w5.info and
    // so on) and the key of its exiftool tags.
    QString name;
    QByteArray rgba; // what the plane holds, alpha 255 without an alpha channel
    int width = 0, height = 0;
    // What the save was asked for. profile is true only if the plane also had one; metadata covers
    // both Exif and XMP.
    bool lossless = false, profile = false, metadata = false;
    int quality = 0, type = kTypeUInt8;
    // Empty where nothing was set. They keep their text even if the save leaves metadata out, so
    // checkSaved looks at the metadata flag first.
    QString make, author, date, creator;
    // Zero means not set; the values drawn start at 0.5.
    double xResolution = 0;
    QByteArray icc; // the profile as written
};

// Draws the picture, metadata and options from one generator, saves them, and writes the input and
// arguments cwebp needs for its reference. The draws form one sequence, so adding, dropping or
// moving one changes what follows it for a given seed.
Saved saveRandom(const QString& dir, std::uint32_t seed, FileFormatManager& manager)
{
    std::mt19937 r(seed);
    Saved s;
    s.name = QStringLiteral("w%1").arg(seed);
    const int shape = int(r() % 4);
    // Shape 0 is a single pixel and shape 1 forces an odd width, since 60 | 1 is 61; other widths
    // run from 1 to 61.
    s.width = shape == 0 ? 1 : int(1 + r() % 61) | (shape == 1 ? 1 : 0);
    s.height = shape == 0 ? 1 : int(1 + r() % 33);
    const bool alpha = r() % 2;
    const int channels = alpha ? 4 : 3;
    // The samples are gradients that wrap at 256, which puts sharp edges into them: 204 + 153 +
    // 160 is 517 and is stored as 5. Alpha follows a diagonal ramp of its own.
    std::vector<std::uint8_t> px(std::size_t(s.width * s.height * channels));
    const int noise = int(r() % 40);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            for (int k = 0; k < channels; ++k)
                px[std::size_t((y * s.width + x) * channels + k)] = std::uint8_t(
                    (k == 3 ? (x * 29 + y * 7) : (x * 255 / s.width + y * 255 / s.height + 80 * k)) +
                    int(r() % std::uint32_t(noise + 1)));
    // Now and then 16-bit or floating-point samples, which reach the encoder
    // as 8 bits: rounded, and floats saturated with NaN as 0.
    const int type = r() % 4 == 0 ? kTypeUInt16 : r() % 4 == 0 ? kTypeFloat : kTypeUInt8;
    // One draw in four gives 16 bits, three in sixteen floats, the rest 8 bits. In the channel
    // sets 0x1C holds the three colours and 0x2000 adds alpha.
    PixelPlane plane(ChannelSet(alpha ? 0x201Cu : 0x1Cu), type, {s.width, s.height});
    const PixelFormat stored(ChannelSet(alpha ? 0x201Cu : 0x1Cu), type);
    if (type == kTypeUInt16) {
        std::vector<std::uint16_t> wide(px.size());
        for (std::size_t i = 0; i < px.size(); ++i) {
            // The jitter of at most 100 stays under half a step of 257, so rounding finds the old
            // level again: 10 becomes 2570, at most 2670, and 2670 / 257 rounds to 10. The clamp
            // keeps both ends in range.
            wide[i] = std::uint16_t(std::clamp(px[i] * 257 + int(r() % 201) - 100, 0, 65535));
            px[i] = std::uint8_t(std::lround(wide[i] / 257.0));
        }
        tSetData(plane, plane.rect(), wide.data(), unsigned(s.width * channels * 2), stored);
    } else if (type == kTypeFloat) {
        std::vector<float> real(px.size());
        for (std::size_t i = 0; i < px.size(); ++i) {
            const std::uint32_t pick = r() % 40;
            // Besides NaN and values on either side of the range, the jitter is at most 50 /
            // 51000, a quarter of an 8-bit level, so it does not change the rounded sample.
            real[i] = pick == 0 ? std::numeric_limits<float>::quiet_NaN()
                      : pick == 1 ? -0.25f
                      : pick == 2 ? 1.5f
                                  : float(px[i]) / 255.f + float(int(r() % 100) - 50) / 51000.f;
            // NaN is tested first because clamp lets it through and lround has no defined result
            // for it. -0.25 is expected as 0 and 1.5 as 255.
            px[i] = std::isnan(real[i]) ? 0 : std::uint8_t(std::lround(std::clamp(real[i], 0.f, 1.f) * 255.f));
        }
        tSetData(plane, plane.rect(), real.data(), unsigned(s.width * channels * 4), stored);
    } else {
        tSetData(plane, plane.rect(), px.data(), unsigned(s.width * channels), stored);
    }
    s.type = type;
    // Filled with 255 beforehand, so alpha stays opaque where just three channels are copied in.
    s.rgba = QByteArray(s.width * s.height * 4, char(255));
    for (int i = 0; i < s.width * s.height; ++i)
        for (int k = 0; k < channels; ++k)
            s.rgba[4 * i + k] = char(px[std::size_t(i * channels + k)]);
    const bool withProfile = r() % 3 != 0;
    if (withProfile) {
        auto* profiles = Orvik::DataStorage::cManagerCMM_Profile::instance();
        plane.setProfile(Orvik::CMM::toProfileRef(profiles->getProfile(profiles->workingProfileName(2))));
        // The profile is written out here by itself; checkSaved wants exactly these bytes back
        // from the file.
        Orvik::CMM::cProfile copy(*dynamic_cast<const Orvik::CMM::cProfile*>(plane.profile().data()));
        QBuffer written;
        EXPECT_TRUE(copy.saveToDevice(&written));
        s.icc = written.data();
    }
    Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
    auto set = [&](const char* section, const char* key, const QVariant& v) {
        meta.detach()->SectionForEdit(section).detach()->SetValue(key, v);
    };
    if (r() % 2) {
        s.make = QStringLiteral("Make %1").arg(r() % 1000);
        set("/STD", "Make", s.make);
    }
    if (r() % 2) {
        s.author = QStringLiteral("Author %1").arg(r() % 1000);
        set("/STD", "Author", s.author);
    }
    if (r() % 2) {
        // Halves such as 301 / 2 = 150.5 make the stored rational need a denominator other than 1.
        s.xResolution = double(1 + r() % 600) / double(1 + r() % 2);
        set("/STD", "XResolution", s.xResolution);
    }
    if (r() % 2) {
        // Days stop at 28, so the date exists in every month.
        const QDateTime when(QDate(1990 + int(r() % 40), 1 + int(r() % 12), 1 + int(r() % 28)),
                             QTime(int(r() % 24), int(r() % 60), int(r() % 60)));
        s.date = when.toString("yyyy:MM:dd HH:mm:ss");
        set("/STD", "CreationDate", when);
    }
    if (r() % 2) {
        // The creator goes into the XMP packet and the author into the standard section, so a file
        // can carry both and each is checked under its own tag.
        s.creator = QStringLiteral("Creator %1").arg(r() % 1000);
        set("/XMP", "XMLPacket",
            QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                           "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq>"
                           "<rdf:li>%1</rdf:li></rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>")
                .arg(s.creator));
    }
    s.lossless = r() % 3 == 0;
    s.quality = int(r() % 101);
    s.profile = r() % 4 != 0;
    s.metadata = r() % 4 != 0;
    // A plane without a profile is never saved with one asked for, so this flag alone tells
    // whether an ICC chunk is due.
    s.profile = s.profile && withProfile;

    FileFormatBase* format = manager.pickFormat(QStringLiteral("webp"), 1, 0, true);
    // ASSERT macros need a function returning void, hence the EXPECT followed by a plain return.
    EXPECT_TRUE(format);
    if (!format)
        return s;
    SaveOptionsRef o = format->CreateSaveOptions(2, kTypeUInt8, plane.size(), FeatureProfile | FeatureExif, 0,
                                                 QStringLiteral("WebpPeerFiles"));
    auto* options = dynamic_cast<FileSaveOptionsWebp*>(o.data());
    EXPECT_TRUE(options);
    if (!options)
        return s;
    options->m_Plane = plane;
    options->m_MetaData = meta;
    options->m_Quality = s.quality;
    options->m_Lossless = s.lossless;
    options->setUsedProfile(s.profile);
    options->setUsedExif(s.metadata);
    options->m_pFormat = format;
    options->m_FileName = dir + "/" + s.name + ".webp";
    EXPECT_TRUE(manager.saveFile(options, nullptr)) << s.name.toStdString() << manager.lastError().toStdString();
    // The pixels for cwebp, and its settings of the format's encoder.
    QByteArray pam = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
                         .arg(s.width)
                         .arg(s.height)
                         .toLatin1();
    // cwebp gets the expected 8-bit samples, not the 16-bit or float ones, so its file also checks
    // our conversion to 8 bits.
    OrvikTest::writeFileBytes(dir + "/" + s.name + ".in.pam", pam + s.rgba);
    // The shell splits this text at its spaces into arguments. The settings have to match those of
    // our encoder: if they change there, they must change here too, or the comparison with the
    // reference fails.
    OrvikTest::writeFileBytes(dir + "/" + s.name + ".args",
                              s.lossless ? QByteArray("-lossless -q 100 -m 6 -exact")
                                         : "-q " + QByteArray::number(s.quality) + " -m 6 -exact -sns 0 -sharpness 7");
    return s;
}

// Compares one saved file with what the outside tools made of it; their output must already lie in
// dir.
void checkSaved(const QString& dir, const Saved& s, const QJsonObject& tags)
{
    // The type is the last argument but stands early in the text, since arg fills the
    // lowest-numbered marker first and %7 is the highest.
    SCOPED_TRACE((s.name + QStringLiteral(" %1x%2 type %7 %3 q%4%5%6")
                               .arg(s.width)
                               .arg(s.height)
                               .arg(s.lossless ? "lossless" : "lossy")
                               .arg(s.quality)
                               .arg(s.profile ? " profile" : "")
                               .arg(s.metadata ? " metadata" : "")
                               .arg(s.type))
                     .toStdString());
    const QString base = dir + "/" + s.name;
    const QByteArray info = fileBytes(base + ".info");
    EXPECT_EQ(info.contains("ICC profile"), s.profile) << info.constData();
    // An Exif chunk is due whenever metadata was asked for, even with no tag set; XMP needs a
    // creator besides.
    EXPECT_EQ(info.contains("EXIF"), s.metadata) << info.constData();
    EXPECT_EQ(info.contains("XMP"), s.metadata && !s.creator.isEmpty()) << info.constData();

    // dwebp's decode: the plane itself when lossless, its alpha always;
    // the colours as in cwebp's file of the same pixels at the format's
    // encoder settings.
    const Rgba decoded = parseNetpbm(fileBytes(base + ".pam"));
    // The sizes are asserted first because the loop below indexes the decoded samples by the saved
    // size.
    ASSERT_EQ(decoded.width, s.width);
    ASSERT_EQ(decoded.height, s.height);
    for (int i = 0; i < s.width * s.height * 4; ++i)
        if (i % 4 == 3 || s.lossless)
            ASSERT_EQ(decoded.px[std::size_t(i)], std::uint8_t(s.rgba[i])) << "sample " << i;
    EXPECT_EQ(firstDifference(parseNetpbm(fileBytes(base + ".ref.pam")), decoded), "")
        << "dwebp decodes cwebp's file otherwise";
    // And our reader gives dwebp's samples.
    const Loaded l = loadWith<FileFormatWebp>(fileBytes(base + ".webp"));
    ASSERT_TRUE(l.ok);
    const QByteArray ours = rgbaBytes(l.plane);
    Rgba read;
    read.width = l.plane.width();
    read.height = l.plane.height();
    for (const char c : ours)
        read.px.push_back(std::uint8_t(c));
    EXPECT_EQ(firstDifference(read, decoded), "");

    // A tag that exiftool did not report reads as an empty text, so comparing with an empty
    // QString checks that it is absent.
    auto tag = [&](const char* name) { return tags.value(name).toVariant().toString(); };
    EXPECT_EQ(tag("IFD0:Make"), s.metadata ? s.make : QString());
    EXPECT_EQ(tag("IFD0:Artist"), s.metadata ? s.author : QString());
    EXPECT_EQ(tag("ExifIFD:DateTimeOriginal"), s.metadata ? s.date : QString());
    EXPECT_EQ(tag("XMP-dc:Creator"), s.metadata ? s.creator : QString());
    if (s.metadata && s.xResolution > 0)
        EXPECT_NEAR(tags.value("IFD0:XResolution").toDouble(), s.xResolution, 1e-4);
    // exiftool puts "base64:" before binary values in JSON, and mid(7) drops those seven
    // characters. Without a profile the result is empty, as expected then.
    const QByteArray icc = QByteArray::fromBase64(tag("ICC_Profile:ICC_Profile").toLatin1().mid(7));
    EXPECT_TRUE(icc == (s.profile ? s.icc : QByteArray())) << "exiftool's profile differs from the one saved";
    // Warnings may come as a list or as a single text. toArray gives nothing for a text, so that
    // form is handled separately below.
    for (const QJsonValue& w : tags.value("ExifTool:Warning").toArray())
        ADD_FAILURE() << "exiftool: " << w.toString().toStdString();
    if (tags.value("ExifTool:Warning").isString())
        ADD_FAILURE() << "exiftool: " << tag("ExifTool:Warning").toStdString();
}

// Saves all seeds first, runs the outside tools once over the directory, then checks file by file.
// The colour services are registered first, because saveRandom asks the profile manager for its
// working profile.
void checkSaveSeeds(const QStringList& seeds)
{
    Orvik::DataStorage::registerColorServices();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(!qEnvironmentVariableIsSet("ORVIK_WEBP_KEEP"));
    registerFileFormatWebp();
    FileFormatManager manager(false, false, false, true);
    manager.setSilent(true);
    std::vector<Saved> saved;
    for (const QString& seed : seeds)
        saved.push_back(saveRandom(dir.path(), seed.toUInt(), manager));
    // One shell for the outside readers of every saved file.
    const QString readers = QStringLiteral(
        "cd \"$1\" || exit 1\n"
        "for f in *.webp; do n=${f%.webp}; webpmux -info $f > $n.info && dwebp -quiet -pam $f -o $n.pam && "
        "cwebp -quiet $(cat $n.args) $n.in.pam -o $n.ref && dwebp -quiet -pam $n.ref -o $n.ref.pam || "
        "{ echo $f; exit 1; }; done\n"
        "exiftool -j -n -b -G1 -a -validate -warning -Make -Artist -DateTimeOriginal -XResolution -XMP-dc:Creator "
        "-ICC_Profile *.webp > tags.json\n");
    QByteArray log;
    // The second "sh" fills $0, so the directory arrives as $1. For w5.webp the script leaves
    // w5.info, w5.pam, w5.ref and w5.ref.pam; the name .ref keeps cwebp's file out of the *.webp
    // patterns. The first failing tool prints the file's name and ends the run.
    ASSERT_TRUE(runTool("sh", {"-c", readers, "sh", dir.path()}, &log)) << "webpmux or dwebp refuses a file: "
                                                                        << log.constData();
    std::map<QString, QJsonObject> tags;
    // Keyed by the name without its ending, so w5.webp is found as w5, the name in Saved.
    for (const QJsonValue& v : QJsonDocument::fromJson(fileBytes(dir.filePath("tags.json"))).array())
        tags[QFileInfo(v.toObject().value("SourceFile").toString()).completeBaseName()] = v.toObject();
    // A file that exiftool did not list gets an empty object here, and any tag expected of it then
    // fails.
    for (const Saved& s : saved)
        checkSaved(dir.path(), s, tags[s.name]);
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
    // Disabled tests run only with --gtest_also_run_disabled_tests. Empty parts are skipped, so
    // doubled spaces in the variable do no harm.
    checkReadSeeds(qEnvironmentVariable("ORVIK_WEBP_SEEDS", "1 2 3 4 5 6 7 8").split(' ', Qt::SkipEmptyParts));
}

TEST(WebpPeerFiles, RandomSavesReadByPeers)
{
    checkSaveSeeds({"1", "2", "5", "6", "7", "9"});
}

// ORVIK_WEBP_SAVE_SEEDS="1 2 3 ..." hunts further seeds.
TEST(WebpPeerFiles, DISABLED_HuntSaves)
{
    checkSaveSeeds(qEnvironmentVariable("ORVIK_WEBP_SAVE_SEEDS", "1 2 3 4 5 6 7 8").split(' ', Qt::SkipEmptyParts));
}
