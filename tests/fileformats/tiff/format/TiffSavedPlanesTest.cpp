// Random planes and save options through the registry, every file checked
// by other readers at once (tiff_saved_planes.py): libtiff's tools accept
// and copy it, tifffile and ImageMagick decode the samples saved (JPEG
// within a tolerance), the tags say what was saved, and exiftool validates
// the metadata. The recipe of a failing case is printed.
#include "TiffFormatTestSupport.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "document/MetaData.h"
#include "fileformats/FileFormatManager.h"
#include "support/ToolOutput.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace {

using namespace TiffFormatTest;

// Two seeds of eight planes each, chosen to cover every kind of draw;
// ORVIK_TIFF_PLANE_SEEDS (blank-separated) hunts with others, and
// ORVIK_TIFF_PLANE_DIR keeps the files there.
std::vector<unsigned> planeSeeds()
{
    // An unset or blank variable gives an empty list, so the built-in pair is used. A word that is
    // not a number does not stop the run: toUInt turns it into 0, and seed 0 is drawn like
    // another.
    std::vector<unsigned> out;
    for (const QString& s : QString::fromLatin1(qgetenv("ORVIK_TIFF_PLANE_SEEDS")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(s.toUInt());
    if (out.empty())
        out = {200, 202};
    return out;
}

// One drawn case. drawPlane fills it, and the test completes the manifest with the layout the
// options end up with. The samples are kept in two forms: stored has the file's signed Lab
// encoding for the outside checker, held keeps the plane's own unsigned scale for comparison with
// our reader.
struct PlaneDraw {
    QJsonObject manifest;
    PixelPlane plane;
    SaveSetup setup;
    bool asChosen = false; // the division the options choose for the compression
    QByteArray stored; // the samples as the file stores them, little-endian
    std::uint32_t written = 0; // the channels saved
    std::vector<double> held; // their samples as the plane holds them, floats within [0, 1]
};

// The samples of the plane as TIFF stores them: colours then alpha when
// written; Lab a and b signed (two's complement; floats a / 255 with
// negatives wrapped into the top half; 1/256 of a unit a step at 16 bits);
// floats within [0, 1] with NaN 0.
QByteArray storedSamples(const std::vector<double>& held, int n, int written, int type, bool lab)
{
    QByteArray out;
    for (std::size_t i = 0; i < held.size(); ++i) {
        const int c = int(i % std::size_t(n));
        // The samples lie pixel by pixel with alpha last, so skipping the channels from written on
        // drops an alpha that is not saved and nothing else.
        if (c >= written)
            continue;
        const bool signedAb = lab && (c == 1 || c == 2);
        double v = held[i];
        if (type == -3) {
            float f = float(v);
            // NaN has to be tested first because it fails both comparisons and would pass through.
            // The infinities end at 0 and 1, and -0.0f is not below 0.0f, so it keeps its sign
            // bit.
            f = std::isnan(f) ? 0.0f : f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
            if (signedAb) { // a / 255, negatives from -127.5 wrapped into the top half
                // The plane holds (a + 128) / 255. Held 0.6 gives about 0.098, a positive a. Held
                // 0.25 gives about -0.252 and wraps to 0.748. Held 0 gives about -0.502, which is
                // below -0.5 and so stays negative without wrapping.
                f -= float(128.0 / 255.0);
                if (f < 0.0f && f >= -0.5f)
                    f += 1.0f;
            }
            // The float goes out in the host's byte order, so the little-endian form of the result
            // relies on a little-endian host, unlike the integers below, which are split by hand.
            out.append(reinterpret_cast<const char*>(&f), 4);
        } else {
            const int top = type == -1 ? 256 : 65536;
            int u = int(v);
            // Adding top before the remainder keeps it from going negative. At 8 bits 140 becomes
            // 12, and 100 becomes 228, which is -28 in two's complement. At 16 bits the neutral
            // 32896 is first scaled to 32768 and then becomes 0; the 128 added before dividing by
            // 257 rounds to the nearest step.
            if (signedAb) // 16 bits: the plane's (a + 128) * 257 as (a + 128) * 256
                u = ((type == -2 ? (u * 256 + 128) / 257 : u) - top / 2 + top) % top;
            out.append(char(u & 0xFF));
            if (type == -2)
                out.append(char(u >> 8));
        }
    }
    return out;
}

// Draws one case from the generator. The calls to rng form one sequence, so adding, removing or
// reordering a draw changes what follows in this case and in the later cases of the seed. The
// default seeds were chosen for their coverage and would then have to be chosen again.
PlaneDraw drawPlane(std::mt19937& rng, const QString& name)
{
    // Gives 0 to n - 1; n must be above zero. A condition such as pick(3) is therefore true in two
    // draws of three, and pick(2) in one of two.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char* const models[] = {"gray", "rgb", "cmyk", "lab"};
    static const std::uint32_t sets[] = {kGray, kRgb, kCmyk, kLab};
    const int model = pick(4);
    // -1 is 8-bit integer, -2 is 16-bit integer and -3 is float, as storedSamples writes them.
    const int type = -1 - pick(3);
    const bool hasAlpha = pick(2) == 0;
    int w = 1, h = 1;
    bool huge = false;
    // The shapes are a single pixel, small planes of odd width, narrow tall ones, wide low ones,
    // and middling ones of 30 to 149 a side, so that strips and tiles are both cut short and
    // filled several times over.
    switch (pick(5)) {
    case 0: break;
    case 1: w = 1 + 2 * pick(25), h = 1 + pick(40); break;
    case 2: w = 1 + pick(4), h = 100 + pick(300); break;
    case 3: w = 100 + pick(500), h = 1 + pick(4); break;
    default: w = 30 + pick(120), h = 30 + pick(120); break;
    }
    if (pick(60) == 0) { // rows longer than the writer's band and a JPEG frame
        huge = true;
        // Widths run from 65000 to 66999, on both sides of 65535, the longest side a JPEG frame
        // can state.
        w = 65000 + pick(2000), h = 1 + pick(2);
    }
    SaveSetup s;
    static const std::uint16_t compressions[] = {1, 5, 8, 32773, 7, 7, 6, 32946, 2};
    // Three draws in four choose among the first six entries, where 7 stands twice; the last three
    // entries can come only from the remaining quarter. The index is itself two draws, the inner
    // one made first.
    s.compression = compressions[pick(pick(4) ? 6 : 9)];
    s.planar = std::uint16_t(1 + pick(2));
    s.order = pick(2) ? 0x4949 : 0x4D4D;
    s.division = pick(3);
    // Half the draws reach up to h + 2, so a strip may be asked for that is taller than the
    // picture; the others take 1 to 40 whatever the height.
    s.rowsPerStrip = std::uint32_t(1 + pick(pick(2) ? h + 2 : 40));
    // TIFF wants tile sides in multiples of 16. Width and height are drawn apart, so tiles need
    // not be square.
    static const std::uint32_t tiles[] = {64, 64, 16, 32, 48, 128};
    s.tileWidth = tiles[pick(6)];
    s.tileHeight = tiles[pick(6)];
    // 101 and 255 lie above the scale on purpose: the manifest expects them to count as 100.
    static const std::uint32_t qualities[] = {100, 95, 90, 80, 75, 60, 50, 30, 10, 0, 101, 255};
    s.quality = qualities[pick(12)];
    s.features = (pick(3) ? FeatureAlpha : 0u) | (pick(4) ? FeatureProfile : 0u) | (pick(3) ? FeatureExif : 0u);
    // A plane can have alpha that the options do not save. From here on n counts the channels in
    // the plane and written those in the file, and the two differ by one in that case.
    const bool alphaWritten = hasAlpha && (s.features & FeatureAlpha);
    // The plane is expected as JPEG only with 8-bit samples and no alpha in the file. An alpha
    // that is present but not saved does not prevent it.
    const bool jpeg = (s.compression == 7 || s.compression == 6) && type == -1 && !alphaWritten;
    const bool exif = s.features & FeatureExif;

    const std::uint32_t set = sets[model] | (hasAlpha ? kAlpha : 0u);
    PlaneDraw out;
    out.plane = PixelPlane(ChannelSet(set), type, Orvik::ISize{w, h});
    const PixelFormat format(ChannelSet(set), type);
    const int n = format.count();
    const std::size_t count = std::size_t(n) * w * h;
    // Values at the edges of the clamp: not finite, denormal, negative zero, and just outside 0
    // and 1. One float sample in nine comes from here, and the others range from -0.1 to 1.1, so
    // ordinary samples need clamping too.
    static const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 1e-40f, -0.0f, 0.0f, 1.0f, 1.0000001f,
                                -1e-7f, 3.5f};
    // The standard fixes the numbers mt19937 gives but not how this distribution uses them, so
    // float planes of one seed can differ between standard libraries.
    std::uniform_real_distribution<double> unit(-0.1, 1.1);
    std::vector<double> held(count);
    const int fx = 1 + pick(6), fy = 1 + pick(6);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t p = i / n, c = i % n;
        if (jpeg) { // smooth, as JPEG keeps it; Lab a and b away from the signed wrap at 128
            // A slanted triangle wave, shifted by 37 per channel. One pixel along either axis
            // moves it at most 6 levels. Lab a and b span 140 to 230, thus 12 to 102 once signed;
            // the other channels span 40 to 200 plus up to 2 of noise.
            const std::size_t t = fx * (p % w) + fy * (p / w) + 37 * c;
            const auto wave = [](std::size_t at, int period) { return std::abs(int(at % period) - period / 2); };
            held[i] = model == 3 && (c == 1 || c == 2) ? 140 + wave(t, 180) : 40 + wave(t, 320) + rng() % 3;
        } else if (type == -1) {
            // One sample in eight is 0 or 255, so the ends of the range turn up even in small
            // planes; the 16-bit branch does the same with 0 and 65535.
            held[i] = double(pick(8) ? rng() % 256 : 255 * pick(2));
        } else if (type == -2) {
            held[i] = double(pick(8) ? rng() % 65536 : 65535 * pick(2));
        } else {
            held[i] = pick(9) ? unit(rng) : odd[pick(10)];
        }
    }
    setHeld(out.plane, held, format, type);
    const int colours = n - (hasAlpha ? 1 : 0);
    const int written = colours + (alphaWritten ? 1 : 0);
    out.stored = storedSamples(held, n, written, type, model == 3);
    out.written = sets[model] | (alphaWritten ? kAlpha : 0u);
    // The same clamp as in storedSamples but without the signed shift for Lab, since our reader
    // returns a and b on the plane's scale.
    for (std::size_t i = 0; i < count; ++i)
        if (int(i % std::size_t(n)) < written)
            out.held.push_back(type != -3 ? held[i] : std::isnan(float(held[i])) ? 0.0 : double(std::clamp(float(held[i]), 0.0f, 1.0f)));

    // What exiftool should report, keyed by group and tag. It is filled only when EXIF is saved,
    // and stays empty otherwise even if the plane has metadata.
    QJsonObject tags;
    // The plane's own profile; the file holds it when kept, else the
    // working profile of its model.
    static const char* const profiles[][2] = {{"/usr/share/color/icc/Gray.icc", "/usr/share/color/icc/ghostscript/default_gray.icc"},
                                              {"/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/colord/AdobeRGB1998.icc"},
                                              {"/usr/share/color/icc/ghostscript/default_cmyk.icc", "/usr/share/color/icc/ghostscript/ps_cmyk.icc"},
                                              {"/usr/share/color/icc/ghostscript/lab.icc", "/usr/share/color/icc/LCMSLABI.ICM"}};
    QString profileFile, planeProfile;
    if (pick(3)) {
        auto* profile = new Orvik::CMM::cProfile;
        // The file is drawn before loading is tried, so a machine that lacks the profile still
        // gets the same draws afterwards. In that case both names stay empty and the plane goes
        // without a profile.
        const QString file = QString::fromLatin1(profiles[model][pick(2)]);
        if (profile->loadFromFile(file)) {
            out.plane.setProfile(Orvik::DataStorage::ProfileRef(profile));
            // Recorded even if the profile is not to be saved, because the samples are still in
            // its space; profileFile is set only when the file should hold it.
            planeProfile = file;
            if (s.features & FeatureProfile)
                profileFile = file;
        } else {
            delete profile;
        }
    }

    using Orvik::Document::MetaData;
    double xres = 0, yres = 0;
    // Stays 0 without metadata. Only units 2 and 3 make the manifest state a resolution; with 0 or
    // 1 it gives 0.0 for both axes.
    int unitCode = 0;
    if (pick(3)) {
        MetaData::ptr_t meta(new MetaData);
        MetaData& m = *meta.detach();
        auto put = [&](const char* section, const char* key, const QVariant& v) {
            m.SectionForEdit(section).detach()->SetValue(key, v);
        };
        unitCode = 1 + pick(3);
        // TIFF stores a resolution as a fraction of two integers, so the list has values that do
        // not divide evenly, such as 1/3, along with very small and very large ones.
        static const double resolutions[] = {72, 300, 0.5, 118.11, 2540.0, 96.25, 1.0 / 3, 600.125, 0.001, 1e7};
        if (pick(2)) {
            xres = resolutions[pick(10)];
        } else {
            xres = 1 + pick(1200);
            xres += pick(1000) / 1000.0;
        }
        yres = pick(2) ? xres : resolutions[pick(10)];
        put("/STD", "XResolution", xres);
        put("/STD", "YResolution", yres);
        put("/STD", "ResolutionUnit", unitCode);
        static const char* const accents[] = {"", " Zo\xC3\xAB", " \xE2\x82\xAC", " \xD0\x96", " \xE6\x97\xA5"};
        // One suffix is shared by the texts of a case: digits, and in most draws some characters
        // beyond ASCII, so each text field has to carry them through its own encoding.
        const QString id = QString::number(rng() % 100000) + QString::fromUtf8(accents[pick(5)]);
        if (pick(2)) {
            put("/STD", "Make", QStringLiteral("Maker ") + id);
            put("/STD", "Model", QStringLiteral("Model ") + id);
            put("/STD", "Author", QStringLiteral("Author ") + id);
            put("/STD", "Copyright", QStringLiteral("(c) ") + id);
            put("/TMP/IFD0", "ImageDescription", QStringLiteral("Description ") + id);
            put("/TMP/IFD0", "DocumentName", QStringLiteral("Document ") + id);
            put("/TMP/IFD0", "HostComputer", QStringLiteral("Host ") + id);
            // The parts are drawn in a loop because the order in which function arguments are
            // evaluated is not fixed, which would make the date depend on the compiler. Days stop
            // at 28, so the date is valid in every month.
            int when[6];
            for (int k = 0; k < 6; ++k)
                when[k] = pick(k == 0 ? 40 : k == 1 ? 12 : k == 2 ? 28 : k == 3 ? 24 : 60);
            const QDateTime created(QDate(1990 + when[0], 1 + when[1], 1 + when[2]), QTime(when[3], when[4], when[5]));
            put("/STD", "CreationDate", created);
            // The expected names are those of the file, not of the metadata tree: Author comes
            // back as Artist, and CreationDate as DateTimeOriginal.
            if (exif) {
                tags[QStringLiteral("ExifIFD:DateTimeOriginal")] = created.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
                tags[QStringLiteral("IFD0:Make")] = QStringLiteral("Maker ") + id;
                tags[QStringLiteral("IFD0:Model")] = QStringLiteral("Model ") + id;
                tags[QStringLiteral("IFD0:Artist")] = QStringLiteral("Author ") + id;
                tags[QStringLiteral("IFD0:Copyright")] = QStringLiteral("(c) ") + id;
                tags[QStringLiteral("IFD0:ImageDescription")] = QStringLiteral("Description ") + id;
                tags[QStringLiteral("IFD0:DocumentName")] = QStringLiteral("Document ") + id;
                tags[QStringLiteral("IFD0:HostComputer")] = QStringLiteral("Host ") + id;
            }
        }
        if (pick(2)) {
            put("/EXIF", "ExposureTime", 0.004);
            put("/EXIF", "FNumber", 2.8);
            put("/EXIF", "LensModel", QStringLiteral("Lens ") + id);
            put("/GPS", "GPSLatitudeRef", QByteArray("S"));
            put("/GPS", "GPSLatitude", QVariantList{33.0, 51.0, 54.5});
            put("/GPS", "GPSAltitude", 12.25);
            put("/IPTC", "Caption", QStringLiteral("Caption ") + id);
            // The escape sequence declares the IPTC text to be UTF-8. It is always given for the
            // two characters looked for here, and in half of the other draws, so captions without
            // it are tried as well.
            if (id.contains(QChar(0x416)) || id.contains(QChar(0x65E5)) || pick(2))
                put("/IPTC", "CodeCharacterSet", QByteArray("\x1b%G", 3));
            // The id goes into the packet unescaped, which works because its digits, blanks and
            // letters include nothing that XML reserves.
            put("/XMP", "XMLPacket",
                (QStringLiteral("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                                "rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt>"
                                "<rdf:li xml:lang='x-default'>Title ") +
                 id + QStringLiteral("</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>"))
                    .toUtf8());
            if (exif) {
                tags[QStringLiteral("ExifIFD:ExposureTime")] = 0.004;
                tags[QStringLiteral("ExifIFD:FNumber")] = 2.8;
                tags[QStringLiteral("ExifIFD:LensModel")] = QStringLiteral("Lens ") + id;
                tags[QStringLiteral("GPS:GPSLatitudeRef")] = QStringLiteral("S");
                // 33 + 0.85 + 0.01514 is about 33.86514 degrees. The value stays positive, as the
                // southern hemisphere is told by the reference tag alone.
                tags[QStringLiteral("GPS:GPSLatitude")] = 33 + 51 / 60.0 + 54.5 / 3600;
                tags[QStringLiteral("GPS:GPSAltitude")] = 12.25;
                // The metadata put above has no such fields: the writer has to supply the size of
                // the picture it saves.
                tags[QStringLiteral("ExifIFD:ExifImageWidth")] = w;
                tags[QStringLiteral("ExifIFD:ExifImageHeight")] = h;
                tags[QStringLiteral("IPTC:Caption-Abstract")] = QStringLiteral("Caption ") + id;
                tags[QStringLiteral("XMP-dc:Title")] = QStringLiteral("Title ") + id;
            }
        }
        s.metadata = meta;
    }

    out.setup = s;
    // A huge plane always takes the options' own division, and then the draw after || is not made.
    out.asChosen = huge || pick(6) == 0;
    // The recipe tells what was drawn, the manifest below what the file should hold. A 16-bit
    // plane drawn with compression 7 has 7 here and 8 there.
    QJsonObject recipe{{"model", models[model]}, {"type", type}, {"alpha", hasAlpha}, {"w", w}, {"h", h},
                       {"compression", s.compression}, {"planar", s.planar}, {"order", s.order},
                       {"division", s.division}, {"rows", int(s.rowsPerStrip)},
                       {"tile", QStringLiteral("%1x%2").arg(s.tileWidth).arg(s.tileHeight)},
                       {"quality", int(s.quality)}, {"features", int(s.features)}, {"meta", bool(s.metadata)},
                       {"chosen", out.asChosen}};
    out.manifest = QJsonObject{{"name", name},
                               {"recipe", QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Compact))},
                               {"model", models[model]},
                               {"type", type},
                               {"width", w},
                               {"height", h},
                               {"samples", written},
                               {"alpha", alphaWritten},
                               {"jpeg", jpeg},
                               {"quality", int(std::min<std::uint32_t>(s.quality, 100))},
                               // a JPEG choice the plane cannot take goes as Deflate
                               {"compression", jpeg                  ? 7
                                               : s.compression == 6 || s.compression == 7 ||
                                                         s.compression == 32946
                                                   ? 8
                                               : s.compression == 2 ? 1
                                                                    : s.compression},
                               {"bigendian", s.order == 0x4D4D},
                               {"exif", exif},
                               {"profile", profileFile},
                               {"planeprofile", planeProfile},
                               {"xres", unitCode == 2 || unitCode == 3 ? xres : 0.0},
                               {"yres", unitCode == 2 || unitCode == 3 ? yres : 0.0},
                               {"unit", unitCode == 3 ? 3 : 2},
                               {"tags", tags}};
    return out;
}

