/*
 * Computes the refined alpha and colours on a worker thread. run() copies the requested record
 * into the working one, calls pass(), and moves the working record to the finished one if no newer
 * request has come in. Inside pass() the alpha travels through resultAlpha_: each cached stage
 * reads what the one before left there, writes its own cache, and hands that on. fresh() and
 * setKeys() tie a cache to the settings it was built from. Restart and cancel flags are tested as
 * stages end, and the mutex covers only the three records, so inputs may change only while the
 * thread is stopped.
 */
#include "masking/refine/RefineThread.h"

#include "masking/refine/ContrastCurve.h"
#include "masking/refine/Decontame.h"
#include "masking/refine/EdgeBand.h"
#include "masking/refine/EdgeMix.h"
#include "masking/refine/RefineLog.h"
#include "masking/refine/SmoothMask.h"
#include "processing/ApplyProcessing.h"
#include "processing/ChannelBlur.h"
#include "processing/OperationFactories.h"
#include "storage/ColorHandles.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/ProgressWeights.h"

#include <QString>

#include <stdexcept>

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

namespace {

constexpr ChannelSet kThreadLabIds((1u << kChL) | (1u << kChA) | (1u << kChB));
constexpr ChannelSet kResultColourIds(0x1FFEu); // ids 1 to 12

const char* const kStageNames[eStageCount] = {"MakeLab",   "makeReduce", "RadiusStr", "RadiusMap", "RadiusMix",
                                              "Smooth",    "Feather",    "Contrast",  "Decontame"};

bool supportedAlpha(int type)
{
    return type == kTypeUInt8 || type == kTypeUInt16 || type == kTypeFloat;
}

// isUniform() writes the common sample into the buffer, which is not used here; only the answer
// counts.
bool uniformChannel(const DataChannel& c)
{
    alignas(8) unsigned char value[16] = {};
    return c.isUniform(value);
}

// True only when all samples are equal and the bytes of that one value are zero.
bool isZeroChannel(const DataChannel& c)
{
    alignas(8) unsigned char value[16] = {};
    if (!c.isUniform(value))
        return false;
    for (int i = 0; i < c.elementSize() && i < 16; ++i)
        if (value[i] != 0)
            return false;
    return true;
}

// Only the low byte of each value enters.
int packedRadiusKey(const calcParams& p)
{
    // Radius 3, transDrop 50 and thresDrop 0 give (3 * 65536 + 50 * 256) * 2 = 418816. Masking to
    // a byte keeps one setting from spilling into its neighbour's bits.
    return ((p.edgeRadius & 0xFF) * 65536 + (p.transDrop & 0xFF) * 256 + (p.thresDrop & 0xFF)) * 2;
}

// Picks the mixRadius instance for the alpha's sample type. False can mean a run that was stopped
// as well as one that had nothing to measure, so pass() looks at the progress flags to tell them
// apart.
bool runMix(const PixelPlane& lab, int factor, const PixelPlane& reduced, const DataChannel& alpha,
            const DataChannel& zone, const DataChannel& strokes, DataChannel& out, const calcParams& p,
            ProgressData* progress)
{
    switch (alpha.type()) {
    case kTypeUInt8:
        return mixRadius<std::uint8_t>(lab, factor, reduced, alpha, zone, strokes, out, p.thresDrop, p.transDrop,
                                       progress);
    case kTypeUInt16:
        return mixRadius<std::uint16_t>(lab, factor, reduced, alpha, zone, strokes, out, p.thresDrop, p.transDrop,
                                        progress);
    case kTypeFloat:
        return mixRadius<float>(lab, factor, reduced, alpha, zone, strokes, out, p.thresDrop, p.transDrop, progress);
    default:
        return false;
    }
}

// The default branch is float: pass() has already ended for types other than 8-bit, 16-bit and
// float when a feather is wanted.
void featherInto(const DataChannel& src, DataChannel& dst, float radius, ProgressData* progress)
{
    switch (src.type()) {
    case kTypeUInt8:
        blurChannel<std::uint8_t>(src, dst, radius, src.rect(), progress, true);
        break;
    case kTypeUInt16:
        blurChannel<std::uint16_t>(src, dst, radius, src.rect(), progress, true);
        break;
    default:
        blurChannel<float>(src, dst, radius, src.rect(), progress, true);
        break;
    }
}

} // namespace

