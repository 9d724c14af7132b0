/*
 * Converts the parameters of adjustment layers to and from their binary blocks. A constant table
 * pairs each native code with a type id, a reader and a writer; the two lookups scan it, and the
 * block functions at the end dispatch through the row that matches the adjustment's own type.
 * Readers fill an adjustment that already exists, and since no field is labelled, the sequence of
 * read calls is the layout. Counts of levels, curves and LUT values are checked against the bytes
 * left before they are used. Numbers that are not finite are replaced once a reader returns, and
 * writers return how many bytes they wrote.
 */
#include "fileformats/native/OrvikAdjustments.h"

#include "color/ColorExchange.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "document/adjustments/Adjustment_ColorBalance.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_LUT3D.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/Adjustment_Posterize.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "document/adjustments/Adjustment_VibranceSaturation.h"
#include "document/adjustments/LUTLibrary.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/native/RecordIO.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {

// Counts come from the file: refuse them before anything is sized by them.
void requireLeft(const BaseReadWrite& s, std::uint64_t count, std::uint64_t itemSize)
{
    // The limit is divided instead of multiplying the count, so a huge count cannot wrap around.
    // With 100 bytes left and items of 24 bytes, 100 / 24 is 4: a count of 4 passes and 5 is
    // refused. The negative check comes first because the cast to unsigned would turn -1 into an
    // enormous limit.
    const qint64 left = bytesLeft(s);
    if (left < 0 || (itemSize != 0 && count > std::uint64_t(left) / itemSize))
        throwFileFormatError("Read beyond of file!");
}

