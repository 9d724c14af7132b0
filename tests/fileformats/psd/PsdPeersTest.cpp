// Outside readers and writers as oracles: psd-tools and ImageMagick read
// our files, we read theirs; the registry made with the PSD flag saves a
// translucent cut-out into files psd-tools opens and loads them back.

#include "PsdTestSupport.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/ui/FileDialogs.h"
#include "fileformats/ui/FileFormatUi.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace PsdTest;

namespace {

// psd-tools lives in the system interpreter.
const char* const kPython = "/usr/bin/python3";

// A tool that fails or cannot start yields an empty array here rather than an error, so callers
// learn of it only through what they check next: the printed text, or the size of the file the
// tool was to write.
QByteArray runTool(const QString& program, const QStringList& args)
{
    return OrvikTest::runOutput(program, args, 120000).value_or(QByteArray());
}

// Empty when equal, else where and how they first differ.
std::string difference(const QByteArray& a, const QByteArray& b)
{
    // Qt compares size and bytes together, so the walk below runs only for arrays already known to
    // differ.
    if (a == b)
        return std::string();
    // The walk stops at the first unequal byte or at the end of the shorter array. If a holds 3
    // bytes and b the same 3 and two more, i ends at 3 and the text shows -1 for a, the mark for
    // "no byte here", against the fourth byte of b.
    int i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // The casts to unsigned keep a byte such as 0xFF printing as 255, so that -1 can stand only
    // for a position past the end.
    return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ", first difference at " +
           std::to_string(i) + ": " + std::to_string(i < a.size() ? std::uint8_t(a[i]) : -1) + " vs " +
           std::to_string(i < b.size() ? std::uint8_t(b[i]) : -1);
}

// A composite as peers show it: the merged image's colour goes over white
// and they take the white off, so translucent colour comes back within one
// step premultiplied ((c * a) / 255); clear pixels keep no colour.
std::string compositeDifference(const QByteArray& theirs, const QByteArray& ours)
{
    // This has to come before the loop, which indexes theirs by the length of ours; an empty array
    // from a tool that wrote nothing would otherwise be read out of range.
    if (theirs.size() != ours.size())
        return "sizes " + std::to_string(theirs.size()) + "/" + std::to_string(ours.size());
    // Samples come four to a pixel with alpha last, so alpha is fetched once per pixel and serves
    // the check of the three colours before it.
    for (int i = 0; i + 3 < ours.size(); i += 4) {
        const int a = std::uint8_t(ours[i + 3]);
        for (int k = 0; k < 4; ++k) {
            const int t = std::uint8_t(theirs[i + k]), o = std::uint8_t(ours[i + k]);
            // Alpha, and colour under full alpha, must match exactly. Elsewhere the allowed gap
            // grows as alpha falls: at alpha 128 a gap of 1 passes and 2 gives 256 and fails, at
            // alpha 51 a gap of 5 gives exactly 255 and passes. At alpha 0 the product is 0, so
            // the colour of clear pixels is not compared.
            const bool ok = k == 3 || a == 255 ? t == o : std::abs(t - o) * a <= 255;
            if (!ok)
                return "pixel " + std::to_string(i / 4) + " sample " + std::to_string(k) + ": " +
                       std::to_string(t) + " vs " + std::to_string(o) + " at alpha " + std::to_string(a);
        }
    }
    return std::string();
}

// Interleaved 8-bit RGBA of a plane.
QByteArray rgbaOf(const PixelPlane& plane, bool withAlpha = true)
{
    // Channels 2, 3 and 4 are red, green and blue and 13 is transparency, the same numbers the
    // tests below use. The four vectors are walked with one index, so they must be equally long
    // when alpha is wanted.
    const auto r = samples(plane, 2), g = samples(plane, 3), b = samples(plane, 4), a = samples(plane, 13);
    QByteArray out;
    for (std::size_t i = 0; i < r.size(); ++i) {
        out.append(char(r[i])).append(char(g[i])).append(char(b[i]));
        if (withAlpha)
            out.append(char(a[i]));
    }
    return out;
}

const char* const kReadOurs = R"(
import sys, json
from psd_tools import PSDImage
import numpy as np
psd = PSDImage.open(sys.argv[1])
out = {'version': psd.version, 'channels': psd.channels, 'size': list(psd.size), 'depth': psd.depth,
       'resources': sorted(int(k) for k in psd.image_resources.keys()), 'layers': []}
for layer in psd:
    out['layers'].append({'name': layer.name, 'bbox': list(layer.bbox),
                          'channels': len(layer._record.channel_info)})
    np.asarray(layer.topil().convert('RGBA')).tofile(sys.argv[2] + '.layer')
np.asarray(psd.topil().convert('RGBA' if psd.channels == 4 else 'RGB')).tofile(sys.argv[2])
print(json.dumps(out))
)";

