#pragma once
// The sample reader frame of TiffFileStruct, written once and instantiated
// per depth (TiffReadersNarrow.cpp, TiffReadersWide.cpp,
// TiffReadersFloat.cpp). One walk serves both entry forms: the output plane
// reduced by f (1 for the full image) and, at f = 1, a preview reduced by G.
// Output pixel (X, Y) is source pixel (f X, f Y) and preview pixel (X, Y) is
// image pixel (G X, G Y), from whichever strip or tile holds it; buffers
// are sized from those picks. Included only by those files and
// TiffReadImage.cpp.

#include "fileformats/tiff/TiffSampleDepths.h"

#include "fileformats/FileFormatError.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Tile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace TiffReaderDetail {

inline DataStorage::ChannelSet channelsOf(int model)
{
    static const std::uint32_t sets[] = {0, 0x2002, 0x201C, 0x21E0, 0x2E00};
    return DataStorage::ChannelSet(model >= 1 && model <= 4 ? sets[model] : 0);
}

inline std::uint32_t ceilDiv(std::uint64_t a, std::uint64_t b)
{
    return std::uint32_t((a + b - 1) / b);
}

// The preview factor: the largest of 8, 4 and 2 at which a side still
// reaches size, else 1.
inline std::uint32_t previewFactor(std::uint32_t width, std::uint32_t height, std::uint32_t size)
{
    std::uint32_t g = 8;
    while (g > 1 && width / g < size && height / g < size)
        g /= 2;
    return g;
}

// The picks of factor f among the source indices [from, to): output
// indices first .. first + count - 1, the first at source from + offset.
struct Picks {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
};

inline Picks picks(std::uint32_t from, std::uint32_t to, std::uint32_t f)
{
    const std::uint32_t a = ceilDiv(from, f);
    const std::uint32_t b = ceilDiv(to, f);
    return {a, b - a, std::uint32_t(std::uint64_t(a) * f - from)};
}

inline int stepCount(std::uint64_t n)
{
    return int(std::min<std::uint64_t>(n, std::uint64_t(std::numeric_limits<int>::max())));
}

enum class Mode { Plain, Lab, Invert };

template <class Depth>
class SampleWalk {
public:
    using Item = typename Depth::Item;
    using Raw = typename Depth::Raw;
    using Out = typename Depth::Out;

    SampleWalk(TiffFileStruct& tiff, int model, std::uint32_t factor, DataStorage::ProgressData* progress)
        : t(tiff), m_Model(model), f(std::max<std::uint32_t>(factor, 1)), m_Progress(progress)
    {
        W = t.imageWidth;
        H = t.imageLength;
        outW = ceilDiv(W, f);
        outH = ceilDiv(H, f);
        spp = t.samplesPerPixel;
        withAlpha = !t.extraSamples.empty();
        palette = t.photometric == 3;
        // Whole 8- and 16-bit items are summed in place once per line, as
        // the walk would sum them, so that the lines go on as plain rows
        // (and whole rows as stored) instead of through the per-sample sums.
        sumInPlace = Depth::kAsStored && t.predictor == 2;
        differencing = t.predictor == 2 && !sumInPlace;
        planar = t.planarConfiguration != 1;
        minIsWhite = !palette && t.photometric == 0 && model == 1;
        lab = model == 4;
        associated = withAlpha && !palette && t.extraSamples.front() == 1;
    }

    // The planes made anew and swapped into the caller's objects, image
    // plane first.
    void makePlanes(DataStorage::PixelPlane& plane, DataStorage::PixelPlane* preview, std::uint32_t previewSize)
    {
        {
            DataStorage::PixelPlane fresh(channelsOf(m_Model), Depth::kType, {int(outW), int(outH)});
            plane.swap(fresh);
        }
        m_Plane = &plane;
        if (preview) {
            G = previewFactor(W, H, previewSize);
            prevW = ceilDiv(W, G);
            DataStorage::PixelPlane fresh(channelsOf(m_Model), Depth::kType, {int(prevW), int(ceilDiv(H, G))});
            preview->swap(fresh);
            m_Preview = preview;
        }
        format = plane.getPixelFormat(DataStorage::ChannelSet(withAlpha ? 0x3FFFEu : 0x1FFEu));
        n = std::uint32_t(format.count());
        for (std::uint32_t k = 0; k < n && k < 8; ++k)
            modes[k] = lab && (k == 1 || k == 2) ? Mode::Lab : minIsWhite && k == 0 ? Mode::Invert : Mode::Plain;
        plainRows = !lab && !minIsWhite;
        asStored = Depth::kAsStored && !planar && !palette && !differencing && !associated && plainRows &&
                   n == spp && f == 1;
    }

