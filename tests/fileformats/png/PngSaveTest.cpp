/*
 * Saves small generated planes as PNG and judges the bytes with several readers: pngcheck for the
 * structure, libpng for the pixels and the project's own loader for the way back. The usual path
 * is a plane from patternPlane, saveToBytes with a SaveSetup, then chunksOf to look into single
 * chunks. Pixels are compared as RGBA, so a file without alpha is held against the plane with its
 * alpha raised to the maximum. Refused and cancelled saves are judged by their message and by what
 * they leave unwritten. The external programs pngcheck and convert are needed for the tests that
 * call them.
 */
#include "PngTestSupport.h"

#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "color/ToneCurve.h"
#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/PngFileStruct.h"

#include "storage/ProgressData.h"

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace PngTest;

namespace {

// One chunk as it lies in the file. The length is the value of the length field, while data is
// what could be cut out of the bytes, so the two can differ when a file ends early.
struct ChunkInfo {
    QByteArray type;
    std::uint32_t length;
    QByteArray data;
};

// Starts behind the 8-byte signature and steps by the payload plus 12 bytes, 4 each for length,
// type and CRC. An IHDR of 13 bytes thus begins at 8 and the next chunk at 8 + 12 + 13 = 33. The
// CRC is stepped over unchecked. Input under 20 bytes gives an empty list.
std::vector<ChunkInfo> chunksOf(const QByteArray& file)
{
    std::vector<ChunkInfo> out;
    int at = 8;
    while (at + 12 <= file.size()) {
        const auto* b = reinterpret_cast<const std::uint8_t*>(file.constData() + at);
        // PNG stores lengths high byte first. Each byte is widened before its shift because a
        // plain byte promotes to signed int, which 0x80 << 24 would overflow.
        const std::uint32_t len = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
        out.push_back({file.mid(at + 4, 4), len, file.mid(at + 8, int(len))});
        at += 12 + int(len);
    }
    return out;
}

// The model is 1 for a grey profile and 2 for an RGB one. A plane needs the profile of its own
// model, so callers derive the number from the plane's channels.
ProfileRef workingProfile(int model)
{
    auto* manager = cManagerCMM_Profile::instance();
    return Orvik::CMM::toProfileRef(manager->getProfile(manager->workingProfileName(model)));
}

// pngcheck reads files, not memory, so the bytes go through a temporary directory that is gone on
// return. What remains is the verdict and, in output, the verbose report that some tests search
// for text.
bool pngcheckPasses(const QByteArray& file, QByteArray* output)
{
    QTemporaryDir dir;
    OrvikTest::writeFileBytes(dir.filePath("x.png"), file);
    return runTool("pngcheck", {"-v", dir.filePath("x.png")}, output);
}

} // namespace

TEST(PngSave, RoundTripsPassPngcheckAndMatchLibpng)
{
    // The set holds the plane's channel bits: 0x2 is grey, 0x1C the three colour channels and
    // 0x2000 alpha. The colorType is the number expected in IHDR: 0 grey, 2 RGB, and 4 more when
    // alpha is present.
    struct Kind {
        ChannelSet set;
        int type;
        int colorType;
    };
    const Kind kinds[] = {
        {ChannelSet(0x2), kTypeUInt8, 0},     {ChannelSet(0x2002), kTypeUInt8, 4},
        {ChannelSet(0x1C), kTypeUInt8, 2},    {ChannelSet(0x201C), kTypeUInt8, 6},
        {ChannelSet(0x2), kTypeUInt16, 0},    {ChannelSet(0x2002), kTypeUInt16, 4},
        {ChannelSet(0x1C), kTypeUInt16, 2},   {ChannelSet(0x201C), kTypeUInt16, 6},
    };
    for (const Kind& k : kinds) {
        // Neither 131 nor 71 is a multiple of 8, so the interlaced files have passes that end
        // inside an 8x8 block.
        PixelPlane plane = patternPlane(k.set, k.type, {131, 71});
        plane.setProfile(workingProfile(k.set & ChannelSet(0x2) ? 1 : 2));
        for (bool interlaced : {false, true}) {
            for (int level : {0, 6, 9}) {
                SaveSetup s;
                s.interlaced = interlaced;
                s.level = level;
                const QByteArray file = saveToBytes(plane, s);
                ASSERT_FALSE(file.isEmpty());
                QByteArray report;
                EXPECT_TRUE(pngcheckPasses(file, &report)) << report.toStdString();
                const auto chunks = chunksOf(file);
                // Six is the least a complete file can have here: the four chunks ahead of the
                // image data, one IDAT and IEND. The fixed indexes below depend on it.
                ASSERT_GE(chunks.size(), 6u);
                // Byte 9 of IHDR is the colour type, after 4 bytes each of width and height and
                // one of bit depth.
                EXPECT_EQ(std::uint8_t(chunks[0].data[9]), k.colorType);
                // Chunk order: IHDR, tIME, tEXt, iCCP, IDAT..., IEND.
                EXPECT_EQ(chunks[1].type, "tIME");
                EXPECT_EQ(chunks[2].type, "tEXt");
                EXPECT_EQ(chunks[3].type, "iCCP");
                EXPECT_EQ(chunks.back().type, "IEND");
                // libpng and the loader report a missing alpha as fully opaque, so planes without
                // alpha are compared with the maximum of their depth, 255 or 65535. Planes with
                // alpha must come back exactly as they were.
                const Rgba expected = planeRgba(plane);
                const Rgba viaLibpng = libpngDecode(file);
                const Rgba opaque =
                    k.set & ChannelSet(0x2000) ? expected : withFullAlpha(expected, k.type == kTypeUInt16 ? 65535 : 255);
                EXPECT_EQ(viaLibpng.px, opaque.px) << "type " << k.colorType << " level " << level;
                const Loaded back = loadPng(file);
                ASSERT_TRUE(back.ok);
                EXPECT_EQ(planeRgba(back.plane).px, opaque.px);
            }
        }
    }
}

