// The layer and mask section on the save side (records, their extra data
// and tagged blocks, the channel data) and the reading of layer channel
// data for the records the layer section reader made. A damaged channel
// keeps the rows read before the damage and is counted; a cancel ends the
// load at once.

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "platform/CodePage.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Tile.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// The largest length a four-byte field can hold; anything above it can only be stored in the large
// format's eight-byte fields.
constexpr std::uint64_t kMaxPsdLength = 0xFFFFFFFFu;

// Writes a length in the width the file variant uses: eight bytes when large, four otherwise.
// Rewriting a length in place relies on this width depending on the variant alone, never on the
// value, so a zero written first reserves exactly the room the final number needs.
void writeLength(PsdFileStruct& s, std::uint64_t length)
{
    if (s.isLarge()) {
        s.writeU64(length);
        return;
    }
    if (length > kMaxPsdLength)
        throwFileFormatError("Image is too large!");
    s.writeU32(std::uint32_t(length));
}

// The channel's samples within rect: its tiles shared, rect kept as the area.
void shareCropped(PsdChannelEntry& entry, const DataChannel& source, const IRect& rect)
{
    // An empty area in an entry means the whole channel, so an empty crop can't be stored as an
    // area: it would bring back every sample. A channel of no size stands for it instead, and
    // writeChannelRows then stores the compression code alone.
    if (rect.isEmpty()) {
        entry.channel = SharedPtr<DataChannel>(new DataChannel(ISize{0, 0}, source.type()));
        return;
    }
    entry.channel = SharedPtr<DataChannel>(new DataChannel(source));
    entry.area = rect;
}

// One layer channel: the compression code, row counts with run-length, rows.
qint64 writeChannelRows(PsdFileStruct& s, const DataChannel& channel, const IRect& area, int channelId,
                        int compression, bool cmyk)
{
    s.setCompression(compression);
    s.writeU16(std::uint16_t(compression));
    // The same convention as in PsdChannelEntry: an empty area selects the whole channel.
    const IRect part = area.isEmpty() ? channel.rect() : area;
    const int w = part.width();
    const int h = part.height();
    // No rows to store: the two bytes are the compression code just written, which is the length
    // the record must state.
    if (w <= 0 || h <= 0)
        return 2;
    const bool large = s.isLarge();
    // CMYK colour samples are stored inverted, transparency and masks as they are. Float samples
    // are left alone too; readLayerChannel makes the same exceptions, and the two must stay in
    // step for a file to load as it was saved.
    const bool invert = cmyk && channelId != DataStorage::kChAlpha && channelId != DataStorage::kChMask &&
                        channel.type() != DataStorage::kTypeFloat;
    const bool labAB = isPsdLabAB(channelId);
    const int esize = channel.elementSize();
    const std::size_t rowBytes = std::size_t(w) * std::size_t(esize);
    // Samples are fetched 64 rows at a time. With 150 rows the fetches happen at y = 0, 64 and
    // 128, the last one covering only rows 128 to 149. The band is a copy, so the changes made to
    // its rows below don't reach the channel, whose tiles may be shared with the document.
    constexpr int kBand = 64;
    std::vector<std::uint8_t> band(rowBytes * std::size_t(std::min(h, kBand)));
    std::vector<std::uint8_t> packed;
    std::vector<std::uint32_t> counts;
    const qint64 countsAt = s.pos();
    qint64 counted = 0;
    // The row counts come before the packed rows but are known only after packing, so zeros hold
    // their place. A row count takes two bytes, or four in a large file: 100 rows reserve 200 or
    // 400 bytes.
    if (compression == 1) {
        std::vector<std::uint8_t> zeros(std::size_t(h) * (large ? 4 : 2));
        s.writeBytes(zeros.data(), int(zeros.size()));
        counted = qint64(zeros.size());
    }
    qint64 data = 0;
    for (int y = 0; y < h; ++y) {
        if (y % kBand == 0)
            DataStorage::getData(
                channel, IRect(part.left, part.top + y, part.right, part.top + std::min(h, y + kBand)),
                band.data(), unsigned(rowBytes));
        // The row's place within the current band, not within the channel: row 130 is the third
        // row of the band that starts at 128.
        std::uint8_t* const row = band.data() + std::size_t(y % kBand) * rowBytes;
        if (esize == 1 && invert)
            for (std::size_t x = 0; x < rowBytes; ++x)
                row[x] = std::uint8_t(255 - row[x]);
        if (esize == 2 && invert) {
            auto* p = reinterpret_cast<std::uint16_t*>(row);
            for (int x = 0; x < w; ++x)
                p[x] = std::uint16_t(65535 - p[x]);
        }
        if (esize == 2 && labAB) {
            auto* p = reinterpret_cast<std::uint16_t*>(row);
            for (int x = 0; x < w; ++x)
                p[x] = labToFile16(p[x]);
        }
        // Run-length packing works on plain bytes, so wider samples must be put in big-endian
        // order first. The codec calls in the other branches take the samples in native order
        // instead.
        if (compression == 1) {
            if (esize == 2) {
                auto* p = reinterpret_cast<std::uint16_t*>(row);
                for (int x = 0; x < w; ++x)
                    p[x] = qToBigEndian(p[x]);
            } else if (esize == 4) {
                auto* p = reinterpret_cast<std::uint32_t*>(row);
                for (int x = 0; x < w; ++x)
                    p[x] = qToBigEndian(p[x]);
            }
            packed.clear();
            packBitsRow(row, rowBytes, packed);
            // The row counts of a file that isn't large are 16-bit; a longer packed row would be
            // cut short in the table and make the rows after it unreadable.
            if (!large && packed.size() > 0xFFFF)
                throwFileFormatError("Image is too large!");
            counts.push_back(std::uint32_t(packed.size()));
            if (s.writeBytes(packed.data(), int(packed.size())) != int(packed.size()))
                throwFileFormatError("Write error!");
            data += qint64(packed.size());
        } else if (esize == 2) {
            data += s.codecWriteArray(reinterpret_cast<const std::uint16_t*>(row), w);
        } else if (esize == 4) {
            data += s.codecWriteArray(reinterpret_cast<const float*>(row), w);
        } else {
            data += s.codecWriteBytes(row, int(rowBytes));
        }
    }
    // What the codec still writes when it is finished belongs to this channel's length as well, so
    // it is added before the total is returned.
    data += s.getCodec()->finish();
    if (compression == 1) {
        // Go back and fill in the reserved row counts, then return to the end; without that last
        // seek the next channel would overwrite this one's rows.
        const qint64 end = s.pos();
        s.seek(countsAt);
        for (std::uint32_t c : counts) {
            if (large)
                s.writeU32(c);
            else
                s.writeU16(std::uint16_t(c));
        }
        s.seek(end);
    }
    // The full stored length: packed data, the row count table if there is one, and two bytes for
    // the compression code.
    return data + counted + 2;
}

