#include "color/XFormPixel.h"

#include "color/GridInterpAvx2.h"
#include "color/GridInterpInline.h"
#include "processing/simd/CpuLevel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvik::CMM {

namespace {

// The same bytes as the grid's evaluator and interpTetrahedral, without
// their two indirect calls per pixel; NO outputs fixed at compile time
// (0: taken from the grid).
template <int NO, bool Curves> void evalLinkTetra(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    const cLUT& g = t.linkTable;
    std::uint16_t v[3];
    if constexpr (Curves) {
        for (int i = 0; i < 3; ++i) {
            const cToneCurve& c = g.inputCurves.curves[i];
            v[i] = std::uint16_t(GridDetail::curveBlend(c.curveParams(), in[i], c.table.data()));
        }
    } else {
        v[0] = in[0];
        v[1] = in[1];
        v[2] = in[2];
    }
    const GridDetail::Tetra tetra = GridDetail::tetraSetup(g.gridParams, v);
    GridDetail::tetraEval<NO>(tetra, g.table.data(), out, g.gridParams.outputs);
}

// EI, EO: extras in and out, fixed for the common layouts (-1: any). order:
// the caller's sample of each output slot, null for plain order.
template <int NO, int EI, int EO>
void convertBytesAs(const ByteLink& link, const cLUT& grid, int extrasIn, int extrasOut, const std::uint8_t* order,
                    const std::uint8_t* s, std::uint8_t* d, int n)
{
    if constexpr (EI >= 0) {
        extrasIn = EI;
        extrasOut = EO;
    }
    const std::uint16_t* table = NO == 3 ? link.table.data() : grid.table.data();
    const int stepIn = 3 + extrasIn, stepOut = NO + extrasOut;
    const auto cell = [&](const std::uint8_t* px) {
        const ByteLink::Axis &x = link.axes[0][px[0]], &y = link.axes[1][px[1]], &z = link.axes[2][px[2]];
        return GridDetail::tetraFromKeys(x.lo + y.lo + z.lo, x.key, y.key, z.key);
    };
    const auto readExtras = [&](const std::uint8_t* px, std::uint8_t* v) {
        for (int e = 0; e < extrasOut; ++e)
            v[NO + e] = e < extrasIn ? px[3 + e] : 0xFF;
    };
    const auto put = [&](std::uint8_t* px, const std::uint8_t* v) {
        if (order) {
            for (int k = 0; k < stepOut; ++k)
                px[order[k]] = v[k];
        } else {
            for (int k = 0; k < stepOut; ++k)
                px[k] = v[k];
        }
    };
    // Everything is read before anything is written: the output may overlay the input.
    int p = 0;
#if defined(__SSE2__)
    // The 8-bit packer's rounding, (w + 127) / 257, as ((w * 65281) >> 16 + 127) >> 8:
    // equal for every 16-bit w.
    const auto toBytes = [](__m128i w) {
        const __m128i hi = _mm_mulhi_epu16(w, _mm_set1_epi16(std::int16_t(65281 - 65536)));
        const __m128i b = _mm_srli_epi16(_mm_add_epi16(hi, _mm_set1_epi16(127)), 8);
        return _mm_packus_epi16(b, b);
    };
    // Whole blocks of eight through the grid's AVX2 run, a chunk at a time:
    // each chunk's colours are read before it is written, the same bytes as
    // pixel by pixel wherever the output does not run ahead of the input.
    const bool apart = d + std::size_t(n) * stepOut <= s || s + std::size_t(n) * stepIn <= d;
    if (n >= 8 && (apart || (d <= s && stepOut <= stepIn)) && DataStorage::Simd::avx2Available()) {
        constexpr int kChunk = 256;
        // Each byte's axis read as four words: step, fraction, low node, unused.
        static_assert(sizeof(ByteLink::Axis) == 16 && offsetof(ByteLink::Axis, lo) == 8);
        const auto axes = reinterpret_cast<GridDetail::ByteAxes>(link.axes);
        std::uint16_t out[4 * kChunk];
        alignas(16) std::uint8_t bytes[4 * kChunk];
        while (n - p >= 8) {
            const int m = std::min(kChunk, (n - p) & ~7);
            GridDetail::tetrahedralBytesRunAvx2(grid.gridParams, axes, s, stepIn, out, grid.table.data(), m);
            // Three colours and at most one extra byte: shuffled into place
            // by the vector packer (the display's B, G, R and B, G, R, A).
            if (NO == 3 && extrasIn <= 1 && extrasOut <= 1 && (extrasIn || extrasOut || order)) {
                GridDetail::packBytesAvx2(out, m, order, stepOut, extrasIn && extrasOut ? s : nullptr, d);
                p += m;
                s += std::size_t(m) * stepIn;
                d += std::size_t(m) * stepOut;
                continue;
            }
            // Colours alone in plain order: straight to the output.
            const bool plain = EI == 0 && EO == 0 && !order;
            std::uint8_t* to = plain ? d : bytes;
            for (int k = 0; k < NO * m; k += 8)
                _mm_storel_epi64(reinterpret_cast<__m128i*>(to + k),
                                 toBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k))));
            if (plain) {
                p += m;
                s += std::size_t(m) * stepIn;
                d += std::size_t(m) * stepOut;
                continue;
            }
            for (int i = 0; i < m; ++i, s += stepIn, d += stepOut) {
                std::uint8_t v[NO + 8];
                readExtras(s, v);
                for (int c = 0; c < NO; ++c)
                    v[c] = bytes[NO * i + c];
                put(d, v);
            }
            p += m;
        }
    }
    // Two pixels at a time: their cells are looked up side by side and
    // share the rounding.
    for (; p + 2 <= n; p += 2, s += 2 * stepIn, d += 2 * stepOut) {
        std::uint8_t v[2][NO + 8];
        readExtras(s, v[0]);
        readExtras(s + stepIn, v[1]);
        const GridDetail::Tetra t0 = cell(s), t1 = cell(s + stepIn);
        const __m128i w = _mm_unpacklo_epi64(GridDetail::tetraEvalLanes<NO, true>(t0, table),
                                             GridDetail::tetraEvalLanes<NO, true>(t1, table));
        const __m128i bytes = toBytes(w);
        const std::uint32_t first = std::uint32_t(_mm_cvtsi128_si32(bytes));
        const std::uint32_t second = std::uint32_t(_mm_cvtsi128_si32(_mm_srli_epi64(bytes, 32)));
        for (int c = 0; c < NO; ++c) {
            v[0][c] = std::uint8_t(first >> (8 * c));
            v[1][c] = std::uint8_t(second >> (8 * c));
        }
        put(d, v[0]);
        put(d + stepOut, v[1]);
    }
