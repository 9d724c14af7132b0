// Precalculation: a transform's stage chain sampled into one grid, the
// grid's input curves that straighten its gray axis, and the white node.

#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/Processing.h"
#include "color/XForm.h"

#include <cmath>
#include <cstdlib>

namespace Orvik::CMM {

namespace {

// Converters that convert one after the other, in place.
struct sChain {
    const cInternalProcessing* const* converters;
    int count;
};

int sampleChain(const std::uint16_t* in, std::uint16_t* out, void* cargo)
{
    const auto* chain = static_cast<const sChain*>(cargo);
    chain->converters[0]->process(in, out, 1);
    for (int i = 1; i < chain->count; ++i)
        chain->converters[i]->process(out, out, 1);
    return 1;
}

bool nearlyLinear(const std::vector<std::uint16_t>& t)
{
    const int n = int(t.size());
    if (n <= 5)
        return true;
    for (int j = 5; j < n; ++j)
        if (std::abs(int(t[std::size_t(j)]) - roundHalfAway(double(j) * 65535.0 / double(n - 1))) > 768)
            return false;
    return true;
}

// A channel that clips along the gray axis (absolute intent into a space
// of another white) reaches full scale before the curve's end. Such a curve
// has no inverse past the clip: the grid's last node would be sampled where
// the clip starts and every lighter input would take that node's colour.
// The rising part is scaled down and the clipped inputs run on in a line
// to full scale, so the curve rises throughout and spreads the nodes alike.
void straightenClippedEnd(std::vector<std::uint16_t>& t)
{
    const std::size_t n = t.size();
    std::size_t p = 0;
    while (p < n && t[p] != 0xFFFF)
        ++p;
    if (n < 2 || p + 1 >= n)
        return;
    const double last = double(n - 1);
    const double s = double(p) / last;
    for (std::size_t i = 0; i <= p; ++i)
        t[i] = std::uint16_t(roundHalfAway(double(t[i]) * s));
    for (std::size_t i = p + 1; i < n; ++i)
        t[i] = std::uint16_t(roundHalfAway(65535.0 * double(i) / last));
}

} // namespace

int gridPointsFor(std::uint32_t colorSpace, std::uint32_t flags)
{
    const int c = channelCountOfSpace(colorSpace);
    if (flags & cXForm::FineGrid)
        return c > 4 ? 7 : c == 4 ? 23 : 49;
    if (flags & cXForm::CoarseGrid)
        return c > 4 ? 6 : c == 4 ? 17 : c == 1 ? 33 : 17;
    return c > 4 ? 7 : c == 4 ? 17 : 33;
}

void deriveGridInputCurves(cLUT& grid, const cInternalProcessing* const* converters, int count)
{
    if (count < 1)
        return;
    const std::uint32_t e = converters[0]->transform()->inputSpace;
    const std::uint32_t x = converters[count - 1]->transform()->outputSpace;
    const std::uint32_t lab = makeSignature("Lab "), gray = makeSignature("GRAY"), rgb = makeSignature("RGB ");
    if (e == lab && x != lab) {
        cToneCurve curves[3];
        BuildLabPrelinearization(curves);
        grid.SetCurves(cLUT::InputCurves, curves);
        return;
    }
    if ((e != gray && e != rgb) || (x != gray && x != rgb))
        return;
    const int n = grid.inputChannels;
    if (n < 1 || n > kMaxChannels)
        return;
    constexpr int kEntries = 4096;
    cToneCurve curves[kMaxChannels];
    for (int c = 0; c < n; ++c)
        curves[c].table.resize(kEntries);
    const sChain chain{converters, count};
    for (int i = 0; i < kEntries; ++i) {
        const float v = float(i) * 65535.0f / float(kEntries - 1);
        std::uint16_t in[kMaxChannels], out[kMaxChannels] = {};
        for (int c = 0; c < kMaxChannels; ++c)
            in[c] = std::uint16_t(roundHalfAway(v));
        sampleChain(in, out, const_cast<sChain*>(&chain));
        for (int c = 0; c < n; ++c)
            curves[c].table[std::size_t(i)] = out[c];
    }
    for (int c = 0; c < n; ++c) {
        const cToneCurve& k = curves[c];
        if (nearlyLinear(k.table) || !k.IsMonotonic() || !k.HasFullRange())
            return;
    }
    for (int c = 0; c < n; ++c) {
        straightenClippedEnd(curves[c].table);
        curves[c].LimitSlope();
    }
    grid.SetCurves(cLUT::InputCurves, curves);
}

void cXForm::precalculate(const cXForm& t, cLUT& grid, std::uint32_t flags)
{
    grid = cLUT();
    const int cin = channelCountOfSpace(t.inputSpace), cout = channelCountOfSpace(t.outputSpace);
    if (cin < 1 || cout < 1 || !t.pixelFn)
        return;
    // The gamut table takes no part in sampling.
    cXForm& mutableT = const_cast<cXForm&>(t);
    cLUT gamut;
    gamut.Swap(mutableT.proofGamutTable);
    try {
        grid = cLUT(gridPointsFor(t.inputSpace, flags), cin, cout);
        const cInternalProcessing converter(&t, deviceFormat16(cin), deviceFormat16(cout));
        const cInternalProcessing* list[1] = {&converter};
        if (!(flags & NoGridCurves))
            deriveGridInputCurves(grid, list, 1);
        sChain chain{list, 1};
        if (!grid.Sample(sampleChain, &chain, cLUT::SampleThroughInputCurves | cLUT::SampleThroughOutputCurves))
            grid = cLUT();
    } catch (const std::exception& e) {
        qCCritical(cmmLog) << "Cannot sample transform:" << e.what();
        grid = cLUT();
    }
    gamut.Swap(mutableT.proofGamutTable);
}

bool cXForm::fixWhite(cXForm& t, const cProfile* proof)
{
    if (!t.linkTable.isValid() || t.intent == 3 || (proof && t.proofIntent == 3))
        return false;
    const std::uint16_t *inWhite = nullptr, *inBlack = nullptr, *outWhite = nullptr, *outBlack = nullptr;
    const int nIn = spaceWhiteAndBlack(t.inputSpace, &inWhite, &inBlack);
    const int nOut = spaceWhiteAndBlack(t.outputSpace, &outWhite, &outBlack);
    if (nIn <= 0 || nOut <= 0 || !inWhite || !outWhite)
        return false;
    t.linkTable.SetNode(inWhite, outWhite, nOut, nIn);
    return true;
}

} // namespace Orvik::CMM
