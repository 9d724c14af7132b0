// Random layouts of other writers (tifffile, then tiffcp for LZW, PackBits,
// the floating-point predictor and JPEG): every pixel, alpha, the
// resolution, the profile and the texts as the peers decode them, or the
// error the file must give. And random documents and save options through
// our writer, read by libtiff's tools, tifffile, vips, ImageMagick and
// exiftool. The recipe of a failing case is printed.
#include "TiffFormatTestSupport.h"

#include "color/Profile.h"
#include "document/MetaData.h"
#include "support/ToolOutput.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace TiffFormatTest;

// A few seeds of five cases each (four of tifffile, one of ImageMagick),
// chosen to cover every kind of draw; ORVIK_TIFF_RANDOM_SEEDS
// (blank-separated) hunts with others.
QStringList seeds()
{
    // The variable replaces the built-in seeds instead of adding to them. Unset and empty both
    // count as not given.
    const QByteArray env = qgetenv("ORVIK_TIFF_RANDOM_SEEDS");
    if (!env.isEmpty())
        return QString::fromLatin1(env).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {QStringLiteral("144"), QStringLiteral("122"), QStringLiteral("137"), QStringLiteral("18"),
            QStringLiteral("16")};
}

// Every element of the plane's colour channels and Alpha as doubles (8 and
// 16-bit as their integers).
std::vector<double> planeValues(const PixelPlane& plane)
{
    const PixelFormat format = plane.getPixelFormat(ChannelSet(0x3FFFEu));
    // The cast comes first so that the whole product is computed in std::size_t. A 3 x 2 plane
    // with four channels gives 4 * 3 * 2 = 24 elements.
    const std::size_t count = std::size_t(format.count()) * plane.width() * plane.height();
    std::vector<double> out(count);
    // The buffer's element type has to match the plane's: -3 is read as float, -2 as 16-bit, and
    // whatever remains as 8-bit. Widening to double is exact for all three, so later comparisons
    // see no rounding from this step.
    if (plane.defaultType() == -3) {
        std::vector<float> v(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), v.data(), 0, format);
        std::copy(v.begin(), v.end(), out.begin());
    } else if (plane.defaultType() == -2) {
        std::vector<std::uint16_t> v(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), v.data(), 0, format);
        std::copy(v.begin(), v.end(), out.begin());
    } else {
        std::vector<std::uint8_t> v(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), v.data(), 0, format);
        std::copy(v.begin(), v.end(), out.begin());
    }
    return out;
}

