#pragma once
// The SVG save state and the visitor that collects a document's layers
// into layer structures in painting order (bottom first). Adjustment and
// smart-object layers leave no structure; blend modes, masks and effects
// are not collected.

#include "document/DocPath.h"
#include "document/LayerVisitor.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/svg/SvgFileStruct.h"

#include <QByteArray>

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace Orvik::Document::FileFormat {

struct SvgSaveState {
    ISize documentSize;
    // The root group's structure; its children are the top-level layers.
    std::shared_ptr<SVGLayerStruct> layers;
    // Written as definitions; the position in the list numbers the path.
    std::list<DocPath::ptr_t> paths;
    // Layer id of a text-on-path layer to the id of its path definition.
    std::map<int, QByteArray> pathNames;
};

// The save options of the format with the state a layered save fills.
class SvgSaveRequest : public FileSaveOptionsSVG {
public:
    SvgSaveRequest(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                   std::uint32_t lost, const QString& settingsGroup, bool document)
        : FileSaveOptionsSVG(format, colorModel, sampleType, sourceFeatures, lost, settingsGroup),
          m_Document(document)
    {
    }
    SvgSaveState m_State;
    bool m_Document;
};

class SvgLayerVisitor : public LayerVisitor {
public:
    // documentChannels and documentType make the picture of a raster layer
    // that has none.
    SvgLayerVisitor(ISize documentSize, DataStorage::ChannelSet documentChannels, int documentType);
    ~SvgLayerVisitor() override;

    void EnterGroup(LayerGroup* group) override;
    void LeaveGroup(LayerGroup* group) override;
    void VisitRasterLayer(RasterLayer* layer) override;
    void VisitShapesLayer(ShapesLayer* layer) override;
    void VisitTextLayer(TextLayer* layer) override;
    void VisitTextOnPathLayer(TextOnPathLayer* layer) override;

    std::shared_ptr<SVGLayerStruct> root;
    std::map<int, DocPath::ptr_t> textPaths;
    // The profile of layer pixels that carry none: they are in the document's.
    DataStorage::ProfileRef documentProfile;

private:
    std::shared_ptr<SVGLayerStruct> record(Layer* layer, int kind);

    std::deque<std::vector<std::shared_ptr<SVGLayerStruct>>*> m_Open;
    ::Orvik::Detail::RectT<int> m_DocumentRect;
    DataStorage::ChannelSet m_DocumentChannels;
    int m_DocumentType;
};

// The state of a document save: every document path, the layer tree, the
// names of the paths text-on-path layers follow.
void collectSvgSaveState(SvgSaveState& state, const DocumentData& document);
// One image structure of the plane: what a plane save writes.
void planeSaveState(SvgSaveState& state, const DataStorage::PixelPlane& plane);
// The pictures of the image structures in a model and sample type a PNG
// holds; profileKept leaves the colours and their profile as they are.
void convertSvgImages(SVGLayerStruct& tree, DataStorage::ChannelSet colours, int sampleType, bool profileKept);

// The gradient of a fill over a box in document pixels: a linear one from
// its start point along (dx, dy), a radial one about its centre (x, y).
SVG::Gradient svgGradientOf(const ShapeFill& fill, const DRect& box);
// A font weight of the toolkit's scale as SVG text.
QByteArray fontWeightKeyword(int weight);

} // namespace Orvik::Document::FileFormat
