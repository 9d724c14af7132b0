// Turning the layer records into the layer tree of a new document: group
// end records open groups, group records close them and give them their
// properties, every other record becomes a raster layer with its pixels,
// masks, blending and locks. The document is new and held by no workspace,
// so it is changed directly.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/layers/ShapesLayer.h"
#include "fileformats/psd/PsdShapeBlocks.h"
#include "storage/VPath.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;

namespace {

// Deeper nesting is not made by any writer; it would only exhaust the stack.
constexpr int kMaxGroupDepth = 256;

// Bit n of the set is channel n, the numbering psdNumberChannel uses too: 0x201C for model 2 holds
// channels 2, 3 and 4, and 13. A model outside 0 to 5 gives the empty set.
ChannelSet psdPlaneChannels(int model)
{
    static const std::uint32_t sets[] = {0, 0x2002, 0x201C, 0x21E0, 0x2E00, 0x1000};
    return ChannelSet(model >= 0 && model <= 5 ? sets[model] : 0);
}

// The document channel a PSD colour channel number stands for, or 0.
int psdNumberChannel(int model, std::uint32_t n)
{
    static const int firsts[] = {0, 1, 2, 5, 9};
    static const int counts[] = {0, 1, 3, 4, 3};
    // The colour channels of a model follow each other, so number 2 of model 3 is 5 + 2 = 7. A
    // number past the model's count, such as 4 for model 3, gives 0, which callers take as nothing
    // to restrict.
    if (model < 1 || model > 4 || n >= std::uint32_t(counts[model]))
        return 0;
    return firsts[model] + int(n);
}

// The record's layer flags over the layer's own bookkeeping bits.
std::uint32_t psdLayerFlags(const Layer& layer, const PsdLayerRecord& r)
{
    // For these bits the record decides; the layer's other bits survive, and record bits outside
    // the mask are dropped. VectorMaskLinked is among them, so it is cleared here unless the
    // record sets it, and applyVectorMask has to run afterwards.
    constexpr std::uint32_t kStored = Layer::Visible | Layer::MaskLinked | Layer::Collapsed | Layer::Clipped |
                                      Layer::ClipAsGroup | Layer::VectorMaskLinked;
    std::uint32_t flags = r.layerFlags;
    if (r.blendClipped)
        flags |= Layer::ClipAsGroup;
    return (layer.GetFlags() & ~kStored) | (flags & kStored);
}

} // namespace

// Groups pass blendIf as false, so their blending ranges are ignored. For other layers a filter is
// made as soon as one of the two ranges differs from 0, 0, 255, 255; with both neutral the layer
// gets none.
void PsdFileStruct::applyCommon(Layer& layer, PsdLayerRecord& r, bool blendIf)
{
    layer.SetName(r.name);
    layer.SetLocks(r.locks);
    LayerCombiner::ptr_t combiner(new LayerCombiner);
    LayerCombiner* c = combiner.data();
    c->SetMode(r.blendMode);
    c->SetOpacity(r.opacity);
    c->SetFillOpacity(r.fillOpacity);
    layer.SetCombiner(combiner);
    const std::uint8_t neutral[4] = {0, 0, 255, 255};
    if (blendIf && (std::memcmp(r.sourceRange, neutral, 4) != 0 || std::memcmp(r.destinationRange, neutral, 4) != 0)) {
        LayerCombinerFilter::ptr_t filter(new LayerCombinerFilter);
        std::memcpy(filter.data()->thisLayer, r.sourceRange, 4);
        std::memcpy(filter.data()->underlying, r.destinationRange, 4);
        layer.SetCombinerFilter(filter);
    }
}

