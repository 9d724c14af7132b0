/*
 * Turns the tags of one TIFF directory into layout members, then uses that layout to hand out the
 * coded samples of strips and tiles. readDirectories picks the main image and passes it to
 * readLayout, which resets the members, takes in the tags and refuses sizes or tables the readers
 * could not follow. The row and block reads share nextStripIndex, rowsReadInStrip and the stream's
 * codec, so they need a layout and an installed codec first. Samples then come back as raw items,
 * and the helpers at the end unpack odd bit widths and convert short floating-point formats.
 */
#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/codecs/tiff/TiffCodec.h"

#include <QVariant>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Orvik::Document::FileFormat {

namespace {

// A node that exists but holds neither values nor attributes counts as absent, so an empty tag
// falls back to its default just like a missing one.
bool present(const DataNode::ptr_t& node)
{
    return node && (!node->values().empty() || !node->attributes().empty());
}

// Byte-typed tags hold one byte string; every other type one value per item.
bool bytesValue(const DataNode& node)
{
    return node.values().size() == 1 && node.values()[0].type() == QVariant::ByteArray;
}

// A byte tag with 16 bytes has one value in the node but counts as 16 items here; valueU32 indexes
// it the same way.
std::size_t valueCount(const DataNode& node)
{
    return bytesValue(node) ? std::size_t(node.values()[0].toByteArray().size()) : node.values().size();
}

// An index past the end gives 0 instead of failing, so callers that need a certain number of items
// must check valueCount first.
std::uint32_t valueU32(const DataNode& node, std::size_t i)
{
    if (bytesValue(node)) {
        const QByteArray bytes = node.values()[0].toByteArray();
        return i < std::size_t(bytes.size()) ? std::uint8_t(bytes[int(i)]) : 0;
    }
    return i < node.values().size() ? node.values()[i].toUInt() : 0;
}

// Typed lookups over one directory, in which an absent tag never changes the caller's value. It
// keeps a reference, so the directory must outlive it.
class Tags {
public:
    explicit Tags(const ContainerNode& dir) : m_Dir(dir) {}
    DataNode::ptr_t node(const char* name) const
    {
        DataNode::ptr_t n = m_Dir.getData(QByteArray(name));
        return present(n) ? n : nullptr;
    }
    // The first value when present.
    bool first(const char* name, std::uint32_t& value) const
    {
        const DataNode::ptr_t n = node(name);
        if (!n)
            return false;
        value = valueU32(*n, 0);
        return true;
    }
    std::uint32_t firstOr(const char* name, std::uint32_t fallback) const
    {
        std::uint32_t v = fallback;
        first(name, v);
        return v;
    }
    // An absent tag gives an empty list, the same result as a tag without items.
    std::vector<std::uint32_t> list(const char* name) const
    {
        std::vector<std::uint32_t> out;
        if (const DataNode::ptr_t n = node(name)) {
            const std::size_t count = valueCount(*n);
            out.reserve(count);
            for (std::size_t i = 0; i < count; ++i)
                out.push_back(valueU32(*n, i));
        }
        return out;
    }

private:
    const ContainerNode& m_Dir;
};

// Takes the tag's first value when it lies in [lo, hi].
void acceptRange(const Tags& tags, const char* name, std::uint32_t lo, std::uint32_t hi, std::uint32_t& member)
{
    // A missing or out-of-range tag leaves member as it was, so the default has to be stored there
    // before the call. Orientation 9, for example, keeps the default orientation.
    std::uint32_t v = 0;
    if (tags.first(name, v) && v >= lo && v <= hi)
        member = v;
}

// Serves only the error text: these are compressions the reader refuses but can name. For others
// the caller prints the number.
const char* compressionName(std::uint32_t value)
{
    switch (value) {
    case 32766: return "NeXT";
    case 32895: return "IT8 CT w/padding";
    case 32896: return "IT8 Linework RLE";
    case 32897: return "IT8 Monochrome picture";
    case 32898: return "IT8 Binary line art";
    case 32908: return "PixarFilm";
    case 32909: return "PixarLog";
    case 32947: return "Kodak DCS";
    case 34661: return "ISO JBIG";
    case 34712: return "JP2000";
    case 34925: return "LZMA";
    default: return nullptr;
    }
}

// A value added here also needs a codec in createCodec, which leaves the previous codec installed
// when it does not know the compression.
bool compressionAccepted(std::uint32_t value)
{
    return (value >= 1 && value <= 8) || value == 32771 || value == 32773 || value == 32809 || value == 32946 ||
           value == 34676 || value == 34677;
}

bool predictingCompression(std::uint32_t value)
{
    return value == 5 || value == 8 || value == 32946;
}

// YCbCr (6) is left out because readLayout admits it separately, under its own bit depth
// condition. Acceptance here does not mean the image can be shown: colorModel still gives 0 for
// some of these values.
bool photometricAccepted(std::uint32_t value)
{
    return value <= 5 || value == 8 || value == 9 || value == 10 || value == 32803 || value == 32844 ||
           value == 32845;
}

// Rounds up, so 10 rows in strips of 4 need 3 strips. b must not be zero; readLayout tests the
// tile sides and rowsPerStrip before dividing by them.
std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b)
{
    return (a + b - 1) / b;
}

