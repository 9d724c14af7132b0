// Our files through libtiff's tools and ImageMagick, and theirs through our
// reader: the directories are accepted, the pixels are the same (JPEG
// within two levels), straight alpha stays straight.
#include "TiffFormatTestSupport.h"

#include "document/MetaData.h"
#include "support/GimpHome.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace TiffFormatTest;

Orvik::Document::MetaData::ptr_t someMetadata()
{
    using Orvik::Document::MetaData;
    MetaData::ptr_t meta(new MetaData);
    // Writing goes through detach(), on the outer pointer and again on each section; the reading
    // tests below use GetSection() and GetValue() without it.
    MetaData& m = *meta.detach();
    m.SectionForEdit("/STD").detach()->SetValue("Make", QStringLiteral("Maker"));
    m.SectionForEdit("/STD").detach()->SetValue("Copyright", QStringLiteral("Someone"));
    m.SectionForEdit("/EXIF").detach()->SetValue("ExposureTime", 0.01);
    m.SectionForEdit("/GPS").detach()->SetValue("GPSVersionID", QByteArrayLiteral("2.2.0.0"));
    m.SectionForEdit("/XMP").detach()->SetValue(
        "XMLPacket", QByteArrayLiteral("<x:xmpmeta xmlns:x='adobe:ns:meta/'></x:xmpmeta>"));
    return meta;
}

TEST(TiffInterop, LibtiffToolsAcceptOurDirectories)
{
    // The two byte-order marks of a TIFF header, II for little-endian and MM for big-endian. The
    // tools have to read both alike, so the checks in the loop do not depend on the order.
    for (std::uint16_t order : {std::uint16_t(0x4949), std::uint16_t(0x4D4D)}) {
        SaveSetup s;
        s.metadata = someMetadata();
        s.compression = 5;
        s.order = order;
        const Saved saved = saveTiff(patternPlane(kRgb | kAlpha, -1, 33, 21), s);
        ASSERT_TRUE(saved.ok);
        TempFile file(saved.bytes);
        QByteArray info, dump;
        EXPECT_TRUE(runTool(QStringLiteral("tiffinfo"), {QStringLiteral("-D"), file.path}, &info));
        EXPECT_TRUE(runTool(QStringLiteral("tiffdump"), {file.path}, &dump));
        // A libtiff warning does not by itself make a tool fail, so success of the run is not
        // enough and the printed text is searched as well.
        for (const QByteArray& out : {info, dump}) {
            EXPECT_FALSE(out.contains("Warning")) << out.toStdString();
            EXPECT_FALSE(out.contains("Error")) << out.toStdString();
        }
        // This is tiffinfo's name for straight alpha in ExtraSamples. If the extra sample were
        // marked as associated, readers would take the colours as already multiplied by alpha.
        EXPECT_TRUE(info.contains("unassoc-alpha")) << info.toStdString();
        EXPECT_TRUE(info.contains("EXIFIFDOffset") || info.contains("EXIF")) << info.toStdString();
        // One bit depth per sample, as TIFF 6.0 asks (directory 0 comes first).
        const int bits = dump.indexOf("BitsPerSample (258)");
        // Cuts the dump from the tag's name to the end of its line. The text after the type is the
        // count and then the values: 4<8 8 8 8> is four entries for RGB plus alpha. A single 8
        // shared by the samples would fail here.
        EXPECT_EQ(dump.mid(bits, dump.indexOf('\n', bits) - bits), "BitsPerSample (258) SHORT (3) 4<8 8 8 8>");
        // tiffcmp finds our pixels equal to libtiff's uncompressed copy.
        const QString copy = file.sibling(QStringLiteral("copy.tif"));
        // An assertion, since tiffcmp below needs the copy to exist.
        ASSERT_TRUE(runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("none"), file.path, copy}));
        QByteArray cmp;
        // With -t tiffcmp ignores differences between the directory tags. The copy is
        // uncompressed, so its tags must differ from ours while the pixels may not.
        EXPECT_TRUE(runTool(QStringLiteral("tiffcmp"), {QStringLiteral("-t"), file.path, copy}, &cmp))
            << cmp.toStdString();
    }
    // Float samples name their format once per sample too.
    const Saved saved = saveTiff(patternPlane(kRgb, -3, 8, 8));
    ASSERT_TRUE(saved.ok);
    TempFile file(saved.bytes);
    QByteArray dump;
    EXPECT_TRUE(runTool(QStringLiteral("tiffdump"), {file.path}, &dump));
    const int format = dump.indexOf("SampleFormat (339)");
    // Three entries for three channels, each holding 3, the TIFF code for IEEE floating point.
    // Without the tag a reader would take the samples for unsigned integers, which is the default.
    EXPECT_EQ(dump.mid(format, dump.indexOf('\n', format) - format), "SampleFormat (339) SHORT (3) 3<3 3 3>");
}

