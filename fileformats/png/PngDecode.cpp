// Image data to planes: row reconstruction, Adam7 passes, sample unpacking,
// palette and colour key.

#include "fileformats/png/PngFileStruct.h"

#include "fileformats/png/PngAdam7.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/PngZipCodec.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

using namespace PngAdam7;

// Counts the positions start, start + step, ... below side. For start 4 and step 8 a side of 4
// gives 7 / 8 = 0 and a side of 5 gives 8 / 8 = 1, so small images have passes without any pixels.
std::size_t passCount(std::uint64_t side, int start, int step)
{
    return std::size_t((side + std::uint64_t(step) - std::uint64_t(start) - 1) / std::uint64_t(step));
}
// The number of leading Adam7 passes that together hold every pixel whose column and row are
// multiples of a: pass 0 alone gives the grid of 8, three passes the grid of 4, five the grid of
// 2.
int passesFor(std::uint32_t a)
{
    return a >= 8 ? 1 : a == 4 ? 3 : a == 2 ? 5 : 7;
}
// Rounds up so that a partly covered last column or row keeps its pixel: 17 reduced by 8 gives 3,
// from positions 0, 8 and 16. The 64-bit sum cannot wrap for a large v.
int ceilDiv(std::uint32_t v, std::uint32_t a)
{
    return int((std::uint64_t(v) + a - 1) / a);
}