// a * b, held at 2^63 where the product would pass it.
std::uint64_t capped(std::uint64_t a, std::uint64_t b)
{
    // The cap lies far above the default buffer limit, so a product that would have wrapped to a
    // small number is still refused as too large. A capped result stays capped when multiplied
    // again by a nonzero factor.
    constexpr std::uint64_t kCap = std::uint64_t(1) << 63;
    return b != 0 && a > kCap / b ? kCap : a * b;
}

bool isMainImage(const ContainerNode& dir)
{
    const DataNode::ptr_t n = dir.getData(QByteArrayLiteral("NewSubfileType"));
    // Bits 0 and 2 mark a reduced image and a transparency mask; either one rules the directory
    // out. Bit 1, a page of a document, does not: 2 & 5 is 0, while 1 & 5 and 4 & 5 are not.
    return present(n) && (std::int32_t(n->valueAt(0).toInt()) & 5) == 0;
}

// DNGs and other sensor data are the raw format's: refused as another
// format's file, a registry goes on to that one.
bool isCameraRaw(const ContainerNode::ptr_t& root, const ContainerNode& main)
{
    const ContainerNode::ptr_t tmp = root->getChild(QByteArrayLiteral("TMP"));
    // DNGVersion is looked up in IFD0 even if the chosen main image is a SubIFD, while the
    // photometric test below looks at the main image itself.
    const ContainerNode::ptr_t first = tmp ? tmp->getChild(QByteArrayLiteral("IFD0")) : nullptr;
    if (first && present(first->getData(QByteArrayLiteral("DNGVersion"))))
        return true;
    const DataNode::ptr_t pi = main.getData(QByteArrayLiteral("PhotometricInterpretation"));
    if (!present(pi))
        return false;
    const std::uint32_t value = valueU32(*pi, 0);
    return value == 32803 || value == 34892;
}

} // namespace

TiffFileStruct::TiffFileStruct(QIODevice* device, std::uint16_t byteOrder) : TagsFileStruct(device, byteOrder)
{
    if (!device)
        throwFileFormatError("Can not create TiffFileStruct!");
}

int TiffFileStruct::readBytes(void* buffer, int length)
{
    // Only the bytes really delivered are reversed; the rest of the buffer after a short read
    // stays untouched.
    const int got = TagsFileStruct::readBytes(buffer, length);
    if (reverseCodedBits && got > 0) {
        const std::uint8_t* table = Codecs::TiffCodec::reversedBitsTable();
        auto* p = static_cast<std::uint8_t*>(buffer);
        for (int i = 0; i < got; ++i)
            p[i] = table[p[i]];
    }
    return got;
}

std::uint8_t TiffFileStruct::readU8()
{
    const std::uint8_t b = TagsFileStruct::readU8();
    return reverseCodedBits ? Codecs::TiffCodec::reversedBitsTable()[b] : b;
}

// Reversing bits is its own inverse, so one table serves both directions: a stored 0x01 is read as
// 0x80 and put back as 0x01.
void TiffFileStruct::ungetByte(std::uint8_t byte)
{
    // The byte goes back as it was stored; reading it again reverses it.
    TagsFileStruct::ungetByte(reverseCodedBits ? Codecs::TiffCodec::reversedBitsTable()[byte] : byte);
}

bool TiffFileStruct::readDirectories(const ContainerNode::ptr_t& root)
{
    reverseCodedBits = false;
    readMetaData(root);
    ContainerNode::ptr_t main;
    if (const ContainerNode::ptr_t tmp = root->getChild(QByteArrayLiteral("TMP"))) {
        for (const ContainerNode::ptr_t& dir : tmp->children()) {
            // The break in the SubIFD loop leaves only that inner loop; this test stops the outer
            // one, so the first match in directory order wins.
            if (main)
                break;
            // A top-level directory without NewSubfileType is skipped together with its SubIFDs.
            // It can still be chosen afterwards if it is IFD0.
            if (!dir->name().startsWith("IFD") || !present(dir->getData(QByteArrayLiteral("NewSubfileType"))))
                continue;
            if (isMainImage(*dir)) {
                main = dir;
                break;
            }
            for (const ContainerNode::ptr_t& sub : dir->children()) {
                if (sub->name().startsWith("SubIFD") && isMainImage(*sub)) {
                    main = sub;
                    break;
                }
            }
        }
        if (!main)
            main = tmp->getChild(QByteArrayLiteral("IFD0"));
    }
    if (!main)
        main = makeContainerNode(QByteArrayLiteral("IFD0"));
    // Comes before readLayout so that raw data is reported as another format, not as an
    // unsupported compression or a bad size.
    if (isCameraRaw(root, *main))
        throwFileFormatError("Bad File Format");
    if (!readLayout(main, 1))
        return false;
    nextStripIndex = 0;
    return true;
}