const char* stageName(int stage)
{
    return stage >= 0 && stage < eStageCount ? kStageNames[stage] : "";
}

calcThread::calcThread(QObject* parent) : QThread(parent) {}

calcThread::~calcThread()
{
    // run() uses the members of this class, so it must have ended before they are destroyed.
    cancel();
    waitForEnd();
}

void calcThread::start(Priority priority)
{
    // wait(0) does not block; it returns false while the thread is still running, and the call is
    // then dropped.
    if (!wait(0))
        return;
    // Cleared before the thread starts, so a cancel() that follows start() at once is still there
    // when run() looks.
    cancelled_.store(false);
    QThread::start(priority);
}

void calcThread::waitForEnd()
{
    // The acquire load below pairs with the release increment at the end of run(), which makes
    // everything run() wrote visible to the caller.
    wait();
    (void)runsEnded_.load(std::memory_order_acquire);
}

void calcThread::setSourceImage(const PixelPlane& image)
{
    // The result colours are dropped too, since they were copied from the old image;
    // resetColours() allocates them again when a pass needs them.
    sourceImage_ = image;
    // The Lab planes belong to the image, even when a new one has its size.
    labPlane_ = PixelPlane();
    reducedLab_ = PixelPlane();
    labDone_ = false;
    resultColours_ = PixelPlane();
    coloursDirty_ = false;
}

void calcThread::setSourceAlpha(const DataChannel& alpha)
{
    sourceAlpha_ = alpha;
    // Until a pass has run, readers of the result see the unrefined alpha.
    resultAlpha_ = alpha;
    // Every cache but the marks' one was computed from the old alpha.
    radiusMap_.invalidate();
    radiusMix_.invalidate();
    smooth_.invalidate();
    feather_.invalidate();
}

void calcThread::setMarks(const DataChannel& red, const DataChannel& blue, int version)
{
    redMarks_ = red;
    blueMarks_ = blue;
    // Caches are not touched here. They go stale through strokeVersion in the parameter record, so
    // new marks need a request that carries a new version.
    markVersion_ = version;
}

void calcThread::clearData()
{
    sourceImage_ = PixelPlane();
    sourceAlpha_ = DataChannel();
    redMarks_ = DataChannel();
    blueMarks_ = DataChannel();
    markVersion_ = -1;
    resultAlpha_ = DataChannel();
    resultColours_ = PixelPlane();
    coloursDirty_ = false;
    labPlane_ = PixelPlane();
    reducedLab_ = PixelPlane();
    labDone_ = false;
    for (Cache* c : {&radiusStr_, &radiusMap_, &radiusMix_, &smooth_, &feather_}) {
        c->channel = DataChannel();
        c->invalidate();
    }
    // Makes hasResult() false; the three parameter records keep their values.
    resultReady = 0;
}

void calcThread::request(const calcParams& p)
{
    std::lock_guard<std::mutex> lock(mutex_);
    requested_ = p;
}

void calcThread::resetParams(const calcParams& p)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // With all three equal, needsRun() stays false until a different request arrives.
    requested_ = working_ = finished_ = p;
}

calcParams calcThread::workingParams() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return working_;
}

calcParams calcThread::requestedParams() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requested_;
}

calcParams calcThread::finishedParams() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

bool calcThread::needsRun() const
{
    // Matches the loop condition in run(): an empty alpha never yields a finished record, so
    // asking for a run would never settle.
    if (sourceAlpha_.width() <= 0 || sourceAlpha_.height() <= 0)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return !calcParams::equals(requested_, finished_);
}

