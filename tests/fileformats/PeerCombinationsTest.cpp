// Random combinations of the options outside writers offer, drawn from fixed
// seeds: their PNG, JPEG, WebP, BMP and TGA files read by us as ImageMagick
// decodes them, and our files of random planes and save options read by
// ImageMagick (and checked by pngcheck) as the planes we saved. Each case
// prints its recipe; the tools run once per test over all cases.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/ColorXForm.h"
#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/tga/FileFormatTGA.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace RasterTest;

namespace {

// Draws small random pictures and option sets from fixed seeds and checks the file formats against
// outside tools in both directions. In the first test theirRecipe() collects shell commands and
// exiftool arguments, the tools then run, and loadAs() must read what magickDecodes() got. In the
// second, saveSeeded() writes our files, and their decodes are compared with the saved plane and
// with our own reading. Both sides meet as four 16-bit samples a pixel. The order of the random
// draws is part of a recipe: an added or moved draw changes everything drawn after it for that
// seed.
constexpr int kSeeds = 3;

// One combination under test. Its index in the vector of cases also numbers its file and its
// ImageMagick decode, so cases must stay in the order they were added.
struct Case {
    QString format; // the file's suffix
    QString file;
    QString recipe;
    int orientation = 1; // the Exif orientation the recipe gives
    PixelPlane saved;    // ours: the plane saved
    // False when the writer was told to leave the alpha out; the saved plane is then expected back
    // with full alpha.
    bool alphaKept = true;
    bool exact = true; // lossy files compare our decode with theirs only
};

std::string recipeOf(const Case& c)
{
    return (c.format + " " + c.recipe).toStdString();
}

template <class T> const T& pick(std::mt19937& r, std::initializer_list<T> list)
{
    // The reference points into the caller's list, which lives only to the end of the calling
    // expression, so callers copy the element at once.
    return list.begin()[r() % list.size()];
}

// A PAM of noise or of a gradient, with alpha of two levels or of many.
QByteArray sourcePam(std::mt19937& r, int w, int h, bool alpha)
{
    QByteArray pam = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
                         .arg(w)
                         .arg(h)
                         .toLatin1();
    // Both flags are drawn even when the picture gets no alpha, so the later draws do not depend
    // on it.
    const bool noise = r() % 2;
    const bool twoLevels = r() % 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // The gradient has its own slope in each channel: the first adds 7 a column and 3
                // a row, the alpha 22 and 36, wrapping at 256. Swapped channels or axes therefore
                // show up as differences.
                int v = noise ? int(r() % 256) : (x * (7 + c * 5) + y * (3 + c * 11)) % 256;
                if (c == 3)
                    v = !alpha ? 255 : twoLevels ? (v & 0x80 ? 255 : 0) : v;
                pam.append(char(v));
            }
    return pam;
}

// Exif orientation o applied to an upright-stored picture: what a viewer shows.
Rgba oriented(const Rgba& in, int o)
{
    if (o <= 1 || o > 8)
        return in;
    // Orientations 5 to 8 turn the picture on its side, so width and height trade places; the copy
    // already has the right number of samples.
    const bool swap = o >= 5;
    Rgba out = in;
    out.width = swap ? in.height : in.width;
    out.height = swap ? in.width : in.height;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Where the shown pixel (x, y) is stored.
            const int w = in.width - 1, h = in.height - 1;
            int sx = x, sy = y;
            // The cases map backwards, from shown to stored, with w and h as the last column and
            // row. For a 3x2 picture of orientation 6, w is 2 and h is 1: the shown corner (0, 0)
            // comes from stored (0, 1), the bottom left. Orientation 1 has returned above.
            switch (o) {
            case 2: sx = w - x; break;
            case 3: sx = w - x, sy = h - y; break;
            case 4: sy = h - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - x; break;
            case 7: sx = w - y, sy = h - x; break;
            case 8: sx = w - y, sy = x; break;
            }
            for (int k = 0; k < 4; ++k)
                out.px[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4 + std::size_t(k)] =
                    in.px[(std::size_t(sy) * std::size_t(in.width) + std::size_t(sx)) * 4 + std::size_t(k)];
        }
    return out;
}

