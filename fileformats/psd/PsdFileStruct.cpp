/*
 * Reads and writes the fixed frame of a PSD or PSB file, the header and the colour mode data, and
 * answers questions about the merged image from the fields read. readHeader checks the header and
 * fills the size, depth and colour fields; readColorModeData comes after it and leaves in
 * imageResourcesOffset where the next section begins. Damage, unsupported formats and cancelling
 * are thrown as file format errors, while a thumbnail that cannot be decoded just gives false.
 * Progress is a replaceable engine that turns the stream position into steps of a nested stage.
 */
#include "fileformats/psd/PsdFileStruct.h"

#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QBuffer>
#include <QIODevice>

namespace Orvik::Document::FileFormat {

// The first child wins when names repeat. Asking for a name can change the tree: a missing
// container is added to parent, so callers use the result without a null check.
ContainerNode::ptr_t psdChild(ContainerNode& parent, const char* name)
{
    const QByteArray key(name);
    for (const ContainerNode::ptr_t& child : parent.children())
        if (child->name() == key)
            return child;
    ContainerNode::ptr_t child = makeContainerNode(key);
    parent.setChild(child);
    return child;
}

void throwPsdDamaged()
{
    throwFileFormatError("Damaged file!");
}

ProgressEngine::ProgressEngine(BaseReadWrite* stream, DataStorage::ProgressData* progress)
    : m_pStream(stream), m_pProgress(progress), m_Size(stream->size())
{
    m_pProgress->pushStage();
    m_pProgress->setStepCount(100);
}

// Pops the stage the constructor pushed, so an engine must be gone before another one starts on
// the same progress record.
ProgressEngine::~ProgressEngine()
{
    m_pProgress->popStage();
}

void ProgressEngine::update()
{
    if (m_pProgress->isCancelled())
        throwFileFormatError("Canceled by user");
    // An empty stream would divide by zero below; cancelling has been checked by now.
    if (m_Size <= 0)
        return;
    const int percent = int(m_pStream->pos() * 100 / m_Size);
    // Only growth counts, so seeking back takes no steps back. With 2000 bytes, position 500 is 25
    // percent; if 10 were reported before, this advances by 15.
    if (percent > m_Percent) {
        m_pProgress->advance(percent - m_Percent);
        m_Percent = percent;
    }
}

PsdFileStruct::PsdFileStruct(QIODevice* device, std::uint16_t version)
    : BaseReadWrite(device, kByteOrderMM), version(version), m_Progress(new BaseProgressEngine)
{
    if (!device)
        throwFileFormatError("Can not create PsdFileStruct!");
    device->seek(0);
    m_Size = device->size();
}

PsdFileStruct::~PsdFileStruct() = default;

void PsdFileStruct::requireBytes(std::uint64_t n)
{
    // The sign is tested first: a position past the end would otherwise become a huge unsigned
    // number and let nearly any length through.
    const qint64 left = m_Size - pos();
    if (left < 0 || n > std::uint64_t(left))
        throwPsdDamaged();
}

void PsdFileStruct::readHeader()
{
    seek(0);
    if (readU32() != psdCode("8BPS"))
        throwFileFormatError("Bad File Format");
    version = readU16();
    if (!skip(6))
        throwFileFormatError("Read error!");
    channelCount = readU16();
    height = readU32();
    width = readU32();
    depth = readU16();
    colorMode = readU16();
    // Several file modes share one model, so colorModel alone cannot tell a palette image (mode 2)
    // from RGB (mode 3); code that must know looks at colorMode.
    switch (colorMode) {
    case 0:
    case 1:
    case 8:
        colorModel = 1;
        break;
    case 2:
    case 3:
        colorModel = 2;
        break;
    case 4:
        colorModel = 3;
        break;
    case 9:
        colorModel = 4;
        break;
    default:
        throwFileFormatError("Unsupported color space!");
    }
    switch (depth) {
    case 1:
    case 8:
        sampleType = -1;
        break;
    case 16:
        sampleType = -2;
        break;
    case 32:
        sampleType = -3;
        break;
    default:
        throwFileFormatError("Unsupported bit depth!");
    }
    // Palette images are stored one byte an index.
    if (colorMode == 2 && depth != 8)
        throwFileFormatError("Unsupported bit depth!");
    // Sides and channel counts a writer of the version can produce, before
    // any plane is made for them.
    const std::uint32_t maxSide = version == 2 ? 300000u : 30000u;
    // A side of 40000 passes in version 2 and is damage otherwise.
    if (width == 0 || height == 0 || width > maxSide || height > maxSide || channelCount == 0 ||
        channelCount > kMaxChannels)
        throwPsdDamaged();
}

// Same field order as readHeader. The parts add up to 26 bytes, which is where the colour mode
// data starts.
void PsdFileStruct::writeHeader()
{
    writeU32(psdCode("8BPS"));
    writeU16(version);
    const std::uint8_t zeros[6] = {};
    if (writeBytes(zeros, 6) != 6)
        throwFileFormatError("Write error!");
    writeU16(channelCount);
    writeU32(height);
    writeU32(width);
    writeU16(depth);
    writeU16(colorMode);
}

void PsdFileStruct::readColorModeData(qint64 offset)
{
    if (!seek(offset))
        throwFileFormatError("Seek error!");
    const std::uint32_t length = readU32();
    requireBytes(length);
    // The length field itself takes 4 bytes: from offset 26 with 768 bytes of data, the image
    // resources start at 798.
    imageResourcesOffset = offset + qint64(length) + 4;
    // 768 bytes are three planes of 256: the reds, then the greens, then the blues. Data of
    // another length is kept unparsed.
    if (length == 768) {
        paletteRed.resize(256);
        paletteGreen.resize(256);
        paletteBlue.resize(256);
        if (readBytes(paletteRed.data(), 256) != 256 || readBytes(paletteGreen.data(), 256) != 256 ||
            readBytes(paletteBlue.data(), 256) != 256)
            throwFileFormatError("Read error!");
    } else if (length != 0) {
        colorModeData = readByteArray(length);
        if (colorModeData.size() != int(length))
            throwFileFormatError("Read error!");
    }
}

void PsdFileStruct::writeColorModeData()
{
    if (depth != 32) {
        writeU32(0);
        return;
    }
    // The HDR toning block: always the same values.
    writeU32(74);
    // The 74 written before counts the bytes from this key to the last float. A field added or
    // dropped here must change it, or readers look for the next section in the wrong place.
    writeU32(psdCode("hdrt"));
    writeU32(3);
    writeFloat(0.5f);
    writeU32(2);
    // Seven letters and the closing zero, each 16 bits wide.
    writeU32(8);
    for (const char c : {'D', 'e', 'f', 'a', 'u', 'l', 't'})
        writeU16(std::uint16_t(c));
    writeU16(0);
    writeU16(2);
    writeU16(2);
    writeU32(0);
    writeU16(255);
    writeU16(255);
    writeU16(257);
    writeU32(0);
    writeU32(0);
    writeFloat(16.0f);
    writeU32(1);
    writeFloat(0.0f);
    writeFloat(1.0f);
}

// The set is sorted, so its first identifier is 0 exactly when it contains 0.
bool PsdFileStruct::mergedHasTransparency() const
{
    return transparencyIndex >= 0 || (!alphaIdentifiers.empty() && *alphaIdentifiers.begin() == 0) ||
           layerCountNegative;
}

bool PsdFileStruct::mergedOverWhite() const
{
    // Other writers composite grey over white too; ours keeps grey as it is.
    if (colorMode == 1)
        return !writtenByUs;
    return colorModel == 2 && colorMode != 2 && !(writtenByUs && !hasVersionInfo);
}

void PsdFileStruct::setProgress(DataStorage::ProgressData* progress)
{
    // The old engine goes first so that its popStage runs before the new pushStage. Replacing it
    // in one step would build the new one first, and the old one would then pop the wrong stage.
    m_Progress.reset();
    if (progress)
        m_Progress.reset(new ProgressEngine(this, progress));
    else
        m_Progress.reset(new BaseProgressEngine);
}

bool PsdFileStruct::decodeThumbnail(DataStorage::PixelPlane& plane, int minimumSize,
                                    DataStorage::ProgressData* progress)
{
    if (thumbnailData.isEmpty())
        return false;
    try {
        QBuffer device(&thumbnailData);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&device);
        if (jpeg.readHeader(false, false) != 1)
            return false;
        // The longer side decides: 160 by 120 is enough for a minimum of 160.
        if (int(std::max(jpeg.imageWidth(), jpeg.imageHeight())) < minimumSize)
            return false;
        jpeg.readImage(plane, 1, false, 1, progress);
        return plane.width() > 0 && plane.height() > 0;
    } catch (...) {
        return false;
    }
}