#endif
    for (; p < n; ++p, s += stepIn, d += stepOut) {
        std::uint8_t v[NO + 8];
        readExtras(s, v);
        const GridDetail::Tetra t = cell(s);
#if defined(__SSE2__)
        const std::uint32_t four =
            std::uint32_t(_mm_cvtsi128_si32(toBytes(GridDetail::tetraEvalLanes<NO, true>(t, table))));
        for (int c = 0; c < NO; ++c)
            v[c] = std::uint8_t(four >> (8 * c));
#else
        std::uint16_t w[4];
        GridDetail::tetraEval<NO>(t, table, w, NO);
        for (int c = 0; c < NO; ++c)
            v[c] = std::uint8_t((std::uint32_t(w[c]) + 127u) / 257u);
#endif
        put(d, v);
    }
}

template <int NO>
void convertBytesAs(const ByteLink& link, const cLUT& grid, int extrasIn, int extrasOut, const std::uint8_t* order,
                    const std::uint8_t* s, std::uint8_t* d, int n)
{
    if (extrasIn == 0 && extrasOut == 0)
        convertBytesAs<NO, 0, 0>(link, grid, 0, 0, order, s, d, n);
    else if (extrasIn == 1 && extrasOut == 1)
        convertBytesAs<NO, 1, 1>(link, grid, 1, 1, order, s, d, n);
    else if (extrasIn == 0 && extrasOut == 1)
        convertBytesAs<NO, 0, 1>(link, grid, 0, 1, order, s, d, n);
    else
        convertBytesAs<NO, -1, -1>(link, grid, extrasIn, extrasOut, order, s, d, n);
}

