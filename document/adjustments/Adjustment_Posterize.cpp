/*
 * Divides the sample range into equal bands and replaces each colour sample by its band's output
 * level, the levels being spread evenly from 0 to 1. Apply checks the element type and colour
 * model, then run opens the channels and walks their tiles. Integer data goes through a table
 * filled from mapSample, while float data calls mapSample for each pixel. The level count is
 * limited both when it is read and when it is used.
 */
#include "document/adjustments/Adjustment_Posterize.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/TileWalk.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::Document {

using namespace DataStorage;
using TileWalk::Piece;

namespace {

// Maps one piece of a tile, with y1 and x1 excluded. Rows are 64 samples long, so column 3 of row
// 2 is at 2 * 64 + 3 = 131. The float branch does not touch lut, which is empty for that type.
template <class T> void mapTile(const T* s, T* d, const Piece& p, const T* lut, int levels)
{
    for (int y = p.y0; y < p.y1; ++y) {
        const int row = y * 64;
        if constexpr (sizeof(T) == 4) {
            for (int x = p.x0; x < p.x1; ++x)
                d[row + x] = Adjustment_Posterize::mapSample(s[row + x], 1, levels);
        } else {
            // Through a local row: byte stores could alias the table and the source.
            T out[64];
            const T* in = s + row + p.x0;
            const int n = p.x1 - p.x0;
            // The table has an entry for every value an integer T can hold, so the index needs no
            // check.
            for (int x = 0; x < n; ++x)
                out[x] = lut[in[x]];
            std::memcpy(d + row + p.x0, out, std::size_t(n) * sizeof(T));
        }
    }
}

template <class T>
void run(int levels, const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
         std::uint32_t colours, ProgressData* progress)
{
    const int type = AdjustmentSupport::typeCode<T>();
    // The same tile number addresses both planes, which works only if their sizes match.
    if (source.width() != destination.width() || source.height() != destination.height())
        return;
    std::vector<DataChannel::TileReadOnly> in;
    std::vector<DataChannel::TileReadWrite> out;
    // Every channel is checked before one is opened for writing, so a refusal leaves the
    // destination as it was.
    for (int id : ChannelSet(colours))
        if (!TileWalk::channelOfType(source, id, type) || !TileWalk::channelOfType(destination, id, type))
            return;
    for (int id : ChannelSet(colours)) {
        in.emplace_back(source.getChannel(id), -1);
        out.emplace_back(destination.getWritableChannel(id), -1);
    }
    std::vector<T> lut;
    if constexpr (sizeof(T) != 4) {
        const int F = sizeof(T) == 1 ? 255 : 65535;
        // One more than full scale, 256 or 65536 entries, so that F itself has a place.
        lut.resize(std::size_t(F) + 1);
        for (int s = 0; s <= F; ++s)
            lut[std::size_t(s)] = TileWalk::store<T>(Adjustment_Posterize::mapSample(float(s), F, levels) * float(F));
    }
    // Only the colour region reaches the destination.
    TileWalk::walk(region.colorRegion(), destination.rect(), (destination.width() + 63) >> 6, progress, true,
                   [&](const Piece& p) {
                       // All channels move to the same tile before the walk goes on. The tiles per
                       // row given to the walk are rounded up: a width of 130 gives 193 >> 6 = 3.
                       for (std::size_t c = 0; c < in.size(); ++c) {
                           in[c].switchTo(p.tile);
                           out[c].switchTo(p.tile);
                           mapTile(in[c].template dataAs<T>(), out[c].template dataAs<T>(), p, lut.data(), levels);
                       }
                   });
}

} // namespace

Adjustment_Posterize::Adjustment_Posterize()
{
    setObjectName(QStringLiteral("Posterize"));
}

Adjustment_Posterize::Adjustment_Posterize(const Adjustment_Posterize& o)
    : Adjustment(o), levels(o.levels), secondValue(o.secondValue)
{
}

Adjustment_Posterize* Adjustment_Posterize::Clone() const
{
    return new Adjustment_Posterize(*this);
}

int Adjustment_Posterize::clampLevels(int n)
{
    // mapSample divides by n - 1, so the lower limit has to stay above 1.
    return std::clamp(n, kMinLevels, kMaxLevels);
}

// Finds the band from n equal input widths but spaces the outputs by n - 1 steps, so the first
// band gives 0 and the last gives 1. With n = 4 and sample 128 of 255, d is 63.75 and x about
// 2.007, so b is 2; c is 85, and the result is 170 / 255, about 0.667.
float Adjustment_Posterize::mapSample(float s, int fullScale, int n)
{
    n = clampLevels(n);
    const float k = fullScale == 255 ? 0.003921569f : fullScale == 65535 ? 1.5259022e-05f : 1.f;
    const float c = 255.f / float(n - 1);
    const float d = 255.f / float(n);
    // The small subtraction puts a sample lying exactly on a band edge into the lower band: with n
    // = 5, sample 51 gives about 0.999 and stays in band 0. Zero turns slightly negative and is
    // lifted back below.
    float x = (TileWalk::clean(s) * k) * 255.f / d - 0.001f;
    // Bands above the last (float samples above 1) all end at 1.
    x = std::min(std::max(0.f, x), float(n));
    const int b = int(x);
    return std::min(1.f, std::max(0.f, float(b) * c / 255.f));
}

void Adjustment_Posterize::readParams(int& value, const SettingsGroupRO& group)
{
    // An absent value gives 4, the same count Reset sets.
    value = clampLevels(group.value(QStringLiteral("Levels"), 4).toInt());
}

void Adjustment_Posterize::writeParams(int value, SettingsGroupRW& group)
{
    group.setValue(QStringLiteral("Levels"), value);
}

void Adjustment_Posterize::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Posterize"));
    writeParams(levels, g);
}

void Adjustment_Posterize::Load(const SettingsGroupRO& group)
{
    readParams(levels, SettingsGroupRO(group, QStringLiteral("Posterize")));
}

void Adjustment_Posterize::Reset()
{
    levels = 4;
}

bool Adjustment_Posterize::IsEqual(const Adjustment& other) const
{
    // Unchecked cast: other must be an Adjustment_Posterize.
    return levels == static_cast<const Adjustment_Posterize&>(other).levels;
}

void Adjustment_Posterize::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                                 ProgressData* progress, Buffers*) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    const int type = destination.defaultType();
    // The dispatch below knows three codes: -1 for 8-bit, -2 for 16-bit and -3 for float. With
    // another code the destination is not written.
    if (type != -1 && type != -2 && type != -3)
        return;
    const std::uint32_t colours = std::uint32_t(region.channels()) & kColorGroupMask;
    if (!colours)
        return;
    const int model = AdjustmentSupport::colorModelOfSet(colours);
    if (model < 1 || model > 4) {
        // Not one whole colour model: nothing to band, the colours pass unchanged.
        TileWalk::passColour(source, destination, colours, region.colorRegion());
        return;
    }
    // Clamped once more because levels may hold a number that did not come through readParams.
    const int n = clampLevels(levels);
    if (type == -1)
        run<std::uint8_t>(n, source, destination, region, colours, progress);
    else if (type == -2)
        run<std::uint16_t>(n, source, destination, region, colours, progress);
    else
        run<float>(n, source, destination, region, colours, progress);
}

} // namespace Orvik::Document