// Appends v with its high byte first, for bodies built in memory rather than written through the
// stream.
void putU32(QByteArray& out, std::uint32_t v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Rounds to the nearest signed 16-bit value and returns its bit pattern. Values out of range are
// clamped and a value that isn't finite becomes 0, since rounding it would give no defined result.
// For example, -30.2 becomes -30 and is written as 0xFFE2.
std::uint16_t roundedU16(double v)
{
    return std::uint16_t(std::int16_t(std::clamp<long>(std::isfinite(v) ? std::lround(v) : 0, -32768, 32767)));
}

// The inverse of the reader's conversions: degrees, percent, range edges
// moved by 180 degrees; colourising is not kept in this block.
void writeHueSaturation(PsdFileStruct& s, const Adjustment_HueSaturation& hs)
{
    constexpr double kDegrees = 57.29578;
    // Entry 0 applies to the whole image and has no edges; entries 1 to 6 are the colour ranges.
    // The caller announces a fixed 100 bytes for this block: 10 for the head and the three zero
    // words, 6 for entry 0 and 6 times 14 for the ranges. A field added or removed here must
    // change that number too.
    const Adjustment_HueSaturation::sRange* ranges = hs.params.ranges;
    s.writeU16(2);
    s.writeU8(0);
    s.writeU8(0);
    for (int i = 0; i < 3; ++i)
        s.writeU16(0);
    s.writeU16(roundedU16(double(ranges[0].hue) * kDegrees));
    s.writeU16(roundedU16(double(ranges[0].saturation) * 100.0));
    s.writeU16(roundedU16(double(ranges[0].lightness) * 100.0));
    for (int i = 1; i <= 6; ++i) {
        const auto& g = ranges[i];
        // The shift follows the conversion to degrees, so an edge of 0 is written as 180 and one
        // of -90 degrees as 90.
        for (float edge : {g.edge0, g.edge1, g.edge2, g.edge3})
            s.writeU16(roundedU16(double(edge) * kDegrees + 180.0));
        s.writeU16(roundedU16(double(g.hue) * kDegrees));
        s.writeU16(roundedU16(double(g.saturation) * 100.0));
        s.writeU16(roundedU16(double(g.lightness) * 100.0));
    }
}

} // namespace

