// Pictures of image elements: data URLs and linked files (PNG through the
// PNG reader, JPEG after it refuses; QImage's PNG decoder and djpeg are the
// references), the base64 device, and the placement in the user space.

#include "SvgTestSupport.h"
#include "support/FileBytes.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "fileformats/DocumentList.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgImage.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <vector>

namespace svgimage {

using namespace Orvik::Document::FileFormat;
using LayerPtr = std::shared_ptr<SVGLayerStruct>;

// A picture with distinct pixels everywhere, so a shift or a scale shows.
QImage pattern(int w, int h, QRgb tint)
{
    // Red steps by 7 and green by 5, both odd, so modulo 256 red first repeats after 256 columns
    // and green after 256 rows. Within a picture of up to 256 by 256 no two pixels share both
    // values, which is what lets a shifted or scaled copy fail the comparison.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7 + qRed(tint)) & 255, (y * 5 + qGreen(tint)) & 255, (x ^ y) & 255));
    return img;
}

// Encodes in memory. The buffer uses its own byte array, and the returned QByteArray shares that
// data by reference count, so it stays valid after the buffer is gone.
QByteArray png(const QImage& img)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return b.data();
}

// Binary PPM, the input for cjpeg: a text header, one white space after the 255, then three raw
// bytes per pixel from the top row down. A 16 by 12 picture gives 13 header bytes and 576 pixel
// bytes.
QByteArray ppm(const QImage& img)
{
    QByteArray out = "P6\n" + QByteArray::number(img.width()) + ' ' + QByteArray::number(img.height()) + "\n255\n";
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            out += char(qRed(p));
            out += char(qGreen(p));
            out += char(qBlue(p));
        }
    return out;
}

// The plane's red, green and blue per pixel.
std::vector<int> rgbOf(const Orvik::DataStorage::PixelPlane& plane)
{
    const int n = plane.width() * plane.height();
    // Starts at -1, which no 8-bit sample can be. A channel the plane lacks keeps that value, so
    // the comparison with the expected pixels fails instead of matching black by chance.
    std::vector<int> out(std::size_t(n) * 3, -1);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int c = 0; c < 3; ++c) {
        const Orvik::DataStorage::DataChannel* ch = plane.getChannel(2 + c);
        if (!ch)
            continue;
        // Copies the channel's whole rectangle into a buffer sized from the plane, so the channel
        // must not be larger than the plane.
        Orvik::DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
        for (int i = 0; i < n; ++i)
            out[std::size_t(i) * 3 + std::size_t(c)] = bytes[std::size_t(i)];
    }
    return out;
}

// Uses the same row order and interleaving as the overload for planes, so the two vectors can be
// compared directly.
std::vector<int> rgbOf(const QImage& image)
{
    std::vector<int> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            out.insert(out.end(), {qRed(p), qGreen(p), qBlue(p)});
        }
    return out;
}

// The djpeg decode of a JPEG, as a PPM read back.
QImage djpeg(const QByteArray& jpeg)
{
    bool ok = false;
    const QByteArray out = SvgTest::runTool("djpeg", {"-pnm"}, &ok, jpeg);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and only compile
    // in functions returning void. The caller goes on after a failure here.
    EXPECT_TRUE(ok) << "djpeg failed";
    return QImage::fromData(out, "PPM").convertToFormat(QImage::Format_RGB32);
}

// JPEG at quality 90 changes the pixels, so the result cannot be compared with img itself; the
// tests compare with what djpeg decodes from these same bytes.
QByteArray cjpeg(const QImage& img)
{
    bool ok = false;
    const QByteArray out = SvgTest::runTool("cjpeg", {"-quality", "90"}, &ok, ppm(img));
    EXPECT_TRUE(ok) << "cjpeg failed";
    return out;
}

