// Interchange with vips: PNGs vips writes read as vips itself decodes them,
// and PNGs we write read in vips as the planes we saved.
#include "PngTestSupport.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using namespace PngTest;

namespace {

// Runs commands (program first) a few at a time: vips takes most of its
// time starting. False when any failed.
bool runAll(const std::vector<QStringList>& commands, QByteArray* report)
{
    // The number of processes alive at one time; 28 commands run as batches of 8, 8, 8 and 4.
    constexpr std::size_t kAtOnce = 8;
    bool ok = true;
    for (std::size_t first = 0; first < commands.size(); first += kAtOnce) {
        // QProcess can be neither copied nor moved, so the vector holds pointers. The objects must
        // live until the loop below has waited for them.
        std::vector<std::unique_ptr<QProcess>> running;
        for (std::size_t i = first; i < std::min(commands.size(), first + kAtOnce); ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->setProcessChannelMode(QProcess::MergedChannels);
            // The first entry is the program and the rest are its arguments, so a command must not
            // be empty.
            running.back()->start(commands[i].first(), commands[i].mid(1));
        }
        for (auto& p : running) {
            // The waits are made in order, but the whole batch is already running, so a slow first
            // process does not hold the others back. The 60 seconds count from the start of each
            // wait.
            const bool done = p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit &&
                              p->exitCode() == 0;
            // A failure does not stop the remaining commands, so the report gathers the output of
            // all that failed. The report may be null.
            if (!done && report)
                *report += p->program().toUtf8() + ": " + p->readAll();
            ok = ok && done;
        }
    }
    return ok;
}

// The command that leaves vips' decode of png beside it (raw samples).
QStringList vipsDecodeCommand(const QString& png)
{
    // The ".raw" ending must match the one vipsDecoded appends when it reads the samples back.
    return {"vips", "rawsave", png, png + ".raw"};
}

// That decode spread to RGBA like libpngDecode; width 0 when it is missing.
// vips decodes 16-bit files to 16-bit samples and every other depth to 8,
// so the header's size and depth give the band count.
Rgba vipsDecoded(const QString& png)
{
    Rgba out;
    const QByteArray file = OrvikTest::fileBytes(png);
    // 29 bytes reach to the end of the IHDR data: 8 of signature, 4 of length, 4 of type and 13 of
    // data.
    if (file.size() < 29)
        return out;
    // Skips the signature, length and type, so h[0] starts the width, h[4] the height and h[8] is
    // the bit depth.
    const auto* h = reinterpret_cast<const std::uint8_t*>(file.constData() + 16);
    out.width = int(std::uint32_t(h[0]) << 24 | std::uint32_t(h[1]) << 16 | std::uint32_t(h[2]) << 8 | h[3]);
    out.height = int(std::uint32_t(h[4]) << 24 | std::uint32_t(h[5]) << 16 | std::uint32_t(h[6]) << 8 | h[7]);
    out.depth = h[8] == 16 ? 16 : 8;
    const QByteArray data = OrvikTest::fileBytes(png + ".raw");
    const std::size_t n = std::size_t(out.width) * std::size_t(out.height);
    const std::size_t pixelBytes = n * std::size_t(out.depth / 8);
    // Raw samples carry no header, so the band count comes from the size. A 37 by 23 file at 16
    // bits has 851 pixels and 1702 bytes per band, so 6808 bytes mean 4 bands.
    const int bands = pixelBytes ? int(std::size_t(data.size()) / pixelBytes) : 0;
    // The product check catches a decode cut short, which the division would round down to fewer
    // bands. The empty result has width 0, which the tests assert against.
    if (bands < 1 || bands > 4 || std::size_t(data.size()) != pixelBytes * std::size_t(bands))
        return {};
    const std::uint16_t opaque = out.depth == 16 ? 0xFFFF : 0xFF;
    out.px.resize(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint16_t s[4];
        for (int b = 0; b < bands; ++b) {
            // Bands are interleaved: with 3 bands, sample 1 of pixel 2 is at index 7.
            const std::size_t at = i * std::size_t(bands) + std::size_t(b);
            if (out.depth == 16)
                std::memcpy(&s[b], data.constData() + 2 * at, 2); // native order
            else
                s[b] = std::uint8_t(data[int(at)]);
        }
        // One band is grey and two are grey with alpha, so s[1] is a colour sample from three
        // bands up.
        const bool grey = bands < 3;
        out.px[i * 4 + 0] = s[0];
        out.px[i * 4 + 1] = grey ? s[0] : s[1];
        out.px[i * 4 + 2] = grey ? s[0] : s[2];
        out.px[i * 4 + 3] = bands == 2 ? s[1] : bands == 4 ? s[3] : opaque;
    }
    return out;
}

// Ours, with a missing alpha read as opaque.
Rgba oursRgba(const PixelPlane& plane)
{
    // planeRgba leaves a missing alpha at 0, whereas vipsDecoded fills it as opaque; without this
    // step planes lacking alpha would differ in every pixel.
    const Rgba out = planeRgba(plane);
    return plane.hasChannel(kChAlpha) ? out : withFullAlpha(out, out.depth == 16 ? 0xFFFF : 0xFF);
}

} // namespace

