#pragma once
// The colour services' run converters. Each pixel is unpacked into 16
// working slots, passed through the transform's per-pixel function and
// packed, the extra channels (alpha and the like) carried around the
// transform. tDefCMMProcessing resolves both formats at compile time for
// the everyday pairs (ProcessingFactory.h); cDefCMMProcessing picks one
// unpack and one pack step per format when it is built, and serves every
// other pair with the same results.
//
// Working slots: input colours in 0..n-1 (one colour channel, except in
// Lab, fills 0..2), input extras from P = max(n, 3); output colours in
// 0..n-1, output extras from n. Both sides must fit the 16 slots.

#include "color/CmmSampleConv.h"
#include "color/ColorFormat.h"
#include "color/Processing.h"
#include "color/XForm.h"

#include <cstdint>

namespace Orvik::DataStorage::Detail {

// Whether a pair of codes fits the working slots on both sides.
bool fitsWorkingSlots(std::uint32_t in, std::uint32_t out);

template <std::uint32_t N> struct tCommonConv : CMM::tColorFormat<N> {
    using Sample = SampleOf<N & 0x7>;
    static constexpr int kColors = int((N >> 3) & 0xF);
    static constexpr int kExtras = int((N >> 7) & 0x7);
    static constexpr int kSamples = kColors + kExtras;
    static constexpr bool kLab = ((N >> 16) & 0x1F) == 4;
    // The slot of the first input extra channel.
    static constexpr int kInputExtraSlot = kColors < 3 ? 3 : kColors;
    static_assert((N & 0x7) <= 2 && (N & 0x3C00) == 0, "compile-time formats are plain 8-bit, 16-bit or float");
};

template <std::uint32_t N> struct tInputConv : tCommonConv<N>, InputConvDo {
    using C = tCommonConv<N>;
    using T = typename C::Sample;
    static const std::uint8_t* unpack(const std::uint8_t* src, std::uint16_t* w)
    {
        if constexpr (C::kLab) {
            for (int k = 0; k < 3; ++k)
                w[k] = lab(loadSample<T>(src, k));
        } else if constexpr (C::kColors == 1) {
            w[0] = w[1] = w[2] = plain(loadSample<T>(src, 0));
        } else {
            for (int k = 0; k < C::kColors; ++k)
                w[k] = plain(loadSample<T>(src, k));
        }
        for (int e = 0; e < C::kExtras; ++e)
            w[C::kInputExtraSlot + e] = plain(loadSample<T>(src, C::kColors + e));
        return src + std::size_t(C::kSamples) * sizeof(T);
    }
};

template <std::uint32_t N> struct tOutputConv : tCommonConv<N>, OutputConvDo {
    using C = tCommonConv<N>;
    using T = typename C::Sample;
    static std::uint8_t* pack(const std::uint16_t* w, std::uint8_t* dst)
    {
        for (int k = 0; k < C::kSamples; ++k)
            storeSample<T>(dst, k, C::kLab && k < 3 ? lab<T>(w[k]) : plain<T>(w[k]));
        return dst + std::size_t(C::kSamples) * sizeof(T);
    }
};

// A format chosen at run time: its code and one step.
struct sCommonConv : CMM::cColorFormat {
    explicit sCommonConv(std::uint32_t code) : cColorFormat(code) {}
};

struct sInputConv : sCommonConv, InputConvDo {
    // Null, after a critical record on "lib.cmm", for sample kinds 3..7.
    static CMM::Unpacker selectStep(std::uint32_t code);
    explicit sInputConv(std::uint32_t code) : sCommonConv(code), step(selectStep(code)) {}
    CMM::Unpacker step;
};

struct sOutputConv : sCommonConv, OutputConvDo {
    static CMM::Packer selectStep(std::uint32_t code);
    explicit sOutputConv(std::uint32_t code) : sCommonConv(code), step(selectStep(code)) {}
    CMM::Packer step;
};

} // namespace Orvik::DataStorage::Detail

namespace Orvik::CMM {

// The per-pixel loop over two compile-time formats.
template <class In, class Out> struct tStaticProcessor {
    static void run(const cXForm& t, const void* src, void* dst, std::int32_t count)
    {
        constexpr int P = In::kInputExtraSlot, eIn = In::kExtras, eOut = Out::kExtras, nOut = Out::kColors;
        std::uint16_t in[kWorkingSlots] = {};
        std::uint16_t out[kWorkingSlots] = {};
        // Extras the input lacks come out opaque.
        for (int i = P + eIn; i < P + eOut; ++i)
            in[i] = 0xFFFF;
        const PixelFn fn = t.pixelFn;
        if (count <= 0 || !fn)
            return;
        if constexpr (In::kColors == 3 && (Out::kColors == 3 || Out::kColors == 4) &&
                      std::is_same_v<typename In::Sample, std::uint8_t> &&
                      std::is_same_v<typename Out::Sample, std::uint8_t> && !In::kLab && !Out::kLab) {
            if (convertBytes(t, In::value, Out::value, src, dst, count))
                return;
        }
        if constexpr (In::kColors == 3 && (Out::kColors == 3 || Out::kColors == 4) &&
                      std::is_same_v<typename In::Sample, std::uint16_t> &&
                      std::is_same_v<typename Out::Sample, std::uint16_t> && !In::kLab && !Out::kLab) {
            if (convertWords(t, In::value, Out::value, src, dst, count))
                return;
        }
        const auto* s = static_cast<const std::uint8_t*>(src);
        auto* d = static_cast<std::uint8_t*>(dst);
        for (std::int32_t p = 0; p < count; ++p) {
            s = In::unpack(s, in);
            fn(t, in, out);
            for (int e = 0; e < eOut; ++e)
                out[nOut + e] = in[P + e];
            d = Out::pack(out, d);
        }
    }
};

// The per-pixel loop over two formats chosen at run time.
template <class In, class Out> class tDynamicProcessor {
protected:
    tDynamicProcessor(std::uint32_t in, std::uint32_t out) : input_(in), output_(out) {}
    void run(const cXForm& t, const void* src, void* dst, std::int32_t count) const;

    In input_;
    Out output_;
};

} // namespace Orvik::CMM

namespace Orvik::DataStorage {

template <std::uint32_t In, std::uint32_t Out>
class tDefCMMProcessing final : public CMM::cProcessing,
                                public CMM::tStaticProcessor<Detail::tInputConv<In>, Detail::tOutputConv<Out>> {
public:
    explicit tDefCMMProcessing(const xform_ptr& transform) : cProcessing(transform) {}
    void process(const void* src, void* dst, std::int32_t count) const override
    {
        this->run(*owned_, src, dst, count);
    }
};

class cDefCMMProcessing final : public CMM::cProcessing,
                                public CMM::tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> {
public:
    // Throws std::invalid_argument for a null transform and for formats
    // that need more than the 16 working w on a side.
    explicit cDefCMMProcessing(const xform_ptr& transform);
    // Does nothing when a format had no step (sample kinds 3..7).
    void process(const void* src, void* dst, std::int32_t count) const override;

    bool hasSteps() const { return input_.step && output_.step; }
    std::uint32_t inputCode() const { return input_.code(); }
    std::uint32_t outputCode() const { return output_.code(); }
};

} // namespace Orvik::DataStorage
