// Channel image data: the merged image (read whole, reduced, or whole with
// a reduced preview in the same pass) and the layer channels, and both
// written back. Run-length rows are decoded from their own byte counts, so
// a row never reads past its count or the section; every length is checked
// against the file before anything is made for it.

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/ZipCodec.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Band buffers are sized by this count, so a row's index inside a band has to stay below it.
constexpr int kBandRows = 64;

// Stored rows of one channel or of the whole merged image, in the stored
// sample width, delivered in host order (1- and 8-bit rows as bytes).
class RowSource {
public:
    // The stream is held by reference and has to outlive this object. end is a file position,
    // compared with pos() whenever the remaining bytes are needed.
    RowSource(PsdFileStruct& s, int compression, int depth, std::uint32_t width, qint64 end)
        : m_S(s), m_Compression(compression), m_Depth(depth), m_End(end)
    {
        // One-bit rows are padded to whole bytes: 10 pixels take 2 bytes, while 10 pixels of 16
        // bits take 20.
        m_RowBytes = depth == 1 ? (std::size_t(width) + 7) / 8 : std::size_t(width) * std::size_t(depth / 8);
    }

    std::size_t rowBytes() const { return m_RowBytes; }

    // The byte counts of rows rows (run-length only); "Damaged file!" when
    // they or the data they claim do not fit before the end.
    void readCounts(std::uint64_t rows)
    {
        if (m_Compression != 1)
            return;
        // PSB files store each row's byte count in 4 bytes, PSD files in 2.
        const std::uint64_t width = m_S.isLarge() ? 4 : 2;
        // The table is measured against the section before the vectors are sized, so a damaged
        // header cannot ask for a huge allocation. For a PSD, 3 channels of 100 rows need 600
        // bytes here.
        if (rows * width > std::uint64_t(std::max<qint64>(0, m_End - m_S.pos())))
            throwPsdDamaged();
        m_Counts.resize(std::size_t(rows));
        std::vector<std::uint8_t> raw(std::size_t(rows * width));
        if (m_S.readBytes(raw.data(), int(raw.size())) != int(raw.size()))
            throwFileFormatError("Read error!");
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < m_Counts.size(); ++i) {
            const std::uint8_t* p = raw.data() + i * width;
            m_Counts[i] = width == 4 ? qFromBigEndian<std::uint32_t>(p) : qFromBigEndian<std::uint16_t>(p);
            total += m_Counts[i];
        }
        // The position now stands behind the table, so the sum is compared with what is left for
        // the packed rows alone.
        if (total > std::uint64_t(std::max<qint64>(0, m_End - m_S.pos())))
            throwPsdDamaged();
    }

    // Plain data of rows rows must be in the file: a cut image is a read error.
    void requireRaw(std::uint64_t rows)
    {
        // Only plain data has a length known in advance. Run-length rows are checked by
        // readCounts(), and zip data shows a shortage while it is being decoded.
        if (m_Compression != 1 && m_Compression != 2 && m_Compression != 3 &&
            rows * m_RowBytes > std::uint64_t(std::max<qint64>(0, m_End - m_S.pos())))
            throwFileFormatError("Read error!");
    }

    void skipCounts(std::size_t n) { m_Next += n; }

    // Moves past one row in whichever way keeps the file position and the row counters in step
    // with read().
    void skipRow()
    {
        // The count gives the packed length, so the row can be passed without being unpacked.
        if (m_Compression == 1) {
            m_S.skip(qint64(m_Counts.at(m_Next++)));
        } else if (m_Compression == 2 || m_Compression == 3 || m_BlockAt < m_BlockRows) {
            // A zip stream has to be decoded to get past a row. A plain row still waiting in the
            // block also goes through read(), because the file position already lies behind that
            // block and a seek would lose rows.
            read();
        } else {
            m_S.skip(qint64(m_RowBytes));
        }
    }

    // One row; the samples stand in data() in host order.
    const std::uint8_t* read()
    {
        // The returned pointer leads into m_Row or m_Block and holds good until the next read() or
        // skipRow(), so a caller has to convert the row before asking for another.
        m_Row.resize(m_RowBytes + 4);
        std::uint8_t* row = m_Row.data();
        if (m_Compression == 1) {
            // m_Next runs on across channels, as the table lists the rows of all channels in file
            // order. at() throws if more rows are asked for than were counted.
            const std::uint32_t count = m_Counts.at(m_Next++);
            m_Packed.resize(count);
            if (m_S.readBytes(m_Packed.data(), int(count)) != int(count))
                throwFileFormatError("Read error!");
            // Exactly count bytes were consumed, so a badly packed row cannot shift the ones after
            // it. Whatever it leaves unfilled is zeroed, or samples of the previous row would show
            // through the reused buffer.
            const std::size_t got = unpackBitsRow(m_Packed.data(), count, row, m_RowBytes);
            std::memset(row + got, 0, m_RowBytes - got);
            swap(row);
        } else if (m_Compression == 2 || m_Compression == 3) {
            int got = 0;
            // The codec counts in samples, not bytes: a 200-byte row of 16-bit data is 100 items.
            // swap() is not called on this branch, so host order has to come from the typed codec
            // reads.
            const int items = int(m_RowBytes / std::size_t(m_Depth == 1 ? 1 : m_Depth / 8));
            if (m_Depth == 16)
                got = m_S.codecReadArray(reinterpret_cast<std::int16_t*>(row), items);
            else if (m_Depth == 32)
                got = m_S.codecReadArray(reinterpret_cast<std::uint32_t*>(row), items);
            else
                got = m_S.codecReadBytes(row, items);
            if (got != items)
                throwFileFormatError("Read error!");
        } else {
            // Plain rows come in blocks: one device read for many small rows.
            if (m_BlockAt >= m_BlockRows) {
                // A block holds about 1 MiB but at least one row: rows of 3000 bytes give 349 to a
                // block.
                const std::size_t rows =
                    std::max<std::size_t>(1, (std::size_t(1) << 20) / std::max<std::size_t>(m_RowBytes, 1));
                const qint64 left = std::max<qint64>(0, m_End - m_S.pos());
                // The section's end limits the block, not the channel's. Plain channels lie end to
                // end, so a block may already contain the first rows of the next channel, and the
                // same RowSource has to go on reading them.
                m_BlockRows =
                    std::min<std::size_t>(rows, std::size_t(left) / std::max<std::size_t>(m_RowBytes, 1));
                if (m_BlockRows == 0)
                    throwFileFormatError("Read error!");
                m_Block.resize(m_BlockRows * m_RowBytes);
                if (m_S.readBytes(m_Block.data(), int(m_Block.size())) != int(m_Block.size()))
                    throwFileFormatError("Read error!");
                m_BlockAt = 0;
            }
            // m_BlockAt advances with each row handed out, so a row in the block is byte-swapped
            // once and not again.
            row = m_Block.data() + m_BlockAt++ * m_RowBytes;
            swap(row);
        }
        return row;
    }