bool TiffFileStruct::readLayout(const ContainerNode::ptr_t& directory, std::uint32_t defaultOrientation)
{
    reverseCodedBits = false;
    // Returns before anything is reset, so after this false the members still describe the
    // previous directory.
    if (!directory ||
        (directory->attributes().empty() && directory->dataNodes().empty() && directory->children().empty()))
        return false;

    // One object reads several directories in turn, so tags of the last one must not leak into
    // this one. A new layout member needs its reset here. jpegTables and the two resolutions are
    // not reset and carry over until a directory has their tag.
    imageWidth = imageLength = 0;
    compression = 1;
    samplesPerPixel = 1;
    photometric = 0;
    sampleFormat = 1;
    predictor = 1;
    tileWidth = tileLength = 0;
    rowsPerStrip = 0;
    orientation = defaultOrientation;
    bitsPerSample = 1;
    tileDepth = 1;
    planarConfiguration = 1;
    inkSet = 1;
    yCbCrSubSamplingH = yCbCrSubSamplingV = 1;
    t4Options = 0;
    fillOrder = 1;
    tiled = false;
    resolutionUnit = 2;
    stripOffsets.clear();
    stripByteCounts.clear();
    extraSamples.clear();
    colorMap.clear();
    jpegQTables.clear();
    jpegDCTables.clear();
    jpegACTables.clear();

    const Tags tags(*directory);
    acceptRange(tags, "Orientation", 1, 8, orientation);
    imageWidth = tags.firstOr("ImageWidth", 0);
    if (imageWidth == 0)
        throwFileFormatError("Image width is zero!");
    imageLength = tags.firstOr("ImageLength", 0);
    // Without RowsPerStrip the whole image is one strip.
    rowsPerStrip = imageLength;
    if (imageLength == 0)
        throwFileFormatError("Image height is zero!");
    std::uint32_t comp = 1;
    if (tags.first("Compression", comp) && !compressionAccepted(comp)) {
        const char* name = compressionName(comp);
        throw FileFormatError(formatText("Unsupported compression: %1")
                                  .arg(name ? QString::fromLatin1(name) : QString::number(comp)));
    }
    compression = comp;
    // Only the first value is read, so one depth stands for all samples of the pixel.
    bitsPerSample = tags.firstOr("BitsPerSample", 1);
    if (bitsPerSample < 1 || bitsPerSample > 64)
        throwFileFormatError("Invalid bit depth!");
    samplesPerPixel = tags.firstOr("SamplesPerPixel", 1);
    acceptRange(tags, "PlanarConfiguration", 1, 2, planarConfiguration);
    acceptRange(tags, "InkSet", 1, 2, inkSet);
    // Values above 2 are dropped, so the list can be shorter than the tag.
    for (std::uint32_t v : tags.list("ExtraSamples"))
        if (v <= 2)
            extraSamples.push_back(v);
    acceptRange(tags, "SampleFormat", 1, 6, sampleFormat);
    // Only the LZW and Deflate codecs carry a predictor: with any other the
    // tag is unused, as libtiff reads it. With them, a predictor that cannot
    // be undone on these samples is refused rather than read as wrong pixels.
    predictor = 1;
    if (predictingCompression(compression)) {
        // Predictor 3 works on whole floating-point bytes, so it needs SampleFormat 3 and one of
        // these four depths; with integer samples it is refused. A stored predictor of 0 is
        // refused too.
        const std::uint32_t p = tags.firstOr("Predictor", 1);
        const bool floats = sampleFormat == 3 && (bitsPerSample == 16 || bitsPerSample == 24 ||
                                                  bitsPerSample == 32 || bitsPerSample == 64);
        if (p < 1 || p > 3 || (p == 3 && !floats))
            throw FileFormatError(
                formatText("Unsupported compression: %1").arg(QStringLiteral("Predictor %1").arg(p)));
        predictor = p;
    }

    // Sizes are claimed by the file: refused before anything is made for them.
    const std::uint64_t pixels = std::uint64_t(imageWidth) * imageLength;
    // The sides alone do not bound the area: 300000 x 300000 passes the default side limit but is
    // 90 billion pixels, far over maxPixels.
    if (imageWidth > limits.maxSide || imageLength > limits.maxSide || pixels > limits.maxPixels)
        throwFileFormatError("Image is too large!");

    if (tags.node("StripOffsets"))
        stripOffsets = tags.list("StripOffsets");
    else if (tags.node("TileOffsets"))
        stripOffsets = tags.list("TileOffsets");
    else
        return false;
    stripByteCounts = tags.node("StripByteCounts") ? tags.list("StripByteCounts") : tags.list("TileByteCounts");
    // Tiling is decided by the two side tags, not by which offsets tag was found; with only one of
    // them the image is read as strips.
    if (tags.node("TileWidth") && tags.node("TileLength")) {
        tiled = true;
        tileWidth = tags.firstOr("TileWidth", 0);
        tileLength = tags.firstOr("TileLength", 0);
        tileDepth = tags.firstOr("TileDepth", 1);
    }
    // A huge RowsPerStrip means a single strip: 4294967295 on a 600-row image becomes 600. Zero
    // survives the clamp and is refused below for strips.
    if (tags.first("RowsPerStrip", rowsPerStrip))
        rowsPerStrip = std::min(rowsPerStrip, imageLength);
    // The tag lists all reds, then all greens, then all blues. With 768 values n is 256, and entry
    // 5 is made of values 5, 261 and 517. Values beyond a multiple of three are ignored.
    if (const DataNode::ptr_t map = tags.node("ColorMap")) {
        const std::size_t n = valueCount(*map) / 3;
        colorMap.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            colorMap[i] = {std::uint16_t(valueU32(*map, i)), std::uint16_t(valueU32(*map, n + i)),
                           std::uint16_t(valueU32(*map, 2 * n + i))};
    }
    if (const DataNode::ptr_t sub = tags.node("YCbCrSubSampling")) {
        if (valueCount(*sub) != 2)
            return false;
        const std::uint32_t h = valueU32(*sub, 0);
        const std::uint32_t v = valueU32(*sub, 1);
        auto ok = [](std::uint32_t f) { return f == 1 || f == 2 || f == 4; };
        // Factors of 4 and 2 pass; 1 and 2 do not, since the vertical factor may not exceed the
        // horizontal one.
        if (!ok(h) || !ok(v) || v > h)
            return false;
        yCbCrSubSamplingH = h;
        yCbCrSubSamplingV = v;
    }
    if (const DataNode::ptr_t tables = tags.node("JPEGTables")) {
        const QByteArray bytes = tables->valueAt(0).toByteArray();
        jpegTables.assign(bytes.begin(), bytes.end());
    }
    jpegQTables = tags.list("JPEGQTables");
    jpegDCTables = tags.list("JPEGDCTables");
    jpegACTables = tags.list("JPEGACTables");

    std::uint32_t pi = 0;
    if (tags.first("PhotometricInterpretation", pi)) {
        if (!photometricAccepted(pi) && pi != 6)
            return false;
        if (pi == 6 && bitsPerSample != 8 && bitsPerSample != 12)
            return false;
        photometric = pi;
        // YCbCr data without the tag is subsampled 2 x 2, the TIFF 6.0 default.
        if (pi == 6 && !tags.node("YCbCrSubSampling"))
            yCbCrSubSamplingH = yCbCrSubSamplingV = 2;
    } else {
        // Without the tag the meaning is inferred from the sample count. Two samples are gray plus
        // an extra one, and only if ExtraSamples says so. Four samples are CMYK, or RGB plus an
        // extra sample when ExtraSamples is present. A single sample is a palette index if there
        // is a ColorMap, else gray.
        std::uint32_t spp = samplesPerPixel;
        if (spp == 2) {
            if (extraSamples.empty())
                return false;
            spp = 1;
        }
        if (spp == 1)
            photometric = colorMap.empty() ? 0 : 3;
        else if (spp == 3)
            photometric = 2;
        else if (spp == 4)
            photometric = extraSamples.empty() ? 5 : 2;
        else
            return false;
    }
    std::uint32_t fo = 0;
    if (tags.first("FillOrder", fo) && fo == 2)
        fillOrder = 2;
    t4Options = tags.firstOr("T4Options", 0);
    std::uint32_t unit = 2;
    acceptRange(tags, "ResolutionUnit", 1, 3, unit);
    resolutionUnit = std::uint16_t(unit);
    if (const DataNode::ptr_t x = tags.node("XResolution"))
        xResolution = x->valueAt(0).toDouble();
    if (const DataNode::ptr_t y = tags.node("YResolution"))
        yResolution = y->valueAt(0).toDouble();

    // Every strip or tile of every plane needs its offset; a zero side
    // would never move to the next one.
    const std::uint64_t planes = planarConfiguration == 2 ? samplesPerPixel : 1;
    // In a planar file each block holds one sample per pixel, and the other samples have blocks of
    // their own, counted through planes.
    const std::uint64_t rowSamples = planarConfiguration == 2 ? 1 : samplesPerPixel;
    std::uint64_t blocks = 0;
    std::uint64_t blockBytes = 0;
    std::uint64_t pixelBufferBytes = std::uint64_t(imageWidth) * 5 * 4;
    const std::uint64_t rowSampleCount = std::uint64_t(tiled ? tileWidth : imageWidth) * rowSamples;
    // The codec reads take their counts as int, so a row must fit in one. The bound also keeps the
    // multiplication by bitsPerSample below from wrapping.
    if (rowSampleCount > 0x7FFFFFFFu)
        throwFileFormatError("Image is too large!");
    if (tiled) {
        if (tileWidth == 0 || tileLength == 0 || tileDepth == 0)
            return false;
        // A 1000 x 700 image in 256 x 256 tiles takes 4 * 3 = 12 tiles, or 36 for three separate
        // planes. Tiles on the right and bottom edges count whole.
        blocks = ceilDiv(imageWidth, tileWidth) * ceilDiv(imageLength, tileLength) * planes;
        // Rows of a tile start on a byte; TileDepth slices follow the first.
        blockBytes = capped(capped(ceilDiv(rowSampleCount * bitsPerSample, 8), tileLength), tileDepth);
        // The readers' tile of output pixels holds the part inside the image.
        pixelBufferBytes = capped(std::uint64_t(std::min(tileWidth, imageWidth)) * 5 * 4,
                                  std::min(tileLength, imageLength));
    } else {
        if (rowsPerStrip == 0)
            return false;
        // 1000 rows in strips of 64 give 16 strips, the last with 40 rows.
        blocks = ceilDiv(imageLength, rowsPerStrip) * planes;
        blockBytes = ceilDiv(rowSampleCount * bitsPerSample, 8);
    }
    // One decoded row or tile, and one row or tile of up to five output
    // elements of up to four bytes each.
    if (blockBytes > limits.maxBufferBytes || pixelBufferBytes > limits.maxBufferBytes)
        throwFileFormatError("Image is too large!");
    // Extra offsets are tolerated; missing ones are refused here, before any pixel is read.
    if (stripOffsets.size() < blocks)
        return false;

    // Samples the colour model reads from each pixel: a layout with fewer
    // cannot be read, and an alpha sample without room is ignored.
    std::uint32_t colours = 0;
    // A palette image reports the RGB model but stores one index per pixel, hence the test on
    // photometric. An unsupported model leaves colours at 0 and passes this check, so a true
    // result does not replace asking colorModel.
    switch (colorModel()) {
    case 1: colours = 1; break;
    case 2: colours = photometric == 3 ? 1 : 3; break;
    case 3: colours = 4; break;
    case 4: colours = 3; break;
    default: break;
    }
    if (samplesPerPixel < colours)
        return false;
    // RGB with 3 samples and an ExtraSamples tag lacks a fourth sample, so the list is emptied and
    // no alpha is looked for.
    if (samplesPerPixel < colours + 1)
        extraSamples.clear();
    return true;
}