// The SVG written into dir and read from the file, so linked names resolve
// beside it; the image records of its root.
struct FileRead {
    // Writes, opens and reads in one go, so the object is ready for image() once built. Each new
    // FileRead on the same folder overwrites doc.svg. The default size of 400 by 300 is what
    // percentages in the placement rows are taken of.
    FileRead(const QTemporaryDir& dir, const QByteArray& body, const QByteArray& size = "width='400' height='300'")
    {
        OrvikTest::writeFileBytes(dir.filePath("doc.svg"),
                                  "<svg xmlns:xlink='http://www.w3.org/1999/xlink' " + size + ">" + body +
                                      "</svg>");
        file.setFileName(dir.filePath("doc.svg"));
        file.open(QIODevice::ReadOnly);
        svg = std::make_unique<SvgFileStruct>(&file);
        svg->readDocument();
    }
    // The first image record at any depth, or null.
    LayerPtr image() const { return find(svg->root); }
    // Depth first in document order: a child is tested before its own children, and these before
    // its next sibling. The record passed in is not tested itself.
    static LayerPtr find(const LayerPtr& r)
    {
        for (const LayerPtr& c : r->children) {
            if (c->kind == SVGLayerStruct::Image)
                return c;
            if (LayerPtr f = find(c))
                return f;
        }
        return {};
    }
    // Must stay declared before svg. Members are destroyed in reverse order, so the reader goes
    // first and never outlives the device whose address it was given.
    QFile file;
    std::unique_ptr<SvgFileStruct> svg;
};

// The reference goes into single quotes as it stands, so it must already be escaped for XML and
// hold no apostrophe. Further attributes come before it.
QByteArray imageElement(const QByteArray& href, const QByteArray& more = {})
{
    return "<image " + more + " xlink:href='" + href + "'/>";
}

// Base64 with a line break every 60 characters and spaces here and there.
QByteArray wrapped(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (int i = 0; i < b64.size(); i += 60)
        out += b64.mid(i, 60) + (i % 120 ? "\n  " : "\r\n");
    return out;
}