// Picks whichever of left (a), above (b) and above left (c) lies nearest to a + b - c. With 10, 20
// and 15 the estimate is 15, so c wins. Ties go to a, then b; the order is part of the PNG format,
// and changing it would corrupt the rows that follow.
inline std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// One pixel of the reconstructed row into c elements of T.
template <int D, class T> struct Converter {
    // Plain copies the samples, alpha included when the file stores it. Palette looks up an index,
    // and Key compares with the transparent colour and adds an alpha element. In Plain mode n
    // equals the number of elements written, which the bulk copies in run rely on.
    enum Mode { Plain, Palette, Key };
    Mode mode = Plain;
    int n = 1;          // samples per pixel in the file
    int colours = 1;    // colour elements written
    bool alpha = false; // an alpha element is written
    const PngFileStruct* s = nullptr;
    // Stretches small samples over the full 8-bit range: the largest 2-bit sample gives 3 * 85 =
    // 255, the largest 4-bit one 15 * 17 = 255. 8- and 16-bit samples stay as they are.
    static constexpr std::uint32_t k = D == 1 ? 255 : D == 2 ? 85 : D == 4 ? 17 : 1;
    static constexpr std::uint32_t opaque = D == 16 ? 65535 : 255;

    static std::uint32_t sample(const std::uint8_t* row, std::size_t j)
    {
        if constexpr (D == 16) {
            return std::uint32_t(row[2 * j]) << 8 | row[2 * j + 1];
        } else if constexpr (D == 8) {
            return row[j];
        } else {
            const std::size_t bit = j * D;
            // Samples are packed from the high bit down. For D = 2 and j = 5 the bit position is
            // 10, so byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
            return (row[bit >> 3] >> (8 - D - int(bit & 7))) & ((1u << D) - 1);
        }
    }

    void operator()(const std::uint8_t* row, std::size_t px, T* out) const
    {
        const std::size_t j = px * std::size_t(n);
        if (mode == Palette) {
            const std::uint32_t i = sample(row, j);
            // An index without an entry reads black.
            static constexpr std::uint8_t kNone[3] = {0, 0, 0};
            const std::uint8_t* e = i < s->palette.size() ? s->palette[i].data() : kNone;
            for (int ch = 0; ch < colours; ++ch)
                out[ch] = T(e[ch]);
            // The alpha table may be shorter than the palette; entries beyond its end are opaque.
            if (alpha)
                out[colours] = T(i < s->paletteAlpha.size() ? s->paletteAlpha[i] : 255);
            return;
        }
        if (mode == Key) {
            bool match = true;
            for (int ch = 0; ch < colours; ++ch) {
                const std::uint32_t v = sample(row, j + std::size_t(ch));
                out[ch] = T(v * k);
                // The key is compared with the sample as stored, before scaling: a 2-bit key of 2
                // matches sample 2, though 170 is written. All colours must match for the pixel to
                // become transparent.
                const std::uint16_t key = colours == 1 ? s->transparentGray : s->transparentRgb[std::size_t(ch)];
                match = match && v == key;
            }
            // A key pixel stays transparent with its own colour, bKGD or
            // not: the background is only a viewer's suggestion, and
            // painting it in would lose the image's transparency.
            out[colours] = T(match ? 0 : opaque);
            return;
        }
        for (int ch = 0; ch < n; ++ch)
            out[ch] = T(sample(row, j + std::size_t(ch)) * k);
    }

    // Pixels first, first + step, ... of the row into out, count of them.
    void run(const std::uint8_t* row, std::size_t first, std::size_t step, std::size_t count, T* out) const
    {
        const int c = colours + (alpha ? 1 : 0);
        if constexpr (D == 8) {
            // Without gaps between pixels the file's bytes are already the output elements, so
            // whole rows are copied at once.
            if (mode == Plain && step == 1) {
                std::memcpy(out, row + first * std::size_t(n), count * std::size_t(n));
                return;
            }
        } else if constexpr (D == 16) {
            if (mode == Plain && step == 1) {
                const std::uint8_t* in = row + first * std::size_t(n) * 2;
                const std::size_t samples = count * std::size_t(n);
                for (std::size_t i = 0; i < samples; ++i)
                    out[i] = T(in[2 * i] << 8 | in[2 * i + 1]);
                return;
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            (*this)(row, first + i * step, out + i * std::size_t(c));
    }
};

} // namespace

// Halves the factor from 8 while both reduced sides fall short of target, so the longer side
// reaches target unless the image itself is smaller. For 2000 x 1500 and 256, a factor of 8 gives
// 250 and 187, both too small, so the result is 4. A target of 0 keeps 8.
std::uint32_t PngFileStruct::reductionFactor(std::uint32_t w, std::uint32_t h, std::uint32_t target)
{
    std::uint32_t a = 8;
    while (w / a < target && h / a < target && a > 1)
        a /= 2;
    return a;
}

// Reads one filter byte and length data bytes, then undoes the filter in place. On entry row must
// hold the previous row of the same pass, or zeros for its first row; on success it holds the new
// one. d is the distance in bytes to the matching byte of the pixel on the left. When the data run
// out the result is false and row is unchanged.
bool PngFileStruct::readRow(std::uint8_t* row, std::size_t length, int d)
{
    if (m_Filtered.size() < length + 1)
        m_Filtered.resize(length + 1);
    std::size_t got = 0;
    // The codec may deliver less than asked for, so the loop goes on until the row is complete;
    // the cap keeps each request within an int.
    while (got < length + 1) {
        const int want = int(std::min<std::size_t>(length + 1 - got, 1u << 30));
        const int n = codecReadBytes(m_Filtered.data() + got, want);
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    const std::uint8_t* f = m_Filtered.data() + 1;
    const std::size_t ud = std::size_t(d);
    switch (m_Filtered[0]) {
    case 1:
        // The first d bytes have no left neighbour and are taken as they are. The loop has to run
        // upwards, since each byte builds on one already reconstructed.
        std::memcpy(row, f, std::min(ud, length));
        for (std::size_t x = ud; x < length; ++x)
            row[x] = std::uint8_t(f[x] + row[x - ud]);
        break;
    case 2:
        for (std::size_t x = 0; x < length; ++x)
            row[x] = std::uint8_t(f[x] + row[x]);
        break;
    case 3:
        for (std::size_t x = 0; x < length; ++x) {
            const unsigned left = x >= ud ? row[x - ud] : 0u;
            // At this point row[x] is still the byte above, while row[x - ud] already belongs to
            // the new row. The sum is formed wider than a byte, so its carry survives the halving.
            row[x] = std::uint8_t(f[x] + ((left + row[x]) >> 1));
        }
        break;
    case 4:
        if (m_Prior.size() < length)
            m_Prior.resize(length);
        // Writing in place destroys the byte above left before it is needed, so this filter alone
        // works from a copy of the previous row.
        std::memcpy(m_Prior.data(), row, length);
        for (std::size_t x = 0; x < length; ++x) {
            const int a = x >= ud ? row[x - ud] : 0;
            const int c = x >= ud ? m_Prior[x - ud] : 0;
            row[x] = std::uint8_t(f[x] + paeth(a, m_Prior[x], c));
        }
        break;
    default:
        // Filter 0 stores the bytes unchanged; unknown filter numbers are treated the same way
        // instead of failing the load.
        std::memcpy(row, f, length);
        break;
    }
    return true;
}

// Decodes the image data into reduced, which takes every a-th pixel of every a-th row, and into
// full as well when that is not null. D is the bit depth in the file and T the element type of the
// planes. Plain images are read row by row, interlaced ones pass by pass, and each reconstructed
// row goes through the converter before it reaches a plane. The codec must be set and the planes
// must already have their sizes.
template <int D, class T>
void PngFileStruct::decode(PixelPlane* full, PixelPlane& reduced, std::uint32_t a, bool alpha, ProgressData* progress)
{
    const std::size_t W = width, H = height;
    const int n = samplesPerPixel;
    const int colours = colorModel == 1 ? 1 : 3;
    const int c = colours + (alpha ? 1 : 0);
    Converter<D, T> conv;
    conv.n = n;
    conv.colours = colours;
    conv.alpha = alpha;
    conv.s = this;
    // Palette comes first, so an indexed image with transparency takes its alpha from the table.
    // Alpha without an alpha sample in the file can then only come from a key colour.
    if (colorType & 1)
        conv.mode = Converter<D, T>::Palette;
    else if (alpha && !(colorType & 4))
        conv.mode = Converter<D, T>::Key;
    // The format names the alpha channel only when alpha is decoded; otherwise the row copies
    // leave that channel alone and the end of the function fills it.
    const ChannelSet set = ChannelSet(colours == 1 ? 0x2u : 0x1Cu) | (alpha ? ChannelSet(0x2000u) : ChannelSet(0u));
    const PixelFormat format(set, elementType);
    const int rw = reduced.width();
    const int rh = reduced.height();
    const int bytesPerSample = D == 16 ? 2 : 1;
    // Filters work on whole bytes, so pixels smaller than a byte use a distance of 1; 16-bit RGB
    // uses 3 * 2 = 6.
    const int distance = D < 8 ? 1 : n * bytesPerSample;
    auto rowLength = [&](std::size_t cols) {
        // Packed rows are rounded up to whole bytes: five 2-bit samples take 10 bits, so (10 + 7)
        // / 8 = 2 bytes.
        return D < 8 ? (std::size_t(D) * std::size_t(n) * cols + 7) / 8 : cols * std::size_t(n) * std::size_t(bytesPerSample);
    };
    std::vector<std::uint8_t> raw(rowLength(W) + 1, 0);
    std::vector<std::uint8_t> swapped;
    auto delivered = [&](std::size_t length) -> const std::uint8_t* {
        if (!(cgbiChunk && D == 8))
            return raw.data();
        // The next row reconstructs against the row as stored.
        swapped.assign(raw.begin(), raw.begin() + std::ptrdiff_t(length));
        for (std::size_t i = 0; 4 * i + 2 < length; ++i)
            std::swap(swapped[4 * i], swapped[4 * i + 2]);
        return swapped.data();
    };
    const std::size_t cs = std::size_t(c);
    std::vector<T> previewRow(std::size_t(rw) * cs);
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(full ? int(H) : rh);
    // Early end of data is no error: what was decoded is kept, and the flag later becomes the
    // Truncated hint in LoadPlane.
    auto stop = [&]() {
        m_Truncated = true;
        qCWarning(fileFormatLog()) << "PNG: image data end early; the remaining rows are left blank";
    };

    if (interlaceMethod == 0) {
        // Rows in bands of 64: one bulk copy per band.
        const std::size_t bandWidth = full ? W : std::size_t(rw);
        std::vector<T> band(bandWidth * cs * kBand);
        PixelPlane& target = full ? *full : reduced;
        int bandTop = 0, bandRows = 0;
        auto flush = [&]() {
            if (bandRows)
                DataStorage::tSetData(target, IRect{0, bandTop, int(bandWidth), bandTop + bandRows}, band.data(), 0,
                                      format);
            bandTop += bandRows;
            bandRows = 0;
        };
        // A reduced load stops after the last row it keeps. With 20 rows and a = 8 there are 3
        // reduced rows, so reading ends at row 16 and rows 17 to 19 are never unpacked.
        const std::size_t lastRow = full ? H - 1 : std::size_t(a) * std::size_t(rh - 1);
        const std::size_t length = rowLength(W);
        for (std::size_t y = 0; y <= lastRow; ++y) {
            // Rows that will be dropped are still read, because the next row may be filtered
            // against them.
            if (!readRow(raw.data(), length, distance)) {
                stop();
                break;
            }
            const bool wanted = y % a == 0;
            if (!full && !wanted)
                continue;
            const std::uint8_t* row = delivered(length);
            T* out = band.data() + std::size_t(bandRows) * bandWidth * cs;
            if (full) {
                conv.run(row, 0, 1, W, out);
                if (wanted) {
                    for (int X = 0; X < rw; ++X)
                        std::memcpy(&previewRow[std::size_t(X) * cs], out + std::size_t(X) * a * cs, cs * sizeof(T));
                    const int Y = int(y / a);
                    DataStorage::tSetData(reduced, IRect{0, Y, rw, Y + 1}, previewRow.data(), 0, format);
                }
            } else {
                conv.run(row, 0, a, std::size_t(rw), out);
            }
            if (++bandRows == kBand)
                flush();
            stepOrThrowIfCanceled(progress);
        }
        // Writes the last, partly filled band, also after an early end of the data.
        flush();
    } else if (full || a == 1) {
        // Passes 0 to 4 fill the even columns of the even rows: kept
        // interleaved per 64-row band, a quarter of the image. Pass 5 brings
        // the odd columns in row order, so each band's even rows go to the
        // plane in one bulk copy (odd rows blank) and its quarter is let go;
        // pass 6 then writes the odd rows one by one. A band's quarter is
        // allocated when data first reach it. Without a full plane, a = 1
        // makes the reduced plane the whole image.
        PixelPlane& target = full ? *full : reduced;
        // The number of passes that feed the preview too. It is 0 without a full plane, since
        // target is then the reduced plane itself.
        const int P = full ? passesFor(a) : 0;
        const std::size_t rowElements = W * cs;
        const std::size_t halfWidth = (W + 1) / 2;
        const std::size_t quarterRow = halfWidth * cs;
        const std::size_t bands = (H + kBand - 1) / kBand;
        // calloc: fresh zero pages rather than a pass writing zeros.
        struct Free {
            void operator()(T* p) const { std::free(p); }
        };
        std::vector<std::unique_ptr<T, Free>> quarters(bands);
        std::vector<T> band(rowElements * kBand);
        std::vector<T> passRow(rowElements);
        std::size_t next = 0;      // the first band whose even rows are not in the plane
        std::size_t pass5Rows = 0; // pass 5 rows decoded: 0, 2, ... 2 * pass5Rows - 2
        // Even row y (of band next) from its quarter; odd columns blank.
        auto evenFromQuarter = [&](std::size_t y, T* out) {
            // Expects y in band next. Even columns come from the quarter, which has half the rows
            // and half the columns: row 70 of band 1 is its row 3. A band without a quarter gives
            // a blank row.
            std::fill(out, out + rowElements, T(0));
            if (const T* q = quarters[next].get()) {
                const T* in = q + (y % kBand) / 2 * quarterRow;
                for (std::size_t x = 0; x < W; x += 2, in += cs)
                    for (std::size_t k = 0; k < cs; ++k)
                        out[x * cs + k] = in[k];
            }
        };
        auto flushBand = [&]() {
            const std::size_t top = next * kBand;
            const std::size_t rows = std::min<std::size_t>(kBand, H - top);
            // A band that no data reached is skipped. Otherwise its odd rows are blanked, even
            // rows that pass 5 has completed are already in the buffer, and the remaining ones are
            // built from the quarter with blank odd columns.
            if (quarters[next] || top < 2 * pass5Rows) {
                for (std::size_t r = 0; r < rows; ++r) {
                    T* out = band.data() + r * rowElements;
                    if (r % 2)
                        std::fill(out, out + rowElements, T(0));
                    else if (top + r >= 2 * pass5Rows)
                        evenFromQuarter(top + r, out);
                }
                DataStorage::tSetData(target, IRect{0, int(top), int(W), int(top + rows)}, band.data(), 0, format);
            }
            quarters[next].reset();
            ++next;
        };
        bool ended = false;
        for (int p = 0; p < 7 && !ended; ++p) {
            // Must come before any row of pass 6, because a band copy blanks the odd rows that
            // this pass writes. It also stands before the test for empty passes, so an image one
            // pixel wide, which has no pass 5, still gets its even rows.
            if (p == 6)
                while (next < bands)
                    flushBand();
            const std::size_t rows = passCount(H, kY0[p], kDy[p]);
            const std::size_t cols = passCount(W, kX0[p], kDx[p]);
            if (!rows || !cols)
                continue;
            // Each pass is filtered like an image of its own, so its first row must see zeros
            // above it and not the last row of the pass before.
            std::fill(raw.begin(), raw.end(), 0);
            const std::size_t length = rowLength(cols);
            const std::size_t x0 = std::size_t(kX0[p]), dx = std::size_t(kDx[p]);
            for (std::size_t y = std::size_t(kY0[p]); y < H; y += std::size_t(kDy[p])) {
                if (!readRow(raw.data(), length, distance)) {
                    stop();
                    ended = true;
                    break;
                }
                const std::uint8_t* row = delivered(length);
                conv.run(row, 0, 1, cols, passRow.data());
                const T* px = passRow.data();
                if (p == 6) {
                    DataStorage::tSetData(target, IRect{0, int(y), int(W), int(y) + 1}, px, 0, format);
                } else if (p == 5) {
                    // The band buffer serves one band at a time, so finished bands go to the plane
                    // before a row of a later one is put into it. Afterwards next equals y /
                    // kBand, as evenFromQuarter needs.
                    while (y / kBand > next)
                        flushBand();
                    T* out = band.data() + (y % kBand) * rowElements;
                    evenFromQuarter(y, out);
                    for (std::size_t i = 0; i < cols; ++i)
                        for (std::size_t k = 0; k < cs; ++k)
                            out[(1 + 2 * i) * cs + k] = px[i * cs + k];
                    ++pass5Rows;
                } else {
                    std::unique_ptr<T, Free>& quarter = quarters[y / kBand];
                    if (!quarter) {
                        // Sized for the even rows of the band, which is shorter at the bottom:
                        // with 100 rows, band 1 has 36 rows and its quarter (36 + 1) / 2 = 18.
                        const std::size_t n = (std::min<std::size_t>(kBand, H - y / kBand * kBand) + 1) / 2 * quarterRow;
                        quarter.reset(static_cast<T*>(std::calloc(n, sizeof(T))));
                        if (!quarter)
                            throw std::bad_alloc();
                    }
                    // Columns x0 + i dx, all even here, at x / 2.
                    T* out = quarter.get() + (y % kBand) / 2 * quarterRow;
                    // Distances halve in the quarter: pass 1, at columns 4, 12, 20, writes quarter
                    // columns 2, 6, 10.
                    const std::size_t step = dx / 2 * cs;
                    T* at = out + x0 / 2 * cs;
                    for (std::size_t i = 0; i < cols; ++i, at += step)
                        for (std::size_t k = 0; k < cs; ++k)
                            at[k] = px[i * cs + k];
                }
                if (p < P) {
                    const int Y = int(y / a);
                    // Passes 1, 3 and 5 add columns to reduced rows that an earlier pass has
                    // begun, so the row is read back first; without that its earlier pixels would
                    // be overwritten with leftovers in the buffer. The other passes begin new
                    // rows.
                    if (p == 1 || p == 3 || p == 5)
                        DataStorage::tGetData(reduced, IRect{0, Y, rw, Y + 1}, previewRow.data(), 0, format);
                    // With a = 4, pass 1 takes columns 4 and 12 to reduced columns 1 and 3.
                    for (std::size_t i = 0; i < cols; ++i)
                        std::memcpy(&previewRow[((x0 + i * dx) / a) * cs], px + i * cs, cs * sizeof(T));
                    DataStorage::tSetData(reduced, IRect{0, Y, rw, Y + 1}, previewRow.data(), 0, format);
                }
                stepOrThrowIfCanceled(progress);
            }
        }
        // After an early end, the bands still held in quarters go to the plane here; after a
        // complete read nothing is left to do.
        while (next < bands)
            flushBand();
    } else {
        // The reduced plane alone takes only the passes it needs.
        const int P = passesFor(a);
        std::vector<T> passRow(W * cs);
        bool ended = false;
        for (int p = 0; p < P && !ended; ++p) {
            const std::size_t rows = passCount(H, kY0[p], kDy[p]);
            const std::size_t cols = passCount(W, kX0[p], kDx[p]);
            if (!rows || !cols)
                continue;
            std::fill(raw.begin(), raw.end(), 0);
            const std::size_t length = rowLength(cols);
            for (std::size_t y = std::size_t(kY0[p]); y < H; y += std::size_t(kDy[p])) {
                if (!readRow(raw.data(), length, distance)) {
                    stop();
                    ended = true;
                    break;
                }
                const std::uint8_t* row = delivered(length);
                conv.run(row, 0, 1, cols, passRow.data());
                const int Y = int(y / a);
                if (p == 1 || p == 3 || p == 5)
                    DataStorage::tGetData(reduced, IRect{0, Y, rw, Y + 1}, previewRow.data(), 0, format);
                for (std::size_t i = 0; i < cols; ++i)
                    std::memcpy(&previewRow[((std::size_t(kX0[p]) + i * std::size_t(kDx[p])) / a) * cs],
                                &passRow[i * cs], cs * sizeof(T));
                DataStorage::tSetData(reduced, IRect{0, Y, rw, Y + 1}, previewRow.data(), 0, format);
                stepOrThrowIfCanceled(progress);
            }
        }
    }
    // The planes have an alpha channel even when the file gives none, and the row copies did not
    // touch it. Filling it makes the picture opaque, rows lost to an early end included.
    if (!alpha) {
        const T opaque = T(Converter<D, T>::opaque);
        for (PixelPlane* plane : {full, &reduced})
            if (plane)
                if (DataStorage::DataChannel* ch = plane->getChannelForOverwrite(DataStorage::kChAlpha))
                    ch->fillRect(ch->rect(), &opaque);
    }
}

namespace {

// The bit 0x2000 adds alpha to gray (0x2) or RGB (0x1C) in both cases, whether or not the file has
// transparency.
PixelPlane makePlane(int model, int type, int w, int h)
{
    return PixelPlane(ChannelSet(model == 1 ? 0x2002u : 0x201Cu), type, ISize{w, h});
}

} // namespace

// Gives the full picture and a reduced one from a single read of the data. The size is checked
// before any plane is allocated, and both arguments lose their former content before decoding
// begins.
void PngFileStruct::loadPlaneWithPreview(PixelPlane& plane, PixelPlane& preview, std::uint32_t target,
                                         ProgressData* progress)
{
    checkImageSize(width, height);
    setCodec(std::make_shared<Codecs::PngZipCodec>(this, samplesPerPixel, cgbiChunk, -1));
    PixelPlane fresh = makePlane(colorModel, elementType, int(width), int(height));
    plane.swap(fresh);
    const std::uint32_t a = reductionFactor(width, height, target);
    PixelPlane small = makePlane(colorModel, elementType, ceilDiv(width, a), ceilDiv(height, a));
    preview.swap(small);
    // An alpha sample in the pixels settles the question; only without one is the transparency
    // chunk consulted.
    const bool alpha = (colorType & 4) || readTransparency();
    switch (bitDepth) {
    case 1: decode<1, std::uint8_t>(&plane, preview, a, alpha, progress); break;
    case 2: decode<2, std::uint8_t>(&plane, preview, a, alpha, progress); break;
    case 4: decode<4, std::uint8_t>(&plane, preview, a, alpha, progress); break;
    case 8: decode<8, std::uint8_t>(&plane, preview, a, alpha, progress); break;
    case 16: decode<16, std::uint16_t>(&plane, preview, a, alpha, progress); break;
    default: throwFileFormatError("Read Error");
    }
}

// Decodes only the reduced picture; a factor of 1 loads it at full size, as LoadPlane does when no
// thumbnail is wanted.
void PngFileStruct::loadReducedPlane(PixelPlane& plane, std::uint32_t a, ProgressData* progress)
{
    checkImageSize(width, height);
    // The pass table only knows the factors 2, 4 and 8, so other values, 0 among them, mean full
    // size and cannot reach the divisions below.
    if (a != 2 && a != 4 && a != 8)
        a = 1;
    setCodec(std::make_shared<Codecs::PngZipCodec>(this, samplesPerPixel, cgbiChunk, -1));
    PixelPlane fresh = makePlane(colorModel, elementType, ceilDiv(width, a), ceilDiv(height, a));
    plane.swap(fresh);
    const bool alpha = (colorType & 4) || readTransparency();
    switch (bitDepth) {
    case 1: decode<1, std::uint8_t>(nullptr, plane, a, alpha, progress); break;
    case 2: decode<2, std::uint8_t>(nullptr, plane, a, alpha, progress); break;
    case 4: decode<4, std::uint8_t>(nullptr, plane, a, alpha, progress); break;
    case 8: decode<8, std::uint8_t>(nullptr, plane, a, alpha, progress); break;
    case 16: decode<16, std::uint16_t>(nullptr, plane, a, alpha, progress); break;
    default: throwFileFormatError("Read Error");
    }
}

} // namespace Orvik::Document::FileFormat