int TiffFileStruct::colorModel() const
{
    switch (photometric) {
    case 0:
    case 1:
    case 4:
        return 1;
    case 2:
    case 3:
        return 2;
    case 5:
        return 3;
    case 6:
        // YCbCr is read as RGB only when uncompressed or with LZW or one of the two JPEG
        // compressions; with others the image is unsupported.
        return compression == 1 || compression == 5 || compression == 6 || compression == 7 ? 2 : 0;
    case 8:
        return 4;
    case 32844:
        return samplesPerPixel == 1 ? 1 : 2;
    case 32845:
        return 2;
    default:
        return 0;
    }
}

void TiffFileStruct::seekToNextBlock(bool& ok)
{
    // The index moves on even after a failed seek, so the next call tries the following block
    // instead of repeating this one. Each strip or tile is coded on its own, so the codec must
    // drop its state once the stream stands at the new block.
    ok = nextStripIndex < stripOffsets.size() && seek(stripOffsets[nextStripIndex]);
    ++nextStripIndex;
    if (ok)
        getCodec()->reset();
}

bool TiffFileStruct::startRow()
{
    // A strip is opened only when the counter has reached rowsPerStrip. To begin at a strip's
    // start the caller therefore sets rowsReadInStrip to rowsPerStrip; with a smaller count the
    // row comes from wherever the stream stands.
    if (rowsReadInStrip < rowsPerStrip)
        return true;
    rowsReadInStrip = 0;
    bool ok = false;
    seekToNextBlock(ok);
    return ok;
}

