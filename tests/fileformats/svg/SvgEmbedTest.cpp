// The base64 device (RFC 4648 vectors, QByteArray's decoder as the
// reference) and embedded PNG pictures checked by base64 -d and pngcheck.

#include "SvgTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/svg/Base64Device.h"
#include "fileformats/svg/SvgImage.h"
#include "fileformats/svg/SvgOutput.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::PixelPlane;

// Encodes bytes in several writes. The pieces argument sets the step, not an exact count: 6 bytes
// in 3 pieces go as 2 + 2 + 2, but 5 bytes get a step of 1 and five writes.
QByteArray encodedBy64Device(const QByteArray& bytes, int pieces)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Base64Device device(&out, 0);
    EXPECT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const int step = std::max(1, int(bytes.size()) / std::max(1, pieces));
    for (int i = 0; i < bytes.size(); i += step)
        device.write(bytes.mid(i, step));
    // Closing writes out what is still held back, with its padding, so the result must be read
    // after it.
    device.close();
    return out.data();
}

// Decodes text in reads of chunk bytes, which must not exceed the 64-byte buffer. Sizes such as 1
// and 5 make reads end inside a decoded group of three bytes.
QByteArray decodedBy64Device(const QByteArray& text, qint64 chunk)
{
    QBuffer in;
    in.setData(text);
    in.open(QIODevice::ReadOnly);
    Base64Device device(&in, 0);
    EXPECT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    QByteArray out;
    char buffer[64];
    // Keeps a device that never reports its end from hanging the test. The limit still leaves room
    // for the 100000 bytes read 5 at a time further down.
    for (int guard = 0; guard < 100000; ++guard) {
        const qint64 n = device.read(buffer, chunk);
        if (n <= 0)
            break;
        out.append(buffer, int(n));
    }
    return out;
}

TEST(SvgBase64, EncodingPaddingAndBlocks)
{
    const struct {
        const char* in;
        const char* out;
    } rows[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& r : rows)
        for (int pieces : {1, 3, 6})
            EXPECT_EQ(encodedBy64Device(r.in, pieces), QByteArray(r.out)) << r.in << " in " << pieces;
    // Across several blocks, in odd pieces.
    QByteArray big(Base64Device::kBlockSize * 2 + 7, '\0');
    // The shift changes the pattern every 256 bytes, so a repeated or swapped block would not
    // compare equal.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + (i >> 8));
    EXPECT_EQ(encodedBy64Device(big, 13), big.toBase64());
}

TEST(SvgBase64, DecodingSkipsOthersAndEndsAtTheEnd)
{
    EXPECT_EQ(decodedBy64Device("Zm9v\r\nYm Fy", 64), "foobar");
    EXPECT_EQ(decodedBy64Device("Zm9\tvYg==", 1), "foob");
    EXPECT_EQ(decodedBy64Device("Zm9vYmE=", 5), "fooba");
    // Unpadded text ends with its last whole byte; non-alphabet bytes are skipped.
    EXPECT_EQ(decodedBy64Device("Zm9vYmE", 64), "fooba");
    EXPECT_EQ(decodedBy64Device("Zm*9v!", 64), "foo");
    EXPECT_EQ(decodedBy64Device("", 64), "");
    QBuffer in;
    in.setData("Zg==");
    in.open(QIODevice::ReadOnly);
    Base64Device device(&in, 0);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    char b[8];
    EXPECT_EQ(device.read(b, 8), 1);
    EXPECT_TRUE(device.atEnd());
    EXPECT_EQ(device.read(b, 8), 0);
    // Four characters of text give a size of 3 although just one byte decodes, so size() is no
    // measure of the decoded length.
    EXPECT_EQ(device.size(), 3);
}