    void run()
    {
        t.nextStripIndex = 0;
        auto stage = DataStorage::ProgressData::scopedStage(m_Progress);
        if (palette)
            buildColors();
        if (t.tiled)
            tiles();
        else if (planar)
            planarStrips();
        else
            strips();
        m_Colors = {};
        if (!withAlpha) {
            const Out top = Depth::top();
            m_Plane->getChannelForOverwrite(13)->fillRect(m_Plane->rect(), &top);
            if (m_Preview)
                m_Preview->getChannelForOverwrite(13)->fillRect(m_Preview->rect(), &top);
        }
    }

private:
    static void readError() { throwFileFormatError("Read error!"); }

    // The map in output elements for every index the depth can form; an
    // index beyond the file's entries (or without a map) gives black.
    void buildColors()
    {
        m_Colors.assign(3 * std::size_t(Depth::kIndexCount), Out(0));
        const std::size_t entries = std::min<std::size_t>(t.colorMap.size(), Depth::kIndexCount);
        for (std::size_t i = 0; i < entries; ++i) {
            m_Colors[3 * i] = Depth::fromMap(t.colorMap[i].red);
            m_Colors[3 * i + 1] = Depth::fromMap(t.colorMap[i].green);
            m_Colors[3 * i + 2] = Depth::fromMap(t.colorMap[i].blue);
        }
    }

    template <Mode M>
    static Out convert(Raw v)
    {
        if constexpr (M == Mode::Lab)
            return Depth::labAB(v);
        else if constexpr (M == Mode::Invert)
            return Depth::invert(Depth::scale(v));
        else
            return Depth::scale(v);
    }

    // One channel of count picks along a line of source pixels whose
    // samples lie at first + i * step: picks at pixels a, a + f, ...,
    // written at out[j * stride]. Differencing runs over every pixel up to
    // the last pick.
    template <Mode M, bool Diff>
    void channelPicks(const Item* src, std::size_t first, std::size_t step, std::uint32_t a, std::uint32_t count,
                      Out* out, std::size_t stride) const
    {
        if constexpr (Diff) {
            Raw run = 0;
            std::size_t i = 0;
            std::size_t s = first;
            for (std::uint32_t j = 0; j < count; ++j) {
                const std::size_t target = a + std::size_t(j) * f;
                for (; i <= target; ++i, s += step)
                    run = Depth::wrap(Raw(run + Depth::extract(src, s)));
                out[std::size_t(j) * stride] = convert<M>(run);
            }
        } else {
            for (std::uint32_t j = 0; j < count; ++j)
                out[std::size_t(j) * stride] =
                    convert<M>(Depth::extract(src, first + (a + std::size_t(j) * f) * step));
        }
    }

    template <bool Diff>
    void channelMode(Mode mode, const Item* src, std::size_t first, std::size_t step, std::uint32_t a,
                     std::uint32_t count, Out* out, std::size_t stride) const
    {
        switch (mode) {
        case Mode::Lab: channelPicks<Mode::Lab, Diff>(src, first, step, a, count, out, stride); break;
        case Mode::Invert: channelPicks<Mode::Invert, Diff>(src, first, step, a, count, out, stride); break;
        default: channelPicks<Mode::Plain, Diff>(src, first, step, a, count, out, stride); break;
        }
    }

    // Channel k into out[j * stride] (out: channel k of the first pixel).
    void channel(std::uint32_t k, const Item* src, std::size_t first, std::size_t step, std::uint32_t a,
                 std::uint32_t count, Out* out, std::size_t stride) const
    {
        if (differencing)
            channelMode<true>(modes[k], src, first, step, a, count, out, stride);
        else
            channelMode<false>(modes[k], src, first, step, a, count, out, stride);
    }