// Writes into the directory given as its argument a pair of files per mode and compression: the
// PSD, and a ".raw" with the interleaved samples our loader should give. The 13 by 6 picture has
// an alpha of x * 40 modulo 256, so it runs 0, 40 and on to 240 at x = 6, then wraps to 24. The
// names and the picture size are repeated in the test that reads these files, so both must change
// together.
const char* const kWriteTheirs = R"(
import sys
from psd_tools import PSDImage
from psd_tools.constants import Compression
from PIL import Image
import numpy as np
w, h = 13, 6
base = np.zeros((h, w, 4), np.uint8)
for y in range(h):
    for x in range(w):
        base[y, x] = [(x * 19 + y * 7) % 256, (x * 5 + y * 31) % 256, (x * 3 + y * 3) % 256, (x * 40) % 256]
rgba = Image.fromarray(base, 'RGBA')
for mode in ['1', 'L', 'RGB', 'RGBA', 'CMYK', 'LAB']:
    im = rgba.convert(mode) if mode != 'LAB' else rgba.convert('RGB').convert('LAB')
    for name, c in (('raw', Compression.RAW), ('rle', Compression.RLE)):
        if mode == '1' and c == Compression.RLE:
            continue  # its run-length bitmaps are sized as 8-bit rows: it cannot read them back either
        psd = PSDImage.frompil(im, compression=c)
        if mode == '1':
            psd._record.header.depth = 1  # its writer packs bits but says 8
        path = '%s/%s-%s' % (sys.argv[1], mode, name)
        psd.save(path + '.psd')
        # Its own decode is the reference: its writer stores PIL's bits and
        # inks as they are, which its reader (as the format) takes inverted.
        if mode == '1':
            ref = 255 - np.array(im.convert('L'))  # its own reader fails on these; a set bit is black
        else:
            ref = np.array(PSDImage.open(path + '.psd').topil())
        if mode == 'LAB':
            ref[..., 1:] ^= 0x80  # PIL's signed a and b; the file holds them about 128
        if mode == 'RGBA':
            ref = np.asarray(im)  # its composite takes the white matte off
        ref.tofile(path + '.raw')
psd = PSDImage.frompil(rgba.convert('RGB'), compression=Compression.RAW)
psd._record.header.version = 2
psd.save(sys.argv[1] + '/RGB-psb.psd')
np.asarray(rgba.convert('RGB')).tofile(sys.argv[1] + '/RGB-psb.raw')
)";

// psd-tools' merged image as little-endian 16-bit samples, interleaved, at
// the file's own scale.
const char* const kMergedSamples = R"(
import sys
import numpy as np
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
m = 255.0 if psd.depth == 8 else 65535.0
np.round(psd.numpy() * m).astype('<u2').tofile(sys.argv[2])
)";

} // namespace

// Saves the cut-out in both header versions and has psd-tools report structure, merged image and
// layer. The literal numbers below belong to the picture cutOut() makes: 21 by 12 pixels with
// content in the rectangle from (3, 2) to (17, 9).
TEST(PsdPeers, PsdToolsReadsOurFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PixelPlane plane = cutOut();
    // Version 1 is the PSD header and version 2 the large-document one. Both go out under a .psd
    // name, so the reader has only the header to tell them apart.
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        SaveChoices c;
        c.version = version;
        const QString path = dir.filePath(QStringLiteral("ours%1.psd").arg(version));
        OrvikTest::assertWriteFile(path, savePlane(plane, c));
        const QByteArray json = runTool(kPython, {"-c", kReadOurs, path, path + ".rgba"});
        // No output means the script died before its last line, and the text checks below would
        // then only repeat that one failure.
        ASSERT_FALSE(json.isEmpty());
        const QString text = QString::fromUtf8(json);
        EXPECT_TRUE(text.contains(QStringLiteral("\"version\": %1").arg(version))) << text.toStdString();
        EXPECT_TRUE(text.contains("\"channels\": 4"));
        EXPECT_TRUE(text.contains("\"size\": [21, 12]"));
        // This is a plain search of the whole JSON text, so it shows that the number occurs, not
        // that it stands in the resource list.
        for (const char* id : {"1005", "1024", "1035", "1036", "1039", "1053", "1069"})
            EXPECT_TRUE(text.contains(id)) << id;
        EXPECT_TRUE(text.contains("\"name\": \"Layer 1\""));
        EXPECT_TRUE(text.contains("\"bbox\": [3, 2, 17, 9]"));
        // The closing brace ties this to the layer's entry, where "channels" is the last key. The
        // file's own count, checked above, is followed by a comma.
        EXPECT_TRUE(text.contains("\"channels\": 4}"));
        // The merged image went through the white matte, so it is held only to the premultiplied
        // tolerance, while the layer below must match byte for byte.
        EXPECT_EQ(compositeDifference(OrvikTest::fileBytes(path + ".rgba"), rgbaOf(plane)), "");
        // The layer's own pixels are the plane's within its rectangle.
        const QByteArray layer = OrvikTest::fileBytes(path + ".rgba.layer");
        // The rectangle is 17 - 3 = 14 wide and 9 - 2 = 7 high, with four samples a pixel. A wrong
        // size must end the test, because the row slices below assume it.
        ASSERT_EQ(layer.size(), 14 * 7 * 4);
        const QByteArray whole = rgbaOf(plane);
        // Row y of the layer is row y + 2 of the plane, starting at column 3. For y = 0 that is
        // byte (2 * 21 + 3) * 4 = 180, and 56 bytes are compared.
        for (int y = 0; y < 7; ++y)
            EXPECT_EQ(layer.mid(y * 14 * 4, 14 * 4), whole.mid(((y + 2) * 21 + 3) * 4, 14 * 4)) << y;
    }
}

