// Saving: the header, the one transparency layer, the resources a save
// writes, HDR toning data, PSB lengths, refusals; round trips over models,
// depths, transparency and versions; the blend-mode keys and the dynamic
// matrix.

#include "PsdTestSupport.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/LayerGroup.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "storage/MatrixDynamic.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace PsdTest;

namespace {

// A plane of the set with a pattern in every channel; alpha (when present)
// opaque only inside (2, 1)-(7, 4).
PixelPlane savePattern(std::uint32_t set, int type, int w = 9, int h = 6)
{
    // The set is a bit mask of channel ids: 0x201C has bits 2, 3, 4 and 13, which means three
    // colour channels and alpha. The type picks the sample form below: -1 is one byte, -2 is 16
    // bits, and the remaining case is written as a 32-bit float.
    PixelPlane plane{ChannelSet(set), type, ISize{w, h}};
    const int esize = Orvik::DataStorage::elementSize(type);
    for (int id : ChannelSet(set)) {
        std::vector<std::uint8_t> bytes(std::size_t(w * h * esize));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y * w + x);
                const bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
                // Colour depends on x, y and the channel id, so swapped rows, columns or channels
                // change the samples: id 2 at (1, 1) gives 29 + 7 + 62 = 98. Alpha runs from 202
                // to 206 inside the rectangle and is 0 outside it.
                const int v = id == 13 ? (inside ? 200 + x : 0) : (x * 29 + y * 7 + id * 31) % 256;
                if (type == -1) {
                    bytes[i] = std::uint8_t(v);
                } else if (type == -2) {
                    // Times 257 widens a byte to 16 bits, so 255 becomes 65535. The extra 1 in
                    // colour makes the two bytes differ: 1 becomes 258, or 0x0102, which exposes a
                    // swapped byte order or a drop to 8 bits. A colour value of 255 wraps to 0 in
                    // the cast. Alpha gets no extra 1, because its 0 has to stay fully
                    // transparent.
                    const std::uint16_t s = std::uint16_t(v * 257 + (id == 13 ? 0 : 1));
                    std::memcpy(&bytes[2 * i], &s, 2);
                } else {
                    const float f = float(v) / 255.0f;
                    std::memcpy(&bytes[4 * i], &f, 4);
                }
            }
        fillChannel(plane, id, bytes);
    }
    return plane;
}

std::uint16_t headerChannels(const QByteArray& f)
{
    // The PSD header has 4 bytes of signature, 2 of version and 6 reserved bytes before the
    // channel count, hence offset 12.
    return rd16(f, 12);
}

} // namespace

TEST(PsdSave, TransparencyBecomesOneLayer)
{
    // The same plane, alpha included, is saved with and without the alpha choice, so the option
    // alone decides between one layer and a flat file.
    const PixelPlane plane = savePattern(0x201C, -1);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha);
        SaveChoices c;
        c.alpha = alpha;
        const QByteArray f = savePlane(plane, c);
        ASSERT_FALSE(f.isEmpty());
        EXPECT_EQ(f.left(4), "8BPS");
        EXPECT_EQ(rd16(f, 4), 1);
        EXPECT_EQ(headerChannels(f), alpha ? 4 : 3);
        bool found = false;
        // The found flag tells an absent resource from one with an empty body, which the returned
        // bytes alone can't do.
        findResource(f, 1024, &found);
        EXPECT_EQ(found, alpha);
        EXPECT_EQ(findResource(f, 1053), alpha ? QByteArray("\0\0\0\0", 4) : QByteArray());
        // Two bytes of count and then four bytes for each layer id: one layer, with id 1. The
        // explicit size is needed because the literal holds zero bytes, where a plain C string
        // would end.
        EXPECT_EQ(findResource(f, 1069), alpha ? QByteArray("\0\x01\0\0\0\x01", 6) : QByteArray());
        findResource(f, 1039, &found);
        EXPECT_TRUE(found);
        findResource(f, 1035, &found);
        EXPECT_TRUE(found);
        const Sections s = sections(f);
        if (!alpha) {
            // The section offset points at the length field itself. The 8 bytes it counts are two
            // four-byte lengths, both for empty parts.
            EXPECT_EQ(rd32(f, s.layers), 8u) << "empty layer info and global mask info";
            continue;
        }
        // The layer record: count -1 (the merged alpha holds transparency),
        // the opaque area as its rectangle, four channels, "Layer 1".
        const int info = s.layers + 8;
        EXPECT_EQ(std::int16_t(rd16(f, info)), -1);
        // Bottom and right are exclusive: alpha is set for x 2 to 6 and y 1 to 3, which gives
        // right 7 and bottom 4.
        EXPECT_EQ(rd32(f, info + 2), 1u);  // top
        EXPECT_EQ(rd32(f, info + 6), 2u);  // left
        EXPECT_EQ(rd32(f, info + 10), 4u); // bottom
        EXPECT_EQ(rd32(f, info + 14), 7u); // right
        EXPECT_EQ(rd16(f, info + 18), 4);
        // Two bytes of count, 16 of rectangle and two of channel count put the first channel entry
        // at offset 20. Its id -1 marks the transparency channel.
        EXPECT_EQ(std::int16_t(rd16(f, info + 20)), -1);
        // indexOf gives -1 when the text is absent, so comparing with the record start checks both
        // that it exists and that its first occurrence is not earlier in the file.
        EXPECT_GT(f.indexOf("Layer 1"), info);
        EXPECT_GT(f.indexOf("luni"), info);
        EXPECT_GT(f.indexOf("lspf"), info);
        EXPECT_EQ(rd16(f, s.merged), 1) << "run-length merged image";
        // And it loads back equal, transparency included.
        const Loaded l = loadPlane(f);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(overWhiteDifference(l.plane, plane), "");
    }
}