// Two checks with different readers: ImageMagick for the alpha handling on a flat translucent
// plane, then tiff2rgba for the exact colours of an opaque pattern.
TEST(TiffInterop, Tiff2RgbaAndImageMagickSeeOurColours)
{
    // Straight (200, 100, 50) at alpha 128 must not be un-premultiplied.
    PixelPlane plane(ChannelSet(kRgb | kAlpha), -1, Orvik::ISize{4, 4});
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 16; ++i)
        px.insert(px.end(), {200, 100, 50, 128});
    Orvik::DataStorage::tSetData(plane, plane.rect(), px.data(), 0, PixelFormat(ChannelSet(kRgb | kAlpha), -1));
    const Saved saved = saveTiff(plane);
    ASSERT_TRUE(saved.ok);
    TempFile file(saved.bytes);
    QByteArray text;
    // The [0] keeps convert to the first directory of the file, and txt:- prints one line of text
    // per pixel to standard output, which is where the colour is looked for.
    ASSERT_TRUE(runTool(QStringLiteral("convert"), {file.path + QStringLiteral("[0]"), QStringLiteral("txt:-")}, &text));
    // A reader that took the colours as premultiplied would divide them by 128/255: 100 would come
    // out near 199, 50 near 100, and 200 would clip at 255.
    EXPECT_TRUE(text.contains("(200,100,50,128)")) << text.toStdString();

    const Saved rgb = saveTiff(patternPlane(kRgb, -1, 37, 23));
    TempFile opaque(rgb.bytes);
    const QString out = opaque.sibling(QStringLiteral("rgba.tif"));
    ASSERT_TRUE(runTool(QStringLiteral("tiff2rgba"), {QStringLiteral("-c"), QStringLiteral("none"), opaque.path, out}));
    const std::vector<std::uint8_t> rgba = libtiffImage(OrvikTest::fileBytes(out));
    const std::vector<std::uint8_t> want = samplesOf<std::uint8_t>(patternPlane(kRgb, -1, 37, 23), kRgb, -1);
    // tiff2rgba writes four samples per pixel where the pattern has three. For 37 x 23 pixels that
    // is 2553 wanted samples against 3404 read. The size must hold before the loop below indexes
    // both arrays.
    ASSERT_EQ(rgba.size(), want.size() / 3 * 4);
    // The two arrays advance by 4 and by 3 samples per pixel; the fourth sample of the tool's
    // output, its alpha, is not compared.
    for (std::size_t p = 0; p < want.size() / 3; ++p)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(rgba[4 * p + std::size_t(c)], want[3 * p + std::size_t(c)]) << p;
}

// Interleaved samples as an outside reader decodes a file: ImageMagick
// and vips write them raw, host byte order, at the file's depth.
QByteArray outsideSamples(const QString& tool, const TempFile& file, int bits, int samples)
{
    // The output is named after the tool, so the raw files that convert and vips write beside the
    // same input do not overwrite each other.
    const QString out = file.sibling(tool + QStringLiteral(".raw"));
    QByteArray log;
    bool ok = false;
    // The vips branch takes neither a depth nor a channel map: rawsave writes the samples in the
    // type the file has. So bits and samples matter to ImageMagick alone, and a caller using vips
    // must expect the file's own sample size.
    if (tool == QLatin1String("vips")) {
        ok = runTool(QStringLiteral("vips"), {QStringLiteral("rawsave"), file.path, out}, &log);
    } else {
        // The prefix selects ImageMagick's raw writer and with it the channels written: rgba:
        // gives four samples per pixel, rgb: three. It must agree with the channel count the
        // caller uses for the expected size.
        const QString map = samples == 4 ? QStringLiteral("rgba:") : QStringLiteral("rgb:");
        ok = runTool(QStringLiteral("convert-im6.q16"),
                     {file.path + QStringLiteral("[0]"), QStringLiteral("-depth"), QString::number(bits), map + out},
                     &log);
    }
    // EXPECT and not ASSERT, because the fatal form needs a function returning void. After a
    // failure the bytes are still returned, and the caller's size assertion stops the test.
    EXPECT_TRUE(ok) << tool.toStdString() << ": " << log.toStdString();
    // The missing first letter lets the search match both "Warning" and "warning".
    EXPECT_FALSE(log.contains("arning")) << tool.toStdString() << ": " << log.toStdString();
    return OrvikTest::fileBytes(out);
}