TEST(PngVips, WhatVipsWritesReadsAsVipsDecodesIt)
{
    // Holds the sources, the PNGs and the raw decodes, and removes them when the test ends.
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    // Sources through ImageMagick; vips writes the PNGs under test.
    const QString plasma = QStringLiteral("plasma:");
    // The fixed seed makes the plasma image repeatable from run to run.
    ASSERT_TRUE(runTool("convert", {"-seed", "7", "-size", "37x23", plasma, path("rgb8.png")}));
    ASSERT_TRUE(runTool("convert", {"-seed", "7", "-size", "37x23", plasma, "-depth", "16", path("rgb16.png")}));
    for (const char* depth : {"8", "16"}) {
        // The suffix completes names such as rgba16.png, which the case table below refers to.
        const QString suffix = QLatin1String(depth) + QStringLiteral(".png");
        // Alpha rises from left to right, from 0 in the first column to 36/37 in the last, so
        // transparent and partly transparent pixels both occur.
        ASSERT_TRUE(runTool("convert", {"-seed", "7", "-size", "37x23", plasma, "-alpha", "set", "-channel", "A",
                                        "-fx", "i/w", "+channel", "-depth", depth, path("rgba") + suffix}));
        ASSERT_TRUE(runTool("convert", {"-seed", "7", "-size", "37x23", plasma, "-colorspace", "gray", "-depth",
                                        depth, path("grey") + suffix}));
        // Here alpha rises from top to bottom instead, from 0 to 22/23.
        ASSERT_TRUE(runTool("convert", {"-seed", "7", "-size", "37x23", plasma, "-colorspace", "gray", "-alpha",
                                        "set", "-channel", "A", "-fx", "j/h", "+channel", "-depth", depth,
                                        path("greya") + suffix}));
    }
    struct Case {
        const char* source;
        QStringList options;
    };
    // The plain entries cover grey and RGB, with and without alpha, at both depths. The others ask
    // vips for low bit depths and palettes, which have to be read back as 8-bit samples.
    const Case cases[] = {
        {"rgb8.png", {}},
        {"rgb16.png", {}},
        {"rgba8.png", {}},
        {"rgba16.png", {}},
        {"grey8.png", {}},
        {"grey16.png", {}},
        {"greya8.png", {}},
        {"greya16.png", {}},
        {"grey8.png", {"--bitdepth", "1"}},
        {"grey8.png", {"--bitdepth", "2"}},
        {"grey8.png", {"--bitdepth", "4"}},
        {"rgb8.png", {"--palette"}},
        {"rgb8.png", {"--palette", "--bitdepth", "4"}},
        {"rgba8.png", {"--palette"}},
    };
    struct Made {
        QString file, what;
    };
    std::vector<Made> made;
    std::vector<QStringList> saves, decodes;
    for (const Case& c : cases) {
        for (bool interlaced : {false, true}) {
            // The running count keeps names unique, as several cases share one source.
            const QString file = dir.filePath(QStringLiteral("v%1.png").arg(made.size()));
            QStringList args = {"vips", "pngsave", path(c.source), file};
            args += c.options;
            if (interlaced)
                args << "--interlace";
            saves.push_back(args);
            decodes.push_back(vipsDecodeCommand(file));
            // Leaves out "vips" and "pngsave", so a failure is traced by source, file and options.
            made.push_back({file, args.mid(2).join(' ')});
        }
    }
    QByteArray report;
    // The commands in a batch run in no fixed order, so all saves must be done before the first
    // decode starts.
    ASSERT_TRUE(runAll(saves, &report)) << report.toStdString();
    ASSERT_TRUE(runAll(decodes, &report)) << report.toStdString();
    for (const Made& m : made) {
        SCOPED_TRACE(m.what.toStdString());
        const Rgba expected = vipsDecoded(m.file);
        // Width 0 means that there was no usable decode to compare with.
        ASSERT_GT(expected.width, 0);
        const Loaded ours = loadPng(OrvikTest::fileBytes(m.file));
        ASSERT_TRUE(ours.ok) << ours.error.toStdString();
        const Rgba got = oursRgba(ours.plane);
        // A 1-bit grey file is expected at depth 8 here, because vipsDecoded reports 8 for any
        // depth but 16.
        EXPECT_EQ(got.depth, expected.depth);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.height, expected.height);
        EXPECT_EQ(got.px, expected.px);
    }
}

