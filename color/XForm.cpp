/*
 * Builds a colour transform between two profiles and converts pixels through it. The main
 * constructor checks formats and profiles, picks a table tag for each end, selects the stages and
 * sets up the bridge between the connection spaces; from then on evalStages can run the chain
 * pixel by pixel. Unless StageByStage is set, linkTable then takes the place of the chain and
 * selectPixelFn picks the function that reads it. A failure on the way leaves pixelFn null or sets
 * it back to null, which is what convert tests before touching a buffer.
 */
#include "color/XForm.h"

#include "color/ColorFormatCodes.h"

#include "color/BuiltinProfiles.h"
#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/Processing.h"
#include "color/Profile.h"
#include "color/XFormPixel.h"
#include "storage/PixelFormat.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace Orvik::CMM {

namespace {

// Rows are the direction (0 input, 1 output, 2 proofing), columns the intent. Intent 3 shares the
// tag of intent 1, so output at intent 3 reads [1][3], B2A1. Nothing checks the indices here; the
// callers limit them to the table first.
constexpr std::uint32_t kTagTable[3][4] = {
    {makeSignature("A2B0"), makeSignature("A2B1"), makeSignature("A2B2"), makeSignature("A2B1")},
    {makeSignature("B2A0"), makeSignature("B2A1"), makeSignature("B2A2"), makeSignature("B2A1")},
    {makeSignature("pre0"), makeSignature("pre1"), makeSignature("pre2"), makeSignature("pre1")},
};

bool isSpace(std::uint32_t s, const char (&sig)[5])
{
    return s == makeSignature(sig);
}

// The direct call of the grid's interpolator for the common 3-input cases.
void evalLinkInterp(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.linkTable.interpolate(t.linkTable.gridParams, in, out, t.linkTable.table.data());
}

void evalLinkTable(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    t.linkTable.Eval(in, out);
}

// The gamut table is indexed by the transform's input colour, so it is asked first, and a colour
// with a nonzero answer never reaches linkTable.
void evalGamutTestedLink(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    std::uint16_t g[kMaxChannels] = {};
    t.inputGamutTable.Eval(in, g);
    if (g[0] == 0) {
        t.linkTable.Eval(in, out);
        return;
    }
    // Four words are written whatever the output space, so out needs room for four even with three
    // output colours.
    out[0] = out[1] = out[2] = 0x8FFF;
    out[3] = 0;
}

} // namespace

cXForm::cXForm() = default;

// Memberwise by hand: a new field must be added here and in swap, or copies and rebuilt transforms
// lose it. The copied pixelFn and stage functions work on the copy because they receive the
// transform as an argument instead of remembering one. byteLink is shared, which its const target
// allows.
cXForm::cXForm(const cXForm& o)
    : DataStorage::ColorTransform(o), flags(o.flags), inputFormat_(o.inputFormat_), outputFormat_(o.outputFormat_),
      inputIsV4(o.inputIsV4), outputIsV4(o.outputIsV4), intent(o.intent), proofIntent(o.proofIntent),
      inputSpace(o.inputSpace), outputSpace(o.outputSpace), pixelFn(o.pixelFn),
      inputStage(o.inputStage), conversion1(o.conversion1), conversion2(o.conversion2), outputStage(o.outputStage),
      inputTable(o.inputTable), outputTable(o.outputTable), proofGamutTable(o.proofGamutTable),
      proofPreviewTable(o.proofPreviewTable), linkTable(o.linkTable), inputGamutTable(o.inputGamutTable),
      byteLink(o.byteLink),
      inputShaperStage(o.inputShaperStage), outputShaperStage(o.outputShaperStage), smeltedStage(o.smeltedStage),
      inputPhase(o.inputPhase), proofPhase(o.proofPhase), outputPhase(o.outputPhase),
      observerAdaptation(o.observerAdaptation)
{
    std::memcpy(outputWhite, o.outputWhite, sizeof outputWhite);
}

cXForm::~cXForm() = default;

void cXForm::setOutputWhite(std::uint32_t space)
{
    const std::uint16_t *white = nullptr, *black = nullptr;
    const int n = spaceWhiteAndBlack(space, &white, &black);
    // Cleared first, so that a space with fewer channels, or one without a white, leaves zeros
    // behind its own values.
    std::fill(std::begin(outputWhite), std::end(outputWhite), std::uint16_t(0));
    for (int i = 0; i < n && white; ++i)
        outputWhite[i] = white[i];
}