// Writes the body of the type block from the tree: the transform, the text descriptor, the warp
// descriptor and the rectangle, each descriptor preceded by its version numbers. The caller writes
// the block's key and length around it. Returns the bytes written, 0 without a tree.
qint64 PsdFileStruct::writeTypeToolBlock(const PsdLayerRecord& r)
{
    const ContainerNode::ptr_t& t = r.typeTool;
    if (!t)
        return 0;
    const qint64 start = pos();
    writeU16(1);
    if (const DataNode::ptr_t transform = t->getData(QByteArrayLiteral("Transform")))
        for (const QVariant& v : transform->values())
            writeDouble(v.toDouble());
    writeU16(50);
    writeU32(16);
    QByteArray body;
    // The version numbers above are written even when the tree has no text descriptor; only the
    // descriptor's own bytes are left out then. The warp below is handled the same way.
    const ContainerNode::ptr_t text = t->getChild(QByteArrayLiteral("TxLr"));
    if (text && !(text->children().empty() && text->dataNodes().empty()))
        writeDescriptorObject(body, *text);
    writeBytes(body.constData(), body.size());
    writeU16(1);
    writeU32(16);
    // The buffer is reused, so it must be emptied or the text descriptor would be written a second
    // time in front of the warp.
    body.clear();
    const ContainerNode::ptr_t warp = t->getChild(QByteArrayLiteral("warp"));
    if (warp && !(warp->children().empty() && warp->dataNodes().empty()))
        writeDescriptorObject(body, *warp);
    writeBytes(body.constData(), body.size());
    if (const DataNode::ptr_t rect = t->getData(QByteArrayLiteral("Rectangle")))
        for (const QVariant& v : rect->values())
            writeFloat(v.toFloat());
    if ((pos() - start) % 2 != 0)
        writeU8(0);
    return pos() - start;
}

// Builds the one layer record for a picture that comes as a plane without a layer tree. The record
// is reset first, so nothing of its earlier contents survives.
void PsdFileStruct::layerRecordFromPlane(PsdLayerRecord& record, const PixelPlane& plane)
{
    record = PsdLayerRecord();
    record.id = 1;
    record.name = QCoreApplication::translate("Document", "Layer %1").arg(1);
    record.rect = plane.rect();
    record.nameSource = psdCode("layr");
    record.flags = 8;
    if (const DataChannel* alpha = plane.getChannel(DataStorage::kChAlpha)) {
        // With transparency the layer shrinks to the bounds of what the alpha channel holds. The
        // colour channels below are cropped to the same rectangle, because the file stores one
        // rectangle for all of them. If the alpha channel has no content, the rectangle is empty
        // and each channel is stored with no samples.
        record.rect = DataChannel::dataBounds(*alpha, plane.rect());
        PsdChannelEntry entry;
        entry.psdId = -1;
        entry.channelId = DataStorage::kChAlpha;
        shareCropped(entry, *alpha, record.rect);
        record.channels.push_back(entry);
    }
    std::int16_t n = 0;
    for (int id : plane.getChannels(DataStorage::ChannelSet(DataStorage::kColorGroupMask))) {
        PsdChannelEntry entry;
        // File ids count the colour channels from 0 in the order the plane lists them, whatever
        // the program's own ids are.
        entry.psdId = n++;
        entry.channelId = id;
        shareCropped(entry, *plane.getChannel(id), record.rect);
        record.channels.push_back(entry);
    }
}

// Writes the layer count and all records, and returns their size. It runs twice per save: once to
// take up the room, and again over the same bytes when writeLayerChannels has set the channel
// lengths. Both passes must therefore produce the same number of bytes, so nothing written here
// may depend on those lengths except the fixed-width fields themselves.
qint64 PsdFileStruct::writeLayerRecords()
{
    const qint64 start = pos();
    // Sides are measured in 64 bits because the difference of two 32-bit edges can overflow. All
    // records are checked before the first byte is written.
    const auto tooWide = [](const IRect& r) {
        return std::int64_t(r.right) - r.left > kMaxLayerSide || std::int64_t(r.bottom) - r.top > kMaxLayerSide;
    };
    for (const PsdLayerRecord& r : layerRecords)
        if (tooWide(r.rect) || tooWide(r.maskRect))
            throwFileFormatError("Image is too large!");
    const int count = int(layerRecords.size());
    // A negative count tells readers that the first alpha channel of the merged image is its
    // transparency: three layers are then written as 0xFFFD.
    writeU16(std::uint16_t(mergedTransparency ? -count : count));
    for (const PsdLayerRecord& r : layerRecords) {
        writeU32(std::uint32_t(r.rect.top));
        writeU32(std::uint32_t(r.rect.left));
        writeU32(std::uint32_t(r.rect.bottom));
        writeU32(std::uint32_t(r.rect.right));
        writeU16(std::uint16_t(r.channels.size()));
        for (const PsdChannelEntry& e : r.channels) {
            writeU16(std::uint16_t(e.psdId));
            // Still provisional on the first pass; the second pass writes the length that
            // writeLayerChannels measured.
            writeLength(*this, e.length);
        }
        writeU32(psdCode("8BIM"));
        const std::uint32_t key = blendModeToKey(r.blendMode);
        // Pass-through isn't stored in the record itself, which says normal instead. The section
        // block in writeLayerTaggedBlocks carries the group's real mode.
        writeU32(key == psdCode("pass") ? psdCode("norm") : key);
        // Clamped and rounded to a byte: an opacity of 0.5 gives 127.5 and is stored as 128.
        writeU8(std::uint8_t(std::lround(std::clamp(double(r.opacity), 0.0, 1.0) * 255.0)));
        writeU8(r.clipping);
        writeU8(r.flags);
        writeU8(0);
        writeLayerExtraData(r);
    }
    return pos() - start;
}

