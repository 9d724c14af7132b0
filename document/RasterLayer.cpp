#include "document/RasterLayer.h"

#include "document/DocumentData.h"
#include "document/LayerVisitor.h"
#include "document/StorageFit.h"

#include <cstring>

namespace Orvik::Document {

using DataStorage::DataChannel;
using DataStorage::kChAlpha;

RasterLayer::RasterLayer()
{
    setObjectName(QStringLiteral("RasterLayer"));
}

RasterLayer::RasterLayer(const RasterLayer& o) : Layer(o), pixels_(o.pixels_) {}

RasterLayer* RasterLayer::Clone() const
{
    return new RasterLayer(*this);
}

const PlanePtr& RasterLayer::GetPixels() const
{
    return pixels_ ? pixels_ : Layer::GetPixels();
}

void RasterLayer::SetPixels(const PlanePtr& plane)
{
    if (plane && (plane->width() <= 0 || plane->height() <= 0))
        pixels_.reset();
    else
        pixels_ = plane;
    MarkPositionChanged();
}

void RasterLayer::CalcBounds(const IRect* area)
{
    UpdateBounds(pixels_ ? pixels_->getChannel(kChAlpha) : nullptr, area);
}

void RasterLayer::MoveBy(double dx, double dy)
{
    offset_.x += dx;
    offset_.y += dy;
    flags_ |= ContentToFit;
}

void RasterLayer::Validate(const DocumentData& document, std::uint32_t flags)
{
    validateBase(document, flags);
    if ((flags & 1) && !(flags_ & ContentToFit))
        return;
    const bool crop = flags_ & CropToDocument;
    flags_ &= ~std::uint32_t(ContentToFit | CropToDocument);
    fitContent(document, crop, false);
}

namespace {

template <class T> T scaleByMask(T v, std::uint8_t m);
template <> std::uint8_t scaleByMask(std::uint8_t v, std::uint8_t m)
{
    return std::uint8_t((unsigned(v) * m + 127) / 255);
}
template <> std::uint16_t scaleByMask(std::uint16_t v, std::uint8_t m)
{
    return std::uint16_t((std::uint32_t(v) * m + 127) / 255);
}
template <> float scaleByMask(float v, std::uint8_t m)
{
    return v * (float(m) / 255.0f);
}
template <> double scaleByMask(double v, std::uint8_t m)
{
    return v * (double(m) / 255.0);
}

template <class T> void multiplyTiles(DataChannel& alpha, const DataChannel& mask)
{
    for (int t = 0; t < alpha.tileCount(); ++t) {
        DataChannel::TileReadOnly m(&mask, t);
        std::uint8_t mv = 0;
        if (m.isUniform()) {
            m.value(&mv);
            if (mv == 255)
                continue;
            if (mv == 0) {
                alpha.fillTile(t, nullptr);
                continue;
            }
        }
        DataChannel::TileReadWrite a(&alpha, t, 1);
        T* data = a.dataAs<T>();
        const std::uint8_t* md = m.data();
        for (int i = 0; i < DataStorage::kTileElements; ++i)
            data[i] = scaleByMask(data[i], m.isUniform() ? mv : md[i]);
    }
}

} // namespace

void RasterLayer::ApplyMask()
{
    if (!pixels_ || !mask_ || !pixels_->hasChannel(kChAlpha))
        return;
    DataStorage::PixelPlane* plane = pixels_.detach();
    DataChannel* alpha = plane->getWritableChannel(kChAlpha);
    // The mask placed over the content, zero where it does not reach.
    DataChannel placed(alpha->size(), DataStorage::kTypeUInt8);
    const IPoint mo = Detail::floorPoint(maskOffset_), o = Detail::floorPoint(offset_);
    placed.copyRect(*mask_, mask_->rect(), {mo.x - o.x, mo.y - o.y});
    switch (alpha->type()) {
    case DataStorage::kTypeUInt8: multiplyTiles<std::uint8_t>(*alpha, placed); break;
    case DataStorage::kTypeUInt16: multiplyTiles<std::uint16_t>(*alpha, placed); break;
    case DataStorage::kTypeFloat: multiplyTiles<float>(*alpha, placed); break;
    case DataStorage::kTypeDouble: multiplyTiles<double>(*alpha, placed); break;
    default: return;
    }
    MarkPositionChanged();
}

void RasterLayer::Accept(LayerVisitor& visitor)
{
    visitor.VisitRasterLayer(this);
}

} // namespace Orvik::Document
