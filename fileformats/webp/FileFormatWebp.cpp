/*
 * Reads and writes WebP pictures through libwebp and its mux container. Loading takes the device's
 * bytes to createMux, decodes the first frame to RGBA, places it on a plane of canvas size and
 * turns that by the EXIF orientation; profile and metadata come from chunks of the same mux.
 * Saving encodes the plane into memory, wraps the bitstream and its metadata chunks in a new mux
 * and writes the assembled file with one call. Scope guards free the mux, decoder and encoder
 * memory on early returns and exceptions.
 */
#include "fileformats/webp/FileFormatWebp.h"

#include "color/Profile.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/tags/ExifForWriters.h"
#include "fileformats/tags/TagsFileStruct.h"
#include "fileformats/tags/XmpPackets.h"
#include "fileformats/webp/WebpMetadata.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneImage.h"
#include "storage/PlaneOrientation.h"
#include "storage/ProgressData.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

constexpr ChannelSet kRgba(0x201Cu);
// WebP stores a side in 14 bits, which makes 16383 the largest; Save refuses a plane beyond it on
// either side.
constexpr std::uint32_t kWebpLargestSide = 16383;

struct MuxDeleter {
    void operator()(WebPMux* m) const { WebPMuxDelete(m); }
};
using MuxPtr = std::unique_ptr<WebPMux, MuxDeleter>;

// The first frame decoded to R, G, B, A bytes, with the mux it came from.
struct DecodedFrame {
    MuxPtr mux;
    WebPMuxFrameInfo info{}; // its bitstream is ours to free
    WebPDecoderConfig config;
    // Tells that config.output may hold memory to free, not that decoding succeeded. config has no
    // initial value, so the destructor must not touch it before this is set.
    bool decoded = false;
    ~DecodedFrame()
    {
        if (decoded)
            WebPFreeDecBuffer(&config.output);
        WebPDataClear(&info.bitstream);
    }
    // These read the decoder's output and hold real values only after WebPDecode has succeeded;
    // before that the frame size is in config.input.
    int width() const { return config.output.width; }
    int height() const { return config.output.height; }
    const std::uint8_t* rgba() const { return config.output.u.RGBA.rgba; }
    ISize canvas{0, 0}; // the picture's size: an animation's canvas, else the frame's
};

// The canvas an animation's first frame is placed on; a still picture's is
// its own size.
ISize canvasOf(const WebPMux* mux, const WebPMuxFrameInfo& info, int frameWidth, int frameHeight)
{
    // A canvas smaller than its frame is ignored in favour of the frame's size, so the result is
    // never smaller than the frame. planeOf relies on this for its offsets.
    int width = 0, height = 0;
    if (info.id == WEBP_CHUNK_ANMF && WebPMuxGetCanvasSize(mux, &width, &height) == WEBP_MUX_OK &&
        width >= frameWidth && height >= frameHeight)
        return ISize{width, height};
    return ISize{frameWidth, frameHeight};
}

// False when the frame leaves part of the canvas bare. readFeatures then reports alpha even if the
// frame itself is opaque, since the bare part is transparent.
bool coversCanvas(const WebPMuxFrameInfo& info, int frameWidth, int frameHeight, ISize canvas)
{
    return info.x_offset == 0 && info.y_offset == 0 && frameWidth == canvas.width && frameHeight == canvas.height;
}

// The bytes of the RIFF chunk alone. Data after it is no part of the file
// (ImageMagick appends a still picture after an animation), and the mux
// refuses a file that runs on past its chunk.
WebPData riffData(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // The size field counts what follows its own 8 header bytes: a field of 100 in a 500-byte file
    // gives 108 bytes. The 64-bit sum cannot wrap for a field near 4 GB. The result points into
    // the given array, which must outlive it.
    std::size_t size = std::size_t(bytes.size());
    if (size >= 8) {
        const std::uint64_t riff = qFromLittleEndian<std::uint32_t>(p + 4);
        if (riff + 8 < size)
            size = std::size_t(riff + 8);
    }
    return WebPData{p, size};
}

