/*
 * Turns one raw image into a gamma-encoded sRGB plane through a fixed chain of steps that share
 * two objects, the sensor record and the plane. developRawImage drives the chain: the read fills
 * the plane and updates the record, and the later steps take their pattern, multipliers, matrix
 * and tone curve from that record, so the order of calls matters. The plane holds camera colour
 * until ToProPhoto, or the copy of grey into RGB, replaces it. Progress is optional, and each
 * named stage takes its share from a table of weights. Cancelling leaves the chain by exception
 * between two steps.
 */
#include "fileformats/raw/RawPipeline.h"

#include "color/raw/RawColorSpaces.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawView.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "fileformats/raw/develop/RawSteps.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QLoggingCategory>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;
using DataStorage::ProgressWeights;

namespace {

// One named stage: its weight's share of the load, as a nested stage that
// counts complete when it ends (also for stages that count no steps).
class Stage {
public:
    // The weights are needed only here; the destructor needs just the progress pointer, which may
    // be null.
    Stage(ProgressData* progress, const ProgressWeights& weights, const char* name) : progress_(progress)
    {
        beginRawStage(progress_, weights, name);
    }
    // Runs on an early return and on an exception too, so each pushed stage gets its matching pop.
    ~Stage() { endRawStage(progress_); }
    // A copy would pop the same stage a second time.
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

private:
    ProgressData* progress_;
};

// The first matching flag decides, so the order of the tests is a rule: full colour goes before
// the mosaic kinds, and a Raf file goes to its own readers even when isRGBG is set as well.
bool readImage(const LibRawView& view, CameraSensor& sensor, PixelPlane& plane)
{
    if (sensor.isFullColor)
        return ReadFullColorImage(sensor, plane, view);
    if (sensor.isRaf)
        return sensor.isDirectRaf ? sensor.ReadDirectRafImage(plane, view) : sensor.ReadRafImage(plane, view);
    if (sensor.isGMCY)
        return ReadGMCYImage(sensor, plane, view);
    if (!sensor.isRGBG) {
        qCCritical(fileFormatLog) << "ReadImage: unknown colorspace type";
        return false;
    }
    return sensor.ReadBayerImage(plane, view);
}

bool demosaic(CameraSensor& sensor, PixelPlane& plane, ProgressData* progress)
{
    // Nothing to interpolate, since the pixels were read with their colours side by side; true
    // lets the development go on.
    if (sensor.isFullColor)
        return true;
    // A fujiWidth of 1 or more marks the staggered layout, which needs the two-step route below.
    if (sensor.isRGBG && sensor.fujiWidth < 1) {
        if (sensor.isXTrans)
            DemosaicXTrans(plane, sensor.cfaPattern, progress);
        else
            DemosaicBayerDirectional(plane, sensor.cfaPattern, progress);
        return true;
    }
    if (sensor.isRGBG) {
        // Demosaicing and resampling fill one half each of a stage nested in the caller's.
        const auto stage = ProgressData::scopedStage(progress);
        if (progress)
            progress->beginPhase(0.5);
        DemosaicStaggered(plane, sensor.cfaPattern, progress);
        if (progress)
            progress->beginPhase(0.5);
        // Resampling works on full-colour pixels, so it has to follow the demosaic.
        ResampleStaggeredPlane(plane, progress);
        return true;
    }
    if (sensor.isGMCY) {
        DemosaicGMCY(plane, sensor.cfaPattern, progress);
        return true;
    }
    qCCritical(fileFormatLog) << "LoadPlane: error in image demosaic";
    return false;
}

} // namespace

ProgressWeights rawStageWeights()
{
    // The weights add up to 60.1, so a number is not a percentage by itself. The names are lookup
    // keys: a string given to beginRawStage has to match one of them exactly.
    ProgressWeights w;
    w.setWeight(QStringLiteral("unpack"), 5);
    w.setWeight(QStringLiteral("ReadImage"), 4.5);
    w.setWeight(QStringLiteral("Linearize"), 2.7);
    w.setWeight(QStringLiteral("RawDeMosaic"), 17.2);
    w.setWeight(QStringLiteral("ScaleRaw"), 18.8);
    w.setWeight(QStringLiteral("SetToneCurve"), 5);
    w.setWeight(QStringLiteral("FromProPhoto"), 1.9);
    w.setWeight(QStringLiteral("SetGamma"), 5);
    return w;
}

void beginRawStage(ProgressData* progress, const ProgressWeights& weights, const char* name)
{
    // The share is claimed on the enclosing stage first and the nested stage pushed after it, so
    // steps counted later divide this share and not the whole load.
    if (progress) {
        progress->beginPhase(weights.fraction(QString::fromLatin1(name)));
        progress->pushStage();
    }
}

void endRawStage(ProgressData* progress)
{
    if (progress)
        progress->popStage();
}

int orientationForFlip(int flip)
{
    // LibRaw's flip is the orientation tag re-coded (bit 0 mirrors across,
    // bit 1 down, bit 2 transposes): mirrored and transposed files keep
    // their mirror.
    switch (flip) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    case 4: return 5;
    // 5 is transpose (4) plus mirror across (1), a quarter turn, hence orientation 8.
    case 5: return 8;
    case 6: return 6;
    case 7: return 7;
    // Covers 0 as well as any value outside the three bits: the plane stays as it is.
    default: return 1;
    }
}