// A 16-bit RGBA and an 8-bit RGBA document whose right edge is translucent
// (colour kept where alpha is below 255), one strip each as small files
// are, and a float one: the outside readers see one page with the saved
// samples (GIMP, slow to start, once for the integer files).
TEST(TiffInterop, OutsideReadersSeeOurSamples)
{
    struct Doc {
        const char* name;
        std::uint32_t set;
        // The sample type, paired with C++ types by the samplesOf calls below: -1 is 8-bit
        // unsigned, -2 is 16-bit unsigned and -3 is float.
        int type;
        // The value of TIFF's PlanarConfiguration: 1 stores the samples of a pixel together, 2
        // stores each channel on its own. The expected samples are interleaved in both cases, so a
        // planar file must read the same as its twin.
        std::uint16_t planar;
    };
    const Doc docs[] = {
        {"16-bit rgba", kRgb | kAlpha, -2, 1},
        {"16-bit rgba planar", kRgb | kAlpha, -2, 2},
        {"8-bit rgba", kRgb | kAlpha, -1, 1},
        {"8-bit rgba planar", kRgb | kAlpha, -1, 2},
        {"float rgb", kRgb, -3, 1},
        {"float rgb planar", kRgb, -3, 2},
    };
    const int w = 31, h = 9;
    // What the GIMP check after the loop needs to know of a file. The expected samples are copied
    // here, as the plane they come from lives for one pass of the loop.
    struct ForGimp {
        QString path;
        int type;
        std::vector<std::uint32_t> want;
    };
    std::vector<ForGimp> forGimp;
    // Keeps the TempFile objects alive after their pass of the loop. GIMP opens the files by path
    // once the loop is done, so a TempFile local to the loop body would be gone by then.
    std::vector<std::unique_ptr<TempFile>> files;
    for (const Doc& d : docs) {
        PixelPlane plane = patternPlane(d.set, d.type, w, h);
        const int n = d.set & kAlpha ? 4 : 3;
        if (d.type == -2) {
            std::vector<std::uint16_t> v = samplesOf<std::uint16_t>(plane, d.set, -2);
            // Only the alpha of the last four columns changes: 36000 at x = 27, then 27000, 18000
            // and 9000 at the right edge. The colours stay as they were, so a reader that
            // multiplies or divides by alpha gives other values.
            for (int y = 0; y < h; ++y)
                for (int x = w - 4; x < w; ++x)
                    v[std::size_t(y * w + x) * 4 + 3] = std::uint16_t(9000 * (w - x));
            Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(d.set), -2));
        } else if (d.type == -1) {
            std::vector<std::uint8_t> v = samplesOf<std::uint8_t>(plane, d.set, -1);
            // Here alpha is set across the whole row: 255 up to the last four columns, then 160,
            // 120, 80 and 40. The largest product, 40 * 4, still fits in a byte.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    v[std::size_t(y * w + x) * 4 + 3] = x < w - 4 ? 255 : std::uint8_t(40 * (w - x));
            Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(d.set), -1));
        }
        SaveSetup s;
        s.planar = d.planar;
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok) << d.name;
        files.push_back(std::make_unique<TempFile>(saved.bytes));
        const TempFile& file = *files.back();
        QByteArray pages;
        EXPECT_TRUE(runTool(QStringLiteral("identify-im6.q16"), {file.path}, &pages));
        // identify prints one line per page, so one line after trimming means one page. A second
        // directory taken for a page would add a line.
        EXPECT_EQ(pages.trimmed().split('\n').size(), 1) << d.name << ": " << pages.toStdString();
        pages.clear();
        EXPECT_TRUE(runTool(QStringLiteral("vipsheader"), {QStringLiteral("-f"), QStringLiteral("n-pages"), file.path}, &pages));
        EXPECT_EQ(pages.trimmed(), QByteArray("1")) << d.name;
        // The expected values, in the depth the tools are asked for.
        std::vector<std::uint32_t> want;
        // Widens the samples to one integer type so that a single loop can compare them. Floats
        // are scaled to 16 bits, the depth convert is asked for: 0.5 becomes 32767.5 and rounds to
        // 32768.
        if (d.type == -1)
            for (std::uint8_t v : samplesOf<std::uint8_t>(plane, d.set, -1))
                want.push_back(v);
        else if (d.type == -2)
            for (std::uint16_t v : samplesOf<std::uint16_t>(plane, d.set, -2))
                want.push_back(v);
        else
            for (float v : samplesOf<float>(plane, d.set, -3))
                want.push_back(std::uint32_t(std::lround(v * 65535.0f)));
        for (const QString& tool : {QStringLiteral("convert"), QStringLiteral("vips")}) {
            SCOPED_TRACE(std::string(d.name) + " " + tool.toStdString());
            if (d.type == -3 && tool == QLatin1String("vips"))
                continue; // vips keeps floats as floats; checked below
            const int bits = d.type == -1 ? 8 : 16;
            const QByteArray raw = outsideSamples(tool, file, bits, n);
            // Guards the indexing below. A 31 x 9 RGBA file has 1116 samples, which makes 1116
            // bytes at 8 bits and 2232 at 16.
            ASSERT_EQ(std::size_t(raw.size()), want.size() * std::size_t(bits / 8));
            for (std::size_t i = 0; i < want.size(); ++i) {
                // The cast matters where char is signed: a byte of 200 would otherwise widen from
                // -56. At 16 bits this first value is replaced by the pair of bytes read below.
                std::uint32_t got = std::uint8_t(raw[int(i)]);
                if (bits == 16) {
                    std::uint16_t v;
                    // Copies the two bytes instead of casting the pointer, which avoids
                    // assumptions about alignment and aliasing. The value is in host order, as the
                    // tools write it.
                    std::memcpy(&v, raw.constData() + 2 * i, 2);
                    got = v;
                }
                // Integer samples must match exactly. Float samples passed through a conversion to
                // 16 bits in the tool and another above, which may round to neighbouring values,
                // so one level is allowed.
                ASSERT_LE(std::abs(int(got) - int(want[i])), d.type == -3 ? 1 : 0) << "sample " << i;
            }
        }
        // vips delivers the floats unchanged at four bytes each, so they are compared bit for bit
        // with no tolerance. This also covers precision that the 16-bit comparison with convert
        // cannot see.
        if (d.type == -3) {
            const QByteArray raw = outsideSamples(QStringLiteral("vips"), file, 32, n);
            const std::vector<float> values = samplesOf<float>(plane, d.set, -3);
            ASSERT_EQ(std::size_t(raw.size()), values.size() * 4);
            EXPECT_EQ(std::memcmp(raw.constData(), values.data(), values.size() * 4), 0);
        } else {
            // Only the integer documents get here, and they all have alpha, so the wanted samples
            // are RGBA. The GIMP check relies on that when it steps through four channels per
            // pixel.
            forGimp.push_back({file.path, d.type, want});
        }
    }
    // GIMP: each file loaded, saved as PNG (colour of transparent pixels
    // kept) under a name that tells its layer count.
    QStringList args{QStringLiteral("-i"), QStringLiteral("-d"), QStringLiteral("-f"),
                     QStringLiteral("--batch-interpreter=plug-in-script-fu-eval")};
    // Adds one Script-Fu command per file, all run by a single GIMP process. The first value
    // returned by gimp-image-get-layers is the layer count, so a file with one layer is exported
    // as its path plus "-1.png". The final 1 in the export call is the option that keeps the
    // colour under transparent pixels.
    for (const ForGimp& g : forGimp)
        args << QStringLiteral("-b")
             << QStringLiteral("(let* ((f \"%1\") (img (car (gimp-file-load RUN-NONINTERACTIVE f f)))"
                               " (out (string-append f \"-\" (number->string (car (gimp-image-get-layers img)))"
                               " \".png\")))"
                               " (file-png-save2 RUN-NONINTERACTIVE img (car (gimp-image-get-active-drawable img))"
                               " out out 0 0 0 0 0 0 0 0 1))")
                    .arg(g.path);
    // Must come last: the batch commands run in order, and without the quit GIMP would stay
    // running after them.
    args << QStringLiteral("-b") << QStringLiteral("(gimp-quit 0)");
    QByteArray log;
    const QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    OrvikTest::seedGimpHome(profile.path());
    // The result of the run is not tested here. A file that failed to load or export shows up
    // below as a null image, with GIMP's log in the message.
    runTool(QStringLiteral("gimp-console"), args, &log, profile.path());
    for (const ForGimp& g : forGimp) {
        SCOPED_TRACE(g.path.toStdString());
        // One layer: no second page over the image.
        const QImage png(g.path + QStringLiteral("-1.png"));
        // A null image means that no readable file has the "-1" name: the export failed, or GIMP
        // found another number of layers and wrote a different name.
        ASSERT_FALSE(png.isNull()) << log.toStdString();
        ASSERT_EQ(png.size(), QSize(w, h));
        // Both formats hold straight alpha in R, G, B, A order, as the wanted samples do, at 16 or
        // 8 bits per channel. This fixes the layout whatever format the PNG was read into.
        const QImage rgba = png.convertToFormat(g.type == -2 ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    const std::size_t i = (std::size_t(y) * w + x) * 4 + std::size_t(c);
                    const int got = g.type == -2 ? reinterpret_cast<const std::uint16_t*>(rgba.constScanLine(y))[4 * x + c]
                                                 : rgba.constScanLine(y)[4 * x + c];
                    ASSERT_EQ(got, int(g.want[i])) << x << ", " << y << " channel " << c;
                }
    }
}

