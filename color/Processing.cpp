#include "color/Processing.h"

#include "color/XForm.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Orvik::CMM {

cProcessing::cProcessing(const cXForm* transform, xform_ptr owned) : transform_(transform), owned_(std::move(owned))
{
}

cProcessing::cProcessing(xform_ptr owned) : transform_(nullptr), owned_(std::move(owned)) {}

cProcessing::~cProcessing() = default;

namespace {

// The slot the first extra sample occupies in a working half.
int extraBase(const cColorFormat& f)
{
    return std::max(3, f.channels());
}

} // namespace

cInternalProcessing::cInternalProcessing(const cXForm* transform, std::uint32_t sourceFormat,
                                         std::uint32_t destinationFormat, xform_ptr owned)
    : cProcessing(transform, std::move(owned)), source_(sourceFormat), destination_(destinationFormat)
{
    // The extra samples are copied slot for slot: both halves must hold
    // them past the colour samples (and past the three slots of gray).
    const int inBase = extraBase(source_), outBase = extraBase(destination_);
    const int extras = std::max(source_.extra(), destination_.extra());
    if (inBase + extras > kWorkingSlots || outBase + extras > kWorkingSlots ||
        destination_.channels() + destination_.extra() > kWorkingSlots)
        throw std::invalid_argument("Colour formats need more working slots than a run converter holds: " +
                                    std::to_string(sourceFormat) + " -> " + std::to_string(destinationFormat));
    unpack_ = selectUnpacker(sourceFormat);
    pack_ = selectPacker(destinationFormat);
    if (!unpack_ || !pack_)
        throw std::invalid_argument("Colour formats cannot be packed: " + std::to_string(sourceFormat) + " -> " +
                                    std::to_string(destinationFormat));
}

void cInternalProcessing::process(const void* src, void* dst, std::int32_t count) const
{
    if (count <= 0)
        return;
    const int nIn = source_.channels(), eIn = source_.extra();
    const int nOut = destination_.channels(), eOut = destination_.extra();
    const int base = extraBase(source_);
    // Gray packers take extras from slot 3, as the unpackers leave them.
    const int outBase = nOut == 1 ? 3 : nOut;
    std::uint16_t work[2 * kWorkingSlots] = {};
    std::uint16_t* in = work;
    std::uint16_t* out = work + kWorkingSlots;
    // Extras the source lacks arrive opaque.
    for (int i = base + eIn; i < base + std::max(eIn, eOut); ++i)
        in[i] = 0xFFFF;
    const PixelFn fn = transform_->pixelFn;
    const auto* s = static_cast<const std::uint8_t*>(src);
    auto* d = static_cast<std::uint8_t*>(dst);
    for (std::int32_t p = 0; p < count; ++p) {
        s = unpack_(s, in, nIn + eIn);
        fn(*transform_, in, out);
        for (int e = 0; e < eOut; ++e)
            out[outBase + e] = in[base + e];
        d = pack_(out, d, nOut + eOut);
    }
}

} // namespace Orvik::CMM
