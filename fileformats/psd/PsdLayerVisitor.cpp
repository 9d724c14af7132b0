#include "fileformats/psd/PsdLayerVisitor.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdShapeBlocks.h"
#include "fileformats/psd/PsdText.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;

namespace {

constexpr std::uint8_t kNeutralRange[4] = {0, 0, 255, 255};

IPoint roundedPoint(const DPoint& p)
{
    return IPoint{int(std::lround(p.x)), int(std::lround(p.y))};
}

IRect moved(const IRect& r, const IPoint& by)
{
    return IRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

PsdChannelEntry emptyEntry(std::int16_t psdId, int channelId)
{
    PsdChannelEntry e;
    e.psdId = psdId;
    e.channelId = channelId;
    e.length = 2;
    return e;
}

// The samples of source within area (source coordinates) as the entry's
// data: its tiles shared when area lies inside the channel, else a fresh
// channel of area's size with what overlaps copied in.
PsdChannelEntry dataEntry(std::int16_t psdId, int channelId, const DataChannel& source, const IRect& area,
                          int type)
{
    PsdChannelEntry e;
    e.psdId = psdId;
    e.channelId = channelId;
    const IRect all = source.rect();
    const bool inside = area.left >= 0 && area.top >= 0 && area.right <= all.right && area.bottom <= all.bottom;
    if (inside && source.type() == type && !area.isEmpty()) {
        e.channel = SharedPtr<DataChannel>(new DataChannel(source));
        e.area = area;
        return e;
    }
    auto* fresh = new DataChannel(ISize{std::max(area.width(), 0), std::max(area.height(), 0)}, type);
    e.channel = SharedPtr<DataChannel>(fresh);
    const IRect part(std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, all.right),
                     std::min(area.bottom, all.bottom));
    if (!part.isEmpty())
        fresh->copyRect(source, part, IPoint{part.left - area.left, part.top - area.top});
    return e;
}

// Whether the reader takes the record for an adjustment layer: only these
// kinds are written with a block.
bool readsAsAdjustment(const PsdLayerRecord& r)
{
    const Adjustment* a = r.adjustment.data();
    return r.sectionType == 0 && a &&
           (a->GetType() == Adjustment::TypeHueSaturation || a->GetType() == Adjustment::TypeInvert);
}

// The layer flags the reader finds in a written record.
std::uint32_t flagsReadBack(const PsdLayerRecord& r)
{
    std::uint32_t f = (r.flags & 2) ? 0u : std::uint32_t(Layer::Visible);
    if (r.clipping)
        f |= Layer::Clipped;
    if (!r.maskRect.isEmpty() && !(r.maskFlags & 1))
        f |= Layer::MaskLinked;
    return f;
}

// The group end record that closes the group record at g, and whether the
// group holds no group of its own; g when none closes it.
std::size_t groupEnd(const std::vector<PsdLayerRecord>& records, std::size_t g, bool& flat)
{
    flat = true;
    int depth = 0;
    for (std::size_t i = g; i-- > 0;) {
        const std::uint32_t type = records[i].sectionType;
        if (type == 1 || type == 2) {
            ++depth;
            flat = false;
        } else if (type == 3 && depth-- == 0) {
            return i;
        }
    }
    return g;
}

// A group of the reader's making: closed, unnamed, Normal at full opacity,
// with nothing of its own and the stored flags of the layer below.
bool asReaderMakesIt(const PsdLayerRecord& group, const PsdLayerRecord& below)
{
    constexpr std::uint32_t kStored =
        Layer::Visible | Layer::MaskLinked | Layer::Clipped | Layer::ClipAsGroup | Layer::VectorMaskLinked;
    return group.sectionType == 2 && group.name.isEmpty() && group.locks == 0 && group.blendMode == 2 &&
           std::lround(std::clamp(double(group.opacity), 0.0, 1.0) * 255.0) == 255 &&
           std::uint8_t(std::clamp(group.fillOpacity, 0.0f, 1.0f) * 255.0f) == 255 &&
           !group.blendClipped && group.maskRect.isEmpty() && !group.vectorMask && !group.typeTool &&
           !(group.objectEffects && !group.objectEffects->children().empty()) &&
           std::memcmp(group.sourceRange, kNeutralRange, 4) == 0 &&
           std::memcmp(group.destinationRange, kNeutralRange, 4) == 0 &&
           (group.layerFlags & kStored) == flagsReadBack(below);
}

} // namespace

PsdLayerVisitor::PsdLayerVisitor() : LayerVisitor(true, false) {}

PsdLayerVisitor::PsdLayerVisitor(const DocumentData& document) : PsdLayerVisitor()
{
    documentChannels =
        ChannelSet(document.GetChannels().bits() & ~((1u << DataStorage::kChAlpha) | (1u << DataStorage::kChMask)));
    documentRect = IRect(0, 0, document.GetWidth(), document.GetHeight());
    activeLayerIds = document.GetActiveLayers().ids;
    elementType = document.GetElementType();
}