// A TGA's rows as stored, top row first whatever its origin: ImageMagick's
// decode is in stored order and leaves the origin to its orientation.
Rgba upright(const Rgba& in, const QByteArray& tga)
{
    // The TGA header is 18 bytes and its last one, the descriptor, holds the origin bits; a
    // shorter file has none to read.
    if (tga.size() < 18)
        return in;
    const bool top = tga[17] & 0x20, right = tga[17] & 0x10;
    // The origin is expressed as the Exif orientation that undoes it: top left 1, top right 2,
    // bottom right 3, bottom left 4, the usual TGA origin, which flips the rows.
    return oriented(in, top ? (right ? 2 : 1) : (right ? 3 : 4));
}

// Every sample at 16 bits (an 8-bit sample v is v x 257), alpha full when
// the plane has none or it is not kept.
Rgba oursRgba(const PixelPlane& plane, bool alpha = true)
{
    Rgba out = planeRgba(plane);
    // Multiplying by 257 repeats the byte, so 128 becomes 0x8080 and 255 becomes 65535, which
    // keeps full intensity full at 16 bits.
    if (out.depth == 8)
        for (auto& v : out.px)
            v = std::uint16_t(v * 257);
    out.depth = 16;
    return plane.hasChannel(kChAlpha) && alpha ? out : withFullAlpha(out, 0xFFFF);
}

// A PAM of four 16-bit samples a pixel.
Rgba parsePam16(const QByteArray& file)
{
    Rgba out;
    const int end = file.indexOf("ENDHDR\n");
    if (!file.startsWith("P7\n") || end < 0)
        return out;
    int depth = 0, maxval = 0;
    for (const QByteArray& line : file.left(end).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // Only lines of a key and one value matter; the P7 line is skipped here, and TUPLTYPE
        // passes but matches no key.
        if (f.size() != 2)
            continue;
        if (f[0] == "WIDTH")
            out.width = f[1].toInt();
        else if (f[0] == "HEIGHT")
            out.height = f[1].toInt();
        else if (f[0] == "DEPTH")
            depth = f[1].toInt();
        else if (f[0] == "MAXVAL")
            maxval = f[1].toInt();
    }
    const std::size_t n = std::size_t(out.width) * std::size_t(out.height) * 4;
    const auto* s = reinterpret_cast<const std::uint8_t*>(file.constData() + end + 7);
    // The 7 is the length of the ENDHDR line. A picture of another layout, or one with too few
    // samples, comes back as an empty Rgba, which then differs from the expected one instead of
    // being read past its end.
    if (depth != 4 || maxval != 65535 || std::size_t(file.size() - end - 7) < 2 * n)
        return {};
    out.depth = 16;
    out.px.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out.px[i] = std::uint16_t(s[2 * i] << 8 | s[2 * i + 1]);
    return out;
}

bool runShell(const QString& script, QByteArray* output)
{
    // With set -e the script stops at its first failing command; otherwise the exit status would
    // tell only about the last one.
    return runTool("sh", {"-c", "set -e\n" + script}, output);
}

// ImageMagick's 16-bit decodes of every case, one run for all.
std::vector<Rgba> magickDecodes(const std::vector<Case>& cases, const QTemporaryDir& dir)
{
    QStringList args;
    for (const Case& c : cases)
        args << c.file + "[0]";
    // Always RGBA: a two-level picture would come out as a one-bit PAM.
    args << "+adjoin" << "-type" << "TrueColorAlpha" << "-depth" << "16" << dir.filePath("decoded-%d.pam");
    QByteArray out;
    // An EXPECT, since the function returns a value and gtest's ASSERT macros need a void one. The
    // result still gets one entry per case, so callers can index it by case.
    EXPECT_TRUE(runTool("/usr/bin/convert", args, &out)) << out.toStdString();
    std::vector<Rgba> decoded;
    for (std::size_t i = 0; i < cases.size(); ++i)
        decoded.push_back(
            parsePam16(OrvikTest::fileBytes(dir.filePath(QStringLiteral("decoded-%1.pam").arg(i)))));
    return decoded;
}