// The reverse direction: psd-tools writes one file per mode and compression, our loader reads it,
// and the channels are compared sample by sample with the reference stored beside it.
TEST(PsdPeers, WeReadPsdToolsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The script prints nothing, so its result is not looked at; the checks on the files it leaves
    // tell whether it worked.
    runTool(kPython, {"-c", kWriteTheirs, dir.path()});
    struct Case {
        const char* mode;
        // The channel numbers in the order in which the reference interleaves its samples; the
        // position in this list is the sample's place within a pixel.
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"1", {1}},          {"L", {1}}, {"RGB", {2, 3, 4}}, {"RGBA", {2, 3, 4, 13}}, {"CMYK", {5, 6, 7, 8}},
        {"LAB", {9, 10, 11}}};
    QStringList names;
    // Builds the names the script used, and leaves out the run-length bitmap just as the script
    // does. A name listed here without a file behind it would fail the load.
    for (const Case& c : cases)
        for (const char* kind : {"raw", "rle"})
            if (QByteArray(c.mode) != "1" || QByteArray(kind) == "raw")
                names << QStringLiteral("%1-%2").arg(c.mode, kind);
    names << "RGB-psb";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The part before the dash picks the channels, so "RGB-psb" shares the entry of "RGB" and
        // needs no case of its own.
        const QString mode = name.section('-', 0, 0);
        std::vector<int> ids;
        for (const Case& c : cases)
            if (mode == c.mode)
                ids = c.ids;
        const Loaded l = loadPlane(OrvikTest::fileBytes(dir.filePath(name + ".psd")));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const QByteArray expected = OrvikTest::fileBytes(dir.filePath(name + ".raw"));
        // This guards the indexing below. RGBA, for example, needs 13 * 6 * 4 = 312 bytes.
        ASSERT_EQ(expected.size(), int(13 * 6 * ids.size()));
        std::vector<std::vector<std::uint8_t>> got;
        for (int id : ids)
            got.push_back(samples(l.plane, id));
        // Mismatches are counted and reported once, so a wrong decode gives one message and not
        // one for each sample.
        std::size_t bad = 0;
        for (std::size_t i = 0; i < 13 * 6; ++i)
            for (std::size_t k = 0; k < ids.size(); ++k)
                // A merged alpha without an alpha identifier is no transparency: opaque.
                bad += got[k][i] != (ids[k] == 13 ? 255 : std::uint8_t(expected[int(i * ids.size() + k)]));
        // The text shows the first channel at pixels 0 and 1 on both sides; in the interleaved
        // reference pixel 1 starts ids.size() samples in.
        EXPECT_EQ(bad, 0u) << "first channel: " << int(got[0][0]) << " " << int(got[0][1]) << " vs "
                           << int(std::uint8_t(expected[0])) << " "
                           << int(std::uint8_t(expected[int(ids.size())]));
    }
}