// Merges the stored channels into the adjustment: channels the block does not name keep their
// present values, and a repeated id ends with its last entry.
void readLevels(BaseReadWrite& s, Adjustment& a)
{
    auto& levels = static_cast<Adjustment_Levels&>(a);
    // Taken as signed so that a count with the top bit set counts as none: 0xFFFFFFFF becomes -1
    // and the channels stay as they were.
    const std::int32_t n = std::int32_t(s.readU32());
    if (n <= 0)
        return;
    // An entry is the id plus five floats, 6 * 4 = 24 bytes. Adding a field to the loop changes
    // this number too.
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

// A count and then 24 bytes per channel, so two channels give 4 + 48 = 52 bytes. The field order
// has to stay that of readLevels.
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

// Each entry holds an id, a mode byte, both list lengths, the points as x and y pairs, and then
// the pen table. An entry is built in a local and moved into the map when complete, so a read that
// throws midway leaves that channel as it was, while earlier entries are already stored.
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
        // Negative counts become 0 before they are widened; a direct conversion of -1 to 64 bits
        // would give the largest possible count. With both values below 2^31, the sum checked next
        // cannot overflow.
        const std::uint64_t points = np > 0 ? std::uint64_t(np) : 0;
        const std::uint64_t table = nt > 0 ? std::uint64_t(nt) : 0;
        // A point takes two floats and a table value one. For 3 points and 256 table values that
        // is 262 floats, so 1048 bytes must be left.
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

// Both list lengths go out before either list, because readCurves checks the two together before
// it reserves memory.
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

// Two doubles, 16 bytes in all; reading them as floats would take the halves of the first value
// for both fields.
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

// Kinds without parameters still need real functions, since the dispatchers call through the
// table's pointers without testing them for null.
void readNothing(BaseReadWrite&, Adjustment&) {}
int writeNothing(BaseReadWrite&, const Adjustment&)
{
    return 0;
}

void readVibranceSaturation(BaseReadWrite& s, Adjustment& a)
{
    auto& vs = static_cast<Adjustment_VibranceSaturation&>(a);
    vs.vibrance = s.readDouble();
    vs.saturation = s.readDouble();
}

int writeVibranceSaturation(BaseReadWrite& s, const Adjustment& a)
{
    const auto& vs = static_cast<const Adjustment_VibranceSaturation&>(a);
    return s.writeDouble(vs.vibrance) + s.writeDouble(vs.saturation);
}

// The colorize values and the seven ranges take 212 bytes; older files kept
// the ranges alone (196 bytes).
constexpr qint64 kOlderHueSaturationBytes = 196;

// The layout carries no version: it is told apart by the bytes left. The block must therefore be a
// window on this record alone, positioned at its start; trailing bytes from elsewhere would make
// an older record look like a newer one.
void readHueSaturation(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_HueSaturation&>(a).params;
    // Seven ranges of seven floats take 196 bytes. A 212-byte block goes to the else branch, which
    // uses 16 bytes and leaves exactly 196 for the ranges. An older block sets the four colorize
    // fields explicitly, so values already in the object do not survive.
    if (bytesLeft(s) <= kOlderHueSaturationBytes) {
        p.colorize = false;
        p.hueColorize = 0.f;
        p.saturationColorize = 0.25f;
        p.lightnessColorize = 0.f;
    } else {
        p.colorize = s.readU32() != 0;
        p.hueColorize = s.readFloat();
        p.saturationColorize = s.readFloat();
        p.lightnessColorize = s.readFloat();
    }
    for (Adjustment_HueSaturation::sRange& r : p.ranges) {
        r.hue = s.readFloat();
        r.saturation = s.readFloat();
        r.lightness = s.readFloat();
        r.edge0 = s.readFloat();
        r.edge1 = s.readFloat();
        r.edge2 = s.readFloat();
        r.edge3 = s.readFloat();
    }
}

// Writes the longer layout even when colorize is off, because the reader would take a block of 196
// bytes for the older form.
int writeHueSaturation(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_HueSaturation&>(a).params;
    int n = s.writeU32(p.colorize ? 1 : 0);
    n += s.writeFloat(p.hueColorize);
    n += s.writeFloat(p.saturationColorize);
    n += s.writeFloat(p.lightnessColorize);
    for (const Adjustment_HueSaturation::sRange& r : p.ranges)
        for (float v : {r.hue, r.saturation, r.lightness, r.edge0, r.edge1, r.edge2, r.edge3})
            n += s.writeFloat(v);
    return n;
}

// A flag and nine signed numbers, three for each tonal range. They travel as unsigned words and
// the cast restores the sign: 0xFFFFFFF6 becomes -10.
void readColorBalance(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_ColorBalance&>(a).params;
    p.preserveLuminosity = s.readU32() != 0;
    for (int* range : {p.shadows, p.midtones, p.highlights})
        for (int c = 0; c < 3; ++c)
            range[c] = std::int32_t(s.readU32());
}

int writeColorBalance(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_ColorBalance&>(a).params;
    int n = s.writeU32(p.preserveLuminosity ? 1 : 0);
    for (const int* range : {p.shadows, p.midtones, p.highlights})
        for (int c = 0; c < 3; ++c)
            n += s.writeU32(std::uint32_t(range[c]));
    return n;
}

void readThreshold(BaseReadWrite& s, Adjustment& a)
{
    static_cast<Adjustment_Threshold&>(a).threshold = std::int32_t(s.readU32());
}

int writeThreshold(BaseReadWrite& s, const Adjustment& a)
{
    return s.writeU32(std::uint32_t(static_cast<const Adjustment_Threshold&>(a).threshold));
}

void readPosterize(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_Posterize&>(a);
    p.levels = std::int32_t(s.readU32());
    p.secondValue = std::int32_t(s.readU32());
}

int writePosterize(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_Posterize&>(a);
    return s.writeU32(std::uint32_t(p.levels)) + s.writeU32(std::uint32_t(p.secondValue));
}

void readBlackAndWhite(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_BlackAndWhite&>(a).params;
    p.coloration = s.readFloat();
    p.hue = s.readFloat();
    p.saturation = s.readFloat();
    for (float& w : p.weights)
        w = s.readFloat();
}

int writeBlackAndWhite(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_BlackAndWhite&>(a).params;
    int n = s.writeFloat(p.coloration) + s.writeFloat(p.hue) + s.writeFloat(p.saturation);
    for (float w : p.weights)
        n += s.writeFloat(w);
    return n;
}

void readPhotoFilter(BaseReadWrite& s, Adjustment& a)
{
    auto& f = static_cast<Adjustment_PhotoFilter&>(a);
    f.density = std::int32_t(s.readU32());
    f.filterIndex = std::int32_t(s.readU32());
    f.useFilter = s.readU32() != 0;
    f.preserveLuminosity = s.readU32() != 0;
    // The stored alpha byte is not used: the filter colour is opaque.
    const std::uint32_t argb = s.readU32();
    // Red, green and blue sit in the three lower bytes: 0x80FF8000 gives 255, 128 and 0, and the
    // 0x80 on top is dropped.
    f.color = QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF));
}