// Checks one peer-written file against its line in the manifest: name.tif is what we load,
// name.raw holds the samples the peer decoded. The ASSERT macros return from this function only,
// so the calling loop still goes on to the next case.
void checkCase(const QString& dir, const QJsonObject& c)
{
    const QString name = c[QStringLiteral("name")].toString();
    const QByteArray bytes = OrvikTest::fileBytes(QDir(dir).filePath(name + QStringLiteral(".tif")));
    ASSERT_FALSE(bytes.isEmpty());
    const Loaded loaded = loadTiff(bytes);
    // A case with an error key must fail with exactly that text. It ends here, before the raw
    // samples or any other key is looked at.
    if (c.contains(QStringLiteral("error"))) {
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, c[QStringLiteral("error")].toString());
        return;
    }
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const PixelPlane& plane = loaded.plane;
    ASSERT_EQ(plane.defaultType(), c[QStringLiteral("type")].toInt());
    ASSERT_EQ(plane.width(), c[QStringLiteral("width")].toInt());
    ASSERT_EQ(plane.height(), c[QStringLiteral("height")].toInt());

    const int colours = c[QStringLiteral("colours")].toInt();
    const bool alpha = c[QStringLiteral("alpha")].toBool();
    const bool isFloat = plane.defaultType() == -3;
    // The value of full opacity for the plane's type, on the same scale as planeValues returns it.
    const double top = isFloat ? 1.0 : plane.defaultType() == -2 ? 65535.0 : 255.0;
    const std::vector<double> all = planeValues(plane);
    // The loaded plane is expected to carry an alpha channel even when the file has none, hence
    // one more than the colours. The size check below holds this: an RGB image of 2 x 1 pixels
    // must give 4 * 2 = 8 values.
    const std::size_t n = std::size_t(colours) + 1;
    ASSERT_EQ(all.size(), n * plane.width() * plane.height());
    std::vector<double> ours;
    // Steps pixel by pixel and keeps what the peer also has. With alpha all n values stay; without
    // it the last one is dropped after being checked as opaque. For 16-bit RGB without alpha, n is
    // 4: three values are kept and the fourth must be 65535.
    for (std::size_t i = 0; i < all.size(); i += n) {
        ours.insert(ours.end(), all.begin() + i, all.begin() + i + (alpha ? n : n - 1));
        if (!alpha)
            ASSERT_EQ(all[i + n - 1], top) << "opaque alpha at pixel " << i / n;
    }
    const QByteArray raw = OrvikTest::fileBytes(QDir(dir).filePath(name + QStringLiteral(".raw")));
    // The raw file uses 4 bytes for a float sample and 2 for an integer one, 8-bit samples
    // included. It holds alpha only if the case has it, so its length must match the trimmed list,
    // not the plane.
    ASSERT_EQ(std::size_t(raw.size()), ours.size() * (isFloat ? 4 : 2));
    const double tolerance = c[QStringLiteral("tolerance")].toDouble();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        double peer;
        if (isFloat) {
            // Copied bytewise because the raw buffer gives no float object to point at. The bytes
            // are taken in the machine's own order.
            float f;
            std::memcpy(&f, raw.constData() + 4 * i, 4);
            peer = f;
        } else {
            // Integers are stored low byte first: 0x34 0x12 becomes 0x1234, which is 4660. The
            // casts to std::uint8_t matter, since a signed char above 0x7F would otherwise extend
            // its sign into the high bits.
            peer = std::uint8_t(raw[int(2 * i)]) | (std::uint8_t(raw[int(2 * i + 1)]) << 8);
        }
        // Values per pixel after the trimming, needed only to name the place in the message: with
        // three per pixel, index 7 is pixel 2, sample 1.
        const std::size_t k = alpha ? n : n - 1;
        ASSERT_LE(std::abs(peer - ours[i]), tolerance)
            << "pixel " << i / k << " sample " << i % k << ": peer " << peer << ", ours " << ours[i];
    }

    const auto std = loaded.metadata->GetSection("/STD");
    ASSERT_TRUE(std);
    EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), c[QStringLiteral("xres")].toDouble());
    EXPECT_DOUBLE_EQ(std->GetValue("YResolution").toDouble(), c[QStringLiteral("yres")].toDouble());
    EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), c[QStringLiteral("unit")].toInt());
    // These texts, and the description, XMP and IPTC below, are compared only when the case names
    // them. A missing key means nothing is checked for it, not that the value must be absent.
    for (const char* key : {"Make", "Model", "Author", "Copyright"})
        if (c.contains(QLatin1String(key)))
            EXPECT_EQ(std->GetValue(key).toString(), c[QLatin1String(key)].toString()) << key;
    if (c.contains(QStringLiteral("description")))
        EXPECT_EQ(loaded.metadata->GetSection("/TMP/IFD0")->GetValue("ImageDescription").toString(),
                  c[QStringLiteral("description")].toString());
    if (c.contains(QStringLiteral("xmp"))) {
        const auto xmp = loaded.metadata->GetSection("/XMP");
        ASSERT_TRUE(xmp);
        // The packet only has to contain the expected text, so the markup around it is free to
        // differ.
        EXPECT_TRUE(xmp->GetValue("XMLPacket").toByteArray().contains(c[QStringLiteral("xmp")].toString().toUtf8()));
    }
    if (c.contains(QStringLiteral("iptc"))) {
        const auto iptc = loaded.metadata->GetSection("/IPTC");
        ASSERT_TRUE(iptc);
        EXPECT_EQ(iptc->GetValue("Caption").toString(), c[QStringLiteral("iptc")].toString());
    }
    const QString icc = c[QStringLiteral("icc")].toString();
    const auto hints = loaded.metadata->GetSection("/TMP/FileHints");
    // The hint must be set exactly when the case names no profile. A missing section counts as not
    // set, so a case without a profile also needs the section to exist.
    EXPECT_EQ(hints && hints->GetValue("MissingProfile").toBool(), icc.isEmpty());
    if (!icc.isEmpty()) {
        Orvik::CMM::cProfile expected;
        ASSERT_TRUE(expected.loadFromFile(icc));
        // The cast yields null for an empty reference or another kind of profile, and the next
        // line turns either into a failure.
        const auto* profile = dynamic_cast<const Orvik::CMM::cProfile*>(loaded.profile.data());
        ASSERT_TRUE(profile);
        // Profiles are matched by their description, not byte for byte.
        EXPECT_EQ(profile->getDescription(), expected.getDescription());
    }
}

