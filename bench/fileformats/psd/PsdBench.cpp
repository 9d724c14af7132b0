// Loading and saving an 8000 x 6000 RGBA merged image at 8 and 16 bits,
// raw and run-length, on one thread, beside a memcpy of the decoded bytes
// and MagickCore's ReadImage (BlobToImage) and WriteImage (ImageToBlob) of
// the same files in the same process; and the thumbnail of resource 1036,
// which reads no merged data. Bytes processed are the decoded RGBA image's.
// Layered files open as their layer tree: an 8-bit 4096 x 4096 file of 1000
// small masked layers with effect and text trees and a 16-bit file of ten full 2048 x 2048 layers
// ("Lr16", deflate with prediction), beside memcpy of their decoded layer
// bytes, MagickCore reading every layer, and psd-tools' PSDImage.open of the
// same bytes (timed inside its own Python process, start-up left out).
// Both layered files save again as loaded (effects included; 16 bits with
// deflate and prediction) beside memcpy and MagickCore's WriteImage of the
// same layers; one layer's effect set and one text layer go through export
// and import, timed per layer.

#include "fileformats/DocumentList.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "fileformats/psd/PsdText.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "document/layers/TextLayer.h"
#include "storage/JobsPool.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QImage>
#include <QProcess>
#include <QTemporaryFile>

// MagickCore's headers take their build's quantum from these.
#define MAGICKCORE_QUANTUM_DEPTH 16
// Both settings must come before the include and match the library that is linked: they fix the
// type of a stored sample, here a 16-bit integer, and with it the layout the two sides share.
#define MAGICKCORE_HDRI_ENABLE 0
#include <magick/MagickCore.h>

#include <cstring>
#include <map>
#include <random>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

constexpr int kPsdWidth = 8000;
constexpr int kPsdHeight = 6000;
// The index is the kind used throughout: bit 0 set means run-length, and 2 or more means 16 bits.
// psdType, psdBytes and psdFlatFile depend on this order.
const char* const kPsdKinds[] = {"8bit_raw", "8bit_rle", "16bit_raw", "16bit_rle"};