TEST(SvgPictures, ReferencesTable)
{
    QTemporaryDir dir;
    const QImage blue = pattern(16, 12, qRgb(0, 0, 200));
    const QImage red = pattern(16, 12, qRgb(200, 0, 0));
    const QImage other = pattern(9, 7, qRgb(0, 90, 0));
    const QByteArray bluePng = png(blue);
    OrvikTest::assertWriteFile(dir.filePath("images/photo.png"), bluePng, OrvikTest::Folder::Make);
    // Same file name as the picture in the sub-folder but 9 by 7 pixels, so the size and pixels
    // show which of the two a reference reached.
    OrvikTest::assertWriteFile(dir.filePath("photo.png"), png(other), OrvikTest::Folder::Make);
    OrvikTest::assertWriteFile(dir.filePath("a,b.png"), bluePng, OrvikTest::Folder::Make);
    const QByteArray jpeg = cjpeg(red);
    const QImage jpegPixels = djpeg(jpeg);
    // A pipe without a writer: a plain blocking open for reading would wait on it without end, so
    // the reader has to turn it down without such an open.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
    // The working folder holds a different images/photo.png: a relative
    // name must not find it.
    QTemporaryDir work;
    OrvikTest::assertWriteFile(work.filePath("images/photo.png"), png(red), OrvikTest::Folder::Make);
    // The working folder belongs to the process and not to the test, so the old one is remembered
    // and set again after the last row.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());

    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    // The expected pictures are pointers to the locals above. Some rows prove a choice by making
    // the other one fail: where both reference attributes are given, the plain one names a missing
    // file, and the name with a comma would be cut short if it were split like a data URL.
    const struct {
        const char* name;
        QByteArray element;
        const QImage* expected; // null: no picture
    } rows[] = {
        {"PNG data URL, wrapped", imageElement("data:image/png;base64," + wrapped(bluePng)), &blue},
        {"JPEG after the PNG refusal", imageElement("data:image/jpeg;base64," + jpeg.toBase64()),
         &jpegPixels},
        {"GIF", imageElement("data:image/gif;base64," + gif.toBase64()), nullptr},
        {"SVG payload", imageElement("data:image/svg+xml;base64," + QByteArray("<svg/>").toBase64()),
         nullptr},
        {"plain SVG text", imageElement("data:image/svg+xml;utf8,&lt;svg/&gt;"), nullptr},
        {"truncated payload",
         imageElement("data:image/png;base64," + bluePng.left(bluePng.size() / 2).toBase64()), nullptr},
        {"sub-folder beside the SVG", imageElement("images/photo.png"), &blue},
        {"last-section fallback", imageElement("elsewhere/photo.png"), &other},
        {"backslash path", imageElement("images\\photo.png"), &blue},
        {"absolute path", imageElement(QFile::encodeName(dir.filePath("images/photo.png"))), &blue},
        {"file URL", imageElement("file://" + QFile::encodeName(dir.filePath("images/photo.png"))), &blue},
        {"network URL", imageElement("https://example.invalid/photo.png"), nullptr},
        {"missing file", imageElement("nothing.png"), nullptr},
        {"FIFO", imageElement("pipe.png"), nullptr},
        {"name with a comma", imageElement("a,b.png"), &blue},
        {"href without prefix", "<image href='images/photo.png'/>", &blue},
        {"xlink:href before href", "<image href='nothing.png' xlink:href='images/photo.png'/>", &blue},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QElapsedTimer timer;
        timer.start();
        FileRead read(dir, row.element);
        // FileRead does the whole load in its constructor, so the time covers opening, decoding
        // and refusing. It is checked only once the constructor has returned.
        EXPECT_LT(timer.elapsed(), 5000);
        const LayerPtr image = read.image();
        // A reference without a usable picture must leave no image record at all, not a record
        // with an empty plane.
        if (!row.expected) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->image);
        EXPECT_EQ(image->image->width(), row.expected->width());
        EXPECT_EQ(image->image->height(), row.expected->height());
        // Compared value for value without a tolerance, for the JPEG too: its decode has to agree
        // with djpeg's to the last bit.
        EXPECT_TRUE(rgbOf(*image->image) == rgbOf(*row.expected));
        EXPECT_TRUE(image->image->profile());
    }
    QDir::setCurrent(previous);
}