int writePhotoFilter(BaseReadWrite& s, const Adjustment& a)
{
    const auto& f = static_cast<const Adjustment_PhotoFilter&>(a);
    int n = s.writeU32(std::uint32_t(f.density));
    n += s.writeU32(std::uint32_t(f.filterIndex));
    n += s.writeU32(f.useFilter ? 1 : 0);
    n += s.writeU32(f.preserveLuminosity ? 1 : 0);
    // QColor::rgba packs alpha, red, green and blue from the top byte down, which is the
    // arrangement the reader's shifts take apart.
    return n + s.writeU32(std::uint32_t(f.color.rgba()));
}

// Unlike std::clamp, which would pass NaN through, this yields a number inside the range for every
// input. With bounds 0 and 1, 1.7 gives 1, minus infinity gives 0 and plus infinity gives 1.
float finiteIn(float v, float lo, float hi)
{
    return v >= lo ? std::min(v, hi) : lo; // NaN gives lo
}

// The gradient is read and repaired in a local and assigned last, so a read that throws leaves the
// previous gradient in place.
void readGradientMapSolid(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_GradientMapSolid&>(a).params;
    p.useAlpha = s.readU32() != 0;
    p.smoothness = s.readFloat();
    DataStorage::GradientData gradient;
    readGradient(s, gradient);
    // As the settings reader leaves them: positions 0..1 and opacities
    // 0..100, stops in order, so the evaluation finds its keys.
    for (DataStorage::GradientData::Stop& stop : gradient.stops) {
        stop.position = finiteIn(stop.position, 0.f, 1.f);
        stop.opacity = std::clamp(stop.opacity, 0, 100);
    }
    // Positions have to be free of NaN by now, as NaN would break the ordering that sorting relies
    // on. The sort is stable because two stops at one position form a hard edge whose sides depend
    // on their order: with positions 0.5 (A), NaN and 0.5 (B), the NaN has become 0 and goes
    // first, and A still precedes B.
    std::stable_sort(gradient.stops.begin(), gradient.stops.end(),
                     [](const auto& x, const auto& y) { return x.position < y.position; });
    p.gradient = gradient;
}

int writeGradientMapSolid(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_GradientMapSolid&>(a).params;
    int n = s.writeU32(p.useAlpha ? 1 : 0);
    n += s.writeFloat(p.smoothness);
    return n + writeGradient(s, p.gradient);
}

// Each channel's maximum is stored before its minimum. The writer lists the fields in the same
// order, and a change to one list must be made in the other.
void readGradientMapNoise(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_GradientMapNoise&>(a).params;
    p.colorModelType = s.readU32();
    p.seed = std::int32_t(s.readU32());
    p.useTransparency = s.readU32() != 0;
    // Bounds and roughness as the settings reader limits them: NaN would
    // reach every table entry.
    for (float* v : {&p.channel1Max, &p.channel1Min, &p.channel2Max, &p.channel2Min, &p.channel3Max,
                     &p.channel3Min})
        *v = finiteIn(s.readFloat(), 0.f, 1.f);
    // Limited to 0..100, not 0..1 like the bounds: 250 becomes 100, while -5 and NaN become 0.
    p.roughness = finiteIn(s.readFloat(), 0.f, 100.f);
}

int writeGradientMapNoise(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_GradientMapNoise&>(a).params;
    int n = s.writeU32(p.colorModelType);
    n += s.writeU32(std::uint32_t(p.seed));
    n += s.writeU32(p.useTransparency ? 1 : 0);
    for (float v : {p.channel1Max, p.channel1Min, p.channel2Max, p.channel2Min, p.channel3Max, p.channel3Min,
                    p.roughness})
        n += s.writeFloat(v);
    return n;
}

// No count is stored. The shape of the ranges member alone decides how many floats are read, so
// resizing it changes the format.
void readSelectiveColor(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_SelectiveColor&>(a).params;
    p.relative = s.readU32() != 0;
    for (auto& range : p.ranges)
        for (float& v : range)
            v = s.readFloat();
}

int writeSelectiveColor(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_SelectiveColor&>(a).params;
    int n = s.writeU32(p.relative ? 1 : 0);
    for (const auto& range : p.ranges)
        for (float v : range)
            n += s.writeFloat(v);
    return n;
}

