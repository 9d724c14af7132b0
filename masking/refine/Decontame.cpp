/*
 * Rewrites the colours of partly transparent pixels from a 16-bit Lab plane into the output,
 * leaving output pixels under zero or full mask values untouched. runDecontame checks the planes
 * and picks a DecontContext by the output's element type; run sorts out the tiles, treatTile
 * computes the colours and storePixel writes them. A tile number and an index inside the tile
 * address the same pixel in the mask, the Lab plane and the output. The context keeps a reference
 * to the DecontameParams, which must outlive it.
 */
#include "masking/refine/Decontame.h"

#include "masking/refine/RefineCommon.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace Orvik::ns_RefineEdge {

using namespace DataStorage;

// The power grows with the desaturation: 20 % gives 5 * 0.2 + 1 = 2, so a half transparent pixel
// keeps about 0.25 of its colour, and 100 % gives 6, which keeps about 0.016.
DecontameParams::DecontameParams(int decontaminationPercent, int desaturatePercent, TransformRef xform)
    : decontamination(float(decontaminationPercent) / 100.0f),
      desaturation(float(desaturatePercent) / 100.0f),
      transform(std::move(xform))
{
    if (desaturation > 0.0f) {
        table.resize(1000);
        const float power = 5.0f * desaturation + 1.0f;
        for (int i = 0; i < 1000; ++i)
            table[std::size_t(i)] = std::pow(float(i) / 999.0f, power);
    }
}

void DecontameParams::release()
{
    // clear alone keeps the capacity, so shrink_to_fit asks for the memory back. With the table
    // empty, tableAt answers 1, a factor that leaves the colours as they are.
    table.clear();
    table.shrink_to_fit();
    transform = TransformRef();
}

float DecontameParams::tableAt(float x) const
{
    const int n = int(table.size());
    if (n == 0)
        return 1.0f;
    // Written as a negation so that NaN also ends here instead of reaching the cast to int.
    if (!(x > 0.0f))
        return table.front();
    const float pos = x * float(n - 1);
    const int i = int(pos);
    // At x = 1 the position is 999, the last entry, and interpolating would read one past the end.
    if (i >= n - 1)
        return table.back();
    const float f = pos - float(i);
    return (1.0f - f) * table[std::size_t(i)] + f * table[std::size_t(i) + 1];
}

namespace {

constexpr ChannelSet kColourIds(0x1FFEu); // ids 1 to 12

template <class A> constexpr float alphaFull()
{
    if constexpr (std::is_same_v<A, float>)
        return 1.0f;
    else
        return float(std::numeric_limits<A>::max());
}

// Integer types are rounded and saturated, since converting an out-of-range float to them is
// undefined; float samples pass unclamped.
template <class T> T storeSample(float v)
{
    if constexpr (std::is_same_v<T, float>) {
        return v;
    } else {
        constexpr float full = float(std::numeric_limits<T>::max());
        const float r = std::floor(v + 0.5f);
        return T(r < 0.0f ? 0.0f : (r > full ? full : r));
    }
}

// Rounds ahead of storePixel, whose cast to 16 bits for the transform would otherwise cut off the
// fraction.
float round16(float v)
{
    const float r = std::floor(v + 0.5f);
    return r < 0.0f ? 0.0f : (r > 65535.0f ? 65535.0f : r);
}

} // namespace

// Scales 16-bit Lab to the range of T. For 8-bit, 65535 = 255 * 257, so full scale lands exactly
// on 255.
template <class T> float DecontContext<T>::outputScale()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return 1.0f / 257.0f;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return 1.0f;
    else
        return 1.0f / 65535.0f;
}