// Writes the variable part of a record: mask data, blending ranges, name and tagged blocks. A zero
// goes in for the length and is replaced once the blocks' size is known. Returns the size with
// that length field included.
qint64 PsdFileStruct::writeLayerExtraData(const PsdLayerRecord& r)
{
    const qint64 start = pos();
    writeU32(0);
    // Bytes the mask data takes, its own length field included: 4 when there is no mask, 24 with
    // the 20-byte body.
    qint64 mask = 4;
    if (!r.maskRect.isEmpty()) {
        writeU32(20);
        writeU32(std::uint32_t(r.maskRect.top));
        writeU32(std::uint32_t(r.maskRect.left));
        writeU32(std::uint32_t(r.maskRect.bottom));
        writeU32(std::uint32_t(r.maskRect.right));
        writeU8(r.maskColor);
        writeU8(r.maskFlags);
        writeU16(0);
        mask = 24;
    } else {
        writeU32(0);
    }
    // Ten ranges of four bytes: the layer's own pair, then a pair for each of four channels.
    // Channels the record has no ranges for get the neutral pair, so the size stays 40.
    writeU32(40);
    writeBytes(r.sourceRange, 4);
    writeBytes(r.destinationRange, 4);
    static const std::array<std::uint8_t, 8> kRange = {0, 0, 255, 255, 0, 0, 255, 255};
    for (std::size_t i = 0; i < 4; ++i)
        writeBytes(i < r.channelRanges.size() ? r.channelRanges[i].data() : kRange.data(), 8);
    // The length prefix is a single byte, hence the cut at 255. The full name goes into the
    // Unicode block.
    const QByteArray name = Platform::toAnsiCodePage(r.name).left(255);
    writeU8(std::uint8_t(name.size()));
    writeBytes(name.constData(), name.size());
    // The length byte and the name together are padded to a multiple of four: a name of 7 bytes
    // takes 8 with no padding, one of 8 bytes takes 12 with three zeros.
    const int nameBytes = (name.size() + 1 + 3) & ~3;
    for (int i = name.size() + 1; i < nameBytes; ++i)
        writeU8(0);
    const qint64 blocks = writeLayerTaggedBlocks(r);
    // The 44 is the blending ranges' 40 bytes and their length field. This sum must match what was
    // written above, since readers use it to find the next record.
    const qint64 extra = nameBytes + blocks + mask + 44;
    const qint64 end = pos();
    seek(start);
    writeU32(std::uint32_t(extra));
    seek(end);
    return extra + 4;
}