// A reference base64 decoder on valid text, pads ending the data, and
// nothing past the end however the device is read.
TEST(SvgPictures, Base64Device)
{
    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data += char((i * 37) ^ (i >> 3));
    // The four lengths cover the possible endings of base64: 999 is 333 full groups of three and
    // needs no pad, 998 leaves two bytes and takes one pad, 1000 and 997 leave one byte and take
    // two.
    for (int cut : {1000, 999, 998, 997}) {
        SCOPED_TRACE(cut);
        const QByteArray plain = data.left(cut);
        const QByteArray encoded = wrapped(plain);
        ImageData device(std::make_unique<ImageLoaderMemory>(encoded.constData(), encoded.size()));
        // Unbuffered keeps QIODevice from serving reads out of its own buffer, so the small reads
        // and the seeks below reach the device's own code.
        ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // The size is worked out from the encoded length, white space and pads included, so it is
        // an upper bound. For 1000 bytes the 1393 characters give 1044, and only reading to the
        // end shows the true length.
        EXPECT_EQ(device.size(), encoded.size() * 3 / 4);
        QByteArray got;
        // Seven is no multiple of three, so reads end in the middle of a decoded group and the
        // rest of that group has to be carried into the next read.
        char chunk[7];
        qint64 n = 0;
        while ((n = device.read(chunk, sizeof chunk)) > 0)
            got.append(chunk, int(n));
        EXPECT_EQ(got, plain);
        EXPECT_EQ(device.read(chunk, sizeof chunk), 0);
        // Seeking back and forth gives the same bytes again.
        ASSERT_TRUE(device.seek(500));
        // Byte 500 is the last of its group of three (166 * 3 + 2), while byte 3 below starts one,
        // so both a seek into a group and one to its edge are covered, each going backwards.
        EXPECT_EQ(device.read(10), plain.mid(500, 10));
        ASSERT_TRUE(device.seek(3));
        EXPECT_EQ(device.read(4), plain.mid(3, 4));
        // Far enough in for restart points: back to one, then forward.
        QByteArray big;
        for (int i = 0; i < 300000; ++i)
            big += char((i * 131) ^ (i >> 7));
        const QByteArray bigEncoded = wrapped(big);
        ImageData far(std::make_unique<ImageLoaderMemory>(bigEncoded.constData(), bigEncoded.size()));
        far.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        EXPECT_EQ(far.readAll(), big);
        for (qint64 at : {qint64(250001), qint64(70000), qint64(131072), qint64(0), qint64(299999)}) {
            ASSERT_TRUE(far.seek(at)) << at;
            // At 299999 only one byte is left; both the read and mid() then return that single
            // byte instead of five.
            EXPECT_EQ(far.read(5), big.mid(int(at), 5)) << at;
            // Straight there from the start: skipped by counting characters.
            ImageData fresh(std::make_unique<ImageLoaderMemory>(bigEncoded.constData(), bigEncoded.size()));
            fresh.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            ASSERT_TRUE(fresh.seek(at)) << at;
            EXPECT_EQ(fresh.read(5), big.mid(int(at), 5)) << at;
        }
        // Past the data's end the seek fails.
        ImageData beyond(std::make_unique<ImageLoaderMemory>(encoded.constData(), encoded.size()));
        beyond.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // For 1000 bytes this is position 1002: still below the reported size of 1044 but behind
        // the decoded data. The seek therefore has to notice the real end and cannot rely on
        // size().
        EXPECT_FALSE(beyond.seek(cut + 2));
        EXPECT_FALSE(device.seek(encoded.size()));
    }
    // From the reader's stream, the payload after a prefix: the same bytes.
    const QByteArray encoded = wrapped(data);
    SvgTest::Reader reader("<svg/>" + encoded);
    // Six is the length of the prefix put in front of the payload, so the loader starts at the
    // first base64 character.
    ImageData fromStream(std::make_unique<ImageLoaderFile>(*reader.svg, 6, encoded.size()));
    fromStream.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    EXPECT_EQ(fromStream.readAll(), data);
    // Garbage decodes to something short, never beyond its size.
    const QByteArray garbage = "!!@@##$$%%^^&&**(())";
    ImageData device(std::make_unique<ImageLoaderMemory>(garbage.constData(), garbage.size()));
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // None of these characters belongs to the base64 alphabet, so nothing is decoded although
    // size() for 20 characters would be 15.
    EXPECT_EQ(device.readAll(), QByteArray());
}