TEST(TiffRandomFiles, PeerLayoutsReadAsThePeersDecodeThem)
{
    // The script receives the folder and the seeds and fills the folder with the images, their raw
    // samples and cases.jsonl. The folder is deleted at the end of the test, so the trace is what
    // remains of a failing case.
    QTemporaryDir dir;
    ASSERT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tiff/format/tiff_random_files.py"),
                                        QStringList{dir.path()} + seeds(), dir.path(), 300000));
    const std::vector<QJsonObject> cases = OrvikTest::jsonLines(QDir(dir.path()).filePath(QStringLiteral("cases.jsonl")));
    for (const QJsonObject& c : cases) {
        SCOPED_TRACE(c[QStringLiteral("name")].toString().toStdString() + " " +
                     c[QStringLiteral("recipe")].toString().toStdString());
        checkCase(dir.path(), c);
    }
    // Without this an empty manifest would skip the loop and let the test pass having compared
    // nothing.
    EXPECT_GT(cases.size(), 0u);
}

// Faults the random documents found, one row each.
// JPEG strips shorter than the 16-row MCU of 2 x 2 chroma: libtiff failed
// to decode them ("application buffer not large enough").
TEST(TiffRandomFiles, JpegStripsHoldWholeMcuRows)
{
    // Both heights are far below the 16 rows of an MCU. The image is 22 x 45, and neither side is
    // a multiple of 16, so its right and bottom edges fall inside an MCU as well.
    for (std::uint32_t rows : {1u, 2u}) {
        SCOPED_TRACE(rows);
        SaveSetup s;
        s.compression = 7;
        s.division = 1;
        s.rowsPerStrip = rows;
        const Saved saved = saveTiff(patternPlane(kRgb, -1, 22, 45), s);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        const TempFile file(saved.bytes);
        QByteArray info;
        // The -D option makes tiffinfo decode the image data. Without it only the tags would be
        // read, and strips that cannot be decoded would go unnoticed.
        EXPECT_TRUE(runTool(QStringLiteral("tiffinfo"), {QStringLiteral("-D"), file.path}, &info))
            << info.toStdString();
        const Loaded back = loadTiff(saved.bytes);
        EXPECT_TRUE(back.ok) << back.error.toStdString();
    }
}