// Writes the record's tagged blocks, each a signature, a key, a length and a body, and returns
// their total size. Blocks of known size use header or header4; the others go between open and
// close, which fill in the length afterwards.
qint64 PsdFileStruct::writeLayerTaggedBlocks(const PsdLayerRecord& r)
{
    const qint64 start = pos();
    const auto header4 = [&](std::uint32_t key, std::uint32_t length) {
        writeU32(psdCode("8BIM"));
        writeU32(key);
        writeU32(length);
    };
    const auto header = [&](const char(&key)[5], std::uint32_t length) { header4(psdCode(key), length); };
    {
        const QString& name = r.name;
        const std::uint32_t units = std::uint32_t(name.size());
        // The character count and the UTF-16 units, padded to a multiple of four with the padding
        // counted in the length. Three units make 4 + 6 = 10 bytes, so the length is 12 and two
        // zeros follow.
        const std::uint32_t length = (4 + 2 * units + 3) & ~3u;
        header("luni", length);
        writeU32(units);
        for (const QChar c : name)
            writeU16(c.unicode());
        for (std::uint32_t i = 4 + 2 * units; i < length; ++i)
            writeU8(0);
    }
    if (const Adjustment* a = r.adjustment.data()) {
        if (a->GetType() == Adjustment::TypeHueSaturation) {
            header("hue2", 100);
            writeHueSaturation(*this, static_cast<const Adjustment_HueSaturation&>(*a));
        } else if (a->GetType() == Adjustment::TypeInvert) {
            // Inversion has no settings, so the key with an empty body is all there is to store.
            header("nvrt", 0);
        } else {
            qCDebug(fileFormatLog()) << "Unknown Adjustment Type: " << a->GetType();
        }
    }
    header("lnsr", 4);
    writeU32(r.nameSource);
    header("lyid", 4);
    writeU32(r.id);
    // Any stored value under 255 is written, or a fill of 253 or 254 read
    // from a file would be lost.
    const std::uint8_t fill = std::uint8_t(std::clamp(r.fillOpacity, 0.0f, 1.0f) * 255.0f);
    if (fill < 255) {
        header("iOpa", 4);
        writeU8(fill);
        writeU8(0);
        writeU16(0);
    }
    if (r.sectionType != 0) {
        // A group's end record carries only its type. The group record itself adds its blend mode,
        // the one place where pass-through is kept.
        if (r.sectionType == 3) {
            header("lsct", 4);
            writeU32(r.sectionType);
        } else {
            header("lsct", 12);
            writeU32(r.sectionType);
            writeU32(psdCode("8BIM"));
            writeU32(blendModeToKey(r.blendMode));
        }
    }
    if (r.blendClipped != 0) {
        header("clbl", 4);
        writeU8(r.blendClipped);
        writeU8(0);
        writeU16(0);
    }
    {
        header("lspf", 4);
        // The program's lock bits are in a different order from the file's. Transparency 4 becomes
        // 1, pixels 2 stays 2 and position 1 becomes 4, so locks of 6 are stored as 3. A full lock
        // replaces the single bits with the top bit alone.
        std::uint32_t v = 0;
        if (r.locks & 0x10) {
            v = 0x80000000u;
        } else {
            if (r.locks & 4)
                v |= 1;
            if (r.locks & 2)
                v |= 2;
            if (r.locks & 1)
                v |= 4;
        }
        writeU32(v);
    }
    // Lists the colour channels excluded from blending by their file index, four bytes each; two
    // excluded channels make a length of 8. Without exclusions the block is left out.
    if (!r.blendingRestrictions.empty()) {
        header("brst", std::uint32_t(4 * r.blendingRestrictions.size()));
        for (std::uint32_t n : r.blendingRestrictions)
            writeU32(n);
    }
    // Blocks whose length is known once written: a zero length first.
    const auto open = [&](std::uint32_t key) {
        writeU32(psdCode("8BIM"));
        writeU32(key);
        const qint64 at = pos();
        writeU32(0);
        return at;
    };
    // Readers of the format take block lengths as even: an odd body gets a
    // zero byte inside its length.
    const auto close = [&](qint64 at) {
        // The length counts neither itself nor the key, hence the 4. A body of 7 bytes gets one
        // zero and a stored length of 8.
        if ((pos() - at - 4) % 2 != 0)
            writeU8(0);
        const qint64 end = pos();
        seek(at);
        writeU32(std::uint32_t(end - at - 4));
        seek(end);
    };
    if (r.objectEffects && !r.objectEffects->children().empty()) {
        const qint64 at = open(psdCode("lfx2"));
        QByteArray body;
        putU32(body, 0);
        putU32(body, 16);
        writeDescriptorObject(body, *r.objectEffects);
        writeBytes(body.constData(), body.size());
        close(at);
    }
    if (r.typeTool && !(r.typeTool->children().empty() && r.typeTool->dataNodes().empty())) {
        const qint64 at = open(psdCode("TySh"));
        writeTypeToolBlock(r);
        close(at);
    }
    // Fill and stroke blocks go with shape layers only. PsdLayerVisitor sets this source after
    // fillRecord, which would otherwise leave the one for pixel layers in its place.
    if (r.nameSource == psdCode("shap")) {
        const auto block = [&](std::uint32_t key, const QByteArray& body) {
            const qint64 at = open(key);
            writeBytes(body.constData(), body.size());
            close(at);
        };
        if (!r.fillBlock.isEmpty())
            block(r.fillKey, r.fillBlock);
        if (!r.strokeBlock.isEmpty())
            block(psdCode("vstk"), r.strokeBlock);
    }
    if (r.vectorMask && r.vectorMask->data && r.vectorMask->data->paths) {
        const qint64 at = open(psdCode("vmsk"));
        writeU32(3);
        writeU32(r.vectorMaskFlags);
        const qint64 written =
            writePathRecords(*r.vectorMask->data->paths, r.vectorMask->data->GetTransform().matrix);
        // The version and flags above take eight bytes, so padding the path records to a multiple
        // of four aligns the whole body.
        for (qint64 i = written; i % 4 != 0; ++i)
            writeU8(0);
        close(at);
    }
    return pos() - start;
}

