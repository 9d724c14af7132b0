#pragma once
// The blend operations the combine functions create, reached through one
// replaceable factory so that tests can record which operation each mode
// and backdrop asks for.

#include "processing/BaseDataProcessing.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

enum class BlendOp : int {
    Normal,
    Darken,
    Multiply,
    ColorBurn,
    LinearBurn,
    Lighten,
    Screen,
    ColorDodge,
    Plus,
    PlusAb,
    Overlay,
    SoftLight,
    HardLight,
    LinearLight,
    VividLight,
    PinLight,
    HardMix,
    Difference,
    Exclusion,
    Subtract,
    Divide,
};

// Creates the operation for the element types of result colour, backdrop
// colour, backdrop alpha, layer colour and layer alpha.
using BlendOpFactory = DataStorage::ProcessingPtr (*)(BlendOp op, int r, int b, int ba, int s, int sa);

// The factories of the processing library.
DataStorage::ProcessingPtr createBlendOp(BlendOp op, int r, int b, int ba, int s, int sa);
// Replaces the factory (null restores createBlendOp); answers the previous one.
BlendOpFactory setBlendOpFactory(BlendOpFactory factory);

// True when the plane's colour channels (ids 1-12) are some of Cyan,
// Magenta, Yellow and Black and nothing else.
bool isCmykBackdrop(const DataStorage::PixelPlane& plane);

// The two ways CmbFn_Normal composites, each with its arguments. Plane by
// plane: every colour channel through the blend driver, then the alpha
// union. Tiled (8-bit planes; TiledPasses.h): the same operations and the
// same bytes, every channel of a tile before the next tile; false, with
// nothing written, where it does not apply.
void combineNormalPlanewise(DataStorage::PixelPlane& result, const DataStorage::Region& region,
                            const DataStorage::ChannelSet& channels, const DataStorage::PixelPlane& backdrop,
                            const DataStorage::DataChannel* backdropAlpha, const DataStorage::PixelPlane& layer,
                            const DataStorage::DataChannel* layerAlpha, const IPoint& layerPos,
                            const IPoint& layerAlphaPos, float opacity);
bool combineNormalTiled(DataStorage::PixelPlane& result, const DataStorage::Region& region,
                        const DataStorage::ChannelSet& channels, const DataStorage::PixelPlane& backdrop,
                        const DataStorage::DataChannel* backdropAlpha, const DataStorage::PixelPlane& layer,
                        const DataStorage::DataChannel* layerAlpha, const IPoint& layerPos,
                        const IPoint& layerAlphaPos, float opacity);

} // namespace Orvik::Document
