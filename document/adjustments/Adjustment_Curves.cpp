/*
 * Maps samples through per-channel lookup tables built from editable curves. Apply finds the
 * element type, then applyT fetches a table record from the caller's buffers, rebuilds it when the
 * curves or the type have changed, and runs the tables over the region. Because the record stays
 * in the buffers, repeated runs with unchanged curves skip the build. Identity curves are neither
 * stored nor taken over on reading.
 */
#include "document/adjustments/Adjustment_Curves.h"

#include "document/adjustments/AdjustmentSupport.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "document/adjustments/ChannelTables.h"
#include "storage/BufferMgr.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <type_traits>

namespace Orvik::Document {

using namespace DataStorage;
using AdjustmentSupport::typeCode;

bool operator==(const Adjustment_Curves::ChannelMap& a, const Adjustment_Curves::ChannelMap& b)
{
    return ChannelTables::equalMaps(a, b, CurvesLUT_Base::isEqual);
}

Adjustment_Curves::Adjustment_Curves()
{
    setObjectName(QStringLiteral("Curves"));
}

Adjustment_Curves::Adjustment_Curves(const Adjustment_Curves& o) : Adjustment(o), channels(o.channels) {}

Adjustment_Curves* Adjustment_Curves::Clone() const
{
    return new Adjustment_Curves(*this);
}

void Adjustment_Curves::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Curves"));
    writeChannels(channels, g);
}

void Adjustment_Curves::Load(const SettingsGroupRO& group)
{
    readChannels(channels, SettingsGroupRO(group, QStringLiteral("Curves")));
    AdjustmentSupport::replaceNonFinite(*this);
}

namespace {
// NaN fails like a value out of range.
bool unit(double v)
{
    return v >= 0 && v <= 1;
}
} // namespace

// A bad value ends its list instead of rejecting the whole curve, and what was read before it
// stays. With X values 0, 0.5, 0.4 and 1 the curve keeps the first two points and never gets to 1.
void Adjustment_Curves::readChannels(ChannelMap& channels, const SettingsGroupRO& group)
{
    const SettingsGroupRO list(group, QStringLiteral("Channels"));
    for (const QString& name : list.childGroups()) {
        const SettingsGroupRO g(list, name);
        CurvesParams c;
        c.splineMode = g.value(QStringLiteral("SplineMode"), true).toBool();
        SettingsArrayRO points(g, QStringLiteral("Points"));
        for (int i = 0; i < points.size(); ++i) {
            points.setIndex(i);
            // The range is tested after narrowing to float, so the checked value is exactly the
            // one stored.
            const float x = static_cast<float>(points.value(QStringLiteral("X")).toDouble());
            if (!unit(x))
                break;
            const float y = static_cast<float>(points.value(QStringLiteral("Y")).toDouble());
            if (!unit(y))
                break;
            // X has to rise strictly from point to point; an equal X would give one input two
            // outputs.
            if (!c.points.empty() && c.points.back().first >= x)
                break;
            c.points.emplace_back(x, y);
        }
        SettingsArrayRO pens(g, QStringLiteral("Curves"));
        const int penCount = std::min(pens.size(), kMaxPenValues);
        for (int i = 0; i < penCount; ++i) {
            pens.setIndex(i);
            const float m = static_cast<float>(pens.value(QStringLiteral("M")).toDouble());
            if (!unit(m))
                break;
            c.penValues.push_back(m);
        }
        if (c.isIdentity())
            continue;
        channels[channelIdFromName(name.toLatin1().constData())] = c;
    }
}

void Adjustment_Curves::writeChannels(const ChannelMap& channels, SettingsGroupRW& group)
{
    SettingsGroupRW list(group, QStringLiteral("Channels"));
    for (const auto& [id, c] : channels) {
        if (c.isIdentity())
            continue;
        SettingsGroupRW g(list, QLatin1String(channelIdName(static_cast<unsigned>(id))));
        g.setValue(QStringLiteral("SplineMode"), c.splineMode);
        if (!c.points.empty()) {
            SettingsArrayRW points(g, QStringLiteral("Points"), int(c.points.size()));
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                points.setIndex(int(i));
                points.setValue(QStringLiteral("X"), double(c.points[i].first));
                points.setValue(QStringLiteral("Y"), double(c.points[i].second));
            }
        }
        if (!c.penValues.empty()) {
            SettingsArrayRW pens(g, QStringLiteral("Curves"), int(c.penValues.size()));
            for (std::size_t i = 0; i < c.penValues.size(); ++i) {
                pens.setIndex(int(i));
                pens.setValue(QStringLiteral("M"), double(c.penValues[i]));
            }
        }
    }
}

