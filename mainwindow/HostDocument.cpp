/*
 * Builds a layered document from one flat host image and hands it to the workspace. The image
 * gives the document its channels, depth, size and profile, and its transparency and the host's
 * selection become the foreground layer's mask. Three further layers hold a blank plane, a plane
 * of the background colour and the image itself. The layer ids and the source image are left in
 * DataUtils. The background colour is converted as a single pixel, which then fills a whole plane.
 */
#include "mainwindow/HostDocument.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"
#include "mainwindow/ClassifyLayers.h"
#include "mainwindow/DataUtils.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneFills.h"
#include "storage/Region.h"

#include <algorithm>
#include <vector>

namespace Orvik::MainWindow {

using namespace DataStorage;
using Document::DocumentData;
using Document::Layer;
using Document::LayerCombiner;
using Document::PlanePtr;
using Document::RasterLayer;

namespace {

// One pixel of the document's format holding the background colour, the
// colour converted once from working RGB into the document's profile.
std::vector<std::uint8_t> backgroundPixel(const BackgroundRgba& c, ChannelSet set, int type,
                                          const ProfileRef& profile, const PixelFormat& format)
{
    constexpr ChannelSet kRgbSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    const IRect one{0, 0, 1, 1};
    PixelPlane rgb(kRgbSet, kTypeFloat, ISize{1, 1});
    const float colour[3] = {float(c.red), float(c.green), float(c.blue)};
    rgb.fillRect(one, colour, PixelFormat(kRgbSet, kTypeFloat));
    PixelPlane pixel(set, type, ISize{1, 1}, profile);
    // The source has no profile and so counts as working RGB, while the target carries the
    // document's, so this copy does the conversion. Float input leaves rounding to the target's
    // type.
    copyData(pixel, rgb, one, IPoint{0, 0});
    // The RGB source has no alpha to copy, so it is set separately.
    if (pixel.hasChannel(kChAlpha)) {
        const float alpha = float(c.alpha);
        pixel.fillRect(one, &alpha, PixelFormat(ChannelSet::of(kChAlpha), kTypeFloat));
    }
    std::vector<std::uint8_t> out(std::size_t(format.pixelSize()));
    tGetData(pixel, one, out.data(), 0, format);
    return out;
}

// For the layers without a mask; the foreground is set up by hand because it needs one.
Layer::ptr_t newRasterLayer(const PixelPlane& plane, ChannelSet blend, const char* name)
{
    auto* layer = new RasterLayer;
    layer->SetPixels(PlanePtr::make(plane));
    layer->SetBlendChannels(blend);
    layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    layer->SetName(QLatin1String(name));
    return Layer::ptr_t(layer);
}

} // namespace

void buildHostDocument(::DataUtils& data, Document::WorkSpace& workspace, PixelPlane image,
                       const DataChannel* selection, const BackgroundRgba& background, const QString& fileName)
{
    // Must come before the image is stored or shared, so that the source, the document and the
    // layers all get the same profile.
    if (!image.profile())
        image.setProfile(Document::WorkSpace::WorkingProfile(colorModelOf(image.getChannels(kColorGroupMask))));
    data.source().assign(image);

    const ISize size = image.size();
    const IRect all = image.rect();
    DocumentData::ptr_t doc(new DocumentData);
    DocumentData* d = doc.data();
    d->SetChannels(image.getChannels());
    d->SetElementType(image.defaultType());
    d->SetSize(size.width, size.height);
    d->SetProfile(image.profile());

    // The foreground plane shares the image's channels until its alpha is written.
    PixelPlane foreground(image);
    // The mask has 8 bits whatever the image's depth; alpha of another type is converted.
    auto mask = Document::ChannelPtr::make(size, kTypeUInt8);
    const DataChannel* alpha = image.getChannel(kChAlpha);
    if (alpha && !isUniformMax(alpha)) {
        *mask.data() = DataChannel(*alpha, kTypeUInt8);
        // With the transparency now in the mask, a full alpha here keeps it from being applied
        // twice. The write detaches the channel, so the image keeps its own alpha for the source
        // and the Original layer.
        foreground.getWritableChannel(kChAlpha)->fillRectMax(all);
    } else {
        mask.data()->fillRectMax(all);
    }
    // A selection of another size cannot be matched pixel by pixel and is ignored.
    if (selection && selection->size() == size) {
        ProcessingPtr cut = createProcessing_invert_mul(kTypeUInt8, kTypeUInt8, selection->type());
        if (cut) {
            DstArg dst;
            // The mask is both target and first operand, so the selection is combined with what
            // the alpha left there.
            dst.channel = mask.data();
            dst.region = Region(all);
            applyProcessing(*cut, dst, SrcArg{mask.get(), 0, 0}, SrcArg{selection, 0, 0});
        }
    }

    const ChannelSet docSet = d->GetChannels();
    Layer::ptr_t fg(new RasterLayer);
    {
        auto* layer = static_cast<RasterLayer*>(fg.data());
        layer->SetPixels(PlanePtr::make(foreground));
        layer->SetMask(mask);
        layer->SetMaskLinked(true);
        // A raster layer without a combiner is never drawn.
        layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        layer->SetBlendChannels(ChannelSet(image.getChannels(kAllChannelsMask) | (1u << kChMask)));
        layer->SetName(QLatin1String(kForegroundLayerName));
    }
    // The next layer is added with this id and the colour layer with that of the blank one, so the
    // order of these calls matters.
    data.foregroundTag = d->AddLayer(fg, 0, 0, 1);

    PixelPlane blank(docSet, d->GetElementType(), size, d->GetProfile());
    Layer::ptr_t bg = newRasterLayer(blank, docSet, kBackgroundLayerName);
    data.backgroundTag = d->AddLayer(bg, 0, data.foregroundTag, 2);

    PixelPlane colour(docSet, d->GetElementType(), size, d->GetProfile());
    fillBackgroundPlane(colour, background);
    Layer::ptr_t bgColour = newRasterLayer(colour, docSet, kBackgroundColorLayerName);
    data.backgroundColorId = d->AddLayer(bgColour, 0, data.backgroundTag, 2);

    Layer::ptr_t original = newRasterLayer(image, docSet, kOriginalLayerName);
    data.originalTag = d->AddLayer(original, 0, 0, 1);

    Document::snapshots_t list;
    // The list takes its reference before doc gives up its own, which keeps the document alive in
    // between.
    list.documents.push_back({Document::UndoTreeDocument::ptr_t(d), QString()});
    doc.reset();
    workspace.SetDocuments(list, fileName, true);
}

void fillBackgroundPlane(PixelPlane& plane, const BackgroundRgba& colour)
{
    // The same format describes the pixel's bytes and the fill, so the two must not be chosen
    // separately.
    const PixelFormat format = plane.getPixelFormat(kAllChannelsMask);
    const std::vector<std::uint8_t> px =
        backgroundPixel(colour, plane.getChannels(), plane.defaultType(), plane.profile(), format);
    plane.fillRect(plane.rect(), px.data(), format);
}

} // namespace Orvik::MainWindow