// Reads the name, the curve length, the lattice edge length, and then the curve and lattice
// values. An empty name ends the read at once. Otherwise the finished table is matched by name
// with the shared library, so loading a document can either take the library's numbers or add to
// the library.
void readLUT3D(BaseReadWrite& s, Adjustment& a)
{
    Adjustment_LUT3D::sParams& p = static_cast<Adjustment_LUT3D&>(a).params;
    p.name = readString(s);
    // Dropped before anything can return early, so that a record without usable data does not
    // leave the adjustment with its former LUT.
    p.lut.reset();
    if (p.name.isEmpty())
        return;
    const std::uint32_t nc = s.readU32();
    const std::uint32_t nl = s.readU32();
    // Sizes of 0 and 0, or a size over its limit, keep the name but no data, and the library is
    // not asked here. The limits are tested before the edge length is cubed below.
    if ((nc == 0 && nl == 0) || nc > std::uint32_t(cLUT_1D3_3D::kMax1DSize) ||
        nl > std::uint32_t(cLUT_1D3_3D::kMax3DSize))
        return;
    // The curves and the lattice must be in the block before they are sized.
    const std::uint64_t floats = 3 * std::uint64_t(nc) + 3 * std::uint64_t(nl) * nl * nl;
    // Three curves of nc values plus three values per lattice node. With nc 256 and nl 33 that is
    // 768 + 107811 = 108579 floats, or 434316 bytes.
    requireLeft(s, floats, 4);
    // Filled as a local object and handed to the parameters only when complete; if a read throws,
    // they hold no LUT instead of a half-filled one.
    auto lut = std::make_shared<cLUT_1D3_3D>();
    if (nc > 0) {
        lut->set1DSize(int(nc));
        for (std::vector<float>& curve : lut->curves)
            for (float& v : curve)
                v = s.readFloat();
        lut->has1D = true;
    }
    if (nl > 0) {
        lut->set3DSize(int(nl));
        for (float& v : lut->lattice.nodes)
            v = s.readFloat();
        lut->has3D = true;
    }
    p.lut = lut;
    AdjustmentSupport::replaceNonFinite(a); // before the library may take the numbers
    // The library's numbers win over the copy in the document; a name it
    // does not know joins it with the document's numbers.
    LUTLibrary* library = LUTLibrary::instance();
    if (!library)
        return;
    // The lookup uses a separate record with just the name, so a failed lookup leaves the
    // document's numbers intact and they can still be registered.
    Adjustment_LUT3D::sParams known;
    known.name = p.name;
    if (library->ensureLoaded(known))
        p = known;
    else
        library->registerIfMissing(p);
}

// The name and both sizes are written in every case. With an empty name the sizes are 0 and the
// reader stops before them.
int writeLUT3D(BaseReadWrite& s, const Adjustment& a)
{
    // A render may be filling the record from the library on another thread.
    const Adjustment_LUT3D::sParams p = static_cast<const Adjustment_LUT3D&>(a).lockedParams();
    int n = writeString(s, p.name);
    // The raw pointer stays valid to the end because the local copy of the parameters shares
    // ownership of the LUT, even if the adjustment is given another one meanwhile.
    const cLUT_1D3_3D* lut = !p.name.isEmpty() && p.hasData() ? p.lut.get() : nullptr;
    // Stages the LUT does not run are not stored: they read back as none.
    const std::uint32_t nc = lut && lut->has1D ? std::uint32_t(lut->curves[0].size()) : 0;
    // The edge length is stored, not the number of nodes; the reader works that out again. An edge
    // of 17 stands for 3 * 17 * 17 * 17 = 14739 floats.
    const std::uint32_t nl =
        lut && lut->has3D && !lut->lattice.nodes.empty() ? std::uint32_t(lut->lattice.size) : 0;
    n += s.writeU32(nc);
    n += s.writeU32(nl);
    // The first curve sets the length for all three. With nc 4, a curve holding 0.1 and 0.9 is
    // stored as 0.1, 0.9, 0.9, 0.9, an empty one as four zeros, and a longer one is cut after four
    // values.
    if (nc > 0)
        for (const std::vector<float>& curve : lut->curves) {
            // The three curves share one length; a shorter one is padded with its last value.
            for (std::uint32_t i = 0; i < nc; ++i)
                n += s.writeFloat(curve.empty() ? 0.f : curve[std::min<std::size_t>(i, curve.size() - 1)]);
        }
    if (nl > 0)
        for (float v : lut->lattice.nodes)
            n += s.writeFloat(v);
    return n;
}