// A copy of a file the mux refuses, mended where decoders and the demuxer
// read it anyway: a RIFF size or a file that leaves out the last chunk's pad
// byte, and extended-header flags that disagree with the chunks (metadata
// editors set or clear them without the chunk, and leave out the alpha flag
// when they add the header to a simple lossless file). The flags are taken
// from the chunks, the alpha flag always set. Empty when nothing is mended.
QByteArray mendedContainer(const QByteArray& bytes)
{
    // 20 bytes are the 12-byte RIFF header and the first chunk's 8-byte header.
    if (bytes.size() < 20 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WEBP")
        return {};
    QByteArray out = bytes.left(int(riffData(bytes).size));
    constexpr char kIcc = 0x20, kAlpha = 0x10, kExif = 0x08, kXmp = 0x04, kAnimation = 0x02;
    char present = 0;
    qint64 at = 12;
    while (at + 8 <= out.size()) {
        const QByteArray fourcc = out.mid(int(at), 4);
        const std::uint64_t n = qFromLittleEndian<std::uint32_t>(out.constData() + at + 4);
        // A chunk is an 8-byte header, n bytes and a pad byte when n is odd. At offset 12 with n =
        // 5, the next one starts at 12 + 8 + 5 + 1 = 26.
        const std::uint64_t next = std::uint64_t(at) + 8 + n + (n & 1);
        if (next > std::uint64_t(out.size()) + 1)
            break; // cut short: not ours to mend
        if (fourcc == "ICCP")
            present |= kIcc;
        else if (fourcc == "EXIF")
            present |= kExif;
        else if (fourcc == "XMP ")
            present |= kXmp;
        else if (fourcc == "ANIM" || fourcc == "ANMF")
            present |= kAnimation;
        // In the example above, a 25-byte copy ends one byte before 26; the appended zero brings
        // it to 26, and the loop then ends.
        if (next == std::uint64_t(out.size()) + 1)
            out.append('\0');
        at = qint64(next);
    }
    // The flags are the first byte of the VP8X payload, after the 12-byte file header and the
    // chunk's 8-byte header. The payload is 10 bytes long, hence the test for 30.
    constexpr int kFlagsAt = 20;
    if (out.size() >= 30 && out.mid(12, 4) == "VP8X")
        out[kFlagsAt] = char((out[kFlagsAt] & ~(kIcc | kExif | kXmp | kAnimation)) | present | kAlpha);
    // The size is rewritten last because the copy may have grown: 26 bytes give a field of 18.
    qToLittleEndian<std::uint32_t>(std::uint32_t(out.size() - 8), out.data() + 4);
    // An unchanged copy would be refused by the mux again, so it is reported as empty and
    // createMux does not try it.
    return out == bytes.left(out.size()) ? QByteArray() : out;
}

// The mux of a file, of its mended copy when the mux refuses the file as it
// is. The mux keeps copies of what it reads.
MuxPtr createMux(const QByteArray& bytes)
{
    WebPData data = riffData(bytes);
    MuxPtr mux(WebPMuxCreate(&data, 1));
    if (mux)
        return mux;
    // Reached only after a refusal, so a file the mux accepts is read exactly as it is.
    const QByteArray mended = mendedContainer(bytes);
    if (mended.isEmpty())
        return mux;
    // The pointer refers to the local copy; the mux may outlive it because the second argument of
    // 1 makes it copy the data.
    data = WebPData{reinterpret_cast<const std::uint8_t*>(mended.constData()), std::size_t(mended.size())};
    mux.reset(WebPMuxCreate(&data, 1));
    return mux;
}

// With inPlace a QBuffer hands over its whole array, shared and without moving the read position.
// In the other case the device is rewound, read to its end and left there.
QByteArray readAll(QIODevice* device, bool inPlace)
{
    if (auto* buffer = qobject_cast<QBuffer*>(device); buffer && inPlace)
        return buffer->data();
    device->seek(0);
    return device->readAll();
}

// False when the container or the bitstream does not decode.
bool decodeFirstFrame(const QByteArray& bytes, DecodedFrame& frame, ProgressData* progress)
{
    frame.mux = createMux(bytes);
    if (!frame.mux)
        return false;
    WebPMuxFrameInfo& info = frame.info;
    // Frames count from 1 in the mux; 0 would ask for the last one.
    if (WebPMuxGetFrame(frame.mux.get(), 1, &info) != WEBP_MUX_OK)
        return false;
    if (progress)
        progress->step();
    if (!WebPInitDecoderConfig(&frame.config) ||
        WebPGetFeatures(info.bitstream.bytes, info.bitstream.size, &frame.config.input) != VP8_STATUS_OK)
        return false;
    if (progress)
        progress->step();
    // The canvas is checked rather than the frame, because planeOf allocates a plane of canvas
    // size. For a small frame on a large canvas the frame's own size would say little. The check
    // stands before WebPDecode allocates its output.
    frame.canvas = canvasOf(frame.mux.get(), info, frame.config.input.width, frame.config.input.height);
    checkImageSize(std::uint64_t(frame.canvas.width), std::uint64_t(frame.canvas.height));
    // The channel order must match the kRgba format under which planeOf reads the buffer.
    frame.config.output.colorspace = MODE_RGBA;
    frame.config.output.is_external_memory = 0;
    // Set before the call so that the destructor also releases what a failed decode left in the
    // output.
    frame.decoded = true;
    if (WebPDecode(info.bitstream.bytes, info.bitstream.size, &frame.config) != VP8_STATUS_OK)
        return false;
    if (progress)
        progress->step();
    return true;
}

QByteArray chunkBytes(const WebPMux* mux, const char* fourcc)
{
    // The mux lends its own memory here, which the caller must not free; the returned array is a
    // copy and may outlive the mux. A chunk that is absent and one without bytes both give an
    // empty array.
    WebPData d{nullptr, 0};
    if (WebPMuxGetChunk(mux, fourcc, &d) != WEBP_MUX_OK || !d.bytes)
        return {};
    return QByteArray(reinterpret_cast<const char*>(d.bytes), int(d.size));
}

// The EXIF chunk read into a tree; null without one.
ContainerNode::ptr_t chunkExif(const WebPMux* mux)
{
    const QByteArray exif = chunkBytes(mux, "EXIF");
    if (exif.isEmpty())
        return {};
    return readExifBlock(reinterpret_cast<const std::uint8_t*>(exif.constData()), std::size_t(exif.size()));
}

// The EXIF orientation viewers show the picture by, 1 when the chunk names
// none or none of the eight.
int exifTreeOrientation(const ContainerNode::ptr_t& exif)
{
    return exif ? exifOrientation(exif->getChild(QByteArray("EXIF"))) : 1;
}

// Parses the EXIF chunk on each call. LoadPlane needs the tree for the metadata too, so it calls
// exifTreeOrientation on its own tree instead.
int chunkOrientation(const WebPMux* mux)
{
    return exifTreeOrientation(chunkExif(mux));
}

// The first frame on a transparent canvas, where a player shows it first.
PixelPlane planeOf(const DecodedFrame& frame)
{
    PixelPlane plane(kRgba, DataStorage::kTypeUInt8, frame.canvas);
    // Keeps the frame inside the canvas: a 40-wide frame at offset 80 on a 100-wide canvas is
    // placed at 60. The bound cannot be negative because canvasOf never returns less than the
    // frame. For a still picture it is 0.
    const int x = std::min(frame.info.x_offset, frame.canvas.width - frame.width());
    const int y = std::min(frame.info.y_offset, frame.canvas.height - frame.height());
    DataStorage::tSetData(plane, IRect{x, y, x + frame.width(), y + frame.height()}, frame.rgba(),
                          unsigned(frame.config.output.u.RGBA.stride), PixelFormat(kRgba, DataStorage::kTypeUInt8));
    return plane;
}

} // namespace

