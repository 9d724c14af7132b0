// Whole files against rsvg-convert: the ink (summed coverage) of our
// composite within 3 % of librsvg's render on at least 95 % of a corpus.
// The corpus is made here: hand-made drawings and cairo's rewrite of each
// (rsvg-convert -f svg); the symbolic icons of an installed icon theme are
// measured as well when there are any.

#include "SvgTestSupport.h"
#include "support/FileBytes.h"

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace SvgCorpus {

// Loads the drawing with FileFormatSVG and adds up its alpha, with 255 counting as one fully
// covered pixel: 100 pixels of alpha 51 make an ink of 20. Returns -1 when loading fails or the
// plane has no alpha; w and h are set only once loading has succeeded.
double ourInk(const QByteArray& svg, int* w, int* h)
{
    QBuffer device;
    device.setData(svg);
    Orvik::Document::FileFormat::FileFormatSVG format;
    Orvik::DataStorage::PixelPlane plane;
    if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr))
        return -1;
    *w = plane.width();
    *h = plane.height();
    // Channel 13 is alpha. Colours never enter the sum, so a wrong fill colour goes unnoticed here
    // and only coverage and opacity count.
    const Orvik::DataStorage::DataChannel* a = plane.getChannel(13);
    if (!a)
        return -1;
    // One byte per pixel: this relies on the alpha being 8-bit and its rectangle matching the
    // plane's size.
    std::vector<std::uint8_t> bytes(std::size_t(*w) * std::size_t(*h));
    Orvik::DataStorage::getData(*a, a->rect(), bytes.data(), 0);
    double s = 0;
    for (std::uint8_t v : bytes)
        s += v;
    return s / 255;
}

// One shell runs every rsvg-convert of a step: a fork of this (sanitized)
// process per file cost more than the renders. Each job reads its input file
// on standard input and writes its output file, which is removed when the
// tool fails; true when the shell ran.
bool runEach(const QTemporaryDir& dir, const QStringList& jobs)
{
    QFile script(dir.filePath(QStringLiteral("run.sh")));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // Each job is a line of its own and the script does not set -e, so one failing render does not
    // stop those after it.
    for (const QString& job : jobs)
        script.write(job.toUtf8() + '\n');
    // Closing flushes the script to disk before the shell opens it.
    script.close();
    QProcess p;
    // The jobs use bare file names, which resolve inside this directory.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("sh"), {script.fileName()});
    // Allows 10 seconds to start and 10 minutes for the whole batch. The exit code is not looked
    // at; a failed job shows up later as an output file that cannot be read.
    return p.waitForStarted(10000) && p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit;
}

// Builds one script line. The first arg call fills %1 to %3 together, the second puts the index
// into all three %4 places: ("-f svg", 3, "drawing", "cairo") gives "rsvg-convert -f svg <
// drawing3 > cairo3 || rm -f cairo3". The rm matters because the shell creates the output file
// before the tool runs, so a failure would otherwise leave an empty or partial one.
QString rsvgJob(const QString& args, int i, const char* in, const char* out)
{
    return QStringLiteral("rsvg-convert %1 < %2%4 > %3%4 || rm -f %3%4").arg(args, in, out).arg(i);
}

// Measures the PNG in the same unit as ourInk, alpha over 255. An image without alpha counts as
// fully covered after the conversion to ARGB32, and undecodable data gives -1.
double theirInk(const QByteArray& png)
{
    const QImage img = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return -1;
    double s = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            s += qAlpha(img.pixel(x, y));
    return s / 255;
}

// The share of files whose ink agrees within 3 %; names of the others.
// librsvg renders each at the size of our composite.
double agreeingShare(const std::vector<std::pair<QString, QByteArray>>& files, QStringList* off)
{
    QTemporaryDir dir;
    // Holds our ink per file from the first loop to the second, since all renders run in one batch
    // between them. An entry of -1 gets no job and ends up in the off list.
    std::vector<double> ours(files.size());
    QStringList jobs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        int w = 0, h = 0;
        ours[i] = ourInk(files[i].second, &w, &h);
        if (ours[i] >= 0 &&
            OrvikTest::writeFileBytes(dir.filePath(QStringLiteral("in%1").arg(i)), files[i].second))
            jobs << rsvgJob(QStringLiteral("-w %1 -h %2").arg(w).arg(h), int(i), "in", "out");
    }
    const bool ran = runEach(dir, jobs);
    int agree = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        QByteArray png;
        const bool ok = ours[i] >= 0 && ran &&
                        OrvikTest::readFileBytes(dir.filePath(QStringLiteral("out%1").arg(i)), png);
        const double theirs = ok ? theirInk(png) : -1;
        // The margin is 3 % of librsvg's ink but at least 0.03 of a pixel: an ink of 1000 accepts
        // 970 to 1030, and two blank renders still agree.
        if (ours[i] >= 0 && theirs >= 0 && std::fabs(ours[i] - theirs) <= 0.03 * std::max(theirs, 1.0))
            ++agree;
        else
            *off << QStringLiteral("%1 (%2 / %3)").arg(files[i].first).arg(ours[i]).arg(theirs);
    }
    // An empty list counts as full agreement, which also avoids dividing by zero.
    return files.empty() ? 1.0 : double(agree) / double(files.size());
}