// Writes the channel data in the order of the records and their channel tables, and stores each
// measured length in its entry for the second pass of writeLayerRecords. The order matters: a
// reader finds a channel only by adding up the lengths before it.
qint64 PsdFileStruct::writeLayerChannels(int compression)
{
    qint64 total = 0;
    const bool cmyk = colorModel == 3;
    for (PsdLayerRecord& r : layerRecords)
        for (PsdChannelEntry& e : r.channels) {
            // A channel without data, as in group records, is just a compression code of 0, two
            // bytes long.
            if (!e.channel) {
                writeU16(0);
                e.length = 2;
            } else {
                e.length = std::uint64_t(
                    writeChannelRows(*this, *e.channel, e.area, e.channelId, compression, cmyk));
            }
            total += qint64(e.length);
        }
    return total;
}

// Writes the whole section: its length, the layer info, an empty global mask and, for deeper
// images, a tagged block with the layers. Lengths go in as zeros and are filled in by seeking
// back.
void PsdFileStruct::writeLayerAndMaskSection()
{
    const int lengthSize = isLarge() ? 8 : 4;
    const qint64 sectionStart = pos();
    writeLength(*this, 0);
    const qint64 infoStart = pos();
    writeLength(*this, 0);
    std::uint64_t infoLength = 0;
    // Records, channel data and padding to a multiple of four, then the records again with the
    // lengths now known. The returned size includes the padding, measured from the start of the
    // records and not from the start of the file.
    const auto writeInfo = [&](int compression) {
        const qint64 recordsStart = pos();
        writeLayerRecords();
        writeLayerChannels(compression);
        while ((pos() - recordsStart) % 4 != 0)
            writeU8(0);
        const qint64 end = pos();
        seek(recordsStart);
        writeLayerRecords();
        seek(end);
        return std::uint64_t(end - recordsStart);
    };
    // Only 8-bit layers go into the layer info, with run-length compression. Otherwise its length
    // stays 0, and layers of 16 or 32 bits follow in their own block after the global mask length.
    if (depth == 8 && !layerRecords.empty()) {
        infoLength = writeInfo(1);
        const qint64 end = pos();
        seek(infoStart);
        writeLength(*this, infoLength);
        seek(end);
    }
    writeU32(0);
    std::uint64_t blockLength = 0;
    bool block = false;
    if ((depth == 16 || depth == 32) && !layerRecords.empty()) {
        writeU32(psdCode("8BIM"));
        writeU32(depth == 16 ? psdCode("Lr16") : psdCode("Lr32"));
        const qint64 lengthAt = pos();
        writeLength(*this, 0);
        blockLength = writeInfo(3);
        const qint64 end = pos();
        seek(lengthAt);
        writeLength(*this, blockLength);
        seek(end);
        block = true;
    }
    // Everything after the section's own length field. With four-byte lengths, 1000 bytes of 8-bit
    // layer info give 4 + 1000 + 4 = 1008; the same amount in a 16-bit block gives 4 + 0 + 4 + 8 +
    // 4 + 1000 = 1020.
    const std::uint64_t section = std::uint64_t(lengthSize) + infoLength + 4 +
                                  (block ? 8 + std::uint64_t(lengthSize) + blockLength : 0);
    const qint64 end = pos();
    seek(sectionStart);
    writeLength(*this, section);
    seek(end);
}

