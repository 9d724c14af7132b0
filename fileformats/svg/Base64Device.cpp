/*
 * Streams binary data through base64 in both directions and uses that to embed PNG pictures as
 * data URIs. Written bytes are gathered into groups of three, encoded into a block and passed to
 * the inner device when the block fills or the device closes. Reading pulls characters from the
 * inner device and decodes one group at a time into a three-byte store that readData hands out.
 * The embedding functions write the URI prefix unencoded, open an encoder on the same device, let
 * a PNG writer fill it and close it, which is where the padded tail goes out and a late write
 * error surfaces.
 */
#include "fileformats/svg/Base64Device.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/svg/Base64.h"
#include "fileformats/svg/SvgOutput.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"

#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat {

using Base64::kAlphabet;

Base64Device::Base64Device(QIODevice* inner, qint64 size) : m_Inner(inner), m_Size(size) {}

Base64Device::~Base64Device()
{
    if (isOpen()) {
        try {
            finishWriting();
        } catch (...) {
            // Nothing can be reported from here; close() reports it.
        }
        // The base version is named because close() would run finishWriting() a second time and
        // could throw out of the destructor.
        QIODevice::close();
    }
    delete[] m_Block;
}

bool Base64Device::open(OpenMode mode)
{
    if (!m_Inner)
        return false;
    // An inner device that is already open is used as it stands, provided it supports at least one
    // of the requested directions. Otherwise it is opened here with the same mode; close() does
    // not close it again.
    if (m_Inner->isOpen()) {
        const bool writing = (mode & WriteOnly) && m_Inner->isWritable();
        const bool reading = (mode & ReadOnly) && m_Inner->isReadable();
        if (!writing && !reading)
            return false;
    } else if (!m_Inner->open(mode)) {
        return false;
    }
    if (!QIODevice::open(mode))
        return false;
    m_Accumulator = 0;
    m_Pending = 0;
    m_BlockFill = 0;
    m_DecodedCount = m_DecodedNext = 0;
    m_Ended = false;
    // The text may begin in the middle of the inner device. Reading limits and rewinding are
    // measured from this position.
    m_Start = m_Inner->pos();
    if (m_Size == 0)
        m_Size = m_Inner->size();
    return true;
}

void Base64Device::flushBlock()
{
    if (m_BlockFill == 0)
        return;
    const int n = m_BlockFill;
    // Emptied before the write, so that after a failure a later finishWriting() does not send the
    // same block again.
    m_BlockFill = 0;
    if (m_Inner->write(m_Block, n) != n)
        throwFileFormatError("Write error!");
}

void Base64Device::finishWriting()
{
    if (!isWritable())
        return;
    if (m_Pending > 0) {
        // The pending bytes sit in the low bits and are moved to the top of a 24-bit group. One
        // byte 0x4D becomes 0x4D0000 and is written as "TQ=="; two bytes 0x4D 0x61 become "TWE=".
        const std::uint32_t bits = m_Accumulator << (m_Pending == 1 ? 16 : 8);
        char group[4] = {kAlphabet[(bits >> 18) & 63], kAlphabet[(bits >> 12) & 63],
                         m_Pending == 2 ? kAlphabet[(bits >> 6) & 63] : '=', '='};
        // Cleared so that a second call finds nothing pending and adds no second tail.
        m_Pending = 0;
        m_Accumulator = 0;
        if (!m_Block)
            m_Block = new char[kBlockSize];
        std::memcpy(m_Block + m_BlockFill, group, 4);
        m_BlockFill += 4;
    }
    flushBlock();
}

void Base64Device::close()
{
    if (!isOpen())
        return;
    try {
        finishWriting();
    } catch (...) {
        // The base device is closed even on failure, so the destructor finds it closed and does
        // not try again.
        QIODevice::close();
        throw;
    }
    QIODevice::close();
}

// Writes may be split anywhere without changing the text. A write of 5 bytes encodes 3 and keeps
// 2; a following write of 4 uses its first byte to complete that group and encodes the other 3.
qint64 Base64Device::writeData(const char* data, qint64 maxSize)
{
    if (!isWritable())
        return -1;
    if (!m_Block)
        m_Block = new char[kBlockSize];
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + maxSize;
    // Complete what is pending first, then whole groups straight from the input.
    while (p < end && m_Pending != 0) {
        m_Accumulator = m_Accumulator << 8 | *p++;
        if (++m_Pending == 3) {
            if (m_BlockFill + 4 > kBlockSize)
                flushBlock();
            char* o = m_Block + m_BlockFill;
            o[0] = kAlphabet[(m_Accumulator >> 18) & 63];
            o[1] = kAlphabet[(m_Accumulator >> 12) & 63];
            o[2] = kAlphabet[(m_Accumulator >> 6) & 63];
            o[3] = kAlphabet[m_Accumulator & 63];
            m_BlockFill += 4;
            m_Accumulator = 0;
            m_Pending = 0;
        }
    }
    while (end - p >= 3) {
        if (m_BlockFill + 4 > kBlockSize)
            flushBlock();
        // As many groups as both the remaining input and the free part of the block allow. The
        // check above leaves room for at least one, so each pass makes progress.
        const int groups = int(std::min<qint64>((end - p) / 3, (kBlockSize - m_BlockFill) / 4));
        char* o = m_Block + m_BlockFill;
        for (int g = 0; g < groups; ++g, p += 3, o += 4) {
            const std::uint32_t v = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
            // Three bytes fill just 24 bits, so the top index needs no mask.
            o[0] = kAlphabet[v >> 18];
            o[1] = kAlphabet[(v >> 12) & 63];
            o[2] = kAlphabet[(v >> 6) & 63];
            o[3] = kAlphabet[v & 63];
        }
        m_BlockFill += groups * 4;
    }
    // Reached with bytes left only when nothing is pending, so one or two bytes are carried to the
    // next write or to finishWriting().
    while (p < end) {
        m_Accumulator = m_Accumulator << 8 | *p++;
        ++m_Pending;
    }
    return maxSize;
}