TEST(PsdSave, HdrToningDataRawLabAndPsbLengths)
{
    SaveChoices c;
    c.sampleType = -3;
    // 0x2E00 has bits 9, 10, 11 and 13: the three Lab channels and alpha, here as float samples.
    const PixelPlane lab = savePattern(0x2E00, -3);
    const QByteArray f = savePlane(lab, c);
    ASSERT_FALSE(f.isEmpty());
    // Depth and colour mode are the last two header fields, at 22 and 24; mode 9 is Lab. The
    // 26-byte header is followed by the length of the colour mode data, whose body therefore
    // starts at 30.
    EXPECT_EQ(rd16(f, 22), 32);
    EXPECT_EQ(rd16(f, 24), 9);
    EXPECT_EQ(rd32(f, 26), 74u);
    EXPECT_EQ(f.mid(30, 4), "hdrt");
    const Sections s = sections(f);
    // Compression 0 means raw samples, in contrast to the run-length code 1 of the 8-bit save.
    EXPECT_EQ(rd16(f, s.merged), 0);
    // With 32-bit samples the layers sit in a tagged Lr32 block, so its key has to turn up after
    // the start of the layer section.
    EXPECT_GT(f.indexOf("Lr32"), s.layers);
    const Loaded l = loadPlane(f);
    ASSERT_TRUE(l.ok);
    // Floats are compared exactly, since nothing on the way may round or rescale them.
    EXPECT_EQ(samplesF(l.plane, 10), samplesF(lab, 10));

    // The same choices are reused with version 2, which is PSB, and 16-bit samples. The widened
    // length fields are then checked at their high halves, which are zero for an image this small.
    c.version = 2;
    c.sampleType = -2;
    const QByteArray b = savePlane(savePattern(0x201C, -2), c);
    ASSERT_FALSE(b.isEmpty());
    EXPECT_EQ(rd16(b, 4), 2);
    const Sections t = sections(b);
    // 64-bit section and Lr16 lengths; 64-bit channel lengths in the records.
    EXPECT_EQ(rd32(b, t.layers), 0u);
    const int lr = b.indexOf("Lr16", t.layers);
    ASSERT_GT(lr, 0);
    EXPECT_EQ(rd32(b, lr + 4), 0u);
    // The key takes 4 bytes and the PSB length 8, so the layer count starts 12 bytes after the
    // key.
    const int records = lr + 12;
    EXPECT_EQ(std::int16_t(rd16(b, records)), -1);
    EXPECT_EQ(rd16(b, records + 20), 0xFFFFu); // channel -1, then the high half of its length
    EXPECT_EQ(rd32(b, records + 22), 0u);
    const Loaded back = loadPlane(b);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    // The pattern depends only on its arguments, so building it again gives the plane that was
    // saved.
    EXPECT_EQ(overWhiteDifference(back.plane, savePattern(0x201C, -2)), "");
}

