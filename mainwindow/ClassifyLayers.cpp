/*
 * Matches each visited raster layer's name against the five fixed names and keeps its id under the
 * one it equals; a layer with another name leaves the fields alone.
 */
#include "mainwindow/ClassifyLayers.h"

#include "document/RasterLayer.h"

namespace Orvik::MainWindow {

const char* const kForegroundLayerName = "[_ORVIK_Quillmere_Foreground_]";
const char* const kBackgroundLayerName = "[_ORVIK_Quillmere_Background_]";
const char* const kBackgroundColorLayerName = "[_ORVIK_Quillmere_Background_Color]";
const char* const kOriginalLayerName = "[_ORVIK_Quillmere_Original_]";
const char* const kBackgroundOriginalLayerName = "[_ORVIK_Quillmere_Background_Original_]";

} // namespace Orvik::MainWindow

void ClassifyLayers::VisitRasterLayer(Orvik::Document::RasterLayer* layer)
{
    using namespace Orvik::MainWindow;
    const QString& name = layer->GetName();
    const std::uint32_t id = layer->GetId();
    // The match is exact and case-sensitive. Where two visited layers share a name, the later id
    // replaces the earlier one.
    if (name == QLatin1String(kForegroundLayerName))
        Foreground = id;
    if (name == QLatin1String(kBackgroundLayerName))
        Background = id;
    if (name == QLatin1String(kBackgroundColorLayerName))
        Background_Color = id;
    if (name == QLatin1String(kBackgroundOriginalLayerName))
        Background_Original = id;
    if (name == QLatin1String(kOriginalLayerName))
        Original = id;
}
