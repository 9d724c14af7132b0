/*
 * Brings pixels from different sources to one form, RGBA with four bytes a pixel, so that tests
 * can compare them sample by sample. Output of the outside decoders passes through parseNetpbm,
 * directly or after a conversion to PAM, and GIMP's result takes one more step through PNG. An
 * empty Rgba stands for a decode that failed, and firstDifference then reports it as a size
 * mismatch against a real picture. The format under test is run on bytes in memory by loadWith,
 * which gathers plane, profile, metadata and error text in one Loaded.
 */
#pragma once
// Fixtures shared by the BMP and TGA tests: little-endian byte builders,
// netpbm/PAM decoding of the outside tools' output, and loading or saving
// through a format object in memory.

#include "fileformats/png/PngTestSupport.h"
#include "support/GimpHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

namespace RasterTest {

using namespace PngTest;

// Low byte first, and bits above 16 are dropped: 0x1234 appends 34 12.
inline void le16(QByteArray& a, std::uint32_t v)
{
    a.append(char(v)).append(char(v >> 8));
}
inline void le32(QByteArray& a, std::uint32_t v)
{
    // The low half goes first; le16 ignores the upper bits, so no mask is needed. 0x12345678 gives
    // 78 56 34 12.
    le16(a, v);
    le16(a, v >> 16);
}

// P5, P6 or P7 (depth 1 to 4, 8-bit) as RGBA.
inline Rgba parseNetpbm(const QByteArray& file)
{
    Rgba out;
    int at = 0;
    // Skips white space and # comments, then returns the next word, empty at the end of the file.
    // The position stays on the delimiter after the word, which the binary formats rely on to find
    // their first sample.
    auto token = [&]() {
        while (at < file.size()) {
            if (file[at] == '#') {
                while (at < file.size() && file[at] != '\n')
                    ++at;
            } else if (std::isspace(static_cast<unsigned char>(file[at]))) {
                ++at;
            } else {
                break;
            }
        }
        const int start = at;
        while (at < file.size() && !std::isspace(static_cast<unsigned char>(file[at])))
            ++at;
        return file.mid(start, at - start);
    };
    const QByteArray magic = token();
    int depth = 0, maxval = 0;
    if (magic == "P4") {
        // Bits, 1 black, rows padded to bytes.
        out.width = token().toInt();
        out.height = token().toInt();
        ++at;
        // A width of 10 takes (10 + 7) / 8 = 2 bytes a row.
        const int rowBytes = (out.width + 7) / 8;
        if (file.size() - at < qint64(rowBytes) * out.height)
            return {};
        // Filling with 255 makes alpha opaque; the loop writes only the three colours.
        out.px.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 255);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row, shifted
                // right by 5.
                const bool black = (std::uint8_t(file[at + y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
                for (int k = 0; k < 3; ++k)
                    out.px[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4 + std::size_t(k)] = black ? 0 : 255;
            }
        return out;
    }
    if (magic == "P7") {
        // Fields may come in any order up to ENDHDR. The empty token ends the loop on a truncated
        // header, and TUPLTYPE's value is read so that it isn't taken for a field name.
        for (QByteArray t = token(); !t.isEmpty() && t != "ENDHDR"; t = token()) {
            if (t == "WIDTH")
                out.width = token().toInt();
            else if (t == "HEIGHT")
                out.height = token().toInt();
            else if (t == "DEPTH")
                depth = token().toInt();
            else if (t == "MAXVAL")
                maxval = token().toInt();
            else if (t == "TUPLTYPE")
                token();
        }
    } else if (magic == "P5" || magic == "P6") {
        out.width = token().toInt();
        out.height = token().toInt();
        maxval = token().toInt();
        depth = magic == "P5" ? 1 : 3;
    } else {
        return {};
    }
    ++at; // the single white space before the samples
    // A maxval of 255 means one byte a sample, which the copy below assumes. Fields absent from a
    // P7 header leave depth or maxval at 0 and are rejected here.
    if (maxval != 255 || depth < 1 || depth > 4)
        return {};
    const std::size_t n = std::size_t(out.width) * std::size_t(out.height);
    if (file.size() - at < qint64(n) * depth)
        return {};
    out.px.assign(n * 4, 255);
    const auto* s = reinterpret_cast<const std::uint8_t*>(file.constData() + at);
    for (std::size_t i = 0; i < n; ++i, s += depth) {
        // Depths 1 and 2 spread their grey sample over all three colours. In depths 2 and 4 the
        // last sample is alpha; otherwise the 255 from the fill stays.
        const bool grey = depth <= 2;
        out.px[4 * i] = s[0];
        out.px[4 * i + 1] = grey ? s[0] : s[1];
        out.px[4 * i + 2] = grey ? s[0] : s[2];
        if (depth == 2 || depth == 4)
            out.px[4 * i + 3] = s[depth - 1];
    }
    return out;
}

// ImageMagick's decode of a file as RGBA.
inline Rgba magickDecode(const QString& path, const QString& work)
{
    const QString pam = work + "/decoded.pam";
    // A file left by an earlier decode in the same directory must not be read as this one's
    // result.
    QFile::remove(pam);
    if (!runTool("convert", {path, "-depth", "8", "pam:" + pam}))
        return {};
    return parseNetpbm(OrvikTest::fileBytes(pam));
}

// exiftool's report on a file with the given options, as UTF-8 text.
inline QString exiftoolReport(const QString& path, const QStringList& args)
{
    QByteArray out;
    runTool("exiftool", QStringList(args) << path, &out);
    return QString::fromUtf8(out).trimmed();
}

// A netpbm converter's output (stdout) as RGBA.
inline Rgba netpbmDecode(const QString& tool, const QString& path)
{
    QProcess p;
    p.start(tool, {path});
    // A failed run is recorded as a non-fatal test failure, so the caller goes on with an empty
    // picture.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return parseNetpbm(p.readAllStandardOutput());
}

// Runs tool with input as stdin, its stdout to outPath.
inline bool netpbmEncode(const QString& tool, const QStringList& args, const QString& inPath, const QString& outPath)
{
    QProcess p;
    // QProcess applies redirections when it starts, so both must be set before start().
    p.setStandardInputFile(inPath);
    p.setStandardOutputFile(outPath);
    p.start(tool, args);
    // The exit code means something only after a normal exit. Failure is just returned here,
    // leaving the caller to assert on it.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// GIMP's decode of a file as RGBA: loaded in a batch run, exported as PNG
// with the colours under transparent pixels, read back through ImageMagick.
inline Rgba gimpDecode(const QString& path, const QString& work)
{
    const QString png = work + "/gimp.png";
    QFile::remove(png);
    // Merging the visible layers clipped to the image gives the PNG the canvas size. The
    // two-argument arg() substitutes in one pass, so a "%2" inside the path is not replaced.
    const QString script =
        QStringLiteral("(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
                       " (layer (car (gimp-image-merge-visible-layers image CLIP-TO-IMAGE))))"
                       " (file-png-save2 RUN-NONINTERACTIVE image layer \"%2\" \"%2\" 0 9 0 0 0 0 0 0 1))")
            .arg(path, png);
    QProcess gimp;
    gimp.setProcessEnvironment(OrvikTest::gimpEnvironment(work));
    // Batch commands run in order; the second makes GIMP quit once the export is done.
    gimp.start("gimp-console", {"-i", "-d", "-f", "-b", script, "-b", "(gimp-quit 0)"});
    if (!gimp.waitForFinished(300000) || gimp.exitCode() != 0) {
        ADD_FAILURE() << "gimp-console: " << gimp.readAllStandardError().toStdString();
        return {};
    }
    return magickDecode(png, work);
}

// Empty when equal, otherwise the first mismatch, a's value before b's. Index 13 reads as pixel 3
// sample 1. With alpha false, every fourth sample is skipped.
inline std::string firstDifference(const Rgba& a, const Rgba& b, bool alpha = true)
{
    if (a.width != b.width || a.height != b.height)
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " vs " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (std::size_t i = 0; i < a.px.size(); ++i) {
        if (!alpha && i % 4 == 3)
            continue;
        if (a.px[i] != b.px[i])
            return "pixel " + std::to_string(i / 4) + " sample " + std::to_string(i % 4) + ": " +
                   std::to_string(a.px[i]) + " vs " + std::to_string(b.px[i]);
    }
    return {};
}

template <class Format> Loaded loadWith(const QByteArray& file, bool preview = false, QImage* image = nullptr)
{
    Loaded l;
    QBuffer buffer;
    buffer.setData(file);
    Format format;
    l.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
    QImage scratch;
    // The image pointer is non-null only for a preview, with scratch standing in when the caller
    // wants no image back; without preview, image is ignored.
    l.ok = format.LoadPlane(&buffer, &l.plane, &l.profile, &l.meta, preview ? (image ? image : &scratch) : nullptr,
                            nullptr);
    l.error = format.m_LastError;
    return l;
}

// An invalid QVariant covers both a missing section and a missing key.
inline QVariant metaValue(const Loaded& l, const char* section, const char* key)
{
    const auto& s = l.meta->GetSection(section);
    return s && s->HasValue(key) ? s->GetValue(key) : QVariant();
}

} // namespace RasterTest
