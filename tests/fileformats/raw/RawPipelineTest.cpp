// The raw load pipeline: its tables (orientation, aspect), failures and
// cancellation, and whole loads of DNGs from DngWriter.h, whose kept linear
// ProPhoto plane is compared with dcraw's (test oracle only).

#include "DngWriter.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/FileFormatLibRaw.h"
#include "fileformats/raw/LibRawCompat.h"
#include "fileformats/raw/LibRawView.h"
#include "fileformats/raw/RawPipeline.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::ISize;
using Orvik::Document::MetaData;
using namespace DngTest;

// A smooth scene: each colour a slow ramp of its own direction.
DngContent smoothScene(Layout layout, std::uint32_t w, std::uint32_t h)
{
    DngContent s;
    s.layout = layout;
    s.width = w;
    s.height = h;
    s.black = 64;
    s.white = 4095;
    // A camera no table knows: LibRaw and dcraw both take the file's matrix.
    s.make = "Orvik";
    s.model = "Test Camera";
    if (layout == Layout::XTrans6x6) {
        const std::uint8_t x[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                    1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
        std::copy(x, x + 36, s.cfa);
    }
    const int period = layout == Layout::XTrans6x6 ? 6 : 2;
    s.samples.resize(std::size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // The pattern repeats from the first pixel, so the cell index wraps in both
            // directions: in the 6 x 6 layout x = 8, y = 7 gives 1 * 6 + 2 = 8, a blue cell. Mono
            // never reads the pattern and takes the green ramp.
            const int c = layout == Layout::Mono ? 1 : s.cfa[(y % period) * period + x % period];
            const double fx = double(x) / w, fy = double(y) / h;
            // Red climbs left to right, green top to bottom and blue along the diagonal. Since fx
            // and fy stay below 1, v lies between 0.1 and 0.6, so samples run from 467 to about
            // 2482 and none touches black or white, where clipping would break the linear fit with
            // dcraw.
            const double v = c == 0 ? 0.15 + 0.35 * fx : c == 1 ? 0.2 + 0.3 * fy : 0.1 + 0.25 * (fx + fy);
            s.samples[std::size_t(y) * w + x] = std::uint16_t(s.black + v * (s.white - s.black));
        }
    return s;
}

TEST(RawPipeline, OrientationAndAspectTables)
{
    // Pairs of a LibRaw flip and the expected orientation. The flip is a three-bit code, so 8 is
    // out of range and must fall back to 1, the value for an unrotated picture.
    const int flips[][2] = {{3, 3}, {4, 5}, {5, 8}, {6, 6}, {0, 1}, {1, 2}, {2, 4}, {7, 7}, {8, 1}};
    for (const auto& f : flips)
        EXPECT_EQ(orientationForFlip(f[0]), f[1]) << f[0];

    // An aspect below 1 enlarges the shorter side by 1 / aspect: 0.5 doubles the height of 3000 x
    // 2000 and the width of 2000 x 3000, and a square counts as wide. An aspect of 2 or 0, or a
    // width of 0, leaves both scales at 1.
    struct Case {
        float aspect;
        int w, h;
        float sx, sy;
    } cases[] = {{0.5f, 3000, 2000, 1, 2}, {0.5f, 2000, 3000, 2, 1}, {2.0f, 3000, 2000, 1, 1},
                 {0.0f, 3000, 2000, 1, 1}, {0.5f, 0, 2000, 1, 1}, {0.5f, 2000, 2000, 1, 2}};
    for (const Case& c : cases) {
        CameraSensor s;
        s.pixelAspect = c.aspect;
        s.width = c.w;
        s.height = c.h;
        setAspectScale(s);
        EXPECT_EQ(s.scaleX, c.sx) << c.aspect << " " << c.w;
        EXPECT_EQ(s.scaleY, c.sy) << c.aspect << " " << c.w;
    }
}

TEST(RawPipeline, UnknownColourDescriptionFails)
{
    std::vector<std::uint16_t> samples(16 * 16, 500);
    LibRawView view;
    view.rawWidth = view.dataRawWidth = view.width = view.dataWidth = 16;
    view.rawHeight = view.dataRawHeight = view.height = view.dataHeight = 16;
    view.rawImage = samples.data();
    std::strncpy(view.cdesc, "RGBE", 4);
    view.colors = 4;
    // Two bits per cell: the low byte 0x94 reads 0, 1, 1, 2, so no cell selects index 3, where the
    // letter E sits. The development must fail although the mosaic never uses that fourth entry.
    view.filters = 0x94949494u;
    view.maximum = 4095;
    CameraSensor sensor;
    sensor.FillFromLibRaw(view);
    PixelPlane plane;
    // Starts true so that the check below shows the failing call cleared it.
    bool kept = true;
    EXPECT_FALSE(developRawImage(view, sensor, plane, nullptr, rawStageWeights(), {}, kept));
    EXPECT_FALSE(kept);
}

struct Loaded {
    bool ok = false;
    PixelPlane plane;
    ProfileRef profile;
    MetaData::ptr_t metadata{new MetaData};
    QImage preview;
    QString error;
};

Loaded load(const QByteArray& bytes, std::uint32_t flags, ProgressData* progress = nullptr, bool withPreview = false)
{
    FileFormatLibRaw format;
    // Bit value 1 makes the loader keep the linear plane as rawData in the metadata; a load with 0
    // must leave no such entry.
    format.m_Flags = flags;
    QBuffer device;
    device.setData(bytes);
    Loaded r;
    r.ok = format.LoadPlane(&device, &r.plane, &r.profile, &r.metadata, withPreview ? &r.preview : nullptr,
                            progress);
    r.error = format.m_LastError;
    return r;
}

TEST(RawPipeline, BayerLoadsDevelopedAndTaggedSrgb)
{
    const Loaded r = load(dngFile(smoothScene(Layout::Bayer2x2, 64, 48)), 0, nullptr, true);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.plane.size(), (ISize{64, 48}));
    // 0x201C is bits 2, 3 and 4 for the colours plus bit 13 for alpha. Type -2 is 16-bit integer,
    // which is why the pixel below is read into std::uint16_t.
    EXPECT_EQ(r.plane.getChannels(), ChannelSet(0x201Cu));
    EXPECT_EQ(r.plane.getChannelType(2), -2);
    auto* manager = cManagerCMM_Profile::instance();
    const ProfileRef srgb = Orvik::CMM::toProfileRef(manager->getProfile(QStringLiteral("*sRGB")));
    // Compares addresses: the plane and the returned profile must share the manager's own sRGB
    // object, so an equal copy would fail.
    EXPECT_EQ(r.plane.profile().data(), srgb.data());
    EXPECT_EQ(r.profile.data(), srgb.data());
    const MetaData& meta = *r.metadata;
    EXPECT_TRUE(meta.HasSection("/TMP/FILTER_Raw"));
    EXPECT_FALSE(meta.GetSection("/TMP/FILTER_Raw")->HasValue("rawData"));
    // No embedded thumbnail: the preview comes from the plane.
    EXPECT_FALSE(r.preview.isNull());
    EXPECT_LE(std::max(r.preview.width(), r.preview.height()), 256);
    // Alpha opaque.
    std::vector<std::uint16_t> px(4);
    // The right and bottom edges are exclusive, so this is the single pixel (5, 5). Its four
    // values come in channel order, which puts channel 13, the alpha, last at px[3].
    tGetData(r.plane, Orvik::IRect{5, 5, 6, 6}, px.data(), 0, PixelFormat(ChannelSet(0x201Cu), -2));
    EXPECT_EQ(px[3], 65535);
}