TEST(TiffSavedPlanes, OtherReadersDecodeThePlanesAsSaved)
{
    // The preview is converted to RGB by the colour engine, as in the worker.
    Orvik::DataStorage::registerColorServices();
    // A failed ASSERT returns from the test at once, so the provider is taken down by a
    // destructor, which also runs on that path.
    struct Uninstall {
        ~Uninstall() { Orvik::DataStorage::setColorTransformProvider(nullptr); }
    } uninstall;
    registerFileFormatTiff();
    FileFormatManager manager(false, false, false, true, false);
    FileFormatBase* format = manager.pickFormat(QStringLiteral("tif"), 1, 100, true);
    // The static_cast of the save options further down relies on this check.
    ASSERT_TRUE(dynamic_cast<FileFormatTiff*>(format));
    QTemporaryDir temporary;
    const QByteArray keep = qgetenv("ORVIK_TIFF_PLANE_DIR");
    // Without the variable the files lie in the temporary directory and vanish with it when the
    // test ends; a directory named by the variable keeps them.
    const QString dir = keep.isEmpty() ? temporary.path() : QString::fromLocal8Bit(keep);
    QDir().mkpath(dir);
    QFile manifest(QDir(dir).filePath(QStringLiteral("cases.jsonl")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    for (unsigned seed : planeSeeds()) {
        // The eight cases of a seed share one generator, so a later case can be reproduced only by
        // drawing those before it.
        std::mt19937 rng(seed);
        for (int i = 0; i < 8; ++i) {
            const QString name = QStringLiteral("p%1_%2").arg(seed).arg(i);
            PlaneDraw c = drawPlane(rng, name);
            SCOPED_TRACE(c.manifest[QStringLiteral("recipe")].toString().toStdString());
            const SaveSetup& s = c.setup;
            const int model = modelOf(c.plane.getChannels(ChannelSet(0x1FFE)).bits());
            SaveOptionsRef ref = format->CreateSaveOptions(model, c.plane.defaultType(), c.plane.size(), s.features,
                                                           0, QStringLiteral("TiffSavedPlanes"));
            auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
            options->m_Compression = s.compression;
            options->m_Planar = s.planar;
            options->m_ByteOrder = s.order;
            options->m_Quality = s.quality;
            // In the chosen branch the drawn division, rows and tile sizes are not used, though
            // the recipe still lists them.
            if (c.asChosen) {
                if (s.compression == 7)
                    options->selectJpeg();
                else
                    options->selectCompression(s.compression);
            } else {
                options->m_Division = s.division;
                options->m_RowsPerStrip = s.rowsPerStrip;
                options->m_TileWidth = s.tileWidth;
                options->m_TileHeight = s.tileHeight;
            }
            // Taken from the options after the choice is made, so the checker compares with the
            // layout really asked for. A JPEG is expected with planar 1 whatever was drawn.
            c.manifest[QStringLiteral("planar")] = c.manifest[QStringLiteral("jpeg")].toBool() ? 1 : options->m_Planar;
            c.manifest[QStringLiteral("division")] = options->m_Division;
            c.manifest[QStringLiteral("rows")] = int(options->m_RowsPerStrip);
            c.manifest[QStringLiteral("tilewidth")] = int(options->m_TileWidth);
            c.manifest[QStringLiteral("tileheight")] = int(options->m_TileHeight);
            options->m_Plane = c.plane;
            options->m_MetaData = s.metadata;
            options->m_FileName = QDir(dir).filePath(name + QStringLiteral(".tif"));
            // A failure here or in the checks below ends the whole test, so the Python checker
            // does not run and the trace shows the recipe of the case that failed.
            ASSERT_TRUE(manager.saveFile(options, nullptr)) << manager.lastError().toStdString();
            // Our own reader gives the plane back.
            const Loaded back = loadTiff(OrvikTest::fileBytes(options->m_FileName));
            ASSERT_TRUE(back.ok) << back.error.toStdString();
            // JPEG loses detail, so for it our reader only has to load the file; comparing its
            // samples is left to the checker.
            if (!c.manifest[QStringLiteral("jpeg")].toBool()) {
                std::vector<double> got;
                if (c.plane.defaultType() == -3)
                    for (float v : samplesOf<float>(back.plane, c.written, -3))
                        got.push_back(v);
                else if (c.plane.defaultType() == -2)
                    for (std::uint16_t v : samplesOf<std::uint16_t>(back.plane, c.written, -2))
                        got.push_back(v);
                else
                    for (std::uint8_t v : samplesOf<std::uint8_t>(back.plane, c.written, -1))
                        got.push_back(v);
                // The loop below indexes both lists by k, so their sizes must agree first. Both
                // count only the channels saved.
                ASSERT_EQ(got.size(), c.held.size());
                // Float Lab a and b pass through a / 255 and back; 16-bit
                // ones through the file's coarser steps (one level apart).
                const bool lab16 = (c.written & 0x1FFEu) == kLab && c.plane.defaultType() == -2;
                // The 65536 levels of the plane fall on 65281 in the file: 128 and 129, for
                // example, both become 128 before the signed shift, so one of them cannot come
                // back exactly. Integer samples of other planes must match exactly.
                const double tolerance = c.plane.defaultType() == -3 ? 1e-7 : lab16 ? 1.0 : 0.0;
                for (std::size_t k = 0; k < got.size(); ++k)
                    ASSERT_NEAR(got[k], c.held[k], tolerance) << "sample " << k;
            }
            OrvikTest::writeFileBytes(QDir(dir).filePath(name + QStringLiteral(".raw")), c.stored);
            // Compact JSON has no line breaks, so each case takes one line. Its name leads to the
            // .tif and .raw files beside it.
            manifest.write(QJsonDocument(c.manifest).toJson(QJsonDocument::Compact) + '\n');
        }
    }
    // Closing flushes the last cases to disk before the checker, a separate process, reads them.
    manifest.close();
    // The checker's faults fail the test.
    OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tiff/format/tiff_saved_planes.py"), {dir}, dir, 600000);
}

} // namespace
