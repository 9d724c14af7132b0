// Proofing: the soft-proof table (Lab through the proof device and back)
// and gamut tables (the colour error of a round trip through a device).

#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/Processing.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include <cmath>
#include <memory>

namespace Orvik::CMM {

namespace {

// Rows are device to Lab, Lab to device and preview; the column is the intent, 0 to 3, and nothing
// checks it before indexing. Absolute colorimetric (3) has no tag of its own and shares the tag of
// intent 1.
const std::uint32_t kTags[3][4] = {
    {makeSignature("A2B0"), makeSignature("A2B1"), makeSignature("A2B2"), makeSignature("A2B1")},
    {makeSignature("B2A0"), makeSignature("B2A1"), makeSignature("B2A2"), makeSignature("B2A1")},
    {makeSignature("pre0"), makeSignature("pre1"), makeSignature("pre2"), makeSignature("pre1")},
};

constexpr std::uint32_t kLabWords = kLab16.value;

// Borrowed pointers: the processings live on the builder's stack and need to last only for the
// Sample call that hands this to the sampler.
struct sPreviewCargo {
    const cInternalProcessing* forward;
    const cInternalProcessing* reverse;
};

int previewSampler(const std::uint16_t* in, std::uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sPreviewCargo*>(cargo);
    std::uint16_t device[kWorkingSlots] = {};
    c->forward->process(in, device, 1);
    c->reverse->process(device, out, 1);
    return 1;
}

struct sGamutCargo {
    const cInternalProcessing* input; // null: nodes are Lab
    const cInternalProcessing* forward;
    const cInternalProcessing* reverse;
    float threshold;
};

// Sends a node's Lab colour through the device twice and stores how far the first trip moved it,
// less the threshold. The second trip shows how much error the device adds even to a colour it has
// just produced.
int gamutSampler(const std::uint16_t* in, std::uint16_t* out, void* cargo)
{
    const auto* c = static_cast<const sGamutCargo*>(cargo);
    std::uint16_t l0[kWorkingSlots] = {}, p1[kWorkingSlots] = {}, l1[kWorkingSlots] = {}, p2[kWorkingSlots] = {},
                  l2[kWorkingSlots] = {};
    if (c->input)
        c->input->process(in, l0, 1);
    else
        std::copy(in, in + 3, l0);
    c->forward->process(l0, p1, 1);
    c->reverse->process(p1, l1, 1);
    c->forward->process(l1, p2, 1);
    c->reverse->process(p2, l2, 1);
    // A first trip ending at 0xFFFF in all three words is not measured; the node gets a fixed high
    // value instead.
    if (l1[0] == 0xFFFF && l1[1] == 0xFFFF && l1[2] == 0xFFFF) {
        out[0] = 0xFF00;
        return 1;
    }
    const float t = c->threshold;
    const float de1 = labDistance(decodeLab16(l0), decodeLab16(l1));
    const float de2 = labDistance(decodeLab16(l1), decodeLab16(l2));
    double value = 0;
    if (de1 < t && de2 < t)
        value = 0;
    else if (de1 < t && de2 > t)
        value = 0;
    else if (de1 > t && de2 < t)
        value = roundHalfAway(de1 - t);
    else {
        // Both trips err, so the first error is judged relative to the second: with threshold 1,
        // errors of 12 and 3 give ratio 4 and store 3. A second error near zero gets here only
        // when the first equals the threshold, and then stores 0; the test avoids dividing by it.
        const float ratio = std::abs(de2) <= 1e-6f ? de1 : de1 / de2;
        value = ratio > t ? roundHalfAway(ratio - t) : 0;
    }
    out[0] = saturate16(value);
    return 1;
}

} // namespace

// Leaves target empty on any failure, which setupProofing detects with isValid() before trying the
// profile's own table. The grid is filled in a local and swapped in only once sampling succeeds.
void buildPreviewTable(cLUT& target, const cProfile& proof, int intent, const cProfile& lab)
{
    target = cLUT();
    // Absolute is built as intent 1, the intent the way back always uses.
    if (intent == 3)
        intent = 1;
    const std::uint32_t device = deviceFormat16(4);
    const cXForm forward(&lab, kLabWords, &proof, device, intent, cXForm::StageByStage);
    const cXForm reverse(&proof, device, &lab, kLabWords, 1, cXForm::StageByStage);
    if (!forward.isValid() || !reverse.isValid())
        return;
    const cInternalProcessing f(&forward, kLabWords, device), r(&reverse, device, kLabWords);
    cLUT grid(33, 3, 3);
    cToneCurve curves[3];
    BuildLabPrelinearization(curves);
    grid.SetCurves(cLUT::InputCurves, curves);
    sPreviewCargo cargo{&f, &r};
    if (grid.Sample(previewSampler, &cargo, cLUT::SampleThroughInputCurves | cLUT::SampleThroughOutputCurves))
        target.Swap(grid);
}

// With an input profile the grid is indexed by that profile's device values; without one it is
// indexed by Lab, at 53 points per axis. As with the preview table, target stays empty on failure.
void buildGamutTable(cLUT& target, const cProfile* input, const cProfile& gamut, int intent, const cProfile& lab)
{
    target = cLUT();
    const int n = channelCountOfSpace(gamut.colorSpace);
    if (n < 1)
        return;
    const std::uint32_t fmt = deviceFormat16(n);
    int inputs = 3, points = 53;
    std::unique_ptr<cXForm> toLab;
    if (input) {
        inputs = channelCountOfSpace(input->colorSpace);
        if (inputs < 1)
            return;
        points = gridPointsFor(input->colorSpace, cXForm::FineGrid);
        toLab = std::make_unique<cXForm>(input, deviceFormat16(inputs), &lab, kLabWords, intent, cXForm::StageByStage);
    }
    const cXForm forward(&lab, kLabWords, &gamut, fmt, 1, cXForm::StageByStage);
    const cXForm reverse(&gamut, fmt, &lab, kLabWords, 1, cXForm::StageByStage);
    if (!forward.isValid() || !reverse.isValid())
        return;
    cLUT grid(points, inputs, 1);
    // Only Lab nodes get the Lab prelinearization; device inputs are sampled without curves.
    if (!input) {
        cToneCurve curves[3];
        BuildLabPrelinearization(curves);
        grid.SetCurves(cLUT::InputCurves, curves);
    }
    // The condition groups as (either direction supported) ? 5 : 1, and tests the caller's intent
    // although both device transforms use intent 1.
    const float threshold = supportsIntent(gamut, intent, 0) || supportsIntent(gamut, intent, 1) ? 5.0f : 1.0f;
    const cInternalProcessing f(&forward, kLabWords, fmt), r(&reverse, fmt, kLabWords);
    std::unique_ptr<cInternalProcessing> in;
    if (toLab && toLab->isValid())
        in = std::make_unique<cInternalProcessing>(toLab.get(), deviceFormat16(inputs), kLabWords);
    sGamutCargo cargo{in.get(), &f, &r, threshold};
    if (grid.Sample(gamutSampler, &cargo, cLUT::SampleThroughInputCurves | cLUT::SampleThroughOutputCurves))
        target.Swap(grid);
}

// Needs a non-null proof when a proofing flag is set. May clear proof and rewrite outputTag, so
// the caller must use both as they stand afterwards.
void cXForm::setupProofing(const cProfile*& proof, std::uint32_t& outputTag, const cProfile& lab)
{
    if (flags & ProofPreview) {
        outputTag = kTags[1][proofIntent];
        proofPhase = 1;
        buildPreviewTable(proofPreviewTable, *proof, intent, lab);
        if (!proofPreviewTable.isValid()) {
            std::uint32_t tag = kTags[2][intent];
            // For intent 2 this tries pre2, then pre0, then gives up with 0.
            if (!proof->hasTag(tag))
                tag = intent != 0 && proof->hasTag(kTags[2][0]) ? kTags[2][0] : 0;
            const cLUT* table = tag ? proof->tag<cLUT>(tag) : nullptr;
            if (table && table->isValid()) {
                proofPreviewTable = *table;
                proofPhase = pcsPhase(*proof);
            } else {
                qCCritical(cmmLog, "Sorry, the proof profile has not previewing capabilities\n");
                proof = nullptr;
                proofPhase = -1;
                outputTag = kTags[1][intent];
                // Returning here also keeps the gamut step below from dereferencing the cleared
                // proof.
                return;
            }
        }
    }
    if ((flags & GamutAlarm) && (flags & StageByStage)) {
        proofPhase = 1;
        buildGamutTable(proofGamutTable, nullptr, *proof, intent, lab);
        if (!proofGamutTable.isValid()) {
            const cLUT* gamt = proof->tag<cLUT>(makeSignature("gamt"));
            if (gamt && gamt->isValid())
                proofGamutTable = *gamt;
            else
                qCCritical(cmmLog, "Sorry, the proof profile has not gamut checking capabilities\n");
        }
    }
}

} // namespace Orvik::CMM
