#pragma once
// The window's holder of shared pixel data: the workspace, the host image as
// a pyramid, the 8-bit Lab copy the masking tools read, and the ids of the
// fixed layers. It is the tools' holder (Orvik::DataUtils) filled in, so the
// window and its tools read one set of fields. Data only: no widgets.

#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "tools/base/DataUtils.h"

#include <cstdint>
#include <memory>

namespace Orvik::Document {
class WorkSpace;
}
namespace Orvik::DataStorage {
class ProgressData;
}

class DataUtils : public Orvik::DataUtils {
public:
    explicit DataUtils(Orvik::Document::WorkSpace* workspace);
    ~DataUtils();
    DataUtils(const DataUtils&) = delete;
    DataUtils& operator=(const DataUtils&) = delete;

    // Builds the Lab copy from the full-resolution level of the source, or
    // from plane (its own profile). The source is smoothed by the
    // edge-preserving filter in working RGB before it becomes Lab. True when
    // the copy was built and progress (may be null) was not cancelled; a
    // run cancelled before the copy is replaced leaves the previous one.
    bool makeSrcLab(Orvik::DataStorage::ProgressData* progress);
    bool makeSrcLab(const Orvik::DataStorage::PixelPlane& plane, Orvik::DataStorage::ProgressData* progress);

    Orvik::Document::WorkSpace* workspace() const { return workSpace; }
    Orvik::DataStorage::DataPyramid& source() { return m_source; }
    const Orvik::DataStorage::DataPyramid& source() const { return m_source; }
    // Channels L, a, b (9, 10, 11), 8 bits each, no profile; empty before
    // the first run. The tools read the last complete copy through
    // labImage, which a failed or cancelled run leaves as it was.
    const Orvik::DataStorage::PixelPlane& srcLab() const { return m_srcLab; }

    // The foreground, background and Original ids are the tools' tags
    // (foregroundTag, backgroundTag, originalTag); these two only the window
    // uses.
    std::uint32_t backgroundColorId = 0;
    // Only a loaded project has this layer.
    std::uint32_t backgroundOriginalId = 0;

    // An optional background image for the mask dialogs, its width and
    // height in customBackground1 and customBackground2; nothing fills it yet.
    std::shared_ptr<std::uint8_t[]> customBackground;

private:
    bool buildLab(Orvik::DataStorage::PixelPlane& rgb, Orvik::DataStorage::ProgressData* progress);

    Orvik::DataStorage::DataPyramid m_source;
    Orvik::DataStorage::PixelPlane m_srcLab;
};