TEST(RawPipeline, MonochromeAndKeptRawData)
{
    const Loaded mono = load(dngFile(smoothScene(Layout::Mono, 40, 30)), 1);
    ASSERT_TRUE(mono.ok) << mono.error.toStdString();
    EXPECT_EQ(mono.plane.getChannels(), ChannelSet(0x201Cu));
    const QVariant kept = mono.metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    ASSERT_TRUE(kept.isValid());
    EXPECT_STREQ(kept.typeName(), "Orvik::DataStorage::PixelPlane");
    const PixelPlane linear = kept.value<PixelPlane>();
    EXPECT_EQ(linear.getChannelType(2), -3);
    // The kept plane is opaque everywhere, before the tone curve sets alpha.
    float alpha = 0;
    ASSERT_TRUE(linear.hasChannel(13));
    // isUniform reports the common value through its argument; starting from 0 makes the 1.0 below
    // proof that it was written.
    EXPECT_TRUE(linear.getChannel(13)->isUniform(&alpha));
    EXPECT_EQ(alpha, 1.0f);
    // Grey in, grey out.
    std::vector<std::uint16_t> px(3);
    tGetData(mono.plane, Orvik::IRect{20, 15, 21, 16}, px.data(), 0, PixelFormat(ChannelSet(0x1Cu), -2));
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
}