void readExposure(BaseReadWrite& s, Adjustment& a)
{
    auto& p = static_cast<Adjustment_Exposure&>(a).params;
    p.exposure = s.readFloat();
    p.offset = s.readFloat();
    p.gamma = s.readFloat();
}

int writeExposure(BaseReadWrite& s, const Adjustment& a)
{
    const auto& p = static_cast<const Adjustment_Exposure&>(a).params;
    return s.writeFloat(p.exposure) + s.writeFloat(p.offset) + s.writeFloat(p.gamma);
}

// One row per native code; the code order is the format's own.
const std::array<AdjustmentRecordKind, 16> kKinds{{
    {1, Adjustment::TypeLevels, readLevels, writeLevels},
    {2, Adjustment::TypeCurves, readCurves, writeCurvesParams},
    {3, Adjustment::TypeColorBalance, readColorBalance, writeColorBalance},
    {4, Adjustment::TypeBrightnessContrast, readBrightnessContrast, writeBrightnessContrast},
    {5, Adjustment::TypeHueSaturation, readHueSaturation, writeHueSaturation},
    {6, Adjustment::TypeInvert, readNothing, writeNothing},
    {7, Adjustment::TypeThreshold, readThreshold, writeThreshold},
    {8, Adjustment::TypePosterize, readPosterize, writePosterize},
    {9, Adjustment::TypeBlackAndWhite, readBlackAndWhite, writeBlackAndWhite},
    {10, Adjustment::TypeVibranceSaturation, readVibranceSaturation, writeVibranceSaturation},
    {11, Adjustment::TypePhotoFilter, readPhotoFilter, writePhotoFilter},
    {12, Adjustment::TypeGradientMapSolid, readGradientMapSolid, writeGradientMapSolid},
    {13, Adjustment::TypeGradientMapNoise, readGradientMapNoise, writeGradientMapNoise},
    {14, Adjustment::TypeSelectiveColor, readSelectiveColor, writeSelectiveColor},
    {15, Adjustment::TypeLUT3D, readLUT3D, writeLUT3D},
    {16, Adjustment::TypeExposure, readExposure, writeExposure},
}};

} // namespace

// Returns a pointer into the constant table, which the caller neither frees nor outlives. A code
// outside 1..16 gives null, so the result must be tested before use.
const AdjustmentRecordKind* adjustmentKindByCode(std::uint32_t code)
{
    for (const AdjustmentRecordKind& k : kKinds)
        if (k.code == code)
            return &k;
    return nullptr;
}

// The same scan by type id. It is what ties an adjustment object to the reader and writer made for
// its class.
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
        // The conditions run left to right. With fewer than 4 bytes left nothing more is read. A
        // following 16 stays consumed. Any other value makes the third condition seek back to just
        // after the code, and the error is thrown only if that seek fails. So 15, 16 ends after
        // both numbers, while 15, 34 ends before the 34.
        if (bytesLeft(s) >= 4 && s.readU32() != 16 && !s.seek(at))
            throwFileFormatError("Read beyond of file!");
    }
    return code;
}

// Only the code itself is written, without the 16 that may follow a 15; the reader accepts the
// code alone.
int writeAdjustmentCode(BaseReadWrite& s, std::uint32_t code)
{
    return s.writeU32(code);
}

// The row is chosen by the adjustment's own type, which is what makes the static_cast in each
// reader valid: calling a reader with another kind would treat the object as the wrong class. A
// type without a row leaves both block and adjustment untouched.
void readAdjustmentParams(BaseReadWrite& block, Adjustment& adjustment)
{
    if (const AdjustmentRecordKind* k = adjustmentKindByType(adjustment.GetType())) {
        k->read(block, adjustment);
        // Covers every kind in one place, which is why most readers take their floats unchecked.
        AdjustmentSupport::replaceNonFinite(adjustment);
    }
}

// A result of 0 is not an error: it comes from a type without a row as well as from the invert
// kind, which has nothing to store.
int writeAdjustmentParams(BaseReadWrite& stream, const Adjustment& adjustment)
{
    const AdjustmentRecordKind* k = adjustmentKindByType(adjustment.GetType());
    return k ? k->write(stream, adjustment) : 0;
}

} // namespace Orvik::Document::FileFormat