// Exchanges the fields of cXForm only; the ColorTransform base is left out, so each object keeps
// its own base state.
void cXForm::swap(cXForm& o) noexcept
{
    std::swap(flags, o.flags);
    std::swap(inputFormat_, o.inputFormat_);
    std::swap(outputFormat_, o.outputFormat_);
    std::swap(inputIsV4, o.inputIsV4);
    std::swap(outputIsV4, o.outputIsV4);
    std::swap(intent, o.intent);
    std::swap(proofIntent, o.proofIntent);
    std::swap(outputWhite, o.outputWhite);
    std::swap(inputSpace, o.inputSpace);
    std::swap(outputSpace, o.outputSpace);
    std::swap(pixelFn, o.pixelFn);
    std::swap(inputStage, o.inputStage);
    std::swap(conversion1, o.conversion1);
    std::swap(conversion2, o.conversion2);
    std::swap(outputStage, o.outputStage);
    inputTable.Swap(o.inputTable);
    outputTable.Swap(o.outputTable);
    proofGamutTable.Swap(o.proofGamutTable);
    proofPreviewTable.Swap(o.proofPreviewTable);
    linkTable.Swap(o.linkTable);
    inputGamutTable.Swap(o.inputGamutTable);
    byteLink.swap(o.byteLink);
    inputShaperStage.swap(o.inputShaperStage);
    outputShaperStage.swap(o.outputShaperStage);
    smeltedStage.swap(o.smeltedStage);
    std::swap(inputPhase, o.inputPhase);
    std::swap(proofPhase, o.proofPhase);
    std::swap(outputPhase, o.outputPhase);
    std::swap(observerAdaptation, o.observerAdaptation);
}

cXForm& cXForm::rebuild(cXForm& target, const cProfile* input, std::uint32_t inputFormat, const cProfile* output,
                        std::uint32_t outputFormat, int intent, std::uint32_t flags, const cProfile* proof,
                        int proofIntent)
{
    // The new transform is complete before target changes, so an exception from the constructor
    // leaves target as it was. A failure that does not throw is swapped in, and target then has no
    // pixelFn.
    cXForm fresh(input, inputFormat, output, outputFormat, intent, flags, proof, proofIntent);
    target.swap(fresh);
    return target;
}

cXForm::cXForm(const cProfile* input, std::uint32_t inputFormat, const cProfile* output,
               std::uint32_t outputFormat, int intentArg, std::uint32_t flagsArg, const cProfile* proof,
               int proofIntentArg)
    : flags(flagsArg), inputFormat_(inputFormat), outputFormat_(outputFormat), intent(intentArg),
      proofIntent(proofIntentArg)
{
    // The unsigned cast covers negative values too: -1 becomes 0xFFFFFFFF and is refused. The
    // later lookups in kTagTable rely on this.
    if (std::uint32_t(intentArg) > 3 || std::uint32_t(proofIntentArg) > 3)
        throw std::invalid_argument("CreateTransform: intent mismatch\n");
    if (!input)
        throw std::invalid_argument("Input profile cannot be nullptr!\n");
    if (input->deviceClass == makeSignature("nmcl")) {
        qCCritical(cmmLog, "Named color not supported\n");
        return;
    }
    // Handled before output is examined, because a device link may come with a null output.
    if (input->deviceClass == makeSignature("link")) {
        setupDeviceLink(*input, output, proof);
        return;
    }
    const cColorFormat inFmt(inputFormat), outFmt(outputFormat);
    // A format whose space code is 0 names no colour space and is accepted for any profile.
    if (inFmt.space() != 0 && int(inFmt.space()) != colorSpaceFromSignature(input->colorSpace)) {
        qCCritical(cmmLog, "Input profile is operating on wrong colorspace\n");
        return;
    }
    inputSpace = input->colorSpace;
    if (!output)
        throw std::invalid_argument("Output profile cannot be null!\n");
    if (output->deviceClass == makeSignature("nmcl")) {
        qCCritical(cmmLog, "Named color profiles are not supported as output\n");
        return;
    }
    if (outFmt.space() != 0 && int(outFmt.space()) != colorSpaceFromSignature(output->colorSpace)) {
        qCCritical(cmmLog, "Output profile is operating on wrong colorspace\n");
        return;
    }
    outputSpace = output->colorSpace;
    setOutputWhite(outputSpace);
    inputIsV4 = input->version >= 0x04000000u;
    outputIsV4 = output->version >= 0x04000000u;
    inputPhase = pcsPhase(*input);
    outputPhase = pcsPhase(*output);

    std::uint32_t inputTag = kTagTable[0][intent];
    // Without a table for the intent the perceptual one, A2B0, serves. With intent 0 that is the
    // tag just found missing, so the result is 0, no table.
    if (!input->hasTag(inputTag))
        inputTag = intent != 0 && input->hasTag(kTagTable[0][0]) ? kTagTable[0][0] : 0;
    std::uint32_t outputTag = kTagTable[1][intent];

    const sCIExyY d50 = xyzToChromaticity(kD50);
    const cProfile::ptr_t lab = BuildLabIdentityProfile(&d50);
    // May change outputTag and may set proof to null, so it has to come before the output tag is
    // resolved and before the later tests of proof.
    if (proof)
        setupProofing(proof, outputTag, *lab);

    if (flags & InputShaperOnly)
        inputTag = 0;
    if (flags & OutputShaperOnly) {
        outputTag = 0;
    } else if (outputTag != 0 && !output->hasTag(outputTag)) {
        // The fallback goes from the intent's tag to B2A0, then for an abstract profile to A2B0,
        // then to 0. An output at intent 2 without B2A2 therefore uses B2A0 when the profile has
        // it.
        outputTag = kTagTable[1][0];
        if (output->deviceClass == makeSignature("abst") && !output->hasTag(outputTag))
            outputTag = kTagTable[0][0];
        if (!output->hasTag(outputTag))
            outputTag = 0;
    }

    pixelFn = evalStages;
    if (!selectStages(*input, inputTag, *output, outputTag, proof != nullptr)) {
        pixelFn = nullptr;
        return;
    }
    setupConversions(*input, *output, proof, flags & CompensateBlack);
    if (!packersUsable()) {
        pixelFn = nullptr;
        return;
    }
    // pixelFn is still evalStages here, so the transform is usable without a grid.
    if (flags & StageByStage)
        return;

    cLUT grid;
    const std::uint32_t cmyk = makeSignature("CMYK");
    // When the black-preserving grid cannot be built, grid stays empty and the ordinary sampling
    // below takes over.
    if (inputSpace == cmyk && outputSpace == cmyk && (flags & (KeepPureBlack | KeepBlackChannel)))
        buildBlackPreserving(*this, grid, *input, *output, *lab, flags);
    if (!grid.isValid())
        precalculate(*this, grid, flags);
    if (proof && (flags & GamutAlarm))
        buildGamutTable(inputGamutTable, input, *proof, intent, *lab);
    if (!grid.isValid()) {
        pixelFn = nullptr;
        qCCritical(cmmLog, "Cannot precalculate %d->%d channels transform!\n", inFmt.channels(), outFmt.channels());
        return;
    }
    if (isSpace(inputSpace, "RGB ") || isSpace(inputSpace, "CMY "))
        grid.SetTetrahedral(true);
    linkTable.Swap(grid);
    // Needs the grid already in linkTable. The absolute intent is left out because it has to
    // reproduce the source white instead of mapping it to the output's white.
    if (intent != 3 && !(flags & KeepGridWhite))
        fixWhite(*this, proof);
    selectPixelFn();
}