// Opens one writer for each colour entry of the output, in the order of its pixel format;
// storePixel relies on that order. The Lab positions are looked up only without a transform,
// because with one the writers simply take its output samples in turn.
template <class T>
DecontContext<T>::DecontContext(const PixelPlane& lab, const DataChannel& mask, PixelPlane& output,
                                DecontameParams& params)
    : mask_(&mask), params_(params)
{
    for (int c = 0; c < 3; ++c) {
        labChannels_[c] = lab.getChannel(kChL + c);
        labReaders_[c] = DataChannel::TileReadOnly(labChannels_[c], -1);
    }
    const PixelFormat format = output.getPixelFormat(kColourIds);
    for (int i = 0; i < format.count(); ++i) {
        DataChannel* ch = output.getWritableChannel(format.entry(i).id);
        writerChannels_.push_back(ch);
        writers_.emplace_back(ch, -1);
    }
    if (!params_.transform) {
        lEntry_ = format.indexOf(kChL);
        aEntry_ = format.indexOf(kChL + 1);
        bEntry_ = format.indexOf(kChL + 2);
    }
}

template <class T> DecontContext<T>::~DecontContext()
{
    writers_.clear();
    for (int c = 2; c >= 0; --c)
        labReaders_[c] = DataChannel::TileReadOnly();
}

template <class T> void DecontContext<T>::storePixel(int n, int i, float l, float a, float b)
{
    // Neighbouring pixels mostly share a tile, so the writers switch only when the tile number
    // changes.
    for (std::size_t j = 0; j < writers_.size(); ++j)
        if (writers_[j].tileNum() != n)
            writers_[j].switchTo(n);
    if (params_.transform) {
        params_.inputPixel[params_.lIndex] = std::uint16_t(l);
        params_.inputPixel[params_.aIndex] = std::uint16_t(a);
        params_.inputPixel[params_.bIndex] = std::uint16_t(b);
        params_.transform->convert(params_.inputPixel, params_.outputPixel, 1);
        // The transform must deliver samples of type T in writer order. The cap keeps the copy
        // inside the 50-byte scratch pixel: 50 samples for 8-bit, 25 for 16-bit, 12 for float.
        const std::size_t count = std::min(writers_.size(), sizeof(params_.outputPixel) / sizeof(T));
        for (std::size_t j = 0; j < count; ++j) {
            T v;
            std::memcpy(&v, params_.outputPixel + j * sizeof(T), sizeof(T));
            writers_[j].template dataAs<T>()[i] = v;
        }
        return;
    }
    const float scale = outputScale();
    const int entries[3] = {lEntry_, aEntry_, bEntry_};
    const float values[3] = {l, a, b};
    for (int c = 0; c < 3; ++c)
        if (entries[c] >= 0)
            writers_[std::size_t(entries[c])].template dataAs<T>()[i] = storeSample<T>(values[c] * scale);
}

// A is the mask's element type, independent of the output type T. The whole tile is treated,
// clipped to the mask but not to the rectangle given to run: a rectangle over columns 10 to 20
// still changes columns 0 to 63.
template <class T>
template <class A>
void DecontContext<T>::treatTile(int n, bool uniformPartial, const DataChannel::TileReadOnly& alpha)
{
    for (int c = 0; c < 3; ++c)
        labReaders_[c].switchTo(n);
    const IRect tr = mask_->tileRect(n);
    const IRect r = tr.intersected(mask_->rect());
    const A* pa = alpha.dataAs<A>();
    const bool work = params_.decontamination > 0.0f || params_.desaturation > 0.0f;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const int i = (y - tr.top) * 64 + (x - tr.left);
            const A av = pa[i];
            // In a uniform tile run has already found the shared value to be partial, so the test
            // is needed only for mixed tiles.
            if (!uniformPartial && !(av != A(0) && av != A(alphaFull<A>())))
                continue;
            float l = labReaders_[0].dataAs<std::uint16_t>()[i];
            float a = labReaders_[1].dataAs<std::uint16_t>()[i];
            float b = labReaders_[2].dataAs<std::uint16_t>()[i];
            if (work) {
                if (params_.desaturation > 0.0f) {
                    // Scales the distance of a and b from the neutral middle and leaves L alone.
                    // With 20 % and an 8-bit mask value of 128, e is about 0.252, so a = 40000
                    // becomes 7232.5 * 0.252 + 32767.5, about 34590.
                    const float e = params_.tableAt(float(av) / alphaFull<A>());
                    a = (a - neutral_) * e + neutral_;
                    b = (b - neutral_) * e + neutral_;
                }
                l = round16(l);
                a = round16(a);
                b = round16(b);
            }
            storePixel(n, i, l, a, b);
        }
    }
}

