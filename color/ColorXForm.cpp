/*
 * Finds the converter between two pixel formats and their profiles, and offers the same service to
 * storage for copying planes. A request goes from channel sets to spaces, from missing profiles to
 * working profiles, from formats to codes, and then through the transform manager to a processing
 * object. An empty result tells the caller that there is no converter, whether because both sides
 * already agree or because none can be made. Storage reaches this code only through the provider
 * set by registerColorServices.
 */
#include "color/ColorXForm.h"

#include "color/ColorFormatCodes.h"
#include "color/ProcessingFactory.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"
#include "storage/ColorHandles.h"

#include <exception>

namespace Orvik::DataStorage {

using CMM::cProcessing;
using CMM::cProfile;
using CMM::cXForm;

cProcessing::ptr_t getColorXForm(const PixelFormat& srcFormat, cProfile::ptr_t srcProfile,
                                 const PixelFormat& dstFormat, cProfile::ptr_t dstProfile, XFormOptions options)
{
    const ColorSpaceType srcSpace = colorSpaceOfChannelsExact(srcFormat.getChannels());
    const ColorSpaceType dstSpace = colorSpaceOfChannelsExact(dstFormat.getChannels());
    // Two null profiles in one space mean the same working profile, so this answers without
    // touching the manager.
    if (srcProfile == dstProfile && srcSpace == dstSpace)
        return {};
    cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
    if (!profiles)
        return {}; // process exit
    // Fills in only a missing profile. An Unknown space has no working profile, so its null stays
    // and ends the request below.
    auto working = [profiles](cProfile::ptr_t& p, ColorSpaceType space) {
        if (!p && space != ColorSpace_Unknown)
            p = profiles->getProfile(profiles->workingProfileName(space));
    };
    working(srcProfile, srcSpace);
    working(dstProfile, dstSpace);
    // Asked again because a null on one side may just have become the profile the other side named
    // explicitly.
    if ((srcProfile == dstProfile && srcSpace == dstSpace) || !srcProfile || !dstProfile)
        return {};
    const std::uint32_t srcCode = colorFormatFromPixelFormat(srcFormat);
    const std::uint32_t dstCode = colorFormatFromPixelFormat(dstFormat);
    // Code 0 means the format cannot be expressed, for example with colour channels that are not
    // adjacent.
    if (!srcCode || !dstCode)
        return {};
    const cXForm::ptr_t transform = profiles->xformManager()->getXForm(
        std::move(srcProfile), std::int32_t(srcCode), std::move(dstProfile), std::int32_t(dstCode),
        std::move(options));
    if (!transform || !transform->isValid())
        return {};
    return createCMMProcessing(transform);
}

namespace {

// Storage's view of a converter between two planes' colour channels.
class PlaneTransform : public ColorTransform {
public:
    // The processing object must not be null, since convert uses it untested; planeTransform
    // checks before constructing. Holding the reference keeps it alive as long as this transform.
    PlaneTransform(cProcessing::ptr_t processing, std::uint32_t inCode, std::uint32_t outCode,
                   const PixelFormat& in, const PixelFormat& out)
        : processing_(std::move(processing)), inCode_(inCode), outCode_(outCode), in_(in), out_(out)
    {
    }
    void convert(const void* src, void* dst, int n) const override
    {
        // Zero or negative counts do nothing.
        if (n > 0)
            processing_->process(src, dst, n);
    }
    std::uint32_t inputColorFormat() const override { return inCode_; }
    std::uint32_t outputColorFormat() const override { return outCode_; }
    PixelFormat inputFormat() const override { return in_; }
    PixelFormat outputFormat() const override { return out_; }

private:
    cProcessing::ptr_t processing_;
    std::uint32_t inCode_, outCode_;
    PixelFormat in_, out_;
};

cProfile::ptr_t engineProfile(const ColorProfileHandle* handle, bool& foreign)
{
    // A null handle is not foreign: it asks for the working profile, which getColorXForm fills in.
    if (!handle)
        return {};
    const auto* p = dynamic_cast<const cProfile*>(handle);
    // Accumulates over both calls, so one handle of another type is enough to refuse the pair.
    // Without the flag its failed cast would look like a missing profile and silently become the
    // working one.
    foreign = foreign || !p;
    return cProfile::ptr_t(const_cast<cProfile*>(p));
}

// Plane copies pass every option to the manager's defaults.
TransformRef planeTransform(const PixelFormat& srcFormat, const ColorProfileHandle* srcProfile,
                            const PixelFormat& dstFormat, const ColorProfileHandle* dstProfile)
{
    try {
        bool foreign = false;
        cProfile::ptr_t src = engineProfile(srcProfile, foreign);
        cProfile::ptr_t dst = engineProfile(dstProfile, foreign);
        if (foreign)
            return {}; // not the engine's: nothing to convert with
        cProcessing::ptr_t processing = getColorXForm(srcFormat, src, dstFormat, dst, XFormOptions());
        if (!processing)
            return {};
        // Both codes are non-zero here, as getColorXForm returns empty otherwise.
        return TransformRef(new PlaneTransform(std::move(processing), colorFormatFromPixelFormat(srcFormat),
                                               colorFormatFromPixelFormat(dstFormat), srcFormat, dstFormat));
    } catch (const std::bad_alloc&) {
        // Must precede the std::exception handler, which would also catch it. Running out of
        // memory reaches the caller, while other standard exceptions mean no transform.
        throw;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

void registerColorServices()
{
    // Storage receives only a function pointer, so it needs no knowledge of the engine's types.
    setColorTransformProvider(&planeTransform);
}

} // namespace Orvik::DataStorage
