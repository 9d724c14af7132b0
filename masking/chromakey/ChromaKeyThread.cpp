/*
 * Turns a source layer and a set of key settings into an alpha channel and, when asked, recovered
 * colours, on a worker thread. The first run after setSource makes a 16-bit Lab copy and a colour
 * copy of the source; after that the loop takes the newest request, computes it in stages (alpha,
 * Gauss blur, smart blur, colours) and looks again until nothing newer is wanted. An interrupt
 * sends the loop back to the newest request, while a plain cancel ends the run. The three settings
 * records are shared under the mutex, and the planes may be handed over or emptied only while the
 * thread is stopped.
 */
#include "masking/chromakey/ChromaKeyThread.h"

#include "color/ColorExchange.h"
#include "masking/chromakey/AdaptiveKey.h"
#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/ColorRecovery.h"
#include "masking/chromakey/KeyDistance.h"
#include "masking/chromakey/SmartBlur.h"
#include "processing/ChannelBlur.h"
#include "storage/ColorHandles.h"
#include "storage/ProgressWeights.h"

#include <QString>

#include <cstring>

namespace Orvik::ns_ChromaKey {

using namespace DataStorage;

namespace {


// True only for a uniform channel at the full value of its type (255, 65535 or 1.0); a channel of
// another type counts as not opaque.
bool isOpaqueChannel(const DataChannel& c)
{
    switch (c.type()) {
    case kTypeUInt8: {
        std::uint8_t v = 0;
        return c.isUniform(&v) && v == 255;
    }
    case kTypeUInt16: {
        std::uint16_t v = 0;
        return c.isUniform(&v) && v == 65535;
    }
    case kTypeFloat: {
        float v = 0.0f;
        return c.isUniform(&v) && v == 1.0f;
    }
    default:
        return false;
    }
}

// Blurs in place: alpha is both source and destination, over its whole area.
template <class T> void gaussBlur(DataChannel& alpha, float radius, ProgressData* progress)
{
    blurChannel<T>(alpha, alpha, radius, alpha.rect(), progress);
}

} // namespace

ChromaKernelParams buildKernelParams(const ChromaKeyParams& p, const PixelFormat& labFormat)
{
    ChromaKernelParams k;
    k.posL = labFormat.indexOf(kChL);
    k.posA = labFormat.indexOf(kChA);
    k.posB = labFormat.indexOf(kChB);
    const PixelFormat lab16(kLabChannels, kTypeUInt16);
    for (const QColor& key : p.key) {
        // Skipped keys leave no gap: with only the second and third keys set, they land in entries
        // 0 and 1 and keyCount is 2.
        if ((key.rgba64().alpha() >> 8) == 0)
            continue;
        std::uint16_t pixel[3] = {0, 0, 0};
        ColorExchange(key).getValues(lab16, CMM::cProfile::ptr_t(), pixel, XFormOptions{});
        k.keyL[k.keyCount] = pixel[lab16.indexOf(kChL)];
        k.keyA[k.keyCount] = pixel[lab16.indexOf(kChA)];
        k.keyB[k.keyCount] = pixel[lab16.indexOf(kChB)];
        ++k.keyCount;
    }
    // Percent to Lab distance: the default levels 2 and 20 give 327.675 and 3276.75.
    k.lowLevel = float(p.threshold) / 100.0f * kDistanceFull;
    k.highLevel = float(p.transition) / 100.0f * kDistanceFull;
    k.decontamination = float(p.decontame) / 100.0f;
    k.desaturation = float(p.desaturate) / 100.0f;
    k.mode = p.useLumen;
    if (p.desaturate > 0)
        k.buildDesatTable();
    return k;
}

calcThread::calcThread(QObject* parent) : QThread(parent) {}

calcThread::~calcThread()
{
    // A plain cancel rather than interrupt(), which would ask for a restart. The wait has to
    // follow, because run still uses the members about to be destroyed.
    progress.cancel();
    waitForEnd();
}

void calcThread::waitForEnd()
{
    wait();
    (void)runsEnded.load(std::memory_order_acquire);
}

// The result channel takes its size and type from the mask, and that type later selects the blur
// variant in computePass. The key index starts empty and is allocated by the first pass with
// colour work. State 1 makes the next run call prepare.
void calcThread::setSource(const PixelPlane& source, const DataChannel& mask)
{
    sourcePlane = source;
    initialMask = mask;
    alphaChannel = DataChannel(mask.size(), mask.type());
    keyIndexChannel = DataChannel();
    localKeys = PixelPlane();
    resultReady = false;
    state = 1;
}

void calcThread::clearSource()
{
    sourcePlane = PixelPlane();
    labPlane = PixelPlane();
    colorPlane = PixelPlane();
    localKeys = PixelPlane();
    initialMask = DataChannel();
    alphaChannel = DataChannel();
    keyIndexChannel = DataChannel();
    resultReady = false;
    state = 0;
}

// Compares with current, the record a running pass works on, whereas needsRun compares with
// computed, the last one finished.
bool calcThread::request(const ChromaKeyParams& p)
{
    std::lock_guard<std::mutex> lock(mutex);
    requested = p;
    return requested != current;
}

void calcThread::interrupt()
{
    // The interrupt is marked before the cancel, so code that meets the cancel and then asks about
    // the interrupt can tell the two apart.
    progress.interrupt();
    progress.cancel();
}

bool calcThread::resultUsable()
{
    if (!resultReady)
        return false;
    if (!progress.isCancelled())
        return true;
    // An interrupt that came after the last look still leaves a result for
    // what is asked now.
    std::lock_guard<std::mutex> lock(mutex);
    return progress.isInterrupted() && requested == computed;
}

bool calcThread::needsRun()
{
    std::lock_guard<std::mutex> lock(mutex);
    return state != 0 && requested != computed;
}

void calcThread::prepare()
{
    progress.reset();
    const DataChannel* alpha = sourcePlane.getChannel(kChAlpha);
    // An alpha channel that is opaque throughout counts as no alpha.
    sourceHasAlpha = alpha && !isOpaqueChannel(*alpha);
    const IRect all = sourcePlane.rect();
    labPlane = PixelPlane(PixelFormat(kLabChannels, kTypeUInt16), sourcePlane.size());
    copyData(labPlane, sourcePlane, all, IPoint{0, 0});
    // The colour result keeps the source's profile: the colour pass
    // converts back into it.
    colorPlane = PixelPlane(sourcePlane.getPixelFormat(kColorChannels), sourcePlane.size(), sourcePlane.profile());
    copyChannels(colorPlane, sourcePlane, kColorChannels, all, IPoint{0, 0});
    colorsDirty = false;
    {
        // The default record counts as already computed, so the loop starts a pass only for a
        // request that differs from it.
        std::lock_guard<std::mutex> lock(mutex);
        current = ChromaKeyParams();
        computed = ChromaKeyParams();
    }
    state = 2;
}

void calcThread::run()
{
    runLoop();
    // The last act of the worker; this release pairs with the acquire load in waitForEnd and makes
    // all earlier writes visible there.
    runsEnded.fetch_add(1, std::memory_order_release);
}

void calcThread::runLoop()
{
    if (sourcePlane.width() <= 0 || sourcePlane.height() <= 0)
        return;
    resultReady = false;
    if (state == 1) {
        prepare();
        // An interrupt during preparation only asks for the newest request.
        if (progress.isCancelled() && !progress.isInterrupted())
            return;
    }
    while (state == 2) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (requested == computed) {
                // An interrupt that found nothing newer is no cancel.
                if (progress.isInterrupted())
                    progress.reset();
                return;
            }
            // The pass works from this copy, so a request written meanwhile cannot change its
            // settings halfway.
            current = requested;
        }
        resultReady = false;
        // Clears the interrupt that led back here; left set, it would make the first stopped()
        // check restart the new pass as well.
        progress.reset();
        // Also when a pass cut short or followed by a newer request left
        // recovered colours that the computed record does not know of.
        if (current.needsColorWork() || computed.needsColorWork() || colorsDirty) {
            // Recovery works on colorPlane itself, so each pass has to begin with the source's
            // colours or it would recover colours already recovered.
            copyChannels(colorPlane, sourcePlane, kColorChannels, sourcePlane.rect(), IPoint{0, 0});
            colorsDirty = false;
        }
        // Keys that are all see-through key nothing either: the mask stays.
        if (current.hasNoKeys() || current.usedKeyCount() == 0) {
            alphaChannel = initialMask;
        } else {
            bool restart = false;
            if (!computePass(restart)) {
                if (restart)
                    continue;
                return;
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            computed = current;
        }
        resultReady = true;
        // A change that came in during the pass is computed before the
        // result goes out (the loop returns once requested is computed).
    }
}