// Records are stored bottom first, so a group's end comes before its content and its own record
// after it. The index at is shared with the nested call, which uses up the group's records so that
// the caller goes on behind them. With records A, end, B, G, C: A goes to the root, the end makes
// a group, the nested call adds B, gives the group the properties of G and returns, and C lands in
// the root again.
void PsdFileStruct::buildLayers(DocumentData& document, std::size_t& at, std::vector<std::uint32_t>& active,
                                std::uint32_t parentId, int depth)
{
    const auto activate = [&](const PsdLayerRecord& r, std::uint32_t id) {
        // The target layer counts only while no ids are selected. The list active receives
        // document ids, not record ids.
        if (selectedLayerIds.empty() ? r.id == targetLayerIndex : selectedLayerIds.count(r.id) != 0)
            active.push_back(id);
    };
    // If the records run out inside a nested call the loop just ends: the group stays in the
    // document with its default flags and the layers it has so far.
    while (at < layerRecords.size()) {
        PsdLayerRecord& r = layerRecords[at++];
        if (r.sectionType == 3) {
            // Checked before the group is made: 256 nested groups load, and one more is damage.
            if (depth >= kMaxGroupDepth)
                throwPsdDamaged();
            Layer::ptr_t group(new LayerGroup);
            group.data()->SetFlags(Layer::DefaultFlags);
            const std::uint32_t id = document.AddLayer(group, parentId, 0, LayerGroup::Above);
            buildLayers(document, at, active, id, depth + 1);
            continue;
        }
        if (r.sectionType == 1 || r.sectionType == 2) {
            // More group records than group ends.
            if (parentId == 0)
                throwPsdDamaged();
            // The group is looked up by its id again, because its properties arrive only after its
            // children have been added.
            Layer::ptr_t& slot = document.RootForEdit().detach()->FindLayerForEdit(parentId);
            if (Layer* group = slot.detach()) {
                applyCommon(*group, r, false);
                group->SetFlags(psdLayerFlags(*group, r) | (r.sectionType == 2 ? std::uint32_t(Layer::Collapsed) : 0u));
                applyMasks(*group, r, document.GetChannels());
                importLayerEffects(*group, r, globalLight());
            }
            // Inside a group parentId is the document id of that group, so it stands for the
            // record that closes it.
            activate(r, parentId);
            return;
        }
        // The first kind that fits wins, with raster as the fallback. When importTextLayer returns
        // false the record's pixels are used instead, even if a hidden text layer was added, so
        // one record can give two layers.
        if (r.adjustment)
            buildAdjustmentLayer(document, r, active, parentId);
        else if (editableShapes && (r.nameSource == psdCode("cont") ||
                                    (r.nameSource == psdCode("shap") && r.vectorMask)))
            buildShapesLayer(document, r, active, parentId);
        else if (!(editableShapes && r.typeTool && importTextLayer(document, r, active, parentId)))
            buildRasterLayer(document, r, active, parentId);
        // Also the point where cancelling takes effect between records; the exception leaves the
        // document partly built.
        m_Progress->update();
    }
}

// The blend channels less the record's restrictions, with its layer and
// vector masks.
void PsdFileStruct::applyMasks(Layer& layer, const PsdLayerRecord& r, ChannelSet channels)
{
    // For model 2, restriction 1 means channel 3, so bit 3 is cleared. The masks below add their
    // own bits to the same set, which is why the layer receives it last.
    ChannelSet blend = channels;
    for (std::uint32_t n : r.blendingRestrictions)
        if (const int c = psdNumberChannel(colorModel, n))
            blend = ChannelSet(blend.bits() & ~(1u << c));
    for (const PsdChannelEntry& e : r.channels)
        if (e.channelId == DataStorage::kChMask && e.channel) {
            applyMask(layer, e, r, blend);
            break;
        }
    applyVectorMask(layer, r, blend);
    layer.SetBlendChannels(blend);
}

void PsdFileStruct::applyRecord(Layer& layer, PsdLayerRecord& r, ChannelSet channels)
{
    applyCommon(layer, r, true);
    // Flags go before the masks: applyVectorMask adds VectorMaskLinked to the flags the layer has,
    // and setting them afterwards could clear it again.
    layer.SetFlags(psdLayerFlags(layer, r));
    applyMasks(layer, r, channels);
    importLayerEffects(layer, r, globalLight());
}

void PsdFileStruct::buildAdjustmentLayer(DocumentData& document, PsdLayerRecord& r,
                                         std::vector<std::uint32_t>& active, std::uint32_t parentId)
{
    AdjustLayer::ptr_t adjust(new AdjustLayer);
    AdjustLayer* layer = adjust.data();
    layer->SetAdjustment(r.adjustment);
    applyCommon(*layer, r, true);
    layer->SetFlags(psdLayerFlags(*layer, r) | 0x28);
    applyMasks(*layer, r, document.GetChannels());
    layer->SetOffset(IPoint{r.rect.left, r.rect.top});
    Layer::ptr_t added(layer);
    const std::uint32_t id = document.AddLayer(added, parentId, 0, LayerGroup::Above);
    // The same rule as activate in buildLayers, repeated in the shapes and raster builders; a
    // change to one must reach the others.
    if (selectedLayerIds.empty() ? r.id == targetLayerIndex : selectedLayerIds.count(r.id) != 0)
        active.push_back(id);
}

