// Our files through libtiff's tools and ImageMagick, and theirs through our
// reader: the directories are accepted, the pixels are the same (JPEG
// within two levels), straight alpha stays straight.
#include "TiffFormatTestSupport.h"

#include "document/MetaData.h"

#include <gtest/gtest.h>

namespace {

using namespace TiffFormatTest;

Orvik::Document::MetaData::ptr_t someMetadata()
{
    using Orvik::Document::MetaData;
    MetaData::ptr_t meta(new MetaData);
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
        for (const QByteArray& out : {info, dump}) {
            EXPECT_FALSE(out.contains("Warning")) << out.toStdString();
            EXPECT_FALSE(out.contains("Error")) << out.toStdString();
        }
        EXPECT_TRUE(info.contains("unassoc-alpha")) << info.toStdString();
        EXPECT_TRUE(info.contains("EXIFIFDOffset") || info.contains("EXIF")) << info.toStdString();
        // tiffcmp finds our pixels equal to libtiff's uncompressed copy.
        const QString copy = file.sibling(QStringLiteral("copy.tif"));
        ASSERT_TRUE(runTool(QStringLiteral("tiffcp"), {QStringLiteral("-c"), QStringLiteral("none"), file.path, copy}));
        QByteArray cmp;
        EXPECT_TRUE(runTool(QStringLiteral("tiffcmp"), {QStringLiteral("-t"), file.path, copy}, &cmp))
            << cmp.toStdString();
    }
}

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
    ASSERT_TRUE(runTool(QStringLiteral("convert"), {file.path + QStringLiteral("[0]"), QStringLiteral("txt:-")}, &text));
    EXPECT_TRUE(text.contains("(200,100,50,128)")) << text.toStdString();

    const Saved rgb = saveTiff(patternPlane(kRgb, -1, 37, 23));
    TempFile opaque(rgb.bytes);
    const QString out = opaque.sibling(QStringLiteral("rgba.tif"));
    ASSERT_TRUE(runTool(QStringLiteral("tiff2rgba"), {QStringLiteral("-c"), QStringLiteral("none"), opaque.path, out}));
    const std::vector<std::uint8_t> rgba = libtiffImage(readAll(out));
    const std::vector<std::uint8_t> want = samplesOf<std::uint8_t>(patternPlane(kRgb, -1, 37, 23), kRgb, -1);
    ASSERT_EQ(rgba.size(), want.size() / 3 * 4);
    for (std::size_t p = 0; p < want.size() / 3; ++p)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(rgba[4 * p + std::size_t(c)], want[3 * p + std::size_t(c)]) << p;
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
    for (std::size_t i = 0; i < smoothValues.size(); ++i)
        smoothValues[i] = std::uint8_t(30 + (i / 3) % 70 + (i / 210) + 40 * (i % 3));
    Orvik::DataStorage::tSetData(smooth, smooth.rect(), smoothValues.data(), 0, PixelFormat(ChannelSet(kRgb), -1));
    TempFile smoothBase(saveTiff(smooth).bytes);
    struct Peer {
        const char* name;
        QString program;
        QStringList args; // "IN" and "OUT" replaced
        bool jpeg;
    };
    const Peer peers[] = {
        {"tiffcp lzw", "tiffcp", {"-c", "lzw:2", "IN", "OUT"}, false},
        {"tiffcp zip", "tiffcp", {"-c", "zip:2", "IN", "OUT"}, false},
        {"tiffcp packbits", "tiffcp", {"-c", "packbits", "IN", "OUT"}, false},
        {"tiffcp tiles planar", "tiffcp", {"-t", "-w", "16", "-l", "16", "-p", "separate", "IN", "OUT"}, false},
        {"tiffcp jpeg", "tiffcp", {"-c", "jpeg:90", "-r", "16", "IN", "OUT"}, true},
        {"magick lzw msb", "convert", {"IN[0]", "-compress", "lzw", "-endian", "MSB", "OUT"}, false},
        {"magick zip tiles", "convert", {"IN[0]", "-compress", "zip", "-define", "tiff:tile-geometry=32x32", "OUT"},
         false},
        {"magick rle planar", "convert", {"IN[0]", "-compress", "rle", "-interlace", "plane", "OUT"}, false},
        {"magick jpeg", "convert", {"IN[0]", "-compress", "jpeg", "-quality", "92", "OUT"}, true},
    };
    for (const Peer& p : peers) {
        SCOPED_TRACE(p.name);
        const QString out = base.sibling(QStringLiteral("peer.tif"));
        QFile::remove(out);
        QStringList args = p.args;
        for (QString& a : args)
            a.replace(QStringLiteral("IN"), p.jpeg ? smoothBase.path : base.path).replace(QStringLiteral("OUT"), out);
        QByteArray log;
        ASSERT_TRUE(runTool(p.program, args, &log)) << log.toStdString();
        const QByteArray bytes = readAll(out);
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

TEST(TiffInterop, MetadataSurvivesLoadSaveLoad)
{
    SaveSetup s;
    s.metadata = someMetadata();
    const Saved first = saveTiff(patternPlane(kRgb, -1, 16, 16), s);
    ASSERT_TRUE(first.ok);
    const Loaded a = loadTiff(first.bytes);
    ASSERT_TRUE(a.ok);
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
        EXPECT_NEAR(exif->GetValue("ExposureTime").toDouble(), 0.01, 1e-9);
    }
}

} // namespace
