#include "mainwindow/DataUtils.h"

#include "mainwindow/Transcate.h"
#include "storage/ProgressData.h"

#include <QtGlobal>

using namespace Orvik::DataStorage;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;

namespace {

constexpr ChannelSet kRgb = ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
constexpr ChannelSet kLab = ChannelSet((1u << kChL) | (1u << kChA) | (1u << kChB));

bool isCancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

// First phase of makeSrcLab: both forms differ only in where the pixels come from.
template <class Source> bool toWorkingRgb(PixelPlane& rgb, const Source& source, ISize size, ProgressData* progress)
{
    if (progress) {
        progress->beginPhase(0.1);
        progress->setStepCount(1);
    }
    // No profile on the target: the copy converts into the working RGB profile.
    PixelPlane plane(kRgb, kTypeUInt8, size);
    copyData(plane, source, IRect{0, 0, size.width, size.height}, IPoint{0, 0});
    rgb.swap(plane);
    if (progress)
        progress->step();
    return !isCancelled(progress);
}

} // namespace

DataUtils::DataUtils(Orvik::Document::WorkSpace* workspace)
{
    workSpace = workspace;
    sourceImage = &m_source;
}

DataUtils::~DataUtils()
{
    qDebug("~DataUtils()\n");
}

bool DataUtils::makeSrcLab(ProgressData* progress)
{
    const auto stage = ProgressData::scopedStage(progress);
    const ISize size = m_source.levelCount() > 0 ? m_source.level(0).size() : ISize{0, 0};
    PixelPlane rgb;
    if (!toWorkingRgb(rgb, m_source, size, progress))
        return false;
    return buildLab(rgb, progress);
}

bool DataUtils::makeSrcLab(const PixelPlane& plane, ProgressData* progress)
{
    const auto stage = ProgressData::scopedStage(progress);
    PixelPlane rgb;
    if (!toWorkingRgb(rgb, plane, plane.size(), progress))
        return false;
    return buildLab(rgb, progress);
}

bool DataUtils::buildLab(PixelPlane& rgb, ProgressData* progress)
{
    const ChannelSet channels = rgb.getChannels(kColorGroupMask);
    int count = 0;
    for (int id : channels) {
        (void)id;
        ++count;
    }
    if (progress)
        progress->beginPhase(0.8);
    {
        // Shares the channels; the filter's writes detach them.
        PixelPlane filtered(rgb);
        Orvik::Transcate_PP<unsigned char, 75> filter(&rgb, &filtered, channels, count);
        const bool ok = filter.run(rgb.rect(), progress);
        if (!ok || isCancelled(progress))
            return false;
        rgb.swap(filtered);
    }
    if (progress) {
        progress->beginPhase(0.1);
        progress->setStepCount(1);
    }
    PixelPlane lab(kLab, kTypeUInt8, rgb.size());
    m_srcLab.swap(lab);
    // Working RGB to the engine's built-in Lab: neither plane has a profile.
    copyData(m_srcLab, rgb, rgb.rect(), IPoint{0, 0});
    if (progress)
        progress->step();
    if (isCancelled(progress))
        return false;
    // A new plane rather than a rewrite: a tool may still hold the last one.
    labImage = PlaneRef::make(m_srcLab);
    return true;
}