// Interlaced images too small for some of the seven passes: an empty pass
// has no rows at all, not rows of no pixels.
TEST(PngSave, TinyInterlacedImagesMatchLibpng)
{
    // A 1x1 image has pixels in the first pass alone. 17x1 leaves out the passes that start at
    // rows 4, 2 and 1, and 1x9 those that start at columns 4, 2 and 1. 5x5 is the smallest square
    // in which each pass gets a pixel.
    const Orvik::ISize sizes[] = {{1, 1}, {2, 3}, {3, 2}, {17, 1}, {1, 9}, {5, 5}};
    for (const Orvik::ISize size : sizes) {
        for (const auto& [set, type] : {std::pair{ChannelSet(0x2), kTypeUInt8}, std::pair{ChannelSet(0x201C), kTypeUInt16}}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            const PixelPlane plane = patternPlane(set, type, size);
            SaveSetup s;
            s.interlaced = true;
            s.profileFeature = false;
            const QByteArray file = saveToBytes(plane, s);
            ASSERT_FALSE(file.isEmpty());
            QByteArray report;
            EXPECT_TRUE(pngcheckPasses(file, &report)) << report.toStdString();
            // The maximum of 255 suffices because the one set without alpha in this list is the
            // 8-bit grey one.
            const Rgba expected = set & ChannelSet(0x2000) ? planeRgba(plane) : withFullAlpha(planeRgba(plane), 255);
            EXPECT_EQ(libpngDecode(file).px, expected.px);
        }
    }
}

TEST(PngSave, ImageDataChunksAndSixteenBitOrder)
{
    // Noise that does not compress: several IDAT chunks, each but the last
    // above 16384 bytes.
    const PixelPlane plane = patternPlane(ChannelSet(0x201C), kTypeUInt16, {300, 200});
    // The samples alone are 300 x 200 x 8 = 480000 bytes, far more than one chunk of the size
    // tested here would take.
    const QByteArray file = saveToBytes(plane, {});
    std::vector<std::uint32_t> idat;
    for (const ChunkInfo& c : chunksOf(file))
        if (c.type == "IDAT")
            idat.push_back(c.length);
    ASSERT_GE(idat.size(), 3u);
    // The bound i + 1 < size leaves out the last chunk, which holds the rest of the stream and may
    // be short. It has limits of its own below: not empty, and at most 16384 + 4096 = 20480 bytes.
    for (std::size_t i = 0; i + 1 < idat.size(); ++i)
        EXPECT_GT(idat[i], 16384u);
    EXPECT_LE(idat.back(), 16384u + 4096u);
    EXPECT_GT(idat.back(), 0u);
    // 0x1234 stored as 12 34.
    PixelPlane one(ChannelSet(0x2), kTypeUInt16, {1, 1});
    const std::uint16_t v = 0x1234;
    one.getWritableChannel(kChGray)->fillRect(one.rect(), &v);
    SaveSetup s;
    s.level = 0;
    const QByteArray small = saveToBytes(one, s);
    for (const ChunkInfo& c : chunksOf(small))
        if (c.type == "IDAT") {
            // Each IDAT is inflated by itself, which works because the stream of a single pixel is
            // complete within one chunk.
            const auto [ok, raw] = PngFileStruct::zlibDecompress(c.data, false);
            ASSERT_TRUE(ok);
            // The leading 00 is the row's filter byte, meaning no filter. The sample follows with
            // its high byte first, as PNG demands whatever the byte order of the machine.
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(raw.data()), int(raw.size())).toHex(), "001234");
        }
}