// Repeats passes until one completes for the newest request, a cancel or an untreatable input ends
// the run, or the request already equals the finished record. In that last case no pass is made
// and resultReady stays 0.
void calcThread::run()
{
    resultReady = 0;
    while (sourceAlpha_.width() > 0 && sourceAlpha_.height() > 0) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (calcParams::equals(requested_, finished_))
                break;
            working_ = requested_;
        }
        // The reset wipes the flags of the previous pass. cancel() sets cancelled_ before it flags
        // progress, so a cancel on either side of the reset survives in one of the two.
        progress.reset();
        // A cancel that came before the reset holds.
        if (cancelled_.load())
            progress.cancel();
        const PassEnd end = pass();
        // A cancel that came with the restart still wins.
        if (end == PassEnd::Restart && !progress.isCancelled())
            continue;
        if (end != PassEnd::Done)
            break;
        {
            // A request written after the last restart test is computed
            // now rather than lost.
            std::lock_guard<std::mutex> lock(mutex_);
            if (!calcParams::equals(requested_, working_))
                continue;
            // Set under the same lock as the comparison above: a request is either seen there, or
            // it comes later, differs from finished_ and is caught by needsRun().
            finished_ = working_;
        }
        resultReady = 1;
        break;
    }
    if (resultReady == 0) {
        // Nothing new was finished: the working record goes back to the
        // finished one, so that asking again for a record a restart or a
        // cancel dropped is not taken for work under way.
        std::lock_guard<std::mutex> lock(mutex_);
        working_ = finished_;
    }
    // Comes last, so that a thread that reads the new count also sees all the writes above.
    runsEnded_.fetch_add(1, std::memory_order_release);
}

bool calcThread::labCurrent() const
{
    return labDone_ && labPlane_.size() == sourceImage_.size();
}

void calcThread::resetColours()
{
    // Also true on first use, when the colours are still empty. A plane of the right size is kept
    // and only overwritten.
    if (resultColours_.size() != sourceImage_.size()) {
        // The source's profile, so that desaturated colours are converted
        // back into the space the document holds them in.
        resultColours_ = PixelPlane(sourceImage_.getPixelFormat(kResultColourIds), sourceImage_.size(),
                                    sourceImage_.profile());
    }
    copyChannels(resultColours_, sourceImage_, kResultColourIds, sourceImage_.rect(), IPoint{0, 0});
    coloursDirty_ = false;
}

// Tells whether a cache still holds what the stage would compute for the working record. The tests
// add up: a later stage also checks the settings of the stages before it, because their output is
// its input. A new feather leaves the smooth cache valid, while a new radius outdates the map,
// mix, smooth and feather caches but not the copied strokes. An invalidated cache has strokes and
// radius at -1, which match no record with values from 0 up.
bool calcThread::fresh(const Cache& c, int stage) const
{
    if (c.channel.size() != sourceAlpha_.size())
        return false;
    const calcParams& p = working_;
    if (stage == eStageRadiusStr)
        return c.strokes == p.strokeVersion;
    if (c.maskMode != p.maskMode)
        return false;
    if (stage == eStageRadiusMap)
        return c.radius == p.edgeRadius;
    // The map is left out of the type test because it is 16-bit whatever the alpha is; the later
    // caches take the alpha's type.
    if (c.channel.type() != sourceAlpha_.type() || c.packed != packedRadiusKey(p) || c.strokes != p.strokeVersion)
        return false;
    if (stage == eStageRadiusMix)
        return true;
    if (c.smooth != p.smooth)
        return false;
    return stage == eStageSmooth || c.feather == p.feather;
}

// Must store exactly the fields fresh() compares for the same stage. A setting added to one and
// not to the other would bring back outdated results or repeat the stage every time.
void calcThread::setKeys(Cache& c, int stage) const
{
    const calcParams& p = working_;
    if (stage == eStageRadiusStr) {
        c.strokes = p.strokeVersion;
        return;
    }
    c.maskMode = p.maskMode;
    if (stage == eStageRadiusMap) {
        c.radius = p.edgeRadius;
        return;
    }
    c.packed = packedRadiusKey(p);
    c.strokes = p.strokeVersion;
    // Relies on the enum order, in which feather follows smooth.
    if (stage >= eStageSmooth)
        c.smooth = p.smooth;
    if (stage == eStageFeather)
        c.feather = p.feather;
}

void calcThread::beginStage(int stage, double share)
{
    progress.beginPhase(share);
    if (stageHook)
        stageHook(stage);
}