bool TiffFileStruct::readStripRow(std::uint8_t* buffer, std::uint32_t n)
{
    if (!startRow())
        return false;
    // The row is counted even when it comes up short, so later calls still change strips at the
    // right row.
    const int got = codecReadBytes(buffer, int(n));
    ++rowsReadInStrip;
    return got == int(n);
}

std::uint32_t TiffFileStruct::startStripRows(std::uint32_t n, std::uint32_t wanted)
{
    if (!startRow())
        return 0;
    // The strip's rest, and no more items than one read call counts.
    const std::uint32_t most = n == 0 ? wanted : std::max<std::uint32_t>(1, std::uint32_t(INT_MAX) / n);
    // With 64 rows per strip, 60 of them read and 16 wanted, take is 4; the caller asks again for
    // the next strip. The rows are counted before they are read, as in the single-row reads.
    const std::uint32_t take = std::max<std::uint32_t>(1, std::min({wanted, rowsPerStrip - rowsReadInStrip, most}));
    rowsReadInStrip += take;
    return take;
}

bool TiffFileStruct::readStripRows(std::uint8_t* buffer, std::uint32_t n, std::uint32_t& rows)
{
    const std::uint32_t take = startStripRows(n, rows);
    const int got = take == 0 ? 0 : codecReadBytes(buffer, int(n * take));
    // Only complete rows are reported: with n = 100, 8 rows asked and 750 bytes delivered, rows
    // becomes 7 and the result is false.
    rows = n == 0 ? take : std::uint32_t(std::max(got, 0)) / n;
    return take != 0 && rows == take;
}

