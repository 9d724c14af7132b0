#include "document/adjustments/Adjustment_Curves.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "storage/BufferMgr.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

namespace Orvik::Document {

using namespace DataStorage;
using AdjustmentSupport::typeCode;

bool operator==(const Adjustment_Curves::ChannelMap& a, const Adjustment_Curves::ChannelMap& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !CurvesLUT_Base::isEqual(i->second, j->second))
            return false;
    return true;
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
}

namespace {
// NaN fails like a value out of range.
bool unit(double v)
{
    return v >= 0 && v <= 1;
}
} // namespace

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
            const float x = static_cast<float>(points.value(QStringLiteral("X")).toDouble());
            if (!unit(x))
                break;
            const float y = static_cast<float>(points.value(QStringLiteral("Y")).toDouble());
            if (!unit(y))
                break;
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
    for (const auto& entry : channels) {
        const int id = entry.first;
        if (id == 0) {
            if (model != 2 && model != 3)
                return false;
            continue;
        }
        const int own = id == 1 ? 1 : id <= 4 ? 2 : id <= 8 ? 3 : id <= 11 ? 4 : id == 12 ? 5 : 0;
        if ((id < 1 || id > 12 ? 0 : own) != model)
            return false;
    }
    return true;
}

void Adjustment_Curves::Reset()
{
    channels.clear();
}

bool Adjustment_Curves::IsEqual(const Adjustment& other) const
{
    return channels == static_cast<const Adjustment_Curves&>(other).channels;
}

bool Adjustment_Curves::sPrecalcParams::isStale(const ChannelMap& channels) const
{
    if (tables.size() != channels.size())
        return true;
    const CurvesLUT_Base* composite = nullptr;
    for (const auto& [id, c] : channels) {
        auto it = tables.find(id);
        if (it == tables.end() || !it->second)
            return true;
        if (id == 0)
            composite = it->second.get();
        else if (c.isIdentity() && composite && it->second.get() == composite)
            continue;
        if (!CurvesLUT_Base::isEqual(it->second->curve, c))
            return true;
    }
    return false;
}

template <class T> void Adjustment_Curves::sPrecalcParams::rebuild(const ChannelMap& channels, int requested)
{
    tables.clear();
    builtType = typeCode<T>();
    SharedPtr<CurvesLUT_Base> composite;
    for (const auto& [id, c] : channels) {
        if (c.isIdentity()) {
            if (composite)
                tables[id] = composite;
            continue;
        }
        auto* lut = new CurvesLUT<T>(c);
        SharedPtr<CurvesLUT_Base> held(lut);
        lut->build(requested);
        if (id == 0) {
            composite = held;
        } else if (composite) {
            const auto& ct = static_cast<const CurvesLUT<T>&>(*composite).table;
            if (!ct.empty())
                for (T& e : lut->table)
                    e = CurvesLUT<T>::lookup(ct, e);
        }
        tables[id] = held;
    }
}

template void Adjustment_Curves::sPrecalcParams::rebuild<unsigned char>(const ChannelMap&, int);
template void Adjustment_Curves::sPrecalcParams::rebuild<unsigned short>(const ChannelMap&, int);
template void Adjustment_Curves::sPrecalcParams::rebuild<float>(const ChannelMap&, int);

template <class T>
void Adjustment_Curves::applyT(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                               ProgressData* progress, Buffers& buffers) const
{
    SharedPtr<sPrecalcParams> record = buffers.getPrecalcParams<sPrecalcParams>("Curves", true);
    if (record->isStale(channels) || record->builtType != typeCode<T>())
        record.data()->template rebuild<T>(channels, 0);

    std::vector<int> ids;
    std::uint32_t processed = 0;
    for (const auto& [id, table] : record->tables) {
        const auto& lut = static_cast<const CurvesLUT<T>&>(*table);
        if (id > 0 && id < 32 && region.channels().contains(id) && !lut.curve.isIdentity() && !lut.table.empty() &&
            source.hasChannel(id) && destination.hasChannel(id)) {
            ids.push_back(id);
            processed |= 1u << id;
        }
    }
    AdjustmentSupport::copyUntouched(source, destination, region, processed);
    const bool report = progress && !progress->isFlat();
    for (int id : ids) {
        CurvesProcessing<T> op(static_cast<const CurvesLUT<T>&>(*record->tables.at(id)));
        const Region& r = region.region(id);
        const double total = regionArea(r);
        for (const IRect& rect : r.rects()) {
            if (report && total > 0)
                progress->beginPhase(regionArea(Region(rect)) / total / double(ids.size()));
            // A channel of another element type has no table: it is left alone.
            if (!AdjustmentSupport::runOnChannel(op, source, destination, id, Region(rect), progress))
                break;
            if (progress && progress->isCancelled())
                return;
        }
    }
}

void Adjustment_Curves::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                              ProgressData* progress, Buffers* buffers) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    Buffers local;
    Buffers& b = buffers ? *buffers : local;
    switch (destination.defaultType()) {
    case -1:
        applyT<unsigned char>(source, destination, region, progress, b);
        break;
    case -2:
        applyT<unsigned short>(source, destination, region, progress, b);
        break;
    case -3:
        applyT<float>(source, destination, region, progress, b);
        break;
    default:
        AdjustmentSupport::copyUntouched(source, destination, region, 0);
        break;
    }
}

} // namespace Orvik::Document
