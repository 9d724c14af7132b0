#include "document/adjustments/Adjustment_Levels.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentKernels.h"
#include "processing/LevelsLUT.h"
#include "storage/BufferMgr.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

namespace Orvik::Document {

using namespace DataStorage;
using AdjustmentSupport::typeCode;

bool operator==(const Adjustment_Levels::ChannelMap& a, const Adjustment_Levels::ChannelMap& b)
{
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !i->second.isEqual(j->second))
            return false;
    return true;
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
}

void Adjustment_Levels::readChannels(ChannelMap& channels, const SettingsGroupRO& group)
{
    const SettingsGroupRO list(group, QStringLiteral("Channels"));
    for (const QString& name : list.childGroups()) {
        const SettingsGroupRO g(list, name);
        LevelsParams p;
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
    if (channels.empty())
        return;
    SettingsGroupRW list(group, QStringLiteral("Channels"));
    for (const auto& [id, p] : channels) {
        if (p.isIdentity())
            continue;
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
    for (const auto& [id, p] : channels) {
        int own;
        if (id == 0) {
            if (model != 2 && model != 3)
                return false;
            continue;
        }
        if (id == 1)
            own = 1;
        else if (id >= 2 && id <= 4)
            own = 2;
        else if (id >= 5 && id <= 8)
            own = 3;
        else if (id >= 9 && id <= 11)
            own = 4;
        else if (id == 12)
            own = 5;
        else
            own = 0;
        if (own != model)
            return false;
    }
    return true;
}

void Adjustment_Levels::Reset()
{
    channels.clear();
}

bool Adjustment_Levels::IsEqual(const Adjustment& other) const
{
    return channels == static_cast<const Adjustment_Levels&>(other).channels;
}

bool Adjustment_Levels::sPrecalcParams::isStale(const ChannelMap& channels) const
{
    if (tables.size() != channels.size())
        return true;
    const LevelsLUT_Base* composite = nullptr;
    for (const auto& [id, p] : channels) {
        auto it = tables.find(id);
        if (it == tables.end() || !it->second)
            return true;
        if (id == 0)
            composite = it->second.get();
        else if (p.isIdentity() && composite && it->second.get() == composite)
            continue;
        if (!it->second->params.isEqual(p))
            return true;
    }
    return false;
}

template <class T> void Adjustment_Levels::sPrecalcParams::rebuild(const ChannelMap& channels, bool inverted)
{
    tables.clear();
    builtType = typeCode<T>();
    builtInverted = inverted;
    SharedPtr<LevelsLUT_Base> composite;
    for (const auto& [id, p] : channels) {
        if (p.isIdentity()) {
            if (composite)
                tables[id] = composite;
            continue;
        }
        auto* lut = new LevelsLUT<T>(p, inverted);
        SharedPtr<LevelsLUT_Base> held(lut);
        if (id == 0) {
            composite = held;
        } else if (composite) {
            const auto& c = static_cast<const LevelsLUT<T>&>(*composite);
            for (T& e : lut->table)
                e = c.lookup(e);
        }
        tables[id] = held;
    }
}

template void Adjustment_Levels::sPrecalcParams::rebuild<unsigned char>(const ChannelMap&, bool);
template void Adjustment_Levels::sPrecalcParams::rebuild<unsigned short>(const ChannelMap&, bool);
template void Adjustment_Levels::sPrecalcParams::rebuild<float>(const ChannelMap&, bool);

template <class T>
void Adjustment_Levels::applyT(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                               ProgressData* progress, Buffers& buffers) const
{
    SharedPtr<sPrecalcParams> record = buffers.getPrecalcParams<sPrecalcParams>("Levels", true);
    const bool inverted = AdjustmentSupport::colorModelOf(source) == 3;
    if (record->isStale(channels) || record->builtType != typeCode<T>() || record->builtInverted != inverted)
        record.data()->template rebuild<T>(channels, inverted);

    std::vector<int> ids;
    std::uint32_t processed = 0;
    for (const auto& [id, table] : record->tables)
        if (id > 0 && id < 32 && region.channels().contains(id) && source.hasChannel(id) &&
            destination.hasChannel(id)) {
            ids.push_back(id);
            processed |= 1u << id;
        }
    AdjustmentSupport::copyUntouched(source, destination, region, processed);
    const bool report = progress && !progress->isFlat();
    for (int id : ids) {
        LevelsProcessing<T> op(static_cast<const LevelsLUT<T>&>(*record->tables.at(id)));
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

void Adjustment_Levels::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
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
        // No tables for this element type: the source passes unchanged.
        AdjustmentSupport::copyUntouched(source, destination, region, 0);
        break;
    }
}

} // namespace Orvik::Document