// Strips of libjpeg's own form: CMYK at 1 x 1 sampling, each strip closed
// by its end-of-image marker, so libtiff decodes them and libjpeg-based
// readers do not warn. Lab goes in as stored (a and b signed), not through
// the RGB transform, as libtiff hands its components over unconverted.
TEST(TiffInterop, JpegStripsDecodeCleanlyInLibjpegReaders)
{
    for (std::uint32_t set : {kRgb, kCmyk, kLab}) {
        SCOPED_TRACE(set == kRgb ? "rgb" : set == kCmyk ? "cmyk" : "lab");
        PixelPlane plane(ChannelSet(set), -1, Orvik::ISize{40, 40});
        const int n = set == kCmyk ? 4 : 3;
        std::vector<std::uint8_t> v(std::size_t(40 * 40 * n));
        // A gentle ramp that JPEG can code closely: two levels per column, one per row and 30
        // between components. The largest value is 40 + 78 + 39 + 90 = 247 for the fourth CMYK
        // component, so nothing wraps at 255.
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] = std::uint8_t(40 + (i / n) % 40 * 2 + (i / n / 40) + 30 * (i % n));
        // The file holds Lab a and b minus 128: positive values here, so
        // that none wraps from 127 to -128 between neighbours.
        std::vector<std::uint8_t> stored = v;
        // From here v is what goes into the plane and stored is what the file should hold. For a
        // and b, v runs from 140 to 208 and stored from 12 to 80. L, at i % 3 == 0, is the same in
        // both.
        if (set == kLab)
            for (std::size_t i = 0; i < v.size(); ++i)
                if (i % 3) {
                    v[i] = std::uint8_t(130 + (i / 3) % 40 + (i / 3 / 40) / 2 + 10 * (i % 3));
                    stored[i] = std::uint8_t(v[i] - 128);
                }
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(set), -1));
        SaveSetup s;
        s.compression = 7;
        s.division = 1;
        // The 40 rows do not divide evenly by 16: they make two full strips and a last one of 8
        // rows, so a short strip is tested as well.
        s.rowsPerStrip = 16;
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok);
        TempFile file(saved.bytes);
        QByteArray info;
        EXPECT_TRUE(runTool(QStringLiteral("tiffinfo"), {QStringLiteral("-D"), file.path}, &info));
        // libjpeg warns of a "Premature end of JPEG file" when data runs out before the end
        // marker, and still returns an image. Hence the search in the text, here and for vips
        // below.
        EXPECT_FALSE(info.contains("Premature")) << info.toStdString();
        QByteArray vipsLog;
        EXPECT_TRUE(runTool(QStringLiteral("vips"), {QStringLiteral("rawsave"), file.path, file.sibling("v.raw")}, &vipsLog))
            << vipsLog.toStdString();
        EXPECT_FALSE(vipsLog.contains("Premature")) << vipsLog.toStdString();
        const std::vector<std::uint8_t> decoded = libtiffImage(saved.bytes);
        // libtiff hands back the components as the file has them, so its decode is measured
        // against stored. Our reader's result further down is measured against v, the values of
        // the plane.
        ASSERT_EQ(decoded.size(), stored.size());
        int worst = 0;
        for (std::size_t i = 0; i < stored.size(); ++i)
            worst = std::max(worst, std::abs(int(decoded[i]) - int(stored[i])));
        EXPECT_LE(worst, 8);
        // And our reader takes the strips as libtiff does.
        const Loaded back = loadTiff(saved.bytes);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        const std::vector<std::uint8_t> ours = samplesOf<std::uint8_t>(back.plane, set, -1);
        ASSERT_EQ(ours.size(), v.size());
        worst = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(v[i])));
        EXPECT_LE(worst, 8);
    }
}