// The packers' sample orders (reversed, last first, or both): the caller's
// sample of each working slot, null for plain order.
const std::uint8_t* sampleOrder(const cColorFormat& f, std::uint8_t (&order)[16])
{
    const int samples = f.samples();
    for (int i = 0; i < samples; ++i) {
        switch (f.code() & 0xC00) {
        case 0x400:
            order[i] = std::uint8_t(samples - 1 - i);
            break;
        case 0x800:
            order[i] = std::uint8_t(i < samples - 1 ? i + 1 : 0);
            break;
        case 0xC00:
            order[i] = std::uint8_t(i < samples - 1 ? samples - 2 - i : samples - 1);
            break;
        default:
            order[i] = std::uint8_t(i);
        }
    }
    return (f.code() & 0xC00) ? order : nullptr;
}

// 16-bit pixels with extras or in other orders: a chunk's colours gathered
// (through the input curves) for the grid's run, its results spread into
// the output with the extras as the pixel path carries them (0xFFFF where
// the input has none). EI, EO: extras fixed for the common layouts (-1: any).
template <int NO, int EI, int EO>
void convertWordsAs(const cLUT& g, int extrasIn, int extrasOut, const std::uint8_t* orderIn,
                    const std::uint8_t* orderOut, const std::uint16_t* s, std::uint16_t* d, int n)
{
    if constexpr (EI >= 0) {
        extrasIn = EI;
        extrasOut = EO;
    }
    const int stepIn = 3 + extrasIn, stepOut = NO + extrasOut;
    const bool curves = g.flags & cLUT::HasInputCurves;
    constexpr int kChunk = 256;
    // A word past each chunk: plain pixels of four or more words move as
    // four words, the fourth overwritten by the next pixel or the extras.
    std::uint16_t v[3 * kChunk + 1], r[NO * kChunk + 1];
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        const std::uint16_t* px = s;
        if (!orderIn && stepIn >= 4) {
            for (int i = 0; i < m; ++i, px += stepIn)
                std::memcpy(v + 3 * i, px, 8);
        } else {
            for (int i = 0; i < m; ++i, px += stepIn)
                for (int k = 0; k < 3; ++k)
                    v[3 * i + k] = px[orderIn ? orderIn[k] : k];
        }
        if (curves)
            for (int i = 0; i < 3 * m; ++i) {
                const cToneCurve& c = g.inputCurves.curves[i % 3];
                v[i] = std::uint16_t(GridDetail::curveBlend(c.curveParams(), v[i], c.table.data()));
            }
        interpTetrahedralRun(g.gridParams, v, r, g.table.data(), m);
        r[NO * m] = 0;
        // A pixel's extras are read before it is written: it may overlay its input.
        for (int i = 0; i < m; ++i, s += stepIn, d += stepOut) {
            std::uint16_t w[NO + 8];
            for (int e = 0; e < extrasOut; ++e)
                w[NO + e] = e < extrasIn ? s[orderIn ? orderIn[3 + e] : 3 + e] : 0xFFFF;
            if (!orderOut && stepOut >= 4) {
                std::memcpy(d, r + NO * i, 8);
                for (int e = 0; e < extrasOut; ++e)
                    d[NO + e] = w[NO + e];
                continue;
            }
            for (int c = 0; c < NO; ++c)
                w[c] = r[NO * i + c];
            if (orderOut) {
                for (int k = 0; k < stepOut; ++k)
                    d[orderOut[k]] = w[k];
            } else {
                for (int k = 0; k < stepOut; ++k)
                    d[k] = w[k];
            }
        }
    }
}