bool TiffFileStruct::readStripRows(std::uint16_t* buffer, std::uint32_t n, std::uint32_t& rows)
{
    const std::uint32_t take = startStripRows(n, rows);
    // Here the result counts 16-bit items, not bytes, so the division by n below still gives rows.
    const int got = take == 0 ? 0 : codecReadArray(reinterpret_cast<std::int16_t*>(buffer), int(n * take));
    rows = n == 0 ? take : std::uint32_t(std::max(got, 0)) / n;
    return take != 0 && rows == take;
}

bool TiffFileStruct::floatPredicted() const
{
    return predictor == 3 && sampleFormat == 3 && bitsPerSample % 8 == 0;
}

bool TiffFileStruct::readPredictedFloats(void* buffer, std::size_t bytes, std::size_t rowBytes)
{
    // The bytes are fetched raw, without byte order handling, because the predictor works on byte
    // planes and not on items.
    if (bytes > std::size_t(INT_MAX) || codecReadBytes(buffer, int(bytes)) != int(bytes))
        return false;
    // TIFF Technical Note 3, per row: the bytes were differenced at a
    // distance of one pixel's samples after the items were split into byte
    // planes, most significant first, whatever the file's byte order.
    const std::size_t size = bitsPerSample / 8;
    // The distance in bytes between a byte and the one it was differenced against: the samples of
    // a pixel, or 1 when each plane stands alone.
    const std::size_t stride = planarConfiguration == 2 ? 1 : samplesPerPixel;
    if (rowBytes == 0 || size == 0)
        return false;
    auto* p = static_cast<std::uint8_t*>(buffer);
    const std::size_t items = rowBytes / size;
    // Regrouping moves bytes across the whole row, so it reads from a copy. The buffer is a member
    // and is reused from row to row.
    m_PredictorScratch.resize(rowBytes);
    std::uint8_t* planes = m_PredictorScratch.data();
    for (std::size_t at = 0; at + rowBytes <= bytes; at += rowBytes) {
        std::uint8_t* row = p + at;
        // Sums wrap at 256 and must run from left to right, since each uses the one already
        // restored. With a stride of 3, bytes 10, 20, 30, 5 turn the fourth into 15.
        for (std::size_t i = stride; i < rowBytes; ++i)
            row[i] = std::uint8_t(row[i] + row[i - stride]);
        std::memcpy(planes, row, rowBytes);
        // For two 32-bit items the row holds 8 bytes in four planes of 2. Item 1 takes its lowest
        // byte from planes[3 * 2 + 1], the last byte, and its highest from planes[1].
        for (std::size_t k = 0; k < items; ++k)
            for (std::size_t b = 0; b < size; ++b)
                row[k * size + b] = planes[(size - 1 - b) * items + k];
    }
    return true;
}

