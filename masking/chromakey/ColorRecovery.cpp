/*
 * Repairs the colours of partly transparent pixels by taking out the key colour mixed into them
 * and fading what colour cast remains. runColorRecovery checks that all planes fit together and
 * picks the alpha's element type, recoverTyped walks the tiles in parallel, and recoverPixel does
 * the arithmetic on 16-bit Lab values. The results go into the colour plane, either directly or
 * through a colour transform. Fully transparent and fully opaque pixels are not written, so the
 * plane must already hold their colours. The desaturation table has to be built beforehand, or
 * that step is skipped.
 */
#include "masking/chromakey/ColorRecovery.h"

#include "masking/chromakey/ChromaKernelParams.h"
#include "masking/chromakey/ChromaTileWalk.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Orvik::ns_ChromaKey {

using namespace DataStorage;

namespace {

// The middle of 0..65535, where the A and B channels carry no colour.
constexpr float kNeutral = 32767.5f;

// The negated test also turns NaN into 0. The result is a whole number from 0 to 65535, so later
// casts to 16 bits lose nothing.
float roundClamp16(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    const float r = std::floor(v + 0.5f);
    return r > 65535.0f ? 65535.0f : r;
}

// Interpolates linearly between table entries. With 3 entries and a = 0.75, x is 1.5 and the
// result lies halfway between entries 1 and 2. At a = 1 the last entry is returned directly, which
// avoids reading past the end. The table must not be empty.
float desatCurve(const std::vector<float>& table, float a)
{
    const int n = int(table.size());
    const float x = float(n - 1) * a;
    const int j = int(x);
    if (j < 0)
        return table[0];
    if (j < n - 1) {
        const float f = x - float(j);
        return (1.0f - f) * table[std::size_t(j)] + f * table[std::size_t(j) + 1];
    }
    return table[std::size_t(n - 1)];
}

// A 0..65535 value (or 0..1 for float) into an element of type.
void storeElement(int type, float unit16, std::uint8_t* dst)
{
    switch (type) {
    // Dividing by 257 maps 65535 exactly to 255. The added half rounds to nearest, and the upper
    // limit keeps 255.5 from overflowing the byte.
    case kTypeUInt8: {
        const float v = unit16 / 257.0f;
        *dst = std::uint8_t(std::min(255.0f, std::max(0.0f, v) + 0.5f));
        break;
    }
    case kTypeUInt16:
        *reinterpret_cast<std::uint16_t*>(dst) = std::uint16_t(std::min(65535.0f, std::max(0.0f, unit16)));
        break;
    default:
        *reinterpret_cast<float*>(dst) = unit16 / 65535.0f;
        break;
    }
}

// One colour channel to be written. The pointer stays null until every channel type has been
// checked.
struct Target {
    int id;
    int type;
    DataChannel* channel;
};

// Relies on the checks in runColorRecovery: the Lab and key channels are 16 bits wide and as large
// as the alpha, so one tile number and one element index fit them all. Returns false when the walk
// was cancelled; tiles finished by then stay changed.
template <class TA>
bool recoverTyped(const ChromaKernelParams& p, const PixelPlane& lab, const DataChannel& alpha,
                  const DataChannel* keyIndex, const PixelPlane* localKeys, std::vector<Target>& targets,
                  ProgressData* progress)
{
    const DataChannel& cl = *lab.getChannel(kChL);
    const DataChannel& ca = *lab.getChannel(kChA);
    const DataChannel& cb = *lab.getChannel(kChB);
    const PixelFormat inFormat = p.transform ? p.transform->inputFormat() : PixelFormat();
    const PixelFormat outFormat = p.transform ? p.transform->outputFormat() : PixelFormat();
    return walkTiles(alpha.rect(), alpha.width(), alpha.height(), progress, [&](const TileSpot& s) {
        // The pixels of this tile to rewrite, converted in one call.
        std::vector<int> spots;
        std::vector<std::uint8_t> in, out;
        std::vector<float> values;
        const int n = alpha.tileNumber(s.column, s.row);
        // A uniform tile that is fully transparent or fully opaque has nothing to recover and is
        // left before any tile data is opened.
        if (alpha.isTileUniform(n)) {
            TA v{};
            alpha.getTileValue(n, &v);
            if (!(v > TA(0)) || v >= unitMax<TA>())
                return;
        }
        DataChannel::TileReadOnly rAlpha(&alpha, n), rl(&cl, n), ra(&ca, n), rb(&cb, n);
        DataChannel::TileReadOnly rk, rkl, rka, rkb;
        // Local keys, one colour per pixel, take precedence over the index into the fixed keys.
        if (localKeys) {
            rkl = DataChannel::TileReadOnly(localKeys->getChannel(kChL), n);
            rka = DataChannel::TileReadOnly(localKeys->getChannel(kChA), n);
            rkb = DataChannel::TileReadOnly(localKeys->getChannel(kChB), n);
        } else if (keyIndex) {
            rk = DataChannel::TileReadOnly(keyIndex, n);
        }
        const TA* pAlpha = rAlpha.dataAs<TA>();
        const auto* pl = rl.dataAs<std::uint16_t>();
        const auto* pa = ra.dataAs<std::uint16_t>();
        const auto* pb = rb.dataAs<std::uint16_t>();
        const int ox = s.column * kTileSize, oy = s.row * kTileSize;
        for (int y = s.clip.top; y < s.clip.bottom; ++y)
            for (int x = s.clip.left; x < s.clip.right; ++x) {
                // Rows are a full kTileSize apart within a tile, even where the clip is narrower.
                const int e = (y - oy) * kTileSize + x - ox;
                const float a = float(pAlpha[e]) * unitScale<TA>();
                // Written as negations so that NaN is skipped too. This also guarantees that
                // recoverPixel never divides by zero.
                if (!(a > 0.0f) || !(a < 1.0f))
                    continue;
                float key[3] = {0.0f, 0.0f, 0.0f};
                if (localKeys) {
                    key[0] = rkl.dataAs<std::uint16_t>()[e];
                    key[1] = rka.dataAs<std::uint16_t>()[e];
                    key[2] = rkb.dataAs<std::uint16_t>()[e];
                } else if (p.keyCount > 0) {
                    // An index beyond the last key is limited to it, and without an index channel
                    // key 0 serves all pixels.
                    const int k = std::min(rk.isAttached() ? int(rk.dataAs<std::uint8_t>()[e]) : 0, p.keyCount - 1);
                    key[0] = p.keyL[k];
                    key[1] = p.keyA[k];
                    key[2] = p.keyB[k];
                }
                float v[3] = {float(pl[e]), float(pa[e]), float(pb[e])};
                recoverPixel(p, a, key, v);
                // The two lists run in parallel: pixel i of the list has its L, A and B at values
                // 3i, 3i + 1 and 3i + 2.
                spots.push_back(e);
                values.insert(values.end(), v, v + 3);
            }
        // Leaves before any writer is opened, so tiles without edge pixels are not touched in the
        // colour plane.
        if (spots.empty())
            return;

        std::vector<DataChannel::TileReadWrite> writers;
        writers.reserve(targets.size());
        for (const Target& t : targets)
            writers.emplace_back(t.channel, n);
        // Without a transform the values are stored as Lab. Subtracting kChL turns the channel id
        // into 0, 1 or 2, and targets with other ids are skipped.
        if (!p.transform) {
            for (std::size_t i = 0; i < spots.size(); ++i)
                for (std::size_t t = 0; t < targets.size(); ++t) {
                    const int c = targets[t].id - kChL;
                    if (c < 0 || c > 2)
                        continue;
                    storeElement(targets[t].type, values[3 * i + std::size_t(c)],
                                 writers[t].data() + std::size_t(spots[i]) * std::size_t(elementSize(targets[t].type)));
                }
            return;
        }
        const int inSize = inFormat.pixelSize(), outSize = outFormat.pixelSize();
        // Zero-filled, so input channels other than the three Lab ones have a defined value.
        in.assign(spots.size() * std::size_t(inSize), 0);
        out.assign(spots.size() * std::size_t(outSize), 0);
        const int slot[3] = {p.posL, p.posA, p.posB};
        for (std::size_t i = 0; i < spots.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                const std::uint16_t v = std::uint16_t(values[3 * i + std::size_t(c)]);
                // Copied bytewise because the packed format need not align its 16-bit elements.
                std::memcpy(in.data() + i * std::size_t(inSize) + std::size_t(inFormat.offset(slot[c])), &v, 2);
            }
        // One call converts all collected pixels of the tile. Tiles run on several workers at
        // once, so convert has to cope with parallel calls on the same transform.
        p.transform->convert(in.data(), out.data(), int(spots.size()));
        for (std::size_t t = 0; t < targets.size(); ++t) {
            const int j = outFormat.indexOf(targets[t].id);
            if (j < 0)
                continue;
            const int size = elementSize(targets[t].type);
            // The bytes are copied unconverted, so a target whose type differs from the
            // transform's output is left as it was.
            if (outFormat.entry(j).type != targets[t].type)
                continue;
            for (std::size_t i = 0; i < spots.size(); ++i)
                std::memcpy(writers[t].data() + std::size_t(spots[i]) * std::size_t(size),
                            out.data() + i * std::size_t(outSize) + std::size_t(outFormat.offset(j)), std::size_t(size));
        }
    });
}

} // namespace