int Base64Device::nextChar()
{
    // Stops at the end of the base64 text even if the inner device goes on, so whatever follows is
    // not consumed.
    if (m_Inner->pos() >= m_Start + m_Size)
        return -1;
    char c;
    if (!m_Inner->getChar(&c))
        return -1;
    // Widened through unsigned char so that a byte of 0x80 or more cannot be mistaken for the -1
    // that marks the end.
    return static_cast<unsigned char>(c);
}

qint64 Base64Device::readData(char* data, qint64 maxSize)
{
    if (!isReadable())
        return -1;
    if (maxSize <= 0)
        return 0;
    qint64 done = 0;
    while (done < maxSize) {
        // Decoded bytes are handed out before m_Ended is looked at, because the final group sets
        // m_Ended and may still have bytes to deliver. A request can also stop inside a group, and
        // the rest waits for the next read.
        if (m_DecodedNext < m_DecodedCount) {
            data[done++] = char(m_Decoded[m_DecodedNext++]);
            continue;
        }
        if (m_Ended)
            break;
        bool ended = false;
        m_DecodedCount = Base64::decodeGroup([this] { return nextChar(); }, m_Decoded, ended);
        m_DecodedNext = 0;
        if (ended)
            m_Ended = true;
    }
    return done;
}

qint64 Base64Device::size() const
{
    return m_Size * 3 / 4;
}

bool Base64Device::atEnd() const
{
    // The text may be used up while bytes of its last group are still waiting.
    if (m_DecodedNext < m_DecodedCount)
        return false;
    return m_Ended || m_Inner->atEnd() || m_Inner->pos() >= m_Start + m_Size;
}

bool Base64Device::seek(qint64 pos)
{
    // Skipped characters make it impossible to compute where a decoded offset lies in the text.
    // Going back therefore restarts at the beginning, and going forward decodes and discards.
    if (pos < this->pos()) {
        if (!m_Inner->seek(m_Start))
            return false;
        // Resets the base class's position, which the loop below compares with the target.
        QIODevice::seek(0);
        m_DecodedCount = m_DecodedNext = 0;
        m_Ended = false;
    }
    char scratch[4];
    while (this->pos() < pos) {
        const qint64 n = read(scratch, std::min<qint64>(4, pos - this->pos()));
        if (n <= 0)
            break;
    }
    return m_Inner->pos() <= m_Start + m_Size;
}

// ---------------------------------------------------------------- embedded pictures

namespace SVG {

namespace {
// The set of colour channels has to match a case exactly; a plane with only some of a case's
// channels gets 0.
int colorModeOf(const DataStorage::PixelPlane& plane)
{
    switch (plane.getChannels(DataStorage::ChannelSet(DataStorage::kColorGroupMask)).bits()) {
    case 0x2u:
        return 1;
    case 0x1Cu:
        return 2;
    case 0x1E0u:
        return 3;
    case 0xE00u:
        return 4;
    case 0x1000u:
        return 5;
    default:
        return 0;
    }
}
} // namespace

void writeEmbeddedPng(QIODevice* device, const DataStorage::PixelPlane& plane)
{
    FileFormatPNG png;
    std::uint32_t source = 0, lost = 0;
    png.GetLostDataForPlane(plane, plane.profile(), MetaData::ptr_t(), source, lost);
    // Goes to the device directly, since the prefix must stay readable text. The encoder opened
    // next starts right behind it.
    writeChecked(device, "data:image/png;base64,");
    Base64Device encoder(device, 0);
    if (!encoder.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwFileFormatError("Write error!");
    bool saved = false;
    {
        SaveOptionsRef options =
            png.CreateSaveOptions(colorModeOf(plane), plane.defaultType(), plane.size(), source, lost, QString());
        auto* o = dynamic_cast<FileSaveOptionsPNG*>(options.data());
        if (!o)
            throwFileFormatError("Write error!");
        // The embedded picture is written the same way whatever the user
        // chose for PNG files; the choices are put back before the options
        // store them again.
        const bool interlaced = o->m_Interlaced, resolution = o->m_Resolution;
        const int compression = o->m_Compression;
        // Taken before setUsedAlpha and setUsedProfile, so the features can be put back as they
        // were.
        const std::int32_t used = o->m_UsedFeatures;
        o->m_Interlaced = false;
        o->m_Resolution = false;
        o->m_Compression = 6;
        o->setUsedAlpha(true);
        o->setUsedProfile(true);
        o->m_Plane = plane;
        o->m_pDevice = &encoder;
        saved = png.Save(o, nullptr);
        o->m_Interlaced = interlaced;
        o->m_Resolution = resolution;
        o->m_Compression = compression;
        o->m_UsedFeatures = used;
    }
    // Checked only after the user's choices are restored, so a save that returns false does not
    // leave them changed.
    if (!saved)
        throwFileFormatError("Write error!");
    encoder.close();
}

void writeEmbeddedImage(QIODevice* device, const QImage& image)
{
    writeChecked(device, "data:image/png;base64,");
    Base64Device encoder(device, 0);
    if (!encoder.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throwFileFormatError("Write error!");
    // Declared after the encoder it writes to, so it is destroyed first.
    QImageWriter writer(&encoder, "PNG");
    writer.write(image);
    encoder.close();
}

} // namespace SVG

} // namespace Orvik::Document::FileFormat
