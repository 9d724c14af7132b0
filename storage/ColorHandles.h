#pragma once
// What storage knows of colour management: an opaque profile that planes
// hold and compare, and a transform that converting copies call. The colour
// engine (a higher layer) derives its profile and transform classes from
// these and registers the provider that copyData asks for a transform, so
// storage never includes it.

#include "storage/PixelFormat.h"
#include "storage/RefCounted.h"

#include <cstdint>

namespace Orvik::DataStorage {

// ICC colour-space signatures the planes check profiles against.
constexpr std::uint32_t kSigGrayData = 0x47524159; // 'GRAY'
constexpr std::uint32_t kSigRgbData = 0x52474220;  // 'RGB '
constexpr std::uint32_t kSigCmykData = 0x434D594B; // 'CMYK'
constexpr std::uint32_t kSigLabData = 0x4C616220;  // 'Lab '

class ColorProfileHandle : public RefCounted<MultiThreadedLocks> {
public:
    // The profile's ICC colour-space signature.
    virtual std::uint32_t colorSpaceSignature() const = 0;
};

// Never cloned: a profile is shared, not copied on write.
template <class T> struct NoClone {
    static T* clone(const T&) = delete;
};
using ProfileRef = SharedPtr<ColorProfileHandle, NoClone<ColorProfileHandle>>;

class ColorTransform : public RefCounted<MultiThreadedLocks> {
public:
    // Converts n pixels from src (laid out as inputFormat) to dst (as
    // outputFormat); src and dst may be the same memory. Safe to call from
    // several threads at once.
    virtual void convert(const void* src, void* dst, int n) const = 0;
    // The colour engine's format codes: bits 0-2 sample code, 3-6 colour
    // channels, 7-9 extra channels.
    virtual std::uint32_t inputColorFormat() const = 0;
    virtual std::uint32_t outputColorFormat() const = 0;
    // The channels of those codes as pixel formats; an empty format means
    // the transform cannot be used by storage.
    virtual PixelFormat inputFormat() const = 0;
    virtual PixelFormat outputFormat() const = 0;
};
using TransformRef = SharedPtr<ColorTransform, NoClone<ColorTransform>>;

// Bytes per pixel of a colour-format code.
int colorFormatPixelBytes(std::uint32_t code);

// The transform between two planes' colour channels with the plane-copy
// options, or null when none can be made. Profiles may be null.
using ColorTransformProvider = TransformRef (*)(const PixelFormat& srcFormat, const ColorProfileHandle* srcProfile,
                                                const PixelFormat& dstFormat, const ColorProfileHandle* dstProfile);
// Installed by the colour engine at start-up; null (the default) means no
// conversion: copies between planes move channels unchanged.
void setColorTransformProvider(ColorTransformProvider provider);

// Null when both profiles are the same object and both formats carry the
// same channels; otherwise what the provider answers.
TransformRef getColorXForm(const PixelFormat& srcFormat, const ColorProfileHandle* srcProfile,
                           const PixelFormat& dstFormat, const ColorProfileHandle* dstProfile);

} // namespace Orvik::DataStorage