private:
    // Works in place on m_RowBytes bytes. Rows of 1 and 8 bits have no byte order and pass
    // unchanged.
    void swap(std::uint8_t* row) const
    {
        if (m_Depth == 16) {
            auto* p = reinterpret_cast<std::uint16_t*>(row);
            for (std::size_t i = 0; i < m_RowBytes / 2; ++i)
                p[i] = qFromBigEndian(p[i]);
        } else if (m_Depth == 32) {
            auto* p = reinterpret_cast<std::uint32_t*>(row);
            for (std::size_t i = 0; i < m_RowBytes / 4; ++i)
                p[i] = qFromBigEndian(p[i]);
        }
    }

    PsdFileStruct& m_S;
    int m_Compression;
    int m_Depth;
    qint64 m_End;
    std::size_t m_RowBytes = 0;
    std::vector<std::uint32_t> m_Counts;
    // Index of the count belonging to the next row, not reset between channels.
    std::size_t m_Next = 0;
    std::vector<std::uint8_t> m_Row, m_Packed, m_Block;
    std::size_t m_BlockRows = 0;
    // While this is below m_BlockRows the file position is ahead of the row being delivered.
    std::size_t m_BlockAt = 0;
};

// Stored samples of one row into the element type at every step-th pixel;
// labAB takes 16-bit Lab a or b to the engine's scale.
void convertRow(const std::uint8_t* stored, int depth, bool invert, bool labAB, std::uint32_t count,
                std::uint32_t step, std::uint8_t* out)
{
    // count is the number of output pixels, and (count - 1) * step has to lie inside the stored
    // row. For a width of 10 and a step of 4 the callers pass 3, which reads pixels 0, 4 and 8.
    switch (depth) {
    case 1:
        for (std::uint32_t x = 0; x < count; ++x) {
            // The leftmost pixel is the top bit and a set bit is black. Pixel 10 is byte 1 shifted
            // right by 5, and gives 0 when set, 255 when clear.
            const std::uint32_t s = x * step;
            out[x] = (stored[s >> 3] >> (7 - (s & 7))) & 1 ? 0 : 255;
        }
        break;
    case 8:
        if (step == 1 && !invert) {
            std::memcpy(out, stored, count);
        } else {
            for (std::uint32_t x = 0; x < count; ++x)
                out[x] = invert ? std::uint8_t(255 - stored[x * step]) : stored[x * step];
        }
        break;
    case 16: {
        // invert and labAB are not both set by the caller, since one belongs to colour model 3 and
        // the other to model 4.
        const auto* in = reinterpret_cast<const std::uint16_t*>(stored);
        auto* o = reinterpret_cast<std::uint16_t*>(out);
        for (std::uint32_t x = 0; x < count; ++x)
            o[x] = invert ? std::uint16_t(65535 - in[x * step]) : labAB ? labFromFile16(in[x * step]) : in[x * step];
        break;
    }
    default: {
        // The row was swapped as 32-bit integers, so its bits are copied into a float rather than
        // converted by value. Results are held to 0 to 1, and invert has no effect at this depth.
        const auto* in = reinterpret_cast<const std::uint32_t*>(stored);
        auto* o = reinterpret_cast<float*>(out);
        for (std::uint32_t x = 0; x < count; ++x) {
            float f;
            std::memcpy(&f, in + x * step, 4);
            o[x] = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; // NaN gives 0
        }
        break;
    }
    }
}

