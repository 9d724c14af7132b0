// Transforms through a list of profiles: each neighbouring pair becomes a
// stage-by-stage link through its connection space, and the chain of
// links is sampled into one grid.

#include "color/BuiltinProfiles.h"
#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/Processing.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include <memory>
#include <stdexcept>

namespace Orvik::CMM {

namespace {

// The classes accepted in a list of exactly two profiles. Device links, abstract and named colour
// profiles are not among them.
bool isDeviceClass(std::uint32_t c)
{
    return c == makeSignature("mntr") || c == makeSignature("prtr") || c == makeSignature("scnr") ||
           c == makeSignature("spac");
}

struct sChain {
    const std::vector<std::unique_ptr<cInternalProcessing>>* converters;
};

// Sampler callback: runs one grid colour through all converters. The first reads in; the others
// work in place on out, so out must have room for the widest intermediate colour, not just the
// final one. The list must not be empty.
int sampleLinks(const std::uint16_t* in, std::uint16_t* out, void* cargo)
{
    const auto& list = *static_cast<const sChain*>(cargo)->converters;
    list[0]->process(in, out, 1);
    for (std::size_t i = 1; i < list.size(); ++i)
        list[i]->process(out, out, 1);
    return 1;
}

} // namespace

cXForm::cXForm(const std::vector<const cProfile*>& profiles, std::uint32_t inputFormat, std::uint32_t outputFormat,
               int intentArg, std::uint32_t flagsArg)
    : flags(flagsArg), inputFormat_(inputFormat), outputFormat_(outputFormat), intent(intentArg), proofIntent(3)
{
    if (std::uint32_t(intentArg) > 3)
        throw std::invalid_argument("CreateTransform: intent mismatch\n");
    // Checked before the length, so a null entry throws even in a list too short to build from.
    for (const cProfile* p : profiles)
        if (!p)
            throw std::invalid_argument("Input profile cannot be nullptr!\n");
    const std::size_t n = profiles.size();
    if (n < 2)
        return;
    if (n == 2) {
        // Two device profiles need no chain: the ordinary constructor builds the pair and swap
        // takes over its whole state, including a failed one. Other classes leave this transform
        // without pixelFn.
        if (isDeviceClass(profiles[0]->deviceClass) && isDeviceClass(profiles[1]->deviceClass)) {
            cXForm pair(profiles[0], inputFormat, profiles[1], outputFormat, intentArg, flagsArg);
            swap(pair);
        }
        return;
    }
    const cProfile& first = *profiles.front();
    const cProfile& last = *profiles.back();
    const cColorFormat inFmt(inputFormat), outFmt(outputFormat);
    if (inFmt.space() != 0 && int(inFmt.space()) != colorSpaceFromSignature(first.colorSpace)) {
        qCCritical(cmmLog, "Input profile is operating on wrong colorspace\n");
        return;
    }
    if (outFmt.space() != 0 && int(outFmt.space()) != colorSpaceFromSignature(last.colorSpace)) {
        qCCritical(cmmLog, "Output profile is operating on wrong colorspace\n");
        return;
    }
    inputSpace = first.colorSpace;
    outputSpace = last.colorSpace;
    setOutputWhite(outputSpace);
    inputIsV4 = first.version >= 0x04000000u;
    outputIsV4 = last.version >= 0x04000000u;

    const cProfile::ptr_t xyzIdentity = BuildXYZIdentityProfile();
    const sCIExyY d50 = xyzToChromaticity(kD50);
    const cProfile::ptr_t labIdentity = BuildLabIdentityProfile(&d50);
    const std::uint32_t lab = makeSignature("Lab ");
    // The links stay unsampled, so a colour is interpolated in a link grid once, in the final one,
    // and not again at each profile.
    const std::uint32_t linkFlags = flags | StageByStage;
    std::vector<std::unique_ptr<cXForm>> links;
    // Each neighbouring pair gives two links, p to its connection space and from there to q.
    // Profiles A, B, C give A to PCS, PCS to B, B to PCS, PCS to C: four links.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const cProfile& p = *profiles[i];
        const cProfile& q = *profiles[i + 1];
        const cProfile* identity = p.pcs == lab ? labIdentity.get() : xyzIdentity.get();
        // The formats come from channel counts alone, so the output format of one link equals the
        // input format of the next and colours can be handed on without repacking.
        const std::uint32_t pIn = deviceFormat16(channelCountOfSpace(p.colorSpace));
        const std::uint32_t pPcs = deviceFormat16(channelCountOfSpace(p.pcs));
        const std::uint32_t qOut = deviceFormat16(channelCountOfSpace(q.colorSpace));
        if (p.deviceClass == makeSignature("link"))
            links.push_back(std::make_unique<cXForm>(&p, pIn, nullptr, pPcs, intent, linkFlags));
        else
            links.push_back(std::make_unique<cXForm>(&p, pIn, identity, pPcs, intent, linkFlags));
        links.push_back(std::make_unique<cXForm>(identity, pPcs, &q, qOut, intent, linkFlags));
    }
    std::vector<std::unique_ptr<cInternalProcessing>> converters;
    std::vector<const cInternalProcessing*> list;
    for (const auto& l : links) {
        if (!l->isValid())
            return;
        // The converter is given a plain pointer to its link, so links has to outlive converters;
        // both last until sampling is done.
        converters.push_back(
            std::make_unique<cInternalProcessing>(l.get(), l->inputColorFormat(), l->outputColorFormat()));
        list.push_back(converters.back().get());
    }
    if (!packersUsable())
        return;
    const int cin = channelCountOfSpace(inputSpace), cout = channelCountOfSpace(outputSpace);
    if (cin < 1 || cout < 1)
        return;
    cLUT grid(gridPointsFor(inputSpace, flags), cin, cout);
    // Must precede Sample, which is told to sample through the input curves and so places its
    // nodes by them.
    if (!(flags & NoGridCurves))
        deriveGridInputCurves(grid, list.data(), int(list.size()));
    sChain chain{&converters};
    if (!grid.Sample(sampleLinks, &chain, cLUT::SampleThroughInputCurves | cLUT::SampleThroughOutputCurves))
        return;
    if (inputSpace == makeSignature("RGB ") || inputSpace == makeSignature("CMY "))
        grid.SetTetrahedral(true);
    // selectPixelFn inspects linkTable, so it runs last, after the grid is swapped in and its
    // white is fixed.
    linkTable.Swap(grid);
    if (intent != 3 && !(flags & KeepGridWhite))
        fixWhite(*this, nullptr);
    selectPixelFn();
}

} // namespace Orvik::CMM