Loaded loadAs(const QString& format, const QByteArray& file)
{
    if (format == "png")
        return loadWith<FileFormatPNG>(file);
    if (format == "jpg")
        return loadWith<FileFormatJpeg>(file);
    if (format == "webp")
        return loadWith<FileFormatWebp>(file);
    if (format == "bmp")
        return loadWith<FileFormatBMP>(file);
    return loadWith<FileFormatTGA>(file);
}

// The shell commands that make the file of one seeded case from src, and
// the exiftool arguments that add its metadata (none: empty).
void theirRecipe(std::mt19937& r, const QString& format, const QString& src, Case& c, QString& script,
                 QStringList& exif)
{
    // Quotes a word for the shell; the word itself must contain no single quote.
    auto q = [](const QString& s) { return "'" + s + "'"; };
    QString command;
    if (format == "png") {
        const char* type = pick(r, {"0", "2", "3", "4", "6"});
        // PNG allows depths below 8 only for color types 0 and 3, while 2, 4 and 6 take 8 or 16.
        // The strings are compared as std::string because == on the raw pointers would compare
        // addresses.
        const bool lowDepth = std::string(type) == "0" || std::string(type) == "3";
        const char* depth = lowDepth ? pick(r, {"1", "2", "4", "8"}) : pick(r, {"8", "16"});
        command = QStringLiteral("-define png:color-type=%1 -define png:bit-depth=%2").arg(type, depth);
        if (r() % 2)
            command += " -interlace PNG";
        if (r() % 2)
            command += QStringLiteral(" -density %1 -units PixelsPerCentimeter").arg(r() % 400 + 1);
        c.recipe = command;
        script += "/usr/bin/convert " + q(src) + " " + command + " " + q("png:" + c.file) + "\n";
    } else if (format == "jpg") {
        const bool grey = r() % 4 == 0;
        command = QStringLiteral("-quality %1").arg(r() % 100 + 1);
        // Grey has a single component, so a chroma subsampling is drawn only for colour pictures.
        command += grey ? QStringLiteral(" -grayscale") : " -sample " + QString(pick(r, {"1x1", "2x1", "1x2", "2x2", "4x1"}));
        if (r() % 2)
            command += " -progressive";
        if (r() % 3 == 0)
            command += QStringLiteral(" -restart %1").arg(r() % 4);
        if (r() % 4 == 0)
            command += " -arithmetic";
        c.recipe = command;
        // cjpeg takes no alpha: the picture as a PPM first.
        script += "/usr/bin/convert " + q(src) + " -alpha off " + q(c.file + ".ppm") + "\n";
        script += "cjpeg " + command + " -outfile " + q(c.file) + " " + q(c.file + ".ppm") + "\n";
        // A JPEG gets an orientation from 1 to 8 every time. The # in the tag name makes exiftool
        // take the number as it is rather than as a description.
        c.orientation = int(r() % 8) + 1;
        exif << QStringLiteral("-Orientation#=%1").arg(c.orientation);
    } else if (format == "webp") {
        command = r() % 2 ? QStringLiteral("-lossless -z %1").arg(r() % 10)
                          : QStringLiteral("-q %1 -alpha_q %2").arg(r() % 101).arg(r() % 101);
        if (r() % 3 == 0)
            command += " -exact";
        c.recipe = command;
        script += "cwebp -quiet " + command + " " + q(src) + " -o " + q(c.file) + "\n";
        // Half of the WebP files get an orientation and an XMP title, so the reader also meets
        // files with metadata around the picture; the rest keep orientation 1.
        if (r() % 2) {
            c.orientation = int(r() % 8) + 1;
            exif << QStringLiteral("-Orientation#=%1").arg(c.orientation) << "-XMP-dc:Title=t";
        }
    } else if (format == "bmp") {
        // The prefix, which goes before the file name inside the quotes, selects the BMP version
        // ImageMagick writes; the suffix alone could not.
        command = pick(r, {"bmp:", "bmp3:", "bmp2:"});
        QString options;
        if (r() % 2)
            options += " -type " + QString(pick(r, {"Palette", "Grayscale", "TrueColor", "PaletteAlpha", "Bilevel"}));
        if (r() % 2)
            options += " -compress RLE";
        c.recipe = options + " " + command;
        script += "/usr/bin/convert " + q(src) + options + " " + q(command + c.file) + "\n";
    } else {
        QString options;
        if (r() % 2)
            options += " -type " + QString(pick(r, {"Palette", "Grayscale", "TrueColor", "TrueColorAlpha"}));
        if (r() % 2)
            options += " -compress RLE";
        // The origin is not noted in the case: upright() reads it back from the header of the
        // finished file.
        if (r() % 2)
            options += " -orient " + QString(pick(r, {"TopLeft", "BottomLeft", "TopRight", "BottomRight"}));
        c.recipe = options;
        script += "/usr/bin/convert " + q(src) + options + " " + q("tga:" + c.file) + "\n";
    }
}

} // namespace