// Lab and CMYK are coded as stored, so their second and third components
// are no chrominance: at the same quality they should come back about as
// close as in libtiff's own JPEG of the same pixels (tiffcp), not with the
// coarser errors of the chrominance table (twice libtiff's mean error
// leaves room for the two encoders' different DCT arithmetic).
// a and b cross zero, where their signed bytes jump from 255 to 0 and ring
// most.
TEST(TiffInterop, JpegLabAndCmykKeepTheirDetailAsLibtiffDoes)
{
    const int w = 48, h = 48;
    for (std::uint32_t set : {kLab, kCmyk}) {
        const int n = set == kCmyk ? 4 : 3;
        std::vector<std::uint8_t> v(std::size_t(w * h * n));
        // The first component is a ramp from 40 to 181. The others swing at most 60 around 128, so
        // for Lab they are stored as signed values on both sides of zero. The shift by c * 7 keeps
        // the components from being copies of each other.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < n; ++c)
                    v[std::size_t((y * w + x) * n + c)] = std::uint8_t(
                        c == 0 ? 40 + x * 2 + y
                               : 128 + std::lround(60 * std::sin((x + c * 7) / 9.0) * std::cos(y / 11.0)));
        PixelPlane plane(ChannelSet(set), -1, Orvik::ISize{w, h});
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(set), -1));
        SaveSetup raw;
        raw.features = 0;
        const Saved plain = saveTiff(plane, raw);
        ASSERT_TRUE(plain.ok);
        // The reference is taken from the file through libtiff, not from v, so Lab's a and b are
        // already in their stored, signed form. The errors of both encoders below are then
        // measured against the same values.
        const std::vector<std::uint8_t> stored = libtiffImage(plain.bytes);
        ASSERT_EQ(stored.size(), v.size());
        for (std::uint32_t quality : {75u, 90u}) {
            SCOPED_TRACE((set == kLab ? "lab q" : "cmyk q") + std::to_string(quality));
            SaveSetup s = raw;
            s.compression = 7;
            s.quality = quality;
            s.rowsPerStrip = 16;
            const Saved ours = saveTiff(plane, s);
            ASSERT_TRUE(ours.ok) << ours.error.toStdString();
            TempFile source(plain.bytes);
            const QString theirs = source.sibling(QStringLiteral("jpeg.tif"));
            // tiffcp starts from the plain file and uses the same quality and the same 16 rows per
            // strip as our save, so what differs is the encoder.
            ASSERT_TRUE(runTool(QStringLiteral("tiffcp"),
                                {QStringLiteral("-c"), QStringLiteral("jpeg:%1").arg(quality),
                                 QStringLiteral("-r"), QStringLiteral("16"), source.path, theirs}));
            const std::vector<std::uint8_t> mine = libtiffImage(ours.bytes);
            const std::vector<std::uint8_t> reference = libtiffImage(OrvikTest::fileBytes(theirs));
            ASSERT_EQ(mine.size(), stored.size());
            ASSERT_EQ(reference.size(), stored.size());
            // Components 1 and 2 are those that would be coded as chrominance after a colour
            // transform. Component 0 and the fourth one of CMYK are not part of this comparison.
            for (int c = 1; c < 3; ++c) {
                double ourError = 0, theirError = 0;
                for (std::size_t i = std::size_t(c); i < stored.size(); i += std::size_t(n)) {
                    ourError += std::abs(int(mine[i]) - int(stored[i]));
                    theirError += std::abs(int(reference[i]) - int(stored[i]));
                }
                // The sums run over the same number of samples, 2304 per component, so comparing
                // them is the same as comparing mean errors.
                EXPECT_LE(ourError, 2 * theirError) << "component " << c;
            }
            // Our reader sees both files as libtiff decodes them.
            const std::pair<QByteArray, const std::vector<std::uint8_t>*> files[] = {
                {ours.bytes, &mine}, {OrvikTest::fileBytes(theirs), &reference}};
            for (const auto& file : files) {
                const Loaded back = loadTiff(file.first);
                ASSERT_TRUE(back.ok) << back.error.toStdString();
                const std::vector<std::uint8_t> read = samplesOf<std::uint8_t>(back.plane, set, -1);
                ASSERT_EQ(read.size(), stored.size());
                int worst = 0;
                for (std::size_t i = 0; i < read.size(); ++i) {
                    // Flipping the top bit subtracts 128 modulo 256 and turns our a and b into the
                    // signed bytes libtiff returns: 140 becomes 12, and 127 becomes 255, the byte
                    // for -1. L and CMYK are compared as they are.
                    const int held = set == kLab && i % 3 ? read[i] ^ 0x80 : read[i];
                    worst = std::max(worst, std::abs(held - int((*file.second)[i])));
                }
                EXPECT_LE(worst, 1);
            }
        }
    }
}

