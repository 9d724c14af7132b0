// CMYK to CMYK grids that keep pure black (K only) or the whole black
// plane: K follows a tone curve matching the two profiles' lightness of
// pure K, and C, M, Y are solved for the colorimetric colour under the
// output's total ink limit.

#include "color/ColorMath.h"
#include "color/Processing.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include <algorithm>
#include <memory>

namespace Orvik::CMM {

namespace {

constexpr std::uint32_t kCmykWords = kCmyk16.value;
constexpr std::uint32_t kLabWords = kLab16.value;

// State handed to the samplers as cargo while a grid is filled. The processing objects are built
// on raw pointers to the transforms, so they are declared after them and destroyed first.
// outputA2B is not owned and must outlive the sampling.
struct sBlackContext {
    cToneCurve curve;
    std::unique_ptr<cXForm> cmykToCmyk, cmykToLab, roundTrip;
    std::unique_ptr<cInternalProcessing> toCmyk, toLab, trip;
    const cLUT* outputA2B = nullptr;
    std::int32_t inkLimit = 0;

    std::uint16_t mapK(std::uint16_t k) const { return interpCurve16(curve.curveParams(), k, curve.table.data()); }
};

// Sends each node through the output profile and back to its own CMYK and keeps the largest sum of
// the four inks seen. The sum is 32-bit because it can reach 4 * 65535 = 262140. It leaves the
// node's output alone; only inkLimit matters.
int inkLimitSampler(const std::uint16_t* in, std::uint16_t*, void* cargo)
{
    auto* c = static_cast<sBlackContext*>(cargo);
    std::uint16_t r[kWorkingSlots] = {};
    c->trip->process(in, r, 1);
    c->inkLimit = std::max<std::int32_t>(c->inkLimit, std::int32_t(r[0]) + r[1] + r[2] + r[3]);
    return 1;
}

// Nodes without C, M and Y take K from the curve and stay free of other inks; all other nodes get
// the ordinary transform, K included.
int kOnlySampler(const std::uint16_t* in, std::uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sBlackContext*>(cargo);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = c->mapK(in[3]);
        return 1;
    }
    c->toCmyk->process(in, out, 1);
    return 1;
}

int kPlaneSampler(const std::uint16_t* in, std::uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sBlackContext*>(cargo);
    const std::uint16_t k = c->mapK(in[3]);
    if (in[0] == 0 && in[1] == 0 && in[2] == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = k;
        return 1;
    }
    c->toCmyk->process(in, out, 1);
    // The ordinary result already has the wanted K, so its C, M and Y fit and no solving is
    // needed.
    if (out[3] == k)
        return 1;
    std::uint16_t lab[4] = {};
    c->toLab->process(in, lab, 1);
    // Solves the output table backwards for the C, M and Y that give the input's Lab colour with K
    // held at k, starting from the ordinary result.
    const std::uint16_t target[4] = {lab[0], lab[1], lab[2], k};
    const std::uint16_t start[4] = {out[0], out[1], out[2], out[3]};
    std::uint16_t solved[4] = {};
    c->outputA2B->EvalReverse(target, solved, start);
    out[0] = solved[0];
    out[1] = solved[1];
    out[2] = solved[2];
    out[3] = k;
    const float s = float(out[0]) + float(out[1]) + float(out[2]);
    // Only C, M and Y are scaled down; K keeps its value. With k = 60000, s = 150000 and a limit
    // of 180000 the excess is 30000, the ratio 0.8, and the total lands on 180000. If K alone is
    // over the limit the ratio would be negative, so it is clamped and C, M and Y become 0. The
    // test on s prevents a division by zero.
    if (float(k) + s > float(c->inkLimit) && s > 0.0f) {
        float ratio = 1.0f - (float(k) + s - float(c->inkLimit)) / s;
        if (ratio < 0.0f)
            ratio = 0.0f;
        for (int i = 0; i < 3; ++i)
            out[i] = std::uint16_t(roundHalfAway(double(float(out[i]) * ratio)));
    }
    return 1;
}

// Indexed by intent, which must be 0 to 3; intent 3 shares the table of intent 1.
const std::uint32_t kA2B[4] = {makeSignature("A2B0"), makeSignature("A2B1"), makeSignature("A2B2"),
                               makeSignature("A2B1")};

} // namespace