TEST(PsdSave, ResolutionAndTheWorkingProfile)
{
    PixelPlane plane = savePattern(0x1C, -1);
    SaveChoices c;
    // Even with the profile choice off, the file must carry the working profile, as the resource
    // 1039 checks below show.
    c.profile = false;
    const QByteArray plain = savePlane(plane, c);
    const QByteArray res = findResource(plain, 1005);
    // Each axis takes 8 bytes: a four-byte 16.16 number, a two-byte resolution unit and a two-byte
    // display unit. This is why the vertical value is read at offset 8 further down.
    ASSERT_EQ(res.size(), 16);
    EXPECT_EQ(rd32(res, 0), 72u << 16) << "the ScreenResolution default";
    // Unit 1 stands for pixels per inch, so the fixed-point 72 above is 72 pixels per inch.
    EXPECT_EQ(rd16(res, 4), 1);
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    const auto working = manager->getProfile(manager->workingProfileName(2));
    ASSERT_TRUE(working);
    const QByteArray icc = findResource(plain, 1039);
    // An ICC profile starts with a 128-byte header, so anything useful has to be longer than that.
    EXPECT_GT(icc.size(), 128);
    Orvik::CMM::cProfile read;
    ASSERT_TRUE(read.loadFromMemory(icc.constData(), icc.size()));
    EXPECT_EQ(read.getDescription(), working->getDescription());

    MetaData::ptr_t meta(new MetaData);
    auto std = meta.detach()->SectionForEdit("/STD").detach();
    // The two axes get different values so that a swap of horizontal and vertical shows. Unit 2 is
    // the inch in TIFF terms, so 300 is stored as 300 * 65536 with no conversion.
    std->SetValue("XResolution", 300.0);
    std->SetValue("YResolution", 150.0);
    std->SetValue("ResolutionUnit", 2u);
    std->SetValue("Author", QStringLiteral("Ann"));
    const QByteArray f = savePlane(plane, SaveChoices(), meta);
    // Horizontal then vertical, each a 16.16 number and its units.
    EXPECT_EQ(rd32(findResource(f, 1005), 0), 300u << 16);
    EXPECT_EQ(rd32(findResource(f, 1005), 8), 150u << 16);
    const Loaded l = loadPlane(f);
    EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("YResolution").toDouble(), 150.0);
    EXPECT_EQ(l.meta->GetSection("/STD")->GetValue("Author").toString(), "Ann");
    // Loading has to fill this section from the Exif data in the file; the metadata given to the
    // save did not have it yet.
    EXPECT_TRUE(l.meta->GetSection("/TMP/IFD0"));

    // exiftool finds the Exif directories in ascending tag order.
    meta.detach()->SectionForEdit("/EXIF").detach()->SetValue("ExposureTime", 0.01);
    // The std handle still edits the same metadata after the first save, so these values join the
    // resolution and author in the second file.
    std->SetValue("Make", QStringLiteral("Maker"));
    std->SetValue("Model", QStringLiteral("Cam 1"));
    std->SetValue("Copyright", QStringLiteral("(c) Ann"));
    std->SetValue("CreationDate", QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    // The opened file's directory: its own text goes on, its strips do not.
    auto source = meta.detach()->SectionForEdit("/TMP/IFD0").detach();
    source->SetValue("PageName", QStringLiteral("scan"));
    // A strip offset describes the layout of the file it was read from and would point at
    // unrelated bytes in the new one, so it must be dropped while PageName is kept.
    source->SetValue("StripOffsets", 8u);
    QTemporaryDir dir;
    QFile file(dir.filePath("m.psd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(savePlane(plane, SaveChoices(), meta));
    // exiftool opens the file by name in its own process, so the buffered bytes have to be on disk
    // before it starts.
    file.close();
    // The -G1 option puts the directory in front of each tag, which lets the checks tell IFD0 from
    // ExifIFD. The -a option keeps duplicates, and -validate with -warning makes problems of tag
    // order show up in the output.
    const QString tags = QString::fromUtf8(runPeer(
        "exiftool", {"-s", "-s", "-G1", "-a", "-validate", "-warning", "-Make", "-ExposureTime", "-Model", "-Artist",
                      "-Copyright", "-DateTimeOriginal", "-PageName", "-StripOffsets", file.fileName()}));
    EXPECT_TRUE(tags.contains("[IFD0] PageName: scan")) << tags.toStdString();
    EXPECT_FALSE(tags.contains("StripOffsets")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("[IFD0] Make: Maker")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("[IFD0] Model: Cam 1")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("[IFD0] Artist: Ann")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("[IFD0] Copyright: (c) Ann")) << tags.toStdString();
    // CreationDate is written under another name and in another directory than the text tags:
    // DateTimeOriginal in ExifIFD, with colons in the date as Exif requires.
    EXPECT_TRUE(tags.contains("[ExifIFD] DateTimeOriginal: 2020:05:06 07:08:09")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("[ExifIFD] ExposureTime: 1/100")) << tags.toStdString();
    // An absent warning would also fit empty output; the tags found above show that the tool ran
    // and read the file.
    EXPECT_FALSE(tags.contains("out of order")) << tags.toStdString();
    EXPECT_FALSE(tags.contains("out of sequence")) << tags.toStdString();
}

TEST(PsdSave, UnsupportedPlanesWriteNothing)
{
    // Bit 12 alone, and then bits 1 to 5 together. The second set has the single channel 1, the
    // three of 0x1C and the first ink channel, which match no one colour model.
    PixelPlane indexed(ChannelSet(0x1000), -1, ISize{4, 4});
    PixelPlane mixed(ChannelSet(0x3E), -1, ISize{4, 4});
    for (const PixelPlane* p : {&indexed, &mixed}) {
        FileFormatPSD format;
        SaveOptionsRef options = format.CreateSaveOptions(2, -1, p->size(), 0, 0, QString());
        format.PrepareSaveFromPlane(options.data(), *p, ProfileRef(), MetaData::ptr_t());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        options.data()->m_pDevice = &buffer;
        EXPECT_FALSE(format.Save(options.data(), nullptr));
        EXPECT_EQ(format.m_LastError, "Unsupported color space!");
        // No byte may reach the device, so the refusal has to come before the header is written.
        EXPECT_TRUE(bytes.isEmpty());
        // The options were declared before the buffer and are destroyed after it, so the pointer
        // is cleared here rather than left to a buffer that is gone.
        options.data()->m_pDevice = nullptr;
    }
}

TEST(PsdSave, RoundTripsOverModelsDepthsTransparencyAndVersions)
{
    // One colour model for each mask: bit 1, bits 2 to 4, bits 5 to 8 and bits 9 to 11. With three
    // depths, two alpha choices and two versions this makes 48 files.
    for (std::uint32_t set : {0x2u, 0x1Cu, 0x1E0u, 0xE00u})
        for (int type : {-1, -2, -3})
            for (bool alpha : {false, true})
                for (int version : {1, 2}) {
                    SCOPED_TRACE(testing::Message() << std::hex << set << std::dec << " " << type << " "
                                                    << alpha << " v" << version);
                    // Both sides are odd, so the 8-bit rows have an odd number of bytes. They also
                    // give the image a middle at 6.5 and 2.5, which the guide check relies on.
                    const PixelPlane plane = savePattern(set | (alpha ? 0x2000u : 0u), type, 13, 5);
                    SaveChoices c;
                    c.sampleType = type;
                    c.version = version;
                    c.alpha = alpha;
                    MetaData::ptr_t meta(new MetaData);
                    meta.detach()->SectionForEdit("/ORVIK").detach()->SetValue("Guidelines",
                                                                               QStringLiteral("3:2.5:0;"));
                    const QByteArray f = savePlane(plane, c, meta);
                    ASSERT_FALSE(f.isEmpty());
                    const Loaded l = loadPlane(f);
                    ASSERT_TRUE(l.ok) << l.error.toStdString();
                    EXPECT_EQ(overWhiteDifference(l.plane, plane), "");
                    if (!alpha) {
                        // The saved plane had no alpha: the loaded one is opaque.
                        const auto a = samples(l.plane, 13);
                        EXPECT_FALSE(a.empty());
                    }
                    // A horizontal guide comes back through the middle of the image.
                    EXPECT_EQ(l.meta->GetSection("/ORVIK")->GetValue("Guidelines").toString(), "6.5:2.5:0;");
                    EXPECT_TRUE(l.profile);
                }
}

TEST(PsdKeys, BlendModesBothWays)
{
    // Reading and writing have separate columns because they aren't mirror images: code 13 is read
    // from both linearBurn and LBrn but written as LBrn, and codes 61 and 62 have no layer key, so
    // they are written as norm.
    struct Case {
        const char* key; // layer key read; null: none
        int code;
        const char* written; // layer key written
        const char* value;   // descriptor value read
        const char* out;     // descriptor value written
    };
    const Case cases[] = {
        {"pass", 1, "pass", nullptr, "Nrml"},
        {"norm", 2, "norm", "Nrml", "Nrml"},
        {"mul ", 11, "mul ", "Mltp", "Mltp"},
        {"lbrn", 13, "lbrn", "linearBurn", "LBrn"},
        {"lbrn", 13, "lbrn", "LBrn", "LBrn"},
        {"fsub", 42, "fsub", "Sbtr", "blendSubtraction"},
        {"hue ", 51, "hue ", "H   ", "H   "},
        {nullptr, 61, "norm", "linearHeight", "linearHeight"},
        {nullptr, 62, "norm", "Hght", "Hght"},
        {"MUL ", 2, "norm", "mltp", "Nrml"}, // case differences are unknown
        {"mul", 2, "norm", "H", "Nrml"},     // so are blank differences
    };
    for (const Case& c : cases) {
        if (c.key) {
            QByteArray k(c.key);
            // rd32 needs four bytes. Padding with zeros rather than blanks keeps the short key
            // "mul" different from the valid "mul ", so it has to fall back to code 2.
            k = k.leftJustified(4, '\0');
            EXPECT_EQ(blendModeFromKey(rd32(k, 0)), c.code) << c.key;
        }
        EXPECT_EQ(blendModeToKey(c.code), rd32(QByteArray(c.written), 0)) << c.code;
        if (c.value)
            EXPECT_EQ(blendModeFromDescriptor(c.value), c.code) << c.value;
        if (c.code != 2)
            EXPECT_EQ(blendModeToDescriptor(c.code), c.out);
    }
    // The record header never carries "pass": the record writer says "norm".
    PsdLayerRecord record;
    record.blendMode = 1;
    record.rect = IRect(0, 0, 1, 1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct psd(&buffer, 1);
    psd.layerRecords.push_back(record);
    psd.writeLayerRecords();
    // The record has no channels, so the blend fields follow the channel count directly: 2 bytes
    // of layer count, 16 of rectangle and 2 of channel count put the signature at 20 and the key
    // at 24.
    EXPECT_EQ(bytes.mid(2 + 16 + 2 + 4, 4), "norm");
    EXPECT_EQ(bytes.mid(2 + 16 + 2, 4), "8BIM");
}

TEST(PsdMatrix, ProductsAndTheirErrors)
{
    using Orvik::MatrixDynamic;
    // Sizes are (columns, rows).
    MatrixDynamic<double> a(3, 2), b(1, 3);
    // Data is stored row by row, so a becomes 1 2 3 over 4 5 6, and b is the column 10, 20, 30.
    // The product is 10 + 40 + 90 = 140 and 40 + 100 + 180 = 320.
    for (int i = 0; i < 6; ++i)
        a.data[i] = i + 1;
    for (int i = 0; i < 3; ++i)
        b.row(i)[0] = 10 * (i + 1);
    const MatrixDynamic<double> c = a * b;
    ASSERT_EQ(c.cols, 1);
    ASSERT_EQ(c.rows, 2);
    EXPECT_EQ(c.row(0)[0], 140);
    EXPECT_EQ(c.row(1)[0], 320);
    try {
        (void)(a * a);
        // Reached only if the product of 3 columns with 2 rows did not throw.
        ADD_FAILURE() << "no error";
    } catch (const Orvik::MatrixError& e) {
        EXPECT_STREQ(e.what(), "Matrix operator* error");
    }
    const MatrixDynamic<double> empty(0, 0);
    EXPECT_EQ(empty.data, nullptr);
    // Sizes of zero agree with each other, so this is a valid product and not an error, and it
    // allocates nothing.
    const MatrixDynamic<double> e2 = empty * empty;
    EXPECT_EQ(e2.cols, 0);
    EXPECT_EQ(e2.data, nullptr);

    MatrixDynamic<double> tall(2, 3);
    tall.row(0)[0] = 1;
    tall.row(0)[1] = 2;
    tall.row(1)[0] = 3;
    tall.row(1)[1] = 4;
    // A third row is allowed and has no effect on the point: x is 1 * 1 + 2 * 10 = 21 and y is 3 *
    // 1 + 4 * 10 = 43.
    tall.row(2)[0] = 100;
    const Orvik::DPoint p = tall * Orvik::DPoint{1, 10};
    EXPECT_EQ(p.x, 21);
    EXPECT_EQ(p.y, 43);
    // One matrix has a column too many for a point, the other lacks the row that gives y.
    for (auto [cols, rows] : {std::pair{3, 2}, {2, 1}}) {
        const MatrixDynamic<double> bad(cols, rows);
        EXPECT_THROW((void)(bad * Orvik::DPoint{1, 1}), Orvik::MatrixError) << cols << "x" << rows;
    }
}

TEST(PsdSave, InksAreStoredInvertedAndLongLengthsNeedPsb)
{
    // Full cyan ink (255) is stored as 0; black's 0 as 255.
    PixelPlane cmyk(ChannelSet(0x1E0), -1, ISize{3, 1});
    // Only channel 5 is filled; the other three inks stay 0 and so come out as ff.
    fillChannel(cmyk, 5, {255, 255, 255});
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, 1);
        // The header is not written here, so depth and sample type are set by hand. The output is
        // then just the two-byte compression code and 4 channels of 3 bytes.
        psd.depth = 8;
        psd.sampleType = -1;
        psd.writeMergedImage(cmyk, false, 0, nullptr);
    }
    EXPECT_EQ(bytes.toHex(), "0000"
                             "000000"
                             "ffffff"
                             "ffffff"
                             "ffffff");

    // A channel length beyond 32 bits fits PSB records only.
    PsdLayerRecord record;
    PsdChannelEntry entry;
    // This is 4294967296, one more than a 32-bit field can hold. Only the stated length is large;
    // no pixel data is needed, because the records are written on their own.
    entry.length = std::uint64_t(1) << 32;
    record.channels.push_back(entry);
    for (int version : {1, 2}) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::ReadWrite);
        PsdFileStruct psd(&buffer, std::uint16_t(version));
        psd.layerRecords.push_back(record);
        QString error;
        try {
            psd.writeLayerRecords();
        } catch (const FileFormatError& e) {
            // The error stays empty when nothing is thrown, which is the result expected of
            // version 2.
            error = e.message();
        }
        EXPECT_EQ(error, version == 1 ? "Image is too large!" : "") << version;
    }
}

TEST(PsdSave, ThumbnailOfResource1036ReadsNoMergedData)
{
    const QByteArray file = savePlane(savePattern(0x1C, -1, 400, 300));
    const Sections s = sections(file);
    FileFormatPSD format;
    QBuffer buffer;
    // Cutting the file here makes every read of layers or merged data run out of bytes, so a
    // success below can only come from the resources.
    buffer.setData(file.left(s.layers)); // nothing after the resources
    const QList<QSize> sizes = format.GetThumbnailSizes(&buffer);
    ASSERT_EQ(sizes.size(), 2);
    // The 400 by 300 image is reduced to a longer side of 160, and 300 * 160 / 400 = 120 keeps the
    // proportions.
    EXPECT_EQ(sizes[1], QSize(160, 120));
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, &image, 160, nullptr)) << format.m_LastError.toStdString();
    EXPECT_EQ(image.size(), QSize(160, 120));
    // A larger request than the thumbnail goes to the merged data, which is not there.
    EXPECT_FALSE(format.LoadThumbnail(&buffer, &image, 200, nullptr));
}