TEST(SvgPictures, PlacementRows)
{
    QTemporaryDir dir;
    const QImage square = pattern(100, 100, qRgb(10, 20, 30));
    OrvikTest::assertWriteFile(dir.filePath("sq.png"), png(square), OrvikTest::Folder::Make);
    using Orvik::DPoint;
    // Scale and origin say where the 100 by 100 picture lands. In the first row the box of 200 by
    // 100 allows a scale of min(2, 1) = 1 and leaves 100 units of width; half of that plus x = 10
    // gives 60. At the end of a box 300 high the spare 200 plus y = 5 gives 205.
    const struct {
        const char* name;
        QByteArray element;
        DPoint scale;
        DPoint origin;
    } rows[] = {
        {"aspect kept, centred in the box",
         imageElement("sq.png", "x='10' y='5' width='200' height='100'"),
         {1, 1},
         {60, 5}},
        {"aspect kept, at the end",
         imageElement("sq.png", "y='5' width='100' height='300' preserveAspectRatio='xMinYMax'"),
         {1, 1},
         {0, 205}},
        {"none fills the box",
         imageElement("sq.png", "width='200' height='100' preserveAspectRatio='none'"),
         {2, 1},
         {0, 0}},
        {"slice fitted like a meet",
         imageElement("sq.png", "width='200' height='100' preserveAspectRatio='xMidYMid slice'"),
         {1, 1},
         {50, 0}},
        {"own size without a box", imageElement("sq.png", "x='3'"), {1, 1}, {3, 0}},
        {"50% of the drawing's width",
         imageElement("sq.png", "width='50%' height='100' preserveAspectRatio='none'"),
         {2, 1},
         {0, 0}},
        {"under a transform",
         "<g transform='translate(7 9)'>" + imageElement("sq.png", "width='50' height='50'") + "</g>",
         {0.5, 0.5},
         {7, 9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FileRead read(dir, row.element);
        const LayerPtr image = read.image();
        ASSERT_TRUE(image);
        // The transform takes picture pixels to the drawing, so mapping two opposite corners
        // yields the origin and, from their distance over 100, the scale per axis. That is enough
        // because no row turns or skews the picture.
        const DPoint o = image->transform.map({0, 0});
        const DPoint e = image->transform.map({100, 100});
        EXPECT_NEAR(o.x, row.origin.x, 1e-9);
        EXPECT_NEAR(o.y, row.origin.y, 1e-9);
        EXPECT_NEAR((e.x - o.x) / 100, row.scale.x, 1e-9);
        EXPECT_NEAR((e.y - o.y) / 100, row.scale.y, 1e-9);
    }
    // The picture's own opacity, not the group's on top of it.
    FileRead faded(dir, "<g opacity='0.5'>" + imageElement("sq.png", "opacity='0.25'") + "</g>");
    ASSERT_TRUE(faded.image());
    // A value of 0.125 would mean that the group's 0.5 had been multiplied in. 0.25 is exact in
    // binary, so plain equality will do.
    EXPECT_EQ(faded.image()->opacity, 0.25);
}

// Through LoadData and LoadPlane: the picture's own pixels at scale 1, and
// a singular one left out.
TEST(SvgPictures, LoadedAsRasterLayers)
{
    const QImage blue = pattern(20, 10, qRgb(0, 0, 200));
    const QByteArray svg = "<svg xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='30'>"
                           "<image id='pic' x='5' y='6' xlink:href='data:image/png;base64," +
                           png(blue).toBase64() +
                           "'/><image id='flat' transform='scale(0)' xlink:href='data:image/png;base64," +
                           png(blue).toBase64() + "'/></svg>";
    Orvik::Document::DocumentList documents;
    const auto* root = SvgTest::loadedRoot(svg, documents);
    ASSERT_TRUE(root);
    // A scale of 0 has no inverse, so there is no way back from the drawing to that picture's
    // pixels; only the first image becomes a layer.
    ASSERT_EQ(root->Children().size(), 1u);
    EXPECT_EQ(root->Children()[0]->GetName(), "pic");
    EXPECT_EQ(root->Children()[0]->GetKind(), Orvik::Document::Layer::KindRaster);

    const Orvik::DataStorage::PixelPlane plane = SvgTest::loadedComposite(svg);
    ASSERT_EQ(plane.width(), 40);
    const std::vector<int> all = rgbOf(plane);
    // Cuts the 20 by 10 block at (5, 6) out of the 40 wide composite, in the order rgbOf uses for
    // the source picture. Its first sample is at (6 * 40 + 5) * 3 = 735; the width asserted above
    // guards this arithmetic.
    std::vector<int> inside;
    for (int y = 6; y < 16; ++y)
        for (int x = 5; x < 25; ++x)
            for (int c = 0; c < 3; ++c)
                inside.push_back(all[std::size_t((y * 40 + x) * 3 + c)]);
    EXPECT_TRUE(inside == rgbOf(blue));
}

} // namespace svgimage