// The interlace flag and the deflate level reach the file as pngcheck reads
// it, and tIME holds the moment of the save in UTC.
TEST(PngSave, OptionsAndTimeReachTheFile)
{
    // A flat plane: any real compression leaves little of its rows.
    PixelPlane flat(ChannelSet(0x1C), kTypeUInt8, {64, 64});
    const std::uint8_t grey = 90;
    for (int id : {kChRed, kChGreen, kChBlue})
        flat.getWritableChannel(id)->fillRect(flat.rect(), &grey);
    // 64 rows of one filter byte and 192 samples: 64 x 193 = 12352. Interlacing splits the same
    // samples over 120 pass rows, giving 12288 + 120 = 12408 bytes, so the lower bound for stored
    // data holds for both layouts.
    const std::uint32_t rowBytes = 64 * (64 * 3 + 1);
    for (bool interlaced : {false, true}) {
        for (int level : {0, 9}) {
            SCOPED_TRACE(std::string(interlaced ? "interlaced" : "sequential") + " level " +
                         std::to_string(level));
            SaveSetup s;
            s.interlaced = interlaced;
            s.level = level;
            // The clock is read on both sides of the save, so the stamp in the file can be bounded
            // without knowing how long saving took.
            const QDateTime before = QDateTime::currentDateTimeUtc();
            const QByteArray file = saveToBytes(flat, s);
            const QDateTime after = QDateTime::currentDateTimeUtc();
            QByteArray report;
            ASSERT_TRUE(pngcheckPasses(file, &report)) << report.toStdString();
            const std::string text = report.toStdString();
            const char* layout = interlaced ? "24-bit RGB, interlaced" : "24-bit RGB, non-interlaced";
            // pngcheck takes these words from the level field of the zlib header, which merely
            // states what the encoder claims. The IDAT totals below show whether the data was in
            // fact stored or compressed; for level 9 the limit is 12352 / 20 = 617 bytes.
            const char* deflate = level == 0 ? "superfast compression" : "maximum compression";
            EXPECT_NE(text.find(layout), std::string::npos) << text;
            EXPECT_NE(text.find(deflate), std::string::npos) << text;
            std::uint32_t idat = 0;
            for (const ChunkInfo& c : chunksOf(file))
                if (c.type == "IDAT")
                    idat += c.length;
            if (level == 0)
                EXPECT_GE(idat, rowBytes); // stored: every filtered row byte
            else
                EXPECT_LT(idat, rowBytes / 20);
            // pngcheck prints the chunk's time as "28 Dec 2026 20:05:09 UTC".
            const auto at = report.indexOf("tIME");
            ASSERT_GE(at, 0) << text;
            // Cuts the report from the chunk's name to the end of its line. The time is what
            // follows the first colon and space.
            const QByteArray line = report.mid(at, report.indexOf('\n', at) - at);
            const QString stamp =
                QString::fromLatin1(line.mid(line.indexOf(": ") + 2)).remove(QStringLiteral(" UTC")).trimmed();
            // The C locale keeps the English month names readable on a machine set to another
            // language. The text parses as local time, and setTimeSpec then relabels the same
            // clock reading as UTC without shifting it.
            QDateTime saved = QLocale::c().toDateTime(stamp, QStringLiteral("d MMM yyyy hh:mm:ss"));
            ASSERT_TRUE(saved.isValid()) << line.toStdString();
            saved.setTimeSpec(Qt::UTC);
            // tIME has whole seconds. A save begun at 20:05:09.700 may be stamped 20:05:09, which
            // is earlier than before, so the milliseconds are taken off the lower bound.
            EXPECT_GE(saved, before.addMSecs(-before.time().msec())) << line.toStdString();
            EXPECT_LE(saved, after) << line.toStdString();
        }
    }
}