// A pixel is taken as a mix, a * foreground + (1 - a) * key, and solved for the foreground;
// decontamination sets how far to move towards that. With a = 0.5, value 30000 and key 40000 the
// foreground is 20000, and a decontamination of 0.5 gives 25000. The alpha must be above 0.
void recoverPixel(const ChromaKernelParams& p, float a, const float key[3], float lab[3])
{
    if (p.decontamination > 0.0f) {
        for (int c = 0; c < 3; ++c)
            lab[c] += ((lab[c] - (1.0f - a) * key[c]) / a - lab[c]) * p.decontamination;
    }
    // Scales the distance of A and B from neutral and leaves L alone: a factor of 1 changes
    // nothing, 0 gives grey.
    if (p.desaturation > 0.0f && !p.desatTable.empty()) {
        const float c = desatCurve(p.desatTable, a);
        lab[1] = (lab[1] - kNeutral) * c + kNeutral;
        lab[2] = (lab[2] - kNeutral) * c + kNeutral;
    }
    // Clamped only after both steps, so an overshoot from the first can still be pulled back by
    // the second.
    for (int c = 0; c < 3; ++c)
        lab[c] = roundClamp16(lab[c]);
}

bool runColorRecovery(const ChromaKernelParams& params, const PixelPlane& lab, const DataChannel& alpha,
                      const DataChannel* keyIndex, const PixelPlane* localKeys, PixelPlane& colorPlane,
                      ProgressData* progress)
{
    for (int id : {int(kChL), int(kChA), int(kChB)}) {
        const DataChannel* c = lab.getChannel(id);
        if (!c || c->type() != kTypeUInt16 || c->size() != alpha.size())
            return false;
        if (localKeys) {
            const DataChannel* k = localKeys->getChannel(id);
            if (!k || k->type() != kTypeUInt16 || k->size() != alpha.size())
                return false;
        }
    }
    // An unfitting index channel is no error; it is dropped, and the pixels then use key 0 unless
    // local keys are given.
    if (keyIndex && (keyIndex->type() != kTypeUInt8 || keyIndex->size() != alpha.size()))
        keyIndex = nullptr;
    if (colorPlane.size() != alpha.size())
        return false;
    std::vector<Target> targets;
    // Collects and checks all types first, so an unsupported one returns before any channel is
    // made writable.
    for (int id : colorPlane.getChannels(kColorChannels)) {
        const int type = colorPlane.getChannelType(id);
        if (type != kTypeUInt8 && type != kTypeUInt16 && type != kTypeFloat)
            return false;
        targets.push_back({id, type, nullptr});
    }
    if (targets.empty())
        return false;
    for (Target& t : targets)
        t.channel = colorPlane.getWritableChannel(t.id);
    if (params.transform && (params.transform->inputFormat().count() == 0 ||
                             params.transform->inputFormat().pixelSize() <= 0 ||
                             params.transform->outputFormat().count() == 0))
        return false;

    switch (alpha.type()) {
    case kTypeUInt8:
        return recoverTyped<std::uint8_t>(params, lab, alpha, keyIndex, localKeys, targets, progress);
    case kTypeUInt16:
        return recoverTyped<std::uint16_t>(params, lab, alpha, keyIndex, localKeys, targets, progress);
    case kTypeFloat:
        return recoverTyped<float>(params, lab, alpha, keyIndex, localKeys, targets, progress);
    default:
        return false;
    }
}

// Fills a power curve from 0 to 1 using the desaturation at the time of the call, so it must be
// built again when that changes. At least two entries are made, which keeps the divisor above
// zero. With n = 3 and desaturation 0.2 the power is 2 and the entries are 0, 0.25 and 1: the more
// transparent a pixel, the more colour it loses.
void ChromaKernelParams::buildDesatTable(int n)
{
    desatTable.assign(std::size_t(n > 1 ? n : 2), 0.0f);
    const double power = 1.0 + 5.0 * double(desaturation);
    const double last = double(desatTable.size() - 1);
    for (std::size_t i = 0; i < desatTable.size(); ++i)
        desatTable[i] = float(std::pow(double(i) / last, power));
}

} // namespace Orvik::ns_ChromaKey
