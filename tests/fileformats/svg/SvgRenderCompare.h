#pragma once
// Our rendering against rsvg-convert's PNG of the same file at the same size
// (librsvg as an independent renderer; a missing tool fails the test): mean
// difference within 1/255, and no pixel further than the tolerance away
// except next to an edge in either image. Colours are compared weighted by
// coverage, so fully transparent pixels compare equal. Seeded tests render
// all their files through one shell and compare strokes over blocks.

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace SvgTest {

struct Rgba {
    int w = 0, h = 0;
    std::vector<int> px; // r, g, b, a per pixel, straight alpha
    const int* at(int x, int y) const { return &px[std::size_t(y * w + x) * 4]; }
};

// The red, green, blue and alpha values of an 8 or 16-bit plane, 16-bit
// samples rounded to 8 bits and a grey plane's grey read as all three
// colours; a colour channel it lacks reads as 0, a missing alpha as opaque.
inline Rgba rgbaOf(const Orvik::DataStorage::PixelPlane& plane)
{
    Rgba out;
    out.w = plane.width();
    out.h = plane.height();
    const std::size_t n = std::size_t(out.w * out.h);
    out.px.assign(n * 4, 0);
    const bool grey = plane.hasChannel(1);
    for (int c = 0; c < 4; ++c) {
        const int id = c == 3 ? 13 : grey ? 1 : 2 + c;
        const Orvik::DataStorage::DataChannel* ch = plane.getChannel(id);
        if (!ch) {
            if (c == 3)
                for (std::size_t i = 0; i < n; ++i)
                    out.px[i * 4 + 3] = 255;
            continue;
        }
        const int type = plane.getChannelType(id);
        if (type == -2) {
            std::vector<std::uint16_t> words(n);
            Orvik::DataStorage::getData(*ch, ch->rect(), words.data(), 0);
            for (std::size_t i = 0; i < n; ++i)
                out.px[i * 4 + std::size_t(c)] = (words[i] + 128) / 257;
        } else if (type == -1) {
            std::vector<std::uint8_t> bytes(n);
            Orvik::DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
            for (std::size_t i = 0; i < n; ++i)
                out.px[i * 4 + std::size_t(c)] = bytes[i];
        } else {
            ADD_FAILURE() << "rgbaOf reads 8 and 16-bit planes, not type " << type;
        }
    }
    return out;
}

inline Rgba librsvg(const QByteArray& svg, int w, int h)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.svg"), png = dir.filePath("out.png");
    QFile f(in);
    f.open(QIODevice::WriteOnly);
    f.write(svg);
    f.close();
    QProcess p;
    p.start("rsvg-convert", {"-w", QString::number(w), "-h", QString::number(h), "-o", png, in});
    Rgba out;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "rsvg-convert failed";
        return out;
    }
    const QImage img = QImage(png).convertToFormat(QImage::Format_ARGB32);
    out.w = img.width();
    out.h = img.height();
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const QRgb c = img.pixel(x, y);
            out.px.insert(out.px.end(), {qRed(c), qGreen(c), qBlue(c), qAlpha(c)});
        }
    return out;
}

inline int coverageWeighted(const int* p, int c)
{
    return c == 3 ? p[3] : (p[c] * p[3] + 127) / 255;
}

inline bool nearEdge(const Rgba& img, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= img.w || ny >= img.h)
                continue;
            for (int c = 0; c < 4; ++c)
                if (std::abs(coverageWeighted(img.at(x, y), c) - coverageWeighted(img.at(nx, ny), c)) > 8)
                    return true;
        }
    return false;
}

inline void expectRendersAlike(const Rgba& ours, const Rgba& theirs, int tolerance, const std::string& name)
{
    ASSERT_GT(ours.w, 0) << name;
    ASSERT_EQ(theirs.w, ours.w) << name;
    ASSERT_EQ(theirs.h, ours.h) << name;
    double sum = 0;
    int far = 0, counted = 0, worst = 0;
    for (int y = 0; y < ours.h; ++y)
        for (int x = 0; x < ours.w; ++x) {
            if (nearEdge(ours, x, y) || nearEdge(theirs, x, y))
                continue;
            ++counted;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(coverageWeighted(ours.at(x, y), c) - coverageWeighted(theirs.at(x, y), c));
                sum += d;
                far += d > tolerance;
                worst = std::max(worst, d);
            }
        }
    ASSERT_GT(counted, ours.w * ours.h / 3) << name;
    EXPECT_LE(sum / (counted * 4.0), 1.0) << name;
    EXPECT_EQ(far, 0) << name << ": at most " << worst << " away";
}

// librsvg's renders of every file, from one shell that runs rsvg-convert
// on each in turn at the file's own size (a picture of an SVG file would
// be drawn by librsvg at another resolution, so physical units would not
// compare).
inline std::vector<Rgba> librsvgEach(const std::vector<QByteArray>& svgs, const QTemporaryDir& dir)
{
    QStringList files;
    for (std::size_t i = 0; i < svgs.size(); ++i) {
        files << dir.filePath(QString("case%1.svg").arg(i));
        QFile f(files.back());
        f.open(QIODevice::WriteOnly);
        f.write(svgs[i]);
    }
    QProcess p;
    p.start("sh",
            QStringList{"-c", "for f in \"$@\"; do rsvg-convert -o \"$f.png\" \"$f\" || exit 1; done", "sh"} +
                files);
    std::vector<Rgba> out(svgs.size());
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        ADD_FAILURE() << "rsvg-convert failed: " << p.readAllStandardError().toStdString();
        return out;
    }
    for (std::size_t i = 0; i < svgs.size(); ++i) {
        const QImage img = QImage(files[int(i)] + ".png").convertToFormat(QImage::Format_ARGB32);
        Rgba& r = out[i];
        r.w = img.width();
        r.h = img.height();
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                const QRgb c = img.pixel(x, y);
                r.px.insert(r.px.end(), {qRed(c), qGreen(c), qBlue(c), qAlpha(c)});
            }
    }
    return out;
}

inline void writePng(const Rgba& r, const QString& path)
{
    QImage img(r.w, r.h, QImage::Format_ARGB32);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int* p = r.at(x, y);
            img.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
        }
    img.save(path);
}

// The largest difference of mean coverage-weighted channel values over
// blocks of 6 by 6 pixels: edges that sit a fraction of a pixel apart move
// a block's mean a little, a stroke or shape drawn elsewhere a lot.
inline int worstBlock(const Rgba& a, const Rgba& b)
{
    int worst = 0;
    if (a.w != b.w || a.h != b.h)
        return 255;
    for (int by = 0; by + 6 <= a.h; by += 3)
        for (int bx = 0; bx + 6 <= a.w; bx += 3)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int y = by; y < by + 6; ++y)
                    for (int x = bx; x < bx + 6; ++x)
                        sum += coverageWeighted(a.at(x, y), c) - coverageWeighted(b.at(x, y), c);
                worst = std::max(worst, std::abs(sum) / 36);
            }
    return worst;
}

// The seeds of a local hunt: SVG_SEED_FROM (default 1) and SVG_SEEDS
// (default count) of them.
inline std::vector<unsigned> huntSeeds(unsigned count)
{
    const char* from = std::getenv("SVG_SEED_FROM");
    const char* n = std::getenv("SVG_SEEDS");
    const unsigned first = from ? unsigned(std::atoi(from)) : 1;
    if (n)
        count = unsigned(std::atoi(n));
    std::vector<unsigned> seeds;
    for (unsigned seed = first; seed < first + count; ++seed)
        seeds.push_back(seed);
    return seeds;
}

} // namespace SvgTest