    // Palette colours of count picks whose indices lie at first + i * step.
    template <bool Diff>
    void colourPicks(const Item* src, std::size_t first, std::size_t step, std::uint32_t a, std::uint32_t count,
                     Out* out) const
    {
        Raw run = 0;
        std::size_t i = 0;
        std::size_t s = first;
        for (std::uint32_t j = 0; j < count; ++j, out += n) {
            Raw v;
            if constexpr (Diff) {
                const std::size_t target = a + std::size_t(j) * f;
                for (; i <= target; ++i, s += step)
                    run = Depth::wrap(Raw(run + Depth::extract(src, s)));
                v = run;
            } else {
                v = Depth::extract(src, first + (a + std::size_t(j) * f) * step);
            }
            const Out* c = &m_Colors[3 * std::size_t(Depth::index(v))];
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
        }
    }

    void colours(const Item* src, std::size_t step, std::uint32_t a, std::uint32_t count, Out* out) const
    {
        if (differencing)
            colourPicks<true>(src, 0, step, a, count, out);
        else
            colourPicks<false>(src, 0, step, a, count, out);
    }

    // Every element of count interleaved pixels from consecutive samples.
    void plainRun(const Item* src, std::uint32_t count, Out* out) const
    {
        const std::size_t total = std::size_t(count) * n;
        std::size_t s = 0;
        if constexpr (std::is_same_v<Depth, TiffIntDepth<12>>) {
            // Two samples in three bytes at a time.
            for (const std::uint8_t* p = src; s + 1 < total; s += 2, p += 3) {
                out[s] = Depth::scale((unsigned(p[0]) << 4) | (p[1] >> 4));
                out[s + 1] = Depth::scale(((p[1] & 15u) << 8) | p[2]);
            }
        }
        for (; s < total; ++s)
            out[s] = Depth::scale(Depth::extract(src, s));
    }

    void unpremultiply(Out* out, std::uint32_t count) const
    {
        for (std::uint32_t j = 0; j < count; ++j, out += n)
            for (std::uint32_t k = 0; k + 1 < n; ++k)
                out[k] = Depth::unpremultiply(out[k], out[n - 1]);
    }

    // Picks a .. of one interleaved line (direct colour or palette).
    void interleavedLine(const Item* src, std::uint32_t a, std::uint32_t count, Out* out) const
    {
        if (palette) {
            colours(src, spp, a, count, out);
            if (withAlpha)
                channel(3, src, 1, spp, a, count, out + 3, n);
            return;
        }
        if (plainRows && !differencing && f == 1 && a == 0 && n == spp) {
            plainRun(src, count, out);
        } else {
            for (std::uint32_t k = 0; k < n; ++k)
                channel(k, src, k, spp, a, count, out + k, n);
        }
        if (associated)
            unpremultiply(out, count);
    }

    // The channel that plane p of a separate-plane layout fills: palette
    // images take the colours from plane 0 and the alpha from plane 1.
    std::uint32_t channelOfPlane(std::uint32_t p) const { return palette ? 3 * p : p; }

    // Plane p of a separate-plane line into the whole pixels of out (read
    // back from the plane before, so that the other channels stay).
    void planeLine(std::uint32_t p, const Item* src, std::uint32_t a, std::uint32_t count, Out* out) const
    {
        if (palette && p == 0) {
            colours(src, 1, a, count, out);
            return;
        }
        const std::uint32_t k = channelOfPlane(p);
        channel(k, src, 0, 1, a, count, out + k, n);
        if (associated && p == n - 1)
            unpremultiply(out, count);
    }

    // Whether plane p's row or tile is put in as whole pixels: the colours
    // of palette images, and the last plane where un-premultiplying needs
    // every channel. Other planes write their one channel, which leaves the
    // others as they are (the preview then reads the finished pixels back).
    bool wholePixels(std::uint32_t p) const { return (palette && p == 0) || (associated && p + 1 == n); }

    // Preview pixels from image pixels offset, offset + G, ... of one row.
    void previewRow(const Out* src, std::size_t pixelStride, std::uint32_t offset, std::uint32_t count,
                    Out* out) const
    {
        const Out* p = src + std::size_t(offset) * pixelStride;
        const std::size_t jump = std::size_t(G) * pixelStride;
        for (std::uint32_t j = 0; j < count; ++j, p += jump, out += n)
            for (std::uint32_t k = 0; k < n; ++k)
                out[k] = p[k];
    }

    // Planes or passes of the separate-plane layouts: palette images read
    // plane 0, and plane 1 for the alpha; others their first n planes.
    std::uint32_t planeCount() const { return palette ? (withAlpha ? 2u : 1u) : n; }
    // Plane p fetches what earlier planes wrote before adding its channel.
    bool readsBack(std::uint32_t p) const { return p > 0; }