// The setup asks for alpha, but the plane's channels decide: an RGB plane still gives colour type
// 2 and not 6 with an invented opaque channel.
TEST(PngSave, AlphaOnlyWhenThePlaneHasIt)
{
    const PixelPlane rgb = patternPlane(ChannelSet(0x1C), kTypeUInt8, {5, 3});
    SaveSetup s; // the alpha feature is chosen
    const QByteArray file = saveToBytes(rgb, s);
    EXPECT_EQ(std::uint8_t(chunksOf(file)[0].data[9]), 2);
    QByteArray report;
    EXPECT_TRUE(pngcheckPasses(file, &report)) << report.toStdString();
    // A plane that is neither grey nor RGB is refused without writing.
    PixelPlane cmyk(ChannelSet(0x1E0), kTypeUInt8, {2, 2});
    EXPECT_TRUE(saveToBytes(cmyk, s).isEmpty());
}

// A plane the request cannot store fails with a message, not silently:
// the registry shows the format's message as the reason.
TEST(PngSave, RefusedPlanesSayWhy)
{
    // The requestType is the depth the options ask for, apart from the plane's own. The last two
    // rows set them against each other in both directions, as Save is expected to refuse and not
    // to convert.
    struct Case {
        const char* name;
        PixelPlane plane;
        int requestType;
        const char* error;
    } cases[] = {
        {"cmyk", PixelPlane(ChannelSet(0x1E0), kTypeUInt8, {2, 2}), kTypeUInt8, "Unsupported color space!"},
        {"8-bit plane, 16-bit request", patternPlane(ChannelSet(0x1C), kTypeUInt8, {2, 2}), kTypeUInt16,
         "Unsupported bit depth!"},
        {"16-bit plane, 8-bit request", patternPlane(ChannelSet(0x2), kTypeUInt16, {2, 2}), kTypeUInt8,
         "Unsupported bit depth!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatPNG format;
        // Model 2 stands for whatever is not grey, so the four-channel plane arrives with an RGB
        // request and Save must find the mismatch in the plane itself.
        SaveOptionsRef o = format.CreateSaveOptions(c.plane.hasChannel(kChGray) ? 1 : 2, c.requestType,
                                                    c.plane.size(), FeatureAlpha, 0, QStringLiteral("PngSaveTest"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Plane and device are put into the options by hand, because Save is called here directly
        // and not through the manager.
        o.data()->m_Plane = c.plane;
        o.data()->m_pDevice = &buffer;
        EXPECT_FALSE(format.Save(o.data(), nullptr));
        EXPECT_EQ(format.m_LastError, c.error);
        // Not even the signature may be written, so the checks have to come before the first byte
        // of output.
        EXPECT_TRUE(buffer.data().isEmpty());
    }
}

TEST(PngSave, ResolutionValues)
{
    // 72 per inch is 72 / 0.0254 = 2834.6 per metre, rounded to 2835. The second argument is the
    // fallback, returned for NaN, for negative values, for 0.2, which would round to 0, and for
    // values beyond 32 bits. 4294967295 is the largest that still fits.
    EXPECT_EQ(FileFormatPNG::pixelsPerMetre(72 / 0.0254, 1), 2835u);
    EXPECT_EQ(FileFormatPNG::pixelsPerMetre(std::numeric_limits<double>::quiet_NaN(), 7), 7u);
    EXPECT_EQ(FileFormatPNG::pixelsPerMetre(-5, 7), 7u);
    EXPECT_EQ(FileFormatPNG::pixelsPerMetre(0.2, 7), 7u);
    EXPECT_EQ(FileFormatPNG::pixelsPerMetre(1e20, 7), 7u);
    EXPECT_EQ(FileFormatPNG::pixelsPerMetre(4294967295.0, 7), 4294967295u);
    const PixelPlane plane = patternPlane(ChannelSet(0x2), kTypeUInt8, {3, 3});
    // Gives the pHYs payload as hex: 4 bytes for x, 4 for y and a unit byte, where 01 means the
    // metre. A file without the chunk gives an empty array.
    auto physOf = [](const QByteArray& file) {
        for (const ChunkInfo& c : chunksOf(file))
            if (c.type == "pHYs")
                return c.data.toHex();
        return QByteArray();
    };
    SaveSetup s;
    s.resolution = true;
    // With no metadata both axes fall back to 72 per inch: 0x0b13 is 2835.
    EXPECT_EQ(physOf(saveToBytes(plane, s)), "00000b1300000b1301");
    s.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
    auto& section = s.meta.detach()->SectionForEdit("/STD");
    section.detach()->SetValue("XResolution", 300.0);
    section.detach()->SetValue("YResolution", std::numeric_limits<double>::quiet_NaN());
    section.detach()->SetValue("ResolutionUnit", 3);
    // Unit 3 counts per centimetre, so 300 becomes 30000 per metre, 0x7530. The NaN in y falls
    // back to 2835 by itself and leaves x as given.
    EXPECT_EQ(physOf(saveToBytes(plane, s)), "0000753000000b1301");
}

TEST(PngSave, ProfilesRoundTripAndStayUnshared)
{
    // A profile whose compressed form passes 4096 bytes.
    Orvik::CMM::cToneCurve curve;
    // The entries are scrambled so that deflate cannot shrink them much: entry 1 is 7100, entry 2
    // is 14201, and the values wrap round past 65535. A smooth curve could compress below the 4096
    // bytes this test needs to pass.
    curve.table.resize(30000);
    for (std::size_t i = 0; i < curve.table.size(); ++i)
        curve.table[i] = std::uint16_t((i * 2654435761u) >> 9);
    const Orvik::CMM::cToneCurve curves[3] = {curve, curve, curve};
    const Orvik::CMM::sCIExyY white{0.3127f, 0.329f, 1.0f};
    const Orvik::CMM::sCIExyY prim[3] = {{0.64f, 0.33f, 1}, {0.3f, 0.6f, 1}, {0.15f, 0.06f, 1}};
    const auto big = Orvik::CMM::BuildRGBProfile(&white, prim, curves);
    ASSERT_TRUE(big);
    PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {4, 4});
    plane.setProfile(Orvik::CMM::toProfileRef(big));
    const QByteArray file = saveToBytes(plane, {});
    QByteArray iccp;
    for (const ChunkInfo& c : chunksOf(file))
        if (c.type == "iCCP")
            iccp = c.data;
    // Guards the test itself: if the profile compressed to less, the checks after it would no
    // longer cover the long case.
    ASSERT_GT(iccp.size(), 4096);
    const Loaded back = loadPng(file);
    ASSERT_TRUE(back.ok);
    const auto* loaded = dynamic_cast<const Orvik::CMM::cProfile*>(back.profile.data());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->tags.size(), big->tags.size());
    // Profile feature off: the working profile is written instead.
    SaveSetup off;
    off.profileFeature = false;
    // Index 3 is iCCP in the order checked by the first test. The embedded profile gave more than
    // 4096 bytes there, so a smaller payload shows that another one was written.
    EXPECT_LT(chunksOf(saveToBytes(plane, off))[3].data.size(), 4096);

    // The sRGB chunk's intent lands on a copy, never on the working profile.
    const ProfileRef shared = workingProfile(2);
    const auto* sharedProfile = dynamic_cast<const Orvik::CMM::cProfile*>(shared.data());
    const std::uint32_t intentBefore = sharedProfile->renderingIntent;
    // The four zero bytes are the single row of a 1x1 RGB image: one filter byte and three
    // samples. The sRGB payload 3 is the rendering intent.
    const Loaded s = loadPng(pngFile(ihdr(1, 1, 8, 2), chunk("sRGB", QByteArray(1, '\3')), QByteArray(4, '\0')));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(sharedProfile->renderingIntent, intentBefore);
    QBuffer srgb;
    srgb.setData(pngFile(ihdr(1, 1, 8, 2), chunk("sRGB", QByteArray(1, '\3')), QByteArray(4, '\0')));
    srgb.open(QIODevice::ReadOnly);
    PngFileStruct stream(&srgb);
    // The profile is read from the chunks found by the scan, so scanChunks has to run first.
    stream.scanChunks();
    ProfileRef fromChunk;
    stream.readColorProfile(fromChunk);
    ASSERT_TRUE(fromChunk);
    // A different object carrying intent 3 proves the copy. Comparing the shared profile's intent
    // alone would not notice a load that ignored the chunk.
    EXPECT_NE(fromChunk.data(), shared.data());
    EXPECT_EQ(dynamic_cast<const Orvik::CMM::cProfile*>(fromChunk.data())->renderingIntent, 3u);
    EXPECT_EQ(sharedProfile->renderingIntent, intentBefore);

    // An iCCP without a terminated name is ignored; a failed load keeps the caller's profile.
    const Loaded odd = loadPng(pngFile(ihdr(1, 1, 8, 2), chunk("iCCP", "name"), QByteArray(4, '\0')));
    EXPECT_TRUE(odd.ok);
    EXPECT_TRUE(hint(odd, "/TMP/FileHints", "MissingProfile").toBool());
    QBuffer bad;
    // Bit depth 3 does not exist in PNG, so the load must fail. The caller's reference is compared
    // by address, which also catches a replacement with equal contents.
    bad.setData(pngFile(ihdr(1, 1, 3, 2), {}, {}));
    FileFormatPNG format;
    PixelPlane p;
    ProfileRef keep = shared;
    EXPECT_FALSE(format.LoadPlane(&bad, &p, &keep, nullptr, nullptr, nullptr));
    EXPECT_EQ(keep.data(), shared.data());
    // A deflate bomb in iCCP inflates no further than its header says.
    QByteArray bomb("P", 1);
    bomb.append('\0').append('\0');
    // The zeros come to 64 MiB and compress to very little. An ICC profile starts with its size,
    // high byte first, so setting byte 1 to 1 gives 00 01 00 00, or 65536.
    QByteArray huge(64 << 20, '\0');
    huge[1] = 1; // header size 65536
    bomb.append(deflated(huge));
    // mid(3) skips the name, its terminator and the compression method, and so starts at the zlib
    // stream. The 16 MiB passed here lies well above 65536, so the size of the result comes from
    // the profile header and not from that argument.
    const auto [ok, bytes] = PngFileStruct::zlibDecompress(bomb.mid(3), false, std::size_t(16) << 20);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.size(), 65536u);
}