// Rows gathered into bands before they go to the tiled channel.
class BandWriter {
public:
    BandWriter(DataChannel* channel, int elementSize)
        : m_Channel(channel), m_Width(channel ? channel->width() : 0), m_Size(elementSize)
    {
        m_Band.resize(std::size_t(m_Width) * std::size_t(m_Size) * kBandRows);
    }
    // Writes nothing: rows gathered since the last flush() are lost unless the caller flushes
    // after its final row.
    ~BandWriter() = default;

    // Returns where row y is to be written. Rows have to come in ascending order without gaps, and
    // each has to be filled before the next call, which may flush the band. Asking for row 64
    // after rows 0 to 63 writes those out and starts a new band at 64.
    std::uint8_t* row(int y)
    {
        if (y - m_First >= kBandRows)
            flush();
        if (m_Rows == 0)
            m_First = y;
        m_Rows = y - m_First + 1;
        return m_Band.data() + std::size_t(y - m_First) * std::size_t(m_Width) * std::size_t(m_Size);
    }

    // Sends the gathered rows to the channel in one transfer. A second call with nothing gathered
    // does nothing, so a last flush() is harmless after a full band.
    void flush()
    {
        if (m_Channel && m_Rows > 0)
            DataStorage::setData(*m_Channel, IRect(0, m_First, m_Width, m_First + m_Rows), m_Band.data(),
                                 unsigned(m_Width * m_Size));
        m_First += m_Rows;
        m_Rows = 0;
    }

private:
    DataChannel* m_Channel;
    int m_Width;
    int m_Size;
    int m_First = 0;
    int m_Rows = 0;
    std::vector<std::uint8_t> m_Band;
};

// The order is that in which the channels are stored in the file, as readMerged() matches stored
// channels to these ids by position.
std::vector<int> colourIds(int model)
{
    switch (model) {
    case 1:
        return {DataStorage::kChGray};
    case 2:
        return {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue};
    case 3:
        return {DataStorage::kChCyan, DataStorage::kChMagenta, DataStorage::kChYellow, DataStorage::kChBlack};
    case 4:
        return {DataStorage::kChL, DataStorage::kChA, DataStorage::kChB};
    default:
        return {};
    }
}