// Runs one calculation for the working record, from the untouched source alpha to the result. Done
// means resultAlpha_ and the colours are complete; Restart and Stop leave them unfinished, though
// caches whose keys were set stay usable.
calcThread::PassEnd calcThread::pass()
{
    // Read without the lock: while the thread runs, only run() writes working_, and it does so on
    // this same thread.
    const calcParams p = working_;
    const IRect all = sourceAlpha_.rect();
    resultAlpha_ = sourceAlpha_;

    // Desaturation on and anything changed, or switched off: start the
    // colours again from the source.
    const calcParams last = finishedParams();
    const bool desatNow = p.decontamination != 0 || p.desaturate != 0;
    const bool desatBefore = last.decontamination != 0 || last.desaturate != 0;
    // Also when a pass cut short or followed by a newer request left
    // desaturated colours that the finished record does not know of.
    if ((desatNow && (!calcParams::equals(p, last) || !desatBefore)) || (!desatNow && (desatBefore || coloursDirty_))) {
        resetColours();
        logRefineDebug("calcThread::run(): dc_dst = dc_src\n");
    }

    // Tested after the colour reset, so that switching everything off also restores the source
    // colours. The result alpha is then the source itself.
    if (calcParams::isIdentity(p))
        return PassEnd::Done;

    // An alpha of one single value has no edge, so the band, smooth and feather stages are
    // skipped. Contrast and the colour stage do not depend on this.
    const bool varied = !uniformChannel(sourceAlpha_);
    const bool radius = p.radiusActive() && varied;
    const bool smooth = p.smooth >= 1 && varied;
    const bool feather = p.feather >= 1 && varied;
    const bool contrast = p.contrast > 0 || p.shift != 0;
    const bool decontame = p.maskMode == 1 && (p.decontamination != 0 || p.desaturate != 0);
    const bool needLab = decontame || radius;
    // Types these stages cannot treat end the pass without a result.
    if (!supportedAlpha(sourceAlpha_.type()) && (radius || smooth || feather || contrast || decontame))
        return PassEnd::Stop;
    // The stages that use Lab walk image and alpha with the same coordinates, so the sizes must
    // agree.
    if (needLab && sourceImage_.size() != sourceAlpha_.size())
        return PassEnd::Stop;

    const int factor = reductionFactor(sourceAlpha_.size());
    const ISize reduced = reducedSize(sourceAlpha_.size(), factor);
    const bool makeLab = needLab && !labCurrent();
    // Freshness is settled before any stage runs, so that the progress plan below and the work
    // that follows agree on what is skipped.
    const bool strFresh = fresh(radiusStr_, eStageRadiusStr);
    const bool mapFresh = fresh(radiusMap_, eStageRadiusMap);
    const bool mixFresh = fresh(radiusMix_, eStageRadiusMix);
    const bool smoothFresh = fresh(smooth_, eStageSmooth);
    const bool featherFresh = fresh(feather_, eStageFeather);

    ProgressStageGuard stage = ProgressData::scopedStage(&progress);
    // The weights are relative costs, and skipped stages weigh nothing. Smooth grows with its
    // setting: 10 gives (10 + 1) / 2 * 40 = 200, as much as the radius mix.
    ProgressWeights plan;
    plan.add(kStageNames[eStageMakeLab], makeLab ? 250 : 0);
    plan.add(kStageNames[eStageReduce], makeLab && factor >= 2 ? 80 : 0);
    plan.add(kStageNames[eStageRadiusStr], radius && !strFresh ? 16 : 0);
    plan.add(kStageNames[eStageRadiusMap], radius && !mapFresh ? 64 : 0);
    plan.add(kStageNames[eStageRadiusMix], radius && !mixFresh ? 200 : 0);
    plan.add(kStageNames[eStageSmooth], smooth && !smoothFresh ? (p.smooth + 1) / 2 * 40 : 0);
    plan.add(kStageNames[eStageFeather], feather && !featherFresh ? 20 : 0);
    plan.add(kStageNames[eStageContrast], contrast ? 10 : 0);
    plan.add(kStageNames[eStageDecontame], decontame ? 20 : 0);
    auto begin = [&](int s) {
        beginStage(s, plan.fraction(kStageNames[s]));
        stageRuns_[s].fetch_add(1);
    };
    // Between stages: a restart starts over, a cancel ends the run.
    auto stopped = [&](PassEnd& end) {
        // Interrupt is tested first, but run() checks for a cancel before it obeys a Restart, so a
        // cancel ends the run even if both are set.
        if (progress.isInterrupted()) {
            end = PassEnd::Restart;
            return true;
        }
        if (progress.isCancelled()) {
            end = PassEnd::Stop;
            return true;
        }
        return false;
    };
    PassEnd end = PassEnd::Done;

    if (makeLab) {
        begin(eStageMakeLab);
        // Cleared before the planes are replaced, so a pass that stops in between does not leave
        // half-built planes marked as current.
        labDone_ = false;
        const PixelFormat labFormat(kThreadLabIds, kTypeUInt16);
        labPlane_ = PixelPlane(labFormat, sourceImage_.size());
        progress.setStepCount(1);
        copyData(labPlane_, sourceImage_, sourceImage_.rect(), IPoint{0, 0});
        progress.step();
        if (stopped(end))
            return end;
        bool complete = true;
        if (factor >= 2) {
            begin(eStageReduce);
            reducedLab_ = PixelPlane(labFormat, reduced);
            progress.setStepCount(3);
            for (int id : kThreadLabIds) {
                reducedLab_.getWritableChannel(id)->reduceAverage(*labPlane_.getChannel(id), reducedLab_.rect(),
                                                                  labPlane_.rect());
                progress.step();
                // Only a plain cancel breaks off here. On a restart the remaining channels are
                // finished, since the next pass can then use both planes.
                if (progress.isCancelled() && !progress.isInterrupted()) {
                    complete = false;
                    break;
                }
            }
        } else {
            // At factor 1 the reduced plane is the full one, so the mix stage can be given both
            // without a special case.
            reducedLab_ = labPlane_;
        }
        labDone_ = complete;
    }

    if (radius) {
        if (!strFresh) {
            begin(eStageRadiusStr);
            // The keys are dropped before the channel is overwritten, here and in the stages
            // below; a stage that is stopped midway then finds its cache stale the next time.
            radiusStr_.invalidate();
            if (radiusStr_.channel.size() != sourceAlpha_.size() || radiusStr_.channel.type() != kTypeUInt16)
                radiusStr_.channel = DataChannel(sourceAlpha_.size(), kTypeUInt16);
            progress.setStepCount(1);
            if (blueMarks_.size() == sourceAlpha_.size())
                radiusStr_.channel.copyRect(blueMarks_, all, IPoint{0, 0});
            else
                radiusStr_.channel.fillRect(all, nullptr);
            progress.step();
            // Set before the stop test: the copy is complete by now and can serve the next pass
            // even if this one ends here.
            setKeys(radiusStr_, eStageRadiusStr);
            if (stopped(end))
                return end;
        }
        if (!mapFresh) {
            begin(eStageRadiusMap);
            radiusMap_.invalidate();
            if (radiusMap_.channel.size() != sourceAlpha_.size() || radiusMap_.channel.type() != kTypeUInt16)
                radiusMap_.channel = DataChannel(sourceAlpha_.size(), kTypeUInt16);
            // A map cut short by a flag is no map: its keys stay invalid.
            if (makeRadiusMap(sourceAlpha_, radiusMap_.channel, p.edgeRadius, &progress))
                setKeys(radiusMap_, eStageRadiusMap);
            if (stopped(end))
                return end;
        }
        if (!mixFresh) {
            begin(eStageRadiusMix);
            radiusMix_.invalidate();
            // The zone: the radius map less the red marks. A red mark over
            // everything removes the zone too, so only an all-zero one is skipped.
            DataChannel zone = radiusMap_.channel;
            if (redMarks_.size() == sourceAlpha_.size() && !isZeroChannel(redMarks_)) {
                // The cut needs a channel of its own. The radius map is keyed without the strokes,
                // so red marks written into it would still be there after the marks had changed.
                DataChannel cut(sourceAlpha_.size(), kTypeUInt16);
                ProcessingPtr op =
                    createProcessing_ApplyMaskToSelection(2, kTypeUInt16, kTypeUInt16, redMarks_.type());
                applyProcessing(*op, DstArg{&cut, Region(all)}, SrcArg{&radiusMap_.channel, 0, 0},
                                SrcArg{&redMarks_, 0, 0});
                zone = cut;
            }
            if (radiusMix_.channel.size() != sourceAlpha_.size() || radiusMix_.channel.type() != sourceAlpha_.type())
                radiusMix_.channel = DataChannel(sourceAlpha_.size(), sourceAlpha_.type());
            if (runMix(labPlane_, factor, reducedLab_, sourceAlpha_, zone, radiusStr_.channel, radiusMix_.channel,
                       p, &progress)) {
                setKeys(radiusMix_, eStageRadiusMix);
            } else if (!progress.isCancelled() && !progress.isInterrupted()) {
                // No background to measure against: the edge stays as it was.
                radiusMix_.channel = sourceAlpha_;
                // Storing the keys for the unchanged edge too avoids repeating the measurement on
                // every later pass with the same settings.
                setKeys(radiusMix_, eStageRadiusMix);
            }
            if (stopped(end))
                return end;
        }
        // Done for a fresh cache as well, since resultAlpha_ was set back to the source at the
        // start of the pass.
        resultAlpha_ = radiusMix_.channel;
    }

    if (smooth) {
        if (!smoothFresh) {
            begin(eStageSmooth);
            smooth_.invalidate();
            if (smooth_.channel.size() != resultAlpha_.size() || smooth_.channel.type() != resultAlpha_.type())
                smooth_.channel = DataChannel(resultAlpha_.size(), resultAlpha_.type());
            if (smoothAlpha(resultAlpha_, smooth_.channel, p.smooth, all, &progress))
                setKeys(smooth_, eStageSmooth);
            if (stopped(end))
                return end;
        }
        resultAlpha_ = smooth_.channel;
    }

    if (feather) {
        if (!featherFresh) {
            begin(eStageFeather);
            feather_.invalidate();
            if (feather_.channel.size() != resultAlpha_.size() || feather_.channel.type() != resultAlpha_.type())
                feather_.channel = DataChannel(resultAlpha_.size(), resultAlpha_.type());
            // A feather of 25 blurs with a radius of 2.5 pixels.
            featherInto(resultAlpha_, feather_.channel, float(p.feather) / 10.0f, &progress);
            // featherInto() returns nothing, so the cancel flag has to tell whether the blur may
            // have been cut short.
            if (!progress.isCancelled())
                setKeys(feather_, eStageFeather);
            if (stopped(end))
                return end;
        }
        resultAlpha_ = feather_.channel;
    }

    if (contrast) {
        begin(eStageContrast);
        // Works in place on resultAlpha_ and has no cache, so it runs in each pass that wants it.
        // Applied to a cached channel instead, it would be added again on the next pass.
        applyContrast(resultAlpha_, p.shift, p.contrast, &progress);
        if (stopped(end))
            return end;
    }

    if (decontame) {
        begin(eStageDecontame);
        // Covers colours that are still empty or belong to another size; otherwise the reset near
        // the start of the pass has prepared them.
        if (resultColours_.size() != sourceImage_.size())
            resetColours();
        const PixelFormat labFormat = labPlane_.getPixelFormat(kThreadLabIds);
        DecontameParams params(p.decontamination, p.desaturate,
                               getColorXForm(labFormat, nullptr, resultColours_.getPixelFormat(kResultColourIds),
                                             sourceImage_.profile().get()));
        params.lIndex = labFormat.indexOf(kChL);
        params.aIndex = labFormat.indexOf(kChA);
        params.bIndex = labFormat.indexOf(kChB);
        // Set before the work starts: even a run cut short may have changed some pixels, and the
        // next pass without desaturation must then reset the colours.
        coloursDirty_ = true;
        try {
            runDecontame(labPlane_, resultAlpha_, resultColours_, params, all, &progress);
        } catch (const std::invalid_argument&) {
            return PassEnd::Stop;
        }
        if (stopped(end))
            return end;
    }
    return PassEnd::Done;
}

} // namespace Orvik::ns_RefineEdge
