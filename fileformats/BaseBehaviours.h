#pragma once
// Shared operations of readers and writers: flattening transparency onto
// white before a save that drops it, compacting a loaded plane's uniform
// tiles, adopting the built-in profile a loaded one equals, the profile a
// save embeds, the creating software's name, and the layer count behind the
// lost-data question.

#include "document/LayerVisitor.h"
#include "document/MetaData.h"
#include "storage/ColorHandles.h"

#include <QByteArray>

#include <cstdint>

namespace Orvik::DataStorage {
class PixelPlane;
}

namespace Orvik::Document::FileFormat {

// Every sample of channels 1 to 17 (but the alpha channel 13) put over
// white by the alpha channel; tiles whose alpha is uniformly opaque are
// left untouched. Keeps channel 13; other sample types are left alone.
void flattenTransparency(DataStorage::PixelPlane& plane);
// Folds the uniform tiles of channels 1 to 30 into the shared tile cache.
void packUniformTiles(const DataStorage::PixelPlane& plane);
// Replaces a missing or mismatched profile by the model's built-in one
// (true only when there was none), and a loaded copy of a built-in
// profile by the program's own object.
bool adoptBuiltInProfile(DataStorage::ProfileRef* profile, int colorModel);
// The profile a save embeds in a file of colorModel (1 gray, 2 RGB, 3 CMYK,
// 4 Lab, 5 indexed of RGB colours): the plane's when kept and of that
// colour space, else the model's working profile (null without a profile
// manager). A kept profile of another colour space was never converted to,
// so it does not describe the pixels; a warning names the format.
DataStorage::ProfileRef profileToSave(const DataStorage::ProfileRef& planeProfile, bool kept, int colorModel,
                                      const char* format);
// The profile a conversion of a plane of colorModel starts from: the
// plane's own when of that colour space, else null, which the colour engine
// takes as the model's working profile. The pixels were never converted to a
// profile of another colour space. With format given, such a profile is
// reported as profileToSave reports it.
const DataStorage::ColorProfileHandle* conversionSource(const DataStorage::ProfileRef& profile, int colorModel,
                                                        const char* format = nullptr);
// The ICC bytes of a profile of the colour engine, as a file embeds them;
// empty for none, another kind of profile, or a failed write.
QByteArray profileBytes(const DataStorage::ProfileRef& profile);
// "ORVIK " and the product name, as UTF-8.
const char* softwareName();
// The resolution "/STD" holds in an absolute unit, for a save: x and y with
// ResolutionUnit 2 (per inch) or 3 (per centimetre), as stored (a writer
// checks the values its format takes); false leaves the arguments alone. A
// file read without a unit (TIFF's 1) holds only an aspect, which a writer
// must not declare as either.
bool storedResolution(const MetaData::ptr_t& meta, double& x, double& y, int& unit);
// The largest image any reader accepts: sides up to maxSide and at most
// maxPixels pixels. Settable so tests can reach the limit cheaply.
struct ImageSizeLimits {
    std::uint64_t maxSide = std::uint64_t(1) << 20;
    std::uint64_t maxPixels = std::uint64_t(1) << 31;
};
ImageSizeLimits imageSizeLimits();
void setImageSizeLimits(const ImageSizeLimits& limits);
// "Image is too large!" beyond the limits; call before allocating.
void checkImageSize(std::uint64_t width, std::uint64_t height);
// Colour model of an ICC colour-space signature: 1 gray, 2 RGB, 3 CMYK, 4 Lab, 0 other.
int colorModelOfSignature(std::uint32_t signature);

class LayersCountVisitor : public LayerVisitor {
public:
    LayersCountVisitor() : LayerVisitor(false, true) {}

    void LeaveGroup(LayerGroup* group) override;
    void VisitGroup(LayerGroup* group) override;
    void VisitLayer(Layer* layer) override;

    std::uint32_t layers = 0;
    std::uint32_t nonRasterLayers = 0;
    std::uint32_t smartObjects = 0;
};

} // namespace Orvik::Document::FileFormat