void PsdLayerVisitor::EnterGroup(LayerGroup* group)
{
    if (!m_Root) {
        m_Root = group;
        return;
    }
    PsdLayerRecord r;
    r.id = nextId++;
    r.name = QStringLiteral("</Layer group>");
    r.nameSource = psdCode("lset");
    r.sectionType = 3;
    r.flags = 0x18;
    emptyChannels(r, nullptr);
    records.push_back(std::move(r));
}

void PsdLayerVisitor::LeaveGroup(LayerGroup* group)
{
    if (group == m_Root) {
        unwrapReaderGroups();
        return;
    }
    PsdLayerRecord r;
    r.nameSource = psdCode("lset");
    r.sectionType = (group->GetFlags() & Layer::Collapsed) ? 2 : 1;
    r.flags = 0x18;
    r.blendMode = 1;
    fillRecord(r, *group);
    records.push_back(std::move(r));
}

// The reader wraps a blend-clipped adjustment together with the blend-clipped
// record below it in a closed, unnamed group. When the two are all a group
// holds, that wrap would nest them once more on every load: a group the
// reader rebuilds exactly from them is left out of the records, and in any
// other group the adjustment is written without blend clipping, which does
// nothing for a top layer.
void PsdLayerVisitor::unwrapReaderGroups()
{
    for (std::size_t g = records.size(); g-- > 3;) {
        const PsdLayerRecord& group = records[g];
        if (group.sectionType != 1 && group.sectionType != 2)
            continue;
        PsdLayerRecord& adjust = records[g - 1];
        const PsdLayerRecord& below = records[g - 2];
        if (!readsAsAdjustment(adjust) || !adjust.blendClipped || !below.blendClipped || readsAsAdjustment(below))
            continue;
        // The record below the adjustment: one layer, or a group with its end.
        bool flat = true;
        std::size_t lowest = g - 2;
        if (below.sectionType == 1 || below.sectionType == 2)
            lowest = groupEnd(records, g - 2, flat);
        else if (below.sectionType != 0)
            continue;
        if (lowest == g - 2 && below.sectionType != 0)
            continue;
        if (lowest == 0 || records[lowest - 1].sectionType != 3)
            continue;
        const std::size_t end = lowest - 1;
        // Unwrapped, the adjustment must stay above the second record and
        // not be wrapped by a blend-clipped adjustment right above it; the
        // reader wraps a group below it sound only when that holds no group.
        const bool above = g + 1 < records.size() && readsAsAdjustment(records[g + 1]) && records[g + 1].blendClipped;
        if (g >= 4 && flat && !above && asReaderMakesIt(group, below) && !activeRecordIds.count(group.id)) {
            records.erase(records.begin() + std::ptrdiff_t(g));
            records.erase(records.begin() + std::ptrdiff_t(end));
            // Go on below the pair; its lower record may be such a group itself.
            g -= 2;
            continue;
        }
        adjust.blendClipped = 0;
    }
}

void PsdLayerVisitor::VisitAdjustLayer(AdjustLayer* layer)
{
    PsdLayerRecord r = startRecord(*layer, psdCode("cont"), 0x18);
    r.adjustment = layer->GetAdjustment();
    records.push_back(std::move(r));
}

PsdLayerRecord PsdLayerVisitor::startRecord(Layer& layer, std::uint32_t nameSource, std::uint8_t flags)
{
    PsdLayerRecord r;
    r.nameSource = nameSource;
    r.flags = flags;
    fillRecord(r, layer);
    return r;
}

void PsdLayerVisitor::pixelRecord(Layer& layer, std::uint8_t flags)
{
    records.push_back(startRecord(layer, psdCode("bgnd"), flags));
}

void PsdLayerVisitor::VisitRasterLayer(RasterLayer* layer)
{
    pixelRecord(*layer, 0x08);
}

void PsdLayerVisitor::VisitShapesLayer(ShapesLayer* layer)
{
    const ShapesLayer::sDataHolder* data = layer->shapeData.data();
    if (!data)
        return;
    PsdLayerRecord r = startRecord(*layer, psdCode("bgnd"), 0x18);
    if (writeShapes) {
        r.nameSource = psdCode("shap");
        DocPath::ptr_t mask(new DocPath);
        DocPath* p = mask.detach();
        p->data = DocPath::DataPtr::make();
        DocPath::sDataHolder* d = p->data.data();
        d->paths = data->paths;
        d->params = data->params;
        d->position = data->position;
        r.vectorMask = mask;
        r.vectorMaskFlags = 0;
        if (data->fill.mode == ShapeFill::Gradient) {
            r.fillKey = psdCode("GdFl");
            r.fillBlock = writeGradientFillDescriptor(data->fill);
        } else {
            r.fillKey = psdCode("SoCo");
            r.fillBlock = writeSolidColorDescriptor(data->fill.color);
        }
        if (needsStrokeStyle(data->fill, data->stroke))
            r.strokeBlock = writeStrokeStyle(data->fill, data->stroke, resolution);
    }
    records.push_back(std::move(r));
}