FileFormatWebp::FileFormatWebp() : CatalogFormat(FormatWebp) {}

FileFormatWebp::~FileFormatWebp() = default;

bool FileFormatWebp::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    // The readers below go back to the start more than once, which a sequential device cannot do.
    if (device->isSequential()) {
        m_LastError = formatText("File is sequential!");
        return false;
    }
    // The signature is at the start whatever an earlier read left the
    // position at.
    const QByteArray head = device->seek(0) ? device->peek(12) : QByteArray();
    // Bytes 4 to 7 hold the file size and are not compared. Passing this test says nothing about
    // the chunks, so callers still have to handle a mux that cannot be made.
    if (head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") {
        device->seek(0);
        return true;
    }
    m_LastError = textBadFileFormat();
    return false;
}

// Reads size, alpha and orientation from the headers without decoding pixels. On failure the
// outputs keep the values the caller gave them, so callers set defaults first. Null outputs are
// skipped; the size is the stored one, before any turn.
void FileFormatWebp::readFeatures(QIODevice* device, QSize* size, bool* alpha, int* orientation)
{
    if (!device || !openForReading(device))
        return;
    const QByteArray bytes = readAll(device, false);
    device->seek(0);
    MuxPtr mux = createMux(bytes);
    if (!mux)
        return;
    WebPMuxFrameInfo info{};
    if (WebPMuxGetFrame(mux.get(), 1, &info) != WEBP_MUX_OK) {
        // The frame's bitstream belongs to the caller. info starts zeroed, so clearing it is also
        // right when the call filled in nothing.
        WebPDataClear(&info.bitstream);
        return;
    }
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) &&
        WebPGetFeatures(info.bitstream.bytes, info.bitstream.size, &config.input) == VP8_STATUS_OK) {
        const ISize canvas = canvasOf(mux.get(), info, config.input.width, config.input.height);
        if (size)
            *size = QSize(canvas.width, canvas.height);
        // An opaque 40 by 30 frame on a 100 by 80 canvas counts as having alpha, in line with the
        // transparent border planeOf leaves.
        if (alpha)
            *alpha = config.input.has_alpha != 0 || !coversCanvas(info, config.input.width, config.input.height, canvas);
        if (orientation)
            *orientation = chunkOrientation(mux.get());
    }
    WebPDataClear(&info.bitstream);
}