    DataStorage::PixelFormat channelFormat(std::uint32_t k) const
    {
        return DataStorage::PixelFormat(DataStorage::ChannelSet(1u << format.entry(int(k)).id), Depth::kType);
    }

    unsigned strideOf(std::size_t pixels) const { return unsigned(pixels * n * sizeof(Out)); }

    void write(DataStorage::PixelPlane& plane, std::uint32_t left, std::uint32_t top, std::uint32_t right,
               std::uint32_t bottom, const void* buffer, unsigned stride)
    {
        DataStorage::tSetData(plane, IRect(int(left), int(top), int(right), int(bottom)), buffer, stride, format);
    }

    void readBack(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom, void* buffer,
                  unsigned stride)
    {
        DataStorage::tGetData(*m_Plane, IRect(int(left), int(top), int(right), int(bottom)), buffer, stride, format);
    }

    // Sums of K sample positions kept in registers rather than read back
    // from the line.
    template <std::size_t K>
    static void sumRuns(Item* line, std::size_t items)
    {
        Item run[K];
        for (std::size_t k = 0; k < K; ++k)
            run[k] = line[k];
        for (std::size_t s = K; s + K <= items; s += K)
            for (std::size_t k = 0; k < K; ++k)
                line[s + k] = run[k] = Item(run[k] + line[s + k]);
    }

    // The differencing of one line undone in place: item s plus item
    // s - step, wrapping at the item's width as wrap() does. Lines hold
    // whole pixels, so items is a multiple of step.
    void sumLine(Item* line, std::size_t items, std::size_t step) const
    {
        if constexpr (Depth::kAsStored) {
            if (!sumInPlace || items < step)
                return;
            switch (step) {
            case 1: sumRuns<1>(line, items); break;
            case 2: sumRuns<2>(line, items); break;
            case 3: sumRuns<3>(line, items); break;
            case 4: sumRuns<4>(line, items); break;
            default:
                for (std::size_t s = step; s < items; ++s)
                    line[s] = Item(line[s] + line[s - step]);
            }
        }
    }

    // Source rows after output row y that no output row takes.
    void dropRows(std::uint32_t y, Item* row, std::uint32_t rowItems)
    {
        if (f == 1 || y + 1 >= outH)
            return;
        for (std::uint32_t i = 1; i < f; ++i)
            if (!t.readStripRow(row, rowItems))
                readError();
    }

    std::uint32_t rowItemsOf(std::uint32_t samples) const
    {
        const std::uint64_t bits = std::uint64_t(W) * samples * t.bitsPerSample;
        return std::uint32_t(((bits + 7) >> 3) / sizeof(Item));
    }

    // Output rows per band of strips(): a divisor of the plane's tile side
    // whose rows stay within the byte budget.
    std::uint32_t bandRows(std::size_t lineBytes) const
    {
        constexpr std::size_t kBudget = std::size_t(2) << 20;
        std::uint32_t rows = DataStorage::kTileSize;
        while (rows > 1 && rows * lineBytes > kBudget)
            rows /= 2;
        return rows;
    }

    // Preview rows gathered and put into the preview a band at a time: one
    // write per row costs more than the rows themselves. Rows of whole
    // pixels, or of the one channel k; they come in order; flush puts in
    // what is held (also after a read that stops).
    class PreviewBand {
    public:
        explicit PreviewBand(SampleWalk& walk, int k = -1)
            : w(walk)
            , m_Channel(k)
            , m_Width(std::size_t(k < 0 ? walk.n : 1) * walk.prevW)
            , m_Rows(walk.m_Preview ? walk.bandRows(m_Width * sizeof(Out)) : 0)
            , m_Buffer(m_Width * m_Rows, Out(0))
        {
        }
        Out* row(std::uint32_t py)
        {
            if (py >= m_From + m_Rows)
                flush();
            if (m_Done == m_From)
                m_From = py;
            m_Done = py + 1;
            return m_Buffer.data() + std::size_t(py - m_From) * m_Width;
        }
        void flush()
        {
            if (m_Done > m_From && m_Channel < 0)
                w.write(*w.m_Preview, 0, m_From, w.prevW, m_Done, m_Buffer.data(), w.strideOf(w.prevW));
            else if (m_Done > m_From)
                DataStorage::tSetData(*w.m_Preview, IRect(0, int(m_From), int(w.prevW), int(m_Done)), m_Buffer.data(),
                                      unsigned(m_Width * sizeof(Out)), w.channelFormat(std::uint32_t(m_Channel)));
            m_From = m_Done;
        }