// The record's vector mask becomes the outline that is filled and stroked. Without a stroke style
// the shape has a fill and no stroke; with one, the style can change both switches.
void PsdFileStruct::buildShapesLayer(DocumentData& document, PsdLayerRecord& r, std::vector<std::uint32_t>& active,
                                     std::uint32_t parentId)
{
    ShapesLayer::ptr_t shapes(new ShapesLayer);
    ShapesLayer* layer = shapes.data();
    ShapesLayer::sDataHolder* data = layer->shapeData.detach();
    bool strokeEnabled = false;
    bool fillEnabled = true;
    if (r.solidColor)
        readSolidFill(data->fill, *r.solidColor);
    if (r.gradientFill)
        readGradientFillDescriptor(data->fill, *r.gradientFill);
    if (r.strokeStyle)
        readStrokeStyle(data->stroke, *r.strokeStyle, strokeEnabled, fillEnabled);
    // Comes after the fill descriptors, so a disabled fill wins over the colour or gradient just
    // read.
    if (!fillEnabled)
        data->fill.mode = ShapeFill::None;
    // An enabled stroke must not end with mode 0, even when its style left the mode unset.
    if (strokeEnabled && data->stroke.mode == 0)
        data->stroke.mode = 1;
    if (r.vectorMask && r.vectorMask->data) {
        data->paths = r.vectorMask->data->paths;
        data->position = r.vectorMask->data->position;
    } else {
        // Content without a path covers the document.
        SharedPtr<DataStorage::VPaths> paths(new DataStorage::VPaths);
        DataStorage::VPaths::PathPtr path(new DataStorage::VPath);
        DataStorage::VPath* p = path.detach();
        p->moveTo(0, 0);
        p->lineTo(double(width), 0);
        p->lineTo(double(width), double(height));
        p->lineTo(0, double(height));
        p->lineTo(0, 0);
        paths.detach()->paths().push_back(path);
        data->paths = paths;
        data->position = DPoint{0, 0};
    }
    applyCommon(*layer, r, true);
    layer->SetFlags(psdLayerFlags(*layer, r));
    // The layer offset is whole pixels, with halves rounded away from zero: 10.5 gives 11 and
    // -10.5 gives -11. The shape's own position keeps the fraction.
    layer->SetOffset(IPoint{int(std::lround(data->position.x)), int(std::lround(data->position.y))});
    // The steps of applyMasks without the vector mask, which already serves as the shape's outline
    // and would otherwise also be set as a mask.
    ChannelSet blend = document.GetChannels();
    for (std::uint32_t n : r.blendingRestrictions)
        if (const int c = psdNumberChannel(colorModel, n))
            blend = ChannelSet(blend.bits() & ~(1u << c));
    for (const PsdChannelEntry& e : r.channels)
        if (e.channelId == DataStorage::kChMask && e.channel) {
            applyMask(*layer, e, r, blend);
            break;
        }
    layer->SetBlendChannels(blend);
    importLayerEffects(*layer, r, globalLight());
    Layer::ptr_t added(layer);
    const std::uint32_t id = document.AddLayer(added, parentId, 0, LayerGroup::Above);
    if (selectedLayerIds.empty() ? r.id == targetLayerIndex : selectedLayerIds.count(r.id) != 0)
        active.push_back(id);
}

// Sets the mask as 8-bit samples, grown to the layer's area when its default colour is not 0. For
// a 50 by 50 mask at (10, 10) on a 100 by 100 layer at (0, 0) with default 255, a 100 by 100 mask
// is filled with 255 and the stored part copied in at (10, 10).
void PsdFileStruct::applyMask(Layer& layer, const PsdChannelEntry& e, const PsdLayerRecord& r, ChannelSet& blend)
{
    ChannelPtr mask = e.channel;
    if (mask->type() != DataStorage::kTypeUInt8) {
        // Conversion goes into a new channel, so the record's own channel stays as it was read.
        ChannelPtr converted(new DataChannel(mask->size(), DataStorage::kTypeUInt8));
        converted.data()->copyRect(*mask, IRect(0, 0, mask->width(), mask->height()), IPoint{0, 0});
        mask = converted;
    }
    // Outside its stored rectangle a mask has its default colour: a white
    // default covers the layer (the canvas for a layer without pixels), or
    // the layer would vanish wherever the stored part does not reach.
    IRect area = r.maskRect;
    const std::uint8_t color = (r.maskFlags & 8) ? r.realMaskColor : r.maskColor;
    if (color != 0 && mask->width() > 0 && mask->height() > 0) {
        area |= r.rect.isEmpty() ? IRect(0, 0, int(width), int(height)) : r.rect;
        if (area != r.maskRect) {
            // The union can be far larger than the stored mask, since both rectangles come from
            // the file, so its size is checked before the memory is taken.
            checkImageSize(std::uint64_t(area.width()), std::uint64_t(area.height()));
            ChannelPtr whole(new DataChannel(ISize{area.width(), area.height()}, DataStorage::kTypeUInt8));
            whole.data()->fillRect(whole->rect(), &color);
            // The union contains the mask's rectangle, so these offsets are never negative.
            whole.data()->copyRect(*mask, mask->rect(), IPoint{r.maskRect.left - area.left, r.maskRect.top - area.top});
            mask = whole;
        }
    }
    layer.SetMask(mask);
    layer.SetMaskOffset(IPoint{area.left, area.top});
    // A mask with flag 2 stays on the layer but is left out of the blend channels, so it has no
    // part in blending.
    if (!(r.maskFlags & 2) && layer.GetMask())
        blend = ChannelSet(blend.bits() | (1u << DataStorage::kChMask));
}