TEST(TiffInterop, PeerFilesReadAsLibtiffDecodesThem)
{
    const PixelPlane plane = patternPlane(kRgb, -1, 70, 50);
    const std::vector<std::uint8_t> want = samplesOf<std::uint8_t>(plane, kRgb, -1);
    const Saved saved = saveTiff(plane);
    ASSERT_TRUE(saved.ok);
    TempFile base(saved.bytes);
    // JPEG peers get smooth content (the pattern's wrapped edges ring
    // beyond the sample range, where decoders may clamp apart).
    PixelPlane smooth(ChannelSet(kRgb), -1, Orvik::ISize{70, 50});
    std::vector<std::uint8_t> smoothValues(70 * 50 * 3);
    // Rises by one level per column and per row, with 40 between channels; 210 is the number of
    // samples in a row of 70 pixels. The maximum is 30 + 69 + 49 + 80 = 228, so no value wraps and
    // makes a hard edge.
    for (std::size_t i = 0; i < smoothValues.size(); ++i)
        smoothValues[i] = std::uint8_t(30 + (i / 3) % 70 + (i / 210) + 40 * (i % 3));
    Orvik::DataStorage::tSetData(smooth, smooth.rect(), smoothValues.data(), 0, PixelFormat(ChannelSet(kRgb), -1));
    TempFile smoothBase(saveTiff(smooth).bytes);
    struct Peer {
        const char* name;
        QString program;
        QStringList args; // "IN" and "OUT" replaced
        // Selects the smooth source and the comparison with libtiff's decode. The peers without it
        // are lossless and must return the pattern exactly.
        bool jpeg;
    };
    // The 70 x 50 size fits none of the tile sizes. Tiles of 16 x 16 make 5 across and 4 down in
    // each plane, and the last column and row hold padding that our reader has to drop.
    const Peer peers[] = {
        {"tiffcp lzw", "tiffcp", {"-c", "lzw:2", "IN", "OUT"}, false},
        {"tiffcp zip", "tiffcp", {"-c", "zip:2", "IN", "OUT"}, false},
        {"tiffcp packbits", "tiffcp", {"-c", "packbits", "IN", "OUT"}, false},
        {"tiffcp tiles planar", "tiffcp", {"-t", "-w", "16", "-l", "16", "-p", "separate", "IN", "OUT"}, false},
        {"tiffcp jpeg", "tiffcp", {"-c", "jpeg:90", "-r", "16", "IN", "OUT"}, true},
        // FillOrder 2: libtiff reverses the coded bytes of every compression
        // but JPEG (and fax).
        {"tiffcp lsb2msb none", "tiffcp", {"-f", "lsb2msb", "IN", "OUT"}, false},
        {"tiffcp lsb2msb lzw", "tiffcp", {"-f", "lsb2msb", "-c", "lzw:2", "IN", "OUT"}, false},
        {"tiffcp lsb2msb zip", "tiffcp", {"-f", "lsb2msb", "-c", "zip", "IN", "OUT"}, false},
        {"tiffcp lsb2msb packbits", "tiffcp", {"-f", "lsb2msb", "-c", "packbits", "IN", "OUT"}, false},
        {"tiffcp lsb2msb jpeg", "tiffcp", {"-f", "lsb2msb", "-c", "jpeg:90", "-r", "16", "IN", "OUT"}, true},
        {"magick lzw msb", "convert", {"IN[0]", "-compress", "lzw", "-endian", "MSB", "OUT"}, false},
        {"magick zip tiles", "convert", {"IN[0]", "-compress", "zip", "-define", "tiff:tile-geometry=32x32", "OUT"},
         false},
        {"magick rle planar", "convert", {"IN[0]", "-compress", "rle", "-interlace", "plane", "OUT"}, false},
        {"magick jpeg", "convert", {"IN[0]", "-compress", "jpeg", "-quality", "92", "OUT"}, true},
    };
    for (const Peer& p : peers) {
        SCOPED_TRACE(p.name);
        const QString out = base.sibling(QStringLiteral("peer.tif"));
        // All peers share one output name, so the previous file is removed first. Otherwise a tool
        // that wrote nothing could leave the earlier peer's file to be read in its place.
        QFile::remove(out);
        QStringList args = p.args;
        // Whole arguments only: a temporary folder's random name may hold "IN" or "OUT".
        for (QString& a : args) {
            // The prefix test also catches "IN[0]", and mid(2) carries the "[0]" over to the real
            // path.
            if (a.startsWith(QStringLiteral("IN")))
                a = (p.jpeg ? smoothBase.path : base.path) + a.mid(2);
            else if (a == QStringLiteral("OUT"))
                a = out;
        }
        QByteArray log;
        ASSERT_TRUE(runTool(p.program, args, &log)) << log.toStdString();
        const QByteArray bytes = OrvikTest::fileBytes(out);
        const Loaded loaded = loadTiff(bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        const std::vector<std::uint8_t> got = samplesOf<std::uint8_t>(loaded.plane, kRgb, -1);
        if (!p.jpeg) {
            EXPECT_EQ(got, want);
            continue;
        }
        // JPEG: libtiff's own decode (libjpeg's).
        const std::vector<std::uint8_t> ref = libtiffImage(bytes);
        ASSERT_EQ(ref.size(), got.size());
        int worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(int(got[i]) - int(ref[i])));
        EXPECT_LE(worst, 2);
    }
}

// RGB JPEG strips and tiles of odd sides: the last column and row share
// their chroma with the padding of the MCU and edge tile, which must repeat
// them for libtiff (libjpeg) to decode their colour.
TEST(TiffInterop, JpegEdgesKeepTheirColourInLibtiff)
{
    // The sizes go from a single pixel over narrow and odd shapes to 16 x 16, which fills JPEG's 8
    // x 8 blocks and 16 x 16 units exactly and needs no padding for them.
    struct Side {
        int w, h;
    } sides[] = {{1, 1}, {3, 5}, {65, 1}, {91, 71}, {16, 16}};
    for (const Side& side : sides)
        for (int division : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << side.w << "x" << side.h << " division " << division);
            PixelPlane plane(ChannelSet(kRgb), -1, Orvik::ISize{side.w, side.h});
            std::vector<std::uint8_t> v(std::size_t(side.w) * side.h * 3);
            // One level per two pixels in both directions, at most 40 + 45 + 35 + 80 = 200. The
            // content itself costs JPEG little accuracy, so a wrong chroma value at an edge stands
            // out against the tolerance of 3.
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::size_t p = i / 3;
                v[i] = std::uint8_t(40 + (p % side.w) / 2 + (p / side.w) / 2 + 40 * (i % 3));
            }
            Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(kRgb), -1));
            SaveSetup s;
            s.compression = 7;
            s.division = division;
            s.rowsPerStrip = 16;
            const Saved saved = saveTiff(plane, s);
            ASSERT_TRUE(saved.ok) << saved.error.toStdString();
            const std::vector<std::uint8_t> decoded = libtiffImage(saved.bytes);
            ASSERT_EQ(decoded.size(), v.size());
            int worst = 0;
            for (std::size_t i = 0; i < v.size(); ++i)
                worst = std::max(worst, std::abs(int(decoded[i]) - int(v[i])));
            EXPECT_LE(worst, 3);
        }
}

// libtiff writes the source of a peer: one strip, uncompressed except for
// the log formats, which have no uncompressed form.
struct PeerSource {
    std::uint32_t w, h;
    std::uint16_t bits, photometric, compression;
    int dataFormat; // SGILOGDATAFMT_* for the log formats, else -1
};