    private:
        SampleWalk& w;
        int m_Channel;
        std::size_t m_Width;
        std::uint32_t m_Rows;
        std::vector<Out> m_Buffer;
        std::uint32_t m_From = 0, m_Done = 0;
    };

    // Strips with interleaved samples, palette or not. The rows go into the
    // plane a band at a time, so that each of its tiles is taken once per
    // band, not once per row; a read that stops keeps the rows finished.
    // Rows as stored are read straight into the band.
    void strips()
    {
        const std::uint32_t rowItems = rowItemsOf(spp);
        const std::size_t lineOut = std::size_t(n) * outW;
        const std::uint32_t band = bandRows(lineOut * sizeof(Out));
        std::vector<Item> row(std::size_t(rowItems) + 1, Item{});
        std::vector<Out> pixels(lineOut * band, Out(0));
        PreviewBand preview(*this);
        std::uint32_t from = 0, done = 0;
        auto flush = [&] {
            if (done > from)
                write(*m_Plane, 0, from, outW, done, pixels.data(), strideOf(outW));
            from = done;
        };
        t.rowsReadInStrip = t.rowsPerStrip;
        if (m_Progress)
            m_Progress->setStepCount(stepCount(outH));
        // Rows as stored come straight into the band, as many of a strip
        // at a time as the band has room for.
        const bool runs = asStored && f == 1 && !t.floatPredicted();
        try {
            for (std::uint32_t y = 0; y < outH;) {
                Item* first = asStored ? reinterpret_cast<Item*>(pixels.data() + std::size_t(y - from) * lineOut)
                                       : row.data();
                std::uint32_t got = 1;
                bool ok;
                if constexpr (Depth::kAsStored) {
                    if (runs) {
                        got = std::min(band - (y - from), outH - y);
                        ok = t.readStripRows(first, rowItems, got);
                    } else {
                        ok = t.readStripRow(first, rowItems);
                    }
                } else {
                    ok = t.readStripRow(first, rowItems);
                }
                if (!ok && !runs)
                    readError();
                for (std::uint32_t i = 0; i < got; ++i, ++y) {
                    Out* line = pixels.data() + std::size_t(y - from) * lineOut;
                    Item* src = asStored ? reinterpret_cast<Item*>(line) : row.data();
                    sumLine(src, rowItems, spp);
                    if (!asStored)
                        interleavedLine(src, 0, outW, line);
                    done = y + 1;
                    if (m_Preview && y % G == 0)
                        previewRow(line, n, 0, prevW, preview.row(y / G));
                    if (done - from == band)
                        flush();
                    dropRows(y, row.data(), rowItems);
                    stepOrThrowIfCanceled(m_Progress);
                }
                if (!ok)
                    readError();
            }
        } catch (...) {
            flush();
            preview.flush();
            throw;
        }
        flush();
        preview.flush();
    }

    // Strips with one plane per sample: each plane from its own first strip.
    void planarStrips()
    {
        const std::uint32_t rowItems = rowItemsOf(1);
        std::vector<Item> row(std::size_t(rowItems) + 1, Item{});
        std::vector<Out> pixels(std::size_t(n) * outW, Out(0));
        std::vector<Out> single(outW, Out(0));
        PreviewBand preview(*this);
        const std::uint32_t stripsPerPlane = ceilDiv(H, t.rowsPerStrip);
        const std::uint32_t planes = planeCount();
        if (m_Progress)
            m_Progress->setStepCount(stepCount(std::uint64_t(outH) * spp));
        for (std::uint32_t p = 0; p < planes; ++p) {
            t.nextStripIndex = std::max(t.nextStripIndex, p * stripsPerPlane);
            t.rowsReadInStrip = t.rowsPerStrip;
            const std::uint32_t k = channelOfPlane(p);
            const DataStorage::PixelFormat one = channelFormat(k);
            // Each plane adds its channel to the preview as it does to the
            // image; whole-pixel planes whole preview pixels.
            PreviewBand channelPreview(*this, int(k));
            for (std::uint32_t y = 0; y < outH; ++y) {
                if (!t.readStripRow(row.data(), rowItems))
                    readError();
                sumLine(row.data(), rowItems, 1);
                const bool previewNow = m_Preview && y % G == 0;
                if (wholePixels(p)) {
                    if (readsBack(p))
                        readBack(0, y, outW, y + 1, pixels.data(), strideOf(outW));
                    planeLine(p, row.data(), 0, outW, pixels.data());
                    write(*m_Plane, 0, y, outW, y + 1, pixels.data(), strideOf(outW));
                    if (previewNow)
                        previewRow(pixels.data(), n, 0, prevW, preview.row(y / G));
                } else {
                    channel(k, row.data(), 0, 1, 0, outW, single.data(), 1);
                    DataStorage::tSetData(*m_Plane, IRect(0, int(y), int(outW), int(y + 1)), single.data(),
                                          unsigned(outW * sizeof(Out)), one);
                    if (previewNow) {
                        Out* dst = channelPreview.row(y / G);
                        for (std::uint32_t j = 0; j < prevW; ++j)
                            dst[j] = single[std::size_t(j) * G];
                    }
                }
                dropRows(y, row.data(), rowItems);
                stepOrThrowIfCanceled(m_Progress);
            }
            channelPreview.flush();
            preview.flush();
        }
    }