void PsdFileStruct::applyVectorMask(Layer& layer, const PsdLayerRecord& r, ChannelSet& blend)
{
    if (!r.vectorMask)
        return;
    layer.SetVectorMask(r.vectorMask);
    // Here a set bit means not linked, the reverse of the layer's flag. The flag is only ever
    // added, so the layer's flags must be in place before this runs.
    if (!(r.vectorMaskFlags & 2))
        layer.SetFlags(layer.GetFlags() | Layer::VectorMaskLinked);
    // Flag 4 works like flag 2 of the pixel mask: the vector mask is kept on the layer but not
    // blended with.
    if (!(r.vectorMaskFlags & 4))
        blend = ChannelSet(blend.bits() | (1u << DataStorage::kChVMask));
}

// Builds a plane the size of the record's rectangle, with the channels of the file's colour model,
// then replaces its channels by those of the record that fit.
void PsdFileStruct::buildRasterLayer(DocumentData& document, PsdLayerRecord& r, std::vector<std::uint32_t>& active,
                                     std::uint32_t parentId)
{
    const ChannelSet channels = psdPlaneChannels(colorModel);
    // A record without channel data still sizes the layer: the same limits.
    checkImageSize(std::uint64_t(std::max(r.rect.width(), 0)), std::uint64_t(std::max(r.rect.height(), 0)));
    PlanePtr plane(new PixelPlane(channels, sampleType, ISize{r.rect.width(), r.rect.height()}));
    PixelPlane* p = plane.data();
    // A record may come without an alpha channel, and the layer must then be opaque. The fill
    // value is full scale in the plane's sample type: 65535 for 16 bits, 1.0 for floats, 255
    // otherwise. A stored alpha replaces it below.
    if (DataChannel* alpha = p->getWritableChannel(DataStorage::kChAlpha)) {
        const std::uint8_t one8 = 255;
        const std::uint16_t one16 = 65535;
        const float one32 = 1.0f;
        const void* value = sampleType == DataStorage::kTypeUInt16 ? static_cast<const void*>(&one16)
                            : sampleType == DataStorage::kTypeFloat ? static_cast<const void*>(&one32)
                                                                  : static_cast<const void*>(&one8);
        alpha->fillRect(p->rect(), value);
    }
    ChannelSet blend = channels;
    for (std::uint32_t n : r.blendingRestrictions)
        if (const int c = psdNumberChannel(colorModel, n))
            blend = ChannelSet(blend.bits() & ~(1u << c));
    RasterLayer::ptr_t raster(new RasterLayer);
    RasterLayer* layer = raster.data();
    applyCommon(*layer, r, true);
    layer->SetFlags(psdLayerFlags(*layer, r));
    for (const PsdChannelEntry& e : r.channels) {
        // An entry without a channel leaves the plane's content as it was.
        if (!e.channel)
            continue;
        if (e.channelId == DataStorage::kChMask) {
            applyMask(*layer, e, r, blend);
            continue;
        }
        // A channel of another size than the plane is skipped, as is an id the plane does not
        // hold. For alpha that leaves the opaque fill.
        if (e.channelId > 0 && p->hasChannel(e.channelId) && e.channel->width() == p->width() &&
            e.channel->height() == p->height())
            p->setChannel(e.channelId, *e.channel);
    }
    // Comes after SetFlags above, for the linked bit, and before SetBlendChannels, which needs the
    // finished set.
    applyVectorMask(*layer, r, blend);
    packUniformTiles(*p);
    layer->SetPixels(plane);
    layer->SetBlendChannels(blend);
    layer->SetOffset(IPoint{r.rect.left, r.rect.top});
    importLayerEffects(*layer, r, globalLight());
    Layer::ptr_t added(layer);
    const std::uint32_t id = document.AddLayer(added, parentId, 0, LayerGroup::Above);
    if (selectedLayerIds.empty() ? r.id == targetLayerIndex : selectedLayerIds.count(r.id) != 0)
        active.push_back(id);
}

} // namespace Orvik::Document::FileFormat