// Returns the path, or an empty string when the file cannot be opened or a row cannot be written.
// The data must hold p.h rows of rowBytes each. The name is fixed, so a second call with the same
// dir replaces the first source.
QString writeSource(const TempFile& dir, const PeerSource& p, const void* data, std::size_t rowBytes)
{
    const QString path = dir.sibling(QStringLiteral("source.tif"));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return QString();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.h);
    // Has to follow the compression: this tag belongs to the SGILog codec, and libtiff knows it
    // only once that codec is selected. It tells the codec what form the rows passed in have.
    if (p.dataFormat >= 0)
        TIFFSetField(tif, TIFFTAG_SGILOGDATAFMT, p.dataFormat);
    bool ok = true;
    // The first failed row ends the loop, and the handle is still closed below. The cast is there
    // because libtiff takes a non-const buffer.
    for (std::uint32_t y = 0; y < p.h && ok; ++y)
        ok = TIFFWriteScanline(tif, static_cast<std::uint8_t*>(const_cast<void*>(data)) + y * rowBytes, y, 0) >= 0;
    // Closing writes the directory, so it must happen before a tool opens the path.
    TIFFClose(tif);
    return ok ? path : QString();
}

TEST(TiffInterop, FaxAndLogPeersReadAsLibtiffDecodesThem)
{
    // Its own empty content is not used; it only provides a place for the files named by
    // sibling().
    const TempFile dir{QByteArray()};
    constexpr std::uint32_t kW = 70, kH = 50;
    // Bilevel, white is 0: runs of several lengths and a diagonal.
    std::vector<std::uint8_t> bits(std::size_t((kW + 7) / 8) * kH, 0);
    // Runs are 1 + y % 7 pixels long, from 1 to 7, and alternate between white and black. Rows
    // take 9 bytes, with two spare bits at the end. The leftmost pixel is the highest bit: x = 10
    // sets 0x20 in byte 1.
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x)
            if ((x / (1 + y % 7)) % 2 || x == y)
                bits[y * ((kW + 7) / 8) + x / 8] |= std::uint8_t(0x80 >> (x % 8));
    const QString bilevel = writeSource(dir, {kW, kH, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, -1}, bits.data(),
                                        (kW + 7) / 8);
    ASSERT_FALSE(bilevel.isEmpty());
    for (const char* fax : {"g3", "g3:2d", "g4"}) {
        SCOPED_TRACE(fax);
        const QString out = dir.sibling(QStringLiteral("fax.tif"));
        QFile::remove(out);
        QByteArray log;
        ASSERT_TRUE(runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QLatin1String(fax), bilevel, out}, &log))
            << log.toStdString();
        const Loaded loaded = loadTiff(OrvikTest::fileBytes(out));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        TIFF* tif = TIFFOpen(out.toLocal8Bit().constData(), "r");
        ASSERT_TRUE(tif);
        std::vector<std::uint32_t> rgba(kW * kH);
        // The top-left orientation is asked for because libtiff's RGBA reader otherwise puts the
        // bottom row first, and the image would be upside down against ours. A result of 1 means
        // success.
        ASSERT_EQ(TIFFReadRGBAImageOriented(tif, kW, kH, rgba.data(), ORIENTATION_TOPLEFT, 0), 1);
        TIFFClose(tif);
        std::vector<std::uint8_t> theirs(rgba.size());
        for (std::size_t i = 0; i < rgba.size(); ++i)
            theirs[i] = std::uint8_t(TIFFGetR(rgba[i]));
        // Checks the reference itself: a bilevel image must decode to pure black and white. Red
        // alone can stand for the grey value, as the three channels are equal.
        ASSERT_EQ(std::count(theirs.begin(), theirs.end(), 0) + std::count(theirs.begin(), theirs.end(), 255),
                  std::ptrdiff_t(theirs.size()));
        EXPECT_EQ(samplesOf<std::uint8_t>(loaded.plane, kGray, -1), theirs);
    }

    // LogL luminance from 2^-16 to 2^12: deep shadows to clipped highlights.
    std::vector<std::int16_t> codes(std::size_t(kW) * kH);
    // The codes stay within 12288 to 19455. The step of 37 shares no factor with 0x1C00 (7168), so
    // the 3500 codes are all different and neighbouring pixels lie apart.
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = std::int16_t(0x3000 + (i * 37) % 0x1C00);
    // In the 16-bit data format the codec takes the log codes as they are, two bytes per pixel, so
    // no conversion from float affects the source.
    const QString logl = writeSource(dir, {kW, kH, 16, PHOTOMETRIC_LOGL, COMPRESSION_SGILOG, SGILOGDATAFMT_16BIT},
                                     codes.data(), kW * 2);
    ASSERT_FALSE(logl.isEmpty());
    const QString out = dir.sibling(QStringLiteral("log.tif"));
    QByteArray log;
    ASSERT_TRUE(runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("sgilog"), logl, out}, &log))
        << log.toStdString();
    const Loaded loaded = loadTiff(OrvikTest::fileBytes(out));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    ASSERT_EQ(loaded.plane.defaultType(), -2);
    const std::vector<std::uint16_t> ours = samplesOf<std::uint16_t>(loaded.plane, kGray, -2);
    const auto [low, high] = std::minmax_element(ours.begin(), ours.end());
    // Shows that the test data covers both ends after conversion: some shadows stay dark, and
    // luminance above 1.0 clips at the top value.
    EXPECT_LT(*low, 20000);
    EXPECT_EQ(*high, 65535);
    TIFF* tif = TIFFOpen(out.toLocal8Bit().constData(), "r");
    ASSERT_TRUE(tif);
    // Must be set before the first row is read. It makes the codec deliver linear floats, one per
    // pixel, instead of the 16-bit log codes, so a row fits in kW floats.
    TIFFSetField(tif, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_FLOAT);
    std::vector<float> row(kW);
    int worst = 0;
    for (std::uint32_t y = 0; y < kH; ++y) {
        ASSERT_GE(TIFFReadScanline(tif, row.data(), y, 0), 0);
        for (std::uint32_t x = 0; x < kW; ++x) {
            // Delivered as the square root of the linear value, 1.0 at 65535.
            const double want = std::min(std::trunc(std::sqrt(double(row[x])) * 65535.0), 65535.0);
            // With linear 0.25 the root is 0.5, and 32767.5 truncates to 32767. Linear 4.0 would
            // give 131070 and is held at 65535.
            worst = std::max(worst, int(std::abs(double(ours[y * kW + x]) - want)));
        }
    }
    TIFFClose(tif);
    EXPECT_LE(worst, 1); // libtiff's floats and our doubles may truncate apart
}

