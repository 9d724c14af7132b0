#pragma once
// The layer tree of a document as PSD layer records, bottom layer first:
// one record per layer and two per group (its end record below the
// children, the group record above them), with the layer's pixels and
// mask shared or copied into fresh channels and its effects, shapes and
// masks in the record's own terms.

#include "document/LayerVisitor.h"
#include "fileformats/psd/PsdLayerRecord.h"
#include "storage/ElementTypes.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Orvik::Document {
class DocumentData;
}

namespace Orvik::Document::FileFormat {

class PsdLayerVisitor : public LayerVisitor {
public:
    PsdLayerVisitor();
    // Channels, rectangle, element type and active ids of document.
    explicit PsdLayerVisitor(const DocumentData& document);

    void EnterGroup(LayerGroup* group) override;
    void LeaveGroup(LayerGroup* group) override;
    void VisitAdjustLayer(AdjustLayer* layer) override;
    void VisitRasterLayer(RasterLayer* layer) override;
    void VisitShapesLayer(ShapesLayer* layer) override;
    void VisitTextLayer(TextLayer* layer) override;
    // Kinds PSD has no record for keep their pixels.
    void VisitTextOnPathLayer(TextOnPathLayer* layer) override;
    void VisitSmartObjectLayer(SmartObjectLayer* layer) override;

    void fillRecord(PsdLayerRecord& record, Layer& layer);

    std::uint32_t nextId = 1;
    DataStorage::ChannelSet documentChannels;
    IRect documentRect;
    std::vector<std::uint32_t> activeLayerIds;
    int elementType = DataStorage::kTypeUInt8;
    bool writeTextData = false;
    bool writeShapes = false;
    // For the stroke block's widths.
    double resolution = 72.0;
    std::vector<PsdLayerRecord> records;
    std::set<std::uint32_t> activeRecordIds;

private:
    void emptyChannels(PsdLayerRecord& record, const Layer* layer);
    PsdLayerRecord startRecord(Layer& layer, std::uint32_t nameSource, std::uint8_t flags);
    void pixelRecord(Layer& layer, std::uint8_t flags);
    void unwrapReaderGroups();
    const LayerGroup* m_Root = nullptr;
};

} // namespace Orvik::Document::FileFormat
