// Reading the layer and mask section into layer records: headers, channel
// lists, mask and blending-range data, names and the tagged blocks the
// program understands. Every count and length is held to the bytes left in
// its record, block or section before anything is made for it, and every
// record resumes at its extra data's end whatever its blocks held.

#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "platform/CodePage.h"
#include "storage/ElementTypes.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Orvik::Document::FileFormat {

namespace {

// Maps a file channel number to the program's channel id, with 0 for one it has no place for. Each
// colour model owns its own run of ids: model 3 with psdId 2 gives 5 + 2 = 7, while model 2 with
// psdId 3 is out of range and gives 0. The three negative ids mean the same in models 1 to 4.
std::int32_t psdChannelId(int model, int psdId)
{
    if (psdId == -1)
        return model >= 1 && model <= 4 ? DataStorage::kChAlpha : 0;
    if (psdId == -2)
        return model >= 1 && model <= 4 ? DataStorage::kChMask : 0;
    if (psdId == -3)
        return model >= 1 && model <= 4 ? DataStorage::kChExtra : 0;
    switch (model) {
    case 1:
        return psdId == 0 ? 1 : 0;
    case 2:
        return psdId >= 0 && psdId <= 2 ? 2 + psdId : 0;
    case 3:
        return psdId >= 0 && psdId <= 3 ? 5 + psdId : 0;
    case 4:
        return psdId >= 0 && psdId <= 2 ? 9 + psdId : 0;
    default:
        return 0;
    }
}

// Keys whose blocks carry 64-bit lengths in PSB files.
bool psdLongKey(std::uint32_t key)
{
    // Callers pair this test with isLarge(), since in an ordinary PSD these keys have 32-bit
    // lengths too. Taking the wrong width would misread the length and lose the start of every
    // block after it.
    static const std::uint32_t kKeys[] = {psdCode("LMsk"), psdCode("Lr16"), psdCode("Lr32"), psdCode("Layr"),
                                          psdCode("Mt16"), psdCode("Mt32"), psdCode("Mtrn"), psdCode("Alph"),
                                          psdCode("FMsk"), psdCode("lnk2"), psdCode("FEid"), psdCode("FXid"),
                                          psdCode("PxSD")};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// Each value at most the next, working from the end.
void clampRange(std::uint8_t* r)
{
    // The last value stays as it is and the others are only lowered, so the order of the three
    // steps matters: {200, 100, 50, 255} becomes {50, 50, 50, 255}. r must point at four bytes.
    r[2] = std::min(r[2], r[3]);
    r[1] = std::min(r[1], r[2]);
    r[0] = std::min(r[0], r[1]);
}

// Big-endian fields of a block held in memory; reading past it is damage.
class BlockBytes {
public:
    // Keeps a reference, not a copy, so the byte array has to outlive this reader.
    explicit BlockBytes(const QByteArray& bytes) : m_Bytes(bytes) {}
    const char* take(std::size_t n)
    {
        // m_Pos never passes the size, so the subtraction cannot wrap; comparing n with the
        // remainder also avoids an overflowing m_Pos + n.
        if (n > std::size_t(m_Bytes.size()) - m_Pos)
            throwPsdDamaged();
        const char* p = m_Bytes.constData() + m_Pos;
        m_Pos += n;
        return p;
    }
    std::uint8_t u8() { return std::uint8_t(*take(1)); }
    std::uint16_t u16() { return qFromBigEndian<std::uint16_t>(reinterpret_cast<const uchar*>(take(2))); }
    std::uint32_t u32() { return qFromBigEndian<std::uint32_t>(reinterpret_cast<const uchar*>(take(4))); }
    double f64()
    {
        const std::uint64_t b = qFromBigEndian<quint64>(reinterpret_cast<const uchar*>(take(8)));
        double d;
        // The bits are copied after the byte swap, since the value is read as an integer first and
        // a pointer cast to double would break aliasing rules.
        std::memcpy(&d, &b, 8);
        return d;
    }
    float f32()
    {
        const std::uint32_t b = u32();
        float f;
        std::memcpy(&f, &b, 4);
        return f;
    }
    // One descriptor object into tree.
    void descriptor(ContainerNode& tree)
    {
        // The reader sees just the bytes not yet taken, and its own position is added afterwards
        // so that fields behind the descriptor can be read. If readObject throws, m_Pos stays at
        // the descriptor's start.
        DescriptorReader r(m_Bytes.constData() + m_Pos, std::size_t(m_Bytes.size()) - m_Pos);
        r.readObject(tree);
        m_Pos += r.pos();
    }

private:
    const QByteArray& m_Bytes;
    std::size_t m_Pos = 0;
};

} // namespace

// Expects offset at the section's length field. The section bounds and the merged transparency are
// set on each call; layer records, channels and global blocks are read only when records is true.
// On that full path the position ends at layerSectionEnd.
void PsdFileStruct::readLayerAndMaskInfo(qint64 offset, bool records)
{
    if (!seek(offset))
        throwFileFormatError("Seek error!");
    const int lengthSize = isLarge() ? 8 : 4;
    const std::uint64_t length = isLarge() ? readU64() : readU32();
    requireBytes(length);
    // The stored length does not count its own field: offset 100 with length 50 ends at 154 in a
    // PSD and at 158 in a PSB. The merged image starts right there.
    layerSectionEnd = offset + qint64(length) + lengthSize;
    mergedImageOffset = layerSectionEnd;
    m_Progress->update();
    // Clamped at zero so that callers can cast the result to unsigned without a position past the
    // end turning into a huge count.
    const auto left = [&] { return std::max<qint64>(0, layerSectionEnd - pos()); };
    // Other writers mark merged transparency by the sign of the layer count
    // alone; it is looked at for the flat reads as well.
    if (left() >= lengthSize + 2) {
        // This is a look ahead: the position is kept and restored, because the full read below
        // starts again at the layer information's length.
        const qint64 at = pos();
        const std::uint64_t info = isLarge() ? readU64() : readU32();
        const std::size_t colours = colorModel == 1 ? 1 : colorModel == 3 ? 4 : 3;
        // 16- and 32-bit files leave the layer information empty and keep
        // the count, sign included, in their "Lr16" or "Lr32" block.
        const int count = info >= 2 ? std::int16_t(readU16()) : info == 0 ? extraLayerCount() : 0;
        // A negative count matters only if there is a channel beyond the colour ones. With
        // colorModel 3 that takes at least 5 channels, with colorModel 1 at least 2.
        layerCountNegative = count < 0 && colorMode != 2 && channelCount > colours;
        mergedTransparency = mergedHasTransparency();
        if (!seek(at))
            throwFileFormatError("Seek error!");
    }
    if (!records || length == 0)
        return;
    if (left() < lengthSize)
        throwPsdDamaged();
    const std::uint64_t info = isLarge() ? readU64() : readU32();
    // The layer information has to fit in what the section has left; checking it here also makes
    // the signed conversion for infoEnd harmless.
    if (info > std::uint64_t(left()))
        throwPsdDamaged();
    const qint64 infoEnd = pos() + qint64(info);
    if (info != 0) {
        readLayerRecords(infoEnd);
        // Channel data follows directly after the last record, so the position left by
        // readLayerRecords is the starting point. If the record list broke off early, that
        // position is already infoEnd and the span is empty.
        readLayerChannels(pos(), infoEnd);
        // Whatever the two readers consumed, the global mask length is found at infoEnd.
        if (!seek(infoEnd))
            throwFileFormatError("Seek error!");
    }
    if (left() >= 4) {
        const std::uint32_t mask = readU32();
        if (mask > std::uint64_t(left()))
            throwPsdDamaged();
        // The global layer mask data is not kept; it is stepped over to reach the tagged blocks,
        // which take the rest of the section.
        skip(mask);
        readGlobalTaggedBlocks(left());
    }
    // Runs after the global blocks because the records may have come from an "Lr16" or "Lr32"
    // block there rather than from the layer information.
    if (!layerRecords.empty())
        groupAdjustmentLayers();
    if (!seek(layerSectionEnd))
        throwFileFormatError("Seek error!");
}

// Walks the global tagged blocks to the first "Lr16" or "Lr32" and returns its signed layer count.
// It starts at the global mask length, just after an empty layer information. Anything that does
// not fit yields 0 instead of an exception, and the position is left wherever the walk stopped, so
// the caller has to seek back.
int PsdFileStruct::extraLayerCount()
{
    if (layerSectionEnd - pos() < 4)
        return 0;
    const std::uint32_t mask = readU32();
    if (mask > std::uint64_t(layerSectionEnd - pos()) || !seek(pos() + qint64(mask)))
        return 0;
    // Twelve bytes are the smallest block: signature, key and a 32-bit length. A wide length needs
    // four more, which is tested separately below.
    while (pos() + 12 <= layerSectionEnd) {
        const std::uint32_t signature = readU32();
        if (signature != psdCode("8BIM") && signature != psdCode("8B64"))
            return 0;
        const std::uint32_t key = readU32();
        const bool wide = isLarge() && psdLongKey(key);
        if (wide && pos() + 8 > layerSectionEnd)
            return 0;
        const std::uint64_t size = wide ? readU64() : readU32();
        if (size > std::uint64_t(layerSectionEnd - pos()))
            return 0;
        if (key == psdCode("Lr16") || key == psdCode("Lr32"))
            return size >= 2 ? std::int16_t(readU16()) : 0;
        // Steps over the block with its padding, so size 5 moves on by 8, but not beyond the
        // section's end.
        if (!seek(std::min(layerSectionEnd, pos() + qint64((size + 3) / 4 * 4))))
            return 0;
    }
    return 0;
}

// Reads records from the current position and appends them to layerRecords, returning the bytes
// consumed. Two limits apply: need() holds the fixed fields to end, and within() holds the extra
// data to its own record. A record is appended only once it is complete, so an exception or an
// early end leaves no half-filled one.
qint64 PsdFileStruct::readLayerRecords(qint64 end)
{
    const qint64 start = pos();
    const auto need = [&](std::uint64_t n) {
        if (pos() > end || n > std::uint64_t(end - pos()))
            throwPsdDamaged();
    };
    need(2);
    // The sign only tells about merged transparency. Widening to int before abs keeps -32768
    // valid, as 32768.
    const int count = std::abs(int(std::int16_t(readU16())));
    // A record takes at least 34 bytes: a count above what is left is damage.
    need(std::uint64_t(count) * 34);
    const QString background = QCoreApplication::translate("Document", "Background");
    for (int i = 0; i < count; ++i) {
        PsdLayerRecord r;
        // The index serves as id unless an "lyid" block replaces it in readLayerBlock.
        r.id = std::uint32_t(i);
        need(18);
        // Held in 64 bits so that the differences below cannot overflow, for example with left at
        // -2147483648 and right at 2147483647.
        const std::int64_t top = std::int32_t(readU32());
        const std::int64_t left = std::int32_t(readU32());
        const std::int64_t bottom = std::int32_t(readU32());
        const std::int64_t right = std::int32_t(readU32());
        if (right < left || bottom < top || right - left > kMaxLayerSide || bottom - top > kMaxLayerSide)
            throwPsdDamaged();
        r.rect = IRect(int(left), int(top), int(right), int(bottom));
        const int channels = readU16();
        const int entrySize = isLarge() ? 10 : 6;
        // An entry is a 2-byte id plus a 4- or 8-byte length. The 16 covers what follows:
        // signature, blend key, four single bytes and the extra data's length. With the 18 bytes
        // before, that makes the 34 used above.
        need(std::uint64_t(channels) * entrySize + 16);
        bool alpha = false;
        r.channels.reserve(std::size_t(channels));
        for (int c = 0; c < channels; ++c) {
            PsdChannelEntry e;
            e.psdId = std::int16_t(readU16());
            e.length = isLarge() ? readU64() : readU32();
            e.channelId = psdChannelId(colorModel, e.psdId);
            alpha = alpha || e.psdId == -1;
            r.channels.push_back(std::move(e));
        }
        // Without a transparency channel the record starts with lock bits 4 and 1 set. An "lspf"
        // block later overwrites the whole value, including the bit taken from the flags below.
        if (!alpha)
            r.locks = 5;
        if (readU32() != psdCode("8BIM")) {
            // A record that is not one ends the list; the caller goes on at the
            // layer information's end.
            seek(end);
            return pos() - start;
        }
        r.blendMode = blendModeFromKey(readU32());
        r.opacity = float(readU8()) / 255.0f;
        r.clipping = readU8();
        r.flags = readU8();
        readU8();
        // The name source falls back to "layr" unless both flag bits are set; an "lnsr" block can
        // still replace it.
        if (!((r.flags & 8) && (r.flags & 16)))
            r.nameSource = psdCode("layr");
        if (r.flags & 1)
            r.locks |= 4;
        // The sense is inverted here: a clear bit in the file sets the bit in layerFlags.
        if (!(r.flags & 2))
            r.layerFlags |= 1;
        if (r.clipping)
            r.layerFlags |= 0x400;
        need(4);
        const std::uint32_t extra = readU32();
        need(extra);
        // The fixed point for the rest of this record: mask, ranges, name and blocks must stay
        // before it, and the next record is read from it.
        const qint64 extraEnd = pos() + qint64(extra);
        const auto within = [&](std::uint64_t n) {
            if (pos() > extraEnd || n > std::uint64_t(extraEnd - pos()))
                throwPsdDamaged();
        };
        const auto readRect = [&](IRect& out) {
            const std::int32_t t = std::int32_t(readU32()), l = std::int32_t(readU32());
            const std::int32_t b = std::int32_t(readU32()), rr = std::int32_t(readU32());
            out = IRect(l, t, rr, b);
        };
        // Layer mask data.
        within(4);
        const std::uint32_t maskLength = readU32();
        within(maskLength);
        // 18 bytes are a rectangle of 16, the colour and the flags. Shorter data holds no mask and
        // is just skipped.
        if (maskLength >= 18) {
            readRect(r.maskRect);
            if (std::int64_t(r.maskRect.right) - r.maskRect.left > kMaxLayerSide ||
                std::int64_t(r.maskRect.bottom) - r.maskRect.top > kMaxLayerSide ||
                r.maskRect.right < r.maskRect.left || r.maskRect.bottom < r.maskRect.top)
                throwPsdDamaged();
            r.maskColor = readU8();
            r.maskFlags = readU8();
            if (!(r.maskFlags & 1))
                r.layerFlags |= 2;
            if (maskLength >= 36) {
                // The second colour and rectangle are taken from the end of the data, where they
                // fill the last 17 bytes, so anything optional in between is stepped over: 36
                // bytes skip 1, 40 bytes skip 5.
                skip(maskLength - 18 - 17);
                r.realMaskColor = readU8();
                readRect(r.realMaskRect);
                if (std::int64_t(r.realMaskRect.right) - r.realMaskRect.left > kMaxLayerSide ||
                    std::int64_t(r.realMaskRect.bottom) - r.realMaskRect.top > kMaxLayerSide ||
                    r.realMaskRect.right < r.realMaskRect.left || r.realMaskRect.bottom < r.realMaskRect.top)
                    throwPsdDamaged();
            } else {
                skip(maskLength - 18);
            }
        } else {
            skip(maskLength);
        }
        // Blending ranges.
        within(4);
        const std::uint32_t ranges = readU32();
        within(ranges);
        if (ranges < 8) {
            skip(ranges);
        } else {
            for (std::uint8_t& v : r.sourceRange)
                v = readU8();
            for (std::uint8_t& v : r.destinationRange)
                v = readU8();
            clampRange(r.sourceRange);
            clampRange(r.destinationRange);
            // What follows the first source and destination pair must divide into 8-byte entries,
            // one per channel; an uneven rest is skipped instead of being read out of step.
            if ((ranges - 8) % 8 != 0) {
                skip(ranges - 8);
            } else {
                // The pair already read counts as one of the eights: 48 bytes leave 5 entries.
                const std::size_t n = ranges / 8 - 1;
                if (n >= 5)
                    r.channelRanges.resize(n, {0, 0, 255, 255, 0, 0, 255, 255});
                for (std::size_t k = 0; k < n; ++k) {
                    std::array<std::uint8_t, 8>& e = r.channelRanges[k];
                    for (std::uint8_t& v : e)
                        v = readU8();
                    clampRange(e.data());
                    clampRange(e.data() + 4);
                }
            }
        }
        // Name, padded so that length byte and text fill a multiple of 4.
        within(1);
        const int nameLength = readU8();
        // The length byte is not included: 5 characters read 7 bytes, 8 with the length, and an
        // empty name still reads 3. The result is never below nameLength, so cutting the text out
        // later stays in bounds.
        const int padded = nameLength / 4 * 4 + 3;
        within(std::uint64_t(padded));
        const QByteArray nameBytes = readByteArray(padded);
        if (nameBytes.size() != padded)
            throwFileFormatError("Read error!");
        // A divider record is recognised by its name first, which covers records without an "lsct"
        // block; such a block, read later, has the last word on the type.
        if (nameBytes.startsWith("</Layer group>"))
            r.sectionType = 3;
        // Tagged blocks: "8BIM" and "8B64" both sign one; anything else ends them.
        QString unicodeName;
        while (pos() + 12 <= extraEnd) {
            const std::uint32_t signature = readU32();
            if (signature != psdCode("8BIM") && signature != psdCode("8B64"))
                break;
            const std::uint32_t key = readU32();
            const bool wide = isLarge() && psdLongKey(key);
            // The loop condition vouches for a 4-byte length only, so the wide one has to be
            // tested again.
            within(wide ? 8 : 4);
            const std::uint64_t length = wide ? readU64() : readU32();
            within(length);
            const qint64 blockStart = pos();
            if (key == psdCode("luni")) {
                if (length >= 4) {
                    const std::uint32_t units = readU32();
                    // The count is in UTF-16 units and is checked before the buffer is made: a
                    // block of 14 bytes can hold at most 5.
                    if (units > (length - 4) / 2)
                        throwPsdDamaged();
                    std::vector<std::uint16_t> text(units);
                    if (units && readArray(text.data(), int(units)) != int(units))
                        throwFileFormatError("Read error!");
                    if (units)
                        unicodeName = QString::fromUtf16(text.data(), int(units));
                }
            } else {
                readLayerBlock(r, key, qint64(length));
            }
            // Block readers may use less than the block holds, so the next one is found from the
            // stated length. It is taken as it stands, without the rounding to 4 done for the
            // global blocks.
            if (!seek(blockStart + qint64(length)))
                throwFileFormatError("Seek error!");
        }
        // Some writers end names with a NUL; it is no part of the name.
        while (unicodeName.endsWith(QChar(0)))
            unicodeName.chop(1);
        QByteArray pascal = nameBytes.left(nameLength);
        while (pascal.endsWith('\0'))
            pascal.chop(1);
        // The Unicode name wins over the code page one. A nameless record is called the background
        // only if it has no transparency channel and is no group record.
        if (!unicodeName.isEmpty())
            r.name = unicodeName;
        else if (!pascal.isEmpty())
            r.name = Platform::fromAnsiCodePage(pascal);
        else if (!alpha && r.sectionType == 0)
            r.name = background;
        if (!seek(extraEnd))
            throwFileFormatError("Seek error!");
        layerRecords.push_back(std::move(r));
        m_Progress->update();
    }
    return pos() - start;
}

// Reads one tagged block into r, starting at the block's data. It need not consume the whole
// length, as the caller seeks on afterwards. Blocks too short for their field leave the record's
// earlier value, and unknown keys are ignored.
void PsdFileStruct::readLayerBlock(PsdLayerRecord& r, std::uint32_t key, qint64 length)
{
    switch (key) {
    case psdCode("lnsr"):
        if (length >= 4)
            r.nameSource = readU32();
        break;
    case psdCode("lyid"):
        if (length >= 4) {
            const std::uint32_t id = readU32();
            // The stored id is used only when there are selected layer ids to match; otherwise the
            // record keeps its index.
            if (!selectedLayerIds.empty())
                r.id = id;
        }
        break;
    case psdCode("clbl"):
        if (length >= 1)
            r.blendClipped = readU8();
        break;
    case psdCode("iOpa"):
        if (length >= 1)
            r.fillOpacity = float(readU8()) / 255.0f;
        break;
    case psdCode("lsct"):
        if (length >= 4) {
            r.sectionType = readU32();
            // With 12 bytes or more, a signature and blend key follow the type, and that mode
            // replaces the one from the record header.
            if (length >= 12 && readU32() == psdCode("8BIM"))
                r.blendMode = blendModeFromKey(readU32());
        }
        break;
    case psdCode("lspf"):
        if (length >= 4) {
            const std::uint32_t v = readU32();
            r.locks = 0;
            // The top bit overrides all others. Otherwise bits 1 and 4 swap places and 2 stays: a
            // stored 1 becomes 4, and 5 stays 5.
            if (v & 0x80000000u)
                r.locks = 0x10;
            else
                r.locks = ((v & 1) ? 4u : 0u) | ((v & 2) ? 2u : 0u) | ((v & 4) ? 1u : 0u);
        }
        break;
    case psdCode("brst"):
        for (qint64 k = 0; k + 4 <= length; k += 4)
            r.blendingRestrictions.insert(readU32());
        break;
    case psdCode("hue2"):
        readHueSaturation(r, length);
        break;
    case psdCode("nvrt"):
        r.adjustment = Adjustment::ptr_t(new Adjustment_Invert);
        break;
    case psdCode("lfx2"):
    case psdCode("lfxs"):
    case psdCode("lmfx"):
    case psdCode("SoCo"):
    case psdCode("GdFl"):
    case psdCode("vscg"):
    case psdCode("vstk"):
    case psdCode("SoLd"):
    case psdCode("SoLE"):
    case psdCode("TySh"):
    case psdCode("PlLd"):
        readDescriptorBlock(r, key, length);
        break;
    case psdCode("lrFX"): {
        const QByteArray bytes = readByteArray(length);
        if (bytes.size() != int(length))
            throwFileFormatError("Read error!");
        r.legacyEffects = readLegacyEffects(bytes.constData(), std::size_t(bytes.size()), colorMode);
        break;
    }
    case psdCode("vmsk"):
    case psdCode("vsms"): {
        if (length < 8)
            break;
        // Two 32-bit fields precede the path records, hence the minimum of 8 and the length - 8
        // passed on.
        readU32();
        r.vectorMaskFlags = readU32();
        PsdPathRecord path;
        path.paths = SharedPtr<DataStorage::VPaths>(new DataStorage::VPaths);
        readPathResource(path, std::uint32_t(length - 8));
        // Cleared first, so a block without any path leaves the record with no vector mask, even
        // if an earlier block had set one.
        r.vectorMask = DocPath::ptr_t();
        if (!path.paths->paths().empty()) {
            DocPath::ptr_t mask(new DocPath);
            DocPath* p = mask.detach();
            p->data = DocPath::DataPtr::make();
            p->data.data()->paths = path.paths;
            p->data.data()->position = DPoint{path.originX, path.originY};
            // Paths and position have to be in place before the mask is rendered from them.
            p->RenderMask();
            r.vectorMask = mask;
        }
        break;
    }
    default:
        break;
    }
}

// Wraps clipped adjustment layers and what lies below them in groups of their own. Records run
// bottom to top, so the walk goes from the last one down, collects top first and reverses at the
// end. Take A, B, C with C an adjustment over the plain layer B and blendClipped set on both: the
// result is A, group end, B, C, group.
void PsdFileStruct::groupAdjustmentLayers()
{
    std::vector<PsdLayerRecord> out;
    out.reserve(layerRecords.size() + 8);
    // Holds what each open entry waits for: 0 closes its wrapper after the next plain layer, 1 or
    // 2 after the next group end, and 4 stands for a group with no wrapper, whose end only removes
    // the entry.
    std::vector<std::uint32_t> stack;
    const auto syntheticGroup = [](std::uint32_t sectionType, std::uint32_t flags) {
        PsdLayerRecord g;
        g.sectionType = sectionType;
        g.layerFlags = flags;
        return g;
    };
    // Down to the bottom record: a group end there may close a wrapping group.
    for (std::size_t k = layerRecords.size(); k > 0; --k) {
        const std::size_t i = k - 1;
        PsdLayerRecord& r = layerRecords[i];
        if (r.adjustment && i >= 1) {
            // Still intact, because only records above i have been moved out so far.
            const PsdLayerRecord& below = layerRecords[i - 1];
            if (i > 1 && r.blendClipped && below.blendClipped) {
                out.push_back(syntheticGroup(2, below.layerFlags));
                stack.push_back(below.sectionType);
            } else if (below.sectionType == 1 || below.sectionType == 2) {
                stack.push_back(4);
            }
            out.push_back(std::move(r));
        } else if (r.sectionType == 1 || r.sectionType == 2) {
            out.push_back(std::move(r));
        } else if (r.sectionType == 3) {
            out.push_back(std::move(r));
            if (!stack.empty() && (stack.back() == 1 || stack.back() == 2)) {
                out.push_back(syntheticGroup(3, 0));
                stack.pop_back();
            } else if (!stack.empty() && stack.back() == 4) {
                stack.pop_back();
            }
        } else {
            out.push_back(std::move(r));
            if (!stack.empty() && stack.back() == 0) {
                out.push_back(syntheticGroup(3, 0));
                stack.pop_back();
            }
        }
    }
    std::reverse(out.begin(), out.end());
    layerRecords = std::move(out);
}

// Reads a hue and saturation block. The record gets its adjustment only at the end, so a block
// that is too short leaves it untouched.
void PsdFileStruct::readHueSaturation(PsdLayerRecord& r, qint64 length)
{
    if (length < 10)
        return;
    auto* hs = new Adjustment_HueSaturation;
    Adjustment::ptr_t adjustment(hs);
    constexpr float kRadians = 0.017453292f;
    readU16();
    const bool colorize = readU8() != 0;
    readU8();
    const float ch = float(std::int16_t(readU16()));
    const float cs = float(std::int16_t(readU16()));
    const float cl = float(std::int16_t(readU16()));
    Adjustment_HueSaturation::sRange* ranges = hs->params.ranges;
    if (colorize) {
        // Colorize uses the first three values alone. Saturation is centred on 50, so 25 gives
        // -0.5 and 100 gives 1, whereas the ordinary values below are divided by 100 with zero as
        // neutral.
        ranges[0].hue = ch * kRadians;
        ranges[0].saturation = (cs - 50.0f) / 50.0f;
        ranges[0].lightness = cl / 100.0f;
    } else {
        // 10 bytes so far, 6 for the master values and 6 ranges of 7 values at 2 bytes each (84)
        // make 100.
        if (length < 100)
            return;
        ranges[0].hue = float(std::int16_t(readU16())) * kRadians;
        ranges[0].saturation = float(std::int16_t(readU16())) / 100.0f;
        ranges[0].lightness = float(std::int16_t(readU16())) / 100.0f;
        for (int i = 1; i <= 6; ++i) {
            float v[7];
            for (float& x : v)
                x = float(std::int16_t(readU16()));
            // Edges move from 0..360 to -180..180 degrees before the conversion to radians, so 315
            // becomes 135 degrees. The hue shift in v[4] is already signed and is not moved.
            ranges[i].edge0 = (v[0] - 180.0f) * kRadians;
            ranges[i].edge1 = (v[1] - 180.0f) * kRadians;
            ranges[i].edge2 = (v[2] - 180.0f) * kRadians;
            ranges[i].edge3 = (v[3] - 180.0f) * kRadians;
            ranges[i].hue = v[4] * kRadians;
            ranges[i].saturation = v[5] / 100.0f;
            ranges[i].lightness = v[6] / 100.0f;
        }
    }
    r.adjustment = adjustment;
}

// Reads blocks that end in a descriptor, each into the record's tree for its key. The block is
// first copied to memory so that no field can run past it. Each case picks the slot and steps over
// the fields ahead of the descriptor; the shared tail then reads it. An existing tree is added to,
// not replaced.
void PsdFileStruct::readDescriptorBlock(PsdLayerRecord& r, std::uint32_t key, qint64 length)
{
    const QByteArray bytes = readByteArray(length);
    if (bytes.size() != int(length))
        throwFileFormatError("Read error!");
    // While a record is being read it is not yet in layerRecords, so the size is that record's own
    // index and names its tree.
    const QByteArray index = QByteArray::number(qulonglong(layerRecords.size()));
    // Stays null until a key has chosen its tree, which the handler at the end relies on.
    ContainerNode::ptr_t* slot = nullptr;
    BlockBytes b(bytes);
    try {
        switch (key) {
        case psdCode("lfx2"):
        case psdCode("lfxs"):
        case psdCode("lmfx"):
            slot = key == psdCode("lfx2") ? &r.objectEffects : key == psdCode("lfxs") ? &r.effects : &r.multipleEffects;
            b.u32();
            b.u32();
            break;
        case psdCode("SoCo"):
        case psdCode("GdFl"):
        case psdCode("vstk"):
            slot = key == psdCode("SoCo") ? &r.solidColor : key == psdCode("GdFl") ? &r.gradientFill : &r.strokeStyle;
            b.u32();
            break;
        case psdCode("vscg"): {
            // This block says itself which kind of fill it carries, so it shares the slots of
            // "GdFl" and "SoCo". Other content is left alone.
            const std::uint32_t content = b.u32();
            b.u32();
            if (content == psdCode("GdFl"))
                slot = &r.gradientFill;
            else if (content == psdCode("SoCo"))
                slot = &r.solidColor;
            else
                return;
            break;
        }
        case psdCode("SoLd"):
        case psdCode("SoLE"):
            slot = key == psdCode("SoLd") ? &r.smartObject : &r.linkedSmartObject;
            b.u32();
            b.u32();
            b.u32();
            break;
        case psdCode("TySh"): {
            // Handled to the end here, not in the shared tail, because two descriptors go into the
            // same tree and a rectangle follows them.
            slot = &r.typeTool;
            if (!*slot)
                *slot = makeContainerNode(index);
            b.u16();
            DataNode::ptr_t transform = makeDataNode("Transform");
            for (int i = 0; i < 6; ++i)
                transform->append(b.f64());
            (*slot)->setData(transform);
            b.u16();
            b.u32();
            b.descriptor(**slot);
            b.u16();
            b.u32();
            b.descriptor(**slot);
            DataNode::ptr_t rect = makeDataNode("Rectangle");
            for (int i = 0; i < 4; ++i)
                rect->append(double(b.f32()));
            (*slot)->setData(rect);
            return;
        }
        case psdCode("PlLd"): {
            slot = &r.placedLayer;
            if (!*slot)
                *slot = makeContainerNode(index);
            ContainerNode& tree = **slot;
            b.u32();
            b.u32();
            const std::uint8_t idLength = b.u8();
            const auto data = [&tree](const char* name, const QVariant& value) {
                DataNode::ptr_t d = makeDataNode(name);
                d->setValue(value);
                tree.setData(d);
            };
            data("Unique ID", QByteArray(b.take(idLength), idLength));
            data("Page number", b.u32());
            data("Total pages", b.u32());
            data("Anti alias policy", b.u32());
            static const char* const kTypes[] = {"Unknown", "Vector", "Raster", "Image stack"};
            const std::uint32_t type = b.u32();
            // Values above 3 are shown as "Unknown", which keeps the index inside the table.
            data("Placed layer type", QString::fromLatin1(kTypes[type <= 3 ? type : 0]));
            DataNode::ptr_t transform = makeDataNode("Transformation");
            for (int i = 0; i < 8; ++i)
                transform->append(b.f64());
            tree.setData(transform);
            b.u32();
            b.u32();
            break;
        }
        default:
            return;
        }
        if (!*slot)
            *slot = makeContainerNode(index);
        b.descriptor(**slot);
    } catch (const PsdUnknownItem& unknown) {
        // What follows the item cannot be found: the block's tree goes.
        qCWarning(fileFormatLog()) << "PSD: block" << QByteArray::fromHex(QByteArray::number(key, 16))
                                   << "holds an unknown descriptor item" << Qt::hex << unknown.type
                                   << "and is dropped";
        // Items read before the unknown one are discarded too, leaving an empty tree. Reading goes
        // on with the next block, since the caller seeks by the block's length.
        if (slot)
            *slot = makeContainerNode(index);
    }
}

// Walks the tagged blocks after the global mask and returns the bytes passed over. A missing
// signature ends the walk quietly, while a size beyond the end counts as damage.
qint64 PsdFileStruct::readGlobalTaggedBlocks(qint64 length)
{
    const qint64 start = pos();
    const qint64 end = start + length;
    while (pos() + 12 <= end) {
        const std::uint32_t signature = readU32();
        if (signature != psdCode("8BIM") && signature != psdCode("8B64"))
            break;
        const std::uint32_t key = readU32();
        const bool wide = isLarge() && psdLongKey(key);
        if (wide && pos() + 8 > end)
            break;
        std::uint64_t size = wide ? readU64() : readU32();
        if (size > std::uint64_t(end - pos()))
            throwPsdDamaged();
        const qint64 blockStart = pos();
        const qint64 blockEnd = blockStart + qint64(size);
        // Used only if the layer information gave no records, so the same layers are not added
        // twice and indexes still start at 0.
        if ((key == psdCode("Lr16") || key == psdCode("Lr32")) && size > 0 && layerRecords.empty()) {
            readLayerRecords(blockEnd);
            readLayerChannels(pos(), blockEnd);
        } else if (key == psdCode("Txt2")) {
            const QByteArray text = readByteArray(qint64(size));
            if (text.size() != int(size))
                throwFileFormatError("Read error!");
            // The parser fills a temporary parent; only its "Txt2" child is kept.
            ContainerNode holder;
            EngineDataReader::parse(text.constData(), std::size_t(text.size()), "Txt2", holder);
            globalTextData = holder.getChild(QByteArray("Txt2"));
        }
        // Lengths are padded to 4 by writers; the padding may run to the end.
        const qint64 next = std::min(end, blockStart + qint64((size + 3) / 4 * 4));
        if (!seek(next))
            throwFileFormatError("Seek error!");
    }
    return pos() - start;
}

} // namespace Orvik::Document::FileFormat