// ImageMagick embeds the XMP packet; the IPTC records come from exiftool,
// since the installed ImageMagick keeps only about a quarter of an IPTC
// block (43 bytes given, 11 written) when it writes a TIFF.
TEST(TiffInterop, PeerIptcAndXmpSurviveLoadSaveLoad)
{
    const Saved plain = saveTiff(patternPlane(kRgb, -1, 16, 16));
    ASSERT_TRUE(plain.ok);
    const TempFile base(plain.bytes);
    const QString packet = base.sibling(QStringLiteral("packet.xmp"));
    {
        // The block ends the file's lifetime, which flushes and closes it before convert reads the
        // packet.
        QFile f(packet);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
                "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:creator><rdf:Seq><rdf:li>Peer Author</rdf:li>"
                "</rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
    }
    const QString peer = base.sibling(QStringLiteral("peer.tif"));
    QByteArray log;
    ASSERT_TRUE(runTool(QStringLiteral("convert"),
                        {base.path + QStringLiteral("[0]"), QStringLiteral("-profile"), QStringLiteral("XMP:") + packet,
                         QStringLiteral("-compress"), QStringLiteral("lzw"), peer},
                        &log))
        << log.toStdString();
    // Edits the peer's file in place, without a backup copy. Keywords is a list in IPTC, so giving
    // it twice stores two records, in this order.
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"),
                        {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                         QStringLiteral("-IPTC:Caption-Abstract=Peer caption"), QStringLiteral("-IPTC:Keywords=alpha"),
                         QStringLiteral("-IPTC:Keywords=beta"), peer},
                        &log))
        << log.toStdString();

    const Loaded first = loadTiff(OrvikTest::fileBytes(peer));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    SaveSetup s;
    // Only the metadata object links the two loads. What the reader did not put into it cannot
    // reach the second file.
    s.metadata = first.metadata;
    const Saved resaved = saveTiff(first.plane, s);
    ASSERT_TRUE(resaved.ok) << resaved.error.toStdString();
    const Loaded second = loadTiff(resaved.bytes);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    // The same checks on both loads tell where a value was lost: in reading the peer's file, or in
    // our save and the load after it.
    for (const Loaded* l : {&first, &second}) {
        SCOPED_TRACE(l == &first ? "peer's file" : "ours");
        const auto& iptc = l->metadata->GetSection("/IPTC");
        ASSERT_TRUE(iptc);
        EXPECT_EQ(iptc->GetValue("Caption").toString(), QStringLiteral("Peer caption"));
        // Compares the whole list, so a lost, repeated or reordered keyword fails. Our section
        // calls the caption "Caption", while exiftool names the same record Caption-Abstract.
        EXPECT_EQ(iptc->GetValue("Keywords").toStringList(), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
        const auto& xmp = l->metadata->GetSection("/XMP");
        ASSERT_TRUE(xmp);
        // Looks for the creator element alone, so the packet's wrapper and padding may differ
        // without failing the test.
        EXPECT_TRUE(xmp->GetValue("XMLPacket").toByteArray().contains("<rdf:li>Peer Author</rdf:li>"));
    }
    // And a peer finds them in ours.
    const TempFile ours(resaved.bytes);
    QByteArray tags;
    // The doubled -s makes exiftool print tag names without alignment, as "Name: value", which the
    // exact text below depends on. List values are joined with a comma and a space.
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"),
                        {QStringLiteral("-s"), QStringLiteral("-s"), QStringLiteral("-Caption-Abstract"),
                         QStringLiteral("-Keywords"), QStringLiteral("-XMP-dc:Creator"), ours.path},
                        &tags));
    EXPECT_TRUE(tags.contains("Caption-Abstract: Peer caption")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Keywords: alpha, beta")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("Creator: Peer Author")) << tags.toStdString();
}

TEST(TiffInterop, MetadataSurvivesLoadSaveLoad)
{
    SaveSetup s;
    s.metadata = someMetadata();
    const Saved first = saveTiff(patternPlane(kRgb, -1, 16, 16), s);
    ASSERT_TRUE(first.ok);
    const Loaded a = loadTiff(first.bytes);
    ASSERT_TRUE(a.ok);
    // The second save gets what the first load produced, not the original set, so a value damaged
    // on the first trip would be carried on to b.
    s.metadata = a.metadata;
    const Saved second = saveTiff(a.plane, s);
    ASSERT_TRUE(second.ok) << second.error.toStdString();
    const Loaded b = loadTiff(second.bytes);
    ASSERT_TRUE(b.ok);
    for (const Loaded* l : {&a, &b}) {
        EXPECT_EQ(l->metadata->GetSection("/STD")->GetValue("Make").toString(), QStringLiteral("Maker"));
        EXPECT_EQ(l->metadata->GetSection("/STD")->GetValue("Copyright").toString(), QStringLiteral("Someone"));
        const auto& exif = l->metadata->GetSection("/EXIF");
        ASSERT_TRUE(exif);
        // EXIF stores the exposure time as a ratio of two integers, so the value is compared with
        // a small tolerance and not for equality.
        EXPECT_NEAR(exif->GetValue("ExposureTime").toDouble(), 0.01, 1e-9);
    }
}

} // namespace
