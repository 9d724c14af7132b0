/*
 * Turns 64 x 64 tiles into quantised transform coefficients and back, leaving the compression to
 * the inherited deflate. The overloads differ in the lambda that maps an item to or from a working
 * range of -128 to 127; encodeTile and decodeTile do the rest. Both directions walk the same
 * kLayout, so changing its order or its steps makes tiles already stored decode to other pixels.
 * The member buffers are overwritten by each tile, so one codec object serves one call at a time.
 */
#include "fileformats/codecs/OrvikCodecs.h"

#include "fileformats/FileFormatError.h"

#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat::Codecs {

namespace {

constexpr int kSide = 64;
constexpr int kBlock = 16;
constexpr int kTileSamples = kSide * kSide;

// An orthonormal DCT-II: row 0 is sqrt(1/16) = 0.25 and the other rows are scaled by sqrt(2/16),
// about 0.3536. This scaling is what lets the plain transpose serve as the inverse.
OrvikLossyCodec::Table makeDct()
{
    OrvikLossyCodec::Table f{};
    const double pi = std::acos(-1.0);
    for (int n = 0; n < kBlock; ++n) {
        f[0][std::size_t(n)] = 0.25f;
        for (int k = 1; k < kBlock; ++k)
            f[std::size_t(k)][std::size_t(n)] = float(std::cos((2 * n + 1) * k * pi / 32.0) * double(0.35355338f));
    }
    return f;
}

OrvikLossyCodec::Table transposed(const OrvikLossyCodec::Table& t)
{
    OrvikLossyCodec::Table out{};
    for (std::size_t i = 0; i < kBlock; ++i)
        for (std::size_t j = 0; j < kBlock; ++j)
            out[j][i] = t[i][j];
    return out;
}

// Depends only on the diagonal d = v + u.
float quantiser(int v, int u)
{
    const int d = v + u;
    // The pieces meet without a jump: d = 6 gives 40, d = 7 gives 45, d = 17 gives 95, and from d
    // = 18 on the step stays at 100.
    if (d <= 6)
        return float(16 + 4 * d);
    if (d < 18)
        return float(40 + 5 * (d - 6));
    return 100.0f;
}

struct Layout {
    // Tile index (row * 64 + column) of each stored byte in stored order.
    int position[kTileSamples];
    // Divisor for the coefficient at the same stored index, not at the same tile position.
    float quant[kTileSamples];
};

// Low frequencies of all blocks first, then the high ones; each block's
// anti-diagonals from the lower left to the upper right.
Layout makeLayout()
{
    Layout l{};
    int next = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int br = 0; br < kSide; br += kBlock)
            for (int bc = 0; bc < kSide; bc += kBlock) {
                // Pass 0 takes 136 coefficients of each block and pass 1 the other 120; over 16
                // blocks that is 2176 + 1920 = 4096, which fills both arrays exactly.
                const int first = pass == 0 ? 0 : 16;
                const int last = pass == 0 ? 15 : 30;
                for (int d = first; d <= last; ++d) {
                    // Keeps v and u below 16: d = 1 visits (1, 0) then (0, 1), while d = 16 starts
                    // at (15, 1) and stops after (1, 15).
                    const int vStart = d < kBlock ? d : kBlock - 1;
                    for (int v = vStart; v >= 0 && d - v < kBlock; --v) {
                        const int u = d - v;
                        l.position[next] = (br + v) * kSide + bc + u;
                        l.quant[next] = quantiser(v, u);
                        ++next;
                    }
                }
            }
    return l;
}

const Layout kLayout = makeLayout();

float clampedUnit(float v)
{
    // NaN fails both tests and lands on 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

float clampedTo(float v, float high)
{
    return v > 0.0f ? (v < high ? v : high) : 0.0f;
}

float dot16(const std::array<float, 16>& a, const float* x)
{
    float s = 0.0f;
    for (int n = 0; n < kBlock; ++n)
        s += a[std::size_t(n)] * x[n];
    return s;
}

// One 16 x 16 block at (r, c) of a 64-wide array: out = A x in x A^T along
// rows then columns, the rows pass written transposed into scratch so that
// both passes read contiguous samples.
void transformBlock(const OrvikLossyCodec::Table& a, float* tile, float* scratch, int r, int c)
{
    // This pass must finish the whole block before the next one starts, because the next one
    // overwrites the samples in tile.
    for (int y = 0; y < kBlock; ++y)
        for (int u = 0; u < kBlock; ++u)
            scratch[(c + u) * kSide + r + y] = dot16(a[std::size_t(u)], tile + (r + y) * kSide + c);
    for (int u = 0; u < kBlock; ++u)
        for (int v = 0; v < kBlock; ++v)
            tile[(r + v) * kSide + c + u] = dot16(a[std::size_t(v)], scratch + (c + u) * kSide + r);
}

} // namespace

const OrvikLossyCodec::Table OrvikLossyCodec::dctTable = makeDct();
const OrvikLossyCodec::Table OrvikLossyCodec::idctTable = transposed(makeDct());