// The profile's name is the iCCP keyword: pngcheck refuses spaces at its
// ends or doubled, and control characters.
TEST(PngSave, ProfileNamesBecomeValidKeywords)
{
    auto* manager = cManagerCMM_Profile::instance();
    const auto working = manager->getProfile(manager->workingProfileName(2));
    ASSERT_TRUE(working);
    // PNG keywords are 1 to 79 bytes of printable Latin-1. Three spaces leave nothing once
    // trimmed, 100 letters are too many, and the no-break space and the newline are not allowed at
    // all.
    const QString descriptions[] = {QStringLiteral(" lead"), QStringLiteral("trail "), QStringLiteral("a  b"),
                                    QString::fromUtf8("x\u00A0y"), QStringLiteral("line\nbreak"),
                                    QStringLiteral("   "), QString(100, QLatin1Char('k'))};
    for (const QString& description : descriptions) {
        SCOPED_TRACE(description.toStdString());
        // The description is set on a copy, since the manager's working profile is used by other
        // tests too. The raw pointer serves for the edit while keep holds the object.
        auto* copy = new Orvik::CMM::cProfile(*working);
        const Orvik::CMM::cProfile::ptr_t keep(copy);
        copy->setTag(Orvik::CMM::makeSignature("desc"), description);
        PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {4, 4});
        plane.setProfile(Orvik::CMM::toProfileRef(keep));
        const QByteArray file = saveToBytes(plane, {});
        QByteArray report;
        EXPECT_TRUE(pngcheckPasses(file, &report)) << report.toStdString();
        const Loaded back = loadPng(file);
        ASSERT_TRUE(back.ok);
        EXPECT_TRUE(back.profile);
    }
}