namespace {

// Stored is the integer type codecReadArray accepts; the cast passes the same memory, so float
// bits arrive unconverted. Item and Stored must have the same size. The caller must have opened
// the strip with startRow.
template <class Item, class Stored>
bool readRowItems(TiffFileStruct& tiff, Item* buffer, std::uint32_t n)
{
    if (tiff.floatPredicted()) {
        const std::size_t bytes = std::size_t(n) * sizeof(Item);
        const bool ok = tiff.readPredictedFloats(buffer, bytes, bytes);
        ++tiff.rowsReadInStrip;
        return ok;
    }
    const int got = tiff.codecReadArray(reinterpret_cast<Stored*>(buffer), int(n));
    ++tiff.rowsReadInStrip;
    return got == int(n);
}

} // namespace

bool TiffFileStruct::readStripRow(std::uint16_t* buffer, std::uint32_t n)
{
    // If no strip can be opened, the second call is skipped, and neither the buffer nor the row
    // counter changes.
    return startRow() && readRowItems<std::uint16_t, std::int16_t>(*this, buffer, n);
}

bool TiffFileStruct::readStripRow(U24* buffer, std::uint32_t n)
{
    return startRow() && readRowItems<U24, I24>(*this, buffer, n);
}

bool TiffFileStruct::readStripRow(std::uint32_t* buffer, std::uint32_t n)
{
    return startRow() && readRowItems<std::uint32_t, std::int32_t>(*this, buffer, n);
}

bool TiffFileStruct::readStripRow(float* buffer, std::uint32_t n)
{
    return startRow() && readRowItems<float, std::int32_t>(*this, buffer, n);
}

bool TiffFileStruct::readStripRow(std::uint64_t* buffer, std::uint32_t n)
{
    return startRow() && readRowItems<std::uint64_t, std::int64_t>(*this, buffer, n);
}

bool TiffFileStruct::readStripRow(double* buffer, std::uint32_t n)
{
    return startRow() && readRowItems<double, std::int64_t>(*this, buffer, n);
}

namespace {

template <class Stored, class Item>
bool readBlockItems(TiffFileStruct& tiff, bool opened, Item* buffer, std::uint32_t n)
{
    if (opened && tiff.floatPredicted()) {
        const std::size_t samples = tiff.planarConfiguration == 2 ? 1 : tiff.samplesPerPixel;
        // The predictor restarts on each tile row, so the row length comes from the tile: 256
        // pixels of 3 samples of 4 bytes are 3072 bytes. Predicted blocks must therefore be tiles,
        // as a tileWidth of 0 makes readPredictedFloats fail.
        const std::size_t rowBytes = std::size_t(tiff.tileWidth) * samples * (tiff.bitsPerSample / 8);
        return tiff.readPredictedFloats(buffer, std::size_t(n) * sizeof(Item), rowBytes);
    }
    return opened && tiff.codecReadArray(reinterpret_cast<Stored*>(buffer), int(n)) == int(n);
}

} // namespace

bool TiffFileStruct::readNextBlock(std::uint16_t* buffer, std::uint32_t n)
{
    bool ok = false;
    // Block reads advance nextStripIndex but leave rowsReadInStrip alone, so they should not be
    // mixed with row reads on the same image.
    seekToNextBlock(ok);
    return readBlockItems<std::int16_t>(*this, ok, buffer, n);
}

bool TiffFileStruct::readNextBlock(U24* buffer, std::uint32_t n)
{
    bool ok = false;
    seekToNextBlock(ok);
    return readBlockItems<I24>(*this, ok, buffer, n);
}

bool TiffFileStruct::readNextBlock(std::uint32_t* buffer, std::uint32_t n)
{
    bool ok = false;
    seekToNextBlock(ok);
    return readBlockItems<std::int32_t>(*this, ok, buffer, n);
}

bool TiffFileStruct::readNextBlock(float* buffer, std::uint32_t n)
{
    bool ok = false;
    seekToNextBlock(ok);
    return readBlockItems<std::int32_t>(*this, ok, buffer, n);
}

bool TiffFileStruct::readNextBlock(std::uint64_t* buffer, std::uint32_t n)
{
    bool ok = false;
    seekToNextBlock(ok);
    return readBlockItems<std::int64_t>(*this, ok, buffer, n);
}

bool TiffFileStruct::readNextBlock(std::uint8_t* buffer, std::uint32_t n)
{
    bool ok = false;
    seekToNextBlock(ok);
    // No predictor branch is needed, since readLayout admits predictor 3 only for samples of 16
    // bits or more.
    return ok && codecReadBytes(buffer, int(n)) == int(n);
}