bool FileFormatWebp::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    // The size starts at zero and readFeatures leaves it so on failure, which makes the final test
    // return false. A 300 by 200 picture whose orientation swaps the sides is reported as 200 by
    // 300.
    QSize size(0, 0);
    bool alpha = false;
    int orientation = 1;
    readFeatures(device, &size, &alpha, &orientation);
    // The size the picture loads in, as the JPEG reader tells it.
    if (DataStorage::orientationSwapsSides(orientation))
        size.transpose();
    if (info) {
        info->width = std::uint32_t(size.width());
        info->height = size.height();
        info->bitsPerChannel = 8;
        info->channelCount = alpha ? 4 : 3;
        // 2 is the model number that Save treats as RGB.
        info->colorModel = 2;
    }
    return size.width() != 0 && size.height() != 0;
}

QList<QSize> FileFormatWebp::GetThumbnailSizes(QIODevice* device)
{
    // An empty list means that CheckFile failed; otherwise there is one entry, the size
    // readFeatures found.
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    QSize size(0, 0);
    readFeatures(device, &size, nullptr);
    sizes.append(size);
    return sizes;
}

bool FileFormatWebp::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!metadata || !CheckFile(device))
        return false;
    // The result of the guarded call is not passed on: once the signature has matched, the method
    // returns true, and a file without a usable mux leaves the metadata as it was.
    runGuarded("FileFormatWebp::LoadMetaInfo()", false, [&] {
        const QByteArray bytes = readAll(device, true);
        MuxPtr mux = createMux(bytes);
        if (mux)
            readMetadata(mux.get(), metadata);
        return true;
    });
    return true;
}

