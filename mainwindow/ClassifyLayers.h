#pragma once
// Finds the window's fixed layers by name, in a document it built or in a
// loaded project.

#include "document/LayerVisitor.h"

#include <QString>

#include <cstdint>

namespace Orvik::MainWindow {

// The fixed layer names; stored files rely on them.
extern const char* const kForegroundLayerName;
extern const char* const kBackgroundLayerName;
extern const char* const kBackgroundColorLayerName;
extern const char* const kOriginalLayerName;
extern const char* const kBackgroundOriginalLayerName;

} // namespace Orvik::MainWindow

class ClassifyLayers : public Orvik::Document::LayerVisitor {
public:
    void VisitRasterLayer(Orvik::Document::RasterLayer* layer) override;

    // 0 where the document has no such layer.
    std::uint32_t Foreground = 0;
    std::uint32_t Background = 0;
    std::uint32_t Background_Color = 0;
    std::uint32_t Background_Original = 0;
    std::uint32_t Original = 0;
};