void cXForm::selectPixelFn()
{
    // An old ByteLink would describe another grid. It is set again only on the fast path below, so
    // with the gamut alarm it stays null and convertBytes declines, which keeps 8-bit pixels from
    // passing the alarm by.
    byteLink.reset();
    if ((flags & GamutAlarm) && inputGamutTable.isValid()) {
        pixelFn = evalGamutTestedLink;
        return;
    }
    if (const PixelFn fast = fastLinkPixelFn(linkTable)) {
        pixelFn = fast;
        byteLink = makeByteLink(linkTable);
        return;
    }
    // Calling the interpolator directly is right only when Eval would do nothing but grid
    // interpolation, hence the test on eval as well as on interpolate.
    if (linkTable.eval == &cLUT::EvalGrid &&
        (linkTable.interpolate == &interpTrilinear || linkTable.interpolate == &interpTetrahedral)) {
        pixelFn = evalLinkInterp;
        return;
    }
    pixelFn = evalLinkTable;
}

void cXForm::evalStages(const cXForm& t, const std::uint16_t* in, std::uint16_t* out)
{
    std::uint16_t a[kMaxChannels] = {}, p[kMaxChannels] = {}, q[kMaxChannels] = {};
    t.inputStage(t, in, a);
    const std::uint16_t* pcs = a;
    if (t.conversion1.function) {
        t.conversion1.function(t.conversion1, a, p);
        // A connection colour of all 0xFFFF is taken as white and answered with the stored output
        // white, skipping proofing and the output stage, so no rounding there can tint it.
        if (p[0] == 0xFFFF && p[1] == 0xFFFF && p[2] == 0xFFFF) {
            std::memcpy(out, t.outputWhite, 4 * sizeof(std::uint16_t));
            return;
        }
        pcs = p;
    }
    if (t.proofGamutTable.isValid()) {
        std::uint16_t g[kMaxChannels] = {};
        t.proofGamutTable.Eval(pcs, g);
        if (g[0] >= 1) {
            out[0] = out[1] = out[2] = 0x8FFF;
            out[3] = 0;
            return;
        }
    }
    if (t.proofPreviewTable.isValid()) {
        // pcs may already point at p, so the preview is evaluated into a buffer of its own and
        // copied over afterwards.
        std::uint16_t v[kMaxChannels] = {};
        t.proofPreviewTable.Eval(pcs, v);
        std::memcpy(p, v, sizeof p);
        pcs = p;
    }
    if (t.conversion2.function) {
        // Tested on the value before conversion2, unlike the test after conversion1, because a
        // preview table may have produced it.
        if (pcs[0] == 0xFFFF && pcs[1] == 0xFFFF && pcs[2] == 0xFFFF) {
            std::memcpy(out, t.outputWhite, 4 * sizeof(std::uint16_t));
            return;
        }
        t.conversion2.function(t.conversion2, pcs, q);
        pcs = q;
    }
    t.outputStage(t, pcs, out);
}