void PsdLayerVisitor::VisitTextLayer(TextLayer* layer)
{
    PsdLayerRecord r = startRecord(*layer, psdCode("bgnd"), 0x08);
    if (writeTextData && !r.rect.isEmpty())
        r.typeTool = buildTextLayerTree(*layer, layer->GetOffset());
    records.push_back(std::move(r));
}

void PsdLayerVisitor::VisitTextOnPathLayer(TextOnPathLayer* layer)
{
    pixelRecord(*layer, 0x08);
}

void PsdLayerVisitor::VisitSmartObjectLayer(SmartObjectLayer* layer)
{
    pixelRecord(*layer, 0x08);
}

void PsdLayerVisitor::emptyChannels(PsdLayerRecord& r, const Layer* layer)
{
    r.channels.push_back(emptyEntry(-1, DataStorage::kChAlpha));
    std::int16_t n = 0;
    for (int c : documentChannels) {
        if (c < 1 || c > 12)
            continue;
        r.channels.push_back(emptyEntry(n, c));
        if (layer && !layer->GetBlendChannels().contains(c))
            r.blendingRestrictions.insert(std::uint32_t(n));
        ++n;
    }
}

void PsdLayerVisitor::fillRecord(PsdLayerRecord& r, Layer& layer)
{
    r.id = nextId++;
    r.name = layer.GetName();
    const IPoint position = roundedPoint(layer.GetOffset());
    const IRect bounds = layer.GetBounds();
    r.rect = bounds.isEmpty() ? IRect() : moved(bounds, position);
    for (std::uint32_t id : activeLayerIds)
        if (id == layer.GetId() && id != 0)
            activeRecordIds.insert(r.id);

    const std::uint32_t flags = layer.GetFlags();
    r.locks = layer.GetLocks();
    r.layerFlags = flags;
    if (!(flags & Layer::Visible))
        r.flags |= 2;
    if (r.locks & (Layer::LockPixels | Layer::LockTransparency | Layer::LockAll))
        r.flags |= 1;
    r.clipping = (flags & Layer::Clipped) ? 1 : 0;
    r.blendClipped = (flags & Layer::ClipAsGroup) ? 1 : 0;

    r.objectEffects = exportLayerEffects(layer);

    const DataStorage::ChannelSet blend = layer.GetBlendChannels();
    if (const ChannelPtr& mask = layer.GetMask()) {
        IRect content = layer.GetMaskBounds();
        // An all-hidden mask has no content; one hidden pixel keeps it a mask.
        if (content.isEmpty())
            content = IRect(0, 0, 1, 1);
        r.maskRect = moved(content, roundedPoint(layer.GetMaskOffset()));
        PsdChannelEntry e = dataEntry(-2, DataStorage::kChMask, *mask, content, elementType);
        e.length = 0;
        r.channels.push_back(e);
        if (!(flags & Layer::MaskLinked))
            r.maskFlags |= 1;
        if (!blend.contains(DataStorage::kChMask))
            r.maskFlags |= 2;
    }
    if (const DocPath::ptr_t& vector = layer.GetVectorMask()) {
        r.vectorMask = vector;
        if (!(flags & Layer::VectorMaskLinked))
            r.vectorMaskFlags |= 2;
        if (!blend.contains(DataStorage::kChVMask))
            r.vectorMaskFlags |= 4;
    }
    if (const LayerCombiner* c = layer.GetCombiner().data()) {
        r.blendMode = c->mode;
        r.opacity = c->opacity;
        r.fillOpacity = c->fillOpacity;
    }
    if (const LayerCombinerFilter* f = layer.GetCombinerFilter().data()) {
        std::memcpy(r.sourceRange, f->thisLayer, 4);
        std::memcpy(r.destinationRange, f->underlying, 4);
    }

    const PlanePtr& pixels = layer.GetPixels();
    const DataStorage::PixelPlane* p = pixels.data();
    if (!p || p->width() < 1 || p->height() < 1) {
        emptyChannels(r, &layer);
        return;
    }
    if (r.rect.isEmpty())
        r.rect = documentRect;
    r.nameSource = psdCode("layr");
    // Channel data lies at the plane's own origin; the rectangle says where.
    const IRect area = bounds.isEmpty() ? moved(documentRect, IPoint{-position.x, -position.y}) : bounds;
    const int type = p->defaultType();
    if (const DataChannel* alpha = p->getChannel(DataStorage::kChAlpha))
        r.channels.push_back(dataEntry(-1, DataStorage::kChAlpha, *alpha, area, type));
    std::int16_t n = 0;
    for (int c : p->getChannels(ChannelSet(DataStorage::kColorGroupMask))) {
        r.channels.push_back(dataEntry(n, c, *p->getChannel(c), area, type));
        if (!blend.contains(c))
            r.blendingRestrictions.insert(std::uint32_t(n));
        ++n;
    }
}

} // namespace Orvik::Document::FileFormat