// The range test guards the table index; a model outside 1 to 4 gives an empty set.
ChannelSet modelSet(int model)
{
    static const std::uint32_t sets[] = {0, 0x2002, 0x201C, 0x21E0, 0x2E00};
    return ChannelSet(model >= 1 && model <= 4 ? sets[model] : 0);
}

// Makes the plane fully opaque; a plane without alpha is left alone.
void fillAlphaMax(PixelPlane& plane)
{
    if (DataChannel* alpha = plane.getWritableChannel(DataStorage::kChAlpha))
        alpha->fillRectMax(alpha->rect());
}

// Colour of n samples composited over white by their alpha, in place.
void compositeOverWhite(std::uint8_t* colour, const std::uint8_t* alpha, std::size_t n, int esize)
{
    // Adding 127 rounds the division to nearest. Colour 100 at alpha 128 gives (12800 + 32385 +
    // 127) / 255 = 177, and alpha 0 gives 255 whatever the colour was.
    if (esize == 1) {
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned a = alpha[i];
            colour[i] = std::uint8_t((colour[i] * a + 255u * (255u - a) + 127u) / 255u);
        }
    } else if (esize == 2) {
        auto* c = reinterpret_cast<std::uint16_t*>(colour);
        const auto* al = reinterpret_cast<const std::uint16_t*>(alpha);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t a = al[i];
            c[i] = std::uint16_t((c[i] * a + 65535u * (65535u - a) + 32767u) / 65535u);
        }
    } else {
        auto* c = reinterpret_cast<float*>(colour);
        const auto* al = reinterpret_cast<const float*>(alpha);
        for (std::size_t i = 0; i < n; ++i) {
            // Alpha is held to 0 to 1 first, and a NaN counts as clear, so the pixel turns white.
            const float a = al[i] > 0.0f ? std::min(al[i], 1.0f) : 0.0f;
            c[i] = c[i] * a + (1.0f - a);
        }
    }
}

// The inverse: the white taken off translucent pixels; clear and opaque
// ones stay as they are.
void removeWhiteMatte(PixelPlane& plane)
{
    DataChannel* alpha = plane.getWritableChannel(DataStorage::kChAlpha);
    if (!alpha)
        return;
    const int w = plane.width();
    const int h = plane.height();
    // The alpha's element size is used for the colour channels too, which holds because
    // readMerged() makes each plane with a single sample type.
    const int esize = DataStorage::elementSize(alpha->type());
    const std::size_t rowBytes = std::size_t(w) * std::size_t(esize);
    std::vector<std::uint8_t> a(rowBytes * kBandRows), c(rowBytes * kBandRows);
    for (int y0 = 0; y0 < h; y0 += kBandRows) {
        const IRect rect(0, y0, w, std::min(h, y0 + kBandRows));
        const std::size_t n = std::size_t(w) * std::size_t(rect.height());
        DataStorage::getData(*alpha, rect, a.data(), unsigned(rowBytes));
        // Only gray and RGB colour is corrected; the ids a plane lacks are passed over, and CMYK
        // and Lab channels are not touched.
        for (int id :
             {DataStorage::kChGray, DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue}) {
            DataChannel* channel = plane.getWritableChannel(id);
            if (!channel)
                continue;
            DataStorage::getData(*channel, rect, c.data(), unsigned(rowBytes));
            if (esize == 1) {
                for (std::size_t i = 0; i < n; ++i) {
                    const int al = a[i];
                    // Skipping alpha 0 also avoids dividing by zero below.
                    if (al == 0 || al == 255)
                        continue;
                    // 177 at alpha 128 gives v = 50 and then (12750 + 64) / 128 = 100, the colour
                    // that compositeOverWhite() started from. A value darker than white at this
                    // alpha allows makes v negative and becomes 0.
                    const int v = c[i] + al - 255;
                    c[i] = v <= 0 ? 0 : std::uint8_t(std::min(255, (v * 255 + al / 2) / al));
                }
            } else if (esize == 2) {
                auto* cs = reinterpret_cast<std::uint16_t*>(c.data());
                const auto* as = reinterpret_cast<const std::uint16_t*>(a.data());
                for (std::size_t i = 0; i < n; ++i) {
                    const std::int64_t al = as[i];
                    if (al == 0 || al == 65535)
                        continue;
                    // The 64-bit type is needed because v * 65535 can exceed a signed 32-bit
                    // integer.
                    const std::int64_t v = cs[i] + al - 65535;
                    cs[i] = v <= 0 ? 0 : std::uint16_t(std::min<std::int64_t>(65535, (v * 65535 + al / 2) / al));
                }
            } else {
                auto* cs = reinterpret_cast<float*>(c.data());
                const auto* as = reinterpret_cast<const float*>(a.data());
                for (std::size_t i = 0; i < n; ++i) {
                    const float al = as[i];
                    // Written as a negation so that a NaN alpha is skipped as well.
                    if (!(al > 0.0f && al < 1.0f))
                        continue;
                    cs[i] = std::clamp((cs[i] - (1.0f - al)) / al, 0.0f, 1.0f);
                }
            }
            DataStorage::setData(*channel, rect, c.data(), unsigned(rowBytes));
        }
    }
}

} // namespace