void setAspectScale(CameraSensor& sensor)
{
    // An aspect of 1 or more, zero or below, or an empty size leaves both scales as they were.
    if (sensor.pixelAspect > 0.0f && sensor.pixelAspect < 1.0f && sensor.width > 0 && sensor.height > 0) {
        const float r = 1.0f / sensor.pixelAspect;
        // Stretches one axis and never shrinks the other. At aspect 0.8 the factor is 1.25, so a
        // 4000 x 3000 image keeps its width and becomes 3750 high, while a 3000 x 4000 one is
        // widened to 3750.
        if (sensor.height <= sensor.width) {
            sensor.scaleX = 1.0f;
            sensor.scaleY = r;
        } else {
            sensor.scaleX = r;
            sensor.scaleY = 1.0f;
        }
    }
}

bool developRawImage(const LibRawView& view, CameraSensor& sensor, PixelPlane& plane, ProgressData* progress,
                     const ProgressWeights& weights, const std::function<bool(const PixelPlane&)>& keepRaw,
                     bool& rawKept)
{
    // Cleared before anything can return or throw, so the caller never sees a stale answer.
    rawKept = false;
    throwIfCanceled(progress);
    {
        // The braces end the stage right after its step, before the next one claims its share.
        const Stage stage(progress, weights, "ReadImage");
        if (!readImage(view, sensor, plane)) {
            qCCritical(fileFormatLog) << "LoadPlane: error reading image ";
            return false;
        }
    }
    throwIfCanceled(progress);
    // Runs after the read, which has set the size and black levels in the record, and before the
    // linearising that is handed the same record.
    FillCameraSensorWithExtendedData(sensor, view);
    sensor.BuildLinearizationTable();
    sensor.FillToneTable();
    throwIfCanceled(progress);
    {
        const Stage stage(progress, weights, "Linearize");
        LinearizeRawPlane(sensor, plane, progress);
    }
    throwIfCanceled(progress);
    sensor.ComputeWhiteTemperatures();
    throwIfCanceled(progress);
    // The gains are in force only around the demosaic, so that it compares colours at similar
    // levels; RemoveWhiteBalance takes the same camMul out again. camMul must not change in
    // between.
    if (!sensor.isMonochrome)
        ApplyWhiteBalance(plane, sensor.camMul, nullptr);
    throwIfCanceled(progress);
    {
        const Stage stage(progress, weights, "RawDeMosaic");
        if (!demosaic(sensor, plane, progress))
            return false;
    }
    throwIfCanceled(progress);
    if (!sensor.isMonochrome)
        RemoveWhiteBalance(plane, sensor.camMul, nullptr);
    throwIfCanceled(progress);
    {
        const Stage stage(progress, weights, "ScaleRaw");
        // Uses the width and height of the sensor's own axes, so scaling has to come before the
        // plane is turned.
        setAspectScale(sensor);
        if (sensor.scaleX != 1.0f || sensor.scaleY != 1.0f)
            ScaleRaw(plane, sensor.scaleX, sensor.scaleY, progress);
    }
    throwIfCanceled(progress);
    if (!sensor.isMonochrome)
        HighlightPass(sensor, plane, nullptr);
    throwIfCanceled(progress);
    plane.applyOrientation(orientationForFlip(sensor.flip));
    throwIfCanceled(progress);
    // A new alpha channel is filled with its maximum, fully opaque. The monochrome branch below
    // copies alpha from this plane and relies on it being there.
    if (!plane.hasChannel(DataStorage::kChAlpha)) {
        plane.addChannel(DataStorage::kChAlpha, plane.defaultType());
        plane.getChannelForOverwrite(DataStorage::kChAlpha)->fillRectMax(plane.rect());
    }
    throwIfCanceled(progress);
    if (sensor.isMonochrome) {
        // Grey into red, green and blue alike (the plane has no profile to
        // convert through).
        PixelPlane rgb(DataStorage::ChannelSet(0x201Cu), -3, plane.size());
        const int source = plane.hasChannel(DataStorage::kChGray)
                               ? DataStorage::kChGray
                               : lowestChannel(plane.getChannels(DataStorage::ChannelSet(0x1FFEu)));
        for (int id : {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue})
            if (plane.hasChannel(source))
                copyChannelTo(*rgb.getChannelForOverwrite(id), plane, source, plane.rect(), IPoint{0, 0});
        copyChannelTo(*rgb.getChannelForOverwrite(DataStorage::kChAlpha), plane, DataStorage::kChAlpha, plane.rect(),
                      IPoint{0, 0});
        // The caller's plane takes the new channels, and the old ones go away with rgb at the end
        // of the block.
        plane.swap(rgb);
    } else {
        ToProPhoto(plane, sensor.cameraToPCS, nullptr);
    }
    throwIfCanceled(progress);
    if (keepRaw)
        rawKept = keepRaw(plane);
    // Also logged when no keepRaw was given; it is not a failure, and the development continues.
    if (!rawKept)
        qCCritical(fileFormatLog) << "LoadPlane: without raw-data";
    throwIfCanceled(progress);
    {
        const Stage stage(progress, weights, "SetToneCurve");
        SetToneCurve(plane, sensor.toneCurve, progress);
    }
    throwIfCanceled(progress);
    {
        const Stage stage(progress, weights, "FromProPhoto");
        FromProPhoto(plane, progress);
    }
    throwIfCanceled(progress);
    {
        const Stage stage(progress, weights, "SetGamma");
        // The curve goes on last, because the change of colour space before it works on values not
        // yet encoded.
        SetRawGamma(plane, DataStorage::ColorSpace_sRGB::Instance().EncodingCurve(), progress);
    }
    return true;
}

} // namespace Orvik::Document::FileFormat