bool FileFormatWebp::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile, MetaData::ptr_t* metadata,
                               QImage* thumbnail, ProgressData* progress)
{
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(13);
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatWebp::LoadPlane()", true, [&] {
        if (progress)
            progress->step();
        const QByteArray bytes = readAll(device, true);
        if (progress)
            progress->step();
        DecodedFrame frame;
        if (!decodeFirstFrame(bytes, frame, progress)) {
            m_LastError = textBadFileFormat();
            return false;
        }
        // The picture is built in a local plane and swapped into the caller's at the end, so a
        // failure on the way leaves the caller's plane untouched.
        PixelPlane loaded = planeOf(frame);
        // Read once: the turn and the metadata come from the same chunk.
        const ContainerNode::ptr_t exif = chunkExif(frame.mux.get());
        // The turn comes after the frame is placed, since the frame offsets refer to the unturned
        // canvas.
        loaded.applyOrientation(exifTreeOrientation(exif));
        if (progress)
            progress->step();
        ProfileRef fileProfile;
        const QByteArray icc = chunkBytes(frame.mux.get(), "ICCP");
        if (!icc.isEmpty()) {
            auto* p = new CMM::cProfile;
            // The owner takes the new profile before it is loaded, so one that fails to load is
            // released. fileProfile then stays null, just as for a file without an ICCP chunk.
            const CMM::cProfile::ptr_t owner(p);
            if (p->loadFromMemory(icc.constData(), icc.size()))
                fileProfile = CMM::toProfileRef(owner);
        }
        const bool missing = adoptBuiltInProfile(&fileProfile, 2);
        loaded.setProfile(fileProfile);
        if (progress)
            progress->step();
        if (progress)
            progress->step();
        // Notes in the metadata that adoptBuiltInProfile reported the profile as missing. This
        // needs an existing metadata object; none is created here.
        if (metadata && *metadata && missing)
            metadata->detach()->SectionForEdit("/TMP/FileHints").detach()->SetValue("MissingProfile", true);
        if (progress)
            progress->step();
        readMetadata(frame.mux.get(), exif, metadata);
        if (progress)
            progress->step();
        // Made after the turn and the profile, so the thumbnail is upright and uses the same
        // profile as the plane.
        if (thumbnail)
            DataStorage::planeToImage(*thumbnail, loaded, 256);
        if (progress)
            progress->step();
        packUniformTiles(loaded);
        // After the swap, loaded holds the caller's former content and must not be used as the
        // picture any more.
        if (plane)
            plane->swap(loaded);
        if (profile)
            *profile = fileProfile;
        if (progress)
            progress->step();
        return true;
    });
}

bool FileFormatWebp::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(11);
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatWebp::LoadThumbnail()", false, [&] {
        const QByteArray bytes = readAll(device, false);
        DecodedFrame frame;
        if (!decodeFirstFrame(bytes, frame, progress)) {
            m_LastError = textBadFileFormat();
            return false;
        }
        PixelPlane plane = planeOf(frame);
        plane.applyOrientation(chunkOrientation(frame.mux.get()));
        const QByteArray icc = chunkBytes(frame.mux.get(), "ICCP");
        // Unlike LoadPlane, this path adopts no built-in profile: without a loadable chunk the
        // plane keeps the profile state planeOf gave it, and a failed load is only logged.
        if (!icc.isEmpty()) {
            auto* p = new CMM::cProfile;
            const CMM::cProfile::ptr_t owner(p);
            if (p->loadFromMemory(icc.constData(), icc.size()))
                plane.setProfile(CMM::toProfileRef(owner));
            else
                qCCritical(fileFormatLog()) << "imgProfile.Load():" << false;
        }
        // A null image still runs the whole decode and returns true, so the call can serve as a
        // test of whether the file decodes.
        return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
    });
}

bool FileFormatWebp::LoadChannel(QIODevice*, ChannelRef&)
{
    // Loading a single channel is not offered for this format; neither argument is touched.
    return false;
}

void FileFormatWebp::readMetadata(const WebPMux* mux, MetaData::ptr_t* metadata)
{
    // Tested here as well as in the overload, so that the EXIF chunk is not parsed when there is
    // nowhere to put the result.
    if (!mux || !metadata || !*metadata)
        return;
    readMetadata(mux, chunkExif(mux), metadata);
}