bool Adjustment_Curves::IsSupported(int model) const
{
    return ChannelTables::fitsModel(channels, model);
}

void Adjustment_Curves::Reset()
{
    channels.clear();
}

bool Adjustment_Curves::IsEqual(const Adjustment& other) const
{
    return channels == static_cast<const Adjustment_Curves&>(other).channels;
}

// Each table carries the curve it was built from, and that curve is compared with the current one.
// The element type is not looked at here, so applyT tests builtType as well.
bool Adjustment_Curves::sPrecalcParams::isStale(const ChannelMap& channels) const
{
    return ChannelTables::isStale(tables, channels, [](const CurvesLUT_Base& table, const CurvesParams& c) {
        return CurvesLUT_Base::isEqual(table.curve, c);
    });
}

// Works in two steps: the first lambda builds a table from one curve, the second folds the
// composite curve's table into a channel's table.
template <class T> void Adjustment_Curves::sPrecalcParams::rebuild(const ChannelMap& channels, int requested)
{
    builtType = typeCode<T>();
    ChannelTables::rebuild<CurvesLUT<T>>(
        tables, channels,
        [requested](const CurvesParams& c) {
            auto* lut = new CurvesLUT<T>(c);
            // Ownership is taken before build runs, so a build that throws does not leak the
            // table. The handle also has the base type that the map of tables stores.
            SharedPtr<CurvesLUT_Base> held(lut);
            lut->build(requested);
            return held;
        },
        [](CurvesLUT<T>& lut, const CurvesLUT<T>& composite) {
            // An entry already holds the output of the channel's own curve, so looking it up in
            // the composite table chains both curves in one table. If the channel sends 0.2 to 0.4
            // and the composite sends 0.4 to 0.7, the entry for 0.2 becomes 0.7. An empty
            // composite table leaves the entries as they are.
            const auto& ct = composite.table;
            if (!ct.empty())
                for (T& e : lut.table)
                    e = CurvesLUT<T>::lookup(ct, e);
        });
}

// The template body is in this source file and not in the header, so code elsewhere can link only
// to the element types instantiated here.
template void Adjustment_Curves::sPrecalcParams::rebuild<unsigned char>(const ChannelMap&, int);
template void Adjustment_Curves::sPrecalcParams::rebuild<unsigned short>(const ChannelMap&, int);
template void Adjustment_Curves::sPrecalcParams::rebuild<float>(const ChannelMap&, int);

template <class T>
void Adjustment_Curves::applyT(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                               ProgressData* progress, Buffers& buffers) const
{
    SharedPtr<sPrecalcParams> record = buffers.getPrecalcParams<sPrecalcParams>("Curves", true);
    // The type test is needed besides the stale test: equal curves may have been built for another
    // element type, and the cast to CurvesLUT<T> below would then read the wrong table class.
    if (record->isStale(channels) || record->builtType != typeCode<T>())
        record.data()->template rebuild<T>(channels, 0);

    ChannelTables::run<CurvesProcessing<T>, CurvesLUT<T>>(
        record->tables, source, destination, region, progress, [](const SharedPtr<CurvesLUT_Base>& table) {
            const auto& lut = static_cast<const CurvesLUT<T>&>(*table);
            return !lut.curve.isIdentity() && !lut.table.empty();
        });
}

// The pointer handed to the lambda is a type tag: its pointed-to type selects applyT, and its
// value is never read.
void Adjustment_Curves::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                              ProgressData* progress, Buffers* buffers) const
{
    ChannelTables::byElementType(source, destination, region, progress, buffers, [&](auto* type, Buffers& b) {
        applyT<std::remove_pointer_t<decltype(type)>>(source, destination, region, progress, b);
    });
}

} // namespace Orvik::Document
