// The unpackers and packers: one routine per sample kind and order class,
// so the per-pixel path has no tests on the format.

#include "color/CmmLog.h"
#include "color/ColorFormat.h"

#include <cstring>

namespace Orvik::CMM {

namespace {

// Converts pixels between the caller's layout and the engine's 16-bit working slots.
// selectUnpacker and selectPacker look at the format code once, refuse what cannot be handled, and
// return a function pointer compiled for one sample kind, one order and, for small pixels, one
// sample count. Order names where the caller's samples go: the first four values are pure
// permutations, the two gray ones spread a single channel over three slots. Unpacking and packing
// use the same index mapping, so a pixel keeps its layout on the way through.
enum Order { Plain, Reversed, LastFirst, Both, Gray, GrayReversed };

// The caller's sample that working slot i (non-gray orders) belongs to.
template <Order O> inline int callerIndex(int i, int n)
{
    // With n = 4, slots 0 to 3 take the caller's samples 3,2,1,0 for Reversed, 1,2,3,0 for
    // LastFirst and 2,1,0,3 for Both. The gray orders never come here, as the bodies index those
    // themselves.
    switch (O) {
    case Reversed:
        return n - 1 - i;
    case LastFirst:
        return i < n - 1 ? i + 1 : 0;
    case Both:
        return i < n - 1 ? n - 2 - i : n - 1;
    default:
        return i;
    }
}

// NaN-safe: rounds to 0..65535 in float, NaN gives 0.
inline std::uint16_t floatToWord(float f)
{
    // Written as a negated comparison because any comparison with NaN is false; f <= 0 would let
    // NaN through to the cast.
    if (!(f > 0.0f))
        return 0;
    // Must precede the cast, since converting a float outside the integer's range is undefined.
    if (f >= 65535.0f)
        return 65535;
    return std::uint16_t(f + 0.5f);
}

struct ByteConv {
    using T = std::uint8_t;
    // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes 65535. out()
    // restores each byte: 200 becomes 51400, and (51400 + 127) / 257 is 200 again.
    static std::uint16_t in(T v) { return std::uint16_t(v * 257); }
    static T out(std::uint16_t w) { return T((std::uint32_t(w) + 127u) / 257u); }
};
struct WordConv {
    using T = std::uint16_t;
    static std::uint16_t in(T v) { return v; }
    static T out(std::uint16_t w) { return w; }
};
struct FloatConv {
    using T = float;
    // Full scale is 1.0; values below 0 or above 1 are clamped in floatToWord, not wrapped.
    static std::uint16_t in(T v) { return floatToWord(v * 65535.0f); }
    static T out(std::uint16_t w) { return float(w) * (1.0f / 65535.0f); }
};

template <class C> inline typename C::T load(const std::uint8_t* p, int i)
{
    typename C::T v;
    // memcpy lets the pixel data have any alignment, which a direct read through a T pointer would
    // not.
    std::memcpy(&v, p + std::size_t(i) * sizeof v, sizeof v);
    return v;
}
template <class C> inline void store(std::uint8_t* p, int i, typename C::T v)
{
    std::memcpy(p + std::size_t(i) * sizeof v, &v, sizeof v);
}

template <class C, Order O>
[[gnu::always_inline]] inline const std::uint8_t* unpackBody(const std::uint8_t* s, std::uint16_t* w, int n)
{
    if constexpr (O == Gray) {
        // One gray sample fills three slots, so n caller samples occupy n + 2 slots of w and the
        // extras start at slot 3.
        w[0] = w[1] = w[2] = C::in(load<C>(s, 0));
        for (int k = 1; k < n; ++k)
            w[k + 2] = C::in(load<C>(s, k));
    } else if constexpr (O == GrayReversed) {
        // Here gray is the last sample and the extras precede it in reverse: for samples x, y, g
        // the slots become g, g, g, y, x.
        w[0] = w[1] = w[2] = C::in(load<C>(s, n - 1));
        for (int k = 0; k <= n - 2; ++k)
            w[3 + k] = C::in(load<C>(s, n - 2 - k));
    } else {
        for (int i = 0; i < n; ++i)
            w[i] = C::in(load<C>(s, callerIndex<O>(i, n)));
    }
    // Advances by the caller's n samples, not by the number of slots filled.
    return s + std::size_t(n) * sizeof(typename C::T);
}

template <class C, Order O>
[[gnu::always_inline]] inline std::uint8_t* packBody(const std::uint16_t* w, std::uint8_t* d, int n)
{
    if constexpr (O == Gray) {
        // Gray is taken from slot 0 alone; slots 1 and 2 are ignored, and the extras come from
        // slot 3 on.
        store<C>(d, 0, C::out(w[0]));
        for (int k = 1; k < n; ++k)
            store<C>(d, k, C::out(w[k + 2]));
    } else if constexpr (O == GrayReversed) {
        store<C>(d, n - 1, C::out(w[0]));
        for (int k = 0; k <= n - 2; ++k)
            store<C>(d, n - 2 - k, C::out(w[3 + k]));
    } else {
        for (int i = 0; i < n; ++i)
            store<C>(d, callerIndex<O>(i, n), C::out(w[i]));
    }
    return d + std::size_t(n) * sizeof(typename C::T);
}

// The routines of a format with N samples (0: any), unrolled for it; a
// caller's other count takes the general loop.
template <class C, Order O, int N> const std::uint8_t* unpack(const std::uint8_t* s, std::uint16_t* w, int n)
{
    if (N != 0 && n == N)
        return unpackBody<C, O>(s, w, N);
    return unpackBody<C, O>(s, w, n);
}

template <class C, Order O, int N> std::uint8_t* pack(const std::uint16_t* w, std::uint8_t* d, int n)
{
    if (N != 0 && n == N)
        return packBody<C, O>(w, d, N);
    return packBody<C, O>(w, d, n);
}

// Lab floats: L* and a*, b* are clamped before scaling; extras as floats.
inline std::uint16_t labIn(int i, float v)
{
    // L* 0 to 100 maps to 0 to 65280, so 50 gives 32640. The negated test sends NaN to 0.
    if (i == 0) {
        const float l = !(v > 0.0f) ? 0.0f : (v > 100.0f ? 100.0f : v);
        return floatToWord(l * 652.8f);
    }
    if (i < 3) {
        // Shifting by 128 makes the signed range positive: 0 gives 128 * 256 = 32768, and the
        // upper limit lands on 65535. NaN is treated as -128.
        const float x = !(v > -128.0f) ? -128.0f : (v > 127.9961f ? 127.9961f : v);
        return floatToWord((x + 128.0f) * 256.0f);
    }
    return FloatConv::in(v);
}

inline float labOut(int i, std::uint16_t w)
{
    // Inverse of labIn without its clamps: a word above 65280 gives an L* slightly over 100, about
    // 100.39 for 65535.
    if (i == 0)
        return float(w) * (100.0f / 65280.0f);
    if (i < 3)
        return float(w) * (1.0f / 256.0f) - 128.0f;
    return FloatConv::out(w);
}

template <Order O> const std::uint8_t* unpackLab(const std::uint8_t* s, std::uint16_t* w, int n)
{
    // Samples are first put in slot order, because labIn picks the scale by slot: slot 0 is L*
    // wherever the caller stores it. n must not exceed kWorkingSlots, the size of this array.
    float canon[kWorkingSlots];
    for (int i = 0; i < n; ++i)
        canon[i] = load<FloatConv>(s, callerIndex<O>(i, n));
    for (int i = 0; i < n; ++i)
        w[i] = labIn(i, canon[i]);
    return s + std::size_t(n) * 4;
}

template <Order O> std::uint8_t* packLab(const std::uint16_t* w, std::uint8_t* d, int n)
{
    // Scaling happens by slot before the reordering, the mirror of unpackLab, and the same limit
    // on n applies.
    float canon[kWorkingSlots];
    for (int i = 0; i < n; ++i)
        canon[i] = labOut(i, w[i]);
    for (int i = 0; i < n; ++i)
        store<FloatConv>(d, callerIndex<O>(i, n), canon[i]);
    return d + std::size_t(n) * 4;
}

// Turns the run-time order and sample count into template arguments, one instantiation per
// combination. Counts other than 1 to 4 use N = 0, the general loop.
template <class C> struct Family {
    template <Order O> static Unpacker unpacker(int samples)
    {
        switch (samples) {
        case 1:
            return unpack<C, O, 1>;
        case 2:
            return unpack<C, O, 2>;
        case 3:
            return unpack<C, O, 3>;
        case 4:
            return unpack<C, O, 4>;
        default:
            return unpack<C, O, 0>;
        }
    }
    template <Order O> static Packer packer(int samples)
    {
        switch (samples) {
        case 1:
            return pack<C, O, 1>;
        case 2:
            return pack<C, O, 2>;
        case 3:
            return pack<C, O, 3>;
        case 4:
            return pack<C, O, 4>;
        default:
            return pack<C, O, 0>;
        }
    }
    static Unpacker unpacker(Order o, int samples)
    {
        switch (o) {
        case Plain:
            return unpacker<Plain>(samples);
        case Reversed:
            return unpacker<Reversed>(samples);
        case LastFirst:
            return unpacker<LastFirst>(samples);
        case Both:
            return unpacker<Both>(samples);
        case Gray:
            return unpacker<Gray>(samples);
        case GrayReversed:
            return unpacker<GrayReversed>(samples);
        }
        // Reached only for a value outside Order, as each enumerator returns above.
        return nullptr;
    }
    static Packer packer(Order o, int samples)
    {
        switch (o) {
        case Plain:
            return packer<Plain>(samples);
        case Reversed:
            return packer<Reversed>(samples);
        case LastFirst:
            return packer<LastFirst>(samples);
        case Both:
            return packer<Both>(samples);
        case Gray:
            return packer<Gray>(samples);
        case GrayReversed:
            return packer<GrayReversed>(samples);
        }
        return nullptr;
    }
};

Order orderOf(const cColorFormat f, bool grayAllowed)
{
    // Two bits of the code select the order: 0x400 reverses, 0x800 puts the last slot's sample
    // first, and together they give Both. A one-channel format is spread as gray only while 0x800
    // is clear; otherwise it takes the plain permutations.
    const std::uint32_t bits = f.code() & 0xC00;
    if (grayAllowed && f.channels() == 1 && bits != 0x800 && bits != 0xC00)
        return bits == 0x400 ? GrayReversed : Gray;
    switch (bits) {
    case 0x400:
        return Reversed;
    case 0x800:
        return LastFirst;
    case 0xC00:
        return Both;
    default:
        return Plain;
    }
}

// The checks both selectors share; false after a critical record.
bool usable(const cColorFormat f)
{
    // The selectors treat whatever is neither Byte nor Word as float, so other kinds have to be
    // stopped here.
    if (f.kind() > 2) {
        qCCritical(cmmLog) << "Unsupported bytes size:" << int(f.kind());
        return false;
    }
    // Counts working slots, not caller samples, since gray needs more slots than it has samples.
    if (f.workingSlots() > kWorkingSlots) {
        qCCritical(cmmLog) << "Unsupported format: more than 16 working samples in" << f.code();
        return false;
    }
    return true;
}

bool isLabFloat(const cColorFormat f)
{
    return f.space() == 4 && f.kind() == cColorFormat::Float;
}

} // namespace

// Returns null after a logged record when the format is unsupported, so the result needs a test
// before use. The routine returned still takes the sample count on each call.
Unpacker selectUnpacker(std::uint32_t code)
{
    const cColorFormat f(code);
    if (!usable(f))
        return nullptr;
    if (isLabFloat(f)) {
        // Gray is switched off for Lab, so the default case stands for Plain alone.
        switch (orderOf(f, false)) {
        case Reversed:
            return unpackLab<Reversed>;
        case LastFirst:
            return unpackLab<LastFirst>;
        case Both:
            return unpackLab<Both>;
        default:
            return unpackLab<Plain>;
        }
    }
    const Order o = orderOf(f, true);
    // The caller's samples per pixel, extras included; this only picks an unrolled version.
    const int samples = f.channels() + f.extra();
    switch (f.kind()) {
    case cColorFormat::Byte:
        return Family<ByteConv>::unpacker(o, samples);
    case cColorFormat::Word:
        return Family<WordConv>::unpacker(o, samples);
    default:
        return Family<FloatConv>::unpacker(o, samples);
    }
}

// Takes the same decisions in the same order as selectUnpacker. A format handled differently in
// one of them would no longer survive unpacking and packing with its layout intact.
Packer selectPacker(std::uint32_t code)
{
    const cColorFormat f(code);
    if (!usable(f))
        return nullptr;
    if (isLabFloat(f)) {
        switch (orderOf(f, false)) {
        case Reversed:
            return packLab<Reversed>;
        case LastFirst:
            return packLab<LastFirst>;
        case Both:
            return packLab<Both>;
        default:
            return packLab<Plain>;
        }
    }
    const Order o = orderOf(f, true);
    const int samples = f.channels() + f.extra();
    switch (f.kind()) {
    case cColorFormat::Byte:
        return Family<ByteConv>::packer(o, samples);
    case cColorFormat::Word:
        return Family<WordConv>::packer(o, samples);
    default:
        return Family<FloatConv>::packer(o, samples);
    }
}

} // namespace Orvik::CMM