void FileFormatWebp::readMetadata(const WebPMux* mux, const ContainerNode::ptr_t& exif, MetaData::ptr_t* metadata)
{
    if (!mux || !metadata || !*metadata)
        return;
    // The result is collected in a separate tree and merged into the caller's metadata at the end.
    // Of the EXIF tree only STD and EXIF are taken over, and only when they hold data or children.
    ContainerNode::ptr_t tree = makeContainerNode();
    ContainerNode::ptr_t std;
    if (exif) {
        for (const char* name : {"STD", "EXIF"}) {
            const ContainerNode::ptr_t c = exif->getChild(QByteArray(name));
            if (!c->dataNodes().empty() || !c->children().empty())
                tree->setChild(c);
        }
    }
    // Finds or makes the STD node on first use and remembers it, so the XMP properties and the
    // size land in the same node. The node getChild returns may have another name or not be a
    // child of tree; the two branches replace or attach it, as otherwise the values would miss the
    // merge.
    auto stdNode = [&]() -> ContainerNode& {
        if (!std) {
            std = tree->getChild(QByteArray("STD"));
            if (std->name() != "STD") {
                std = makeContainerNode("STD");
                tree->setChild(std);
            } else {
                bool present = false;
                for (const auto& c : tree->children())
                    present = present || c == std;
                if (!present)
                    tree->setChild(std);
            }
        }
        return *std;
    };
    // The chunk name is four characters long, so the trailing space belongs to it.
    const QByteArray xmp = chunkBytes(mux, "XMP ");
    if (!xmp.isEmpty()) {
        const QString packet = cutXmpPacket(xmp);
        ContainerNode::ptr_t xmpNode = makeContainerNode("XMP");
        DataNode::ptr_t p = makeDataNode("XMLPacket");
        p->append(packet);
        xmpNode->setData(p);
        tree->setChild(xmpNode);
        // An empty packet is still stored as XMLPacket, but there are no properties to map from
        // it.
        if (!packet.isEmpty())
            mapXmpProperties(packet, stdNode());
    }
    // These are the stored canvas sides. A picture that LoadPlane turns by 90 degrees therefore
    // has Width and Height here in the unturned order.
    int width = 0, height = 0;
    if (WebPMuxGetCanvasSize(mux, &width, &height) == WEBP_MUX_OK) {
        ContainerNode& s = stdNode();
        DataNode::ptr_t w = makeDataNode("Width"), h = makeDataNode("Height");
        w->append(width);
        h->append(height);
        s.setData(w);
        s.setData(h);
    }
    if (!tree->children().empty())
        mergeIntoRoot(*metadata, *tree);
}

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatWebp, FileSaveOptionsWebp)