// Runs in three stages that must keep their order: the script makes the files, exiftool changes
// them in place, and only then do ImageMagick and our reader decode them.
TEST(PeerCombinations, TheirFilesReadAsImageMagickDecodesThem)
{
    QTemporaryDir dir;
    std::vector<Case> cases;
    QString script;
    QStringList exifArgs;
    for (const char* format : {"png", "jpg", "webp", "bmp", "tga"}) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            // The case's index goes into the seed, so formats do not share their draws: seed 1
            // gives 1000 for the first PNG and 1003 for the first JPEG.
            std::mt19937 r(std::uint32_t(seed * 1000 + int(cases.size())));
            Case c;
            c.format = format;
            c.file = dir.filePath(QStringLiteral("t%1.%2").arg(cases.size()).arg(format));
            const QString src = c.file + ".pam";
            const int w = int(r() % 40) + 1, h = int(r() % 30) + 1;
            // The alpha flag is an argument and so is drawn before sourcePam() starts to draw its
            // own.
            ASSERT_TRUE(OrvikTest::writeFileBytes(src, sourcePam(r, w, h, r() % 2)));
            QStringList exif;
            theirRecipe(r, format, src, c, script, exif);
            c.recipe += QStringLiteral(" %1x%2 seed %3 ").arg(w).arg(h).arg(seed) + exif.join(' ');
            // Each -execute ends one command of the argument file, so a single exiftool run
            // handles all the tagged files. The options before it apply to that command alone and
            // are repeated for each.
            if (!exif.isEmpty())
                exifArgs << "-q" << "-overwrite_original" << exif << c.file << "-execute";
            cases.push_back(c);
        }
    }
    QByteArray out;
    ASSERT_TRUE(runShell(script, &out)) << out.toStdString();
    if (!exifArgs.isEmpty()) {
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("exif.args"), exifArgs.join('\n').toUtf8()));
        ASSERT_TRUE(runTool("exiftool", {"-@", dir.filePath("exif.args")}, &out)) << out.toStdString();
    }
    const std::vector<Rgba> theirs = magickDecodes(cases, dir);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(recipeOf(c));
        const QByteArray file = OrvikTest::fileBytes(c.file);
        const Loaded l = loadAs(c.format, file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        // ImageMagick is not asked to apply orientations, so the Exif one is applied here. A TGA
        // is first turned by its header's origin, and its case orientation stays 1.
        Rgba expected = oriented(c.format == "tga" ? upright(theirs[i], file) : theirs[i], c.orientation);
        EXPECT_EQ(firstDifference(oursRgba(l.plane), expected), "");
    }
}