template <class T> bool DecontContext<T>::run(const IRect& rect, ProgressData* progress)
{
    const IRect area = rect.intersected(mask_->rect());
    if (area.isEmpty())
        return true;
    const int c0 = area.left / 64, c1 = (area.right - 1) / 64;
    const int r0 = area.top / 64, r1 = (area.bottom - 1) / 64;
    if (progress)
        progress->setStepCount((c1 - c0 + 1) * (r1 - r0 + 1));
    for (int row = r0; row <= r1; ++row) {
        for (int col = c0; col <= c1; ++col) {
            const int n = mask_->tileNumber(col, row);
            const DataChannel::TileReadOnly alpha(mask_, n);
            bool skip = false;
            bool uniformPartial = false;
            if (alpha.isUniform()) {
                // A double is large enough for a sample of each mask type; memcpy then reads back
                // just the bytes of the real type.
                double raw = 0;
                alpha.value(&raw);
                switch (mask_->type()) {
                case kTypeUInt8: {
                    std::uint8_t v;
                    std::memcpy(&v, &raw, 1);
                    skip = v == 0 || v == 255;
                    break;
                }
                case kTypeUInt16: {
                    std::uint16_t v;
                    std::memcpy(&v, &raw, 2);
                    skip = v == 0 || v == 65535;
                    break;
                }
                default: {
                    float v;
                    std::memcpy(&v, &raw, 4);
                    skip = v == 0.0f || v == 1.0f;
                    break;
                }
                }
                uniformPartial = !skip;
            }
            if (!skip) {
                switch (mask_->type()) {
                case kTypeUInt8:
                    treatTile<std::uint8_t>(n, uniformPartial, alpha);
                    break;
                case kTypeUInt16:
                    treatTile<std::uint16_t>(n, uniformPartial, alpha);
                    break;
                default:
                    treatTile<float>(n, uniformPartial, alpha);
                    break;
                }
            }
            // Skipped tiles count as steps too, since the step count covers the full grid of
            // tiles.
            if (progress) {
                progress->step();
                if (stopRequested(progress))
                    return false;
            }
        }
    }
    return true;
}

template class DecontContext<std::uint8_t>;
template class DecontContext<std::uint16_t>;
template class DecontContext<float>;

bool runDecontame(const PixelPlane& lab, const DataChannel& mask, PixelPlane& output, DecontameParams& params,
                  const IRect& rect, ProgressData* progress)
{
    for (int c = 0; c < 3; ++c)
        if (!lab.getChannel(kChL + c) || lab.getChannelType(kChL + c) != kTypeUInt16)
            throw std::invalid_argument("runDecontame: the image must hold 16-bit Lab");
    if (mask.type() != kTypeUInt8 && mask.type() != kTypeUInt16 && mask.type() != kTypeFloat)
        throw std::invalid_argument("runDecontame: the mask must be 8-bit, 16-bit or float");
    // Equal sizes are required because one tile number is used for all the planes. The checks come
    // before a context opens its writers, so a throw from here leaves the output as it was.
    if (lab.size() != mask.size() || output.size() != mask.size())
        throw std::invalid_argument("runDecontame: the planes and the mask differ in size");
    switch (output.defaultType()) {
    case kTypeUInt8:
        return DecontContext<std::uint8_t>(lab, mask, output, params).run(rect, progress);
    case kTypeUInt16:
        return DecontContext<std::uint16_t>(lab, mask, output, params).run(rect, progress);
    case kTypeFloat:
        return DecontContext<float>(lab, mask, output, params).run(rect, progress);
    default:
        throw std::invalid_argument("runDecontame: the result colours must be 8-bit, 16-bit or float");
    }
}

} // namespace Orvik::ns_RefineEdge