template <int NO>
void convertWordsAs(const cLUT& g, int extrasIn, int extrasOut, const std::uint8_t* orderIn,
                    const std::uint8_t* orderOut, const std::uint16_t* s, std::uint16_t* d, int n)
{
    if (extrasIn == 1 && extrasOut == 1)
        convertWordsAs<NO, 1, 1>(g, 1, 1, orderIn, orderOut, s, d, n);
    else if (extrasIn == 0 && extrasOut == 0)
        convertWordsAs<NO, 0, 0>(g, 0, 0, orderIn, orderOut, s, d, n);
    else
        convertWordsAs<NO, -1, -1>(g, extrasIn, extrasOut, orderIn, orderOut, s, d, n);
}

template <bool Curves> PixelFn byOutputs(int outputs)
{
    switch (outputs) {
    case 1:
        return evalLinkTetra<1, Curves>;
    case 3:
        return evalLinkTetra<3, Curves>;
    case 4:
        return evalLinkTetra<4, Curves>;
    default:
        return evalLinkTetra<0, Curves>;
    }
}

} // namespace

PixelFn fastLinkPixelFn(const cLUT& link)
{
    const sGridParams& p = link.gridParams;
    if (!link.eval || link.interpolate != &interpTetrahedral || p.inputs != 3 || link.inputChannels != 3 ||
        link.outputChannels != p.outputs || p.outputs < 1 || p.outputs > kMaxChannels)
        return nullptr;
    if (link.flags == cLUT::HasGrid && link.eval == &cLUT::EvalGrid)
        return byOutputs<false>(p.outputs);
    if (link.flags == (cLUT::HasInputCurves | cLUT::HasGrid))
        return byOutputs<true>(p.outputs);
    return nullptr;
}

std::shared_ptr<const ByteLink> makeByteLink(const cLUT& link)
{
    const int outputs = link.gridParams.outputs;
    if (!fastLinkPixelFn(link) || (outputs != 3 && outputs != 4))
        return {};
    auto made = std::make_shared<ByteLink>();
    made->outputs = outputs;
    if (outputs == 3) {
        made->table.assign(link.table.begin(), link.table.end());
        made->table.push_back(0);
    }
    const bool curves = link.flags & cLUT::HasInputCurves;
    const sGridParams& p = link.gridParams;
    for (int i = 0; i < 3; ++i) {
        const cToneCurve& c = link.inputCurves.curves[i];
        for (int b = 0; b < 256; ++b) {
            std::uint16_t v = std::uint16_t(b * 257);
            if (curves)
                v = std::uint16_t(GridDetail::curveBlend(c.curveParams(), v, c.table.data()));
            const GridDetail::Axis a = GridDetail::axis(v, p.domain, p.stride[2 - i]);
            made->axes[i][b] = {GridDetail::axisKey(a), a.lo};
        }
    }
    return made;
}

bool convertBytes(const cXForm& t, std::uint32_t inputFormat, std::uint32_t outputFormat, const void* src, void* dst,
                  int n)
{
    const ByteLink* link = t.byteLink.get();
    const cColorFormat in(inputFormat), out(outputFormat);
    const auto bytes = [](const cColorFormat& f) { return f.kind() == cColorFormat::Byte && f.space() != 4; };
    if (!link || !bytes(in) || !bytes(out) || (inputFormat & 0xC00) || in.channels() != 3 ||
        out.channels() != link->outputs)
        return false;
    if (n <= 0)
        return true;
    std::uint8_t order[16];
    const std::uint8_t* permuted = sampleOrder(out, order);
    const auto* s = static_cast<const std::uint8_t*>(src);
    auto* d = static_cast<std::uint8_t*>(dst);
    if (link->outputs == 3)
        convertBytesAs<3>(*link, t.linkTable, in.extra(), out.extra(), permuted, s, d, n);
    else
        convertBytesAs<4>(*link, t.linkTable, in.extra(), out.extra(), permuted, s, d, n);
    return true;
}