// Samples pure K in even steps and stores the inverted L*, so the curve rises as the ink gets
// darker. With 256 points the step is 257, from 0 to 65535. The table stays empty if the transform
// is invalid or there are fewer than two points, which would make the step divide by zero.
cToneCurve buildKLightnessCurve(const cProfile& profile, int points, int intent, std::uint32_t flags,
                                const cProfile& lab)
{
    cToneCurve curve;
    const cXForm t(&profile, kCmykWords, &lab, kLabWords, intent, flags | cXForm::StageByStage);
    if (!t.isValid() || points < 2)
        return curve;
    curve.table.resize(std::size_t(points));
    for (int i = 0; i < points; ++i) {
        const std::uint16_t in[kWorkingSlots] = {
            0, 0, 0, std::uint16_t(roundHalfAway(float(i) * 65535.0f / float(points - 1)))};
        std::uint16_t out[kWorkingSlots] = {};
        t.apply(in, out);
        curve.table[std::size_t(i)] = std::uint16_t(0xFFFF - out[0]);
    }
    return curve;
}

// Joins the two lightness curves into one from input K to output K. An empty curve means that K
// cannot be kept: a side is not CMYK, a lightness curve is missing, or the joined curve is not
// monotonic.
cToneCurve cXForm::buildBlackToneCurve(const cXForm& t, const cProfile& input, const cProfile& output,
                                       const cProfile& lab, int points)
{
    const std::uint32_t cmyk = makeSignature("CMYK");
    if (t.inputSpace != cmyk || t.outputSpace != cmyk)
        return cToneCurve();
    const cToneCurve in = buildKLightnessCurve(input, points, t.intent, t.flags, lab);
    const cToneCurve out = buildKLightnessCurve(output, points, t.intent, t.flags, lab);
    if (in.table.size() < 2 || out.table.size() < 2)
        return cToneCurve();
    cToneCurve joined = JoinCurves(in, out);
    if (joined.table.size() < 2 || !joined.IsMonotonic())
        return cToneCurve();
    return joined;
}

// Fills the grid in two passes and leaves it empty on any failure, so callers can tell by its
// validity. The first pass must find the ink limit before the second samples the colours, because
// kPlaneSampler would scale C, M and Y to nothing against a limit of 0.
void cXForm::buildBlackPreserving(const cXForm& t, cLUT& grid, const cProfile& input, const cProfile& output,
                                  const cProfile& lab, std::uint32_t flags)
{
    grid = cLUT();
    const cLUT* a2b = output.tag<cLUT>(kA2B[t.intent]);
    if (!a2b || !a2b->isValid())
        return;
    sBlackContext c;
    const cLUT outputA2B = *a2b;
    c.outputA2B = &outputA2B;
    c.curve = buildBlackToneCurve(t, input, output, lab, 256);
    if (c.curve.table.size() < 2)
        return;
    // Only black compensation is carried over. KeepPureBlack is left out, so these are the
    // ordinary transforms the samplers start from.
    const std::uint32_t auxFlags = (t.flags & CompensateBlack) | StageByStage;
    c.cmykToCmyk = std::make_unique<cXForm>(&input, kCmykWords, &output, kCmykWords, t.intent, auxFlags);
    c.cmykToLab = std::make_unique<cXForm>(&input, kCmykWords, &lab, kLabWords, t.intent, auxFlags);
    c.roundTrip = std::make_unique<cXForm>(&output, kCmykWords, &output, kCmykWords, t.intent, StageByStage);
    if (!c.cmykToCmyk->isValid() || !c.cmykToLab->isValid() || !c.roundTrip->isValid())
        return;
    c.toCmyk = std::make_unique<cInternalProcessing>(c.cmykToCmyk.get(), kCmykWords, kCmykWords);
    c.toLab = std::make_unique<cInternalProcessing>(c.cmykToLab.get(), kCmykWords, kLabWords);
    c.trip = std::make_unique<cInternalProcessing>(c.roundTrip.get(), kCmykWords, kCmykWords);
    grid = cLUT(gridPointsFor(t.inputSpace, flags), 4, 4);
    if (!grid.Sample(inkLimitSampler, &c, 0)) {
        grid = cLUT();
        return;
    }
    const LutSampleFn sampler = (t.flags & KeepPureBlack) ? kOnlySampler : kPlaneSampler;
    if (!grid.Sample(sampler, &c, 0))
        grid = cLUT();
}

} // namespace Orvik::CMM