// The pictures' reader decodes by the same rule as the device, malformed
// text included, through its whole-group path as well.
TEST(SvgBase64, ThePicturesReaderDecodesAsTheDevice)
{
    QByteArray plain;
    for (int i = 0; i < 100000; ++i)
        plain += char((i * 131) ^ (i >> 5));
    QByteArray padded = plain.toBase64();
    // The first 90000 characters are whole groups and give 90000 / 4 * 3 = 67500 bytes. The '='
    // then follows a lone character, which makes no byte, and ends the data; the valid group after
    // it must not be decoded.
    padded.insert(90001, "=Zm9v");
    QByteArray noisy = plain.toBase64();
    // Goes from back to front, so an insertion does not shift the places still to come. The odd
    // step alternates between the two kinds of junk and moves through all four positions of a
    // group.
    for (int at = noisy.size() - 1000; at > 0; at -= 997)
        noisy.insert(at, at % 2 ? "\r\n" : "*\x80");
    // A lone "Z" carries 6 bits and gives nothing, "Zg" carries 12 and gives one byte, and text
    // after a '=' is ignored.
    const struct {
        QByteArray text;
        QByteArray plain;
    } rows[] = {
        {"Zm9v\r\nYm Fy", "foobar"}, {"Zm9vYmE", "fooba"}, {"Zm*9v!", "foo"}, {"", ""},
        {"Z", ""}, {"Zg", "f"}, {"Zg=Zm9v", "f"}, {"====", ""}, {"\x80\xffZm9v", "foo"},
        {padded, plain.left(67500)}, {noisy, plain},
    };
    for (const auto& r : rows) {
        // Names the failing row by its first 16 characters only, as two of the texts are very
        // long.
        SCOPED_TRACE(r.text.left(16).toStdString());
        EXPECT_EQ(decodedBy64Device(r.text, 5), r.plain);
        ImageData reader(std::make_unique<ImageLoaderMemory>(r.text.constData(), r.text.size()));
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        EXPECT_EQ(reader.readAll(), r.plain);
    }
}

// Takes three bytes of four: a full disk under the encoder.
struct ThreeOfFour : QIODevice {
    ThreeOfFour() { open(QIODevice::WriteOnly); }
    qint64 readData(char*, qint64) override { return -1; }
    // Reports one byte too few for writes of four or more, while shorter writes pass whole.
    qint64 writeData(const char*, qint64 n) override { return n >= 4 ? n - 1 : n; }
};

TEST(SvgBase64, ShortInnerWritesAreWriteErrors)
{
    ThreeOfFour inner;
    {
        Base64Device device(&inner, 0);
        ASSERT_TRUE(device.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Two bytes are no full group, so they are held back and this write must not throw.
        // Closing turns them into the four characters "YWI=", of which the inner device takes
        // three.
        device.write("ab", 2);
        try {
            device.close();
            ADD_FAILURE() << "close passed";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), "Write error!");
        }
    }
    // An embedded picture over the same device.
    PixelPlane plane(Orvik::DataStorage::ChannelSet(0x201C), Orvik::DataStorage::kTypeUInt8, {4, 4});
    try {
        SVG::writeEmbeddedPng(&inner, plane);
        ADD_FAILURE() << "a short write passed";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), "Write error!");
    }
    // A destructor that meets the failure does not throw.
    { // NOLINT
        Base64Device device(&inner, 0);
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        // The held byte is first written when the block ends and the destructor runs. An exception
        // leaving a destructor would terminate the whole test program.
        device.write("a", 1);
    }
}

// Fills each channel with a byte pattern that depends on x, y and the id, so swapped channels,
// rows or sample bytes would show. Values wrap at 256, and 16-bit samples are filled as two
// separate bytes: byte 1 of row 2 in channel 3 is 37 + 22 + 15 = 74.
PixelPlane rampPlane(int type, std::uint32_t channels, int w, int h)
{
    PixelPlane plane(Orvik::DataStorage::ChannelSet(channels), type, {w, h});
    const int bytes = type == Orvik::DataStorage::kTypeUInt16 ? 2 : 1;
    for (int id : Orvik::DataStorage::ChannelSet(channels)) {
        auto* ch = plane.getWritableChannel(id);
        std::vector<std::uint8_t> row(std::size_t(w * bytes));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w * bytes; ++x)
                row[std::size_t(x)] = std::uint8_t(x * 37 + y * 11 + id * 5);
            Orvik::DataStorage::setData(*ch, {0, y, w, y + 1}, row.data(), 0);
        }
    }
    return plane;
}

// The PNG file inside a data URL, through base64 -d.
QByteArray pngOfDataUrl(const QByteArray& url, bool* ok)
{
    const QByteArray prefix = "data:image/png;base64,";
    *ok = url.startsWith(prefix);
    if (!*ok)
        return {};
    // Decodes with an outside tool, so an error shared by Base64Device's encoder and decoder
    // cannot hide. A wrong prefix has already returned with ok false.
    return SvgTest::runTool("base64", {"-d"}, ok, url.mid(prefix.size()));
}