TEST(RawPipeline, ProgressStagesClose)
{
    ProgressData progress;
    const Loaded r = load(dngFile(smoothScene(Layout::XTrans6x6, 48, 36)), 0, &progress);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // Every stage closed; the demosaic's rows moved the bar past the stages before it.
    EXPECT_EQ(progress.stageDepth(), 0);
    // The weights before the demosaic sum to 12.2 of 60.1, about 0.203. The comparison is strict,
    // because a demosaic that reported no rows would leave the bar there at most.
    EXPECT_GT(progress.fraction(), (5 + 4.5 + 2.7) / 60.1);
}

TEST(RawPipeline, CancelledLoadFails)
{
    ProgressData progress;
    progress.cancel();
    const Loaded r = load(dngFile(smoothScene(Layout::Bayer2x2, 64, 48)), 0, &progress);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "Canceled by user");
}

TEST(RawPipeline, RegistryLoadGivesOneDevelopedLayer)
{
    registerFileFormatLibRaw();
    FileFormatManager registry(false, false, true, false, false);
    FileFormatBase* format = registry.pickFormat(QStringLiteral("dng"), 0, 0, true);
    ASSERT_TRUE(format);
    QBuffer device;
    device.setData(dngFile(smoothScene(Layout::Bayer2x2, 64, 48)));
    PixelPlane plane;
    MetaData::ptr_t meta(new MetaData);
    ASSERT_TRUE(format->LoadPlane(&device, &plane, nullptr, &meta, nullptr, nullptr));
    EXPECT_EQ(plane.width(), 64);
    EXPECT_TRUE(meta->HasSection("/TMP/FILTER_Raw"));

    // The framework's load: one document of one developed layer, sRGB.
    device.seek(0);
    Orvik::Document::DocumentList list;
    ASSERT_TRUE(format->LoadData(&device, &list, nullptr));
    const Orvik::Document::DocumentData* doc = list.current();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetSize(), (ISize{64, 48}));
    EXPECT_EQ(doc->GetActiveLayers().ids.size(), 1u);
    auto* manager = cManagerCMM_Profile::instance();
    EXPECT_EQ(doc->GetProfile().data(),
              Orvik::CMM::toProfileRef(manager->getProfile(QStringLiteral("*sRGB"))).data());
    ASSERT_TRUE(doc->GetMetaData());
    EXPECT_TRUE(doc->GetMetaData()->HasSection("/TMP/FILTER_Raw"));
    // Passes when the section is absent or its flag is false; the && keeps GetSection from being
    // followed when there is no section.
    EXPECT_FALSE(doc->GetMetaData()->HasSection("/TMP/FileHints") &&
                 doc->GetMetaData()->GetSection("/TMP/FileHints")->GetValue("MissingProfile").toBool());
}

// dcraw's linear 16-bit ProPhoto picture of a file.
// dcraw's linear 16-bit ProPhoto picture of a file, white-balanced with
// the multipliers our development chose (grey files: as they are).
std::vector<double> dcrawLinearProPhoto(const QString& path, const float* camMul, int& w, int& h)
{
    QStringList args{"-4", "-o", "4", "-c", path};
    // The -r option wants four multipliers in the order red, green, blue, second green, so the
    // green one is given twice.
    if (camMul)
        args = QStringList{"-4", "-o", "4", "-r", QString::number(camMul[0]), QString::number(camMul[1]),
                           QString::number(camMul[2]), QString::number(camMul[1]), "-c", path};
    QProcess p;
    p.start(QStringLiteral("dcraw"), args);
    // Also false when dcraw cannot be started. The empty result then trips the caller's
    // ASSERT_FALSE, so the test needs dcraw on the path.
    if (!p.waitForFinished(60000))
        return {};
    const QByteArray ppm = p.readAllStandardOutput();
    // "P6\nW H\n65535\n"
    QList<QByteArray> head = ppm.left(64).split('\n');
    if (head.size() < 3 || (head[0] != "P6" && head[0] != "P5"))
        return {};
    const int samples = head[0] == "P6" ? 3 : 1;
    const QList<QByteArray> dims = head[1].split(' ');
    w = dims[0].toInt();
    h = dims[1].toInt();
    // The 3 stands for the newlines after the three header lines: P6, 120 90 and 65535 give 2 + 6
    // + 5 + 3 = 16.
    const int offset = head[0].size() + head[1].size() + head[2].size() + 3;
    std::vector<double> v(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A grey P5 picture has one sample per pixel, repeated into three: i = 6, 7 and 8 all read
        // sample 2.
        const std::size_t j = samples == 3 ? i : i / 3;
        // The format stores 16-bit samples high byte first. The casts to std::uint8_t stop a byte
        // of 0x80 or more from turning negative where char is signed.
        v[i] = double((std::uint8_t(ppm[int(offset + 2 * j)]) << 8) | std::uint8_t(ppm[int(offset + 2 * j + 1)])) /
               65535.0;
    }
    return v;
}