bool cXForm::packersUsable() const
{
    // Converters keep a pixel in a fixed working area: formats that do not
    // fit it are refused here, before any pixel is converted.
    const cColorFormat in(inputFormat_), out(outputFormat_);
    // Extras travel with the pixel from input to output, so the larger count is charged to both
    // sides. Colours count as at least 3: gray with one extra on either side needs 3 + 1 = 4
    // slots.
    const int extras = std::max(in.extra(), out.extra());
    if (std::max(3, in.channels()) + extras > kWorkingSlots || std::max(3, out.channels()) + extras > kWorkingSlots) {
        qCCritical(cmmLog, "Unsupported format: more than 16 working samples\n");
        return false;
    }
    return selectUnpacker(inputFormat_) && selectPacker(outputFormat_);
}

void cXForm::convert(const void* src, void* dst, int n) const
{
    if (!pixelFn || n <= 0)
        return;
    const cColorFormat in(inputFormat_), out(outputFormat_);
    const std::size_t inBytes = std::size_t(in.bytesPerPixel()) * std::size_t(n);
    std::vector<std::uint8_t> copy;
    // In place with wider output pixels: a pixel's output would overwrite
    // input not read yet.
    if (out.bytesPerPixel() > in.bytesPerPixel()) {
        const auto* s = static_cast<const std::uint8_t*>(src);
        const auto* d = static_cast<const std::uint8_t*>(dst);
        // True when the two byte ranges overlap. With 3-byte input and 4-byte output in one
        // buffer, pixel 0 writes bytes 0 to 3, and byte 3 is the first byte of input pixel 1;
        // reading from the copy avoids that.
        if (d < s + inBytes && s < d + std::size_t(out.bytesPerPixel()) * std::size_t(n)) {
            copy.assign(s, s + inBytes);
            src = copy.data();
        }
    }
    // Both write nothing when they return false, so they can be tried in turn before the general
    // converter.
    if (convertBytes(*this, inputFormat_, outputFormat_, src, dst, n) ||
        convertWords(*this, inputFormat_, outputFormat_, src, dst, n))
        return;
    cInternalProcessing(this, inputFormat_, outputFormat_).process(src, dst, n);
}

DataStorage::PixelFormat cXForm::inputFormat() const
{
    return DataStorage::pixelFormatFromColorFormat(inputFormat_);
}

DataStorage::PixelFormat cXForm::outputFormat() const
{
    return DataStorage::pixelFormatFromColorFormat(outputFormat_);
}

bool supportsIntent(const cProfile& p, int intent, int direction)
{
    // A device link has one built-in intent, so direction plays no part.
    if (p.deviceClass == makeSignature("link"))
        return std::uint32_t(intent) == p.renderingIntent;
    if (direction < 0 || direction > 2) {
        qCCritical(cmmLog) << "Unexpected direction " << direction;
        return false;
    }
    if (std::uint32_t(intent) > 3)
        return false;
    // Only the tag of this very intent counts, not the perceptual fallback the constructor would
    // use. Matrix and curve tags serve all four intents and directions alike.
    return p.hasTag(kTagTable[direction][intent]) || hasMatrixShaperTags(p);
}

bool hasMatrixShaperTags(const cProfile& p)
{
    // Gray needs just its one curve; RGB needs all six tags, as a missing column or curve leaves
    // the model incomplete.
    if (p.colorSpace == makeSignature("GRAY"))
        return p.hasTag(makeSignature("kTRC"));
    if (p.colorSpace != makeSignature("RGB "))
        return false;
    static constexpr std::uint32_t kTags[] = {makeSignature("rXYZ"), makeSignature("gXYZ"), makeSignature("bXYZ"),
                                              makeSignature("rTRC"), makeSignature("gTRC"), makeSignature("bTRC")};
    for (std::uint32_t s : kTags)
        if (!p.hasTag(s))
            return false;
    return true;
}

} // namespace Orvik::CMM