// Our files: a few seeds of six documents each, chosen to cover every kind
// of draw; ORVIK_TIFF_SAVE_SEEDS hunts with others.
std::vector<unsigned> saveSeeds()
{
    const QByteArray env = qgetenv("ORVIK_TIFF_SAVE_SEEDS");
    std::vector<unsigned> out;
    for (const QString& s : QString::fromLatin1(env).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(s.toUInt());
    // The test is on the parsed list, not on the variable, so a value of blanks alone also falls
    // back to the defaults. A word that is no number becomes seed 0, as toUInt returns 0 on
    // failure.
    if (out.empty())
        out = {163, 144, 5, 126};
    return out;
}

// One drawn document: the JSON line for the checker, the outcome of the save and the samples to
// compare with. The number of expected samples must be samples * width * height from the manifest;
// the list stays empty when a JPEG file cannot be read back.
struct SaveCase {
    QJsonObject manifest;
    Saved saved;
    std::vector<double> expected; // colours, then alpha when written
};

// A random document and save options; the samples the file should hold
// (floats clamped into [0, 1], NaN 0; JPEG as our own reader decodes it).
SaveCase drawSave(std::mt19937& rng, const QString& name)
{
    // Draws a number from 0 to n - 1; n must be above 0. All draws share one generator, so adding,
    // removing or moving one changes everything drawn after it, and the chosen seeds would no
    // longer cover the same cases.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char* const models[] = {"gray", "rgb", "cmyk", "lab"};
    // Runs parallel to the names above: one index picks from both, so their order must stay the
    // same.
    static const std::uint32_t sets[] = {kGray, kRgb, kCmyk, kLab};
    const int model = pick(4);
    // Gives -1, -2 or -3, that is 8-bit, 16-bit or float.
    const int type = -1 - pick(3);
    const bool hasAlpha = pick(2) == 0;
    const int w = 1 + pick(40), h = 1 + pick(30);
    SaveSetup s;
    // Value 7 stands twice, so two draws in six ask for JPEG. Only 8-bit documents without written
    // alpha really get it, as the jpeg flag below decides.
    static const std::uint16_t compressions[] = {1, 5, 8, 32773, 7, 7};
    s.compression = compressions[pick(6)];
    s.planar = std::uint16_t(1 + pick(2));
    s.order = pick(2) ? 0x4949 : 0x4D4D;
    s.division = pick(3);
    // Runs from 1 to h + 2, so a strip may be taller than the image: with h = 5 the draw gives 1
    // to 7.
    s.rowsPerStrip = std::uint32_t(1 + pick(h + 2));
    // TIFF wants tile sides in multiples of 16; the draws give 16, 32 or 48, often larger than the
    // image itself.
    s.tileWidth = std::uint32_t(16 * (1 + pick(3)));
    s.tileHeight = std::uint32_t(16 * (1 + pick(3)));
    s.quality = std::uint32_t(60 + pick(41));
    s.features = (pick(3) ? FeatureAlpha : 0u) | (pick(4) ? FeatureProfile : 0u) | (pick(3) ? FeatureExif : 0u);
    // Alpha reaches the file only if the document has it and the option asks for it. From here on
    // hasAlpha describes the document and alphaWritten the file.
    const bool alphaWritten = hasAlpha && (s.features & FeatureAlpha);
    const bool jpeg = s.compression == 7 && type == -1 && !alphaWritten;
    const bool exif = s.features & FeatureExif;

    const std::uint32_t set = sets[model] | (hasAlpha ? kAlpha : 0u);
    PixelPlane plane(ChannelSet(set), type, Orvik::ISize{w, h});
    const PixelFormat format(ChannelSet(set), type);
    const int n = format.count();
    const std::size_t count = std::size_t(n) * w * h;
    // Goes beyond both ends of [0, 1] so that the clamping of floats is exercised.
    std::uniform_real_distribution<double> unit(-0.2, 1.2);
    std::vector<double> held(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Values are interleaved: p is the pixel, c the channel within it. For the smooth JPEG
        // pattern with w = 10, p = 23 and c = 1 lie at column 3, row 2: 30 + 12 + 10 + 20 = 72,
        // plus 0 to 3 of noise. The minimum stops larger sums at 255.
        const std::size_t p = i / n, c = i % n;
        if (jpeg) // smooth, as JPEG keeps it
            held[i] = double(std::min<std::size_t>(255, 30 + 4 * (p % w) + 5 * (p / w) + 20 * c + rng() % 4));
        else if (type == -1)
            held[i] = double(rng() % 256);
        else if (type == -2)
            held[i] = double(rng() % 65536);
        else
            held[i] = rng() % 29 == 0 ? std::nan("") : unit(rng);
    }
    setHeld(plane, held, format, type);

    QJsonObject tags;
    static const char* const profiles[] = {"/usr/share/color/icc/colord/AdobeRGB1998.icc",
                                           "/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/Gray.icc"};
    // Only gray and RGB documents get a profile, and for the other models the short circuit skips
    // the draw. Gray takes the last entry, RGB one of the first two.
    if ((model == 0 || model == 1) && pick(2)) {
        auto* profile = new Orvik::CMM::cProfile;
        const QString file = QString::fromLatin1(profiles[model == 0 ? 2 : pick(2)]);
        // A profile that cannot be loaded is no failure: the document goes without one and no
        // description is expected. The object is then still ours and must be deleted; otherwise
        // the reference takes it over.
        if (profile->loadFromFile(file)) {
            // exiftool's description of the profile file itself.
            if (s.features & FeatureProfile)
                tags[QStringLiteral("ICC_Profile:ProfileDescription")] = QStringLiteral("@") + file;
            plane.setProfile(Orvik::DataStorage::ProfileRef(profile));
        } else {
            delete profile;
        }
    }

    using Orvik::Document::MetaData;
    const bool withMeta = pick(3) != 0;
    if (withMeta) {
        MetaData::ptr_t meta(new MetaData);
        MetaData& m = *meta.detach();
        const int unitCode = 1 + pick(3);
        // The fraction of yres is in eighths, which binary holds exactly, while the thousandths of
        // xres mostly have to be rounded.
        const double xres = 1 + pick(1200) + pick(1000) / 1000.0, yres = 1 + pick(1200) + pick(8) / 8.0;
        m.SectionForEdit("/STD").detach()->SetValue("XResolution", xres);
        m.SectionForEdit("/STD").detach()->SetValue("YResolution", yres);
        m.SectionForEdit("/STD").detach()->SetValue("ResolutionUnit", unitCode);
        // A unit other than inch or centimetre leaves the default resolution.
        if (unitCode != 1) {
            tags[QStringLiteral("IFD0:XResolution")] = xres;
            tags[QStringLiteral("IFD0:YResolution")] = yres;
        }
        // Unit 1 is expected to come back as 2, together with the default resolution, so no
        // resolution values are listed for it.
        tags[QStringLiteral("IFD0:ResolutionUnit")] = unitCode == 1 ? 2 : unitCode;
        static const char* const accents[] = {"", " Zo\xC3\xAB", " \xE2\x82\xAC", " \xD0\x96"};
        // One id goes into every text of the document, so a text that reads back wrong can be told
        // from its neighbours. The suffix is empty or holds characters beyond ASCII.
        const QString id = QString::number(rng() % 100000) + QString::fromUtf8(accents[pick(4)]);
        if (pick(2)) {
            m.SectionForEdit("/STD").detach()->SetValue("Make", QStringLiteral("Maker ") + id);
            m.SectionForEdit("/STD").detach()->SetValue("Model", QStringLiteral("Model ") + id);
            m.SectionForEdit("/STD").detach()->SetValue("Author", QStringLiteral("Author ") + id);
            m.SectionForEdit("/STD").detach()->SetValue("Copyright", QStringLiteral("(c) ") + id);
            m.SectionForEdit("/TMP/IFD0").detach()->SetValue("ImageDescription", QStringLiteral("Description ") + id);
            // The texts are set on the document either way, but expected in the file only if the
            // option writes them. The resolution above is expected regardless of that option.
            if (exif) {
                tags[QStringLiteral("IFD0:Make")] = QStringLiteral("Maker ") + id;
                tags[QStringLiteral("IFD0:Model")] = QStringLiteral("Model ") + id;
                tags[QStringLiteral("IFD0:Artist")] = QStringLiteral("Author ") + id;
                tags[QStringLiteral("IFD0:Copyright")] = QStringLiteral("(c) ") + id;
                tags[QStringLiteral("IFD0:ImageDescription")] = QStringLiteral("Description ") + id;
            }
        }
        if (pick(2)) {
            m.SectionForEdit("/EXIF").detach()->SetValue("ExposureTime", 0.01);
            m.SectionForEdit("/IPTC").detach()->SetValue("Caption", QStringLiteral("Caption ") + id);
            // Texts beyond the code page go as UTF-8, which the section must say.
            if (id.contains(QChar(0x416)) || pick(2))
                m.SectionForEdit("/IPTC").detach()->SetValue("CodeCharacterSet", QByteArray("\x1b%G", 3));
            m.SectionForEdit("/XMP").detach()->SetValue(
                "XMLPacket",
                (QStringLiteral("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                                "rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt>"
                                "<rdf:li xml:lang='x-default'>Title ") +
                 id + QStringLiteral("</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta>"))
                    .toUtf8());
            if (exif) {
                tags[QStringLiteral("ExifIFD:ExposureTime")] = 0.01;
                tags[QStringLiteral("IPTC:Caption-Abstract")] = QStringLiteral("Caption ") + id;
                tags[QStringLiteral("XMP-dc:Title")] = QStringLiteral("Title ") + id;
            }
        }
        s.metadata = meta;
    }

    SaveCase out;
    out.saved = saveTiff(plane, s);
    // n counts the document's alpha, samples only what the file holds. RGB with an alpha that is
    // not written has n = 4, colours = 3 and samples = 3.
    const int colours = n - (hasAlpha ? 1 : 0);
    const int samples = colours + (alphaWritten ? 1 : 0);
    if (jpeg) {
        // The peers' decode against ours of the same stream.
        const Loaded back = loadTiff(out.saved.bytes);
        // JPEG is lossy, so the drawn values cannot serve as reference. If our reader fails, the
        // list stays empty and the size check in the test reports it.
        if (back.ok) {
            const std::vector<std::uint8_t> v = samplesOf<std::uint8_t>(back.plane, sets[model], -1);
            out.expected.assign(v.begin(), v.end());
        }
    } else {
        // Strides by n but takes only the first samples values of each pixel. This leaves out an
        // unwritten alpha and relies on alpha being the last channel.
        for (std::size_t p = 0; p < std::size_t(w) * h; ++p)
            for (int c = 0; c < samples; ++c) {
                double v = held[p * n + std::size_t(c)];
                // NaN has to be caught before the clamp, which would hand it back unchanged. So
                // -0.2 becomes 0, 1.13 becomes 1 and NaN becomes 0, then the value is rounded to
                // float.
                if (type == -3)
                    v = std::isnan(v) ? 0.0 : double(float(std::clamp(v, 0.0, 1.0)));
                out.expected.push_back(type == -3 ? double(float(v)) : v);
            }
    }
    QJsonObject recipe{{"model", models[model]}, {"type", type},   {"alpha", hasAlpha},       {"w", w},
                       {"h", h},             {"compression", s.compression}, {"planar", s.planar},
                       {"order", s.order},   {"division", s.division},       {"rows", int(s.rowsPerStrip)},
                       {"tile", QStringLiteral("%1x%2").arg(s.tileWidth).arg(s.tileHeight)},
                       {"quality", int(s.quality)}, {"features", int(s.features)}, {"meta", withMeta}};
    // When JPEG was asked for but cannot be used, the file is expected to carry 8 instead: a
    // 16-bit RGB document drawn with 7 must show 8.
    const std::uint16_t stored = s.compression == 7 && !jpeg ? 8 : s.compression;
    // The test itself reads recipe, type, samples, width and height back from here. The tolerance
    // is 0 unless the file is JPEG, where RGB gets 8 and the other models 2; exif holds the tags
    // gathered above.
    out.manifest = QJsonObject{{"name", name},
                               {"recipe", QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Compact))},
                               {"model", models[model]},
                               {"type", type},
                               {"width", w},
                               {"height", h},
                               {"samples", samples},
                               {"alpha", alphaWritten},
                               {"compression", stored},
                               {"planar", s.planar},
                               {"tiled", s.division == 2},
                               {"tolerance", jpeg ? (model == 1 ? 8 : 2) : 0},
                               {"exif", tags}};
    return out;
}