// The root's width and height times factor (both renderers read the same file).
QByteArray enlarged(QByteArray svg, int factor)
{
    // Matches only double-quoted plain numbers with an optional px; sizes in other units or in
    // single quotes stay as they are.
    static const QRegularExpression size(QStringLiteral("\\b(width|height)=\"([0-9.]+)(px)?\""));
    const int start = svg.indexOf("<svg");
    const int end = svg.indexOf('>', start);
    if (start < 0 || end < 0)
        return svg;
    // Only the root's opening tag is rewritten, without its closing '>', which the final mid(end)
    // brings back.
    QString tag = QString::fromUtf8(svg.mid(start, end - start));
    QString out;
    int last = 0;
    // Copies the text between matches unchanged and replaces each match; last marks where the
    // copied text ends. With factor 4, width="16px" becomes width="64".
    for (auto it = size.globalMatch(tag); it.hasNext();) {
        const auto m = it.next();
        out += tag.mid(last, m.capturedStart() - last);
        out += QStringLiteral("%1=\"%2\"").arg(m.captured(1)).arg(m.captured(2).toDouble() * factor);
        last = m.capturedEnd();
    }
    out += tag.mid(last);
    return svg.left(start) + out.toUtf8() + svg.mid(end);
}

TEST(SvgCorpus, InkAgreesWithLibrsvg)
{
    // The root tag is left open, so every body below starts with the '>' that closes it.
    const QByteArray head = "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96'";
    const char* bodies[] = {
        "><path d='M10 10 h60 v30 h-60z M20 60 a20 15 0 1 0 40 0 a20 15 0 1 0 -40 0' fill='#333'/>",
        "><path fill-rule='evenodd' d='M48 8a40 40 0 1 0 .01 0zm0 20a20 20 0 1 1-.01 0z'/>",
        "><g opacity='0.6'><rect x='8' y='8' width='50' height='50'/><g><circle cx='60' cy='60' r='25'/></g></g>",
        "><g style='fill:#800'><rect x='10' y='10' width='30' height='70' fill='#008'/><rect x='50' y='10' "
        "width='30' height='70'/></g>",
        "><rect x='4' y='4' width='16' height='12' fill='none' stroke='#000' stroke-width='1.5' "
        "transform='scale(4)'/>",
        "><svg x='8' y='8' width='80' height='80' viewBox='0 0 16 16'><path d='M2 2l12 6-12 6z'/></svg>",
        "><path d='M10 80 Q48 0 86 80 T10 80' fill='none' stroke='#060' stroke-width='6' stroke-linecap='round'/>",
        "><polygon points='48,4 60,36 94,36 66,56 76,90 48,70 20,90 30,56 2,36 36,36' fill-rule='evenodd'/>",
        "><polyline points='8,88 30,20 52,88 74,20' fill='none' stroke='#000' stroke-width='8' "
        "stroke-linejoin='round'/>",
        "><ellipse cx='48' cy='48' rx='40' ry='18' transform='rotate(35 48 48)' fill='#a50'/>",
        "><rect x='10' y='10' width='76' height='76' rx='16' fill='#246' fill-opacity='0.5' stroke='#000' "
        "stroke-width='4'/>",
        "><path d='M20 20 C40 0 60 40 80 20 S60 80 20 80 z' style='fill:#505;display:inline'/>"
        "<rect style='display:none' width='96' height='96'/>",
        "><path d='M16 48a32 32 0 1 1 64 0 32 32 0 1 1-64 0zM32 48a16 16 0 1 0 32 0 16 16 0 1 0-32 0z' "
        "fill-rule='evenodd' fill='#070'/>",
        "><g transform='translate(48 48) rotate(45)'><rect x='-20' y='-20' width='40' height='40' "
        "stroke='#f00' stroke-width='3' fill='#ff0'/></g>",
        "><line x1='8' y1='8' x2='88' y2='88' stroke='#000' stroke-width='10' stroke-linecap='square'/>",
        "><path d='M8 48 A40 20 30 1 1 88 48' fill='none' stroke='#00a' stroke-width='4'/>",
    };
    QTemporaryDir dir;
    QStringList jobs;
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath(QStringLiteral("drawing%1").arg(i)),
                                              head + bodies[i] + "</svg>"));
        jobs << rsvgJob(QStringLiteral("-f svg"), int(i), "drawing", "cairo");
    }
    // Succeeds as soon as the shell has run; a tool that is not installed only shows when the
    // rewritten files are read below.
    ASSERT_TRUE(runEach(dir, jobs));
    std::vector<std::pair<QString, QByteArray>> files;
    for (std::size_t i = 0; i < std::size(bodies); ++i) {
        files.emplace_back(QStringLiteral("drawing %1").arg(i), head + bodies[i] + "</svg>");
        QByteArray cairo;
        ASSERT_TRUE(OrvikTest::readFileBytes(dir.filePath(QStringLiteral("cairo%1").arg(i)), cairo))
            << "rsvg-convert (librsvg2-bin) is needed";
        files.emplace_back(QStringLiteral("cairo's drawing %1").arg(i), cairo);
    }
    QStringList off;
    const double share = agreeingShare(files, &off);
    // The 16 drawings and their rewrites make 32 files, so one miss (31 / 32, about 96.9 %) passes
    // and two (93.75 %) fail.
    EXPECT_GE(share, 0.95) << off.join('\n').toStdString();

    // Installed symbolic icons, four times their size: reported, and held
    // to the same share.
    std::vector<std::pair<QString, QByteArray>> icons;
    QDirIterator it(QStringLiteral("/usr/share/icons"), {QStringLiteral("*-symbolic.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            icons.emplace_back(f.fileName(), enlarged(f.readAll(), 4));
    }
    // Without installed icons the test ends here on the strength of the drawings alone.
    if (icons.empty())
        return;
    QStringList iconsOff;
    const double iconShare = agreeingShare(icons, &iconsOff);
    std::printf("symbolic icons: %zu, ink within 3 %% on %.1f %%\n", icons.size(), iconShare * 100);
    EXPECT_GE(iconShare, 0.95) << iconsOff.join('\n').toStdString();
}

} // namespace SvgCorpus