// Needs the header fields. Blank texts get no node. At 300 pixels per inch with unit 3, the
// metadata gets 300 / 2.54, about 118.1 per centimetre.
void PsdFileStruct::buildStdMetadata(const ContainerNode::ptr_t& root)
{
    QString texts[4];
    static const char* const kTags[4] = {"Make", "Model", "Artist", "Copyright"};
    static const char* const kNames[4] = {"Make", "Model", "Author", "Copyright"};
    const ContainerNode::ptr_t ifd0 = psdChild(*psdChild(*root, "TMP"), "IFD0");
    for (int i = 0; i < 4; ++i)
        texts[i] = ifd0->getData(QByteArray(kTags[i]))->valueAt(0).toString().trimmed();
    const ContainerNode::ptr_t std = psdChild(*root, "STD");
    const auto set = [&](const char* name, const QVariant& value) {
        DataNode::ptr_t node = makeDataNode(QByteArray(name));
        node->setValue(value);
        std->setData(node);
    };
    // The file holds pixels per inch; the metadata holds them in its unit.
    const double perUnit = resolutionUnit == 3 ? 1.0 / 2.54 : 1.0;
    set("XResolution", xResolution * perUnit);
    set("YResolution", yResolution * perUnit);
    set("ResolutionUnit", unsigned(resolutionUnit));
    set("Width", unsigned(width));
    set("Height", unsigned(height));
    for (int i = 0; i < 4; ++i)
        if (!texts[i].isEmpty())
            set(kNames[i], texts[i]);
}

} // namespace Orvik::Document::FileFormat