TEST(TiffRandomFiles, OurFilesReadAsWeWroteThem)
{
    QTemporaryDir dir;
    QFile manifest(QDir(dir.path()).filePath(QStringLiteral("cases.jsonl")));
    ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
    for (unsigned seed : saveSeeds()) {
        // The six documents of a seed share one generator, so a later one can be had again only by
        // drawing those before it.
        std::mt19937 rng(seed);
        for (int i = 0; i < 6; ++i) {
            const QString name = QStringLiteral("w%1_%2").arg(seed).arg(i);
            SaveCase c = drawSave(rng, name);
            SCOPED_TRACE(c.manifest[QStringLiteral("recipe")].toString().toStdString());
            ASSERT_TRUE(c.saved.ok) << c.saved.error.toStdString();
            // Compares counts before anything is written, which also catches a JPEG file that our
            // reader refused.
            ASSERT_EQ(c.expected.size(), std::size_t(c.manifest[QStringLiteral("samples")].toInt()) *
                                             c.manifest[QStringLiteral("width")].toInt() *
                                             c.manifest[QStringLiteral("height")].toInt());
            QFile tif(QDir(dir.path()).filePath(name + QStringLiteral(".tif")));
            ASSERT_TRUE(tif.open(QIODevice::WriteOnly));
            tif.write(c.saved.bytes);
            QByteArray raw;
            // The layout is the one checkCase reads: floats as their 4 bytes, everything else as
            // 16 bits, low byte first. A sample of 300 is 0x012C and is written as 2C 01; 8-bit
            // samples get a high byte of 0.
            for (double v : c.expected) {
                if (c.manifest[QStringLiteral("type")].toInt() == -3) {
                    const float f = float(v);
                    raw.append(reinterpret_cast<const char*>(&f), 4);
                } else {
                    const std::uint16_t u = std::uint16_t(v);
                    raw.append(char(u & 0xFF));
                    raw.append(char(u >> 8));
                }
            }
            QFile out(QDir(dir.path()).filePath(name + QStringLiteral(".raw")));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(raw);
            // Compact JSON has no line breaks, which keeps each case on one line of the manifest.
            manifest.write(QJsonDocument(c.manifest).toJson(QJsonDocument::Compact) + '\n');
        }
    }
    // Closing flushes the last lines to disk before the checker opens the file. The image and raw
    // files were closed when their objects went out of scope.
    manifest.close();
    // The checker's faults fail the test.
    OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/tiff/format/tiff_random_check.py"), {dir.path()},
                            dir.path(), 300000);
}

} // namespace
