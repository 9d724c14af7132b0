#pragma once
// Our rendering against rsvg-convert's PNG of the same file at the same size
// (librsvg as an independent renderer; a missing tool fails the test): mean
// difference within 1/255, and no pixel further than the tolerance away
// except next to an edge in either image. Colours are compared weighted by
// coverage, so fully transparent pixels compare equal.

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QFile>
#include <QImage>
#include <QProcess>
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

// The red, green, blue and alpha bytes of an 8-bit plane; a channel it
// lacks reads as 0.
inline Rgba rgbaOf(const Orvik::DataStorage::PixelPlane& plane)
{
    Rgba out;
    out.w = plane.width();
    out.h = plane.height();
    out.px.assign(std::size_t(out.w * out.h * 4), 0);
    const int ids[4] = {2, 3, 4, 13};
    std::vector<std::uint8_t> bytes(std::size_t(out.w * out.h));
    for (int c = 0; c < 4; ++c) {
        const Orvik::DataStorage::DataChannel* ch = plane.getChannel(ids[c]);
        if (!ch)
            continue;
        Orvik::DataStorage::getData(*ch, ch->rect(), bytes.data(), 0);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out.px[i * 4 + std::size_t(c)] = bytes[i];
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

} // namespace SvgTest
