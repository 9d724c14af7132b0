#include "fileformats/native/OrvikAdjustments.h"

#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/native/RecordIO.h"

#include <array>

namespace Orvik::Document::FileFormat {

namespace {

// Counts come from the file: refuse them before anything is sized by them.
void requireLeft(const BaseReadWrite& s, std::uint64_t count, std::uint64_t itemSize)
{
    const qint64 left = bytesLeft(s);
    if (left < 0 || (itemSize != 0 && count > std::uint64_t(left) / itemSize))
        throwFileFormatError("Read beyond of file!");
}

void readLevels(BaseReadWrite& s, Adjustment& a)
{
    auto& levels = static_cast<Adjustment_Levels&>(a);
    const std::int32_t n = std::int32_t(s.readU32());
    if (n <= 0)
        return;
    requireLeft(s, std::uint64_t(n), 24);
    for (std::int32_t i = 0; i < n; ++i) {
        const int id = int(s.readU32());
        LevelsParams p;
        p.srcDark = s.readFloat();
        p.srcLight = s.readFloat();
        p.gamma = s.readFloat();
        p.dstDark = s.readFloat();
        p.dstLight = s.readFloat();
        levels.channels[id] = p;
    }
}

int writeLevels(BaseReadWrite& s, const Adjustment& a)
{
    const auto& levels = static_cast<const Adjustment_Levels&>(a);
    int n = s.writeU32(std::uint32_t(levels.channels.size()));
    for (const auto& [id, p] : levels.channels) {
        n += s.writeU32(std::uint32_t(id));
        n += s.writeFloat(p.srcDark);
        n += s.writeFloat(p.srcLight);
        n += s.writeFloat(p.gamma);
        n += s.writeFloat(p.dstDark);
        n += s.writeFloat(p.dstLight);
    }
    return n;
}

void readCurves(BaseReadWrite& s, Adjustment& a)
{
    auto& curves = static_cast<Adjustment_Curves&>(a);
    const std::int32_t n = std::int32_t(s.readU32());
    if (n <= 0)
        return;
    // Each entry holds at least its id, mode byte and two counts.
    requireLeft(s, std::uint64_t(n), 13);
    for (std::int32_t i = 0; i < n; ++i) {
        const int id = int(s.readU32());
        CurvesParams c;
        c.splineMode = s.readU8() != 0;
        const std::int32_t np = std::int32_t(s.readU32());
        const std::int32_t nt = std::int32_t(s.readU32());
        const std::uint64_t points = np > 0 ? std::uint64_t(np) : 0;
        const std::uint64_t table = nt > 0 ? std::uint64_t(nt) : 0;
        requireLeft(s, points * 2 + table, 4);
        c.points.reserve(std::size_t(points));
        for (std::uint64_t k = 0; k < points; ++k) {
            const float x = s.readFloat();
            const float y = s.readFloat();
            c.points.emplace_back(x, y);
        }
        c.penValues.reserve(std::size_t(table));
        for (std::uint64_t k = 0; k < table; ++k)
            c.penValues.push_back(s.readFloat());
        curves.channels[id] = std::move(c);
    }
}

int writeCurvesParams(BaseReadWrite& s, const Adjustment& a)
{
    const auto& curves = static_cast<const Adjustment_Curves&>(a);
    int n = s.writeU32(std::uint32_t(curves.channels.size()));
    for (const auto& [id, c] : curves.channels) {
        n += s.writeU32(std::uint32_t(id));
        n += s.writeU8(c.splineMode ? 1 : 0);
        n += s.writeU32(std::uint32_t(c.points.size()));
        n += s.writeU32(std::uint32_t(c.penValues.size()));
        for (const auto& [x, y] : c.points) {
            n += s.writeFloat(x);
            n += s.writeFloat(y);
        }
        for (float v : c.penValues)
            n += s.writeFloat(v);
    }
    return n;
}

void readBrightnessContrast(BaseReadWrite& s, Adjustment& a)
{
    auto& bc = static_cast<Adjustment_BrightnessContrast&>(a);
    bc.brightness = s.readDouble();
    bc.contrast = s.readDouble();
}

int writeBrightnessContrast(BaseReadWrite& s, const Adjustment& a)
{
    const auto& bc = static_cast<const Adjustment_BrightnessContrast&>(a);
    return s.writeDouble(bc.brightness) + s.writeDouble(bc.contrast);
}

void readNothing(BaseReadWrite&, Adjustment&) {}
int writeNothing(BaseReadWrite&, const Adjustment&)
{
    return 0;
}

// One row per kind whose class exists; the other codes join as their
// classes land.
const std::array<AdjustmentRecordKind, 4> kKinds{{
    {1, Adjustment::TypeLevels, readLevels, writeLevels},
    {2, Adjustment::TypeCurves, readCurves, writeCurvesParams},
    {4, Adjustment::TypeBrightnessContrast, readBrightnessContrast, writeBrightnessContrast},
    {6, Adjustment::TypeInvert, readNothing, writeNothing},
}};

} // namespace

const AdjustmentRecordKind* adjustmentKindByCode(std::uint32_t code)
{
    for (const AdjustmentRecordKind& k : kKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

const AdjustmentRecordKind* adjustmentKindByType(int type)
{
    for (const AdjustmentRecordKind& k : kKinds)
        if (k.type == type)
            return &k;
    return nullptr;
}

std::uint32_t readAdjustmentCode(BaseReadWrite& s)
{
    const std::uint32_t code = s.readU32();
    if (code == 15) {
        // Some writers followed the LUT code with 16; it belongs to no field.
        const qint64 at = s.pos();
        if (bytesLeft(s) >= 4 && s.readU32() != 16 && !s.seek(at))
            throwFileFormatError("Read beyond of file!");
    }
    return code;
}

int writeAdjustmentCode(BaseReadWrite& s, std::uint32_t code)
{
    return s.writeU32(code);
}

void readAdjustmentParams(BaseReadWrite& block, Adjustment& adjustment)
{
    if (const AdjustmentRecordKind* k = adjustmentKindByType(adjustment.GetType()))
        k->read(block, adjustment);
}

int writeAdjustmentParams(BaseReadWrite& stream, const Adjustment& adjustment)
{
    const AdjustmentRecordKind* k = adjustmentKindByType(adjustment.GetType());
    return k ? k->write(stream, adjustment) : 0;
}

} // namespace Orvik::Document::FileFormat