// PackBits into out; a row never writes past outN, and a run or literal cut
// by the end of its count stops there.
std::size_t unpackBitsRow(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t outN)
{
    // Returns the number of bytes written, which is below outN when the packed data runs out
    // early; the caller has to fill the rest.
    std::size_t i = 0, o = 0;
    while (i < n && o < outN) {
        // Read as signed, a header of 0 or more announces that many plus one literal bytes, and a
        // negative one repeats the next byte 1 - c times. So 0xFE 0x41 yields three bytes of 0x41,
        // and -128 is passed over without output.
        const int c = std::int8_t(in[i++]);
        if (c >= 0) {
            const std::size_t len = std::min({std::size_t(c) + 1, n - i, outN - o});
            std::memcpy(out + o, in + i, len);
            // The input moves on by the announced length even when the copy was cut short; ending
            // beyond n simply stops the loop.
            i += std::size_t(c) + 1;
            o += len;
        } else if (c != -128) {
            if (i >= n)
                break;
            const std::size_t len = std::min(std::size_t(1 - c), outN - o);
            std::memset(out + o, in[i++], len);
            o += len;
        }
    }
    return o;
}

// Appends to out without clearing it, so the caller can gather a band of rows and take each row's
// count from the growth. AA AA AA BB CC becomes FE AA 01 BB CC.
void packBitsRow(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>& out)
{
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        // Two equal bytes stay in a literal, as a run of two would save nothing and could split
        // it. Runs of 3 to 128 give headers 254 down to 129, so the skipped value 128 is not
        // produced.
        if (run >= 3) {
            out.push_back(std::uint8_t(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        const std::size_t start = i;
        std::size_t len = 0;
        while (i < n && len < 128) {
            // A literal ends where a run of three begins. That cannot happen on its first byte,
            // because the run test above has just failed there, so len is at least 1 and the
            // header cannot wrap.
            if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2])
                break;
            ++i;
            ++len;
        }
        out.push_back(std::uint8_t(len - 1));
        out.insert(out.end(), in + start, in + start + len);
    }
}

// Installs the codec for a compression code. An unknown code still gets the plain codec but
// returns false, which leaves the decision to the caller.
bool PsdFileStruct::setCompression(int code)
{
    switch (code) {
    case 0:
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
        return true;
    case 1:
        // Run-length rows are decoded from their counts, not through a codec.
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
        return true;
    case 2:
        setCodec(std::make_shared<Codecs::ZipCodec>(this));
        return true;
    case 3:
        setCodec(std::make_shared<Codecs::ZipPredCodec>(this));
        return true;
    default:
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
        return false;
    }
}

// Halves the factor from 32 until one side of the reduced image reaches size. For 4000 x 3000 and
// size 256, factors 32 and 16 give widths of 125 and 250, and 8 gives 500, so 8 is returned. An
// image smaller than size ends at 1.
std::uint32_t PsdFileStruct::previewFactor(std::uint32_t width, std::uint32_t height, std::uint32_t size)
{
    std::uint32_t f = 32;
    while (f > 1 && width / f < size && height / f < size)
        f /= 2;
    return f;
}

