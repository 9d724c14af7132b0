#pragma once
// Small helpers for building and reading channels element by element.

#include "processing/BaseDataProcessing.h"
#include "storage/DataChannel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvik::DataStorage::TestHelpers {

// Element (x, y) of channel as a double (integers raw, floats as stored).
inline double elementAt(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly pin(&ch, ch.tileNumber(x >> 6, y >> 6));
    const std::size_t i = std::size_t((y & 63) * 64 + (x & 63));
    switch (ch.type()) {
    case -1:
        return pin.dataAs<std::uint8_t>()[i];
    case -2:
        return pin.dataAs<std::uint16_t>()[i];
    default:
        return pin.dataAs<float>()[i];
    }
}

// Every element of a channel as a double, row by row, read with one pin
// per tile: for references that read many elements (elementAt pins a tile
// for each one, which dominates an unoptimised sanitizer run).
class Elements {
public:
    explicit Elements(const DataChannel& ch) : width_(ch.width()), height_(ch.height())
    {
        values_.resize(std::size_t(width_) * std::size_t(height_));
        for (int ty = 0; 64 * ty < height_; ++ty)
            for (int tx = 0; 64 * tx < width_; ++tx) {
                DataChannel::TileReadOnly pin(&ch, ch.tileNumber(tx, ty));
                const int x0 = 64 * tx, w = std::min(64, width_ - x0);
                for (int y = 64 * ty; y < std::min(height_, 64 * ty + 64); ++y) {
                    double* row = &values_[std::size_t(y) * std::size_t(width_) + std::size_t(x0)];
                    const std::size_t i = std::size_t(y & 63) * 64;
                    if (ch.type() == -1)
                        copyRow(pin.dataAs<std::uint8_t>() + i, w, row);
                    else if (ch.type() == -2)
                        copyRow(pin.dataAs<std::uint16_t>() + i, w, row);
                    else
                        copyRow(pin.dataAs<float>() + i, w, row);
                }
            }
    }
    double operator()(int x, int y) const { return values_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    template <class T> static void copyRow(const T* from, int n, double* to)
    {
        for (int i = 0; i < n; ++i)
            to[i] = double(from[i]);
    }
    int width_, height_;
    std::vector<double> values_;
};

// Writes f(x, y) into every element of rect (clipped to the channel), tile
// by tile and row by row within a tile: callers drawing random values rely
// on that order. A template, not a std::function: the call per element is
// most of a fill in unoptimised test code.
template <class F> void fill(DataChannel& ch, const IRect& rect, F&& f)
{
    const IRect r = IRect::intersected(rect, ch.rect());
    if (r.isEmpty())
        return;
    const int type = ch.type();
    for (int ty = r.top >> 6; ty <= (r.bottom - 1) >> 6; ++ty)
        for (int tx = r.left >> 6; tx <= (r.right - 1) >> 6; ++tx) {
            DataChannel::TileReadWrite pin(&ch, ch.tileNumber(tx, ty));
            std::uint8_t* bytes = pin.dataAs<std::uint8_t>();
            std::uint16_t* words = pin.dataAs<std::uint16_t>();
            float* floats = pin.dataAs<float>();
            const int x0 = std::max(r.left, tx * 64), x1 = std::min(r.right, tx * 64 + 64);
            for (int y = std::max(r.top, ty * 64); y < std::min(r.bottom, ty * 64 + 64); ++y) {
                const std::size_t row = std::size_t(y & 63) * 64;
                for (int x = x0; x < x1; ++x) {
                    const std::size_t i = row + std::size_t(x & 63);
                    const double v = f(x, y);
                    if (type == -1)
                        bytes[i] = std::uint8_t(v);
                    else if (type == -2)
                        words[i] = std::uint16_t(v);
                    else
                        floats[i] = float(v);
                }
            }
        }
}

template <class F> void fillAll(DataChannel& ch, F&& f)
{
    fill(ch, ch.rect(), f);
}

// One element of the given type holding v.
struct Value {
    alignas(8) unsigned char bytes[8] = {};
    Value(int type, double v)
    {
        if (type == -1) {
            std::uint8_t x = std::uint8_t(v);
            std::memcpy(bytes, &x, 1);
        } else if (type == -2) {
            std::uint16_t x = std::uint16_t(v);
            std::memcpy(bytes, &x, 2);
        } else {
            float x = float(v);
            std::memcpy(bytes, &x, 4);
        }
    }
    const void* get() const { return bytes; }
};

// A varied test pattern, 1..200, never uniform over a tile.
inline double pattern(int x, int y)
{
    return (x * 7 + y * 3) % 200 + 1;
}

// The destination argument of a driver call writing ch inside r.
inline DstArg dstArg(DataChannel& ch, const IRect& r, bool fillOutside = false, std::uint8_t fillValue = 0)
{
    DstArg d;
    d.channel = &ch;
    d.region = Region(r);
    d.fillOutside = fillOutside;
    d.fillValue = fillValue;
    return d;
}

} // namespace Orvik::DataStorage::TestHelpers