TEST(PngVips, WhatWeWriteReadsInVipsAsSaved)
{
    QTemporaryDir dir;
    struct Saved {
        QString file, what;
        PixelPlane plane;
    };
    std::vector<Saved> saved;
    std::vector<QStringList> decodes;
    // Four channel sets, two types and two interlace settings give 16 files.
    for (std::uint32_t set : {0x2u, 0x2002u, 0x1Cu, 0x201Cu}) {
        for (int type : {kTypeUInt8, kTypeUInt16}) {
            // Neither 131 nor 71 is a multiple of 8, so the interlaced passes also meet incomplete
            // blocks at the right and bottom edges.
            const PixelPlane plane = patternPlane(ChannelSet(set), type, {131, 71});
            for (bool interlaced : {false, true}) {
                // (Every level against libpng is the round-trip test's.)
                for (int level : {interlaced ? 0 : 9}) {
                    SaveSetup s;
                    s.interlaced = interlaced;
                    // Plain files are saved at level 9 and interlaced ones at level 0.
                    s.level = level;
                    const QString file = dir.filePath(QStringLiteral("o%1.png").arg(saved.size()));
                    QFile out(file);
                    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    out.write(saveToBytes(plane, s));
                    // Closing flushes the bytes to disk before another process opens the file.
                    out.close();
                    decodes.push_back(vipsDecodeCommand(file));
                    // The plane is kept so that the expected pixels come from what was saved and
                    // not from reading our own file.
                    saved.push_back({file,
                                     QStringLiteral("set %1 type %2 level %3%4")
                                         .arg(set, 0, 16)
                                         .arg(type)
                                         .arg(level)
                                         .arg(interlaced ? " interlaced" : ""),
                                     plane});
                }
            }
        }
    }
    QByteArray report;
    // A failed save leaves an empty file, which vips cannot decode, so it stops the test here.
    ASSERT_TRUE(runAll(decodes, &report)) << report.toStdString();
    for (const Saved& s : saved) {
        SCOPED_TRACE(s.what.toStdString());
        const Rgba seen = vipsDecoded(s.file);
        ASSERT_GT(seen.width, 0);
        // Saving keeps the alpha feature at its default of true, so a plane's alpha is expected
        // back; a plane without alpha must be seen as opaque.
        const Rgba expected = oursRgba(s.plane);
        EXPECT_EQ(seen.depth, expected.depth);
        EXPECT_EQ(seen.width, expected.width);
        EXPECT_EQ(seen.height, expected.height);
        EXPECT_EQ(seen.px, expected.px);
    }
}