// Two directions in one test: ImageMagick decodes our files with and without alpha, then we decode
// flat files it wrote at several depths and colour types.
TEST(PsdPeers, ImageMagickReadsOursAndWeReadItsFlatFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PixelPlane plane = cutOut();
    for (int alpha : {0, 1}) {
        SaveChoices c;
        c.alpha = alpha != 0;
        const QString path = dir.filePath(QStringLiteral("ours%1.psd").arg(alpha));
        OrvikTest::assertWriteFile(path, savePlane(plane, c));
        const QString out = path + ".rgba";
        // Index 0 of a PSD is its merged image in ImageMagick and index 1 its first layer. The
        // "rgba:" prefix sets the raw output layout, since the file name itself says nothing of
        // the format.
        runTool("convert", {path + "[0]", "-depth", "8", "rgba:" + out});
        if (alpha) {
            EXPECT_EQ(compositeDifference(OrvikTest::fileBytes(out), rgbaOf(plane)), "");
            // The layer, exactly.
            runTool("convert", {path + "[1]", "-depth", "8", "rgba:" + out + ".layer"});
            const QByteArray layer = OrvikTest::fileBytes(out + ".layer");
            const QByteArray whole = rgbaOf(plane);
            ASSERT_EQ(layer.size(), 14 * 7 * 4);
            for (int y = 0; y < 7; ++y)
                EXPECT_EQ(layer.mid(y * 14 * 4, 14 * 4), whole.mid(((y + 2) * 21 + 3) * 4, 14 * 4)) << y;
        } else {
            // Without a saved alpha ImageMagick fills in full opacity, so the expected picture is
            // the plane with its alpha raised to the maximum. No matte is involved then, and the
            // comparison can be exact.
            PixelPlane opaque = plane;
            opaque.getWritableChannel(13)->fillRectMax(opaque.rect());
            EXPECT_EQ(difference(OrvikTest::fileBytes(out), rgbaOf(opaque)), "");
        }
    }
    // Its flat files: 8- and 16-bit gray, RGB and CMYK, compared with its own decode.
    struct Case {
        const char* type;
        int depth;
        std::vector<int> ids;
        // The ImageMagick raw format whose sample order agrees with ids, so that sample k of a
        // reference pixel belongs to channel ids[k].
        const char* raw;
    };
    const Case cases[] = {{"Grayscale", 8, {1}, "gray"},
                          {"Grayscale", 16, {1}, "gray"},
                          {"TrueColor", 8, {2, 3, 4}, "rgb"},
                          {"TrueColor", 16, {2, 3, 4}, "rgb"},
                          {"ColorSeparation", 8, {5, 6, 7, 8}, "cmyk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.depth);
        const QString path = dir.filePath(QStringLiteral("im-%1-%2.psd").arg(c.type).arg(c.depth));
        // The pattern's own values do not matter, because the reference is decoded from the
        // finished PSD and not taken from the source picture.
        runTool("convert", {"-size", "23x9", "plasma:fractal", "-seed", "4", "-type", c.type, "-depth",
                            QString::number(c.depth), path});
        const QString raw = path + ".raw";
        // The "LSB" option gives 16-bit samples low byte first, the order in which samples() hands
        // out the bytes of a 16-bit plane. The loop below compares single bytes and would fail
        // with the other order.
        runTool("convert", {path + "[0]", "-depth", QString::number(c.depth), "-endian", "LSB",
                            QStringLiteral("%1:%2").arg(c.raw, raw)});
        const Loaded l = loadPlane(OrvikTest::fileBytes(path));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        const QByteArray expected = OrvikTest::fileBytes(raw);
        const int bytes = c.depth / 8;
        ASSERT_EQ(expected.size(), int(23 * 9 * c.ids.size()) * bytes);
        std::vector<std::vector<std::uint8_t>> got;
        for (int id : c.ids)
            got.push_back(samples(l.plane, id));
        // Ours is one array per channel, theirs is interleaved. In 16-bit RGB, byte 0 of channel k
        // = 1 at pixel 2 is got[1][4] on our side and expected[(2 * 3 + 1) * 2] = expected[14] on
        // theirs.
        std::size_t bad = 0;
        for (std::size_t i = 0; i < 23 * 9; ++i)
            for (std::size_t k = 0; k < c.ids.size(); ++k)
                for (int b = 0; b < bytes; ++b)
                    bad += got[k][i * std::size_t(bytes) + std::size_t(b)] !=
                           std::uint8_t(expected[int((i * c.ids.size() + k) * std::size_t(bytes)) + b]);
        EXPECT_EQ(bad, 0u);
    }
}

// Goes through the same registry calls for saving and loading as a user's command would, with
// prepared answers in place of dialogs, and checks the written file both with psd-tools and by
// loading it back as a document.
TEST(PsdPeers, RegistryWithThePsdFlagSavesAndLoadsCutOuts)
{
    registerFileFormatUi();
    registerFileFormatPSD();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the second flag is set, and the two filters looked up below are expected from it.
    FileFormatManager registry(false, true, false, false, false);
    registry.setSilent(true);
    const QStringList filters = [&] {
        QStringList f;
        for (FileFormatBase* format : registry.formats())
            f << format->GetFilterString();
        return f;
    }();
    EXPECT_TRUE(filters.contains("Photoshop Format (*.psd)"));
    EXPECT_TRUE(filters.contains("Large Document Photoshop Format (*.psb)"));
    const PixelPlane plane = cutOut();
    for (const char* name : {"cut.psd", "cut.psb"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        // The path answer captures this pass's local variable by reference, so it holds good only
        // until the pass ends. The next pass installs its own answers, and the call after the loop
        // takes the last ones away.
        setFileDialogAnswers({{},
                              [&](QWidget*, const QString&, const QString&, const QString&) { return path; },
                              [](QWidget*, const QString&, const QString&, int) { return 0x4000; },
                              [](QDialog*) { return true; }});
        // Saving has two steps: this call settles path and options and returns a request, and
        // saveFile does the writing. The request is passed on as a bare pointer, so the reference
        // must stay in scope until the write is done.
        SaveOptionsRef request =
            registry.savePlaneAs(nullptr, path, plane, MetaData::ptr_t(), QString(), false);
        ASSERT_TRUE(request) << registry.lastError().toStdString();
        ASSERT_TRUE(registry.saveFile(request.data(), nullptr)) << registry.lastError().toStdString();
        const QByteArray file = OrvikTest::fileBytes(path);
        // The version is the 16-bit number after the four-byte signature. This shows that the .psb
        // name alone led to the large-document header.
        EXPECT_EQ(rd16(file, 4), QByteArray(name).endsWith("psb") ? 2 : 1);
        const QByteArray json = runTool(kPython, {"-c", kReadOurs, path, path + ".rgba"});
        EXPECT_TRUE(QString::fromUtf8(json).contains("\"name\": \"Layer 1\"")) << json.constData();
        EXPECT_EQ(compositeDifference(OrvikTest::fileBytes(path + ".rgba"), rgbaOf(plane)), "");

        Orvik::Document::DocumentList list;
        ASSERT_TRUE(registry.loadFile(path, list, nullptr)) << registry.lastError().toStdString();
        const Orvik::Document::DocumentData* doc = list.current();
        ASSERT_TRUE(doc);
        // The cast is not checked at run time; it relies on the document's root being a group.
        const auto* root = static_cast<const Orvik::Document::LayerGroup*>(doc->Root().data());
        ASSERT_EQ(root->Children().size(), 1u);
        // The layer holds the cut-out's content rectangle at its place.
        const auto& layer = root->Children()[0];
        const auto& pixels = layer->GetPixels();
        ASSERT_TRUE(pixels);
        EXPECT_EQ(layer->GetName(), "Layer 1");
        const int x0 = int(layer->GetOffset().x), y0 = int(layer->GetOffset().y);
        EXPECT_EQ(x0, 3);
        EXPECT_EQ(y0, 2);
        // 0x201C has bits 2, 3, 4 and 13 set, which are the three colours and transparency. The
        // type -1 means 8-bit samples.
        PixelPlane crop(ChannelSet(0x201C), -1, pixels->size());
        // Cuts the loaded layer's rectangle out of the original plane and puts it at the origin,
        // so both sides start at (0, 0). The source rectangle gives its right and bottom edges,
        // not width and height.
        for (int id : {2, 3, 4, 13})
            crop.getWritableChannel(id)->copyRect(*plane.getChannel(id),
                                                 IRect(x0, y0, x0 + pixels->width(), y0 + pixels->height()),
                                                 Orvik::IPoint{0, 0});
        EXPECT_EQ(rgbaOf(*pixels), rgbaOf(crop));
    }
    setFileDialogAnswers({});
}

// One GIMP batch: our cut-out to PNG through its PSD loader, and a PSD of
// its own (from a PNG) with its PNG export of that PSD as the reference.
TEST(PsdPeers, GimpReadsOursAndWeReadItsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PixelPlane plane = cutOut();
    OrvikTest::assertWriteFile(dir.filePath("ours.psd"), savePlane(plane));
    runTool("convert",
            {"-size", "13x7", "plasma:fractal", "-seed", "3", "-depth", "8", dir.filePath("src.png")});
    // Scheme takes strings in double quotes, so each path is quoted before it goes into a batch
    // expression.
    const auto quoted = [&](const char* name) { return QStringLiteral("\"%1\"").arg(dir.filePath(name)); };
    // The merged layer can be smaller than the canvas, and the PNG would then take the layer's
    // size. Growing it to the image size first keeps pixel positions equal to those of the plane.
    const QString exportVisible =
        QStringLiteral("(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE %1 %1)))"
                       " (layer (car (gimp-image-merge-visible-layers img CLIP-TO-IMAGE))))"
                       " (gimp-layer-resize-to-image-size layer)"
                       " (file-png-save RUN-NONINTERACTIVE img layer %2 %2 0 9 0 0 0 0 0))");
    const QString savePsd = QStringLiteral("(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE %1 %1)))"
                                           " (drw (car (gimp-image-get-active-drawable img))))"
                                           " (file-psd-save RUN-NONINTERACTIVE img drw %2 %2 1 0))");
    QProcess gimp;
    gimp.setProcessEnvironment(OrvikTest::gimpEnvironment(dir.path()));
    // The batches run in the order given: gimp.psd has to be written before it is exported again.
    // The quit comes last, as the console would otherwise go on waiting and the timeout below
    // would end the test.
    gimp.start("gimp-console",
               {"-i", "-d", "-f", "-b", exportVisible.arg(quoted("ours.psd"), quoted("ours.png")), "-b",
                savePsd.arg(quoted("src.png"), quoted("gimp.psd")), "-b",
                exportVisible.arg(quoted("gimp.psd"), quoted("gimp.png")), "-b", "(gimp-quit 0)"});
    ASSERT_TRUE(gimp.waitForFinished(300000)) << "GIMP did not finish";
    ASSERT_EQ(gimp.exitCode(), 0) << gimp.readAllStandardError().toStdString();

    // A PNG that is missing or unreadable gives a null image, whose size of 0 by 0 fails the next
    // check before any scan line is touched.
    const QImage ours(dir.filePath("ours.png"));
    ASSERT_EQ(ours.size(), QSize(21, 12));
    const QImage oursRgba = ours.convertToFormat(QImage::Format_RGBA8888);
    const QByteArray expected = rgbaOf(plane);
    // Alpha must agree at each pixel, but colour is compared only where alpha is not 0, since
    // clear pixels have none to show. The asserts end the test at the first wrong pixel.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 21; ++x) {
            const uchar* got = oursRgba.constScanLine(y) + 4 * x;
            const char* want = expected.constData() + 4 * (y * 21 + x);
            ASSERT_EQ(got[3], std::uint8_t(want[3])) << x << "," << y;
            if (got[3] != 0)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(got[k], std::uint8_t(want[k])) << x << "," << y << " " << k;
        }

    const Loaded l = loadPlane(OrvikTest::fileBytes(dir.filePath("gimp.psd")));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const QImage reference = QImage(dir.filePath("gimp.png")).convertToFormat(QImage::Format_RGBA8888);
    // The reference is GIMP's own view of the file it wrote, so this compares two readers of one
    // PSD and not our result with src.png.
    ASSERT_EQ(reference.size(), QSize(13, 7));
    const QByteArray theirs = rgbaOf(l.plane);
    for (int y = 0; y < 7; ++y)
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(reference.constScanLine(y)), 13 * 4),
                  theirs.mid(y * 13 * 4, 13 * 4))
            << y;
}

