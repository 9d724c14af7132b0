// Square pixels for cameras that record them stretched: every channel of
// the developed plane resampled bicubically to the new size.

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/raw/develop/RawDevelop.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <cmath>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

void ScaleRaw(PixelPlane& plane, float scaleX, float scaleY, ProgressData* progress)
{
    const float fw = std::floor(float(plane.width()) * scaleX + 0.5f);
    const float fh = std::floor(float(plane.height()) * scaleY + 0.5f);
    // A factor far from 1 (a tiny pixel aspect) must not allocate without bound.
    if (!(fw >= 1.0f && fh >= 1.0f) || fw > 4.0e9f || fh > 4.0e9f)
        throwFileFormatError("Image is too large!");
    checkImageSize(std::uint64_t(fw), std::uint64_t(fh));
    const ISize size{int(fw), int(fh)};
    const DataStorage::ChannelSet ids = plane.getChannels(DataStorage::ChannelSet(0x3FFFEu));
    PixelPlane target(ids, plane.defaultType(), size, plane.profile());
    int count = 0;
    for (int id : ids) {
        (void)id;
        ++count;
    }
    const auto stage = ProgressData::scopedStage(progress);
    for (int id : ids) {
        if (progress)
            progress->beginPhase(1.0 / count);
        target.getChannelForOverwrite(id)->resampleBicubic(*plane.getChannel(id), target.rect(), plane.rect(),
                                                           progress);
        throwIfCanceled(progress);
    }
    plane.swap(target);
}

} // namespace Orvik::Document::FileFormat
