// Seeded files written by the PNG rules alone (png_seeded_files.py, with
// its own filters, interlace, deflate blocks and chunk order, checked
// against ImageMagick while the seeds were hunted), each beside the pixels
// its model says it holds; and random planes saved with random options,
// read back by pngcheck, ImageMagick and exiftool.

#include "PngTestSupport.h"

#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "color/ToneCurve.h"
#include "fileformats/png/PngFileStruct.h"
#include "support/ToolOutput.h"
#include "support/WideGamutProfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>

using namespace PngTest;

namespace {

// The info is the writer's JSON record of one file. The path has no extension: .png is the image,
// .exp the expected elements after orientation and .raw those in stored order.
struct Case {
    QJsonObject info;
    QString path;
};

// The profiles the files embed and their descriptions, grey first.
using Descriptions = std::array<QString, 2>;

// Saves from a copy, so nothing that saving changes can reach the caller's profile. The
// description is kept because checkCase later recognises an embedded profile by it.
void writeProfile(const Orvik::CMM::cProfile::ptr_t& profile, const QString& path, QString* description)
{
    Orvik::CMM::cProfile copy(*profile);
    QBuffer icc;
    copy.saveToDevice(&icc);
    OrvikTest::writeFileBytes(path, icc.data());
    *description = profile->getDescription();
}

// The two profiles are written first, since the script gets their paths as arguments and embeds
// them. Their descriptions sit at index model - 1: grey at 0, RGB at 1.
std::vector<Case> writeCases(const QTemporaryDir& dir, const std::vector<int>& seeds, Descriptions* descriptions)
{
    writeProfile(OrvikTest::wideGamutLinearProfile(), dir.filePath("p.icc"), &(*descriptions)[1]);
    Orvik::CMM::cToneCurve curve;
    const float gamma = 1.8f;
    curve.BuildParametric(256, 1, &gamma);
    const Orvik::CMM::sCIExyY white{0.3457f, 0.3585f, 1.0f};
    writeProfile(Orvik::CMM::BuildGrayProfile(&white, &curve), dir.filePath("g.icc"), &(*descriptions)[0]);
    QStringList args = {dir.path(), dir.filePath("p.icc"), dir.filePath("g.icc")};
    for (int s : seeds)
        args << QString::number(s);
    // A script that gives no output leaves an empty array, which parses to no cases and is
    // reported by the count check below.
    const QByteArray json =
        OrvikTest::pythonOutput("tests/fileformats/png/png_seeded_files.py", args, dir.path(), 60000).value_or(QByteArray());
    std::vector<Case> cases;
    for (const QJsonValue v : QJsonDocument::fromJson(json).array()) {
        const QJsonObject o = v.toObject();
        cases.push_back({o, dir.filePath(o["name"].toString())});
    }
    // A wrong count is a failure but does not end the test: the cases that did arrive are still
    // checked. The start of the output is added to the message because it may hold the script's
    // own error.
    if (cases.size() != seeds.size())
        ADD_FAILURE() << "writer gave " << cases.size() << " cases: " << json.left(2000).toStdString();
    return cases;
}

// Reads 16-bit values with the low byte first: the bytes 34 12 give 0x1234. An odd byte at the end
// is dropped.
std::vector<std::uint16_t> elements(const QString& path)
{
    const QByteArray b = OrvikTest::fileBytes(path);
    std::vector<std::uint16_t> v(std::size_t(b.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t(std::uint8_t(b[int(2 * i)]) | std::uint8_t(b[int(2 * i + 1)]) << 8);
    return v;
}

// The plane's elements, colour then alpha, row by row.
std::vector<std::uint16_t> planeElements(const PixelPlane& plane)
{
    // planeRgba gives four values per pixel. For a grey plane the first one is the grey itself, so
    // a pixel shrinks to two elements, while RGB keeps four. Alpha is included even for planes
    // without it, which is the layout the expected files use.
    const Rgba all = planeRgba(plane);
    const bool grey = plane.hasChannel(kChGray);
    std::vector<std::uint16_t> v;
    for (std::size_t i = 0; i < all.px.size(); i += 4) {
        v.push_back(all.px[i]);
        if (!grey) {
            v.push_back(all.px[i + 1]);
            v.push_back(all.px[i + 2]);
        }
        v.push_back(all.px[i + 3]);
    }
    return v;
}

std::string describe(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Takes one file through the full load, the size query and the reduced loads. An ASSERT returns
// from this function alone, so a broken case does not keep the later seeds from being checked.
void checkCase(const Case& c, const Descriptions& descriptions)
{
    const QJsonObject& o = c.info;
    SCOPED_TRACE(describe(o));
    const QByteArray file = OrvikTest::fileBytes(c.path + ".png");
    // Odd seeds load with a preview image, decoded in the same pass.
    Loaded l;
    QImage preview;
    {
        QBuffer buffer;
        buffer.setData(file);
        FileFormatPNG format;
        l.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
        l.ok = format.LoadPlane(&buffer, &l.plane, &l.profile, &l.meta, o["seed"].toInt() % 2 ? &preview : nullptr,
                                nullptr);
        l.error = format.m_LastError;
    }
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    if (o["seed"].toInt() % 2)
        EXPECT_FALSE(preview.isNull());
    const int model = o["model"].toInt();
    const int bits = o["bits"].toInt();
    EXPECT_EQ(l.plane.hasChannel(kChGray), model == 1);
    EXPECT_EQ(l.plane.defaultType(), bits == 16 ? kTypeUInt16 : kTypeUInt8);
    // The sizes are fatal checks because the element lists carry no shape: 2x6 and 3x4 pixels
    // would have equally long lists.
    ASSERT_EQ(l.plane.width(), o["w"].toInt());
    ASSERT_EQ(l.plane.height(), o["h"].toInt());
    EXPECT_EQ(planeElements(l.plane), elements(c.path + ".exp"));
    EXPECT_DOUBLE_EQ(hint(l, "/STD", "XResolution").toDouble(), o["xres"].toDouble());
    EXPECT_DOUBLE_EQ(hint(l, "/STD", "YResolution").toDouble(), o["yres"].toDouble());
    EXPECT_FALSE(hint(l, "/TMP/FileHints", "Truncated").toBool());
    const QString profile = o["profile"].toString();
    // Of the profile kinds the writer reports, just "none" may raise the hint. Even then the
    // loader has to hand over a profile of the right colour space, as the next checks demand.
    EXPECT_EQ(hint(l, "/TMP/FileHints", "MissingProfile").toBool(), profile == "none");
    const auto* p = dynamic_cast<const Orvik::CMM::cProfile*>(l.profile.data());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->colorSpaceSignature(), Orvik::CMM::makeSignature(model == 1 ? "GRAY" : "RGB "));
    // Palette images with a profile load as RGB, whatever the palette.
    if (profile == "icc")
        EXPECT_EQ(p->getDescription().toStdString(), descriptions[std::size_t(model - 1)].toStdString());
    // Six numbers from year to second, or an empty array when no time was written, in which case
    // the loader must not invent one.
    const QJsonArray t = o["time"].toArray();
    if (t.isEmpty()) {
        EXPECT_FALSE(hint(l, "/TMP/IFD0", "DateTime").isValid());
    } else {
        const QDateTime utc(QDate(t[0].toInt(), t[1].toInt(), t[2].toInt()),
                            QTime(t[3].toInt(), t[4].toInt(), t[5].toInt()), Qt::UTC);
        // Converted to UTC before comparing, so it is the moment that counts and not the zone in
        // which the loader keeps it.
        EXPECT_EQ(hint(l, "/TMP/IFD0", "DateTime").toDateTime().toUTC(), utc);
    }
    // The size as the open dialog reports it.
    {
        QBuffer buffer;
        buffer.setData(file);
        FileFormatPNG format;
        ImageInfo info;
        // The width and height are the same ones the loaded plane was checked against, so the
        // dialog has to report the size after orientation.
        ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
        EXPECT_EQ(int(info.width), o["w"].toInt());
        EXPECT_EQ(int(info.height), o["h"].toInt());
    }
    // Reduced loads (thumbnails) take every a-th stored pixel, before the
    // orientation.
    const std::vector<std::uint16_t> stored = elements(c.path + ".raw");
    // The stored size, which can differ from w and h when the orientation turns the image.
    const int sw = o["sw"].toInt(), sh = o["sh"].toInt();
    // Elements per pixel as planeElements lays them out: grey and alpha, or three colours and
    // alpha.
    const std::size_t e = model == 1 ? 2 : 4;
    for (std::uint32_t a : {2u, 8u}) {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        PngFileStruct png(&buffer);
        // Chunks have to be scanned before pixels can be loaded; the device is opened by hand
        // because no format object does it here.
        png.scanChunks();
        PixelPlane reduced;
        png.loadReducedPlane(reduced, a, nullptr);
        // Rounds up, since pixel 0 always counts. A stored width of 17 reduced by 8 gives (17 + 7)
        // / 8 = 3 columns, taken from 0, 8 and 16.
        const int rw = (sw + int(a) - 1) / int(a), rh = (sh + int(a) - 1) / int(a);
        ASSERT_EQ(reduced.width(), rw);
        ASSERT_EQ(reduced.height(), rh);
        std::vector<std::uint16_t> want;
        // Picks the expected pixels out of the stored rows. With a = 8, sw = 17 and e = 4, the
        // reduced pixel x = 2, y = 1 starts at (8 x 17 + 16) x 4 = 608.
        for (int y = 0; y < rh; ++y)
            for (int x = 0; x < rw; ++x)
                for (std::size_t k = 0; k < e; ++k)
                    want.push_back(stored[(std::size_t(y) * a * std::size_t(sw) + std::size_t(x) * a) * e + k]);
        EXPECT_EQ(planeElements(reduced), want) << "reduced by " << a;
    }
}

std::vector<int> huntSeeds(const char* text)
{
    // "1-400" or "3,17,99".
    std::vector<int> seeds;
    // Ranges include both ends, and both forms may be mixed: "3,17-19" gives 3, 17, 18 and 19.
    // Empty parts are skipped, so a trailing comma does no harm, and a range that runs backwards
    // gives no seeds.
    for (const QString& part : QString::fromLatin1(text).split(',', Qt::SkipEmptyParts)) {
        const QStringList range = part.split('-');
        const int from = range[0].toInt(), to = range.size() > 1 ? range[1].toInt() : from;
        for (int s = from; s <= to; ++s)
            seeds.push_back(s);
    }
    return seeds;
}

// The directory has to outlive the loop, because the cases hold paths into it and their files are
// read one by one.
void readSeeds(const std::vector<int>& seeds)
{
    QTemporaryDir dir;
    Descriptions descriptions;
    for (const Case& c : writeCases(dir, seeds, &descriptions))
        checkCase(c, descriptions);
}

} // namespace

TEST(PngSeeded, WrittenByTheRulesReadAsTheirModel)
{
    // Chosen to cover every colour type, depth, interlace, orientation,
    // profile chunk, shape and deflate layout the writer draws; 587 and 2650
    // hold Paeth ties between the row above and the corner.
    readSeeds({19, 36, 126, 141, 144, 148, 197, 242, 267, 282, 294, 319, 324, 412, 449, 455, 528, 587, 694, 934, 1020,
               1839, 1922, 2053, 2099, 2140, 2194, 2264, 2319, 2609, 2650, 2815});
}

// ORVIK_PNG_HUNT_SEEDS="1-2000" to hunt.
TEST(PngSeeded, DISABLED_HuntReading)
{
    // GoogleTest leaves out tests with the DISABLED_ prefix unless told to run them. Without the
    // variable the hunt takes seeds 1 to 200.
    const char* text = std::getenv("ORVIK_PNG_HUNT_SEEDS");
    readSeeds(huntSeeds(text ? text : "1-200"));
}

namespace {

// One random plane and the options it is saved with.
struct SaveCase {
    // The seed also names the files, as in s12.png, which ties the reports of the other programs
    // back to the case.
    int seed = 0;
    PixelPlane plane;
    SaveSetup setup;
    // True when the plane has alpha and the options keep it; the expected colour type and pixels
    // both follow from this.
    bool alphaSaved = false;
    QString profileName; // empty: no profile chunk
    // Values as set in the metadata and counted in unit, so with unit 3 they are per centimetre
    // despite their name. They are compared just when the case has metadata.
    double dpiX = 72, dpiY = 72;
    int unit = 2; // of the metadata's resolution
};

// Draws everything from one generator, so a seed gives the same case each time. The order of the
// draws is part of that: a pick added or moved changes what later draws mean for existing seeds,
// and with it what the fixed list covers.
SaveCase makeSaveCase(int seed)
{
    std::mt19937 r{std::uint32_t(seed)};
    // Gives 0 to n - 1. The remainder is used because mt19937 yields the same numbers on each
    // platform, while the standard distributions may differ between libraries.
    auto pick = [&](int n) { return int(r() % std::uint32_t(n)); };
    SaveCase c;
    c.seed = seed;
    const bool grey = pick(2);
    const bool alpha = pick(2);
    const bool deep = pick(2);
    // All six shapes are drawn before one is chosen, so the number of draws does not depend on the
    // choice. They range from a single pixel through lines one pixel wide or high to tall images
    // of 60 to 199 rows.
    const Orvik::ISize sizes[] = {{1, 1}, {1, 1 + pick(20)}, {1 + pick(20), 1}, {3, 2}, {1 + pick(70), 1 + pick(70)},
                                  {1 + pick(9), 60 + pick(140)}};
    const Orvik::ISize size = sizes[pick(6)];
    const ChannelSet set = ChannelSet((grey ? 0x2u : 0x1Cu) | (alpha ? 0x2000u : 0u));
    c.plane = PixelPlane(set, deep ? kTypeUInt16 : kTypeUInt8, size);
    const std::size_t n = std::size_t(size.width) * std::size_t(size.height);
    const int look = pick(3);
    for (int id : c.plane.getChannels()) {
        std::vector<std::uint16_t> v(n);
        const std::uint16_t few[3] = {std::uint16_t(r()), std::uint16_t(r()), std::uint16_t(r())};
        // Three looks: noise, which hardly compresses; a random mix of three values, which
        // compresses well; and a steady ramp offset by channel, which suits the row filters.
        for (std::size_t i = 0; i < n; ++i)
            v[i] = look == 0   ? std::uint16_t(r())
                   : look == 1 ? few[r() % 3]
                               : std::uint16_t(i * 977 + std::size_t(id) * 31);
        DataChannel& ch = *c.plane.getWritableChannel(id);
        if (deep) {
            setData(ch, c.plane.rect(), v.data(), 0);
        } else {
            std::vector<std::uint8_t> b(n);
            // The 8-bit noise takes the high byte and the ramp the low one. Modulo 256 the ramp
            // then moves by 977 - 768 = 209 per pixel and wraps often.
            for (std::size_t i = 0; i < n; ++i)
                b[i] = std::uint8_t(v[i] >> (look == 2 ? 0 : 8));
            setData(ch, c.plane.rect(), b.data(), 0);
        }
    }
    SaveSetup& s = c.setup;
    s.alphaFeature = pick(4) != 0;
    s.profileFeature = pick(3) != 0;
    s.interlaced = pick(2);
    s.level = pick(10);
    s.resolution = pick(3) != 0;
    c.alphaSaved = alpha && s.alphaFeature;
    const int model = grey ? 1 : 2;
    auto* manager = cManagerCMM_Profile::instance();
    const auto working = manager->getProfile(manager->workingProfileName(model));
    if (pick(2)) {
        // An RGB profile on a grey plane cannot go into a grey file.
        const auto wide = OrvikTest::wideGamutLinearProfile();
        c.plane.setProfile(Orvik::CMM::toProfileRef(wide));
        // Without the profile feature the working profile of the plane's model is expected,
        // whatever the plane carries. The same goes for a grey plane with the RGB profile.
        c.profileName = s.profileFeature && !grey ? wide->getDescription() : working->getDescription();
    } else if (pick(4)) {
        c.plane.setProfile(Orvik::CMM::toProfileRef(working));
        c.profileName = working->getDescription();
    } else {
        // The single combination without a profile chunk: the plane has no profile and the feature
        // is on.
        c.profileName = s.profileFeature ? QString() : working->getDescription();
    }
    if (pick(2)) {
        // Between 1.00 and 1200.99 in steps of a hundredth, with the axes equal about half of the
        // time. Metadata may be set while the resolution option is off; the file must then have no
        // pHYs chunk.
        c.dpiX = 1 + pick(1200) + pick(100) / 100.0;
        c.dpiY = pick(2) ? c.dpiX : 1 + pick(1200) + pick(100) / 100.0;
        c.unit = pick(2) ? 2 : 3;
        s.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
        auto& section = s.meta.detach()->SectionForEdit("/STD");
        section.detach()->SetValue("XResolution", c.dpiX);
        section.detach()->SetValue("YResolution", c.dpiY);
        section.detach()->SetValue("ResolutionUnit", c.unit);
    }
    return c;
}

// Pixels per metre of a resolution in the metadata's unit.
std::uint32_t perMetre(double v, int unit)
{
    // Worked out apart from the writer's own function, so that the two check each other. 300 per
    // centimetre gives 30000, and 72 per inch gives 720000 / 254 = 2834.6, rounded to 2835.
    return std::uint32_t(std::llround(unit == 3 ? v * 100.0 : v * 10000.0 / 254.0));
}

// Works in two stages. First each case is saved to one directory, then the other programs run once
// over the whole set, and their reports are taken apart case by case. Starting three programs per
// seed would make long hunts slow.
void saveSeeds(const std::vector<int>& seeds)
{
    QTemporaryDir dir;
    std::vector<SaveCase> cases;
    // Changing into the directory lets the programs see bare names, which is how the pngcheck
    // lines and exiftool's SourceFile are looked up later.
    QString script = "cd '" + dir.path() + "'\n";
    QStringList names;
    for (int seed : seeds) {
        SaveCase c = makeSaveCase(seed);
        const QByteArray file = saveToBytes(c.plane, c.setup);
        ASSERT_FALSE(file.isEmpty()) << "seed " << seed;
        const QString name = QString("s%1").arg(seed);
        OrvikTest::writeFileBytes(dir.filePath(name + ".png"), file);
        names << name + ".png";
        cases.push_back(std::move(c));
    }
    const QString all = names.join(' ');
    // The script's own exit status is that of its last command, so pngcheck's is appended to its
    // report, where it is checked as a final line of 0.
    script += "pngcheck -v " + all + " > check.txt; echo $? >> check.txt\n";
    script += "convert " + all + " -depth 16 rgba:all.rgba\n";
    // With -n exiftool prints the raw numbers, such as 2 for the colour type, in place of
    // descriptive words.
    script += "exiftool -j -n -PNG:all -ICC_Profile:ColorSpaceData " + all + " > exif.json\n";
    // A file, not an argument: a long hunt passes the argument size limit.
    OrvikTest::writeFileBytes(dir.filePath("peers.sh"), script.toUtf8());
    QByteArray out;
    ASSERT_TRUE(runTool("sh", {dir.filePath("peers.sh")}, &out)) << out.toStdString();
    QHash<QString, QJsonObject> exif;
    for (const QJsonValue v : QJsonDocument::fromJson(OrvikTest::fileBytes(dir.filePath("exif.json"))).array())
        exif.insert(v.toObject()["SourceFile"].toString(), v.toObject());
    const QByteArray check = OrvikTest::fileBytes(dir.filePath("check.txt"));
    EXPECT_TRUE(check.trimmed().endsWith("\n0")) << check.toStdString();
    // ImageMagick's decodes as RGBA 16, one after the other.
    const QByteArray rgba = OrvikTest::fileBytes(dir.filePath("all.rgba"));
    // Byte offset into the joined decodes. It moves on by width x height x 8 per case, so the
    // cases have to be walked in the order in which the files stood on the command line.
    int at = 0;
    for (const SaveCase& c : cases) {
        const QString name = QString("s%1").arg(c.seed);
        const SaveSetup& s = c.setup;
        SCOPED_TRACE(QString("seed %1: %2x%3 %4 alpha %5 interlaced %6 level %7 resolution %8")
                         .arg(c.seed)
                         .arg(c.plane.width())
                         .arg(c.plane.height())
                         .arg(c.plane.defaultType() == kTypeUInt16 ? "16-bit" : "8-bit")
                         .arg(c.alphaSaved)
                         .arg(s.interlaced)
                         .arg(s.level)
                         .arg(s.resolution)
                         .toStdString());
        // The .png belongs to the search text: without it s1 would also be found in the line for
        // s10.
        EXPECT_TRUE(check.contains("No errors detected in " + name.toLatin1() + ".png")) << check.toStdString();
        const bool deep = c.plane.defaultType() == kTypeUInt16;
        Rgba want = planeRgba(c.plane);
        if (!c.alphaSaved)
            want = withFullAlpha(want, deep ? 65535 : 255);
        // Checked before reading, as a decode that is too short would put this case and those
        // after it out of step.
        ASSERT_LE(std::size_t(at) + want.px.size() * 2, std::size_t(rgba.size()));
        std::vector<std::uint16_t> theirs(want.px.size());
        for (std::size_t i = 0; i < theirs.size(); ++i, at += 2)
            theirs[i] = std::uint16_t(std::uint8_t(rgba[at]) | std::uint8_t(rgba[at + 1]) << 8);
        // Brings 8-bit samples to the 16-bit scale of the decodes. Multiplying by 257 repeats the
        // byte, so 0x5A becomes 0x5A5A and 255 becomes 65535.
        for (std::uint16_t& v : want.px)
            v = deep ? v : std::uint16_t(v * 257);
        EXPECT_EQ(theirs, want.px);
        // exiftool's reading of the chunks.
        const QJsonObject e = exif.value(name + ".png");
        ASSERT_FALSE(e.isEmpty());
        EXPECT_EQ(e["ImageWidth"].toInt(), c.plane.width());
        EXPECT_EQ(e["ImageHeight"].toInt(), c.plane.height());
        EXPECT_EQ(e["BitDepth"].toInt(), deep ? 16 : 8);
        // PNG's colour type is a sum of flags: 2 for colour and 4 for alpha, so grey with alpha is
        // 4 and RGB with alpha is 6.
        EXPECT_EQ(e["ColorType"].toInt(), (c.plane.hasChannel(kChGray) ? 0 : 2) | (c.alphaSaved ? 4 : 0));
        EXPECT_EQ(e["Interlace"].toInt(), s.interlaced ? 1 : 0);
        EXPECT_TRUE(e["Software"].toString().startsWith("ORVIK ")) << describe(e);
        // tIME holds universal time: the save's, give or take the run.
        QDateTime stamp = QDateTime::fromString(e["ModifyDate"].toString(), "yyyy:MM:dd HH:mm:ss");
        // The text names no zone and parses as local time. This relabels it as UTC without moving
        // the clock; otherwise the difference would include the machine's offset.
        stamp.setTimeSpec(Qt::UTC);
        EXPECT_LT(std::abs(stamp.secsTo(QDateTime::currentDateTimeUtc())), 600) << describe(e);
        // The profile chunk's keyword.
        EXPECT_EQ(e["ProfileName"].toString().toStdString(), c.profileName.toStdString()) << describe(e);
        if (!c.profileName.isEmpty())
            EXPECT_EQ(e["ColorSpaceData"].toString().toStdString(), c.plane.hasChannel(kChGray) ? "GRAY" : "RGB ")
                << describe(e);
        // With the option on but no metadata, the writer's default of 72 per inch is expected, and
        // the random values of the case play no part.
        if (s.resolution) {
            const bool meta = bool(s.meta);
            EXPECT_EQ(e["PixelUnits"].toInt(), 1);
            EXPECT_EQ(e["PixelsPerUnitX"].toDouble(), meta ? perMetre(c.dpiX, c.unit) : 2835u) << describe(e);
            EXPECT_EQ(e["PixelsPerUnitY"].toDouble(), meta ? perMetre(c.dpiY, c.unit) : 2835u) << describe(e);
        } else {
            EXPECT_FALSE(e.contains("PixelsPerUnitX")) << describe(e);
        }
        // And ours, back as saved.
        const Loaded back = loadPng(OrvikTest::fileBytes(dir.filePath(name + ".png")));
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        Rgba mine = planeRgba(back.plane);
        // Scaled in the same way as want, which was already widened above for the comparison with
        // ImageMagick.
        for (std::uint16_t& v : mine.px)
            v = deep ? v : std::uint16_t(v * 257);
        EXPECT_EQ(mine.px, want.px);
    }
}

} // namespace

TEST(PngSeeded, SavedWithRandomOptionsReadByPeersAsSaved)
{
    saveSeeds({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 45});
}

// ORVIK_PNG_HUNT_SEEDS="1-300" to hunt.
TEST(PngSeeded, DISABLED_HuntSaving)
{
    const char* text = std::getenv("ORVIK_PNG_HUNT_SEEDS");
    saveSeeds(huntSeeds(text ? text : "1-100"));
}