// Holds the global thread count at 1 for a scope and restores it afterwards.
struct PsdOneThread {
    PsdOneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~PsdOneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

void psdEnsureApp()
{
    // Static because the application object keeps referring to argc and argv.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Text layers measure fonts: a window system without windows.
    if (!QCoreApplication::instance() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before this constructor reads it. A variable already set
    // by the user is left alone, and so is an existing application.
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

void psdEnsureMagick()
{
    // The initialiser of a local static runs once, so the library is started a single time however
    // many benchmarks call this.
    static const bool started = [] {
        MagickCoreGenesis(nullptr, MagickFalse);
        // Matches the one-thread limit that PsdOneThread puts on our side of the comparison.
        SetMagickResourceLimit(ThreadResource, 1);
        return true;
    }();
    (void)started;
}

int psdType(int kind)
{
    return kind >= 2 ? kTypeUInt16 : kTypeUInt8;
}

std::size_t psdBytes(int kind)
{
    // 48,000,000 pixels of four samples: 192,000,000 bytes at 8 bits and 384,000,000 at 16.
    return std::size_t(kPsdWidth) * kPsdHeight * 4 * (kind >= 2 ? 2 : 1);
}

// Gradients, edges, a little noise, and an alpha that is opaque but for a
// translucent band: a cut-out's kind of content, rows neither uniform nor
// random.
const PixelPlane& psdPicture(int type)
{
    // Kept by sample type rather than by kind, so the raw and run-length files come from the same
    // picture. The layered files cut their layers from it too.
    static std::map<int, PixelPlane> planes;
    auto it = planes.find(type);
    if (it != planes.end())
        return it->second;
    PixelPlane p(ChannelSet(0x201Cu), type, {kPsdWidth, kPsdHeight});
    std::vector<std::uint16_t> row(std::size_t(kPsdWidth) * 4);
    std::mt19937 noise{7};
    // The rows are 16-bit for both plane types; tSetData is told the source format here and brings
    // the samples to the plane's own type.
    const PixelFormat format(ChannelSet(0x201Cu), kTypeUInt16);
    for (int y = 0; y < kPsdHeight; ++y) {
        for (int x = 0; x < kPsdWidth; ++x) {
            std::uint16_t* px = &row[std::size_t(x) * 4];
            // The product stays within an int: 7999 * 65535 is about 524 million.
            px[0] = std::uint16_t(x * 65535 / kPsdWidth + (noise() & 0x3FF));
            px[1] = std::uint16_t(y * 65535 / kPsdHeight);
            px[2] = ((x / 97 + y / 61) & 1) ? 52000 : 9000;
            // The translucent band is the first 1000 columns: x = 500 gives 32767, and from x =
            // 1000 on alpha is 65535.
            px[3] = x < kPsdWidth / 8 ? std::uint16_t(x * 65535 / (kPsdWidth / 8)) : 65535;
        }
        tSetData(p, Orvik::IRect(0, y, kPsdWidth, y + 1), row.data(), 0, format);
    }
    return planes.emplace(type, std::move(p)).first->second;
}

// A flat file whose merged image carries the transparency.
QByteArray psdFlatFile(int kind)
{
    // Writes the sections in the order the format lays down: header, colour mode data, image
    // resources, layer section, merged image. The fields of s must be set before writeHeader.
    const PixelPlane& plane = psdPicture(psdType(kind));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct s(&buffer, 1);
    s.width = kPsdWidth;
    s.height = kPsdHeight;
    // Red, green, blue and the transparency, which travels as a fourth channel of the merged
    // image.
    s.channelCount = 4;
    s.depth = kind >= 2 ? 16 : 8;
    // 3 is the PSD code for RGB.
    s.colorMode = 3;
    s.colorModel = 2;
    s.sampleType = psdType(kind);
    s.alphaIdentifiers.insert(0);
    s.mergedTransparency = true;
    s.writeHeader();
    s.writeColorModeData();
    s.writeImageResources(Orvik::Document::MetaData::ptr_t(), makeContainerNode(), false, false);
    // The length of an empty layer and mask section. Without these four bytes a reader would take
    // the start of the merged image for that length.
    s.writeU32(0);
    // The low bit of the kind chooses run-length coding.
    s.writeMergedImage(plane, true, kind & 1, nullptr);
    buffer.close();
    return bytes;
}

const QByteArray& psdFile(int kind)
{
    // Encoded on first use. The load benchmarks fetch the file before their loop, so that cost
    // stays out of their time.
    static std::map<int, QByteArray> files;
    auto it = files.find(kind);
    if (it == files.end())
        it = files.emplace(kind, psdFlatFile(kind)).first;
    return it->second;
}

void psdCount(benchmark::State& state, int kind)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(psdBytes(kind)));
    // Iterations times 48 megapixels, which the library divides by the elapsed time because of the
    // rate flag.
    state.counters["Mpx/s"] = benchmark::Counter(double(state.iterations()) * kPsdWidth * kPsdHeight / 1e6,
                                                 benchmark::Counter::kIsRate);
    state.SetLabel(kPsdKinds[kind]);
}

void BM_PsdMemcpy(benchmark::State& state)
{
    const int kind = int(state.range(0));
    state.SetLabel(kPsdKinds[kind]);
    Orvik::Bench::memcpyBaseline(state, psdBytes(kind));
}

void BM_PsdLoadOurs(benchmark::State& state)
{
    psdEnsureApp();
    const PsdOneThread one;
    const int kind = int(state.range(0));
    const QByteArray& file = psdFile(kind);
    for (auto _ : state) {
        // A new buffer starts at position 0 in each iteration; it shares the file's bytes instead
        // of copying them.
        QBuffer buffer;
        buffer.setData(file);
        FileFormatPSD format;
        PixelPlane plane;
        ProfileRef profile;
        if (!format.LoadPlane(&buffer, &plane, &profile, nullptr, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane);
    }
    psdCount(state, kind);
}

void BM_PsdLoadMagick(benchmark::State& state)
{
    psdEnsureMagick();
    const int kind = int(state.range(0));
    const QByteArray& file = psdFile(kind);
    for (auto _ : state) {
        ExceptionInfo* exception = AcquireExceptionInfo();
        ::ImageInfo* info = AcquireImageInfo();
        // Names the decoder to use for the blob.
        std::strcpy(info->magick, "PSD");
        Image* image = BlobToImage(info, file.constData(), std::size_t(file.size()), exception);
        // The result may be a list of images, so the whole list is destroyed and not just its
        // first member.
        if (!image)
            state.SkipWithError("ReadImage failed");
        else
            DestroyImageList(image);
        DestroyImageInfo(info);
        DestroyExceptionInfo(exception);
    }
    psdCount(state, kind);
}

// Each iteration a new request of those features, prepared by prepare, saved.
template <class Prepare>
void psdSaveLoop(benchmark::State& state, int type, const PixelPlane& plane, std::uint32_t features,
                 const Prepare& prepare)
{
    // Creating the options and the prepare step are inside the loop, so the time covers the whole
    // path from plane or document to bytes.
    for (auto _ : state) {
        FileFormatPSD format;
        SaveOptionsRef o = format.CreateSaveOptions(2, type, plane.size(), features, 0, QStringLiteral("Bench"));
        o.data()->setUsedAlpha(true);
        o.data()->setUsedLayers(true);
        // The callback links the request to its pixels. It runs after the alpha and layer flags
        // are set and before the device is attached.
        prepare(format, o.data());
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        o.data()->m_pDevice = &buffer;
        if (!format.Save(o.data(), nullptr))
            state.SkipWithError("save failed");
        // The buffer is destroyed before the options, so the pointer is cleared to keep them from
        // holding a dead device.
        o.data()->m_pDevice = nullptr;
        benchmark::DoNotOptimize(buffer.data());
    }
}

// The whole save: resources with the thumbnail and profile, the layer of
// the transparency, and the merged image (run-length at 8 and 16 bits).
void BM_PsdSaveOurs(benchmark::State& state)
{
    psdEnsureApp();
    const PsdOneThread one;
    const int kind = int(state.range(0));
    const PixelPlane& plane = psdPicture(psdType(kind));
    // The plane is captured by reference, which is fine because it lives in psdPicture's static
    // map.
    psdSaveLoop(state, psdType(kind), plane, FeatureAlpha | FeatureProfile, [&](FileFormatPSD& format, FileSaveOptionsBase* o) {
        format.PrepareSaveFromPlane(o, plane, ProfileRef(), Orvik::Document::MetaData::ptr_t());
    });
    psdCount(state, kind);
}

// The merged image alone, raw or run-length: what the flat files hold.
void BM_PsdWriteMergedOurs(benchmark::State& state)
{
    psdEnsureApp();
    const PsdOneThread one;
    const int kind = int(state.range(0));
    for (auto _ : state) {
        // Makes the complete flat file again each time; apart from the merged image it holds just
        // the header and the small sections before it.
        const QByteArray f = psdFlatFile(kind);
        benchmark::DoNotOptimize(f);
    }
    psdCount(state, kind);
}

// ImageToBlob of what BlobToImage made of file (every layer), each image
// set to the compression; depth 0 keeps the file's.
void psdMagickSaveLoop(benchmark::State& state, const QByteArray& file, CompressionType compression, int depth)
{
    psdEnsureMagick();
    ExceptionInfo* exception = AcquireExceptionInfo();
    ::ImageInfo* info = AcquireImageInfo();
    std::strcpy(info->magick, "PSD");
    // Decoding happens once, before the timed loop; what is measured is the encoding.
    Image* image = BlobToImage(info, file.constData(), std::size_t(file.size()), exception);
    if (!image) {
        state.SkipWithError("ReadImage failed");
        DestroyImageInfo(info);
        DestroyExceptionInfo(exception);
        return;
    }
    info->compression = compression;
    // The compression is set on each image of the list as well as on info, since a layered file
    // decodes to several images.
    for (Image* i = image; i; i = GetNextImageInList(i)) {
        i->compression = compression;
        if (depth)
            i->depth = std::size_t(depth);
    }
    for (auto _ : state) {
        std::size_t length = 0;
        void* blob = ImageToBlob(info, image, &length, exception);
        if (!blob)
            state.SkipWithError("WriteImage failed");
        benchmark::DoNotOptimize(blob);
        // The blob was allocated by MagickCore and has to be released by its own function.
        RelinquishMagickMemory(blob);
    }
    DestroyImageList(image);
    DestroyImageInfo(info);
    DestroyExceptionInfo(exception);
}

void BM_PsdSaveMagick(benchmark::State& state)
{
    const int kind = int(state.range(0));
    // Compression and depth are taken from the kind, so the output corresponds to the file that
    // was read.
    psdMagickSaveLoop(state, psdFile(kind), (kind & 1) ? RLECompression : NoCompression, kind >= 2 ? 16 : 8);
    psdCount(state, kind);
}

// The thumbnail of resource 1036: the file's merged data is cut away, so
// reading any of it would fail.
void BM_PsdThumbnailFromResource(benchmark::State& state)
{
    psdEnsureApp();
    // Made once, by saving a whole file and keeping its beginning.
    static const QByteArray head = [] {
        FileFormatPSD format;
        const PixelPlane& plane = psdPicture(kTypeUInt8);
        SaveOptionsRef o =
            format.CreateSaveOptions(2, kTypeUInt8, plane.size(), 0, 0, QStringLiteral("Bench"));
        format.PrepareSaveFromPlane(o.data(), plane, ProfileRef(), Orvik::Document::MetaData::ptr_t());
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        o.data()->m_pDevice = &buffer;
        format.Save(o.data(), nullptr);
        o.data()->m_pDevice = nullptr;
        const QByteArray f = buffer.data();
        // The header is 26 bytes, followed by the 4-byte length of the colour mode data, which is
        // zero for RGB. The length of the resources is therefore at offset 30.
        const int resources = 26 + 4;
        const std::uint32_t length = (std::uint8_t(f[resources]) << 24) |
                                     (std::uint8_t(f[resources + 1]) << 16) |
                                     (std::uint8_t(f[resources + 2]) << 8) | std::uint8_t(f[resources + 3]);
        // Keeps everything up to the end of the resources: 34 bytes plus their length.
        return f.left(resources + 4 + int(length));
    }();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(head);
        FileFormatPSD format;
        QImage image;
        if (!format.LoadThumbnail(&buffer, &image, 160, nullptr))
            state.SkipWithError("thumbnail failed");
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel("file cut before the layer section");
}

// kind 0: 1000 layers of 96 x 96 with 64 x 64 masks in an 8-bit 4096 x 4096
// file (run-length), each with effect and text trees; kind 1: ten 2048 x 2048
// layers at 16 bits.
struct PsdLayered {
    // Canvas size, number of layers, side of the square layers in pixels, and bits per sample.
    int width, height, layers, side, depth;
};
// In the second entry the side equals the canvas, so its layers cover it fully.
constexpr PsdLayered kLayered[] = {{4096, 4096, 1000, 96, 8}, {2048, 2048, 10, 2048, 16}};
const char* const kLayeredKinds[] = {"8bit_1000_masked", "16bit_10_full_zip"};

std::size_t psdLayeredBytes(int kind)
{
    const PsdLayered& k = kLayered[kind];
    // Kind 0 has 96 * 96 * 4 + 64 * 64 = 40960 bytes a layer, 40,960,000 in all. Kind 1 has no
    // masks and comes to 2048 * 2048 * 4 * 10 * 2 = 335,544,320.
    const std::size_t layer = std::size_t(k.side) * k.side * 4 + (kind == 0 ? 64 * 64 : 0);
    return layer * std::size_t(k.layers) * (k.depth / 8);
}

// PSD numbers are stored high byte first, whatever the host's order.
void psdPut32(QByteArray& b, std::uint32_t v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Bytes are read as unsigned, as a signed char of 0x80 or more would spread its sign over the
// higher bits.
std::uint32_t psdGet32(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void psdPutDouble(QByteArray& b, double d)
{
    std::uint64_t bits;
    // Copies the bit pattern, which is then written with its upper half first: 1.0 gives 3F F0 and
    // six zero bytes.
    std::memcpy(&bits, &d, 8);
    psdPut32(b, std::uint32_t(bits >> 32));
    psdPut32(b, std::uint32_t(bits));
}

// Descriptor pieces: a key (four characters with length 0), a text, an object.
QByteArray psdKey(const QByteArray& k)
{
    QByteArray b;
    // "Clr " is written as length 0 and its four characters, "masterFXSwitch" as length 14 and its
    // fourteen.
    psdPut32(b, k.size() == 4 ? 0u : std::uint32_t(k.size()));
    return b + k;
}

QByteArray psdText(const QString& text)
{
    QByteArray b;
    // The count is in UTF-16 units and includes the closing zero: "Layer text" gives 11, then 22
    // bytes. An empty text is a count of 1 and two zero bytes.
    psdPut32(b, std::uint32_t(text.size() + 1));
    for (QChar c : text)
        b.append(char(c.unicode() >> 8)).append(char(c.unicode()));
    return b + QByteArray(2, '\0');
}

QByteArray psdObject(const char* cls, const std::vector<QByteArray>& items)
{
    // An object is an empty name, its class key, the number of items and the items. Each item must
    // already carry its key and its type tag.
    QByteArray b = psdText(QString()) + psdKey(cls);
    psdPut32(b, std::uint32_t(items.size()));
    for (const QByteArray& i : items)
        b += i;
    return b;
}

QByteArray psdUnit(const char* key, const char* unit, double v)
{
    // The unit must be exactly four characters, since it follows the type tag without a length.
    QByteArray b = psdKey(key) + "UntF" + unit;
    psdPutDouble(b, v);
    return b;
}

QByteArray psdBlock(const char* key, const QByteArray& body)
{
    QByteArray b("8BIM");
    // Takes four characters of the key. The length after it covers the body alone, so any padding
    // that should count must already be in the body.
    b.append(key, 4);
    psdPut32(b, std::uint32_t(body.size()));
    return b + body;
}

// An "lfx2" drop shadow and stroke, and a "TySh" text with its engine data,
// as every layer of the 1000-layer file carries them.
QByteArray psdEffectAndTextBlocks()
{
    // Builds a colour item: an object of three doubles, which the callers here give on a scale of
    // 0 to 255.
    const auto rgb = [](double r, double g, double b) {
        QByteArray c[3];
        const char* keys[] = {"Rd  ", "Grn ", "Bl  "};
        for (int i = 0; i < 3; ++i) {
            c[i] = psdKey(keys[i]) + "doub";
            psdPutDouble(c[i], i == 0 ? r : i == 1 ? g : b);
        }
        return psdKey("Clr ") + "Objc" + psdObject("RGBC", {c[0], c[1], c[2]});
    };
    // An enumerated item is a key, the tag, then the type and the value, both written as keys.
    const auto enumerated = [](const char* key, const char* type, const char* value) {
        return psdKey(key) + "enum" + psdKey(type) + psdKey(value);
    };
    // The same switched-on item is used by the shadow and by the stroke.
    const QByteArray on = psdKey("enab") + "bool" + QByteArray(1, '\1');
    QByteArray effects;
    psdPut32(effects, 0);
    // 16 is the descriptor version, which stands before each descriptor in these blocks.
    psdPut32(effects, 16);
    effects += psdObject(
        "null", {psdUnit("Scl ", "#Prc", 100), psdKey("masterFXSwitch") + "bool" + QByteArray(1, '\1'),
                 psdKey("DrSh") + "Objc" +
                     psdObject("DrSh", {on, enumerated("Md  ", "BlnM", "Mltp"), rgb(0, 0, 0),
                                        psdUnit("Opct", "#Prc", 75), psdUnit("lagl", "#Ang", 120),
                                        psdUnit("Dstn", "#Pxl", 5), psdUnit("blur", "#Pxl", 5)}),
                 psdKey("FrFX") + "Objc" +
                     psdObject("FrFX", {on, enumerated("Styl", "FStl", "OutF"), rgb(255, 0, 0),
                                        psdUnit("Sz  ", "#Pxl", 3), psdUnit("Opct", "#Prc", 100)})});
    // Engine data strings: FE FF and UTF-16 units (none here holds 0x28, 0x29 or 0x5C).
    const auto string = [](const QString& text) {
        QByteArray b("(\xFE\xFF");
        for (QChar c : text)
            b.append(char(c.unicode() >> 8)).append(char(c.unicode()));
        return b + ")";
    };
    // The engine data is plain text with the UTF-16 strings set into it. RunLengthArray must add
    // up to the text's length: "Layer text" and its carriage return make 11, so changing the text
    // means changing that number.
    const QByteArray engine =
        "\n\n<<\n\t/EngineDict\n\t<<\n\t\t/Editor\n\t\t<<\n\t\t\t/Text " + string("Layer text\r") +
        "\n\t\t>>\n\t\t/StyleRun\n\t\t<<\n\t\t\t/RunArray [\n\t\t\t<<\n\t\t\t\t/StyleSheet\n\t\t\t\t<<\n"
        "\t\t\t\t\t/StyleSheetData\n\t\t\t\t\t<<\n\t\t\t\t\t\t/Font 0\n\t\t\t\t\t\t/FontSize 24.0\n"
        "\t\t\t\t\t\t/FillColor\n\t\t\t\t\t\t<<\n\t\t\t\t\t\t\t/Type 1\n"
        "\t\t\t\t\t\t\t/Values [ 1.0 .2 .4 .6 ]\n\t\t\t\t\t\t>>\n\t\t\t\t\t>>\n\t\t\t\t>>\n"
        "\t\t\t>>\n\t\t\t]\n\t\t\t/RunLengthArray [ 11 ]\n\t\t>>\n\t>>\n\t/ResourceDict\n\t<<\n"
        "\t\t/FontSet [\n\t\t<<\n\t\t\t/Name " +
        string("Sans") + "\n\t\t\t/Type 0\n\t\t>>\n\t\t]\n\t>>\n>>";
    // Raw data item: after the tag come a 4-byte length and the bytes as they are.
    QByteArray engineItem = psdKey("EngineData") + "tdta";
    psdPut32(engineItem, std::uint32_t(engine.size()));
    engineItem += engine;
    QByteArray type;
    type.append('\0').append('\1');
    // The text's transform: no scaling or rotation, moved by 10 across and 30 down.
    for (double d : {1.0, 0.0, 0.0, 1.0, 10.0, 30.0})
        psdPutDouble(type, d);
    type.append('\0').append(char(50));
    psdPut32(type, 16);
    type += psdObject("TxLr", {psdKey("Txt ") + "TEXT" + psdText("Layer text"), enumerated("AntA", "Annt", "AnCr"),
                               engineItem});
    type.append('\0').append('\1');
    psdPut32(type, 16);
    type += psdObject("warp", {enumerated("warpStyle", "warpStyle", "warpNone"), psdUnit("warpValue", "#Nne", 0)});
    type += QByteArray(16, '\0');
    // Padding to a multiple of four comes before psdBlock is called, so that the block's length
    // includes it.
    while (type.size() % 4)
        type.append('\0');
    return psdBlock("lfx2", effects) + psdBlock("TySh", type);
}

// The blocks added at the end of every record's extra data of an 8-bit PSD
// file, its lengths grown to match.
QByteArray psdWithBlocks(const QByteArray& file, const QByteArray& blocks)
{
    // Behind the 26-byte header, two sections are stepped over by their own lengths: colour mode
    // data and image resources.
    int at = 26;
    at += 4 + int(psdGet32(file, at));
    at += 4 + int(psdGet32(file, at));
    // From here: 4 bytes for the section's length, 4 for the layer information's length, 2 for the
    // layer count, and then the first record at section + 10.
    const int section = at;
    QByteArray out = file.left(section + 10);
    at = section + 10;
    // The count is signed: a negative one marks that the first alpha channel is the merged image's
    // transparency. Its magnitude is the number of layers.
    const int count = std::abs(int(std::int16_t(std::uint16_t(file[section + 8]) << 8 | std::uint8_t(file[section + 9]))));
    for (int i = 0; i < count; ++i) {
        const int channels = std::uint8_t(file[at + 16]) << 8 | std::uint8_t(file[at + 17]);
        // A record has 16 bytes of rectangle, 2 of channel count, 6 for each channel and 12 of
        // blending fields before the length of its extra data. With five channels that length is
        // 18 + 30 + 12 = 60 bytes in.
        const int extraAt = at + 18 + 6 * channels + 12;
        const int extra = int(psdGet32(file, extraAt));
        out += file.mid(at, extraAt - at);
        psdPut32(out, std::uint32_t(extra + blocks.size()));
        out += file.mid(extraAt + 4, extra) + blocks;
        // Moves by the lengths of the input file; the growth exists in the output alone.
        at = extraAt + 4 + extra;
    }
    // The channel data and everything after the records is copied unchanged.
    out += file.mid(at);
    const std::uint32_t added = std::uint32_t(count * blocks.size());
    // Both outer lengths cover the records, so both grow by the same amount. Replacing four bytes
    // by four shifts nothing.
    for (int field : {section, section + 4}) {
        QByteArray grown;
        psdPut32(grown, psdGet32(file, field) + added);
        out.replace(field, 4, grown);
    }
    return out;
}

const QByteArray& psdLayeredFile(int kind)
{
    static std::map<int, QByteArray> files;
    auto it = files.find(kind);
    if (it != files.end())
        return it->second;
    const PsdLayered& k = kLayered[kind];
    const int type = k.depth == 16 ? kTypeUInt16 : kTypeUInt8;
    const PixelPlane& picture = psdPicture(type);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    PsdFileStruct s(&buffer, 1);
    s.width = std::uint32_t(k.width);
    s.height = std::uint32_t(k.height);
    // The merged image has no transparency here, unlike that of the flat files; the layers bring
    // their own alpha.
    s.channelCount = 3;
    s.depth = std::uint16_t(k.depth);
    s.colorMode = 3;
    s.colorModel = 2;
    s.sampleType = type;
    // The fixed seed puts the layers in the same places on each run.
    std::mt19937 place{11};
    for (int i = 0; i < k.layers; ++i) {
        PsdLayerRecord r;
        r.name = QStringLiteral("Layer %1").arg(i);
        // A layer as wide as the canvas must start at 0, and the test also avoids a remainder by
        // zero. Otherwise x is 0 to 3999 for a 96-pixel layer on 4096, so it stays inside.
        const int x = k.side == k.width ? 0 : int(place() % std::uint32_t(k.width - k.side));
        const int y = k.side == k.height ? 0 : int(place() % std::uint32_t(k.height - k.side));
        r.rect = Orvik::IRect(x, y, x + k.side, y + k.side);
        // The source rectangle moves by 37 and 53 pixels from layer to layer, so their contents
        // differ. The remainder keeps it within the 8000 x 6000 picture.
        const Orvik::IRect from((i * 37) % (kPsdWidth - k.side), (i * 53) % (kPsdHeight - k.side),
                                (i * 37) % (kPsdWidth - k.side) + k.side, (i * 53) % (kPsdHeight - k.side) + k.side);
        int n = 0;
        for (int id : {13, 2, 3, 4}) {
            PsdChannelEntry e;
            // In a PSD file -1 is the transparency and 0, 1, 2 are the colours. Alpha comes first
            // in the list and does not advance n, so channels 2, 3 and 4 get 0, 1 and 2.
            e.psdId = std::int16_t(id == 13 ? -1 : n++);
            e.channelId = id;
            Orvik::SharedPtr<DataChannel> c(new DataChannel({k.side, k.side}, type));
            // detach gives access for writing to the shared channel just created.
            c.detach()->copyRect(*picture.getChannel(id), from, {0, 0});
            e.channel = c;
            r.channels.push_back(e);
        }
        if (kind == 0) {
            // The 64-pixel mask sits centred in the 96-pixel layer, leaving (96 - 64) / 2 = 16 on
            // each side.
            r.maskRect = Orvik::IRect(x + 16, y + 16, x + 80, y + 80);
            PsdChannelEntry m;
            // -2 is the PSD identifier of a layer's mask.
            m.psdId = -2;
            m.channelId = 14;
            Orvik::SharedPtr<DataChannel> c(new DataChannel({64, 64}, type));
            c.detach()->copyRect(*picture.getChannel(2), Orvik::IRect(i, i, i + 64, i + 64), {0, 0});
            m.channel = c;
            r.channels.push_back(m);
        }
        s.layerRecords.push_back(std::move(r));
    }
    // As in psdFlatFile, the sections have to be written in file order, and here after all the
    // records are in place.
    s.writeHeader();
    s.writeColorModeData();
    s.writeImageResources(Orvik::Document::MetaData::ptr_t(), makeContainerNode(), true, false);
    s.writeLayerAndMaskSection();
    // A small merged image: the layered load does not read it.
    PixelPlane merged(ChannelSet(0x1Cu), type, {k.width, k.height});
    s.writeMergedImage(merged, false, 1, nullptr);
    buffer.close();
    // Only the 8-bit file is extended: psdWithBlocks expects the records straight after the layer
    // count, whereas the 16-bit file keeps its layers in an "Lr16" block.
    if (kind == 0)
        bytes = psdWithBlocks(bytes, psdEffectAndTextBlocks());
    return files.emplace(kind, bytes).first->second;
}

void psdLayeredCount(benchmark::State& state, int kind)
{
    const PsdLayered& k = kLayered[kind];
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(psdLayeredBytes(kind)));
    // Counts the pixels of the layers, not of the canvas: 9.216 million for kind 0 and about 41.9
    // million for kind 1. Starting from a double keeps the product from overflowing an int.
    state.counters["Mpx/s"] = benchmark::Counter(double(state.iterations()) * k.side * k.side * k.layers / 1e6,
                                                 benchmark::Counter::kIsRate);
    state.SetLabel(kLayeredKinds[kind]);
}

void BM_PsdLayeredMemcpy(benchmark::State& state)
{
    const int kind = int(state.range(0));
    state.SetLabel(kLayeredKinds[kind]);
    Orvik::Bench::memcpyBaseline(state, psdLayeredBytes(kind));
}

void BM_PsdLayeredLoadOurs(benchmark::State& state)
{
    psdEnsureApp();
    const PsdOneThread one;
    const int kind = int(state.range(0));
    // Building the file is costly, so it happens before the loop and its result is reused by the
    // other layered benchmarks.
    const QByteArray& file = psdLayeredFile(kind);
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(file);
        FileFormatPSD format;
        // A new list in each iteration; since it is destroyed inside the loop, tearing down the
        // layer tree is measured too.
        Orvik::Document::DocumentList list;
        if (!format.LoadData(&buffer, &list, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(list);
    }
    psdLayeredCount(state, kind);
}

void BM_PsdLayeredLoadMagick(benchmark::State& state)
{
    psdEnsureMagick();
    const int kind = int(state.range(0));
    const QByteArray& file = psdLayeredFile(kind);
    for (auto _ : state) {
        ExceptionInfo* exception = AcquireExceptionInfo();
        ::ImageInfo* info = AcquireImageInfo();
        std::strcpy(info->magick, "PSD");
        Image* image = BlobToImage(info, file.constData(), std::size_t(file.size()), exception);
        if (!image)
            state.SkipWithError("ReadImage failed");
        else
            DestroyImageList(image);
        DestroyImageInfo(info);
        DestroyExceptionInfo(exception);
    }
    psdLayeredCount(state, kind);
}

// Seconds of each of n PSDImage.open calls on the file's bytes.
const char* const kPsdToolsOpen = R"(
import io, sys, time
from psd_tools import PSDImage
data = open(sys.argv[1], 'rb').read()
for _ in range(int(sys.argv[2])):
    t = time.perf_counter()
    PSDImage.open(io.BytesIO(data))
    print(time.perf_counter() - t)
)";

void BM_PsdLayeredOpenPsdTools(benchmark::State& state)
{
    const int kind = int(state.range(0));
    QTemporaryFile file;
    // Flushing matters because another process opens the file by name and would miss bytes still
    // held in this one.
    if (!file.open() || file.write(psdLayeredFile(kind)) != psdLayeredFile(kind).size() || !file.flush()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    QProcess python;
    // Python is started once and does all the opens in one go, one for each iteration the loop
    // below will run.
    python.start("/usr/bin/python3", {"-c", kPsdToolsOpen, file.fileName(), QString::number(state.max_iterations)});
    // Waits at most 600000 ms, which is ten minutes.
    const bool ran = python.waitForFinished(600000) && python.exitCode() == 0;
    const QList<QByteArray> seconds = python.readAllStandardOutput().trimmed().split('\n');
    // There must be one printed time for each iteration, or the indexing below would run past the
    // list.
    if (!ran || seconds.size() != int(state.max_iterations)) {
        state.SkipWithError("psd-tools did not run");
        return;
    }
    // The loop does no work of its own; it hands over the times Python measured.
    int i = 0;
    for (auto _ : state)
        state.SetIterationTime(seconds[i++].toDouble());
    psdLayeredCount(state, kind);
}

// The layered file as our loader leaves it, for the saves.
const Orvik::Document::DocumentList& psdLayeredDocument(int kind)
{
    static std::map<int, Orvik::Document::DocumentList> lists;
    auto it = lists.find(kind);
    if (it == lists.end()) {
        QBuffer buffer;
        buffer.setData(psdLayeredFile(kind));
        FileFormatPSD format;
        // The entry is put into the map first and loaded in place, so the document list need not
        // be copied. After a failed load the entry remains, which is why BM_PsdLayeredSaveOurs
        // checks for a current document.
        it = lists.emplace(kind, Orvik::Document::DocumentList()).first;
        format.LoadData(&buffer, &it->second, nullptr);
    }
    return it->second;
}

void BM_PsdLayeredSaveOurs(benchmark::State& state)
{
    psdEnsureApp();
    const PsdOneThread one;
    const int kind = int(state.range(0));
    const Orvik::Document::DocumentList& list = psdLayeredDocument(kind);
    const Orvik::Document::DocumentData* doc = list.current();
    if (!doc) {
        state.SkipWithError("load failed");
        return;
    }
    // Takes channels, type and size from the document; no pixels are put into it here.
    const PixelPlane plane(doc->GetChannels(), doc->GetElementType(), doc->GetSize());
    psdSaveLoop(state, doc->GetElementType(), plane, FeatureAlpha | FeatureLayers,
                [&](FileFormatPSD& format, FileSaveOptionsBase* o) { format.PrepareSaveFromDocument(o, list, plane); });
    psdLayeredCount(state, kind);
}

void BM_PsdLayeredSaveMagick(benchmark::State& state)
{
    const int kind = int(state.range(0));
    // Uses the compression of the file that was read: deflate for the 16-bit layers, run-length
    // for the 8-bit ones. Depth 0 leaves each image's depth as decoded.
    psdMagickSaveLoop(state, psdLayeredFile(kind), kind == 1 ? ZipCompression : RLECompression, 0);
    psdLayeredCount(state, kind);
}

// One layer's styles: every kind with a curved contour.
Orvik::Document::RasterLayer& psdStyledLayer()
{
    using namespace Orvik::Document;
    // Created once and kept until the process ends, so the reference returned stays valid.
    static RasterLayer* layer = [] {
        auto* l = new RasterLayer;
        EffectsContour curve;
        // Smooth has one entry for each point, so the two lists must be kept at the same length.
        // The curve goes to the drop shadow; the effects added after it keep the parameters they
        // are constructed with.
        curve.Points = {{0.0f, 0.0f}, {0.3f, 0.7f}, {1.0f, 1.0f}};
        curve.Smooth = {1, 1, 1};
        auto* shadow = new DropShadow;
        shadow->params.contour = curve;
        l->AddEffect(LayerEffect::ptr_t(shadow), -1);
        l->AddEffect(LayerEffect::ptr_t(new InnerShadow), -1);
        l->AddEffect(LayerEffect::ptr_t(new OuterGlow), -1);
        l->AddEffect(LayerEffect::ptr_t(new InnerGlow), -1);
        l->AddEffect(LayerEffect::ptr_t(new Satin), -1);
        l->AddEffect(LayerEffect::ptr_t(new ColorOverlay), -1);
        l->AddEffect(LayerEffect::ptr_t(new ColorStroke), -1);
        l->AddEffect(LayerEffect::ptr_t(new Bevel), -1);
        return l;
    }();
    return *layer;
}

// Export, descriptor bytes, reading and import of one effect set.
void BM_PsdEffectsRoundTrip(benchmark::State& state)
{
    psdEnsureApp();
    const Orvik::Document::RasterLayer& styled = psdStyledLayer();
    for (auto _ : state) {
        const ContainerNode::ptr_t tree = exportLayerEffects(styled);
        QByteArray bytes;
        writeDescriptorObject(bytes, *tree);
        // The object read becomes a child of this container, which is why the import below asks
        // for the child "null".
        ContainerNode::ptr_t read = makeContainerNode("0");
        DescriptorReader reader(bytes.constData(), std::size_t(bytes.size()));
        reader.readObject(*read);
        // An empty layer for each pass, so that effects do not pile up from one iteration to the
        // next.
        Orvik::Document::RasterLayer back;
        importEffectsObject(back, *read->getChild(QByteArrayLiteral("null")), PsdGlobalLight());
        benchmark::DoNotOptimize(back.GetEffects().size());
    }
    // One iteration is one layer: the time is the time per layer.
    state.SetLabel("per layer");
}

Orvik::Document::TextLayer& psdTextLayer()
{
    using namespace Orvik::Document;
    static TextLayer* layer = [] {
        auto* l = new TextLayer;
        TextLayer::DataPtr holder = TextLayer::DataPtr::make();
        TextLayer::sDataHolder* d = holder.data();
        // At 72 dots per inch one point is one pixel.
        d->SetDPI(72, 72);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(18);
        d->document->setDefaultFont(font);
        QTextCursor cursor(d->document);
        QTextCharFormat bold;
        bold.setFont(font);
        bold.setFontWeight(QFont::Bold);
        // The line break at the end starts a second paragraph, so the export meets two paragraphs
        // and two character formats.
        cursor.insertText(QStringLiteral("A heading line\n"), bold);
        QTextCharFormat plain;
        plain.setFont(font);
        cursor.insertText(QStringLiteral("and a second paragraph of body text"), plain);
        d->xform.angle = 12.0f;
        // The same position is set in the text's data and, below, as the layer's offset; change
        // both together.
        d->position = Orvik::DPoint{40, 30};
        l->SetData(holder);
        l->SetOffset(40, 30);
        l->SetCombiner(Orvik::Document::LayerCombiner::ptr_t(new Orvik::Document::LayerCombiner));
        return l;
    }();
    return *layer;
}

void BM_PsdTextExport(benchmark::State& state)
{
    psdEnsureApp();
    const Orvik::Document::TextLayer& text = psdTextLayer();
    for (auto _ : state) {
        const ContainerNode::ptr_t tree = buildTextLayerTree(text, text.GetOffset());
        QByteArray bytes;
        // Of the tree that was built, just the "TxLr" part is turned into bytes.
        writeDescriptorObject(bytes, *tree->getChild(QByteArrayLiteral("TxLr")));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetLabel("per layer");
}

void BM_PsdTextImport(benchmark::State& state)
{
    psdEnsureApp();
    const Orvik::Document::TextLayer& text = psdTextLayer();
    const ContainerNode::ptr_t built = buildTextLayerTree(text, text.GetOffset());
    // Through descriptor bytes, as the reader leaves the tree.
    QByteArray bytes;
    writeDescriptorObject(bytes, *built->getChild(QByteArrayLiteral("TxLr")));
    ContainerNode::ptr_t tree = makeContainerNode("0");
    // The transform sits beside "TxLr" in the built tree and not in its bytes, so it is carried
    // over by hand.
    tree->setData(built->getData(QByteArrayLiteral("Transform")));
    DescriptorReader reader(bytes.constData(), std::size_t(bytes.size()));
    reader.readObject(*tree);
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    // The import is a method of the file structure, which is constructed on a device; an empty
    // buffer serves, as the record is filled in by hand below.
    PsdFileStruct psd(&device, 1);
    psd.colorModel = 2;
    PsdLayerRecord record;
    record.name = QStringLiteral("Text");
    record.rect = Orvik::IRect(40, 30, 400, 90);
    record.typeTool = tree;
    for (auto _ : state) {
        // A new document each time, so the text layers do not gather in one document.
        Orvik::Document::DocumentData doc;
        doc.SetChannels(ChannelSet(0x201C));
        doc.SetElementType(kTypeUInt8);
        doc.SetSize(480, 160);
        std::vector<std::uint32_t> active;
        if (!psd.importTextLayer(doc, record, active, 0))
            state.SkipWithError("import incomplete");
        benchmark::DoNotOptimize(doc);
    }
    state.SetLabel("per layer");
}

} // namespace

// The arguments 0 and 1 of the layered benchmarks are indices into kLayered and kLayeredKinds.
BENCHMARK(BM_PsdLayeredSaveOurs)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PsdLayeredSaveMagick)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PsdEffectsRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PsdTextExport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PsdTextImport)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PsdLayeredMemcpy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsdLayeredLoadOurs)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PsdLayeredLoadMagick)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
// UseManualTime makes the library report the values given to SetIterationTime; without it the
// nearly empty loop itself would be timed.
BENCHMARK(BM_PsdLayeredOpenPsdTools)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
// The flat kinds 0 to 3 are indices into kPsdKinds.
BENCHMARK(BM_PsdMemcpy)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsdLoadOurs)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PsdLoadMagick)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
// Steps by two, giving kinds 1 and 3. BM_PsdSaveOurs uses the kind just for its sample type, so
// the raw kinds would repeat the same work under another label.
BENCHMARK(BM_PsdSaveOurs)->DenseRange(1, 3, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PsdWriteMergedOurs)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PsdSaveMagick)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PsdThumbnailFromResource)->Unit(benchmark::kMillisecond);
