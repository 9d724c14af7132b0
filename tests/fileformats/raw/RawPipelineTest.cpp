// The raw load pipeline: its tables (orientation, aspect), failures and
// cancellation, and whole loads of DNGs from DngWriter.h, whose kept linear
// ProPhoto plane is compared with dcraw's (test oracle only).

#include "DngWriter.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/FileFormatLibRaw.h"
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
    if (layout == Layout::XTrans6x6) {
        const std::uint8_t x[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                    1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
        std::copy(x, x + 36, s.cfa);
        s.make = "Fujifilm";
        s.model = "X-T1";
    }
    const int period = layout == Layout::XTrans6x6 ? 6 : 2;
    s.samples.resize(std::size_t(w) * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const int c = layout == Layout::Mono ? 1 : s.cfa[(y % period) * period + x % period];
            const double fx = double(x) / w, fy = double(y) / h;
            const double v = c == 0 ? 0.15 + 0.35 * fx : c == 1 ? 0.2 + 0.3 * fy : 0.1 + 0.25 * (fx + fy);
            s.samples[std::size_t(y) * w + x] = std::uint16_t(s.black + v * (s.white - s.black));
        }
    return s;
}

TEST(RawPipeline, OrientationAndAspectTables)
{
    const int flips[][2] = {{3, 3}, {4, 6}, {5, 8}, {6, 6}, {0, 1}, {1, 1}, {2, 1}, {7, 1}};
    for (const auto& f : flips)
        EXPECT_EQ(orientationForFlip(f[0]), f[1]) << f[0];

    struct Case {
        float aspect;
        int w, h;
        float sx, sy;
    } cases[] = {{0.5f, 3000, 2000, 1, 2}, {0.5f, 2000, 3000, 2, 1}, {2.0f, 3000, 2000, 1, 1},
                 {0.0f, 3000, 2000, 1, 1}, {0.5f, 0, 2000, 1, 1}};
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
    view.filters = 0x94949494u;
    view.maximum = 4095;
    CameraSensor sensor;
    sensor.FillFromLibRaw(view);
    PixelPlane plane;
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
    EXPECT_EQ(r.plane.getChannels(), ChannelSet(0x201Cu));
    EXPECT_EQ(r.plane.getChannelType(2), -2);
    auto* manager = cManagerCMM_Profile::instance();
    const ProfileRef srgb = Orvik::CMM::toProfileRef(manager->getProfile(QStringLiteral("*sRGB")));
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
    // Grey in, grey out.
    std::vector<std::uint16_t> px(3);
    tGetData(mono.plane, Orvik::IRect{20, 15, 21, 16}, px.data(), 0, PixelFormat(ChannelSet(0x1Cu), -2));
    EXPECT_EQ(px[0], px[1]);
    EXPECT_EQ(px[1], px[2]);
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
}

// dcraw's linear 16-bit ProPhoto picture of a file.
std::vector<double> dcrawLinearProPhoto(const QString& path, int& w, int& h)
{
    QProcess p;
    p.start(QStringLiteral("dcraw"), {"-4", "-o", "4", "-w", "-c", path});
    if (!p.waitForFinished(60000))
        return {};
    const QByteArray ppm = p.readAllStandardOutput();
    // "P6\nW H\n65535\n"
    QList<QByteArray> head = ppm.left(64).split('\n');
    if (head.size() < 3 || head[0] != "P6")
        return {};
    const QList<QByteArray> dims = head[1].split(' ');
    w = dims[0].toInt();
    h = dims[1].toInt();
    const int offset = head[0].size() + head[1].size() + head[2].size() + 3;
    std::vector<double> v(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = double((std::uint8_t(ppm[int(offset + 2 * i)]) << 8) | std::uint8_t(ppm[int(offset + 2 * i + 1)])) /
               65535.0;
    return v;
}

TEST(RawPipeline, LinearProPhotoAgreesWithDcraw)
{
    for (Layout layout : {Layout::Bayer2x2, Layout::Mono, Layout::XTrans6x6}) {
        QTemporaryDir dir;
        const QByteArray bytes = dngFile(smoothScene(layout, 120, 90));
        const QString path = dir.filePath(QStringLiteral("s.dng"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        int w = 0, h = 0;
        const std::vector<double> theirs = dcrawLinearProPhoto(path, w, h);
        ASSERT_FALSE(theirs.empty());
        const Loaded r = load(bytes, 1);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const PixelPlane linear = r.metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData").value<PixelPlane>();
        ASSERT_EQ(linear.size(), (ISize{w, h}));
        std::vector<float> ours(std::size_t(w) * h * 3);
        tGetData(linear, linear.rect(), ours.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
        // One gain for the whole picture (the two scale white differently),
        // then the error over the inside (borders are each one's own).
        double num = 0, den = 0;
        auto inside = [&](std::size_t i) {
            const int x = int(i / 3 % std::size_t(w)), y = int(i / 3 / std::size_t(w));
            return x >= 6 && y >= 6 && x < w - 6 && y < h - 6;
        };
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (inside(i)) {
                num += ours[i] * theirs[i];
                den += double(ours[i]) * ours[i];
            }
        const double gain = den > 0 ? num / den : 1;
        double se = 0;
        int n = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (inside(i)) {
                const double d = ours[i] * gain - theirs[i];
                se += d * d;
                ++n;
            }
        const double psnr = 10 * std::log10(1.0 / (se / n));
        EXPECT_GE(psnr, 35.0) << "layout " << int(layout) << " gain " << gain;
        std::printf("layout %d: PSNR %.1f dB, gain %.3f\n", int(layout), psnr, gain);
    }
}

} // namespace