// Reads the data of all channels in record order, between start and end, into new channels of the
// layer's or mask's size. Returns the sum of the stored lengths and leaves the position right
// after them.
qint64 PsdFileStruct::readLayerChannels(qint64 start, qint64 end)
{
    std::uint64_t sum = 0;
    for (PsdLayerRecord& r : layerRecords) {
        for (PsdChannelEntry& e : r.channels) {
            // Each channel's place comes from the stored lengths, not from where decoding stopped,
            // so a damaged channel doesn't shift the ones after it. A length that runs past the
            // end makes all later places meaningless and ends the load.
            const std::uint64_t at = std::uint64_t(start) + sum;
            if (at > std::uint64_t(end) || e.length > std::uint64_t(end) - at)
                throwPsdDamaged();
            // Added before any of the skips below, so a channel that isn't decoded still moves the
            // place of the next one.
            sum += e.length;
            if (!seek(qint64(at)))
                throwFileFormatError("Seek error!");
            DataChannel* target = nullptr;
            int id = e.channelId;
            // A mask without a rectangle but with more than the two-byte compression code has
            // samples after all; they are taken to cover the layer's rectangle.
            const auto fitMask = [&] {
                if (r.maskRect.isEmpty() && e.length > 2)
                    r.maskRect = r.rect;
            };
            const auto make = [&](PsdChannelEntry& slot, const IRect& rect) -> DataChannel* {
                const int w = std::max(rect.width(), 0);
                const int h = std::max(rect.height(), 0);
                checkImageSize(std::uint64_t(w), std::uint64_t(h));
                slot.channel = SharedPtr<DataChannel>(new DataChannel(ISize{w, h}, sampleType));
                return slot.channel.detach();
            };
            if (id == DataStorage::kChMask) {
                // Bit 3 says the real user mask is the one to use, so this channel isn't decoded.
                // Its entry receives the samples of the real one in the branch below.
                if (r.maskFlags & 8)
                    continue;
                fitMask();
                target = make(e, r.maskRect);
            } else if (id == DataStorage::kChExtra) {
                if (!(r.maskFlags & 8))
                    continue;
                // The real mask is stored in the ordinary mask's entry, found by id, so it works
                // whichever of the two comes first. Without such an entry the real mask is
                // dropped.
                auto mask = std::find_if(r.channels.begin(), r.channels.end(), [](const PsdChannelEntry& c) {
                    return c.channelId == DataStorage::kChMask;
                });
                if (mask == r.channels.end())
                    continue;
                if (r.realMaskRect.left || r.realMaskRect.top || r.realMaskRect.right ||
                    r.realMaskRect.bottom)
                    r.maskRect = r.realMaskRect;
                fitMask();
                target = make(*mask, r.maskRect);
                // From here on the samples count as an ordinary mask, which keeps readLayerChannel
                // from inverting them in a CMYK file.
                id = DataStorage::kChMask;
            } else {
                target = make(e, r.rect);
            }
            try {
                readLayerChannel(*target, id, end);
            } catch (const FileFormatError& error) {
                // A cancel arrives as the same error type as damage and is told apart by its
                // message alone. It must go on up, or the load would continue with the next
                // channel.
                if (error.message() == textCanceled())
                    throw;
                ++damagedChannels;
                qCWarning(fileFormatLog())
                    << "PSD: channel" << e.psdId << "of layer" << r.name << "is damaged:" << error.message();
            }
            // The codec is finished after damage too, so that its state isn't carried into the
            // next channel. An error here is ignored: the rows are stored by now and any damage
            // has been counted.
            try {
                getCodec()->finish();
            } catch (const FileFormatError&) {
            }
        }
        // The real mask's entries have served their purpose and go. When bit 3 is set but no real
        // mask was listed, the ordinary entry was skipped and has no channel, so it goes as well.
        const bool hasReal = std::any_of(r.channels.begin(), r.channels.end(), [](const PsdChannelEntry& c) {
            return c.channelId == DataStorage::kChExtra;
        });
        r.channels.erase(std::remove_if(r.channels.begin(), r.channels.end(),
                                        [&](const PsdChannelEntry& c) {
                                            return c.channelId == DataStorage::kChExtra ||
                                                   (c.channelId == DataStorage::kChMask &&
                                                    (r.maskFlags & 8) && !hasReal);
                                        }),
                         r.channels.end());
    }
    seek(start + qint64(sum));
    return qint64(sum);
}