bool FileFormatWebp::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    // A null request, options of another format or a missing device end the call before anything
    // is encoded or written.
    auto* options = dynamic_cast<FileSaveOptionsWebp*>(request);
    if (!options || !options->m_pDevice)
        return false;
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(14);
    auto step = [progress] {
        if (progress)
            progress->step();
    };
    return runGuarded("FileFormatWebp::Save()", true, [&] {
        const PixelPlane& plane = options->m_Plane;
        const int model = colorModelOfSet(plane.getChannels(ChannelSet(0x1FFEu)));
        // The profile is embedded only for RGB planes. Another model is converted to RGB below,
        // and its old profile would no longer describe the written pixels.
        const bool withProfile = options->keeps(FeatureProfile) && plane.profile() && model == 2;
        step();
        WebPConfig config;
        if (!WebPConfigInit(&config)) {
            qCDebug(fileFormatLog()) << "Bad config";
            return false;
        }
        config.lossless = options->m_Lossless ? 1 : 0;
        // In lossless mode libwebp reads quality as effort, so 100 asks for the smallest file and
        // does not change pixels. In lossy mode it is the picture quality, capped at 100.
        config.quality = options->m_Lossless ? 100.f : float(std::min<std::int32_t>(options->m_Quality, 100));
        config.method = 6;
        // The fastest method is taken in both modes. Quality drops to 0 only for lossless, where
        // it costs file size alone; in lossy mode that would damage the picture.
        if (options->m_LeastEffort) {
            config.method = 0;
            if (options->m_Lossless)
                config.quality = 0;
        }
        // Keeps the colour values under fully transparent pixels, which the encoder may otherwise
        // change to compress better.
        config.exact = 1;
        config.sns_strength = 0;
        config.filter_sharpness = 7;
        WebPValidateConfig(&config);
        step();
        // Checked before the pixel buffer is allocated. Testing for zero and negative sides first
        // makes the casts to unsigned valid; a side of 16384 is refused.
        if (plane.width() <= 0 || plane.height() <= 0 || std::uint32_t(plane.width()) > kWebpLargestSide ||
            std::uint32_t(plane.height()) > kWebpLargestSide)
            throwFileFormatError("Image is too large!");
        WebPPicture picture;
        if (!WebPPictureInit(&picture)) {
            qCDebug(fileFormatLog()) << "Bad picture init";
            return false;
        }
        // Frees the picture on every way out of the lambda, including exceptions.
        struct PictureFree {
            WebPPicture* p;
            ~PictureFree() { WebPPictureFree(p); }
        } pictureFree{&picture};
        // Keeps the imported pixels as ARGB. Importing to YUV would lose colour detail, and
        // lossless output needs the exact values.
        picture.use_argb = 1;
        picture.width = plane.width();
        picture.height = plane.height();
        step();
        // Four bytes a pixel, so a 100-wide row takes 400. The products are formed in size_t,
        // since at the largest sides they approach 1 GB.
        const std::size_t stride = std::size_t(plane.width()) * 4;
        std::vector<std::uint8_t> rgba(stride * std::size_t(plane.height()), 0);
        const PixelFormat format(kRgba, DataStorage::kTypeUInt8);
        if (model == 2) {
            qCDebug(fileFormatLog()) << "colorSpace == RGB";
            DataStorage::tGetData(plane, plane.rect(), rgba.data(), unsigned(stride), format);
        } else {
            qCDebug(fileFormatLog()) << "colorSpace convert to RGB";
            // Through the colour engine: a plain copy would find no RGB
            // channels to move and leave the picture black.
            PixelPlane rgb(kRgba, DataStorage::kTypeUInt8, plane.size(), ProfileRef());
            // The transform covers the colour channels only. Alpha is copied as it is below, or
            // filled to its maximum when the plane has none, so that the result is opaque.
            const ChannelSet colour(DataStorage::kColorGroupMask);
            const DataStorage::ColorProfileHandle* source = conversionSource(plane.profile(), model, "WebP");
            const DataStorage::TransformRef xform =
                DataStorage::getColorXForm(plane.getPixelFormat(colour), source, rgb.getPixelFormat(colour), nullptr);
            if (!xform)
                throwFileFormatError("The image cannot be converted to the colour model of this format");
            DataStorage::copyData(rgb, plane, *xform, plane.rect(), IPoint{0, 0});
            if (plane.hasChannel(DataStorage::kChAlpha))
                DataStorage::copyChannels(rgb, plane, ChannelSet::of(DataStorage::kChAlpha), plane.rect(),
                                          IPoint{0, 0});
            else
                rgb.getWritableChannel(DataStorage::kChAlpha)->fillRectMax(rgb.rect());
            DataStorage::tGetData(rgb, rgb.rect(), rgba.data(), unsigned(stride), format);
        }
        step();
        // Copies the pixels into the picture, so the encoder does not need rgba afterwards; it
        // fails when that memory cannot be allocated.
        if (!WebPPictureImportRGBA(&picture, rgba.data(), int(stride)))
            throwFileFormatError("Not enough memory!");
        rgba = {};
        WebPMemoryWriter writer;
        WebPMemoryWriterInit(&writer);
        struct WriterClear {
            WebPMemoryWriter* w;
            ~WriterClear() { WebPMemoryWriterClear(w); }
        } writerClear{&writer};
        // The encoder passes its output to this callback, which appends it to the writer that
        // custom_ptr names. The writer must therefore stay alive through WebPEncode.
        picture.writer = WebPMemoryWrite;
        picture.custom_ptr = &writer;
        if (!WebPEncode(&config, &picture)) {
            qCDebug(fileFormatLog()) << "bad webp Encode";
            m_LastError = formatText("WebP encoding failed (error %1).").arg(int(picture.error_code));
            return false;
        }
        step();
        MuxPtr mux(WebPMuxNew());
        // The 0 in WebPMuxSetImage makes the mux refer to the writer's memory instead of copying
        // it, so the writer must not be cleared before WebPMuxAssemble.
        const WebPData image{writer.mem, writer.size};
        if (!mux || WebPMuxSetImage(mux.get(), &image, 0) != WEBP_MUX_OK)
            throwFileFormatError("Write error!");
        step();
        // Declared out here rather than in the blocks that fill them, because the mux only refers
        // to their bytes until it is assembled.
        QByteArray exif, xmp, icc;
        // This one feature decides about both the EXIF and the XMP chunk.
        if (options->keeps(FeatureExif)) {
            QString problems;
            // The image size the directory names is the picture's: the
            // document's may be the opened file's stored size (before its
            // orientation turned it) or older than a crop.
            MetaData::ptr_t sized = options->m_MetaData;
            const MetaDataSection::ptr_t* held = sized ? &sized->GetSection("/STD") : nullptr;
            if (held && *held && ((*held)->HasValue("Width") || (*held)->HasValue("Height"))) {
                MetaDataSection* standard = sized.detach()->SectionForEdit("/STD").detach();
                standard->SetValue("Width", unsigned(plane.width()));
                standard->SetValue("Height", unsigned(plane.height()));
            }
            // The colour space as the JPEG writer names it.
            bool srgb = true;
            // Without a profile the picture counts as sRGB. With one, its description must begin
            // with sRGB; a profile lacking a description does not count.
            if (const auto* p = dynamic_cast<const CMM::cProfile*>(plane.profile().data())) {
                const QString* desc = p->tag<QString>(CMM::makeSignature("desc"));
                srgb = desc && desc->startsWith(QLatin1String("sRGB"));
            }
            // The pixels are upright: the reader turned them by the
            // orientation the metadata still names.
            for (const char* section : {"/STD", "/EXIF"}) {
                const MetaDataSection::ptr_t* tags = sized ? &sized->GetSection(section) : nullptr;
                // Only a section that already names an orientation is changed. If a 6 were written
                // with the upright pixels, the next load would turn them again.
                if (tags && *tags && (*tags)->HasValue("Orientation"))
                    sized.detach()->SectionForEdit(section).detach()->SetValue("Orientation", 1);
            }
            // 1 is EXIF's value for sRGB and 65535 its value for uncalibrated.
            sized = withRequiredExifValues(sized, srgb ? 1u : 65535u);
            writeExifBlock(sized.data(), &exif, &problems, ExifFromStd);
            // Problems while writing the block are added to the error text but do not stop the
            // save.
            m_LastError += problems;
            if (options->m_MetaData) {
                const MetaDataSection::ptr_t& s = options->m_MetaData->GetSection("XMP");
                if (s && s->HasValue("XMLPacket")) {
                    const QVariant v = s->GetValue("XMLPacket");
                    if (v.type() == QVariant::String) {
                        xmp = v.toString().toUtf8();
                    } else {
                        // A chunk has no segment's limit: a long packet and
                        // a JPEG's extension of one go whole.
                        xmp = withXmpExtension(v.toByteArray(), s->GetValue("ExtendedXMP").toByteArray());
                    }
                }
            }
        }
        step();
        if (withProfile)
            icc = profileBytes(profileToSave(plane.profile(), true, model, "WebP"));
        step();
        // Adds a chunk without copying it, so the array passed in must stay alive and unchanged
        // until the mux is assembled. A refusal is thrown as a write error.
        auto setChunk = [&](const char* fourcc, const QByteArray& bytes) {
            const WebPData d{reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
            if (WebPMuxSetChunk(mux.get(), fourcc, &d, 0) != WEBP_MUX_OK)
                throwFileFormatError("Write error!");
        };
        if (options->keeps(FeatureExif)) {
            setChunk("EXIF", exif);
            if (!xmp.isEmpty())
                setChunk("XMP ", xmp);
        }
        if (withProfile && !icc.isEmpty())
            setChunk("ICCP", icc);
        step();
        WebPData assembled{nullptr, 0};
        if (WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) {
            qCDebug(fileFormatLog()) << "writtenBytes <=0";
            throwFileFormatError("Write error!");
        }
        const qint64 written = options->m_pDevice->write(reinterpret_cast<const char*>(assembled.bytes),
                                                         qint64(assembled.size));
        // A short write and the -1 of a failed one both count as incomplete. The result is kept
        // first so that the assembled buffer is freed before the throw below.
        const bool complete = written == qint64(assembled.size);
        WebPDataClear(&assembled);
        step();
        if (!complete) {
            qCDebug(fileFormatLog()) << "writtenBytes <=0";
            throwFileFormatError("Write error!");
        }
        step();
        return true;
    });
}

FileFormatBase* createFileFormatWebp()
{
    // The caller receives a new object and has to delete it.
    return new FileFormatWebp;
}

void registerFileFormatWebp()
{
    // Hands over the function and not an object, so registering creates no FileFormatWebp.
    setFormatFactory(FormatWebp, &createFileFormatWebp);
}

} // namespace Orvik::Document::FileFormat
