/*
 * Scales an alpha channel by a weight looked up from a key value at each pixel. applyBlendIf picks
 * the key channels from the layer's colour model, builds an operation through createBlendIf for
 * each non-default range set and hands it to applyProcessing with the alpha as both destination
 * and first source. The operation classes differ only in how they form the key; the constant
 * check, pixel loop and weighting sit in the shared base. Because the alpha is rewritten in place,
 * the underlying set weights what the layer set left.
 */
#include "document/blending/BlendIf.h"

#include "processing/ApplyProcessing.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <cstdint>
#include <type_traits>

namespace Orvik::Document::Detail {

using namespace DataStorage;

namespace {

template <int Code> struct Elem;
template <> struct Elem<-1> { using type = std::uint8_t; static constexpr std::uint32_t full = 255, half = 127; };
template <> struct Elem<-2> { using type = std::uint16_t; static constexpr std::uint32_t full = 65535, half = 32767; };
template <> struct Elem<-3> { using type = float; };

// The weight rule on one key; thresholds already on the element's scale.
template <int T> class DP_BlendIf : public BaseDataProcessing {
public:
    using E = typename Elem<T>::type;

    explicit DP_BlendIf(const BlendIfRanges& r)
        : minBeg_(scaled(r.minBeg)), minEnd_(scaled(r.minEnd)), maxBeg_(scaled(r.maxBeg)), maxEnd_(scaled(r.maxEnd))
    {
    }

    int getArgType(int) const override { return T; }

    int checkConstant3(const void* u1, const void* u2) override { return check(u1, u2 != nullptr); }

    void process3(void* dst, const void* s1, const void* s2, const ISize& size, int) override
    {
        const auto* key = static_cast<const E*>(s2);
        run(dst, s1, size, [&](long i) { return key[i]; });
    }

protected:
    static int check(const void* alpha, bool keysUniform)
    {
        // Zero alpha stays zero under any weight, so it is answered before the keys matter.
        // kCheckFill also needs every key pointer non-null, because the weight depends on all of
        // them.
        if (!alpha)
            return kCheckProcess;
        if (*static_cast<const E*>(alpha) == E(0))
            return 1;
        return keysUniform ? kCheckFill : kCheckProcess;
    }

    template <class Key> void run(void* dst, const void* s1, const ISize& size, Key key)
    {
        // Rows lie 64 elements apart whatever size.width is. Each element is read before the same
        // index is written, so dst and s1 may be one buffer.
        auto* d = static_cast<E*>(dst);
        const auto* a = static_cast<const E*>(s1);
        for (int r = 0; r < size.height; ++r)
            for (long i = long(r) * 64, e = i + size.width; i < e; ++i)
                d[i] = weigh(key(i), a[i]);
    }

    // Key values: integer keys in unsigned 32 bits.
    using K = std::conditional_t<std::is_same_v<E, float>, float, std::uint32_t>;

private:
    static E scaled(std::uint8_t v)
    {
        // The factor 257 makes the tops of the two integer scales meet: 255 * 257 = 65535, and 128
        // becomes 32896.
        if constexpr (T == -1)
            return v;
        else if constexpr (T == -2)
            return E(v * 257u);
        else
            return float(v) * (1.0f / 255.0f);
    }

    E weigh(K k, E v) const
    {
        if constexpr (std::is_same_v<E, float>) {
            if (k < minBeg_ || k > maxEnd_)
                return 0.0f;
            // The strict comparison turns a ramp whose ends coincide into a hard edge and keeps
            // the divisor above zero. Where the ramps overlap, the low one wins.
            if (minBeg_ < minEnd_ && k <= minEnd_)
                return v * ((k - minBeg_) / (minEnd_ - minBeg_));
            if (maxBeg_ < maxEnd_ && k >= maxBeg_)
                return (1.0f - (k - maxBeg_) / (maxEnd_ - maxBeg_)) * v;
            return v;
        } else {
            constexpr std::uint32_t full = Elem<T>::full, half = Elem<T>::half;
            const std::uint32_t lo = minBeg_, le = minEnd_, hb = maxBeg_, he = maxEnd_;
            // Past this test neither k - lo nor he - k can wrap below zero in unsigned arithmetic.
            if (k < lo || k > he)
                return 0;
            std::uint32_t w;
            // With lo 50, le 100 and key 75, w is 25 * 255 / 50 = 127, and alpha 200 becomes (127
            // * 200 + 127) / 255 = 100. At 16 bits the largest product, 65535 * 65535 plus half,
            // still fits 32 unsigned bits.
            if (lo < le && k <= le)
                w = (k - lo) * full / (le - lo);
            else if (hb < he && k >= hb)
                w = full - (k - hb) * full / (he - hb);
            else
                return v;
            return E((w * v + half) / full);
        }
    }

    E minBeg_, minEnd_, maxBeg_, maxEnd_;
};

template <int T> class DP_BlendIf_RGB final : public DP_BlendIf<T> {
    using Base = DP_BlendIf<T>;
    using typename Base::E;

public:
    using Base::Base;

    int checkConstant5(const void* u1, const void* r, const void* g, const void* b) override
    {
        return Base::check(u1, r && g && b);
    }

    void process5(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const ISize& size,
                  int) override
    {
        const auto* r = static_cast<const E*>(s2);
        const auto* g = static_cast<const E*>(s3);
        const auto* b = static_cast<const E*>(s4);
        // The weights sum to 1000, so three equal integer channels give their own value as the
        // key. For 8-bit 200, 100, 50 the sum is 124200 and the key 124, the fraction dropped.
        this->run(dst, s1, size, [&](long i) {
            if constexpr (T == -3)
                return ((299.0f * r[i] + 587.0f * g[i]) + 114.0f * b[i]) / 1000.0f;
            else
                return (299u * r[i] + 587u * g[i] + 114u * b[i]) / 1000u;
        });
    }
};

template <int T> class DP_BlendIf_CMYK final : public DP_BlendIf<T> {
    using Base = DP_BlendIf<T>;
    using typename Base::E;

public:
    using Base::Base;

    int checkConstant6(const void* u1, const void* c, const void* m, const void* y, const void* k) override
    {
        return Base::check(u1, c && m && y && k);
    }

    void process6(void* dst, const void* s1, const void* s2, const void* s3, const void* s4, const void* s5,
                  const ISize& size, int) override
    {
        const auto* c = static_cast<const E*>(s2);
        const auto* m = static_cast<const E*>(s3);
        const auto* y = static_cast<const E*>(s4);
        const auto* k = static_cast<const E*>(s5);
        this->run(dst, s1, size, [&](long i) {
            if constexpr (T == -3) {
                return ((299.0f * (1.0f - c[i]) + 587.0f * (1.0f - m[i])) + 114.0f * (1.0f - y[i])) / 1000.0f *
                       (1.0f - k[i]);
            } else {
                constexpr std::uint32_t full = Elem<T>::full;
                // Larger ink values lower the key. The subtraction cannot go below zero since the
                // weights sum to 1000; 8-bit cyan 255 alone gives (255000 - 76245) / 1000 = 178.
                // The k channel then scales that down, reaching 0 at full.
                const std::uint32_t ink = (full * 1000u - 299u * c[i] - 587u * m[i] - 114u * y[i]) / 1000u;
                return ink * (full - k[i]) / full;
            }
        });
    }
};

template <int T> ProcessingPtr make(int model, const BlendIfRanges& r)
{
    // Gray and Lab both test a single key channel, so they share the one-key class.
    switch (model) {
    case 1:
    case 4:
        return ProcessingPtr(new DP_BlendIf<T>(r));
    case 2:
        return ProcessingPtr(new DP_BlendIf_RGB<T>(r));
    case 3:
        return ProcessingPtr(new DP_BlendIf_CMYK<T>(r));
    default:
        return {};
    }
}

} // namespace

ProcessingPtr createBlendIf(int model, int type, const BlendIfRanges& ranges)
{
    switch (type) {
    case -1:
        return make<-1>(model, ranges);
    case -2:
        return make<-2>(model, ranges);
    case -3:
        return make<-3>(model, ranges);
    default:
        return {};
    }
}

void applyBlendIf(const BlendIfRanges& layerRanges, const BlendIfRanges& underlyingRanges, DataChannel& alpha,
                  const Region& region, const PixelPlane& layer, const IPoint& layerPos, const PixelPlane& underlying,
                  const IPoint& underlyingPos)
{
    static const int gray[] = {1}, rgb[] = {2, 3, 4}, cmyk[] = {5, 6, 7, 8}, lab[] = {9};
    // The colour bits must match a model exactly: a layer holding only ids 2 and 3 gives 0xC and
    // leaves the alpha alone.
    const std::uint32_t group = layer.getChannels(ChannelSet(0x7FFFFFFEu)).bits() & kColorGroupMask;
    int model;
    const int* ids;
    int n;
    switch (group) {
    case 0x2:
        model = 1, ids = gray, n = 1;
        break;
    case 0x1C:
        model = 2, ids = rgb, n = 3;
        break;
    case 0x1E0:
        model = 3, ids = cmyk, n = 4;
        break;
    case 0xE00:
        model = 4, ids = lab, n = 1;
        break;
    default:
        return;
    }
    const struct {
        const BlendIfRanges& ranges;
        const PixelPlane& plane;
        const IPoint& pos;
    } sets[] = {{layerRanges, layer, layerPos}, {underlyingRanges, underlying, underlyingPos}};
    for (const auto& s : sets) {
        // The default set covers the whole scale without ramps, so it is passed over.
        if (s.ranges.isDefault())
            continue;
        SrcArg keys[4];
        bool present = true;
        for (int k = 0; k < n; ++k) {
            // The ids come from the layer's model for both sets, so an underlying plane of another
            // model fails the test below and only its set is skipped.
            keys[k] = SrcArg{s.plane.getChannel(ids[k]), s.pos.x, s.pos.y};
            present = present && keys[k].channel;
        }
        // A plane without the key channels has no key to test against.
        if (!present)
            continue;
        ProcessingPtr op = createBlendIf(model, alpha.type(), s.ranges);
        if (!op)
            continue;
        DstArg dst;
        dst.channel = &alpha;
        dst.region = region;
        const SrcArg self{&alpha, 0, 0};
        if (n == 1)
            applyProcessing(*op, dst, self, keys[0]);
        else if (n == 3)
            applyProcessing(*op, dst, self, keys[0], keys[1], keys[2]);
        else
            applyProcessing(*op, dst, self, keys[0], keys[1], keys[2], keys[3]);
    }
}

} // namespace Orvik::Document::Detail