// Decodes one channel from the current position into channel, which must already have its size.
// Rows are unpacked into row, converted into band and stored a band at a time. If it throws, the
// rows finished before that are already in the channel.
void PsdFileStruct::readLayerChannel(DataChannel& channel, int channelId, qint64 end)
{
    const int compression = readU16();
    // A compression code the stream doesn't accept is read as raw data.
    const int code = setCompression(compression) ? compression : 0;
    const int w = channel.width();
    const int h = channel.height();
    if (w <= 0 || h <= 0)
        return;
    // Bitmap images have layer samples of a full byte.
    const int stored = depth == 1 ? 8 : depth;
    const std::size_t rowBytes = std::size_t(w) * std::size_t(stored / 8);
    const bool large = isLarge();
    std::vector<std::uint32_t> counts;
    if (code == 1) {
        const std::uint64_t need = std::uint64_t(h) * (large ? 4 : 2);
        // The table must fit in what is left before memory is set aside for it. The negative case
        // is tested first because the cast to unsigned would turn it into a huge number.
        if (end - pos() < 0 || need > std::uint64_t(end - pos()))
            throwPsdDamaged();
        counts.resize(std::size_t(h));
        for (std::uint32_t& c : counts)
            c = large ? readU32() : readU16();
    } else if (code == 0 && std::uint64_t(h) * rowBytes > std::uint64_t(std::max<qint64>(0, end - pos()))) {
        throwFileFormatError("Read error!");
    }
    // The counterpart of the inversion in writeChannelRows, with the same exceptions for
    // transparency, masks and float samples.
    const bool invert = colorModel == 3 && channelId != DataStorage::kChAlpha &&
                        channelId != DataStorage::kChMask && depth != 32;
    const bool labAB = colorModel == 4 && isPsdLabAB(channelId);
    // Rows go to the channel a tile row at a time: each write settles its
    // tiles, which for a row at a time costs a tile's worth of work per row.
    const int bandRows = std::min(h, DataStorage::kTileSize);
    std::vector<std::uint8_t> row(rowBytes + 4), packed, band(rowBytes * std::size_t(bandRows) + 4);
    int bandTop = 0, done = 0;
    const auto flush = [&](int bottom) {
        // The band holds samples of sampleType, so a channel of another type can't take its bytes
        // and is left as it is.
        if (bottom > bandTop && channel.type() == sampleType)
            DataStorage::setData(channel, IRect(0, bandTop, w, bottom), band.data(), unsigned(rowBytes));
        bandTop = bottom;
    };
    try {
        for (int y = 0; y < h; ++y) {
            // The row's place in the band. It starts again from the top after each flush, because
            // flush moves bandTop down to the first row not yet stored.
            std::uint8_t* const out = band.data() + std::size_t(y - bandTop) * rowBytes;
            if (code == 1) {
                // Rows before one that runs past the section stay as read.
                if (qint64(counts[std::size_t(y)]) > end - pos())
                    throwPsdDamaged();
                packed.resize(counts[std::size_t(y)]);
                if (readBytes(packed.data(), int(packed.size())) != int(packed.size()))
                    throwFileFormatError("Read error!");
                const std::size_t o = unpackBitsRow(packed.data(), packed.size(), row.data(), rowBytes);
                // A packed row that unpacks to less than its width is filled up with zeros, or it
                // would show the end of the previous row.
                std::memset(row.data() + o, 0, rowBytes - o);
            } else if (code == 2 || code == 3) {
                int got = 0;
                if (stored == 16)
                    got = codecReadArray(reinterpret_cast<std::int16_t*>(row.data()), w);
                else if (stored == 32)
                    got = codecReadArray(reinterpret_cast<std::uint32_t*>(row.data()), w);
                else
                    got = codecReadBytes(row.data(), w);
                if (got != w)
                    throwFileFormatError("Read error!");
            } else if (readBytes(row.data(), int(rowBytes)) != int(rowBytes)) {
                throwFileFormatError("Read error!");
            }
            // Raw and run-length data come as the file's big-endian bytes, while the codec calls
            // for codes 2 and 3 deliver samples in native order. Swapping those as well would
            // scramble them.
            const bool swapped = code == 0 || code == 1;
            if (stored == 8) {
                for (std::size_t x = 0; x < rowBytes; ++x)
                    out[x] = invert ? std::uint8_t(255 - row[x]) : row[x];
            } else if (stored == 16) {
                auto* in = reinterpret_cast<const std::uint16_t*>(row.data());
                auto* o = reinterpret_cast<std::uint16_t*>(out);
                for (int x = 0; x < w; ++x) {
                    const std::uint16_t v = swapped ? qFromBigEndian(in[x]) : in[x];
                    o[x] = invert ? std::uint16_t(65535 - v) : labAB ? labFromFile16(v) : v;
                }
            } else {
                auto* in = reinterpret_cast<const std::uint32_t*>(row.data());
                auto* o = reinterpret_cast<float*>(out);
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t bits = swapped ? qFromBigEndian(in[x]) : in[x];
                    float f;
                    std::memcpy(&f, &bits, 4);
                    // Float samples are limited to 0 to 1: 1.7 becomes 1 and -0.2 becomes 0. A NaN
                    // fails the first comparison and so becomes 0 too.
                    o[x] = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
                }
            }
            // Set only when the row is fully converted, and before the progress update, so that an
            // exception from there still keeps this row.
            done = y + 1;
            if (done - bandTop == bandRows)
                flush(done);
            m_Progress->update();
        }
    } catch (...) {
        // Rows before the damage stay as read.
        flush(done);
        throw;
    }
    // Stores the rows of a last, shorter band; does nothing when the height is a whole number of
    // bands.
    flush(h);
}

} // namespace Orvik::Document::FileFormat
