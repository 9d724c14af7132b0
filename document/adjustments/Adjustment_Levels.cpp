/*
 * Maps samples through per-channel tables computed from a dark and light input, a dark and light
 * output and a gamma. Apply resolves the element type, and applyT fetches the table record from
 * the caller's buffers, rebuilds it if the settings, the type or the ink inversion have changed,
 * and runs the tables over the region. Because the record stays in the buffers, later calls with
 * the same settings can reuse it. Reading and writing the settings both leave out identity
 * entries.
 */
#include "document/adjustments/Adjustment_Levels.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "document/adjustments/ChannelTables.h"
#include "processing/LevelsLUT.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <type_traits>

namespace Orvik::Document {

using namespace DataStorage;
using AdjustmentSupport::typeCode;

bool operator==(const Adjustment_Levels::ChannelMap& a, const Adjustment_Levels::ChannelMap& b)
{
    return ChannelTables::equalMaps(
        a, b, [](const LevelsParams& x, const LevelsParams& y) { return x.isEqual(y); });
}

Adjustment_Levels::Adjustment_Levels()
{
    setObjectName(QStringLiteral("Levels"));
}

Adjustment_Levels::Adjustment_Levels(const Adjustment_Levels& o) : Adjustment(o), channels(o.channels) {}

Adjustment_Levels* Adjustment_Levels::Clone() const
{
    return new Adjustment_Levels(*this);
}

void Adjustment_Levels::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Levels"));
    writeChannels(channels, g);
}