namespace {
// A device that cannot seek, as the vector writer's.
class SequentialSink : public QIODevice {
public:
    // QIODevice refuses to seek on a sequential device, so a writer that went back to fill in a
    // length or a CRC would fail here.
    bool isSequential() const override { return true; }
    QByteArray bytes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Reports the whole block as taken, so partial writes are not part of this test.
    qint64 writeData(const char* data, qint64 n) override
    {
        bytes.append(data, int(n));
        return n;
    }
};
} // namespace

TEST(PngSave, IntoASequentialDevice)
{
    const PixelPlane plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {9, 8});
    SequentialSink device;
    device.open(QIODevice::WriteOnly);
    FileFormatPNG format;
    SaveSetup s;
    s.interlaced = true;
    // Interlacing makes the rows leave in pass order, yet the output must still go out front to
    // back. The plane has alpha, so its pixels compare without adjustment.
    ASSERT_TRUE(savePlane(format, plane, &device, s));
    EXPECT_EQ(libpngDecode(device.bytes).px, planeRgba(plane).px);
}

TEST(PngRegistry, LoadsImageMagickFilesAndKeepsTheOldFileOnFailure)
{
    // Registration comes before the manager is built, whose list of formats is expected to be
    // filled right away.
    registerFileFormatPNG();
    FileFormatManager manager(false, false, false, true);
    manager.setSilent(true);
    ASSERT_FALSE(manager.formats().empty());
    QTemporaryDir dir;
    const QString path = dir.filePath("m.png");
    ASSERT_TRUE(runTool("convert", {"-size", "17x9", "gradient:red-blue", path}));
    Orvik::Document::DocumentList list;
    ASSERT_TRUE(manager.loadFile(path, list, nullptr)) << manager.lastError().toStdString();
    ASSERT_EQ(list.snapshots.documents.size(), 1u);
    const auto* doc = list.current();
    ASSERT_NE(doc, nullptr);
    const auto& hints = doc->GetMetaData()->GetSection("/TMP/FileHints");
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->GetValue("FileFormat").toString(), "PNG");

    // A save that fails leaves the target as it was.
    const QByteArray before = OrvikTest::fileBytes(path);
    FileFormatBase* png = manager.pickFormat("png", 1, 0, true);
    ASSERT_NE(png, nullptr);
    SaveOptionsRef o = png->CreateSaveOptions(2, kTypeUInt8, {40, 30}, FeatureAlpha, 0, QStringLiteral("PngSaveTest"));
    // The new image is 40x30 and the file on disk 17x9, so even a partial overwrite would show in
    // the byte comparison.
    o.data()->m_Plane = patternPlane(ChannelSet(0x201C), kTypeUInt8, {40, 30});
    o.data()->m_FileName = path;
    ProgressData cancelled;
    // Cancelled before the save starts, which makes the failure certain and independent of timing.
    // The message checked below proves that the save stopped for this reason and not for another.
    cancelled.cancel();
    EXPECT_FALSE(manager.saveFile(o.data(), &cancelled));
    EXPECT_EQ(png->m_LastError.toStdString(), "Canceled by user");
    EXPECT_EQ(OrvikTest::fileBytes(path), before);
    // Takes the factory out again, as the registration is global and would reach tests that run
    // later in the same process.
    setFormatFactory(FormatPNG, nullptr);
}