namespace {

void setMeta(Orvik::Document::MetaData::ptr_t& meta, const char* section, const char* key, const QVariant& value)
{
    // Both the metadata and the section inside it are detached before the value is written.
    meta.detach()->SectionForEdit(section).detach()->SetValue(key, value);
}

PixelPlane randomPlane(std::mt19937& r, ChannelSet set, int type, Orvik::ISize size)
{
    PixelPlane p(set, type, size);
    const bool noise = r() % 2;
    const std::size_t n = std::size_t(size.width) * std::size_t(size.height);
    for (int id : p.getChannels()) {
        std::vector<std::uint16_t> v(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int x = int(i % std::size_t(size.width)), y = int(i / std::size_t(size.width));
            // The gradient is offset by 9000 per channel id, so mixed-up channels do not match.
            // For id 1 at x 1, y 0 the sample is 2000 + 9000 = 11000, or 0x2AF8.
            v[i] = noise ? std::uint16_t(r()) : std::uint16_t((x * 2000 + y * 3000 + id * 9000) & 0xFFFF);
        }
        if (type == kTypeUInt16) {
            setData(*p.getWritableChannel(id), p.rect(), v.data(), 0);
        } else {
            std::vector<std::uint8_t> b(n);
            for (std::size_t i = 0; i < n; ++i)
                b[i] = std::uint8_t(v[i] >> 8);
            setData(*p.getWritableChannel(id), p.rect(), b.data(), 0);
        }
    }
    return p;
}

std::unique_ptr<FileFormatBase> formatFor(const QString& format)
{
    if (format == "png")
        return std::make_unique<FileFormatPNG>();
    if (format == "jpg")
        return std::make_unique<FileFormatJpeg>();
    if (format == "webp")
        return std::make_unique<FileFormatWebp>();
    if (format == "bmp")
        return std::make_unique<FileFormatBMP>();
    return std::make_unique<FileFormatTGA>();
}

// One seeded save: the plane, the options of its writer, the metadata; the
// file's bytes, empty when the save failed.
QByteArray saveSeeded(std::mt19937& r, Case& c)
{
    const bool grey = r() % 3 == 0;
    const bool alpha = r() % 2;
    // Only PNG is saved at 16 bits; the other formats skip this draw altogether because the &&
    // stops early.
    const int type = c.format == "png" && r() % 2 ? kTypeUInt16 : kTypeUInt8;
    const Orvik::ISize size{int(r() % 40) + 1, int(r() % 30) + 1};
    // A bit mask of channels: 0x2 for grey or 0x1C for the three colours, with 0x2000 added for
    // alpha. Grey with alpha is 0x2002, printed in the recipe as 2002.
    const std::uint32_t set = (grey ? 0x2u : 0x1Cu) | (alpha ? 0x2000u : 0u);
    c.saved = randomPlane(r, ChannelSet(set), type, size);
    c.recipe = QStringLiteral("set %1 type %2 %3x%4").arg(set, 0, 16).arg(type).arg(size.width).arg(size.height);
    auto meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
    setMeta(meta, "/STD", "XResolution", double(r() % 600 + 1));
    setMeta(meta, "/STD", "YResolution", double(r() % 600 + 1));
    setMeta(meta, "/STD", "ResolutionUnit", r() % 2 ? 2 : 3);
    setMeta(meta, "/STD", "Author", QStringLiteral("Someone"));
    std::unique_ptr<FileFormatBase> format = formatFor(c.format);
    SaveOptionsRef o = format->CreateSaveOptions(grey ? 1 : 2, type, size, FeatureAlpha | FeatureProfile | FeatureExif,
                                                 0, QStringLiteral("PeerCombinations"));
    // A plain pointer into what o holds, as the device is a pointer to the local buffer; both must
    // live until Save() has returned.
    FileSaveOptionsBase* options = o.data();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    options->m_Plane = c.saved;
    options->m_pDevice = &buffer;
    options->m_MetaData = meta;
    const bool useAlpha = r() % 4 != 0;
    options->setUsedAlpha(useAlpha);
    options->setUsedProfile(r() % 2);
    options->setUsedExif(r() % 2);
    // This is the first guess at what the file keeps; the WebP and TGA branches below override it.
    // For a plane without alpha it makes no difference, as oursRgba() fills in full alpha anyway.
    c.alphaKept = useAlpha;
    if (auto* png = dynamic_cast<FileSaveOptionsPNG*>(options)) {
        png->m_Interlaced = r() % 2;
        png->m_Compression = int(r() % 10);
        png->m_Resolution = r() % 2;
        c.recipe += QStringLiteral(" interlaced %1 level %2").arg(png->m_Interlaced).arg(png->m_Compression);
    } else if (auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(options)) {
        jpeg->m_Quality = int(r() % 101);
        // The decode will not equal the saved plane, so the test compares only the two readings of
        // the file.
        c.exact = false;
        c.recipe += QStringLiteral(" quality %1").arg(jpeg->m_Quality);
    } else if (auto* webp = dynamic_cast<FileSaveOptionsWebp*>(options)) {
        webp->m_Quality = int(r() % 101);
        webp->m_Lossless = r() % 2;
        webp->m_LeastEffort = true;
        // Grey goes to RGB through the colour engine; WebP keeps alpha always.
        c.exact = webp->m_Lossless && !grey;
        c.alphaKept = true;
        c.recipe += QStringLiteral(" quality %1 lossless %2").arg(webp->m_Quality).arg(webp->m_Lossless);
    } else if (auto* bmp = dynamic_cast<FileSaveOptionsBMP*>(options)) {
        // As the options choose it: 32 bits with alpha, else 8 for grey, 24.
        const bool kept = useAlpha && alpha;
        bmp->m_BitsPerPixel = kept ? 32 : grey ? 8 : 24;
        // Compression is drawn only for 8-bit grey, and flipping only for uncompressed files, so
        // the two are never set together. Grey saved with its alpha has 32 bits and is never
        // compressed.
        bmp->m_Compress = grey && !kept && r() % 2;
        bmp->m_Flipped = !bmp->m_Compress && r() % 2;
        c.recipe += QStringLiteral(" bits %1 compress %2 flipped %3")
                        .arg(bmp->m_BitsPerPixel)
                        .arg(bmp->m_Compress)
                        .arg(bmp->m_Flipped);
    } else if (auto* tga = dynamic_cast<FileSaveOptionsTGA*>(options)) {
        tga->m_Compress = r() % 2;
        tga->m_Flipped = r() % 2;
        // ImageMagick cannot read grey with alpha: that output is the TGA
        // tests' own.
        if (grey)
            c.alphaKept = false, options->setUsedAlpha(false);
        c.recipe += QStringLiteral(" compress %1 flipped %2").arg(tga->m_Compress).arg(tga->m_Flipped);
    }
    c.recipe += QStringLiteral(" alpha %1").arg(c.alphaKept);
    // The empty result makes the caller's ASSERT end the test, which this function cannot do
    // itself because it returns a value.
    if (!format->Save(options, nullptr)) {
        ADD_FAILURE() << recipeOf(c) << ": " << format->m_LastError.toStdString();
        return {};
    }
    return buffer.data();
}

} // namespace