void PsdFileStruct::readMergedImage(PixelPlane& plane, std::uint32_t factor)
{
    // With no full plane the reduced one is the whole result, and at factor 1 it has full size.
    // Raising 0 to 1 avoids a division by zero.
    readMerged(nullptr, plane, std::max<std::uint32_t>(factor, 1));
}

void PsdFileStruct::readMergedImageWithPreview(PixelPlane& plane, PixelPlane& preview,
                                               std::uint32_t previewSize)
{
    readMerged(&plane, preview, previewFactor(width, height, previewSize));
}

// Reads the stored channels one after another and fills the reduced plane, and the full one when
// given, from the same decoded rows. The steps follow the file: compression code, count table,
// rows.
void PsdFileStruct::readMerged(PixelPlane* full, PixelPlane& reduced, std::uint32_t f)
{
    if (mergedImageOffset == 0 || !seek(mergedImageOffset))
        throwFileFormatError("Read error!");
    const int compression = readU16();
    // An unknown compression code is read as plain data.
    const int code = setCompression(compression) ? compression : 0;
    const bool indexed = colorMode == 2;
    const bool transparency = mergedHasTransparency();
    const std::vector<int> colours =
        indexed ? std::vector<int>{DataStorage::kChIndexed} : colourIds(colorModel);
    std::vector<int> stored = colours;
    // Transparency of an indexed image comes from a palette index, so it has no stored channel of
    // its own. Channels beyond these are left unread.
    if (transparency && !indexed)
        stored.push_back(DataStorage::kChAlpha);
    if (channelCount < stored.size())
        throwFileFormatError("Read error!");
    // Has to come before the planes and row buffers are sized from these numbers.
    checkImageSize(width, height);

    RowSource rows(*this, code, depth, width, m_Size);
    // The table covers every channel in the file, including those not read, and the packed rows
    // begin only after all of it. A PSD with 5 channels of 100 rows has 1000 bytes of counts even
    // if 3 are used.
    rows.readCounts(std::uint64_t(channelCount) * height);
    // Plain data is required just for the channels that are read, so a file cut off within its
    // extra channels still opens.
    rows.requireRaw(std::uint64_t(stored.size()) * height);

    const ChannelSet set = modelSet(colorModel);
    const int type = sampleType;
    const int esize = DataStorage::elementSize(type);
    if (full) {
        PixelPlane made(set, type, ISize{int(width), int(height)});
        full->swap(made);
    }
    // Rounded up so that the last partial step keeps its pixel: a width of 10 at factor 4 gives 3.
    const std::uint32_t rw = (width + f - 1) / f;
    const std::uint32_t rh = (height + f - 1) / f;
    {
        PixelPlane made(set, type, ISize{int(rw), int(rh)});
        reduced.swap(made);
    }
    std::vector<std::uint8_t> converted(std::size_t(width) * std::size_t(esize));
    for (std::size_t c = 0; c < stored.size(); ++c) {
        // CMYK inks are stored reversed in 8 and 16 bits. Alpha and 32-bit samples are taken as
        // they stand.
        const bool invert = colorModel == 3 && stored[c] != DataStorage::kChAlpha && depth != 32;
        const bool labAB = colorModel == 4 && isPsdLabAB(stored[c]);
        // Targets of this stored channel: the palette spreads one index over three or four.
        std::vector<int> targets = {stored[c]};
        if (indexed) {
            targets = {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue};
            if (transparencyIndex >= 0)
                targets.push_back(DataStorage::kChAlpha);
        }
        std::vector<std::unique_ptr<BandWriter>> fullBands, reducedBands;
        for (int id : targets) {
            if (full)
                fullBands.emplace_back(new BandWriter(full->getChannelForOverwrite(id), esize));
            reducedBands.emplace_back(new BandWriter(reduced.getChannelForOverwrite(id), esize));
        }
        for (std::uint32_t y = 0; y < height; ++y) {
            const bool sampled = y % f == 0;
            // Rows can be left out only when no full plane needs them.
            if (!full && !sampled) {
                rows.skipRow();
                continue;
            }
            // Both planes are converted from this one pointer before the next row is read.
            const std::uint8_t* row = rows.read();
            m_Progress->update();
            if (!indexed) {
                if (full) {
                    convertRow(row, depth, invert, labAB, width, 1, fullBands[0]->row(int(y)));
                    if (sampled)
                        convertRow(row, depth, invert, labAB, rw, f, reducedBands[0]->row(int(y / f)));
                } else {
                    convertRow(row, depth, invert, labAB, rw, f, reducedBands[0]->row(int(y / f)));
                }
                continue;
            }
            // Looks each index up in the palette for all target channels at once. With an empty
            // palette the index itself serves as the gray level. out[3] stays null unless a
            // transparency index exists, and then that index gives alpha 0 and the others 255.
            const auto spread = [&](std::vector<std::unique_ptr<BandWriter>>& bands, int at,
                                    std::uint32_t count, std::uint32_t step) {
                std::uint8_t* out[4] = {};
                for (std::size_t t = 0; t < bands.size(); ++t)
                    out[t] = bands[t]->row(at);
                for (std::uint32_t x = 0; x < count; ++x) {
                    const std::uint8_t i = row[x * step];
                    out[0][x] = paletteRed.empty() ? i : paletteRed[i];
                    out[1][x] = paletteGreen.empty() ? i : paletteGreen[i];
                    out[2][x] = paletteBlue.empty() ? i : paletteBlue[i];
                    if (out[3])
                        out[3][x] = i == transparencyIndex ? 0 : 255;
                }
            };
            if (full)
                spread(fullBands, int(y), width, 1);
            if (sampled)
                spread(reducedBands, int(y / f), rw, f);
        }
        // The last band is usually partial and would be lost with its writer at the end of this
        // pass.
        for (auto& b : fullBands)
            b->flush();
        for (auto& b : reducedBands)
            b->flush();
    }
    // Without transparency from the file the alpha is made opaque rather than left unset.
    if (!transparency || (indexed && transparencyIndex < 0)) {
        if (full)
            fillAlphaMax(*full);
        fillAlphaMax(reduced);
    } else if (mergedOverWhite()) {
        // This waits until all channels are flushed, as it needs finished alpha and colour
        // together. The reduced plane holds picked pixels, not averages, so the same formula fits
        // it.
        if (full)
            removeWhiteMatte(*full);
        removeWhiteMatte(reduced);
    }
}