void Adjustment_Levels::Load(const SettingsGroupRO& group)
{
    readChannels(channels, SettingsGroupRO(group, QStringLiteral("Levels")));
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_Levels::readChannels(ChannelMap& channels, const SettingsGroupRO& group)
{
    const SettingsGroupRO list(group, QStringLiteral("Channels"));
    for (const QString& name : list.childGroups()) {
        const SettingsGroupRO g(list, name);
        LevelsParams p;
        // The two arrays run in parallel: entry k of keys fills entry k of range, so their order
        // must change together.
        float* range[] = {&p.srcDark, &p.srcLight, &p.dstDark, &p.dstLight};
        const char* keys[] = {"SrcDark", "SrcLight", "DstDark", "DstLight"};
        for (int k = 0; k < 4; ++k) {
            const double v = g.value(QLatin1String(keys[k])).toDouble();
            // NaN fails this test like a value out of range.
            if (!(v >= 0 && v <= 1))
                return;
            *range[k] = static_cast<float>(v);
        }
        const double gamma = g.value(QStringLiteral("Gamma")).toDouble();
        // Both ends are excluded, so 0 and 10 are refused, as is NaN. A refusal ends the whole
        // read: channels stored before it stay in the map and later ones are not looked at.
        if (!(gamma > 0 && gamma < 10))
            return;
        p.gamma = static_cast<float>(gamma);
        if (p.isIdentity())
            continue;
        channels[channelIdFromName(name.toLatin1().constData())] = p;
    }
}

void Adjustment_Levels::writeChannels(const ChannelMap& channels, SettingsGroupRW& group)
{
    // Returning here keeps an empty Channels group from being created.
    if (channels.empty())
        return;
    SettingsGroupRW list(group, QStringLiteral("Channels"));
    for (const auto& [id, p] : channels) {
        if (p.isIdentity())
            continue;
        // Entries are stored under the channel's name, not its number; readChannels turns the name
        // back into an id.
        SettingsGroupRW g(list, QLatin1String(channelIdName(static_cast<unsigned>(id))));
        g.setValue(QStringLiteral("SrcDark"), double(p.srcDark));
        g.setValue(QStringLiteral("SrcLight"), double(p.srcLight));
        g.setValue(QStringLiteral("DstDark"), double(p.dstDark));
        g.setValue(QStringLiteral("DstLight"), double(p.dstLight));
        g.setValue(QStringLiteral("Gamma"), double(p.gamma));
    }
}

bool Adjustment_Levels::IsSupported(int model) const
{
    return ChannelTables::fitsModel(channels, model);
}

void Adjustment_Levels::Reset()
{
    channels.clear();
}

bool Adjustment_Levels::IsEqual(const Adjustment& other) const
{
    // The cast is unchecked, so the caller must pass an Adjustment_Levels.
    return channels == static_cast<const Adjustment_Levels&>(other).channels;
}

// Compares the parameters each table was built from with the wanted ones. Element type and
// inversion are not looked at here, which is why applyT tests them beside this call.
bool Adjustment_Levels::sPrecalcParams::isStale(const ChannelMap& channels) const
{
    return ChannelTables::isStale(tables, channels, [](const LevelsLUT_Base& table, const LevelsParams& p) {
        return table.params.isEqual(p);
    });
}

// Notes the type and inversion for the next staleness test, then builds the tables. The last
// callback folds the composite into a channel's table by replacing each entry with the composite's
// answer for it. If a channel's table sends 100 to 120 and the composite sends 120 to 130, the
// entry for 100 becomes 130, so one lookup does both steps.
template <class T> void Adjustment_Levels::sPrecalcParams::rebuild(const ChannelMap& channels, bool inverted)
{
    builtType = typeCode<T>();
    builtInverted = inverted;
    ChannelTables::rebuild<LevelsLUT<T>>(
        tables, channels,
        [inverted](const LevelsParams& p) {
            return SharedPtr<LevelsLUT_Base>(new LevelsLUT<T>(p, inverted));
        },
        [](LevelsLUT<T>& lut, const LevelsLUT<T>& composite) {
            for (T& e : lut.table)
                e = composite.lookup(e);
        });
}

// The template's body is in this source file, so these instantiations are what lets other sources
// link against it; a further element type needs its own line.
template void Adjustment_Levels::sPrecalcParams::rebuild<unsigned char>(const ChannelMap&, bool);
template void Adjustment_Levels::sPrecalcParams::rebuild<unsigned short>(const ChannelMap&, bool);
template void Adjustment_Levels::sPrecalcParams::rebuild<float>(const ChannelMap&, bool);

template <class T>
void Adjustment_Levels::applyT(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                               ProgressData* progress, Buffers& buffers) const
{
    SharedPtr<sPrecalcParams> record = buffers.getPrecalcParams<sPrecalcParams>("Levels", true);
    // Ink data is mapped inverted, whichever of the inks the plane holds.
    constexpr std::uint32_t inks = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8);
    const std::uint32_t colours = std::uint32_t(source.getChannels(ChannelSet(kColorGroupMask)));
    // True when there is at least one colour and none outside ids 5 to 8. Ids 5 and 6 give 0x60,
    // which lies wholly inside the ink mask 0x1E0; adding id 2 gives 0x64 and the test fails.
    const bool inverted = colours != 0 && (colours & ~inks) == 0;
    // The type test matters beyond correct values: run below treats the tables as LevelsLUT<T>, so
    // tables of another element type must not reach it.
    if (record->isStale(channels) || record->builtType != typeCode<T>() || record->builtInverted != inverted)
        record.data()->template rebuild<T>(channels, inverted);

    ChannelTables::run<LevelsProcessing<T>, LevelsLUT<T>>(
        record->tables, source, destination, region, progress,
        [](const SharedPtr<LevelsLUT_Base>&) { return true; });
}

void Adjustment_Levels::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                              ProgressData* progress, Buffers* buffers) const
{
    ChannelTables::byElementType(source, destination, region, progress, buffers, [&](auto* type, Buffers& b) {
        // Only the static type of the pointer is used, to choose T; it is not dereferenced here.
        applyT<std::remove_pointer_t<decltype(type)>>(source, destination, region, progress, b);
    });
}

} // namespace Orvik::Document