TEST(PeerCombinations, OurFilesReadByImageMagickAsSaved)
{
    // Done before the first save, since saving grey as WebP converts it through the colour engine.
    Orvik::DataStorage::registerColorServices();
    QTemporaryDir dir;
    std::vector<Case> cases;
    QStringList pngs;
    for (const char* format : {"png", "jpg", "webp", "bmp", "tga"}) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            std::mt19937 r(std::uint32_t(seed * 7919 + int(cases.size())));
            Case c;
            c.format = format;
            c.file = dir.filePath(QStringLiteral("o%1.%2").arg(cases.size()).arg(format));
            const QByteArray bytes = saveSeeded(r, c);
            c.recipe += QStringLiteral(" seed %1").arg(seed);
            ASSERT_FALSE(bytes.isEmpty());
            ASSERT_TRUE(OrvikTest::writeFileBytes(c.file, bytes));
            if (c.format == "png")
                pngs << c.file;
            cases.push_back(c);
        }
    }
    QByteArray report;
    // An EXPECT, so a complaint from pngcheck is reported while the pixel comparisons still run.
    EXPECT_TRUE(runTool("pngcheck", pngs, &report)) << report.toStdString();
    const std::vector<Rgba> theirs = magickDecodes(cases, dir);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(recipeOf(c));
        const QByteArray file = OrvikTest::fileBytes(c.file);
        const Rgba seen = c.format == "tga" ? upright(theirs[i], file) : theirs[i];
        // The saved plane is the reference here, with its alpha taken as full if the writer
        // dropped it.
        if (c.exact)
            EXPECT_EQ(firstDifference(seen, oursRgba(c.saved, c.alphaKept)), "");
        // Our decode of our file is theirs too, lossy or not.
        const Loaded l = loadAs(c.format, file);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(firstDifference(oursRgba(l.plane), seen), "");
    }
}