void PsdFileStruct::writeMergedImage(const PixelPlane& plane, bool alpha, int compression,
                                     DataStorage::ProgressData* progress)
{
    setCompression(compression);
    writeU16(std::uint16_t(compression));
    const ChannelSet set = plane.getChannels(ChannelSet(alpha ? 0x3FFFEu : 0x1FFEu));
    std::vector<int> ids;
    // The set's iteration order becomes the order of the channels in the file.
    for (int id : set)
        ids.push_back(id);
    const int w = plane.width();
    const int h = plane.height();
    // Total rows over all channels: the number of progress steps and, for run-length data, of
    // count table entries.
    const int n = int(ids.size()) * h;
    DataStorage::ProgressStageGuard stage = DataStorage::ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(n);
    const bool large = isLarge();
    const qint64 countsAt = pos();
    std::vector<std::uint32_t> counts;
    // The counts precede the rows but are known only after packing, so zeros hold their place and
    // are overwritten at the end.
    if (compression == 1) {
        counts.reserve(std::size_t(n));
        std::vector<std::uint8_t> zeros(std::size_t(n) * (large ? 4 : 2));
        if (writeBytes(zeros.data(), int(zeros.size())) != int(zeros.size()))
            throwFileFormatError("Write error!");
    }
    const int esize = depth / 8;
    const std::size_t rowBytes = std::size_t(w) * std::size_t(esize);
    std::vector<std::uint8_t> band(rowBytes * kBandRows);
    std::vector<std::uint8_t> out;
    // Just a starting size; the vector grows if packing lengthens the rows further.
    out.reserve(rowBytes * kBandRows + rowBytes / 64 + 64);
    // Fills dst with tightly packed rows in the file's sample type. A channel the plane lacks
    // comes out as zeros.
    const auto fetch = [&](const DataChannel* channel, const IRect& rect, std::uint8_t* dst) {
        if (channel && channel->type() == sampleType) {
            DataStorage::getData(*channel, rect, dst, unsigned(rowBytes));
        } else {
            // Another element type (or no channel): converted through a one-channel plane.
            std::memset(dst, 0, band.size());
            if (channel) {
                DataChannel typed(*channel, sampleType);
                DataStorage::getData(typed, rect, dst, unsigned(rowBytes));
            }
        }
    };
    // Translucent RGB colour goes over white, as readers of the format take it off.
    const bool matte = colorMode == 3 && set.contains(DataStorage::kChAlpha);
    // Stays empty when no compositing is needed.
    std::vector<std::uint8_t> alphaBand(matte ? band.size() : 0);
    for (int id : ids) {
        const DataChannel* channel = plane.getChannel(id);
        // Relies on the four ink ids following one another from cyan to black.
        const bool invert = id >= DataStorage::kChCyan && id <= DataStorage::kChBlack && depth != 32;
        const bool labAB = isPsdLabAB(id);
        for (int y0 = 0; y0 < h; y0 += kBandRows) {
            const int rows = std::min(kBandRows, h - y0);
            const IRect rect(0, y0, w, y0 + rows);
            fetch(channel, rect, band.data());
            // Compositing comes before any byte swapping because it calculates with host-order
            // samples. Alpha itself is written unchanged.
            if (matte && id != DataStorage::kChAlpha) {
                fetch(plane.getChannel(DataStorage::kChAlpha), rect, alphaBand.data());
                compositeOverWhite(band.data(), alphaBand.data(), std::size_t(w) * std::size_t(rows), esize);
            }
            out.clear();
            for (int r = 0; r < rows; ++r) {
                std::uint8_t* row = band.data() + std::size_t(r) * rowBytes;
                if (esize == 1) {
                    if (invert)
                        for (std::size_t x = 0; x < rowBytes; ++x)
                            row[x] = std::uint8_t(255 - row[x]);
                } else if (esize == 2) {
                    auto* p = reinterpret_cast<std::uint16_t*>(row);
                    // The value is inverted or rescaled first and swapped last, mirroring the
                    // order used in reading.
                    for (int x = 0; x < w; ++x)
                        p[x] = qToBigEndian(invert ? std::uint16_t(65535 - p[x]) : labAB ? labToFile16(p[x]) : p[x]);
                } else {
                    // Floats are swapped as plain 32-bit patterns, with no change of value or
                    // range.
                    auto* p = reinterpret_cast<std::uint32_t*>(row);
                    for (int x = 0; x < w; ++x)
                        p[x] = qToBigEndian(p[x]);
                }
                if (compression == 1) {
                    const std::size_t before = out.size();
                    packBitsRow(row, rowBytes, out);
                    // A PSD count has 16 bits, so a longer packed row cannot be recorded and the
                    // save stops. A 60000-byte row packs to at most 60469 bytes and fits.
                    const std::size_t count = out.size() - before;
                    if (!large && count > 0xFFFF)
                        throwFileFormatError("Image is too large!");
                    counts.push_back(std::uint32_t(count));
                } else {
                    out.insert(out.end(), row, row + rowBytes);
                }
                stepOrThrowIfCanceled(progress);
            }
            if (writeBytes(out.data(), int(out.size())) != int(out.size()))
                throwFileFormatError("Write error!");
        }
    }
    if (compression == 1) {
        // Kept so that writing can go on behind the image once the table has been filled in.
        const qint64 end = pos();
        std::vector<std::uint8_t> table(counts.size() * (large ? 4 : 2));
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // Narrowing to 16 bits loses nothing, since larger counts have already thrown.
            if (large)
                qToBigEndian(counts[i], table.data() + 4 * i);
            else
                qToBigEndian(std::uint16_t(counts[i]), table.data() + 2 * i);
        }
        seek(countsAt);
        if (writeBytes(table.data(), int(table.size())) != int(table.size()))
            throwFileFormatError("Write error!");
        seek(end);
    }
}

} // namespace Orvik::Document::FileFormat
