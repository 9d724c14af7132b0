// Seeded planes of every kind the TGA writer takes (RGB, RGBA, grey, grey
// with alpha, a palette), saved with random options and read back by
// Pillow in one run of tga_saved_check.py, which compares them with the
// planes' samples.

#include "fileformats/bmp/RasterTestSupport.h"

#include "fileformats/tga/FileFormatTGA.h"
#include "storage/DataPalette.h"
#include "support/ToolOutput.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

using namespace RasterTest;

namespace {

struct Drawn {
    PixelPlane plane;
    std::vector<std::uint8_t> rgba; // the plane as 8-bit RGBA, top row first
    // Collects the drawn choices and, later, the save options; it goes into the manifest with the
    // case.
    QJsonObject recipe;
};

// Values in runs of random lengths, some longer than one packet, or noise
// (literal packets of the longest length).
std::vector<std::uint8_t> runny(std::mt19937& rng, std::size_t n, int top)
{
    // top must lie between 1 and 256: it is a divisor, and larger values would be cut to a byte.
    // The last run may overshoot n, hence the resize at the end.
    std::vector<std::uint8_t> v;
    const int lengths[] = {1, 1, 1, 2, 3, 7, 130, 300};
    const bool noise = rng() % 3 == 0;
    while (v.size() < n) {
        const std::uint8_t x = std::uint8_t(rng() % unsigned(top));
        v.insert(v.end(), noise ? 1u : std::size_t(lengths[rng() % 8]), x);
    }
    v.resize(n);
    return v;
}

// The order of the draws from rng is what defines a case. One draw added or removed changes this
// case and the later ones of the same seed.
Drawn draw(std::mt19937& rng)
{
    // Widths around 128, the most pixels a TGA run-length packet holds. 257 is two full packets
    // and one pixel over.
    const int widths[] = {1, 2, 3, 7, 127, 128, 129, 257};
    const int w = rng() % 3 ? int(1 + rng() % 300) : widths[rng() % 8];
    const int h = int(1 + rng() % (rng() % 4 ? 12 : 70));
    const int kind = int(rng() % 5); // rgb, rgba, grey, grey+alpha, palette
    static const char* const kKinds[] = {"rgb", "rgba", "grey", "greya", "palette"};
    const std::size_t n = std::size_t(w) * std::size_t(h);
    Drawn d;
    d.recipe["kind"] = kKinds[kind];
    d.recipe["w"] = w;
    d.recipe["h"] = h;
    // 255 everywhere, so alpha is already opaque for the kinds that have none.
    d.rgba.assign(n * 4, 255);
    // Channels drawn as one code per pixel, so that runs repeat whole pixels.
    const std::vector<std::uint8_t> code = runny(rng, n, 256);
    // Four random bytes for each of the 256 codes, one per channel. Channel 2 of a pixel with code
    // 5 is salt[22], so pixels with equal codes agree in every channel.
    std::vector<std::uint8_t> salt(256 * 4);
    for (auto& s : salt)
        s = std::uint8_t(rng());
    auto channel = [&](int k) {
        std::vector<std::uint8_t> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = salt[std::size_t(code[i]) * 4 + std::size_t(k)];
        return v;
    };
    if (kind == 4) {
        const int count = int(1 + rng() % 256);
        d.recipe["colors"] = count;
        d.plane = PixelPlane(ChannelSet(1u << kChIndexed), kTypeUInt8, {w, h});
        auto* pal = new DataPalette;
        pal->count = count;
        for (int i = 0; i < count; ++i)
            pal->colors[i] = 0xFF000000u | (std::uint32_t(rng()) & 0xFFFFFFu);
        d.plane.setPalette(PaletteRef(pal));
        std::vector<std::uint8_t> idx(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Keeps the index inside the palette: with 100 colours, code 250 becomes 50. A small
            // palette thus joins neighbouring runs, and with one colour the whole plane is a
            // single run.
            idx[i] = std::uint8_t(code[i] % count);
            const std::uint32_t c = pal->colors[idx[i]];
            // The palette packs a colour with red in bits 16 to 23 and blue lowest: 0xFF102030
            // gives 0x10, 0x20, 0x30.
            d.rgba[4 * i] = std::uint8_t(c >> 16);
            d.rgba[4 * i + 1] = std::uint8_t(c >> 8);
            d.rgba[4 * i + 2] = std::uint8_t(c);
        }
        setData(*d.plane.getWritableChannel(kChIndexed), d.plane.rect(), idx.data(), 0);
        return d;
    }
    const bool grey = kind == 2 || kind == 3;
    const bool alpha = kind == 1 || kind == 3;
    // One bit per channel, as with kChIndexed above: bit 1 for grey, bits 2 to 4 for the three
    // colours, bit 13 for alpha. They have to agree with the channel ids written to below.
    d.plane = PixelPlane(ChannelSet((grey ? 0x2u : 0x1Cu) | (alpha ? 0x2000u : 0u)), kTypeUInt8, {w, h});
    const int ids[] = {kChRed, kChGreen, kChBlue};
    for (int k = 0; k < (grey ? 1 : 3); ++k) {
        const std::vector<std::uint8_t> v = channel(k);
        setData(*d.plane.getWritableChannel(grey ? kChGray : ids[k]), d.plane.rect(), v.data(), 0);
        // Grey goes into the red, green and blue samples alike, while a colour channel fills just
        // its own.
        for (std::size_t i = 0; i < n; ++i)
            for (int s = grey ? 0 : k; s < (grey ? 3 : k + 1); ++s)
                d.rgba[4 * i + std::size_t(s)] = v[i];
    }
    if (alpha) {
        // Taken from the same codes as the colours, so alpha does not break up their runs.
        const std::vector<std::uint8_t> a = channel(3);
        setData(*d.plane.getWritableChannel(kChAlpha), d.plane.rect(), a.data(), 0);
        for (std::size_t i = 0; i < n; ++i)
            d.rgba[4 * i + 3] = a[i];
    }
    return d;
}

// Saves the seeds' cases into dir and has Pillow check them.
void saveAndCheck(const QString& dir, const std::vector<unsigned>& seeds, int perSeed)
{
    QFile manifest(dir + "/cases.jsonl");
    // A failed ASSERT leaves this function only; the calling test carries on after it.
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    for (const unsigned seed : seeds) {
        // A fresh generator for each seed, so that a failing seed can be run alone and gives the
        // same cases.
        std::mt19937 rng(seed);
        for (int k = 0; k < perSeed; ++k) {
            Drawn d = draw(rng);
            const bool alphaFeature = rng() % 2;
            const bool compress = rng() % 2, flipped = rng() % 2, packed = rng() % 2;
            d.recipe["alphaFeature"] = alphaFeature;
            d.recipe["compress"] = compress;
            d.recipe["flipped"] = flipped;
            d.recipe["packed"] = packed;
            const QString name = QStringLiteral("s%1_%2").arg(seed).arg(k);
            SCOPED_TRACE(name.toStdString());

            FileFormatTGA format;
            // Grey is asked for first, then the palette; what remains is RGB, with or without
            // alpha.
            const int model = d.plane.hasChannel(kChGray) ? 1 : d.plane.hasChannel(kChIndexed) ? 5 : 2;
            SaveOptionsRef o = format.CreateSaveOptions(model, kTypeUInt8, d.plane.size(), FeatureAlpha, 0,
                                                        QStringLiteral("TgaSavedPeersTest"));
            auto* tga = dynamic_cast<FileSaveOptionsTGA*>(o.data());
            ASSERT_TRUE(tga);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            tga->m_Plane = d.plane;
            // The options keep a bare pointer, so the buffer has to outlive the call to Save.
            tga->m_pDevice = &buffer;
            tga->setUsedAlpha(alphaFeature);
            tga->m_Compress = compress;
            tga->m_Flipped = flipped;
            tga->m_Packed = packed;
            ASSERT_TRUE(format.Save(tga, nullptr)) << format.m_LastError.toStdString();
            ASSERT_TRUE(OrvikTest::writeFileBytes(dir + "/" + name + ".tga", buffer.data()));
            // Bare samples without a header; the width and height come from the manifest.
            ASSERT_TRUE(OrvikTest::writeFileBytes(
                dir + "/" + name + ".rgba",
                QByteArray(reinterpret_cast<const char*>(d.rgba.data()), int(d.rgba.size()))));
            const QString kind = d.recipe["kind"].toString();
            QJsonObject line;
            line["name"] = name;
            line["width"] = d.plane.width();
            line["height"] = d.plane.height();
            // What the file should turn out to be, not what was asked for. The option counts for
            // three-channel output alone: rgb, or rgba saved without its alpha. Grey and palette
            // cases are listed as false even when packed was drawn.
            line["packed"] = packed && (kind == QLatin1String("rgb") || (kind == QLatin1String("rgba") && !alphaFeature));
            // Needs both the option and an alpha channel: greya with the option off is listed as
            // having none.
            line["alpha"] = alphaFeature && d.plane.hasChannel(kChAlpha);
            line["recipe"] = QString::fromUtf8(QJsonDocument(d.recipe).toJson(QJsonDocument::Compact));
            manifest.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + "\n");
        }
    }
    // Closed first, so that buffered lines are on disk before Python reads them.
    manifest.close();
    EXPECT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tga/tga_saved_check.py"), {dir}, dir,
                                        120000));
}

} // namespace

TEST(TgaSavedPeers, SeededSavesReadByPillowAsSaved)
{
    QTemporaryDir dir;
    // Thirty cases, s1_0 to s3_9, in a directory that is removed when the test ends.
    saveAndCheck(dir.path(), {1, 2, 3}, 10);
}

// ORVIK_TGA_SAVE_SEEDS="1 2 3 ..." hunts with other seeds.
TEST(TgaSavedPeers, DISABLED_Hunt)
{
    QTemporaryDir dir;
    std::vector<unsigned> seeds;
    // Without the variable the list is empty and no case is saved. "4 5" gives twenty cases; a
    // word that is no number counts as seed 0.
    for (const QString& s : QString::fromLatin1(qgetenv("ORVIK_TGA_SAVE_SEEDS")).split(' ', Qt::SkipEmptyParts))
        seeds.push_back(s.toUInt());
    saveAndCheck(dir.path(), seeds, 10);
}
