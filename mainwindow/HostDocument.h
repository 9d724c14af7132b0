#pragma once
// The host image turned into the document the user edits: four raster
// layers with fixed names. The host's alpha becomes the starting mask of the
// foreground layer and the host's selection cuts into it; the Original
// layer keeps the image exactly as the host sent it.

#include <QString>

class DataUtils;

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
} // namespace Orvik::DataStorage
namespace Orvik::Document {
class WorkSpace;
}

namespace Orvik::MainWindow {

// Fractions 0 to 1, without colour profile (working RGB).
struct BackgroundRgba {
    double red = 1.0;
    double green = 102.0 / 255.0;
    double blue = 0.0;
    double alpha = 1.0;
};

// image: the host image as read, alpha included. selection: the host's
// selection, 8 bits of the image's size, or null. Fills the source pyramid
// and the four layer ids of data and opens the document in workspace under
// fileName with a fresh history.
void buildHostDocument(::DataUtils& data, Document::WorkSpace& workspace, DataStorage::PixelPlane image,
                       const DataStorage::DataChannel* selection, const BackgroundRgba& background,
                       const QString& fileName);

// Fills every channel of plane with the colour (alpha too, when it has one),
// converted into the plane's channels and profile.
void fillBackgroundPlane(DataStorage::PixelPlane& plane, const BackgroundRgba& colour);

} // namespace Orvik::MainWindow