void calcThread::beginStage(int stage)
{
    if (stageHook)
        stageHook(stage);
}

bool calcThread::computePass(bool& restart)
{
    ProgressStageGuard stage = ProgressData::scopedStage(&progress);
    // When only the recovery strengths changed, the alpha stages get no weight in the progress,
    // though they still run below. Raising desaturate from 0 to 50 alone leaves CalcColor as the
    // one weighted stage.
    const bool alphaChanged = ChromaKeyParams::alphaParamsDiffer(current, computed);
    ProgressWeights weights;
    weights.add(QStringLiteral("CalcAlpha"), alphaChanged ? 0.3 : 0.0);
    weights.add(QStringLiteral("GaussBlur"), alphaChanged && current.blurRadius > 0 ? 0.4 : 0.0);
    weights.add(QStringLiteral("SmartBlur"), alphaChanged && current.smartBlur > 0 ? 0.4 : 0.0);
    weights.add(QStringLiteral("CalcColor"), current.needsColorWork() ? 0.3 : 0.0);

    const PixelFormat labFormat = labPlane.getPixelFormat(kLabChannels);
    ChromaKernelParams params = buildKernelParams(current, labFormat);
    const bool colorWork = current.needsColorWork();
    if (colorWork && keyIndexChannel.size() != alphaChannel.size())
        keyIndexChannel = DataChannel(alphaChannel.size(), kTypeUInt8);

    // After every stage: an interrupt starts over, a cancel ends the run.
    auto stopped = [&] {
        // Tested before the cancel because interrupt() sets both; the other way round, a restart
        // would be taken for the end of the run.
        if (progress.isInterrupted()) {
            restart = true;
            return true;
        }
        return progress.isCancelled();
    };
    const int type = alphaChannel.type();
    if (type != kTypeUInt8 && type != kTypeUInt16 && type != kTypeFloat)
        return false;

    const double alphaShare = weights.fraction(QStringLiteral("CalcAlpha"));
    bool ok = false;
    beginStage(0);
    // The adaptive passes open their own progress phases out of alphaShare, so a phase is begun
    // here only for the fixed keys.
    if (params.mode > 1) {
        ok = runAdaptiveAlpha(params, labPlane, alphaChannel, &progress, alphaShare,
                              colorWork ? &localKeys : nullptr);
    } else {
        progress.beginPhase(alphaShare);
        ok = runAlphaFromKeys(params, labPlane, alphaChannel,
                              keyIndexChannel.size() == alphaChannel.size() ? &keyIndexChannel : nullptr,
                              alphaChannel.rect(), &progress);
    }
    // stopped() comes first so that restart is set even when the stage reported failure because it
    // was interrupted.
    if (stopped() || !ok)
        return false;

    if (current.blurRadius > 0) {
        progress.beginPhase(weights.fraction(QStringLiteral("GaussBlur")));
        beginStage(1);
        // The setting counts tenths of a pixel: 25 gives a radius of 2.5.
        const float radius = float(current.blurRadius) / 10.0f;
        if (type == kTypeUInt8)
            gaussBlur<std::uint8_t>(alphaChannel, radius, &progress);
        else if (type == kTypeUInt16)
            gaussBlur<std::uint16_t>(alphaChannel, radius, &progress);
        else
            gaussBlur<float>(alphaChannel, radius, &progress);
        if (stopped())
            return false;
    }
    if (current.smartBlur > 0) {
        progress.beginPhase(weights.fraction(QStringLiteral("SmartBlur")));
        beginStage(2);
        smartBlurAlpha(alphaChannel, *labPlane.getChannel(kChL), current.smartBlur, 0.01f, &progress);
        if (stopped())
            return false;
    }
    if (colorWork) {
        const PixelFormat colorFormat = colorPlane.getPixelFormat(kColorChannels);
        // params is built anew for each pass, so the transform and its one-pixel buffers are too.
        // Without a transform the buffers stay empty.
        params.transform = getColorXForm(labFormat, nullptr, colorFormat, sourcePlane.profile().get());
        if (params.transform) {
            params.pixelIn.assign(std::size_t(params.transform->inputFormat().pixelSize()), 0);
            params.pixelOut.assign(std::size_t(params.transform->outputFormat().pixelSize()), 0);
        }
        progress.beginPhase(weights.fraction(QStringLiteral("CalcColor")));
        beginStage(3);
        // Set before the call: a pass stopped halfway has already altered some colours, and the
        // flag makes the next one restore them.
        colorsDirty = true;
        // The colour pass learns each pixel's key from one of two places: the index of the nearest
        // fixed key's channel in modes 0 and 1, or the blurred local keys in mode 2. Both come
        // from the alpha stage above.
        ok = runColorRecovery(params, labPlane, alphaChannel, params.mode > 1 ? nullptr : &keyIndexChannel,
                              params.mode > 1 ? &localKeys : nullptr, colorPlane, &progress);
        if (stopped() || !ok)
            return false;
    }
    return true;
}

} // namespace Orvik::ns_ChromaKey