// psd-tools takes the white matte off a translucent merged image; so do we,
// except in our own files from before the version resource, which hold the
// colour as it was.
TEST(PsdPeers, TranslucentMergedColourReadsAsPsdToolsTakesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The body of resource 1057: a version, one byte, two strings each led by a 32-bit count of
    // 16-bit characters, and a file version. That makes 4 + 1 + 2 * (4 + 8) + 4 = 33 bytes.
    QByteArray versionInfo;
    be32(versionInfo, 1);
    versionInfo.append(char(1));
    for (int i = 0; i < 2; ++i) {
        be32(versionInfo, 4);
        for (char c : QByteArray("Test"))
            be16(versionInfo, std::uint8_t(c));
    }
    be32(versionInfo, 1);
    struct Case {
        const char* name;
        QByteArray resources;
        // When set, the loader must give back the colour exactly as stored; otherwise it must have
        // taken the white off.
        bool straight;
        bool negativeCount = false; // transparency told by the layer count, not by resource 1053
        bool inBlock = false;       // that count in the 16-bit layer block, the layer information empty
    };
    // Only the writer name "ORVIK Test" without resource 1057 reads as straight colour. Adding
    // 1057 to the same name turns the matte removal on again, so the two rows in the middle belong
    // together.
    const Case cases[] = {{"no writer", {}, false},
                          {"another writer", resource(1035, "http://example.org"), false},
                          {"ours before 1057", resource(1035, "ORVIK Test"), true},
                          {"ours with 1057", resource(1035, "ORVIK Test") + resource(1057, versionInfo), false},
                          {"negative layer count", {}, false, true},
                          {"negative count in the 16-bit layer block", {}, false, true, true}};
    // One empty layer record under the count -1, as GIMP marks its merged alpha.
    QByteArray negative;
    // 0xFFFF read as a signed 16-bit count is -1: one layer, with the sign saying that the first
    // extra merged channel is transparency.
    be16(negative, 0xFFFF);
    // The 18 zero bytes are an empty rectangle of four 32-bit numbers and a channel count of 0.
    // After the blend mode come opacity 255 and three zero bytes.
    negative.append(QByteArray(18, '\0')).append("8BIMnorm").append(char(255)).append(QByteArray(3, '\0'));
    // The 12 extra bytes are an empty mask, empty blending ranges and an empty name padded to
    // four. The whole comes to 2 + 18 + 8 + 1 + 3 + 4 + 12 = 48 bytes, so its length needs no
    // padding.
    be32(negative, 12);
    negative.append(QByteArray(12, '\0'));
    QByteArray negativeSection;
    // Layer information with its length in front, then a length of 0 for the global mask that
    // follows it.
    be32(negativeSection, std::uint32_t(negative.size()));
    negativeSection.append(negative);
    be32(negativeSection, 0);
    QByteArray blockSection;
    // Both usual parts are empty here, so a reader that looks only at the layer information finds
    // no count; it has to go on to the tagged block after them.
    be32(blockSection, 0);
    be32(blockSection, 0);
    blockSection.append("8BIMLr16");
    be32(blockSection, std::uint32_t(negative.size()));
    blockSection.append(negative);
    const std::uint32_t w = 16, h = 3;
    for (int depth : {8, 16})
        for (const Case& c : cases) {
            // The Lr16 block belongs to 16-bit files, so this case has no 8-bit form.
            if (c.inBlock && depth != 16)
                continue;
            SCOPED_TRACE(testing::Message() << depth << " " << c.name);
            const int max = depth == 8 ? 255 : 65535;
            PsdContent s;
            s.width = w;
            s.height = h;
            s.depth = std::uint16_t(depth);
            s.channels = 4;
            s.compression = 1;
            QByteArray ids;
            be32(ids, 0);
            // Transparency is told in one way per case: by the identifier 0 in resource 1053 or by
            // the negative count, so neither can hide a failure to read the other.
            s.resources = c.negativeCount ? c.resources : resource(1053, ids) + c.resources;
            if (c.negativeCount)
                s.layerSection = c.inBlock ? blockSection : negativeSection;
            // Alpha from 0 up to opaque along x; stored colour at least the white it holds.
            std::vector<std::vector<int>> stored(4, std::vector<int>(w * h));
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x) {
                    // With 16 columns alpha rises by 17 a column at 8 bits and by 4369 at 16 bits,
                    // so both ends, clear and opaque, are covered in each row.
                    const int a = x == w - 1 ? max : int(x * std::uint32_t(max) / (w - 1));
                    stored[3][y * w + x] = a;
                    // Blends a colour over white: max - a is the white showing through, the rest
                    // the colour's share. At 8 bits with x = 5, y = 0, k = 0, alpha is 85 and the
                    // colour 35, so 170 + 85 * 35 / 255 stores 170 + 11 = 181. The sum lies
                    // between max - a and max, so it fits the sample.
                    for (int k = 0; k < 3; ++k)
                        stored[std::size_t(k)][y * w + x] =
                            max - a + int(std::int64_t(a) * ((x * 7 + y * 13 + std::uint32_t(k) * 50) % 256) / 255);
                }
            // The file holds its channels one after another, so the rows are gathered per channel
            // and not per pixel.
            for (int k = 0; k < 4; ++k) {
                s.rows.emplace_back();
                for (std::uint32_t y = 0; y < h; ++y) {
                    QByteArray row;
                    for (std::uint32_t x = 0; x < w; ++x) {
                        const int v = stored[std::size_t(k)][y * w + x];
                        // PSD samples are big-endian, so the high byte goes first; the cast in the
                        // next append keeps only the low byte.
                        if (depth == 16)
                            row.append(char(v >> 8));
                        row.append(char(v));
                    }
                    s.rows.back().push_back(row);
                }
            }
            const QByteArray file = buildPsd(s);
            const QString path = dir.filePath("merged.psd");
            OrvikTest::assertWriteFile(path, file);
            runTool(kPython, {"-c", kMergedSamples, path, path + ".raw"});
            const QByteArray theirs = OrvikTest::fileBytes(path + ".raw");
            // The script writes 16-bit samples at both depths, so the size is 16 * 3 * 4 * 2 = 384
            // bytes for 8-bit files as well.
            ASSERT_EQ(theirs.size(), int(w * h * 4 * 2));
            const Loaded l = loadPlane(file);
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            int worst = 0;
            int offIdeal = 0;
            // The first three channels map to 2, 3 and 4 and the last to 13, the same order as in
            // the interleaved reference.
            for (int k = 0; k < 4; ++k) {
                std::vector<int> ours;
                if (depth == 8)
                    for (std::uint8_t v : samples(l.plane, k == 3 ? 13 : 2 + k))
                        ours.push_back(v);
                else
                    for (std::uint16_t v : samples16(l.plane, k == 3 ? 13 : 2 + k))
                        ours.push_back(v);
                for (std::uint32_t i = 0; i < w * h; ++i) {
                    // For straight files psd-tools is no guide, as it takes the white off there
                    // too; the stored samples are the reference instead.
                    const int reference =
                        c.straight ? stored[std::size_t(k)][i]
                                   : qFromLittleEndian<std::uint16_t>(theirs.constData() + 2 * (i * 4 + std::uint32_t(k)));
                    worst = std::max(worst, std::abs(ours[i] - reference));
                    // The matte's exact inverse, to the nearest sample: psd-tools' own
                    // rounding leaves it a step either way.
                    const int a = stored[3][i], v = stored[std::size_t(k)][i];
                    // Undoes the blend: the stored 181 at alpha 85 gives (181 - 170) * 255 / 85 =
                    // 33. Clear pixels are expected as stored, which also avoids a division by 0;
                    // opaque ones and alpha itself carry no white.
                    const double ideal = a == 0 || a == max || k == 3 || c.straight
                                             ? v
                                             : std::clamp(std::floor((v - (max - a)) * double(max) / a + 0.5), 0.0,
                                                          double(max));
                    offIdeal += ours[i] != int(ideal);
                }
            }
            // Two bounds work together: at most one step away from psd-tools, whose own rounding
            // may differ, and no step at all away from the exact inverse.
            EXPECT_LE(worst, 1);
            EXPECT_EQ(offIdeal, 0);
        }
}