    // Tiles in file order: plane after plane with separate planes. A tile
    // that holds no pick is passed over unread.
    void tiles()
    {
        const std::uint32_t TW = t.tileWidth;
        const std::uint32_t TL = t.tileLength;
        const std::uint32_t across = ceilDiv(W, TW);
        const std::uint32_t down = ceilDiv(H, TL);
        const std::uint32_t samples = planar ? 1 : spp;
        const std::uint64_t rowBytes = (std::uint64_t(TW) * samples * t.bitsPerSample + 7) >> 3;
        const std::size_t rowItems = std::size_t(rowBytes / sizeof(Item));
        const std::uint32_t tileItems =
            std::uint32_t(rowBytes * TL * std::uint64_t(t.tileDepth) / sizeof(Item));
        std::vector<Item> tile(std::size_t(tileItems) + 1, Item{});
        // Output pixels of the part of a tile inside the image.
        const std::uint32_t pw = ceilDiv(std::min(TW, W), f);
        const std::uint32_t ph = ceilDiv(std::min(TL, H), f);
        const bool direct = asStored && rowItems == std::size_t(TW) * n;
        std::vector<Out> pixels(direct ? 0 : std::size_t(n) * pw * ph, Out(0));
        std::vector<Out> single(planar ? std::size_t(pw) * ph : 0, Out(0));
        std::vector<DataStorage::PixelFormat> planeFormats;
        for (std::uint32_t k = 0; planar && k < n; ++k)
            planeFormats.push_back(channelFormat(k));
        // The preview of a whole row of tiles, put in once the row is done.
        const std::uint32_t gh = m_Preview ? ceilDiv(std::min(TL, H), G) : 0;
        std::vector<Out> preview(std::size_t(n) * prevW * gh, Out(0));
        const std::uint32_t planes = planar ? planeCount() : 1;
        const std::uint64_t perPlane = std::uint64_t(across) * down;
        if (m_Progress)
            m_Progress->setStepCount(stepCount(perPlane * (planar ? spp : 1)));
        for (std::uint32_t p = 0; p < planes; ++p) {
            t.nextStripIndex = std::uint32_t(std::max<std::uint64_t>(t.nextStripIndex, p * perPlane));
            for (std::uint32_t j = 0; j < down; ++j) {
                const std::uint32_t ty = j * TL;
                const std::uint32_t th = std::min(TL, H - ty);
                const Picks rows = picks(ty, ty + th, f);
                const Picks prow = picks(ty, ty + th, G);
                for (std::uint32_t i = 0; i < across; ++i) {
                    const std::uint32_t tx = i * TW;
                    const std::uint32_t tw = std::min(TW, W - tx);
                    const Picks cols = picks(tx, tx + tw, f);
                    if (rows.count == 0 || cols.count == 0) {
                        ++t.nextStripIndex;
                        stepOrThrowIfCanceled(m_Progress);
                        continue;
                    }
                    if (!t.readNextBlock(tile.data(), tileItems))
                        readError();
                    for (std::uint32_t r = 0; sumInPlace && r < rows.count; ++r)
                        sumLine(tile.data() + (rows.offset + std::size_t(r) * f) * rowItems, rowItems, samples);
                    const std::uint32_t right = cols.first + cols.count;
                    const std::uint32_t bottom = rows.first + rows.count;
                    const Out* out = reinterpret_cast<const Out*>(tile.data());
                    std::size_t outRow = rowItems; // elements from one output row to the next
                    const bool previewNow = m_Preview && p + 1 == planes;
                    if (planar && !wholePixels(p)) {
                        // One channel of the plane.
                        const std::uint32_t k = channelOfPlane(p);
                        for (std::uint32_t r = 0; r < rows.count; ++r)
                            channel(k, tile.data() + (rows.offset + std::size_t(r) * f) * rowItems, 0, 1,
                                    cols.offset, cols.count, single.data() + std::size_t(r) * pw, 1);
                        DataStorage::tSetData(*m_Plane, IRect(int(cols.first), int(rows.first), int(right), int(bottom)),
                                              single.data(), unsigned(pw * sizeof(Out)), planeFormats[k]);
                        if (previewNow)
                            readBack(cols.first, rows.first, right, bottom, pixels.data(), strideOf(pw));
                        out = pixels.data();
                        outRow = std::size_t(pw) * n;
                    } else if (!direct) {
                        const unsigned stride = strideOf(pw);
                        if (planar && readsBack(p))
                            readBack(cols.first, rows.first, right, bottom, pixels.data(), stride);
                        for (std::uint32_t r = 0; r < rows.count; ++r) {
                            const Item* line = tile.data() + (rows.offset + std::size_t(r) * f) * rowItems;
                            Out* dst = pixels.data() + std::size_t(r) * pw * n;
                            if (planar)
                                planeLine(p, line, cols.offset, cols.count, dst);
                            else
                                interleavedLine(line, cols.offset, cols.count, dst);
                        }
                        out = pixels.data();
                        outRow = std::size_t(pw) * n;
                    }
                    if (!planar || wholePixels(p))
                        write(*m_Plane, cols.first, rows.first, right, bottom, out, unsigned(outRow * sizeof(Out)));
                    if (previewNow) {
                        // f is 1 here: the tile's pixels are image pixels.
                        const Picks pcol = picks(tx, tx + tw, G);
                        for (std::uint32_t r = 0; r < prow.count; ++r)
                            previewRow(out + (prow.offset + std::size_t(r) * G) * outRow, n, pcol.offset,
                                       pcol.count, preview.data() + (std::size_t(r) * prevW + pcol.first) * n);
                    }
                    stepOrThrowIfCanceled(m_Progress);
                }
                if (m_Preview && p + 1 == planes && prow.count)
                    write(*m_Preview, 0, prow.first, prevW, prow.first + prow.count, preview.data(),
                          strideOf(prevW));
            }
        }
    }