namespace {

// The n bits from bit n * i, most significant first, out of the three
// bytes from the sample's first byte.
template <unsigned N>
unsigned packed(const std::uint8_t* row, std::uint32_t i)
{
    // Computed in 64 bits because the bit position of a far sample can pass 32 bits.
    const std::uint64_t bit = std::uint64_t(i) * N;
    const std::uint8_t* p = row + (bit >> 3);
    const unsigned shift = unsigned(bit & 7);
    std::uint32_t word = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8);
    // The third byte is touched only if the sample reaches it, while the second is always read;
    // this is why the caller needs just one spare byte.
    if (shift + N > 16)
        word |= p[2];
    // For N = 10 and i = 1 the sample starts at bit 10, so p is row + 1 and shift is 2. Bytes 3F
    // F0 there give the word 3FF000, and shifting right by 12 leaves 1023.
    return (word >> (24 - shift - N)) & ((1u << N) - 1);
}

} // namespace

unsigned packedSample3(const std::uint8_t* row, std::uint32_t i) { return packed<3>(row, i); }
unsigned packedSample5(const std::uint8_t* row, std::uint32_t i) { return packed<5>(row, i); }
unsigned packedSample6(const std::uint8_t* row, std::uint32_t i) { return packed<6>(row, i); }
unsigned packedSample7(const std::uint8_t* row, std::uint32_t i) { return packed<7>(row, i); }
unsigned packedSample9(const std::uint8_t* row, std::uint32_t i) { return packed<9>(row, i); }
unsigned packedSample10(const std::uint8_t* row, std::uint32_t i) { return packed<10>(row, i); }
unsigned packedSample11(const std::uint8_t* row, std::uint32_t i) { return packed<11>(row, i); }
unsigned packedSample13(const std::uint8_t* row, std::uint32_t i) { return packed<13>(row, i); }
unsigned packedSample14(const std::uint8_t* row, std::uint32_t i) { return packed<14>(row, i); }
unsigned packedSample15(const std::uint8_t* row, std::uint32_t i) { return packed<15>(row, i); }

namespace {

float fromBits(std::uint32_t bits)
{
    float f;
    // Copying the bits avoids the undefined behaviour of reading an integer through a float
    // pointer.
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

float halfToFloat(std::uint16_t h)
{
    const std::uint32_t sign = std::uint32_t(h & 0x8000u) << 16;
    const std::uint32_t e = (h >> 10) & 0x1Fu;
    const std::uint32_t m = h & 0x3FFu;
    // Zero and subnormals have no implicit leading one, so the value is the mantissa times 2^-24.
    // Negating keeps the sign of a negative zero.
    if (e == 0) {
        const float v = float(m) * 0x1p-24f;
        return sign ? -v : v;
    }
    if (e == 31)
        return fromBits(sign | 0x7F800000u | (m << 13));
    // The exponent moves from bias 15 to 127, so 112 is added, and the mantissa widens from 10 to
    // 23 bits. 0x3C00 has e = 15, which becomes 127, giving 1.0.
    return fromBits(sign | ((e + 112) << 23) | (m << 13));
}

float float24ToFloat(std::uint32_t x)
{
    const std::uint32_t sign = (x & 0x800000u) << 8;
    const std::uint32_t e = (x >> 16) & 0x7Fu;
    const std::uint32_t m = x & 0xFFFFu;
    if (e == 0) {
        // The smallest normal exponent is -62 and the mantissa has 16 bits, so one unit is 2^-78.
        const float v = float(m) * 0x1p-78f;
        return sign ? -v : v;
    }
    if (e == 127)
        return fromBits(sign | 0x7F800000u | (m << 7));
    // The bias changes from 63 to 127, hence 64. 0x3F0000 has e = 63 and becomes 1.0. Bits above
    // the 24th are ignored by the masks.
    return fromBits(sign | ((e + 64) << 23) | (m << 7));
}

float normalizeFloat32(float x)
{
    // The negated test matters: a NaN fails every comparison, so x <= 0 would let it through to
    // the return below.
    if (!(x > 0.0f))
        return 0.0f; // negatives, zero and NaN
    return x > 1.0f ? 1.0f : x;
}

float normalizeFloat16(std::uint16_t h)
{
    return normalizeFloat32(halfToFloat(h));
}

float normalizeFloat24(const std::uint8_t* p)
{
    return normalizeFloat32(float24ToFloat(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                           (std::uint32_t(p[2]) << 16)));
}

int elementSize(int typeCode)
{
    // A negative code holds a power of two in its complement: -1 gives 1 byte, -2 gives 2 and -3
    // gives 4. Other codes are the size itself.
    return typeCode < 0 ? 1 << ~typeCode : typeCode;
}

} // namespace Orvik::Document::FileFormat