bool convertBytePlanes(const cXForm& t, std::uint32_t inputFormat, const std::uint8_t* const in[3],
                       std::uint8_t* const out[3], int n)
{
    const ByteLink* link = t.byteLink.get();
    const cColorFormat f(inputFormat);
    if (!link || link->outputs != 3 || f.kind() != cColorFormat::Byte || f.space() == 4 || (inputFormat & 0xC00) ||
        f.channels() != 3 || !DataStorage::Simd::avx2Available())
        return false;
    if (n <= 0)
        return true;
    static_assert(sizeof(ByteLink::Axis) == 16 && offsetof(ByteLink::Axis, lo) == 8);
    const auto axes = reinterpret_cast<GridDetail::ByteAxes>(link->axes);
    const int done = GridDetail::tetrahedralBytePlanesAvx2(t.linkTable.gridParams, axes, in, out,
                                                           t.linkTable.table.data(), n);
    // The last few pixels through the interleaved path.
    const int rest = n - done;
    if (rest > 0) {
        std::uint8_t pixels[3 * 8], results[3 * 8];
        for (int i = 0; i < rest; ++i)
            for (int k = 0; k < 3; ++k)
                pixels[3 * i + k] = in[k][done + i];
        convertBytesAs<3>(*link, t.linkTable, 0, 0, nullptr, pixels, results, rest);
        for (int i = 0; i < rest; ++i)
            for (int k = 0; k < 3; ++k)
                out[k][done + i] = results[3 * i + k];
    }
    return true;
}

bool convertWords(const cXForm& t, std::uint32_t inputFormat, std::uint32_t outputFormat, const void* src, void* dst,
                  int n)
{
    const ByteLink* link = t.byteLink.get();
    const cColorFormat in(inputFormat), out(outputFormat);
    const auto words = [](const cColorFormat& f) { return f.kind() == cColorFormat::Word && f.space() != 4; };
    if (!link || t.pixelFn != fastLinkPixelFn(t.linkTable) || !words(in) || !words(out) || in.channels() != 3 ||
        out.channels() != link->outputs ||
        ((reinterpret_cast<std::uintptr_t>(src) | reinterpret_cast<std::uintptr_t>(dst)) & 1))
        return false;
    const auto* s = static_cast<const std::uint16_t*>(src);
    auto* d = static_cast<std::uint16_t*>(dst);
    const int outputs = link->outputs;
    if (n <= 0)
        return true;
    // Runs read ahead of their writes: overlapping buffers where that
    // differs from the pixel path's order (wider output pixels, output
    // ahead of the input) are left to it.
    const std::size_t stepIn = std::size_t(in.samples()), stepOut = std::size_t(out.samples());
    const bool overlap = d < s + stepIn * std::size_t(n) && s < d + stepOut * std::size_t(n);
    if (overlap && (stepOut > stepIn || d > s))
        return false;
    const cLUT& g = t.linkTable;
    if (in.extra() || out.extra() || ((inputFormat | outputFormat) & 0xC00)) {
        std::uint8_t orderIn[16], orderOut[16];
        const std::uint8_t* from = sampleOrder(in, orderIn);
        const std::uint8_t* to = sampleOrder(out, orderOut);
        if (outputs == 3)
            convertWordsAs<3>(g, in.extra(), out.extra(), from, to, s, d, n);
        else
            convertWordsAs<4>(g, in.extra(), out.extra(), from, to, s, d, n);
        return true;
    }
    if (!(g.flags & cLUT::HasInputCurves)) {
        interpTetrahedralRun(g.gridParams, s, d, g.table.data(), n);
        return true;
    }
    // The input curves into a buffer, then the grid over it.
    constexpr int kChunk = 256;
    std::uint16_t v[3 * kChunk];
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        for (int i = 0; i < 3 * m; ++i) {
            const cToneCurve& c = g.inputCurves.curves[i % 3];
            v[i] = std::uint16_t(GridDetail::curveBlend(c.curveParams(), s[3 * done + i], c.table.data()));
        }
        interpTetrahedralRun(g.gridParams, v, d + std::size_t(outputs) * std::size_t(done), g.table.data(), m);
    }
    return true;
}

} // namespace Orvik::CMM