TEST(SvgEmbeddedPng, SixteenBitsPassPngcheckAndSettingsStay)
{
    FileFormatPNG png;
    {
        // The user's own choices, stored as the PNG options store them.
        SaveOptionsRef o = png.CreateSaveOptions(2, Orvik::DataStorage::kTypeUInt8, {1, 1}, 0, 0, QString());
        // These values are set to differ from what an embedded picture must use. They are expected
        // to last beyond this block, since the end of the test asks for the options again.
        auto* p = dynamic_cast<FileSaveOptionsPNG*>(o.data());
        ASSERT_TRUE(p);
        p->m_Interlaced = true;
        p->m_Resolution = true;
        p->m_Compression = 2;
    }
    for (const auto& [type, channels] :
         {std::pair<int, std::uint32_t>{Orvik::DataStorage::kTypeUInt16, 0x201C},
          {Orvik::DataStorage::kTypeUInt8, 0x2002}, {Orvik::DataStorage::kTypeUInt8, 0x1C}}) {
        const PixelPlane plane = rampPlane(type, channels, 33, 17);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        SVG::writeEmbeddedPng(&out, plane);
        // The data URL has to be one unbroken line.
        EXPECT_FALSE(out.data().contains('\n'));
        bool ok = false;
        const QByteArray file = pngOfDataUrl(out.data(), &ok);
        ASSERT_TRUE(ok) << "base64 -d failed";
        QTemporaryDir dir;
        QFile f(dir.filePath("e.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        // Closed first, so that pngcheck finds the whole file on disk.
        f.close();
        const QByteArray report = SvgTest::runTool("pngcheck", {"-v", f.fileName()}, &ok);
        EXPECT_TRUE(ok) << report.toStdString();
        // IHDR: bit depth at byte 24, colour type at 25, interlace at 28.
        ASSERT_GT(file.size(), 29);
        EXPECT_EQ(int(file[24]), type == Orvik::DataStorage::kTypeUInt16 ? 16 : 8);
        // PNG colour type 6 is RGB with alpha, 4 is gray with alpha and 2 is plain RGB.
        EXPECT_EQ(int(file[25]), channels == 0x201C ? 6 : channels == 0x2002 ? 4 : 2);
        // Not interlaced, and below no pHYs chunk, although the user's stored options ask for both
        // interlacing and resolution.
        EXPECT_EQ(int(file[28]), 0);
        EXPECT_FALSE(report.contains("pHYs")) << report.toStdString();
        // Read back through our own PNG reader: the same samples.
        QBuffer in;
        in.setData(file);
        PixelPlane back;
        ASSERT_TRUE(png.LoadPlane(&in, &back, nullptr, nullptr, nullptr, nullptr));
        // Mask 0x1FFE leaves out alpha, bit 13, so 0x201C is compared as 0x1C; the loop below
        // covers the alpha samples.
        ASSERT_EQ(back.getChannels(Orvik::DataStorage::ChannelSet(0x1FFE)).bits(), channels & 0x1FFE);
        for (int id : Orvik::DataStorage::ChannelSet(channels)) {
            const int bytes = type == Orvik::DataStorage::kTypeUInt16 ? 2 : 1;
            // Samples are compared as raw bytes, 33 * 17 * 2 = 1122 of them for a 16-bit channel.
            std::vector<std::uint8_t> a(std::size_t(33 * 17 * bytes)), b(a.size());
            Orvik::DataStorage::getData(*plane.getChannel(id), plane.rect(), a.data(), 0);
            Orvik::DataStorage::getData(*back.getChannel(id), back.rect(), b.data(), 0);
            EXPECT_EQ(a, b) << "channel " << id;
        }
    }
    // Asks for the options afresh: writing the embedded pictures must not have changed the user's
    // choices.
    SaveOptionsRef o = png.CreateSaveOptions(2, Orvik::DataStorage::kTypeUInt8, {1, 1}, 0, 0, QString());
    const auto* p = dynamic_cast<FileSaveOptionsPNG*>(o.data());
    EXPECT_TRUE(p->m_Interlaced);
    EXPECT_TRUE(p->m_Resolution);
    EXPECT_EQ(p->m_Compression, 2);
}

} // namespace
