#pragma once
// Transforms whose per-pixel function a test chooses, for the run
// converters: no profiles, just the two codes and the function.

#include "color/ColorFormat.h"
#include "color/XForm.h"

#include <array>
#include <cstdint>

namespace Orvik::Test {

inline CMM::cXForm::ptr_t fakeTransform(std::uint32_t in, std::uint32_t out, CMM::PixelFn fn)
{
    CMM::cXForm::ptr_t t(new CMM::cXForm());
    t.data()->inputFormat_ = in;
    t.data()->outputFormat_ = out;
    t.data()->pixelFn = fn;
    return t;
}

// Keeps the last input slots and answers with fixed output slots; one
// thread only.
struct SlotProbe {
    static std::array<std::uint16_t, CMM::kWorkingSlots>& seen()
    {
        static std::array<std::uint16_t, CMM::kWorkingSlots> s{};
        return s;
    }
    static std::array<std::uint16_t, CMM::kWorkingSlots>& answer()
    {
        static std::array<std::uint16_t, CMM::kWorkingSlots> a{};
        return a;
    }
    static int& calls()
    {
        static int n = 0;
        return n;
    }
    static void reset()
    {
        seen().fill(0xEEEE);
        answer().fill(0);
        calls() = 0;
    }
    // Writes the output colour slots only, as a transform does.
    static void fn(const CMM::cXForm& t, const std::uint16_t* in, std::uint16_t* out)
    {
        std::copy(in, in + CMM::kWorkingSlots, seen().begin());
        const int n = CMM::cColorFormat(t.outputFormat_).channels();
        for (int k = 0; k < n; ++k)
            out[k] = answer()[std::size_t(k)];
        ++calls();
    }
};

// Copies the colour slots through: slot k of the output is slot k of the
// input (gray keeps slot 0).
inline void passThrough(const CMM::cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    const int n = CMM::cColorFormat(t.outputFormat_).channels();
    for (int k = 0; k < n; ++k)
        out[k] = in[k];
}

// Each output colour a different scramble of all input colour slots, over
// the whole 16-bit range.
inline void scramble(const CMM::cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    const int nIn = std::max(CMM::cColorFormat(t.inputFormat_).channels(), 3);
    std::uint32_t h = 2166136261u;
    for (int k = 0; k < nIn; ++k)
        h = (h ^ in[k]) * 16777619u;
    const int nOut = CMM::cColorFormat(t.outputFormat_).channels();
    for (int k = 0; k < nOut; ++k) {
        h = (h ^ std::uint32_t(k)) * 16777619u;
        out[k] = std::uint16_t(h ^ (h >> 16));
    }
}

} // namespace Orvik::Test
