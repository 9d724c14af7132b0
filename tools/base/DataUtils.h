#pragma once
// What the main window hands its masking tools (once, after building them)
// and its chroma-key panel: the workspace, the source image, the 8-bit Lab
// copy the tools compute on, the tags of the three layers of a run, and the
// Keep and Drop colours. The main window owns every object named here and
// fills the holder; tools only read it.

#include "storage/PixelPlane.h"

#include <QColor>
#include <QList>

#include <cstdint>

namespace Orvik::DataStorage {
class DataPyramid;
}

namespace Orvik::Document {
class WorkSpace;
}

namespace Orvik {

// One entry of the Keep or Drop list. Only Keep entries use trans and weight.
struct MarkColor {
    QColor color;
    int trans = 0;
    int weight = 100; // percent
};

class DataUtils {
public:
    Document::WorkSpace* workSpace = nullptr;
    DataStorage::DataPyramid* sourceImage = nullptr;
    // Channels 9 L, 10 a, 11 b; null until the main window has prepared it.
    DataStorage::PlaneRef labImage;
    // Tags of "[_ORVIK_Quillmere_Foreground_]", "[_ORVIK_Quillmere_Background_]"
    // and "[_ORVIK_Quillmere_Original_]" (the host's image as received).
    std::uint32_t foregroundTag = 0;
    std::uint32_t backgroundTag = 0;
    std::uint32_t originalTag = 0;
    QList<MarkColor> keepColors;
    QList<MarkColor> dropColors;
    // The custom background; the view mode "On Background" needs both >= 1.
    std::int32_t customBackground1 = 0;
    std::int32_t customBackground2 = 0;
};

} // namespace Orvik