// Transparency left out by choice: the file has the colour type without
// alpha and rows of colour samples only, whatever the plane holds.
TEST(PngSave, AlphaLeftOutByChoiceMatchesLibpng)
{
    const Orvik::ISize sizes[] = {{1, 7}, {7, 1}, {13, 5}};
    for (const auto& [set, type] : {std::pair{ChannelSet(0x2002), kTypeUInt8}, std::pair{ChannelSet(0x2002), kTypeUInt16},
                                    std::pair{ChannelSet(0x201C), kTypeUInt8}, std::pair{ChannelSet(0x201C), kTypeUInt16}})
        for (const Orvik::ISize size : sizes)
            for (bool interlaced : {false, true}) {
                SCOPED_TRACE(testing::Message() << "set " << set.bits() << " type " << type << " " << size.width << "x"
                                                << size.height << (interlaced ? " interlaced" : ""));
                const PixelPlane plane = patternPlane(set, type, size);
                SaveSetup s;
                s.alphaFeature = false;
                s.interlaced = interlaced;
                s.profileFeature = false;
                const QByteArray file = saveToBytes(plane, s);
                ASSERT_FALSE(file.isEmpty());
                QByteArray report;
                EXPECT_TRUE(pngcheckPasses(file, &report)) << report.toStdString();
                EXPECT_EQ(std::uint8_t(chunksOf(file)[0].data[9]), set.contains(kChGray) ? 0 : 2);
                // The colours must come out as stored in the plane, not multiplied by the alpha
                // that is dropped; only the alpha of the expectation is raised to the maximum.
                const Rgba opaque = withFullAlpha(planeRgba(plane), type == kTypeUInt16 ? 65535 : 255);
                EXPECT_EQ(libpngDecode(file).px, opaque.px);
            }
}
