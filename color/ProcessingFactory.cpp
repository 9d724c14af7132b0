#include "color/ProcessingFactory.h"

#include "color/CmmLog.h"
#include "color/DefCMMProcessing.h"
#include "color/StaticProcessing.h"

namespace Orvik::DataStorage {

namespace Detail {

namespace {

template <std::uint32_t... Ins>
CMM::cProcessing* dispatchOn(std::uint32_t in, std::uint32_t out, const CMM::cProcessing::xform_ptr& transform)
{
    CMM::cProcessing* p = nullptr;
    (void)((in == Ins && ((p = createStaticProcessing<Ins>(out, transform)), true)) || ...);
    return p;
}

} // namespace

CMM::cProcessing* createStaticProcessing(std::uint32_t in, std::uint32_t out,
                                         const CMM::cProcessing::xform_ptr& transform)
{
    return dispatchOn<262168, 262296, 327688, 327816, 393240, 393368, 524320, 524448, // float
                      262169, 262170, 262297, 262298, 327689, 327690, 327817, 327818, 393241, 393242, 393369,
                      393370, 524321, 524322, 524449, 524450>(in, out, transform);
}

} // namespace Detail

namespace {

bool hasServedSpace(const CMM::cColorFormat& f)
{
    const std::uint32_t s = f.space();
    return s == 4 || s == 5 || s == 6 || s == 8;
}

// The code a compile-time converter is built for: the space's own channel
// count, the sample kind and the extra count; nothing else.
std::uint32_t canonicalCode(const CMM::cColorFormat& f)
{
    const std::uint32_t s = f.space();
    const std::uint32_t channels = s == 5 ? 1 : s == 8 ? 4 : 3;
    return s << 16 | std::uint32_t(f.extra()) << 7 | channels << 3 | f.kind();
}

CMM::cProcessing::ptr_t runTime(const CMM::cProcessing::xform_ptr& transform)
{
    CMM::cProcessing::ptr_t p(new cDefCMMProcessing(transform));
    // A format without a step (sample kinds 3..7) was logged when the
    // steps were chosen; such a converter would convert nothing.
    if (!static_cast<const cDefCMMProcessing*>(p.get())->hasSteps())
        return {};
    return p;
}

} // namespace

CMM::cProcessing::ptr_t createCMMProcessing(const CMM::cProcessing::xform_ptr& transform)
{
    if (!transform || !transform->isValid()) {
        qCCritical(CMM::cmmLog, "XForm not valid\n");
        return {};
    }
    const CMM::cColorFormat in(transform->inputColorFormat()), out(transform->outputColorFormat());
    if ((in.code() | out.code()) & 0x3000) {
        qCCritical(CMM::cmmLog, "Pixel format not supported\n");
        return {};
    }
    // Refused here rather than overflowing the working slots later.
    if (!Detail::fitsWorkingSlots(in.code(), out.code())) {
        qCCritical(CMM::cmmLog, "Pixel format not supported\n");
        return {};
    }
    if ((in.code() | out.code()) & 0xC00)
        return runTime(transform);
    if (in.extra() > 1 || out.extra() > 1)
        return runTime(transform);
    const bool inInteger = in.kind() == 1 || in.kind() == 2, outInteger = out.kind() == 1 || out.kind() == 2;
    const bool bothFloat = in.kind() == 0 && out.kind() == 0;
    if (!(inInteger && outInteger) && !bothFloat)
        return runTime(transform);
    // Float inputs of other spaces go to the run-time converter as well:
    // there is no compile-time converter for them.
    if (!hasServedSpace(out) || !hasServedSpace(in))
        return runTime(transform);
    return CMM::cProcessing::ptr_t(Detail::createStaticProcessing(canonicalCode(in), canonicalCode(out), transform));
}

} // namespace Orvik::DataStorage