    TiffFileStruct& t;
    int m_Model;
    std::uint32_t f;
    DataStorage::ProgressData* m_Progress;
    DataStorage::PixelPlane* m_Plane = nullptr;
    DataStorage::PixelPlane* m_Preview = nullptr;
    DataStorage::PixelFormat format;
    std::vector<Out> m_Colors;
    Mode modes[8] = {};
    std::uint32_t W = 0, H = 0, outW = 0, outH = 0, spp = 0, n = 0;
    std::uint32_t G = 1, prevW = 0;
    bool withAlpha = false, palette = false, differencing = false, planar = false, minIsWhite = false,
         lab = false, associated = false, plainRows = true, asStored = false, sumInPlace = false;
};

} // namespace TiffReaderDetail

template <class Depth>
void TiffFileStruct::readReduced(int model, DataStorage::PixelPlane& plane, std::uint32_t factor,
                                 DataStorage::ProgressData* progress)
{
    TiffReaderDetail::SampleWalk<Depth> walk(*this, model, factor, progress);
    walk.makePlanes(plane, nullptr, 0);
    walk.run();
}

template <class Depth>
void TiffFileStruct::readWithPreview(int model, DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                                     std::uint32_t previewSize, DataStorage::ProgressData* progress)
{
    TiffReaderDetail::SampleWalk<Depth> walk(*this, model, 1, progress);
    walk.makePlanes(plane, &preview, previewSize);
    walk.run();
}

#define ORVIK_TIFF_READERS(Depth)                                                                              \
    template void TiffFileStruct::readReduced<Depth>(int, DataStorage::PixelPlane&, std::uint32_t,              \
                                                     DataStorage::ProgressData*);                              \
    template void TiffFileStruct::readWithPreview<Depth>(int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, \
                                                         std::uint32_t, DataStorage::ProgressData*);

} // namespace Orvik::Document::FileFormat