template <class Map> int OrvikLossyCodec::encodeTile(int count, Map toWorking)
{
    // Tested before any item is read; items beyond the first 4096 are ignored.
    if (count < kTileSamples)
        throwFileFormatError("Write error!");
    for (int i = 0; i < kTileSamples; ++i)
        m_Work[std::size_t(i)] = toWorking(i);
    for (int r = 0; r < kSide; r += kBlock)
        for (int c = 0; c < kSide; c += kBlock)
            transformBlock(dctTable, m_Work.data(), m_Transposed.data(), r, c);
    m_Coefficients.resize(kTileSamples);
    for (int i = 0; i < kTileSamples; ++i) {
        const float q = m_Work[std::size_t(kLayout.position[i])] / kLayout.quant[i];
        // Half away from zero; only the low 8 bits are kept.
        const int rounded = int(q < 0.0f ? q - 0.5f : q + 0.5f);
        // The largest term just fits a signed byte: a block of all -128 has the first coefficient
        // -128 * 16 = -2048, and divided by its step of 16 that is -128. decodeTile restores the
        // sign through int8_t.
        m_Coefficients[std::size_t(i)] = std::uint8_t(rounded & 0xFF);
    }
    // The call has to be qualified: the virtual writeBytes would lead straight back into
    // encodeTile.
    return OrvikZipCodec::writeBytes(m_Coefficients.data(), kTileSamples);
}

template <class Map> int OrvikLossyCodec::decodeTile(int count, Map fromWorking)
{
    // Returns with the stream untouched.
    if (count < kTileSamples)
        return 0;
    m_Coefficients.resize(kTileSamples);
    const int produced = OrvikZipCodec::readBytes(m_Coefficients.data(), kTileSamples);
    // A cut stream leaves before fromWorking runs, so the caller's buffer keeps its old content.
    if (produced < kTileSamples)
        return produced;
    for (int i = 0; i < kTileSamples; ++i)
        m_Work[std::size_t(kLayout.position[i])] = float(std::int8_t(m_Coefficients[std::size_t(i)])) * kLayout.quant[i];
    // The inverse is the same pass with the transposed table.
    for (int r = 0; r < kSide; r += kBlock)
        for (int c = 0; c < kSide; c += kBlock)
            transformBlock(idctTable, m_Work.data(), m_Transposed.data(), r, c);
    for (int i = 0; i < kTileSamples; ++i)
        fromWorking(i, m_Work[std::size_t(i)]);
    return kTileSamples;
}

int OrvikLossyCodec::writeBytes(const void* buffer, int length)
{
    const auto* s = static_cast<const std::uint8_t*>(buffer);
    return encodeTile(length, [s](int i) { return float(s[i]) - 128.0f; });
}

int OrvikLossyCodec::writeArray(const std::uint16_t* items, int count)
{
    // 65535 / 257 is exactly 255, so 16-bit samples span the same working range as bytes.
    return encodeTile(count, [items](int i) { return float(items[i]) / 257.0f - 128.0f; });
}

int OrvikLossyCodec::writeArray(const float* items, int count)
{
    return encodeTile(count, [items](int i) { return clampedUnit(items[i]) * 255.0f - 128.0f; });
}

int OrvikLossyCodec::writeArray(const double* items, int count)
{
    return encodeTile(count, [items](int i) { return clampedUnit(float(items[i])) * 255.0f - 128.0f; });
}

int OrvikLossyCodec::readBytes(void* buffer, int length)
{
    auto* s = static_cast<std::uint8_t*>(buffer);
    // Quantisation can push a sample outside its range, so the clamp has to precede the cast. The
    // cast drops the fraction: 100.9 becomes 100.
    return decodeTile(length, [s](int i, float x) { s[i] = std::uint8_t(int(clampedTo(x + 128.0f, 255.0f))); });
}

int OrvikLossyCodec::readArray(std::int16_t* items, int count)
{
    return decodeTile(count, [items](int i, float x) {
        const auto v = std::uint16_t(int(clampedTo((x + 128.0f) * 257.0f, 65535.0f)));
        // Copies the bits of the unsigned sample, so 65535 shows up as -1 in the signed item.
        std::memcpy(items + i, &v, sizeof v);
    });
}

int OrvikLossyCodec::readArray(std::uint32_t* items, int count)
{
    return decodeTile(count, [items](int i, float x) {
        const float v = clampedUnit((x + 128.0f) / 255.0f);
        // The item receives the bit pattern of a float from 0 to 1, not an integer value.
        std::memcpy(items + i, &v, sizeof v);
    });
}

int OrvikLossyCodec::readArray(std::uint64_t* items, int count)
{
    return decodeTile(count, [items](int i, float x) {
        const double v = double(clampedUnit((x + 128.0f) / 255.0f));
        std::memcpy(items + i, &v, sizeof v);
    });
}

} // namespace Orvik::Document::FileFormat::Codecs