// Our files with a translucent edge, 8-bit and 16-bit RGB, as ImageMagick
// and psd-tools show their merged image and GIMP its layers.
TEST(PsdPeers, TranslucentEdgesOpenInPeersWithTheirColour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The sample type -1 is 8-bit and -2 is 16-bit.
    for (int type : {-1, -2}) {
        SCOPED_TRACE(type);
        const int max = type == -1 ? 255 : 65535;
        // The cut-out, at 16 bits with low bytes of its own.
        const PixelPlane eight = cutOut();
        PixelPlane plane(ChannelSet(0x201C), type, eight.size());
        for (int id : {2, 3, 4, 13}) {
            std::vector<std::uint8_t> bytes;
            std::size_t i = 0;
            for (std::uint8_t v : samples(eight, id)) {
                if (type == -1) {
                    bytes.push_back(v);
                    continue;
                }
                // Multiplying by 257 takes 0..255 onto 0..65535. Up to 199 is added so that the
                // low byte is not just a copy of the high one: v = 10 at i = 3 gives 2570 + 111 =
                // 2681. White is left alone since the sum would pass 65535, and alpha so that it
                // divides by 257 without remainder later.
                const std::uint16_t s = std::uint16_t(v * 257 + (id == 13 || v == 255 ? 0 : (i * 37) % 200));
                // Low byte first, the order fillChannel is given 16-bit samples in here.
                bytes.push_back(std::uint8_t(s));
                bytes.push_back(std::uint8_t(s >> 8));
                ++i;
            }
            fillChannel(plane, id, bytes);
        }
        // The expected values are read back from the finished plane as plain integers, so one
        // comparison can serve both depths.
        std::vector<std::vector<int>> want(4);
        for (int k = 0; k < 4; ++k) {
            const int id = k == 3 ? 13 : 2 + k;
            if (type == -1)
                for (std::uint8_t v : samples(plane, id))
                    want[std::size_t(k)].push_back(v);
            else
                for (std::uint16_t v : samples16(plane, id))
                    want[std::size_t(k)].push_back(v);
        }
        SaveChoices c;
        c.sampleType = type;
        const QString path = dir.filePath(QStringLiteral("edge%1.psd").arg(-type));
        OrvikTest::assertWriteFile(path, savePlane(plane, c));
        // Interleaved RGBA at the file's depth, little-endian at 16 bits.
        const auto compare = [&](const QByteArray& theirs, int depth, const char* tool) {
            const int bytes = depth / 8;
            // An assert inside a lambda leaves only the lambda, so after a wrong size the test
            // still goes on to the other tools.
            ASSERT_EQ(theirs.size(), int(want[0].size()) * 4 * bytes) << tool;
            // A 16-bit plane seen through an 8-bit picture is scaled down by 257, which takes
            // 65535 to 255. When the depths agree the scale is 1 and nothing changes.
            const int scale = depth == 8 && max == 65535 ? 257 : 1;
            const int top = max / scale;
            std::string first;
            for (std::size_t i = 0; i < want[0].size() && first.empty(); ++i) {
                // Plain division is enough for alpha, whose 16-bit values are exact multiples of
                // 257.
                const int a = want[3][i] / scale;
                for (int k = 0; k < 4; ++k) {
                    const int at = int(i * 4 + std::size_t(k)) * bytes;
                    const int t = bytes == 1 ? std::uint8_t(theirs[at])
                                             : qFromLittleEndian<std::uint16_t>(theirs.constData() + at);
                    // Colour is rounded to the nearest step, as its low bytes vary: 2681 becomes
                    // (2681 + 128) / 257 = 10.
                    const int o = (want[std::size_t(k)][i] + scale / 2) / scale;
                    // Premultiplied within a step (two for a float reader at 16 bits).
                    const bool ok = k == 3 || a == top ? std::abs(t - o) <= (scale > 1 ? 1 : 0)
                                                       : std::int64_t(std::abs(t - o)) * a <= std::int64_t(top) * 2;
                    // With top 255 and alpha 128 a gap of 3 gives 384 and is within 510, while 4
                    // gives 512 and fails. The product is taken in 64 bits because 65535 * 65535
                    // does not fit an int.
                    if (!ok)
                        first = std::string(tool) + " pixel " + std::to_string(i) + " sample " + std::to_string(k) +
                                ": " + std::to_string(t) + " vs " + std::to_string(o) + " at alpha " + std::to_string(a);
                }
            }
            EXPECT_EQ(first, "");
        };
        const int depth = type == -1 ? 8 : 16;
        runTool("convert", {path + "[0]", "-depth", QString::number(depth), "-endian", "LSB", "rgba:" + path + ".im"});
        compare(OrvikTest::fileBytes(path + ".im"), depth, "ImageMagick");
        runTool(kPython, {"-c", kMergedSamples, path, path + ".pt"});
        QByteArray pt = OrvikTest::fileBytes(path + ".pt");
        // The script writes 16-bit samples even for an 8-bit file, but compare expects one byte
        // per sample at depth 8. The values are at most 255, so the low byte, which comes first,
        // holds the whole sample.
        if (depth == 8) {
            QByteArray narrow;
            for (int i = 0; i + 1 < pt.size(); i += 2)
                narrow.append(pt[i]);
            pt = narrow;
        }
        compare(pt, depth, "psd-tools");
        const QString png = path + ".png";
        const std::string gimp = runGimp(
            QStringLiteral("(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
                           " (layer (car (gimp-image-merge-visible-layers img CLIP-TO-IMAGE))))"
                           " (gimp-layer-resize-to-image-size layer)"
                           " (file-png-save RUN-NONINTERACTIVE img layer \"%2\" \"%2\" 0 9 0 0 0 0 0))")
                .arg(path, png),
            dir.path());
        // The result must be an empty string before the PNG is opened; any text in it is shown as
        // the reason for the failure.
        ASSERT_EQ(gimp, "");
        const QImage shown = QImage(png).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(shown.size(), QSize(21, 12));
        QByteArray rgba;
        for (int y = 0; y < 12; ++y)
            rgba.append(reinterpret_cast<const char*>(shown.constScanLine(y)), 21 * 4);
        // The picture is taken as 8-bit RGBA for both files, so for the 16-bit one compare scales
        // the expected samples down by 257 and allows a step for rounding.
        compare(rgba, 8, "GIMP");
    }
}