TEST(RawPipeline, LinearProPhotoAgreesWithDcraw)
{
    for (Layout layout : {Layout::Bayer2x2, Layout::Mono, Layout::XTrans6x6}) {
        QTemporaryDir dir;
        const QByteArray bytes = dngFile(smoothScene(layout, 120, 90));
        const QString path = dir.filePath(QStringLiteral("s.dng"));
        {
            // The inner scope closes the file, which flushes it before dcraw reads it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // The white our development takes for the file.
        std::unique_ptr<LibRaw> raw(new LibRaw(0));
        ASSERT_EQ(LibRawCompat::openBuffer(*raw, bytes), LIBRAW_SUCCESS);
        ASSERT_EQ(raw->unpack(), LIBRAW_SUCCESS);
        const LibRawView view = LibRawCompat::viewOf(*raw);
        CameraSensor sensor;
        sensor.FillFromLibRaw(view);
        PixelPlane mosaic;
        // The order matters: the read measures the black levels and the neutral, the matrices
        // follow, and only then can the white be worked out from both. camMul is taken for dcraw
        // after all three steps.
        sensor.isFullColor ? ReadFullColorImage(sensor, mosaic, view) : sensor.ReadBayerImage(mosaic, view);
        FillCameraSensorWithExtendedData(sensor, view);
        sensor.ComputeWhiteTemperatures();
        int w = 0, h = 0;
        const std::vector<double> theirs =
            dcrawLinearProPhoto(path, layout == Layout::Mono ? nullptr : sensor.camMul, w, h);
        ASSERT_FALSE(theirs.empty());
        const Loaded r = load(bytes, 1);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const PixelPlane linear = r.metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
        ASSERT_EQ(linear.size(), (ISize{w, h}));
        std::vector<float> ours(std::size_t(w) * h * 3);
        tGetData(linear, linear.rect(), ours.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
        // The two adapt the white differently (dcraw in camera space, we in
        // XYZ): fit one 3 x 3 colour matrix by least squares (a gain per
        // channel for grey files, whose channels are equal), then measure the
        // error over the inside (the borders are each one's own).
        auto inside = [&](std::size_t p) {
            const int x = int(p % std::size_t(w)), y = int(p / std::size_t(w));
            return x >= 6 && y >= 6 && x < w - 6 && y < h - 6;
        };
        // Normal equations of the fit: ata sums products of our channels with each other, atb
        // products of ours with dcraw's, both over the inside pixels only.
        double ata[3][3] = {}, atb[3][3] = {};
        for (std::size_t p = 0; p < ours.size() / 3; ++p)
            if (inside(p))
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) {
                        ata[i][j] += double(ours[p * 3 + i]) * ours[p * 3 + j];
                        atb[i][j] += double(ours[p * 3 + i]) * theirs[p * 3 + j];
                    }
        Orvik::MatrixDynamic<double> m(3, 3), rhs(3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Equal channels make all entries of ata the same, and such a matrix has no
                // inverse. Keeping the diagonal leaves three separate gains, each atb[i][i] /
                // ata[i][i].
                const bool used = layout != Layout::Mono || i == j;
                m[i][j] = used ? ata[i][j] : 0.0;
                rhs[i][j] = used ? atb[i][j] : 0.0;
            }
        const Orvik::MatrixDynamic<double> fit = Orvik::Invert(m) * rhs; // theirs = ours * fit
        double se = 0;
        int n = 0;
        for (std::size_t p = 0; p < ours.size() / 3; ++p)
            if (inside(p))
                for (int j = 0; j < 3; ++j) {
                    double v = 0;
                    for (int i = 0; i < 3; ++i)
                        v += ours[p * 3 + i] * fit[i][j];
                    const double d = v - theirs[p * 3 + j];
                    se += d * d;
                    ++n;
                }
        // The peak is 1.0, so 35 dB allows a mean squared error of about 0.000316, a typical
        // deviation of about 0.018 of full scale. An exact match divides by zero, gives infinity
        // and still passes.
        const double psnr = 10 * std::log10(1.0 / (se / n));
        EXPECT_GE(psnr, 35.0) << "layout " << int(layout);
    }
}

} // namespace
